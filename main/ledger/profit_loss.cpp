/*
 * Builds report 34 by walking the ledger accounts in code order, adding each to running totals
 * that are printed when fixed codes such as 5000 or 3000 come up. WriteProfitLossReport sets the
 * period and header, hands the walk to ProfitLossBody or BalanceSheetBody, then closes and indexes
 * the file. Both walks print through a ReportBody, which picks the month cells and lays out the
 * columns. The balance sheet also runs CurrentProfit on the same table slot, so the two share one
 * record position.
 */
#include "profit_loss.h"

#include <array>

#include "core/formats.h"
#include "core/message_answers.h"
#include "core/report/column_report.h"
#include "core/report/report_files.h"
#include "core/report/report_state.h"
#include "core/run_state.h"
#include "core/screen_seams.h"
#include "core/table_access.h"
#include "platform/table/date4.h"
#include "platform/table/table.h"
#include "records/genled.h"

namespace ledger {
namespace {

constexpr std::array<const char*, 12> kMonthNames = {"January", "February", "March",     "April",
                                                     "May",     "June",     "July",      "August",
                                                     "September", "October", "November", "December"};

int YearOf(std::string_view yyyymmdd) {
    return core::ParseInt(yyyymmdd.substr(0, 4));
}

// A figure and the same account's figure a year earlier.
struct Figure {
    double value = 0;
    double last = 0;
    Figure& operator+=(const Figure& o) {
        value += o.value;
        last += o.last;
        return *this;
    }
    Figure& operator-=(const Figure& o) {
        value -= o.value;
        last -= o.last;
        return *this;
    }
    Figure operator-(const Figure& o) const { return {value - o.value, last - o.last}; }
};

class ReportBody {
  public:
    ReportBody(int financialMonth, bool previousYear)
        : f_(financialMonth), currentMode_(!previousYear), out_(core::ReportOutput()) {}

    // Cells 1..f (or f alone) of the mode's figure block and, in current-year mode, of the year before.
    Figure Value(const std::string& record, bool yearToDate) const {
        // In previous-year mode block 2 becomes the main figure and last stays 0, so callers add
        // and subtract totals the same way in both modes.
        Figure v;
        v.value = Sum(record, currentMode_ ? 1 : 2, yearToDate);
        if (currentMode_) v.last = Sum(record, 2, yearToDate);
        return v;
    }

    void Print(const std::string& line) { out_.PrintLine(line); }
    // The rule spans the 12 places of a figure at the same column: column 60 gives 59 blanks, then
    // 60 to 71.
    void Underline(int column) { Print(std::string(static_cast<size_t>(column - 1), ' ') + std::string(12, '_')); }

    // The text with the figure from `column` and, in current-year mode when asked, last year's
    // from 72.
    std::string WithFigure(std::string_view text, int column, const Figure& v, bool withLast = true) const {
        std::string line = core::PadRight(text, column - 1) + core::FormatMoney(v.value, 12);
        if (currentMode_ && withLast) line = core::PadRight(line, 71) + core::FormatMoney(v.last, 12);
        return line;
    }
    void Bold(std::string_view text, int column, const Figure& v) { Print("^b" + WithFigure(text, column, v)); }

    // A heading account's bold title, or the account's line with its figures; its value.
    Figure Account(const std::string& record, int column, bool yearToDate) {
        // A heading returns zeros without its month cells being read, so callers can add it to
        // their totals like any other account.
        if (records::Mid(record, 4, 2) == "00") {
            Print("^b     " + records::Genled.get(record, "NAME"));
            return {};
        }
        const Figure v = Value(record, yearToDate);
        Print(WithFigure("     " + records::Genled.get(record, "CODE") + ":" + records::Genled.get(record, "NAME") +
                             "     ",
                         column, v));
        return v;
    }

    bool CurrentMode() const { return currentMode_; }

  private:
    double Sum(const std::string& record, int block, bool yearToDate) const {
        double total = 0;
        // With f_ at 3, a run to date adds cells 1, 2 and 3; for the month alone k starts at 3 and
        // the loop runs once.
        for (int k = yearToDate ? 1 : f_; k <= f_; ++k)
            total += core::NumericValue(
                records::Mid(record, records::GenledBlockPosition(block) + records::kGenledCellWidth * (k - 1),
                             records::kGenledCellWidth));
        return total;
    }

