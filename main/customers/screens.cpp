/*
 * Registers the customer screens under their names; RegisterScreens includes the shared search
 * screen, so either function suffices alone.
 */
#include "screens.h"

#include "CustNotes.h"
#include "CustSrch.h"
#include "Customer.h"
#include "core/screen_registry.h"

namespace customers {

void RegisterSharedScreens() {
    core::RegisterScreen<CustSrch>("CustSrch");
}

void RegisterScreens() {
    RegisterSharedScreens();
    core::RegisterScreen<CustNotes>("CustNotes");
    core::RegisterScreen<Customer>("Customer");
}

} // namespace customers
