/*
 * Supplies two suppliers and six supplier payments, and runs the payments report over them by date
 * or by cheque number. The rows are chosen so that the two orders differ and the edges of a
 * December 2026 range can be tested. A run opens the tables, begins and writes the report, then
 * closes the output and the tables before reading the file. The choice builders start with the
 * payment types switched on, so a test changes just the filter it is about.
 */
#pragma once
// The suppliers and payments the payments report's tests share, the run's and the screen's.
#include <gtest/gtest.h>

#include "core/report/report_files.h"
#include "core/report_settings.h"
#include "main/payables/payments_report.h"
#include "payables_fixture.h"
#include "records/config2.h"
#include "records/spayment.h"
#include "testing/golden.h"

namespace payments_report_tests {

using namespace payables_tests;
using payables::PaymentReportChoice;

// The cheque number is stored exactly as given, so a row can hold one without leading zeros. The
// period is 3 for these rows.
inline std::string Payment(const std::string& date, const std::string& code, const std::string& cheque,
                           double amount, int type, const std::string& reference,
                           const std::string& details) {
    return testing_support::Record(records::Spayment, {{"DATE", date},
                                                       {"CODE", code},
                                                       {"CHEQNUM", cheque},
                                                       {"AMOUNT", Money(amount)},
                                                       {"PERIOD", "3"},
                                                       {"DETAILS", details},
                                                       {"REFERENCE", reference},
                                                       {"TYPE", std::to_string(type)}});
}

class PaymentsReport : public PayablesRulesTest {
  protected:
    void SetUp() override {
        PayablesRulesTest::SetUp();
        MakeTable(records::Supplier, {SupplierRow("000001", "FRAMECO", "Frame Co"),
                                      SupplierRow("000002", "GLASSWORKS", "Glass Works Pty Ltd")});
        // Cheque 00000450 has a later date than 00000500, so date order and cheque order differ.
        // The number typed as 500 sorts as text after 00000601. One row names a supplier with no
        // record, one amount is negative, and the last falls the day after 10 December.
        MakeTable(records::Spayment,
                  {Payment("20261201", "000001", "00000500", 120.5, 1, "A ", "October statement"),
                   Payment("20261203", "000002", "00000550", 80, 3, "AB", "Direct debit glass"),
                   Payment("20261203", "000009", "00000600", 15, 0, "  ", "Supplier since removed"),
                   Payment("20261205", "000001", "00000450", -20, 1, "B ", "Returned cheque"),
                   Payment("20261210", "000002", "500     ", 33, 5, "A ", "Typed without zeros"),
                   Payment("20261211", "000001", "00000601", 44, 2, "  ", "After the to date")});
        core::ReportNumber = payables::kPaymentReport;
    }
    void TearDown() override {
        // Closes the shared output even when a test stops halfway through a run.
        core::ReportOutput().Close();
        PayablesRulesTest::TearDown();
    }
    static void OpenTables() {
        core::OpenTable("Supplier", 1, "CODE", 1);
        core::TakeTag(1, "SEARCHKEY", 21);
        // The table opens in cheque order and takes a date tag as well, one for each way of
        // choosing payments.
        core::OpenTable("Spayment", 12, "CHEQNUM", 12);
        core::TakeTag(12, "DATE", 24);
    }
    static PaymentReportChoice ByDate(const std::string& from, const std::string& to) {
        PaymentReportChoice c;
        c.dateFrom = from;
        c.dateTo = to;
        c.types.fill(true);
        return c;
    }
    static PaymentReportChoice ByCheque(const std::string& from, const std::string& to) {
        // Starts from a date choice with blank dates to get the types switched on, then selects by
        // cheque number.
        PaymentReportChoice c = ByDate("", "");
        c.byCheque = true;
        c.chequeFrom = from;
        c.chequeTo = to;
        return c;
    }
    // Expects the start to succeed, so a test of a refused choice has to call the start step
    // itself.
    std::string Run(const PaymentReportChoice& choice) {
        OpenTables();
        EXPECT_EQ(payables::BeginPaymentReport(choice), "");
        std::vector<std::string> read;
        payables::WritePaymentReport(choice, [&](const std::string& cheque) { read.push_back(cheque); });
        EXPECT_TRUE(core::ReportOutput().Close());
        core::CloseAllTables();
        return folder.readFile("abreport26.fil");
    }
    // Reads the file left by the latest run, so Run must come first.
    std::vector<std::string> Lines() const { return folder.readLines("abreport26.fil"); }
    static std::string Golden(const char* name) { return std::string(PAYABLES_GOLDEN_DIR) + name; }
};

} // namespace payments_report_tests
