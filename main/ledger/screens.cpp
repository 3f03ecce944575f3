/*
 * Makes the Genled form known to the screen registry by name.
 */
#include "screens.h"

#include "Genled.h"
#include "core/screen_registry.h"

namespace ledger {

void RegisterScreens() {
    core::RegisterScreen<Genled>("Genled");
}

} // namespace ledger
