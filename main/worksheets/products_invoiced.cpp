/*
 * Totals the tasks of the invoices in a date range into a ProductTally and prints the result, with
 * an optional TAB-separated copy. WriteJobProdReport turns the typed dates into PeriodFrom and
 * PeriodTo; TallyInvoicedTasks walks the invoices between them and hands the tasks of each wanted
 * job to ProductTally::Add. The tally merges or inserts lines, and the report then filters them
 * against the product file and totals what remains. OpenJobProdTables must have succeeded first,
 * as the table slots are used directly.
 */
#include "products_invoiced.h"

#include <algorithm>
#include <array>

#include "core/dates.h"
#include "core/formats.h"
#include "core/lines_by_owner.h"
#include "core/report/report_files.h"
#include "core/run_state.h"
#include "core/table_access.h"
#include "main/worksheets/report_slots.h"
#include "platform/table/table.h"
#include "records/invoice.h"
#include "records/product.h"
#include "records/task.h"

namespace worksheets {
namespace {

constexpr const char* kLayoutLine = " 8 70  2 9 1232 49 5 55 9";
constexpr int kCodeWidth = 9;
constexpr int kDescriptionWidth = 32;

// Windows-1252 letters folded to lower case, so that the list's order ignores letter case.
unsigned char Folded(char c) {
    // The cast comes first because a plain char may be negative and would miss the ranges above
    // 0x7F. Adding 32 turns 0xC9 into 0xE9; 0xD7 is the multiplication sign and stays as it is.
    const auto u = static_cast<unsigned char>(c);
    if ((u >= 'A' && u <= 'Z') || (u >= 0xC0 && u <= 0xDE && u != 0xD7))
        return static_cast<unsigned char>(u + 32);
    // Four capitals lie outside the two ranges: three have their small letter 16 places higher, so
    // 0x8A gives 0x9A, and 0x9F pairs with 0xFF.
    switch (u) {
    case 0x8A:
    case 0x8C:
    case 0x8E:
        return static_cast<unsigned char>(u + 0x10);
    case 0x9F:
        return 0xFF;
    default:
        return u;
    }
}

int CompareNoCase(std::string_view a, std::string_view b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char x = Folded(a[i]);
        const unsigned char y = Folded(b[i]);
        if (x != y) return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

bool IsBlank(std::string_view text) {
    return text.find_first_not_of(' ') == std::string_view::npos;
}

std::string Quantity(std::int64_t quantity, int width) {
    return core::RightAlignNum(std::to_string(quantity), width);
}

std::string EntryText(const TallyLine& line) {
    // The list order compares this text from the left: the code decides first, then the quantity,
    // then the amount. The widths 9 + 6 + 9 + 32 make the 56.
    return line.code + Quantity(line.quantity, 6) + core::FormatMoney(line.amount, 9) + line.description;
}

// The texts of the ticked boxes, in the report's order: finished, unfinished, in the product
// file, not in it, no code.
std::array<bool, 5> Ticked(const JobProdChoice& c) {
    return {c.finished, c.unfinished, c.inProducts, c.notInProducts, c.noCode};
}

std::string SelectionTexts(const JobProdChoice& c, bool tabFile) {
    // Paired by index with the array from Ticked, so both must keep the same order.
    static constexpr std::array<const char*, 5> kTexts = {"Finished Invoices  ", "UnFinished Invoices ",
                                                          "In Product file  ", "Not In Product file  ",
                                                          "No Product Code  "};
    const auto ticked = Ticked(c);
    std::string texts;
    for (std::size_t i = 0; i < kTexts.size(); ++i) {
        if (!ticked[i]) continue;
        // The TAB file's header has no blank after the unfinished-invoices text.
        texts += tabFile && i == 1 ? std::string("UnFinished Invoices") : std::string(kTexts[i]);
    }
    return texts;
}

void TallyInvoicedTasks(const JobProdChoice& c, ProductTally& tally) {
    table::Data4* invoices = core::DataHandles[report_slots::kInvoice];
    // Positions count from 1, so position + length - 1 is the last byte needed; the job number
    // fills positions 2 to 9 of a task.
    const records::Field& priceEx = records::Task.field("PRICEEX");
    // Over many invoices the tasks are read once, not sought job by job; a tally reads a task up
    // to its price.
    core::LinesByOwner tasks(report_slots::kInvoicedTask, 2, 8,
                             static_cast<std::size_t>(priceEx.position + priceEx.length - 1));
    // r4after means that no invoice has the start date itself and the seek stopped at the next
    // later one, which starts the range just as well. At the end of the table d4skip returns
    // neither code and the loop ends.
    for (int rc = table::d4seek(invoices, core::PeriodFrom); rc == table::r4success || rc == table::r4after;
         rc = table::d4skip(invoices, 1)) {
        const std::string invoice = core::GetRecord(report_slots::kInvoice);
        if (records::Invoice.get(invoice, "DATE") > core::PeriodTo) break;
        const std::string job = records::Invoice.get(invoice, "JOBNUM");
        const std::string unfinished = records::Invoice.get(invoice, "UNFINISHED");
        // Job numbers 0 and 1 are no job.
        if (core::NumericValue(job) <= 1) continue;
        // An invoice must match a ticked box by its flag, so with neither box ticked nothing is
        // tallied.
        if (!((c.finished && unfinished == "0") || (c.unfinished && unfinished == "1"))) continue;
        tasks.ForEach(job, [&](const std::string& task) {
            core::WorkRecord = records::Task.get(task, "PRODCODE");
            tally.Add(core::WorkRecord, records::Task.get(task, "DESCRIPTN"),
                      core::ParseInt(records::Task.get(task, "QTY")),
                      core::FieldVal8(task, priceEx.position));
        });
    }
}

} // namespace

void ProductTally::Clear() {
    // These are emptied together: the order and both maps hold indexes into lines_, which would
    // point at nothing if they outlived it.
    lines_.clear();
    order_.clear();
    blankLines_ = 0;
    byCode_.clear();
    byDescription_.clear();
}

void ProductTally::Add(std::string_view code, std::string_view description, int quantity, double priceEach) {
    const std::string key = core::PadRight(code, kCodeWidth);
    const std::string text = core::PadRight(description, kDescriptionWidth);
    const bool blank = IsBlank(key);
    const auto& index = blank ? byDescription_ : byCode_;
    if (const auto found = index.find(blank ? text : key); found != index.end()) {
        // Three at 2.50 make a line of 7.50; two more raise it to quantity 5 and amount 12.50. The
        // description stays that of the task that made the line.
        TallyLine& line = lines_[found->second];
        line.quantity += quantity;
        line.amount = core::RoundCents(line.amount + quantity * priceEach);
        line.text = EntryText(line);
        return;
    }
    Insert({key, quantity, core::RoundCents(quantity * priceEach), text, {}});
}

void ProductTally::Insert(TallyLine line) {
    line.text = EntryText(line);
    const std::size_t made = lines_.size();
    const bool blank = IsBlank(line.code);
    auto before = [&](std::size_t i) { return CompareNoCase(lines_[i].text, line.text) > 0; };
    std::size_t place;
    if (blank) {
        // Lines changed in place may no longer be in order: the first greater entry decides.
        place = 0;
        // With blank codes the quantity leads the comparison. If the list holds quantities 9 and
        // 5, the 9 having grown from 2, a new line of quantity 3 stops at the 9 and goes to the
        // front.
        while (place < blankLines_ && !before(order_[place]))
            ++place;
        ++blankLines_;
    } else {
        // Codes differ, so the lines with a code stay in code order.
        const auto first = order_.begin() + static_cast<std::ptrdiff_t>(blankLines_);
        // The new line is not in lines_ yet, so the value searched for is a placeholder, and the
        // comparison uses `line` itself through `before`.
        const auto at = std::upper_bound(first, order_.end(), made,
                                         [&](std::size_t, std::size_t i) { return before(i); });
        place = static_cast<std::size_t>(at - order_.begin());
        byCode_.emplace(line.code, made);
    }
    // Keeps the first line in list order for each description, which Add needs for tasks without a
    // code. If B200 exists and A100 follows with the same description, A100 takes over. A line
    // without a code is not displaced, since it stands before the products.
    auto firstWithDescription = byDescription_.find(line.description);
    if (firstWithDescription == byDescription_.end()) {
        byDescription_.emplace(line.description, made);
    } else if (!blank && !IsBlank(lines_[firstWithDescription->second].code) &&
               before(firstWithDescription->second)) {
        firstWithDescription->second = made;
    }
    // The line is moved away here, so the maps must have taken its code and description before.
    lines_.push_back(std::move(line));
    order_.insert(order_.begin() + static_cast<std::ptrdiff_t>(place), made);
}

bool OpenJobProdTables() {
    core::OpenTable("customer", report_slots::kCustomer, "CODE", report_slots::kCustomerCodeTag);
    if (!core::DataHandles[report_slots::kCustomer]) return false;
    core::OpenTable("invoice", report_slots::kInvoice, "DATE", report_slots::kInvoiceDateTag);
    if (!core::DataHandles[report_slots::kInvoice]) return false;
    core::OpenTable("product", report_slots::kProduct, "CODE", report_slots::kProductCodeTag);
    if (!core::DataHandles[report_slots::kProduct]) return false;
    core::OpenTable("Task", report_slots::kInvoicedTask, "JOBNUM", report_slots::kInvoicedTaskTag);
    return core::DataHandles[report_slots::kInvoicedTask] != nullptr;
}

JobProdTotals WriteJobProdReport(const JobProdChoice& c, ProductTally& tally, core::ReportWriter* tab) {
    core::ReportWriter& out = core::ReportOutput();
    const std::string title = " Products Invoiced from Jobs " + c.dateFrom + " to " + c.dateTo + ".";
    out.PrintLine(kLayoutLine);
    out.PrintLine(title);
    out.PrintLine("# 1 " + SelectionTexts(c, false));
    out.PrintLine(" Prod Code Description" + std::string(23, ' ') + "   Qty   Amount Ex ");
    if (tab) {
        tab->PrintLine(title);
        tab->PrintLine(" " + SelectionTexts(c, true));
        tab->PrintLine(" Prod Code\tDescription" + std::string(22, ' ') + "\tQuantity\tAmount Ex ");
    }

    tally.Clear();
    // Set before the tally, which reads its range from these globals.
    core::PeriodFrom = core::DateToKey(c.dateFrom);
    core::PeriodTo = core::DateToKey(c.dateTo);
    TallyInvoicedTasks(c, tally);

    JobProdTotals totals;
    // The tests below decide only what is printed and totalled; the tally itself stays complete
    // for the caller.
    for (std::size_t place = 0; place < tally.size(); ++place) {
        const TallyLine& line = tally[place];
        core::WorkRecord = line.code;
        std::string description = line.description;
        if (IsBlank(line.code)) {
            if (!c.noCode) continue;
        } else if (core::FindRecord(line.code, report_slots::kProduct) == 0) {
            if (!c.inProducts) continue;
            description = records::Product.get(core::RecordBuffer, "DESCRIPTIN");
        } else if (!c.notInProducts) {
            continue;
        }
        ++totals.lines;
        totals.quantity += line.quantity;
        totals.amount += line.amount;
        const std::string quantity = Quantity(line.quantity, 9);
        const std::string amount = core::FormatMoney(line.amount, 9);
        out.PrintLine(" " + line.code + " " + description + " " + quantity + " " + amount);
        if (tab)
            tab->PrintLine(" " + core::PadRight(line.code, 10) + "\t" + description + "\t" + quantity + "\t" +
                           amount);
    }

    const std::string lines = core::RightAlignNum(std::to_string(totals.lines), 8);
    const std::string quantity = Quantity(totals.quantity, 9);
    const std::string amount = core::FormatMoney(totals.amount, 10);
    out.PrintLine("# 1" + std::string(210, '_'));
    out.PrintLine("           Total Products" + lines + std::string(11, ' ') + quantity + amount);
    if (tab) {
        tab->PrintLine(std::string(210, '_'));
        tab->PrintLine(" Total Products" + lines + "\t\t" + quantity + "\t" + amount);
    }
    return totals;
}

} // namespace worksheets
