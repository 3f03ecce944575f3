/*
 * Builds the customers and receipts that the receipts report is tried on, runs the report and
 * hands back its lines. SetUp writes and opens the tables and sets `choice` to June 2024; a test
 * may change `choice` and then calls Run(), as often as it likes. The row and block builders keep
 * to the field widths of the stored record, and Start() builds the part of a line that all layouts
 * share.
 */
#pragma once
// The receipts and customers the receipts report's tests share, the run's and the screen's.
#include <gtest/gtest.h>

#include "core/report/report_files.h"
#include "main/receivables/receipts_report.h"
#include "receivables_fixture.h"
#include "records/config2.h"
#include "records/receipt.h"

namespace receipts_report_tests {

using namespace receivables_tests;
using receivables::ReceiptLayout;
using receivables::ReceiptReportChoice;
using Lines = std::vector<std::string>;

// The amounts run 90+, 60, 30, current. The details are made from the number, "00000011" giving
// "Receipt 11", so a number needs at least 6 characters.
inline std::string ReceiptRow(const std::string& number, const std::string& date, const std::string& code,
                              int type, std::array<double, 4> paid, const std::string& reference = "",
                              const std::string& payment = "") {
    return testing_support::Record(records::Receipt, {{"RECEIPTNUM", number},
                                                      {"DATE", date},
                                                      {"CUSTCODE", code},
                                                      {"PAID90", Money(paid[0], 8)},
                                                      {"PAID60", Money(paid[1], 8)},
                                                      {"PAID30", Money(paid[2], 8)},
                                                      {"PAIDCUR", Money(paid[3], 8)},
                                                      {"DETAILS", "Receipt " + number.substr(6)},
                                                      {"REFERENCE", reference},
                                                      {"TYPE", std::to_string(type)},
                                                      {"PAYMENT", payment}});
}

// A cheque block and a card block as the receipts save lays them out from 85.
inline std::string ChequeBlock() {
    // 9 + 14 + 20 + 25 = 68 characters, the full width of the payment block.
    return core::PadRight("004417", 9) + core::PadRight("Westpac", 14) + core::PadRight("Fitzroy", 20) +
           core::PadRight("Fitzroy Art Studio", 25);
}
// Puts the card number in as given, without masking it, so that a record holding a full number can
// be built.
inline std::string CardBlock(const std::string& number) {
    return "01" + core::PadRight("M TRAN", 24) + core::PadRight(number, 19) + "0828";
}

class ReceiptsReport : public ReceivablesRulesTest {
  protected:
    void SetUp() override {
        ReceivablesRulesTest::SetUp();
        MakeTable(records::Customer, {CustomerRow("000042", "FITZROYART", "Fitzroy Art Studio"),
                                      CustomerRow("000007", "GALLERY", "Gallery One")});
        // June has one receipt of each type from 0 to 5, with 31-05 and 01-07 just outside it on
        // either side. Receipt 14 belongs to 000099, a code with no customer record, to see how
        // the report copes with a name it can't find.
        MakeTable(records::Receipt,
                  {
                      ReceiptRow("00000010", "20240531", "000042", 0, {0, 0, 0, 5}),
                      ReceiptRow("00000011", "20240601", "000042", 0, {0, 50, 0, 25}, "A1"),
                      ReceiptRow("00000012", "20240605", "000042", 1, {0, 0, 0, 100}, "B2", ChequeBlock()),
                      ReceiptRow("00000013", "20240610", "000007", 2, {0, 0, 20, 0}, "",
                                 CardBlock("4556 7375 8689 9855")),
                      ReceiptRow("00000014", "20240615", "000099", 3, {10, 0, 0, 0}),
                      ReceiptRow("00000015", "20240620", "000007", 4, {0, 0, 0, 30}, "A2"),
                      ReceiptRow("00000016", "20240630", "000007", 5, {0, 0, 0, 40}),
                      ReceiptRow("00000017", "20240701", "000007", 0, {0, 0, 0, 1000}),
                  });
        core::OpenTable("customer", 1, "CODE", 1);
        core::TakeTag(1, "SEARCHKEY", 21);
        // The receipts get a tag by number and one by date, matching the two kinds of range the
        // report can be asked for.
        core::OpenTable("receipt", 12, "RECEIPTNUM", 12);
        core::TakeTag(12, "DATE", 24);
        choice.dateFrom = "01-06-2024";
        choice.dateTo = "30-06-2024";
    }
    Lines Run() {
        // EXPECT rather than ASSERT, because gtest's ASSERT macros cannot be used in a function
        // that returns a value.
        EXPECT_EQ(core::OpenReportFile(6), 0);
        receivables::WriteReceiptsReport(choice, [](const std::string&) {});
        // The report has to be closed before it is read back, or lines still in the buffer could
        // be missing.
        core::ReportOutput().Close();
        return folder.readLines("abreport6.fil");
    }
    // The common start of a line, through position 47.
    static std::string Start(const std::string& number, const std::string& date, const std::string& type,
                             const std::string& reference, double total, const std::string& key) {
        // The widths with their blanks add up to 47, so what a layout adds starts at offset 47 of
        // the line.
        return " " + number + " " + date + " " + type + " " + core::PadRight(reference, 2) + " " +
               core::FormatMoney(total, 10) + " " + core::PadRight(key, 10) + " ";
    }
    ReceiptReportChoice choice;
};

} // namespace receipts_report_tests
