#include "invoice_effects.h"

#include <string>
#include <utility>

#include "commitments.h"
#include "core/ageing.h"
#include "core/customer_fields.h"
#include "core/formats.h"
#include "core/ledger_posting.h"
#include "core/run_state.h"
#include "core/stored_invoice_totals.h"
#include "core/table_access.h"
#include "core/screen_seams.h"
#include "document_lines.h"
#include "document_totals.h"
#include "invoice_save.h"
#include "invoice_slots.h"
#include "main/jobs/task_costing.h"
#include "main/jobs/task_record.h"
#include "main/jobs/task_state.h"
#include "platform/table/table.h"
#include "records/config1.h"
#include "records/customer.h"
#include "records/invoice.h"
#include "records/invprod.h"
#include "records/layout.h"
#include "records/product.h"
#include "records/task.h"

namespace sales {
namespace {

using namespace invoice_slots;

constexpr int kConsignmentPosition = 485;
constexpr double kLargeCreditLimit = 5000;
// Amounts up to ten cents count as nothing in the credit-limit check.
constexpr double kNegligible = 0.1;

// The product codes of the components that take stock, by component number.
constexpr std::pair<int, int> kStockComponents[] = {
    {1, 86},   {2, 104},  {3, 134},  {4, 164},  {5, 194},  {6, 224},  {7, 241}, {8, 258},
    {9, 275},  {10, 292}, {11, 301}, {12, 319}, {13, 337}, {14, 354}, {19, 415},
};
constexpr int kComponent19CountPosition = 424;

using records::Mid;
using core::Slot;

long CurrentRecordNo(int slot) {
    return table::d4recNoLow(Slot(slot));
}

int StockPosition() {
    return records::Product.field("CURSTOCK").position;
}

int UnitCostPosition() {
    return records::Product.field("UNITCOST").position;
}

// Puts `amount` as FormatMoney(amount, width) at `position` of RecordBuffer and rewrites the
// slot's current record with it.
void RewriteAmount(int slot, int position, int width, double amount) {
    core::RecordBuffer.replace(static_cast<size_t>(position - 1), static_cast<size_t>(width),
                               core::FormatMoney(amount, width));
    core::WriteRecord(slot, CurrentRecordNo(slot));
}

// Changes the stock of product `code` by `delta`; a product that is gone is passed over.
void ChangeStock(std::string_view code, double delta) {
    if (core::FindRecord(code, kProduct) != 0) return;
    RewriteAmount(kProduct, StockPosition(), 8, core::FieldVal8(core::RecordBuffer, StockPosition()) + delta);
}

// Adds `delta` to the consignment amount of MasterRecord and rewrites the account customer.
void ChangeConsignment(double delta) {
    std::string& m = core::MasterRecord;
    m.replace(kConsignmentPosition - 1, 10,
              core::FormatMoney(core::FieldVal10(m, kConsignmentPosition) + delta, 10));
    if (core::FindRecord(Mid(m, 2, 6), kCustomer) != 0) return;
    core::RecordBuffer = m;
    core::WriteRecord(kCustomer, CurrentRecordNo(kCustomer));
}

// Deletes every record of `number` on the slot, seeking again after each.
void DeleteLines(const std::string& number, int slot) {
    while (core::FindRecord(number, slot) == 0)
        core::DeleteRecord(slot);
}

} // namespace

void CommitProductLine(std::string_view line, bool unfinished) {
    AdjustCommitment(ProductLineCode(line), unfinished ? kOnUnfinishedPosition : kOnProformaPosition,
                     ProductLineQuantity(line), false);
}

void ApplyFinishedInvoice(InvoiceKind kind, std::string_view header, const DocumentFigures& figures) {
    if (kind == InvoiceKind::Proforma) return;
    // The figures of the header just written, as its reversal, the balance recompute and the
    // ledger rebuild read them back.
    const core::StoredDocumentTotals stored = core::StoredInvoiceTotals(header);
    const double total = stored.nett + stored.gst;
    const double cost = -stored.cost;
    if (kind == InvoiceKind::Consignment) {
        ChangeConsignment(total);
        core::PostStandardPairs(0, 0, cost, figures.date, kGenled);
    } else {
        core::UpdateAgeing(total, figures.date, core::kCustomerParty);
        core::PostStandardPairs(total, stored.gst, cost, figures.date, kGenled);
    }
    for (const std::string& line : figures.productLines)
        ChangeStock(ProductLineCode(line), -ProductLineQuantity(line));
}

namespace {

// Costs the tasks of the job `number` (found), in order, gathering the stock their materials take;
// with `stopAtFault` it stops at the first formula fault. The first fault met, or "".
std::string GatherJobStock(const std::string& number, bool stopAtFault, JobStockTakes& takes) {
    std::string fault;
    for (int rc = core::FindRecord(number, kTask); rc == table::r4success && !(stopAtFault && !fault.empty());
         rc = table::d4skip(Slot(kTask), 1)) {
        const std::string task = core::GetRecord(kTask);
        if (records::Task.get(task, "JOBNUM") != number) break;
        // The task being unpacked here is no task of a job screen.
        jobs::LoadTaskComponents(task, 0);
        if (std::string costing = jobs::CostTask(); fault.empty()) fault = std::move(costing);
        const double q = core::NumericValue(records::Task.get(task, "QTY"));
        for (const auto& [component, position] : kStockComponents) {
            const std::string code = Mid(task, position, 9);
            if (core::Trim(code).empty()) continue;
            const int count = component == 19 ? core::ParseInt(Mid(task, kComponent19CountPosition, 4)) : 0;
            takes.takes.push_back(
                {code, component, q, count, jobs::TaskElements[static_cast<size_t>(component)].CompMaterial});
        }
    }
    takes.complete = fault.empty();
    return fault;
}

// Takes what `takes` gathered from the stock of each product as it is stored now; the cost of what
// it took. A product that is gone takes nothing.
double ApplyJobStock(const JobStockTakes& takes) {
    double taken = 0;
    for (const JobStockTakes::Take& t : takes.takes) {
        if (core::FindRecord(t.code, kProduct) != 0) continue;
        const double u = core::FieldVal8(core::RecordBuffer, UnitCostPosition());
        double s = core::FieldVal8(core::RecordBuffer, StockPosition());
        double cost = 0;
        if (t.component == 1) {
            cost = u * t.quantity;
            s -= t.quantity;
        } else if (t.component == 19) {
            cost = u * t.quantity * t.count;
            s -= t.quantity * t.count;
        } else {
            cost = t.material * t.quantity;
            // Materials are costed by the formulas: the stock taken is their cost in units.
            if (u > 0.01) s -= cost / u;
        }
        RewriteAmount(kProduct, StockPosition(), 8, s);
        taken += cost;
    }
    return taken;
}

} // namespace

double JobStockAdjust(const std::string& jobNumber) {
    if (jobNumber.empty() || core::FindRecord(jobNumber, kJob) != 0) return 0;
    JobStockTakes takes;
    GatherJobStock(core::PadRight(jobNumber, 8), false, takes);
    return ApplyJobStock(takes);
}

namespace {

bool KeepsStoredJobCost(std::string_view reversed, const std::string& jobNumber) {
    return !reversed.empty() && !jobNumber.empty() && Mid(reversed, 13, 1) != "1" &&
           core::ParseInt(Mid(reversed, 12, 1)) == 0 &&
           core::TrimRight(records::Invoice.get(reversed, "JOBNUM")) == jobNumber;
}

} // namespace

double TakeJobStock(std::string_view reversed, const std::string& jobNumber, const JobStockTakes* takes) {
    if (KeepsStoredJobCost(reversed, jobNumber))
        return core::NumericValue(records::Invoice.get(reversed, "JOBCOST"));
    if (takes && takes->complete) return ApplyJobStock(*takes);
    return JobStockAdjust(jobNumber);
}

std::string JobCostingFault(std::string_view stored, const std::string& jobNumber, JobStockTakes* takes) {
    JobStockTakes gathered;
    JobStockTakes& out = takes ? *takes : gathered;
    out = {};
    if (KeepsStoredJobCost(stored, jobNumber) || jobNumber.empty() || core::FindRecord(jobNumber, kJob) != 0)
        return {};
    return GatherJobStock(core::PadRight(jobNumber, 8), true, out);
}

void ReverseExistInv(std::string_view header) {
    const std::string number = Mid(header, 2, 8);
    const std::string unfinished = Mid(header, 13, 1);
    const std::string kindFlag = Mid(header, 12, 1);
    const int kind = core::ParseInt(unfinished) != 0 ? 3 : core::ParseInt(kindFlag);
    const std::string date = Mid(header, 16, 8);
    if (kind < 2) {
        const core::StoredDocumentTotals stored = core::StoredInvoiceTotals(header);
        const double total = stored.nett + stored.gst;
        if (kind == 0) {
            core::PostStandardPairs(-total, -stored.gst, stored.cost, date, kGenled);
            core::UpdateAgeing(-total, date, core::kCustomerParty);
        } else {
            core::PostStandardPairs(0, 0, stored.cost, date, kGenled);
            ChangeConsignment(-total);
        }
    }
    const int counter = unfinished == "1" ? kOnUnfinishedPosition : kindFlag == "2" ? kOnProformaPosition : 0;
    while (core::FindRecord(number, kInvprod) == 0) {
        const std::string line = core::GetRecord(kInvprod);
        core::DeleteRecord(kInvprod);
        const double q = StoredLineQuantity(line);
        const std::string code = records::Invprod.get(line, "PRODCODE");
        if (kind < 2) ChangeStock(code, q);
        if (counter != 0) AdjustCommitment(code, counter, -q, false);
    }
    DeleteLines(number, kInvserv);
    DeleteLines(number, kInvdeliv);
}

std::string CheckCreditLimit(const InvoiceEntry& entry, const DocumentFigures& figures,
                             const core::Answers& answers) {
    const std::string& m = core::MasterRecord;
    if (!core::HasCreditLimit(m)) return "";
    const double limit = core::CustomerCreditLimit(m);
    const double total = DocumentTotals(figures, entry.taxIndex, entry.deposit, entry.discount).Total();
    if (total <= kNegligible) return "";
    const double excess = core::CreditExcess(m, total, entry.loadedTotal);
    if (excess <= kNegligible) return "";

    const std::string cancelled = "Credit Limit Exceded!! Invoice is cancelled!";
    auto ask = [&] {
        return answers.Yes("The customer credit limit will be exceeded!  Proceed anyway!") ? std::string()
                                                                                           : cancelled;
    };
    if (entry.unfinished) return ask();
    const char* tolerance = limit < kLargeCreditLimit ? "OverLimitPctSmall" : "OverLimitPctLarge";
    const double allowed =
        core::RoundCents(core::NumericValue(records::DocumentLayout.get(core::ConfigRecord2, tolerance)) * limit / 100);
    if (core::UserLevel > 2 || (limit >= kLargeCreditLimit && core::UserLevel == 2) || excess > allowed)
        return cancelled;
    return ask();
}

} // namespace sales
