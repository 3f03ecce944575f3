/*
 * Turns the shared adjustments screen into the supplier one. The constructor hands
 * receivables::Adjust a filled-in AdjustParty holding the texts, the table names, the counter
 * number and the functions the base works with, so how the screen behaves is decided in that base
 * class.
 */
#include "SAdjust.h"

#include "core/party.h"
#include "main/purchasing/sadjustment_save.h"

namespace purchasing {
namespace {

receivables::AdjustParty SupplierParty() {
    receivables::AdjustParty p;
    p.formName = "SAdjust";
    p.caption = "Supplier Adjustments    <F3>  Supplier Search     <F4> Product";
    p.partyTable = "supplier";
    p.adjustmentTable = "SAdjust";
    p.ledgerTable = "genled";
    p.counter = 12;
    p.nextNumberLabel = 20;
    p.taxInvoiceCaption = "Tax Invoice #";
    p.amountNote = "Inc  GST";
    p.gstCaption = "Inc  GST  of";
    p.reduceNote = "To reduce supplier balances enter a negative amount.  (Type a minus sign \"-\" before "
                   "the amount.)";
    p.listTitle = "Existing Adjustments for Supplier";
    p.listHeading = "Date        Total Inc      GST   Number   Details                         GLcode";
    p.listWidth = 87;
    p.party = &core::kSupplierParty;
    p.supplierTerms = true;
    // The three functions are handed over here without being called.
    p.save = SaveSupplierAdjustment;
    p.remove = DeleteSupplierAdjustment;
    p.lines = SupplierAdjustmentLines;
    return p;
}

} // namespace

SAdjust::SAdjust() : receivables::Adjust(SupplierParty()) {}

} // namespace purchasing
