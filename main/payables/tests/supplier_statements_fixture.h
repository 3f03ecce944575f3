/*
 * Builds the payables tables that the supplier statement tests read and runs the report on them.
 * Free functions turn a few values into the text of one record, SetUp stores such records as
 * tables, and Run or RunLines opens the tables, produces the report and hands back its file. The
 * tables are closed again before the file is read, so a test that needs them afterwards has to
 * call OpenTables itself. Line lays out an expected item line, so that tests can compare whole
 * lines.
 */
#pragma once
// The suppliers and their documents the supplier statements' tests share, the run's and the screen's.
#include <gtest/gtest.h>

#include <random>

#include "core/ageing.h"
#include "core/dates.h"
#include "core/report/report_files.h"
#include "core/report_settings.h"
#include "main/payables/supplier_statements.h"
#include "payables_fixture.h"
#include "records/config2.h"
#include "records/expense.h"
#include "records/prodgrp.h"
#include "records/prodmore.h"
#include "records/product.h"
#include "records/sadjust.h"
#include "records/sinvoice.h"
#include "records/spayment.h"
#include "testing/golden.h"

namespace supplier_statements_tests {

using namespace payables_tests;
using payables::SupplierStatementChoice;
using Lines = std::vector<std::string>;

// The sign of the total decides the side: a positive adjustment adds to what is owed, a negative
// one is listed as a credit, so -25 takes a balance of 70 to 45.
inline std::string Adjustment(const std::string& code, const std::string& date, const std::string& number,
                              double total, const std::string& details) {
    return testing_support::Record(records::Sadjust, {{"SUPPCODE", code},
                                                      {"DATE", date},
                                                      {"TOTAL", Money(total)},
                                                      {"DETAILS", details},
                                                      {"NUMBER", number}});
}

// The amount is given before tax and a tenth is stored beside it as GST, so an `ex` of 100 shows
// as 110 on the statement. A number starting with U marks the invoice unfinished; any other start,
// an empty number included, leaves it finished.
inline std::string Invoice(const std::string& code, const std::string& date, const std::string& number,
                           double ex, const std::string& detail, const std::string& pending = " ") {
    return testing_support::Record(records::Sinvoice, {{"SUPPCODE", code},
                                                       {"INVNUM", number},
                                                       {"DATE", date},
                                                       {"TOTALEX", Money(ex, 8)},
                                                       {"GST", Money(ex / 10, 8)},
                                                       {"UNFINISHED", number[0] == 'U' ? "1" : "0"},
                                                       {"DETAIL", detail},
                                                       {"PENDING", pending}});
}

// A positive amount is money paid and lowers the balance: 30 takes 155 to 125.
inline std::string Payment(const std::string& code, const std::string& date, const std::string& cheque,
                           double amount, const std::string& details) {
    return testing_support::Record(records::Spayment, {{"DATE", date},
                                                       {"CODE", code},
                                                       {"CHEQNUM", cheque},
                                                       {"AMOUNT", Money(amount)},
                                                       {"DETAILS", details}});
}

// The total is stored as given with no tax added, so 33 adds 33 to the balance. The account is
// printed in front of the details in the reference column.
inline std::string ExpenseRow(const std::string& code, const std::string& date, const std::string& invoice,
                              double total, const std::string& account, const std::string& details) {
    return testing_support::Record(records::Expense, {{"SUPPCODE", code},
                                                      {"INVNUM", invoice},
                                                      {"DATE", date},
                                                      {"GLCODE", account},
                                                      {"TOTAL", Money(total)},
                                                      {"DETAILS", details}});
}

// Clearview (000002) trades through March 2024 with every kind of item; Alpine (000001) and
// Heritage (000003) are its neighbours; Swift (000004), the last, has nothing in March.
class SupplierStatements : public PayablesRulesTest {
  protected:
    void SetUp() override {
        PayablesRulesTest::SetUp();
        // The four figures are the balance by age, current first, and the balance options select
        // on them. They are set apart from the items below and need not agree with them: Clearview
        // has 50 here, while its March statement ends at 186. The blanks after Moorabbin VIC test
        // that the address line drops them before the postcode.
        MakeTable(records::Supplier, {SupplierRow("000001", "ALPINE", "Alpine Mouldings", {10, 0, 0, 0},
                                                  {{"ADDR2", "Dandenong VIC"}, {"POSTCODE", "3175"}}),
                                      SupplierRow("000002", "CLEARVIEW", "Clearview Glass", {0, 0, 50, 0},
                                                  {{"ADDR2", "Moorabbin VIC   "}, {"POSTCODE", "3189"}}),
                                      SupplierRow("000003", "HERITAGE", "Heritage Frames", {0, 0, 0, 0}),
                                      SupplierRow("000004", "SWIFT", "Swift Freight", {0, 0, 0, 20})});
        // The adjustments of 29 February and 1 March lie on either side of the period's first day:
        // one goes into the balance brought forward, the other is a listed item.
        MakeTable(records::Sadjust,
                  {Adjustment("000002", "20240229", "00000001", 100, "Opening balance"),
                   Adjustment("000002", "20240301", "00000002", 40, "Short delivery credit?"),
                   Adjustment("000002", "20240310", "00000003", -25, "Breakages"),
                   Adjustment("000004", "20240105", "00000004", 20, "Opening balance")});
        // CV-41 is dated the day after the period and must not show; its 999 would stand out in
        // the balance. The two invoices of 31 March check that the last day is included.
        MakeTable(records::Sinvoice, {Invoice("000002", "20240310", "CV-10", 100, "Float glass", "P"),
                                      Invoice("000002", "20240331", "U0000001", 20, "Glass, invoice to come"),
                                      Invoice("000002", "20240331", "CV-31", 50, "UV glass"),
                                      Invoice("000002", "20240401", "CV-41", 999, "April"),
                                      Invoice("000001", "20240305", "AM-5", 80, "Mouldings")});
        // Cheque 000812 is stored before 000811 on the same date, so a listing in record order
        // would fail the test: payments of one day go by cheque number.
        MakeTable(records::Spayment, {Payment("000002", "20240310", "000812", 60, "February statement"),
                                      Payment("000002", "20240310", "000811", 30, "January statement"),
                                      Payment("000002", "20240215", "000790", 70, "December statement"),
                                      Payment("000003", "20240310", "000813", 5, "Heritage")});
        // SF-1 falls on 1 April, which leaves Swift without an item line in March.
        MakeTable(records::Expense, {ExpenseRow("000002", "20240310", "E-1", 33, "6160", "Courier"),
                                     ExpenseRow("000002", "20240331", "E-2", 11, "6150", "Labels"),
                                     ExpenseRow("000004", "20240401", "SF-1", 44, "6160", "April freight")});
        core::ReportNumber = payables::kSupplierStatementReport;
    }
    void TearDown() override {
        // The report writer is not a member of the fixture, so a test that stops early could leave
        // it open for the next one.
        core::ReportOutput().Close();
        PayablesRulesTest::TearDown();
    }
    // The report code is handed a choice and no tables, so the slot numbers here must be the ones
    // it works with.
    static void OpenTables() {
        core::OpenTable("supplier", 1, "CODE", 1);
        core::TakeTag(1, "SEARCHKEY", 21);
        core::OpenTable("Sadjust", 3, "CODE", 3);
        core::OpenTable("Sinvoice", 4, "CODE", 4);
        core::OpenTable("Spayment", 5, "CODE", 5);
        core::OpenTable("Expense", 6, "CODE", 6);
    }
    // Write relies on the checks of Begin having passed. EXPECT is used because ASSERT cannot
    // leave a function that returns a value. The report is closed before it is read, so that its
    // whole text is in the file.
    std::string Run(const SupplierStatementChoice& choice) {
        OpenTables();
        EXPECT_EQ(payables::BeginSupplierStatements(choice), "");
        payables::WriteSupplierStatements(choice, [](const std::string&) {});
        EXPECT_TRUE(core::ReportOutput().Close());
        core::CloseAllTables();
        return folder.readFile("abreport22.fil");
    }
    Lines RunLines(const SupplierStatementChoice& choice) {
        Run(choice);
        return folder.readLines("abreport22.fil");
    }
    // Nothing is put between the two parts, so the directory macro has to end with a separator.
    static std::string Golden(const char* name) { return std::string(PAYABLES_GOLDEN_DIR) + name; }
    // The amount goes under Cr or Dr and twelve blanks fill the other column, which keeps the
    // balance in place. Pass the amount without its sign, also for a negative adjustment. The part
    // before the reference is 62 characters long: 25 up to the amounts, 36 for three columns and a
    // blank.
    static std::string Line(const std::string& date, const std::string& kind, const std::string& number,
                            double amount, bool credit, double balance, const std::string& reference) {
        const std::string blank(12, ' ');
        return " " + date + " " + kind + " " + core::PadRight(number, 8) + " " +
               (credit ? core::FormatMoney(amount, 12) : blank) +
               (credit ? blank : core::FormatMoney(amount, 12)) + core::FormatMoney(balance, 12) + " " +
               reference;
    }
};

} // namespace supplier_statements_tests
