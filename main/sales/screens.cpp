#include "screens.h"

#include "InvProds.h"
#include "QuoteF.h"
#include "core/screen_registry.h"

namespace sales {

void RegisterScreens() {
    core::RegisterScreen<QuoteF>("QuoteF");
    core::RegisterScreen<InvProds>("InvProds");
}

} // namespace sales
