/*
 * Supplies a small set of suppliers, expenses and ledger accounts, and runs the expense report
 * over them. The expense rows sit around the range 1 to 10 December 2026, so a test can tell from
 * the invoice numbers which filters applied. A run opens the tables, begins and writes the report,
 * then closes both the output and the tables before the file is read. The helpers that read lines
 * back therefore describe the latest run.
 */
#pragma once
// The suppliers, expenses and ledger the expense report's tests share, the run's and the screen's.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "core/report/report_files.h"
#include "core/report_settings.h"
#include "main/payables/expense_report.h"
#include "payables_fixture.h"
#include "records/config2.h"
#include "records/expense.h"
#include "testing/golden.h"

namespace expense_report_tests {

using namespace payables_tests;
using payables::ExpenseReportChoice;

// Dates are given as yyyymmdd. GST is one eleventh of the total, so 110 carries 10.00.
inline std::string ExpenseRow(const std::string& code, const std::string& invoice, const std::string& date,
                              const std::string& account, double total, const std::string& details) {
    return testing_support::Record(records::Expense, {{"SUPPCODE", code},
                                                      {"INVNUM", invoice},
                                                      {"DATE", date},
                                                      {"GLCODE", account},
                                                      {"TOTAL", Money(total)},
                                                      {"GST", Money(total / 11)},
                                                      {"DETAILS", details}});
}

class ExpenseReport : public PayablesRulesTest {
  protected:
    void SetUp() override {
        PayablesRulesTest::SetUp();
        MakeTable(records::Supplier, {SupplierRow("000001", "FRAMECO", "Frame Co"),
                                      SupplierRow("000002", "GILDERS", "Gilders and Glass Pty Ltd"),
                                      SupplierRow("000003", "GLASSWORKS", "Glass Works")});
        // The rows are not in date order, so a report in date order has to come from the tag. INV3
        // falls on the last day, INV4 one day after and G-6 one day before the range. X-1 names a
        // supplier and an account that have no record.
        MakeTable(records::Expense,
                  {ExpenseRow("000001", "INV1", "20261201", "6110", 110, "December rent"),
                   ExpenseRow("000002", "G-7", "20261203", "6150", 22, "Glass labels"),
                   ExpenseRow("000001", "INV2", "20261205", "6150", 55, "Frame labels"),
                   ExpenseRow("000009", "X-1", "20261205", "6999", 11, "Gone supplier and account"),
                   ExpenseRow("000001", "INV3", "20261210", "6110", 33, "On the to date"),
                   ExpenseRow("000001", "INV4", "20261211", "6110", 44, "The day after"),
                   ExpenseRow("000002", "G-6", "20261130", "6110", 66, "Before the from date")});
        std::vector<std::string> accounts = {core_tests::Account("6110"), core_tests::Account("6150")};
        records::Genled.set(accounts[0], "NAME", "Rent");
        records::Genled.set(accounts[1], "NAME", "Stationery and Postage");
        core_tests::MakeGenled(folder.prefix(), accounts);
        core::ReportNumber = payables::kExpenseReport;
    }
    void TearDown() override {
        // The report output is shared, so it is closed here in case a test stopped while it was
        // still open.
        core::ReportOutput().Close();
        PayablesRulesTest::TearDown();
    }
    // The tables must exist before this runs. Slot 6 takes both a date and an account tag, which
    // lets the report choose its order.
    static void OpenTables() {
        core::OpenTable("supplier", 1, "CODE", 1);
        core::TakeTag(1, "SEARCHKEY", 21);
        core::OpenTable("Expense", 6, "CODE", 6);
        core::TakeTag(6, "DATE", 22);
        core::TakeTag(6, "GLCODE", 23);
        core::OpenTable("genled", 7, "CODE", 7);
    }
    // Closing the output before reading makes sure the whole text is in the file. Closing the
    // tables lets the next call open them afresh.
    std::string Run(const ExpenseReportChoice& choice) {
        OpenTables();
        EXPECT_EQ(payables::BeginExpenseReport(choice), "");
        payables::WriteExpenseReport(choice, [](const std::string&) {});
        EXPECT_TRUE(core::ReportOutput().Close());
        core::CloseAllTables();
        return folder.readFile("abreport27.fil");
    }
    // The invoice numbers of the body lines.
    std::vector<std::string> Invoices() const {
        const auto lines = folder.readLines("abreport27.fil");
        std::vector<std::string> invoices;
        // Four heading lines and two closing lines are skipped. Writing i + 2 < size avoids an
        // unsigned wrap on a short file, and a six-line file gives no invoices because 4 + 2 is
        // not below 6.
        for (size_t i = 4; i + 2 < lines.size(); ++i)
            invoices.push_back(core::TrimRight(lines[i].substr(12, 8)));
        return invoices;
    }
    static std::string Golden(const char* name) { return std::string(PAYABLES_GOLDEN_DIR) + name; }
    // The account as the choice carries it: the code, a blank and the name padded to 32, 37
    // characters in total.
    static std::string Rent() { return "6110 " + core::PadRight("Rent", 32); }
};

} // namespace expense_report_tests
