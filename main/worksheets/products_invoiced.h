#pragma once
// Report 19, the products invoiced from jobs: the tasks of the jobs invoiced in a date range,
// totalled per product code (per description for tasks without a code), written as the report
// and optionally as the TAB-separated JobProd.tab.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace core {
class ReportWriter;
}

namespace worksheets {

inline constexpr int kJobProdReportNumber = 19;

// One line of the tally: its numbers are kept whole, the text shows them in the list's fixed
// fields (quantity 6, amount 9 places), which a large tally outgrows.
struct TallyLine {
    std::string code; // 9 characters, blanks for tasks without a code
    std::int64_t quantity = 0;
    double amount = 0.0;     // ex GST, rounded to cents at every addition
    std::string description; // 32 characters, of the task that made the line
    std::string text;        // the list entry: code, quantity, amount, description (56)
};

// The tally in the list's order: lines without a code first, in the order the sorted list gave
// them when they were made, then the lines with a code in code order; letter case does not count
// in the order. A line changed by an addition keeps its place.
class ProductTally {
  public:
    void Clear();
    // Adds a task: to the line of its code, or, for a blank code, to the first line in list
    // order (a product's line included) with its description; otherwise to a new line.
    void Add(std::string_view code, std::string_view description, int quantity, double priceEach);

    std::size_t size() const { return order_.size(); }
    const TallyLine& operator[](std::size_t place) const { return lines_[order_[place]]; }

  private:
    void Insert(TallyLine line);

    std::vector<TallyLine> lines_;   // in the order they were made
    std::vector<std::size_t> order_; // list order, indexes into lines_
    std::size_t blankLines_ = 0;     // lines without a code, at the front of order_
    std::unordered_map<std::string, std::size_t> byCode_;
    std::unordered_map<std::string, std::size_t> byDescription_; // first in list order
};

struct JobProdChoice {
    std::string dateFrom, dateTo; // dd-mm-yyyy as typed
    bool finished = false, unfinished = false;
    bool inProducts = false, notInProducts = false, noCode = false;
};

struct JobProdTotals {
    long lines = 0;
    std::int64_t quantity = 0;
    double amount = 0.0;
};

// Opens customer, invoice, product and task into their slots. False when one could not be
// opened (the program has then ended).
bool OpenJobProdTables();

// Writes report 19 into the open report file (core::ReportOutput()) and, when `tab` is given,
// JobProd.tab into it: the headers, the tally of the invoices of the range (left in `tally`),
// the lines the choice keeps and the totals. Sets PeriodFrom and PeriodTo.
JobProdTotals WriteJobProdReport(const JobProdChoice& choice, ProductTally& tally, core::ReportWriter* tab);

} // namespace worksheets
