/*
 * Enters the screens of the quotes and invoices subsystem in the core registry, tying each class
 * to the text it is opened under.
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
#include "main/sales/CalculateFreight.h"
#include "main/sales/ConsAction.h"
#include "main/sales/Dispatch.h"
#include "main/sales/InvCanvas.h"

namespace sales {

void RegisterScreens() {
    // The text is the lookup key: renaming a screen here means changing the callers that open it
    // by name, and the compiler won't point them out.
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
