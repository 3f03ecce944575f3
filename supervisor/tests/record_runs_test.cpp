/*
 * Runs the ageing of customer balances and the replacing of TABs against real tables in the test's
 * folder, then checks the stored records. Each test makes its tables first, calls the run, and
 * reads the records back in the order they were made, whatever their codes. Beside the results,
 * the tests check what must stay as it was, and that the update lock is free again, even when a
 * missing table ends the program.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "core/tests/other_desk.h"
#include "core/update_lock.h"
#include "records/custadd.h"
#include "records/customer.h"
#include "records/prodmore.h"
#include "records/product.h"
#include "supervisor/record_runs.h"
#include "supervisor/tests/record_runs_fixture.h"
#include "supervisor/tests/supervisor_fixture.h"
#include "testing/engine_messages.h"

namespace {

using namespace supervisor_tests;

TEST_F(RecordRunsTest, AgeingMovesEachPositiveBucketOneOlder) {
    // The codes are out of order on purpose: stored[i] below matches rows[i] by record position,
    // not by CODE.
    const std::vector<std::string> rows = {
        Customer("000300", {"100", "50", "20", "10"}), // inactive, aged all the same
        Customer("000100", {"-40", "70", "", ""}),
        Customer("000200", {"", "25", "-25", ""}),
        Customer("000400", {"0.00", "", "-10.00", "-5.00"}),
    };
    MakeIndexedTable(records::Customer, rows, {"CODE"});

    AgeCustomerBalances();
    EXPECT_FALSE(ended());
    // The run takes the update lock itself and must have let it go by the time it returns.
    EXPECT_FALSE(core::IsFileOpen(core::kUpdateLockFile));
    auto stored = StoredRecords("customer");
    ASSERT_EQ(stored.size(), 4u);
    using V = std::vector<std::string>;
    // The oldest bucket collects: 20 from DAYS60 joins the 10 in DAYS90 as 30.00, while 50 and 100
    // each move one along and CURRENT is left blank.
    EXPECT_EQ(Buckets(stored[0]), (V{Bucket(""), Bucket("100.00"), Bucket("50.00"), Bucket("30.00")}));
    // A negative bucket stays where it is: -40 remains in CURRENT, in its original form without
    // decimals, while 70 moves on to DAYS60.
    EXPECT_EQ(Buckets(stored[1]), (V{Bucket("-40"), Bucket(""), Bucket("70.00"), Bucket("")}));
    // A moved amount is added to what the older bucket holds, credits included: 25 + -25 is
    // written as 0.00, not as blank.
    EXPECT_EQ(Buckets(stored[2]), (V{Bucket(""), Bucket(""), Bucket("0.00"), Bucket("")}));
    EXPECT_EQ(stored[3], rows[3]); // nothing positive: not written
    // Only the 40 bytes from 404 to 443, the four buckets of ten, may differ; everything before
    // and after them must be byte for byte the same.
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(stored[i].substr(0, 404), rows[i].substr(0, 404));
        EXPECT_EQ(stored[i].substr(444), rows[i].substr(444)); // the month-end copies and the rest
    }

    // A second run ages once more.
    AgeCustomerBalances();
    stored = StoredRecords("customer");
    // 50.00 from DAYS60 joins the 30.00 in DAYS90, giving 80.00.
    EXPECT_EQ(Buckets(stored[0]), (V{Bucket(""), Bucket(""), Bucket("100.00"), Bucket("80.00")}));
    EXPECT_EQ(Buckets(stored[1]), (V{Bucket("-40"), Bucket(""), Bucket(""), Bucket("70.00")}));
    EXPECT_EQ(Buckets(stored[2]), (V{Bucket(""), Bucket(""), Bucket("0.00"), Bucket("")})); // 0 stays
}

// Another workstation holds the update lock and looks at the customer just before it lets go: a
// run that waited for the lock has not written yet.
TEST_F(RecordRunsTest, AgeingWaitsForTheUpdateLock) {
    MakeIndexedTable(records::Customer, {Customer("000100", {"100", "", "", ""})}, {"CODE"});
    // The second lambda looks while the other desk still holds the lock: CURRENT must still read
    // "100" as made, without the decimals a rewrite gives.
    EXPECT_TRUE(core_tests::RunWaitsForAnotherDesk(
        [] { AgeCustomerBalances(); },
        [&] { return records::Customer.get(StoredRecords("customer")[0], "CURRENT") == Bucket("100"); }));
    EXPECT_EQ(records::Customer.get(StoredRecords("customer")[0], "DAYS30"), Bucket("100.00"));
}

TEST_F(RecordRunsTest, TabsBecomeBlanksInTheChosenTablesOnly) {
    // TAB sorts below a blank, so the first two codes change their place in the CODE index as they
    // are rewritten.
    const std::vector<std::string> products = {
        testing_support::Record(records::Product, {{"CODE", "FR\t200"}, {"DESCRIPTIN", "Oak\tframe\t20mm"}}),
        testing_support::Record(records::Product, {{"CODE", "FR\t100"}, {"DESCRIPTIN", "Pine frame"}}),
        testing_support::Record(records::Product, {{"CODE", "GL100"}, {"DESCRIPTIN", "Clear glass 2mm"}}),
    };
    const std::vector<std::string> extensions = {
        testing_support::Record(records::Prodmore, {{"CODE", "GL100"}, {"SUPPPROD", "A\tB\tC\t"}}),
    };
    const std::vector<std::string> customers = {Customer("000100", {"", "", "", ""})};
    std::string tabbedCustomer = Customer("000200", {"", "", "", ""});
    records::Customer.set(tabbedCustomer, "NAME", "Smith\tand Sons");
    const std::vector<std::string> additions = {
        testing_support::Record(records::CustAdd, {{"CODE", "000200"}, {"ACCEMAIL", "\tshop@example.com"}})};
    MakeIndexedTable(records::Product, products, {"CODE"});
    MakeIndexedTable(records::Prodmore, extensions, {"CODE"});
    MakeIndexedTable(records::Customer, {customers[0], tabbedCustomer}, {"CODE"});
    MakeIndexedTable(records::CustAdd, additions, {"CODE"});
    // Whole files are compared, so even a rewrite of a record in the table not chosen that changed
    // a single byte would show.
    const std::string productBytes = folder.readFile("Product.dbf");
    const std::string extensionBytes = folder.readFile("prodmore.dbf");

    StripTabCharacters(TabStripTables::Customer);
    EXPECT_EQ(folder.readFile("Product.dbf"), productBytes);
    EXPECT_EQ(folder.readFile("prodmore.dbf"), extensionBytes);
    auto stored = StoredRecords("customer");
    EXPECT_EQ(stored[0], customers[0]);
    EXPECT_EQ(records::Customer.get(stored[1], "NAME").substr(0, 14), "Smith and Sons");
    // Each TAB is replaced by one blank, so the record keeps its length and the fields after NAME
    // their positions.
    EXPECT_EQ(stored[1].size(), tabbedCustomer.size());
    // The customer choice takes in CustAdd too, and a leading TAB becomes a blank instead of being
    // trimmed.
    EXPECT_EQ(records::CustAdd.get(StoredRecords("CustAdd")[0], "ACCEMAIL").substr(0, 17),
              " shop@example.com");

    // Taken only now, because the run above has itself changed the customer table.
    const std::string customerBytes = folder.readFile("customer.dbf");
    StripTabCharacters(TabStripTables::Product);
    EXPECT_FALSE(core::IsFileOpen(core::kUpdateLockFile));
    EXPECT_EQ(folder.readFile("customer.dbf"), customerBytes);
    stored = StoredRecords("Product");
    // Both codes held a TAB at the same place: rewriting the first moves its key past the second,
    // which is stripped all the same.
    EXPECT_EQ(records::Product.get(stored[0], "CODE"), "FR 200   ");
    EXPECT_EQ(records::Product.get(stored[0], "DESCRIPTIN").substr(0, 15), "Oak frame 20mm ");
    EXPECT_EQ(records::Product.get(stored[1], "CODE"), "FR 100   ");
    EXPECT_EQ(stored[2], products[2]);
    // The product choice covers prodmore as well; the TAB at the end of the value is replaced like
    // those inside it.
    EXPECT_EQ(records::Prodmore.get(StoredRecords("prodmore")[0], "SUPPPROD").substr(0, 6), "A B C ");
}

TEST_F(RecordRunsTest, AMissingTableEndsTheProgramAndFreesTheLock) {
    testing_support::EngineMessages ui;
    // No customer table was made in this test. The expected message is registered before the run,
    // which shows it while it is under way.
    ui.ExpectMsgBoxContaining("customer");
    AgeCustomerBalances();
    ui.VerifyAllShown();
    EXPECT_TRUE(ended());
    EXPECT_FALSE(core::IsFileOpen(core::kUpdateLockFile));
}

} // namespace
