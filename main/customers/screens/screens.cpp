/*
 * Binds the names under which screens are opened to the form classes of the customer subsystem;
 * the full set includes the shared one, so a program that needs every screen makes a single call.
 */
#include "screens.h"

#include "AccInfo.h"
#include "CustNotes.h"
#include "CustRep.h"
#include "CustSrch.h"
#include "Customer.h"
#include "DelivInstruct.h"
#include "OnConsign.h"
#include "RepDetails.h"
#include "Town.h"
#include "core/screens/screen_registry.h"

namespace customers {

void RegisterSharedScreens() {
    core::RegisterScreen<CustSrch>("CustSrch");
}

void RegisterScreens() {
    RegisterSharedScreens();
    core::RegisterScreen<CustNotes>("CustNotes");
    core::RegisterScreen<Customer>("Customer");
    core::RegisterScreen<AccInfo>("AccInfo");
    core::RegisterScreen<OnConsign>("OnConsign");
    core::RegisterScreen<DelivInstruct>("DelivInstruct");
    core::RegisterScreen<Town>("Town");
    core::RegisterScreen<RepDetails>("RepDetails");
    core::RegisterScreen<CustRep>("CustRep");
}

} // namespace customers
