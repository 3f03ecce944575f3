/*
 * Ties each screen name of the subsystem to its form class, so that a screen can be opened by name
 * from code that does not include its header.
 */
#include "screens.h"

#include "OrdCanvas.h"
#include "OrdProds.h"
#include "OrderRep.h"
#include "OrdServs.h"
#include "PurchaseOrd.h"
#include "SAdjust.h"
#include "SAdjustRep.h"
#include "SinvProd.h"
#include "SinvServ.h"
#include "Sinvoice.h"
#include "SuppRep.h"
#include "SuppSrch.h"
#include "Supplier.h"
#include "core/screens/screen_registry.h"

namespace purchasing {

// Must run before the first of these screens is opened; callers pass the string, so a changed
// string needs its callers changed too.
void RegisterScreens() {
    core::RegisterScreen<SuppRep>("SuppRep");
    core::RegisterScreen<SuppSrch>("SuppSrch");
    core::RegisterScreen<Supplier>("Supplier");
    core::RegisterScreen<OrdProds>("OrdProds");
    core::RegisterScreen<OrdServs>("OrdServs");
    core::RegisterScreen<PurchaseOrd>("PurchaseOrd");
    core::RegisterScreen<SinvProd>("SinvProd");
    core::RegisterScreen<SinvServ>("SinvServ");
    core::RegisterScreen<Sinvoice>("Sinvoice");
    core::RegisterScreen<OrderRep>("OrderRep");
    core::RegisterScreen<OrdCanvas>("OrdCanvas");
    core::RegisterScreen<SAdjust>("SAdjust");
    core::RegisterScreen<SAdjustRep>("SAdjustRep");
}

} // namespace purchasing
