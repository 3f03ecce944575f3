/*
 * Adds up the document being edited from its line texts and job figures, and reads back a stored
 * one from its header record. DocumentTotals takes its figures as arguments, while both stored
 * readings depend on DocumentKind being set beforehand, and StoredInvoiceTotals also overwrites
 * run state.
 */
#include "document_totals.h"

#include "core/formats.h"
#include "core/gst_rates.h"
#include "core/run_state.h"
#include "core/stored_invoice_totals.h"
#include "document_lines.h"

namespace sales {
namespace {

// The job's discount as typed: the last of the four JobCharges texts.
constexpr size_t kJobDiscountText = 3;

} // namespace

core::EditedDocumentTotals DocumentTotals(const DocumentFigures& figures, int taxIndex,
                                          const std::string& depositText, const std::string& discountText) {
    core::EditedDocumentTotals t;
    t.gstRate = core::GstRateOn(figures.date, taxIndex);
    t.deposit = core::NumericValue(depositText);
    for (const std::string& line : figures.productLines) {
        t.products += ProductLineTotal(line);
        // Marked lines count in the products but not in the discount base: with 100.00 of
        // products, 40.00 of it marked, a 10% discount is 6.00.
        if (!ProductLineSpecial(line)) t.discountBase += ProductLineTotal(line);
        t.productCost += ProductLineCost(line);
    }
    for (const std::string& line : figures.serviceLines)
        t.services += ServiceLineTotal(line);
    t.jobCost = figures.jobTaskTotals[1];
    t.jobPrice = figures.jobTaskTotals[2];
    // A percentage discount is of the discountable base only, never of services or the job.
    t.discount = core::AmountOrPercent(discountText, t.discountBase);
    t.jobDiscount = figures.jobNumber.empty()
                        ? 0
                        : core::AmountOrPercent(figures.jobCharges[kJobDiscountText], t.jobPrice);
    // Both discounts must be settled by now, as the nett takes them and the GST is worked on that
    // nett.
    t.nett = core::DocumentNett(t.products, t.services, t.discount, t.jobPrice, t.jobDiscount);
    t.gst = core::DocumentGst(t.nett, t.gstRate);
    return t;
}

core::StoredDocumentTotals StoredTotalsOf(std::string_view record) {
    return core::StoredInvoiceTotals(record, core::DocumentKind <= 0 ? core::kInvoiceDiscountBasePosition
                                                                     : core::kQuoteDiscountBasePosition);
}

core::StoredDocumentTotals StoredInvoiceTotals(std::string_view record) {
    const core::StoredDocumentTotals totals = StoredTotalsOf(record);
    core::GstFree = totals.taxIndex;
    core::GetGstRate(totals.date);
    // RebuildProductLine takes its level letter from here, so this must run before the document's
    // lines are rebuilt.
    core::PriceLevel = totals.priceLevel;
    return totals;
}

} // namespace sales
