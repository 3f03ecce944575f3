/*
 * Registers the receipts and adjustments forms under the names that open them.
 */
#include "screens.h"

#include "Adjust.h"
#include "Receipts.h"
#include "core/screen_registry.h"

namespace receivables {

void RegisterScreens() {
    core::RegisterScreen<Receipts>("Receipts");
    core::RegisterScreen<Adjust>("Adjust");
}

} // namespace receivables
