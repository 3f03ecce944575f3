/*
 * Binds text names to form classes in the core screen registry, so that a screen can be opened by
 * name. The screens shared with the customers program are added by the same call.
 */
#include "screens.h"

#include "core/screens/screen_registry.h"
#include "main/customers/screens/screens.h"
#include "supervisor/CartGST.h"
#include "supervisor/ConfigInv.h"
#include "supervisor/Configure.h"
#include "supervisor/Ctype.h"
#include "supervisor/ExchangeR.h"
#include "supervisor/FrameFormula.h"
#include "supervisor/FreightTable.h"
#include "supervisor/DeleteProds.h"
#include "supervisor/Housekp.h"
#include "supervisor/Password.h"
#include "supervisor/ReAdjust.h"
#include "supervisor/Setup.h"
#include "supervisor/Users.h"

namespace supervisor {

void RegisterScreens() {
    customers::RegisterSharedScreens();
    // The name is plain text that the compiler does not check against the type, so a misspelt one
    // still builds and the screen is then registered under the wrong name. A new screen needs both
    // its header included above and a line here.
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
