#include "document_totals.h"

#include <array>

#include "core/formats.h"
#include "core/gst_rates.h"
#include "core/run_state.h"
#include "core/stored_invoice_totals.h"
#include "document_lines.h"
#include "main/jobs/task_state.h"

namespace sales {
namespace {

// The job's discount as typed: the last of the four JobCharges texts.
constexpr size_t kJobDiscountText = 3;

} // namespace

std::array<double, 12> DocumentTotals(int taxIndex, const std::string& depositText,
                                      const std::string& discountText) {
    std::array<double, 12> t{};
    core::GetGstRate(core::DocumentDate, taxIndex);
    t[1] = core::NumericValue(depositText);
    for (const std::string& line : ProductLines) {
        if (line.empty()) break;
        t[4] += ProductLineTotal(line);
        if (!ProductLineSpecial(line)) t[11] += ProductLineTotal(line);
        t[3] += ProductLineCost(line);
    }
    for (const std::string& line : ServiceLines) {
        if (line.empty()) break;
        t[5] += ServiceLineTotal(line);
    }
    t[7] = jobs::JobTaskTotals[1];
    t[8] = jobs::JobTaskTotals[2];
    // A percentage discount is of the discountable base only, never of services or the job.
    t[2] = core::AmountOrPercent(discountText, t[11]);
    t[6] = jobs::JobNumber.empty() ? 0 : core::AmountOrPercent(jobs::JobCharges[kJobDiscountText], t[8]);
    t[9] = core::DocumentNett(t[4], t[5], t[2], t[8], t[6]);
    t[10] = core::DocumentGst(t[9], core::GstRate);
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
    core::PriceLevel = totals.priceLevel;
    return totals;
}

} // namespace sales
