/*
 * Checks the balance brought forward to the first day of a period, for customers and then for
 * suppliers, against sums written out by hand. Each fixture builds small tables with their
 * catalogue indexes, opens them in numbered slots and sets PeriodFrom. For puts the party into
 * MasterRecord, which the calculation reads along with the open tables. The cases are worked out
 * twice, once by seeking and once along HeldTags on the same slots, and both must agree.
 */
#include <gtest/gtest.h>

#include "core/ageing.h"
#include "core/formats.h"
#include "core/held_tags.h"
#include "core/run_state.h"
#include "core/table_access.h"
#include "core/tests/catalogue_tables.h"
#include "core/tests/data_folder_fixture.h"
#include "records/adjust.h"
#include "records/customer.h"
#include "records/expense.h"
#include "records/invoice.h"
#include "records/receipt.h"
#include "records/sadjust.h"
#include "records/sinvoice.h"
#include "records/spayment.h"
#include "records/supplier.h"
#include "testing/fixture_tables.h"

namespace {

using testing_support::Record;

// The width must be that of the field it fills: 8 for the invoice and receipt amounts, 10 for the
// adjustment, payment and expense ones.
std::string Money(double amount, int width) {
    return core::FormatMoney(amount, width);
}

// A head office H (000001) with a branch B (000002) on its account, and a last customer 000009.
class BroughtForward : public core_tests::DataFolderTest {
  protected:
    void SetUp() override {
        DataFolderTest::SetUp();
        // GST is a tenth of the products, so products of 100 make an invoice of 110. The defaults
        // describe a finished invoice of kind 0, the sort that counts.
        auto invoice = [](const std::string& number, const std::string& date, const std::string& branch,
                          double products, const std::string& kind = "0",
                          const std::string& unfinished = "0") {
            return Record(records::Invoice, {{"INVNUM", number},
                                             {"INVTYPE2", kind},
                                             {"UNFINISHED", unfinished},
                                             {"DATE", date},
                                             {"CUSTCODE", "000001"},
                                             {"BRANCHCODE", branch},
                                             {"PRODTOTAL", Money(products, 8)},
                                             {"GST", Money(products / 10, 8)}});
        };
        // Just the first two invoices count, for 110 and 220. The others are of kind 1 or 2,
        // unfinished, or dated on the first day of the period; at 1000 each, one let in by mistake
        // would be plain in the total.
        core_tests::MakeCatalogueTable(
            folder.prefix(), records::Invoice,
            {invoice("00000001", "20240310", "", 100), invoice("00000002", "20240312", "000002", 200),
             invoice("00000003", "20240313", "", 1000, "1"),
             invoice("00000004", "20240313", "000002", 1000, "2"),
             invoice("00000005", "20240314", "", 1000, "0", "1"), invoice("00000006", "20240401", "", 1000)});
        core_tests::MakeCatalogueTable(
            folder.prefix(), records::Adjust,
            {Record(records::Adjust,
                    {{"CUSTCODE", "000002"}, {"DATE", "20240301"}, {"TOTAL", Money(50, 10)}}),
             Record(records::Adjust, {{"CUSTCODE", "000002"}, {"DATE", "20240401"}, {"TOTAL", Money(7, 10)}}),
             Record(records::Adjust,
                    {{"CUSTCODE", "000001"}, {"DATE", "20240302"}, {"TOTAL", Money(-5, 10)}})});
        // A receipt's amount is spread over four fields that have to be added up: 20 and 10 make
        // the 30 taken off customer 000001.
        auto receipt = [](const std::string& code, const std::string& date, double ninety, double current) {
            return Record(records::Receipt, {{"CUSTCODE", code},
                                             {"DATE", date},
                                             {"PAID90", Money(ninety, 8)},
                                             {"PAID60", Money(0, 8)},
                                             {"PAID30", Money(0, 8)},
                                             {"PAIDCUR", Money(current, 8)}});
        };
        core_tests::MakeCatalogueTable(
            folder.prefix(), records::Receipt,
            {receipt("000001", "20240315", 20, 10), receipt("000009", "20240101", 0, 4)});
        // The tables and their CODE tags must exist by now, since OpenTable ends the program over
        // a missing one. Table slot and tag slot share a number, and the HeldTags in the test
        // names these same numbers.
        core::OpenTable("Adjust", 3, "CODE", 3);
        core::OpenTable("Invoice", 4, "CODE", 4);
        core::OpenTable("receipt", 5, "CODE", 5);
        core::PeriodFrom = "20240401";
        core::DocumentKind = 0;
    }
    // The tables are closed while CodeBaseHandle is still valid; the base TearDown releases it.
    // The base does not reset the globals cleared here.
    void TearDown() override {
        core::CloseAllTables();
        core::PeriodFrom.clear();
        core::CustomerCodeColumn = 0;
        core::MasterRecord.clear();
        DataFolderTest::TearDown();
    }
    // Sets both globals anew on each call, so the result does not depend on the case before.
    // Without `held` the tables are sought for this one customer.
    static double For(const std::string& code, const std::string& headOffice, int column,
                      const core::HeldTags* held = nullptr) {
        core::MasterRecord = Record(records::Customer, {{"CODE", code}, {"HEADOFFICE", headOffice}});
        core::CustomerCodeColumn = column;
        return core::CustomerBroughtForward(held);
    }
};

// Column 24 counts an invoice for its CUSTCODE, column 30 for the branch it names, if any.
// Customer 000001 thus has 110 + 220 - 5 - 30 = 295 under 24 but 75 under 30, where the 220 moves
// to the branch: 50 + 220 = 270.
TEST_F(BroughtForward, CountsWhatTheCustomersListingWouldListBeforeThePeriod) {
    const struct {
        const char* code;
        const char* headOffice;
        int column;
        double expected;
    } cases[] = {
        // The head office: both its invoices by the own-code column, its adjustment, its receipt.
        {"000001", "", 24, 110 + 220 - 5 - 30},
        // With the branch's invoice listed under the branch, the head office keeps its own only.
        {"000001", "000000", 30, 110 - 5 - 30},
        // The branch: its adjustment; its invoice only when listed under it.
        {"000002", "000001", 24, 50},
        {"000002", "000001", 30, 50 + 220},
        // The table's last customer: nothing after its receipt.
        {"000009", "", 24, -4},
        {"000005", "", 24, 0},
    };
    // Sought customer by customer, or along the tables held for a run.
    const core::HeldTags held({3, 4, 5});
    // The codes repeat and end by going back from 000009 to 000005, so one HeldTags must serve
    // customers in any order, including one without records.
    for (const auto& c : cases) {
        EXPECT_NEAR(For(c.code, c.headOffice, c.column), c.expected, 0.001) << c.code << " column " << c.column;
        EXPECT_NEAR(For(c.code, c.headOffice, c.column, &held), c.expected, 0.001)
            << c.code << " column " << c.column << ", held";
    }
}

} // namespace

