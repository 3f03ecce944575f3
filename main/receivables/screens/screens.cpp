/*
 * Binds each customer-account screen class to the name it is opened by. The names are plain
 * strings, so the compiler does not notice one that differs from a caller's.
 */
#include "screens.h"

#include "AdjCanvas.h"
#include "Adjust.h"
#include "BalanceAt.h"
#include "AdjustRep.h"
#include "Custran.h"
#include "Receipts.h"
#include "RecReport.h"
#include "core/screens/screen_registry.h"

namespace receivables {

void RegisterScreens() {
    core::RegisterScreen<Receipts>("Receipts");
    core::RegisterScreen<Adjust>("Adjust");
    core::RegisterScreen<AdjustRep>("AdjustRep");
    core::RegisterScreen<AdjCanvas>("AdjCanvas");
    core::RegisterScreen<Custran>("Custran");
    core::RegisterScreen<BalanceAt>("BalanceAt");
    core::RegisterScreen<RecReport>("RecReport");
}

} // namespace receivables
