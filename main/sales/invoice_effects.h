#pragma once
// What a saved invoice does outside its own tables (commitment counters, stock, the customer's
// balance or consignment amount, the ledger), the giving back of a stored invoice before it is
// written again, and the credit-limit check. All of it works on the invoice editor's table slots
// (invoice_slots.h) and runs inside the save's update lock; MasterRecord is the account customer
// (the head office when the customer entered has one).
#include <string>
#include <string_view>
#include <vector>

#include "core/answers.h"
#include "core/run_state.h"

namespace sales {

struct DocumentFigures;
struct InvoiceEntry;

// The prodmore counters of product lines: on unfinished invoices and on proforma invoices.
inline constexpr int kOnUnfinishedPosition = 59;
inline constexpr int kOnProformaPosition = 67;

// The counter of a product line just written: on unfinished invoices when `unfinished`, else on
// proforma invoices; raised by the line's quantity.
void CommitProductLine(std::string_view line, bool unfinished);

enum class InvoiceKind { Standard, Consignment, Proforma };

// The effects of an invoice saved as finished, in this order: the balance (aged total with GST,
// or the consignment amount), the ledger pairs, the product stock of the figures' product lines,
// all at the figures' date. The total, GST and cost aged and posted are those `header` (the header
// just written) gives back, which is what the reversal of the invoice takes back and what the
// balance recompute and the ledger rebuild make of it. A proforma invoice changes none of them.
void ApplyFinishedInvoice(InvoiceKind kind, std::string_view header, const DocumentFigures& figures);

// Takes the materials of the tasks of job `jobNumber` from stock; their cost. No job, or one that
// is not found, takes nothing. The cost is not posted: the ledger takes the job's stored cost.
double JobStockAdjust(const std::string& jobNumber);

// What the materials of a job's tasks take from stock, as costing the tasks found them: per stock
// component of each task, the product and the quantities and material cost that decide it.
struct JobStockTakes {
    struct Take {
        std::string code;
        int component = 0;
        double quantity = 0; // the task's
        int count = 0;       // component 19's count a task
        double material = 0; // the component's material cost a unit of the task
    };
    bool complete = false; // every task costed without a formula fault: the takes stand for the job
    std::vector<Take> takes;
};

// The job stock adjustment of job `jobNumber` by a finished save that has just given back
// `reversed` (the stored header; empty for a new invoice). A finished standard invoice saved again
// with the same job took the job's materials at its first save and the reversal gives none back:
// its stored job cost stands for them instead of taking them twice. `takes`, when complete, are
// what JobCostingFault gathered of the same job under the same update lock: the tasks are not
// costed again (the stock it changes plays no part in a costing).
double TakeJobStock(std::string_view reversed, const std::string& jobNumber,
                    const JobStockTakes* takes = nullptr);

// The frame formula message that TakeJobStock(stored, jobNumber) would meet costing the job's
// tasks, found without writing anything; "" when there is none or no costing is due. A save asks
// it under its update lock, keeping in `takes` what the materials take for TakeJobStock, and asks
// again after telling a fault with the lock let go.
std::string JobCostingFault(std::string_view stored, const std::string& jobNumber,
                            JobStockTakes* takes = nullptr);

// Gives back what the stored invoice `header` (its record text, as read under the lock) did, and
// deletes its product, service and delivery lines; the header record stays. Works from the stored
// header alone and leaves GstFree, GstRate and PriceLevel as they are.
void ReverseExistInv(std::string_view header);

// Compares what the account customer will owe, this invoice of `figures` included, with its credit
// limit; the invoice's `loadedTotal` as it was called up is part of the balance already. Empty: go
// on with the save; else the save is cancelled and this is the message to tell. Asks its question
// through `answers`. The totals are under the entry's own tax code.
std::string CheckCreditLimit(const InvoiceEntry& entry, const DocumentFigures& figures,
                             const core::Answers& answers);

} // namespace sales
