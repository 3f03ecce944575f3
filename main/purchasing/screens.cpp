/*
 * Registers the purchasing screen classes with the core screen registry, each under a string equal
 * to its class name.
 */
#include "screens.h"

#include "OrdProds.h"
#include "OrdServs.h"
#include "PurchaseOrd.h"
#include "SuppSrch.h"
#include "Supplier.h"
#include "core/screen_registry.h"

namespace purchasing {

void RegisterScreens() {
    core::RegisterScreen<SuppSrch>("SuppSrch");
    core::RegisterScreen<Supplier>("Supplier");
    core::RegisterScreen<OrdProds>("OrdProds");
    core::RegisterScreen<OrdServs>("OrdServs");
    core::RegisterScreen<PurchaseOrd>("PurchaseOrd");
}

} // namespace purchasing
