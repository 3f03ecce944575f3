#include <gtest/gtest.h>

#include "core/ageing.h"
#include "core/formats.h"
#include "core/run_state.h"
#include "core/table_access.h"
#include "core/tests/catalogue_tables.h"
#include "core/tests/data_folder_fixture.h"
#include "records/adjust.h"
#include "records/customer.h"
#include "records/invoice.h"
#include "records/receipt.h"
#include "testing/fixture_tables.h"

namespace {

using testing_support::Record;

std::string Money(double amount, int width) {
    return core::FormatMoney(amount, width);
}

// A head office H (000001) with a branch B (000002) on its account, and a last customer 000009.
class BroughtForward : public core_tests::DataFolderTest {
  protected:
    void SetUp() override {
        DataFolderTest::SetUp();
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
        core::OpenTable("Adjust", 3, "CODE", 3);
        core::OpenTable("Invoice", 4, "CODE", 4);
        core::OpenTable("receipt", 5, "CODE", 5);
        core::PeriodFrom = "20240401";
        core::DocumentKind = 0;
    }
    void TearDown() override {
        core::CloseAllTables();
        core::PeriodFrom.clear();
        core::CustomerCodeColumn = 0;
        core::BroughtForward = 0;
        core::MasterRecord.clear();
        DataFolderTest::TearDown();
    }
    static double For(const std::string& code, const std::string& headOffice, int column) {
        core::MasterRecord = Record(records::Customer, {{"CODE", code}, {"HEADOFFICE", headOffice}});
        core::CustomerCodeColumn = column;
        core::BroughtForward = 12345;
        core::CustomerBroughtForward();
        return core::BroughtForward;
    }
};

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
    for (const auto& c : cases)
        EXPECT_NEAR(For(c.code, c.headOffice, c.column), c.expected, 0.001)
            << c.code << " column " << c.column;
}

} // namespace
