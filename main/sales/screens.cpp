#include "screens.h"

#include "Comments.h"
#include "FullDet.h"
#include "InvProds.h"
#include "InvServs.h"
#include "QuoteF.h"
#include "QuoteLst.h"
#include "core/screen_registry.h"
#include "main/sales/InvCanvas.h"

namespace sales {

void RegisterScreens() {
    core::RegisterScreen<QuoteF>("QuoteF");
    core::RegisterScreen<InvProds>("InvProds");
    core::RegisterScreen<InvServs>("InvServs");
    core::RegisterScreen<Comments>("Comments");
    core::RegisterScreen<FullDet>("FullDet");
    core::RegisterScreen<QuoteLst>("QuoteLst");
    core::RegisterScreen<InvCanvas>("InvCanvas");
}

} // namespace sales
