#include "screens.h"

#include "Comments.h"
#include "InvProds.h"
#include "InvServs.h"
#include "QuoteF.h"
#include "core/screen_registry.h"

namespace sales {

void RegisterScreens() {
    core::RegisterScreen<QuoteF>("QuoteF");
    core::RegisterScreen<InvProds>("InvProds");
    core::RegisterScreen<InvServs>("InvServs");
    core::RegisterScreen<Comments>("Comments");
}

} // namespace sales
