#include "screens.h"

#include "Receipts.h"
#include "core/screen_registry.h"

namespace receivables {

void RegisterScreens() {
    core::RegisterScreen<Receipts>("Receipts");
}

} // namespace receivables