namespace {

// Supplier 000002 between its neighbours 000001 and 000003; 000009 the last supplier of every table.
class SupplierBroughtForward : public core_tests::DataFolderTest {
  protected:
    // Supplier 000002 has items on both sides of the period's start and neighbours with large
    // amounts, so a loop that ran past its own supplier would give a visibly wrong sum.
    void SetUp() override {
        DataFolderTest::SetUp();
        auto adjustment = [](const std::string& code, const std::string& date, double total) {
            return Record(records::Sadjust, {{"SUPPCODE", code}, {"DATE", date}, {"TOTAL", Money(total, 10)}});
        };
        auto invoice = [](const std::string& code, const std::string& date, double ex, double gst) {
            return Record(records::Sinvoice,
                          {{"SUPPCODE", code}, {"DATE", date}, {"TOTALEX", Money(ex, 8)}, {"GST", Money(gst, 8)}});
        };
        auto payment = [](const std::string& code, const std::string& date, double amount) {
            return Record(records::Spayment, {{"CODE", code}, {"DATE", date}, {"AMOUNT", Money(amount, 10)}});
        };
        auto expense = [](const std::string& code, const std::string& date, double total) {
            return Record(records::Expense, {{"SUPPCODE", code}, {"DATE", date}, {"TOTAL", Money(total, 10)}});
        };
        auto deleted = [](std::string r) {
            // The deletion flag is the first character of a record, and an asterisk marks it
            // deleted. The record was passed by value, so the change stays in this copy.
            r[0] = '*';
            return r;
        };
        const std::string& p = folder.prefix();
        core_tests::MakeCatalogueTable(
            p, records::Sadjust,
            {adjustment("000001", "20240101", 1000), adjustment("000002", "20240331", -25),
             adjustment("000002", "20240401", 7), adjustment("000003", "20240101", 2000),
             adjustment("000009", "20240102", 3), deleted(adjustment("000002", "20240301", 500))});
        core_tests::MakeCatalogueTable(p, records::Sinvoice,
                                       {invoice("000002", "20240215", 100, 10), invoice("000002", "20240401", 50, 5),
                                        invoice("000009", "20240102", 0, 0), invoice("000002", "        ", 1, 0)});
        core_tests::MakeCatalogueTable(
            p, records::Spayment,
            {payment("000002", "20240320", 60), payment("000003", "20240101", 4000), payment("000009", "20231231", 9),
             deleted(payment("000002", "20240321", 700))});
        core_tests::MakeCatalogueTable(
            p, records::Expense,
            {expense("000002", "20240331", 33), expense("000001", "20240331", 8000),
             Record(records::Expense, {{"SUPPCODE", "000002"}, {"DATE", "20240302"}, {"TOTAL", "n/a"}}),
             expense("000009", "20240401", 11)});
        core::OpenTable("Sadjust", 3, "CODE", 3);
        core::OpenTable("Sinvoice", 4, "CODE", 4);
        core::OpenTable("Spayment", 5, "CODE", 5);
        core::OpenTable("Expense", 6, "CODE", 6);
        // A starting value; the test sets PeriodFrom again for each case.
        core::PeriodFrom = "20240401";
    }
    void TearDown() override {
        core::CloseAllTables();
        core::PeriodFrom.clear();
        core::MasterRecord.clear();
        DataFolderTest::TearDown();
    }
    static double For(const std::string& code, const core::HeldTags* held = nullptr) {
        core::MasterRecord = Record(records::Supplier, {{"CODE", code}});
        // The qualifier is needed: inside this class the bare name means the fixture itself, not
        // the function.
        return core::SupplierBroughtForward(held);
    }
};

// Adjustments, invoices and expenses add, payments subtract. For 000002 from 1 April that is -25 +
// 110 + 1 - 60 + 33 = 59. Starting a day earlier drops the two items of 31 March and leaves 51;
// starting a day later adds 7 and 55, giving 121.
TEST_F(SupplierBroughtForward, AddsTheSuppliersItemsBeforeThePeriodWithTheirSigns) {
    const struct {
        const char* code;
        const char* from;
        double expected;
    } cases[] = {
        // The day before the period counts, the first day does not; the blank-dated invoice sorts
        // first and counts; a non-numeric total and the deleted records count nothing.
        {"000002", "20240401", -25 + 110 + 1 - 60 + 33},
        {"000002", "20240331", 110 + 1 - 60},
        {"000002", "20240402", -25 + 7 + 110 + 55 + 1 - 60 + 33},
        {"000002", "20240101", 1},
        // The neighbours keep their own items.
        {"000001", "20240401", 1000 + 8000},
        {"000003", "20240401", 2000 - 4000},
        // The last supplier of every table: each loop ends at the end of its table.
        {"000009", "20240401", 3 + 0 - 9},
        {"000009", "20991231", 3 - 9 + 11},
        {"000005", "20240401", 0},
    };
    // Made once for all cases, although PeriodFrom changes between them, so the held tags must not
    // depend on the period in force when they were taken.
    const core::HeldTags held({3, 4, 5, 6});
    for (const auto& c : cases) {
        core::PeriodFrom = c.from;
        EXPECT_NEAR(For(c.code), c.expected, 0.001) << c.code << " from " << c.from;
        EXPECT_NEAR(For(c.code, &held), c.expected, 0.001) << c.code << " from " << c.from << ", held";
    }
}

} // namespace
