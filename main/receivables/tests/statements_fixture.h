/*
 * Sets up a small set of books for statement tests and runs the statements over it. The row makers
 * build invoices, adjustments and receipts, and the fixture stores them with three customers,
 * opens the tables and sets the period to March 2024. A test alters `choice` where it needs to,
 * calls Run() and compares the returned report lines with text built by Line() or with the codes
 * from ListedCodes(). Documents are dated on, inside and outside the limits of the period.
 */
#pragma once
// The customers and their documents the statements' tests share, the run's and the screen's.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>

#include "core/report/report_files.h"
#include "core/report/report_state.h"
#include "main/receivables/statements_run.h"
#include "receivables_fixture.h"
#include "records/adjust.h"
#include "records/config1.h"
#include "records/config2.h"
#include "records/custadd.h"
#include "records/invoice.h"
#include "records/reps.h"

namespace statements_tests {

using namespace receivables_tests;
using receivables::StatementChoice;
using Lines = std::vector<std::string>;

inline std::string Invoice(const std::string& number, const std::string& date, const std::string& code,
                           double products, const std::string& branch = "", const std::string& kind = "0",
                           const std::string& unfinished = "0") {
    // GST is a tenth of `products`, so 100 is stored with GST 10. The order number takes what
    // follows the sixth character, so "00000101" gives "PO01"; a number shorter than six
    // characters would make substr throw.
    return testing_support::Record(records::Invoice, {{"INVNUM", number},
                                                      {"INVTYPE2", kind},
                                                      {"UNFINISHED", unfinished},
                                                      {"DATE", date},
                                                      {"CUSTCODE", code},
                                                      {"BRANCHCODE", branch},
                                                      {"ORDERNUM", "PO" + number.substr(6)},
                                                      {"PRODTOTAL", Money(products, 8)},
                                                      {"GST", Money(products / 10, 8)}});
}

inline std::string Adjustment(const std::string& number, const std::string& date, const std::string& code,
                              double total) {
    // The total keeps its sign, so one maker serves both directions. The details use the number's
    // tail: "00000003" gives "Adjustment 03".
    return testing_support::Record(records::Adjust, {{"CUSTCODE", code},
                                                     {"DATE", date},
                                                     {"TOTAL", Money(total)},
                                                     {"DETAILS", "Adjustment " + number.substr(6)},
                                                     {"NUMBER", number}});
}

inline std::string ReceiptRow(const std::string& number, const std::string& date, const std::string& code,
                              double paid) {
    // The whole payment goes to PAIDCUR and the three older buckets are stored as zero.
    return testing_support::Record(records::Receipt, {{"RECEIPTNUM", number},
                                                      {"DATE", date},
                                                      {"CUSTCODE", code},
                                                      {"PAID90", Money(0, 8)},
                                                      {"PAID60", Money(0, 8)},
                                                      {"PAID30", Money(0, 8)},
                                                      {"PAIDCUR", Money(paid, 8)},
                                                      {"DETAILS", "Cheque"},
                                                      {"REFERENCE", "R1"}});
}

// H (000001) the head office of branch B (000002); P (000003) a plain trade customer.
class Statements : public ReceivablesRulesTest {
  protected:
    void SetUp() override {
        ReceivablesRulesTest::SetUp();
        MakeTable(records::Customer, {CustomerRow("000001", "HEAD", "Head Office Frames", {100, 0, 0, 0},
                                                  {{"EMAIL", "h@frames.example"}}),
                                      CustomerRow("000002", "BRANCH", "Branch Frames", {0, 50, 0, 0},
                                                  {{"HEADOFFICE", "000001"}, {"EMAIL", "b@x"}}),
                                      CustomerRow("000003", "PLAIN", "Plain Trade", {0, 0, 0, 0},
                                                  {{"TRADE", "T"}, {"CUSTTYPE", "02"}, {"REPCODE", "  7"}})});
        // Customer 000003 has no EMAIL of its own; its address is held only in this record, with
        // EMAILSTMT set to "1".
        MakeTable(records::CustAdd,
                  {testing_support::Record(
                      records::CustAdd,
                      {{"CODE", "000003"}, {"ACCEMAIL", "accounts@plain.example"}, {"EMAILSTMT", "1"}})});
        MakeTable(records::Reps);
        // Customer 000001 gets a negative amount and a zero one in March, and 40 dated in
        // February, before the period starts. The last row belongs to the branch.
        MakeTable(records::Adjust, {Adjustment("00000001", "20240305", "000001", -11),
                                    Adjustment("00000002", "20240310", "000001", 0),
                                    Adjustment("00000003", "20240201", "000001", 40),
                                    Adjustment("00000004", "20240310", "000002", 5)});
        // Invoice 102 falls on the first day of the period and names the branch while charged to
        // the head office. 103 has another kind, 104 is marked unfinished and 105 is dated one day
        // after the period; each of these three is for 1000, so counting one would shift a balance
        // visibly.
        MakeTable(records::Invoice, {Invoice("00000101", "20240310", "000001", 100),
                                     Invoice("00000102", "20240301", "000001", 200, "000002"),
                                     Invoice("00000103", "20240311", "000001", 1000, "", "1"),
                                     Invoice("00000104", "20240312", "000001", 1000, "", "0", "1"),
                                     Invoice("00000105", "20240401", "000001", 1000)});
        // The second receipt is dated on the last day of the period.
        MakeTable(records::Receipt, {ReceiptRow("00000201", "20240310", "000001", 60),
                                     ReceiptRow("00000202", "20240331", "000001", 10)});
        // The tables must have been made above before they can be opened, and customer must be
        // open before its second tag is taken. The base TearDown closes them all.
        core::OpenTable("customer", 1, "CODE", 1);
        core::TakeTag(1, "SEARCHKEY", 21);
        core::OpenTable("CustAdd", 12, "CODE", 12);
        core::OpenTable("reps", 2, "CODE", 2);
        core::OpenTable("Adjust", 3, "CODE", 3);
        core::OpenTable("invoice", 4, "CODE", 4);
        core::OpenTable("receipt", 5, "CODE", 5);
        core::DocumentKind = 0;
        // The period is given as day-month-year, while the records store their dates as yyyymmdd.
        choice.dateFrom = "01-03-2024";
        choice.dateTo = "31-03-2024";
    }
    Lines Run(std::optional<std::size_t> holdAfter = std::nullopt) {
        // Opening report 9 here lets a test call Run() more than once with different choices. A
        // fatal ASSERT cannot be used in a function that returns a value.
        EXPECT_EQ(core::OpenReportFile(9), 0);
        receivables::WriteStatements(
            choice, [](const std::string&) {}, holdAfter);
        core::ReportOutput().Close();
        std::ifstream in(core::ReportFileName(9), std::ios::binary);
        Lines lines;
        std::string line;
        while (std::getline(in, line)) {
            // The file is read in binary, so the CR of a CR LF pair is still there and has to be
            // removed.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            lines.push_back(line);
        }
        return lines;
    }
    static std::string Line(const std::string& date, const std::string& kind, const std::string& number,
                            double cr, double dr, bool credit, double balance, const std::string& details) {
        // Just one of the two amounts is printed: with `credit` true `dr` is ignored and its
        // column is 12 blanks, otherwise `cr` is. The columns follow each other without
        // separators, so their widths must stay at 12.
        const std::string blank(12, ' ');
        return " " + date + kind + number + " " + (credit ? core::FormatMoney(cr, 12) : blank) +
               (credit ? blank : core::FormatMoney(dr, 12)) + core::FormatMoney(balance, 12) + " " + details;
    }
    StatementChoice choice;
};

// The customers a run lists, by the code in their bold name line.
inline std::vector<std::string> ListedCodes(const Lines& lines) {
    std::vector<std::string> codes;
    // The prefix is seven characters long, so a line that matches has at least the six that are
    // cut from its end as the code. Codes are returned in printed order, and repeats are kept.
    for (const std::string& l : lines)
        if (l.rfind("`b 1015", 0) == 0) codes.push_back(l.substr(l.size() - 6));
    return codes;
}

} // namespace statements_tests
