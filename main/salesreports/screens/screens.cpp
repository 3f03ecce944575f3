/*
 * Ties the names "InvoiceRep" and "QuoteRep" to their classes in the core screen registry.
 */
#include "screens.h"

#include "core/screens/screen_registry.h"
#include "main/salesreports/screens/sales_report_screen.h"

namespace salesreports {

void RegisterScreens() {
    core::RegisterScreen<InvoiceRep>("InvoiceRep");
    core::RegisterScreen<QuoteRep>("QuoteRep");
}

} // namespace salesreports
