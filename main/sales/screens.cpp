#include "screens.h"

#include "QuoteF.h"
#include "core/screen_registry.h"

namespace sales {

void RegisterScreens() {
    core::RegisterScreen<QuoteF>("QuoteF");
}

} // namespace sales
