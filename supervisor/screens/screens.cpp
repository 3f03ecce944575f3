/*
 * Fills the core screen registry with the supervisor's forms, each under a text key, after the
 * customer module has added the screens it shares. All of it happens in one call, and nothing is
 * returned or kept here.
 */
#include "screens.h"

#include "core/screens/screen_registry.h"
#include "main/customers/screens/screens.h"
#include "supervisor/screens/CartGST.h"
#include "supervisor/screens/ConfigInv.h"
#include "supervisor/screens/Configure.h"
#include "supervisor/screens/Ctype.h"
#include "supervisor/screens/ExchangeR.h"
#include "supervisor/screens/FrameFormula.h"
#include "supervisor/screens/FreightTable.h"
#include "supervisor/screens/DeleteProds.h"
#include "supervisor/screens/Housekp.h"
#include "supervisor/screens/Password.h"
#include "supervisor/screens/ReAdjust.h"
#include "supervisor/screens/Setup.h"
#include "supervisor/screens/Users.h"

namespace supervisor {

void RegisterScreens() {
    customers::RegisterSharedScreens();
    // The template argument picks the form class and the string is its key. The two are written
    // separately, so renaming a class leaves the key as it was.
    core::RegisterScreen<Password>("Password");
    core::RegisterScreen<Users>("Users");
    core::RegisterScreen<CartGST>("CartGST");
    core::RegisterScreen<ExchangeR>("ExchangeR");
    core::RegisterScreen<Setup>("Setup");
    core::RegisterScreen<FreightTable>("FreightTable");
    core::RegisterScreen<Ctype>("Ctype");
    core::RegisterScreen<FrameFormula>("FrameFormula");
    core::RegisterScreen<Configure>("Configure");
    core::RegisterScreen<ConfigInv>("ConfigInv");
    core::RegisterScreen<ReAdjust>("ReAdjust");
    core::RegisterScreen<Housekp>("Housekp");
    core::RegisterScreen<DeleteProds>("DeleteProds");
}

} // namespace supervisor
