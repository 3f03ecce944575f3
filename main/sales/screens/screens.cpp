/*
 * Ties each screen name of quotes and invoices to the class that shows it, so that the screen can
 * be opened by name.
 */
#include "screens.h"

#include "Comments.h"
#include "FullDet.h"
#include "InvProds.h"
#include "InvServs.h"
#include "Invoice.h"
#include "QuoteF.h"
#include "QuoteLst.h"
#include "core/screens/screen_registry.h"
#include "main/sales/screens/CalculateFreight.h"
#include "main/sales/screens/ConsAction.h"
#include "main/sales/screens/Dispatch.h"
#include "main/sales/screens/InvCanvas.h"

namespace sales {

// Has to run before one of these names is opened. The string is what callers pass, so changing it
// means changing them too.
void RegisterScreens() {
    core::RegisterScreen<QuoteF>("QuoteF");
    core::RegisterScreen<InvProds>("InvProds");
    core::RegisterScreen<InvServs>("InvServs");
    core::RegisterScreen<Comments>("Comments");
    core::RegisterScreen<FullDet>("FullDet");
    core::RegisterScreen<QuoteLst>("QuoteLst");
    core::RegisterScreen<InvCanvas>("InvCanvas");
    core::RegisterScreen<CalculateFreight>("CalculateFreight");
    core::RegisterScreen<Dispatch>("Dispatch");
    core::RegisterScreen<ConsAction>("ConsAction");
    core::RegisterScreen<Invoice>("Invoice");
}

} // namespace sales