    int f_;
    bool currentMode_;
    core::ReportWriter& out_;
};

std::string CodeOf(const std::string& record) {
    return records::Genled.get(record, "CODE");
}

// np runs through the whole statement, while st is cleared at 5000 and 6000 to total one section
// at a time. Those steps need records with exactly these codes, and they come before the account's
// own line so that the totals close the section above it.
void ProfitLossBody(ReportBody& body, bool yearToDate, const std::set<std::string>& excluded) {
    table::Data4* d = core::Slot(kReportGenledSlot);
    Figure st, np, cs;
    bool subtract = false;
    int column = 60;
    for (int rc = table::d4seek(d, "4000"); core::Positioned(rc); rc = table::d4skip(d, 1)) {
        const std::string record = table::d4recordLow(d);
        const std::string code = CodeOf(record);
        if (excluded.count(code)) continue;
        // Closing stock goes into the profit but not into st or the income lines; cs holds it
        // until 6000. It is read to date even in a one-month run, as 5010 is below.
        if (code == "4910") {
            cs = body.Value(record, true);
            np += cs;
            continue;
        }
        if (code == "5000") {
            body.Underline(60);
            body.Bold("     TOTAL INCOME", 60, st);
            body.Print("");
            st = {};
            subtract = true;
            column = 48;
        }
        // With income 1000, closing stock 200 and costs 700, cost of sales is 700 - 200 = 500, and
        // np is 1000 + 200 - 700 = 500. np already holds the stock, so cs comes off st alone.
        if (code == "6000") {
            body.Print("# 5less");
            body.Print(body.WithFigure("     4910:Closing Stock", body.CurrentMode() ? 48 : 47, cs));
            body.Underline(48);
            body.Bold("     COST OF SALES", 48, st - cs);
            body.Underline(60);
            body.Bold("     GROSS PROFIT", 60, np);
            body.Print("");
            st = {};
        }
        const Figure v = body.Account(record, column, yearToDate || code == "5010");
        st += v;
        if (subtract) np -= v;
        else np += v;
    }
    body.Underline(48);
    body.Bold("     TOTAL EXPENDITURE", 48, st);
    body.Print("");
    body.Underline(60);
    body.Bold("     NETT PROFIT / LOSS", 60, np);
}

// Income less costs and expenses of the year to date, every account from 4000 on.
double CurrentProfit(ReportBody& body) {
    table::Data4* d = core::Slot(kReportGenledSlot);
    double profit = 0;
    for (int rc = table::d4seek(d, "4000"); core::Positioned(rc); rc = table::d4skip(d, 1)) {
        const std::string record = table::d4recordLow(d);
        const double value = body.Value(record, true).value;
        // 4910 counts as income here too, so closing stock raises this profit just as it raises np
        // in ProfitLossBody. Excluded codes play no part.
        profit += CodeOf(record) < "5000" ? value : -value;
    }
    return profit;
}

// nt gathers equity first, is cleared at 2000, then takes assets less liabilities: assets of 900
// and liabilities of 300 leave 600. Figures are to date whatever the run asked for.
void BalanceSheetBody(ReportBody& body) {
    table::Data4* d = core::Slot(kReportGenledSlot);
    Figure st, nt;
    bool subtract = false;
    int column = 60;
    int rc = table::d4top(d);
    while (core::Positioned(rc) && CodeOf(table::d4recordLow(d)) <= "3999") {
        std::string record = table::d4recordLow(d);
        const std::string code = CodeOf(record);
        if (code == "2000") {
            const Figure cp{CurrentProfit(body), 0};
            // CurrentProfit has moved this slot's position through the accounts from 4000 on.
            // Without the seek back to 2000, the d4skip below would carry on from there and miss
            // the remaining assets and the liabilities.
            if (table::d4seek(d, "2000") < 0) break;
            record = table::d4recordLow(d);
            body.Underline(60);
            body.Print(body.WithFigure("       Current Profit", 60, cp, false));
            nt += cp;
            body.Bold("     TOTAL EQUITY", 60, nt);
            body.Print("");
            st = {};
            nt = {};
        }
        if (code == "3000") {
            body.Underline(60);
            body.Bold("     is TOTAL ASSETS", 60, st);
            body.Print("");
            st = {};
            subtract = true;
            column = 48;
        }
        const Figure v = body.Account(record, column, true);
        st += v;
        if (subtract) nt -= v;
        else nt += v;
        rc = table::d4skip(d, 1);
    }
    body.Underline(48);
    body.Bold("     less TOTAL LIABILITIES", 48, st);
    body.Print("");
    body.Underline(60);
    body.Bold("     equals NETT ASSETS", 60, nt);
}

} // namespace

int FinancialYearStart(std::string_view today, bool previousYear) {
    int year = YearOf(today);
    // January to June belong to the year begun the July before: 20260315 gives 2025, or 2024 for
    // the previous year.
    if (core::ParseInt(today.substr(4, 2)) < 7) --year;
    return previousYear ? year - 1 : year;
}

std::string FinancialYearText(int startYear) {
    return " " + std::to_string(startYear) + "/" + std::to_string(startYear + 1);
}

void ProfitLossPeriod(int month, bool previousYear, std::string_view today) {
    const int start = FinancialYearStart(today, previousYear);
    const int year = month < 7 ? start + 1 : start;
    // The leading blank puts a month's days at offset 2 * month - 1, so month 2 reads "28" at
    // offset 3. A month of 0 would wrap the offset to a huge value and make substr throw.
    std::string days = std::string(" 312831303130313130313031").substr(static_cast<size_t>(2 * month - 1), 2);
    if (month == 2 && table::date4isLeap(std::to_string(year) + "0201")) days = "29";
    const std::string mm = (month < 10 ? "0" : "") + std::to_string(month);
    core::PeriodFrom = "01-07-" + std::to_string(start);
    core::PeriodTo = days + "-" + mm + "-" + std::to_string(year);
}

void WriteProfitLossReport(int month, bool yearToDate, bool previousYear, ProfitLossKind which,
                           const std::set<std::string>& excludedCodes) {
    core::SetMousePointer(core::vbHourglass);
    // Must come before the headings, which print PeriodFrom and PeriodTo.
    ProfitLossPeriod(month, previousYear, core::Today);
    core::ReportFontSize = 9;
    core::ReportWriter& out = core::ReportOutput();
    const bool current = !previousYear;
    switch (which) {
    case ProfitLossKind::ProfitLoss: {
        out.PrintLine(" 9100  637 4812 6012 7412");
        out.PrintLine(" Profit & Loss Account");
        // The blank line of a one-month run keeps the header at four lines, as in the other kinds.
        out.PrintLine(yearToDate ? "# 2 From " + core::PeriodFrom + " to " + core::PeriodTo : "");
        std::string heading =
            yearToDate ? "# 2   For Year to Date."
                       : "# 2   For " + std::string(kMonthNames[static_cast<size_t>(month - 1)]) + " " +
                             FinancialYearText(FinancialYearStart(core::Today, previousYear)) + ".";
        if (current) heading = core::PadRight(heading, 72) + "  Last Year";
        out.PrintLine(heading);
        break;
    }
    case ProfitLossKind::BalanceSheet:
        // In current-year mode a fourth column shows the last-year figures the lines carry.
        out.PrintLine(current ? " 9100  637 4812 6012 7412" : " 9100  637 4812 6012");
        out.PrintLine(" Balance Sheet at " + core::PeriodTo + ".");
        out.PrintLine("");
        out.PrintLine(std::string(72, ' ') + "   Last Year");
        break;
    case ProfitLossKind::AllLedgers:
        out.PrintLine(" 9100  637 4812 6012");
        out.PrintLine("");
        out.PrintLine("");
        out.PrintLine("");
        break;
    }
    out.PrintLine("");
    // The year part is a fixed 2000 whatever year is reported; previousYear chooses the year
    // through the figure block.
    ReportBody body(records::FinancialMonth("2000" + std::string(month < 10 ? "0" : "") + std::to_string(month)),
                    previousYear);
    // With no table, or for AllLedgers, the report keeps just its header lines but is still closed
    // and indexed.
    if (core::Slot(kReportGenledSlot)) {
        if (which == ProfitLossKind::ProfitLoss) ProfitLossBody(body, yearToDate, excludedCodes);
        if (which == ProfitLossKind::BalanceSheet) BalanceSheetBody(body);
    }
    // The result is held until the pointer is back to normal, so that the warning comes last.
    const bool written = out.Close();
    core::IndexReportFile();
    core::SetMousePointer(core::vbDefault);
    core::WarnIfUnwritten(written);
}

} // namespace ledger
