/*
 * Saves, lists and deletes customer receipts over real tables, then reads back the places a
 * receipt touches: its own record, the customer's four balances, two ledger accounts and the
 * number counter. The fixtures build on one another: a derived one fills `receipts` and then calls
 * the base SetUp, which writes the tables and opens them. Refused saves are checked to leave these
 * places alone, and the update lock is checked to be free afterwards. Two tests bring in a second
 * desk to check that saves made at once neither lose amounts nor share a number.
 */
#include <gtest/gtest.h>

#include <set>

#include "core/dates.h"
#include "core/table_access.h"
#include "core/tests/other_desk.h"
#include "core/update_lock.h"
#include "main/receivables/receipt_save.h"
#include "main/receivables/receipt_slots.h"
#include "receivables_fixture.h"
#include "testing/child_process.h"
#include "testing/fixture_tables.h"

namespace {

using namespace receivables_tests;
using receivables::ReceiptEntry;

// Two customers, one owing in all four buckets and one owing nothing. CustomerRow and Buckets give
// the balances as current, 30, 60 and 90+ days, the reverse of the order in which a receipt holds
// its amounts.
class ReceiptSave : public ReceivablesRulesTest {
  protected:
    void SetUp() override {
        ReceivablesRulesTest::SetUp();
        MakeTable(records::Customer, {CustomerRow("000001", "GALLERY", "Harbour Gallery", {100, 50, 20, 30}),
                                      CustomerRow("000002", "STUDIO", "North Studio", {0, 0, 0, 0})});
        // Empty here; a derived fixture must have filled it by now, because the table is written
        // once at this point.
        MakeTable(records::Receipt, receipts);
        MakeLedger({"2110", "2140", "4010"});
        // Counter 7 holds the last receipt number used, so the next save takes 00000041.
        SetCounter(7, 40);
        OpenTables();
    }
    // Opens the tables in the slots the receipt code expects. It is called again after
    // CloseAllTables, and by the second desk, which needs handles of its own.
    static void OpenTables() {
        core::OpenTable("customer", 1, "CODE", 1);
        core::TakeTag(1, "SEARCHKEY", 21);
        core::OpenTable("receipt", 3, "CODE", 3);
        core::TakeTag(3, "RECEIPTNUM", 23);
        core::OpenTable("genled", 15, "CODE", 15);
    }
    // The amounts go in as typed text in the order 90+, 60, 30, current, and exactly four are
    // expected, since they are read by index. The December date makes the postings land in ledger
    // column 12.
    static ReceiptEntry Entry(const std::string& key, std::vector<std::string> amounts) {
        ReceiptEntry e;
        e.searchKey = key;
        e.date = "10-12-2026";
        for (size_t i = 0; i < 4; ++i)
            e.amounts[i] = amounts[i];
        e.details = "Payment";
        return e;
    }
    // Lays out a stored cash receipt; `paid` runs from 90+ to current like the record and must
    // hold four values.
    static std::string ReceiptRow(const std::string& number, const std::string& date, const std::string& code,
                                  std::vector<double> paid) {
        return testing_support::Record(records::Receipt, {{"RECEIPTNUM", number},
                                                          {"DATE", date},
                                                          {"CUSTCODE", code},
                                                          {"PAID90", Money(paid[0], 8)},
                                                          {"PAID60", Money(paid[1], 8)},
                                                          {"PAID30", Money(paid[2], 8)},
                                                          {"PAIDCUR", Money(paid[3], 8)},
                                                          {"TYPE", "0"}});
    }
    std::vector<std::string> receipts;
};

// The key is given in lower case and still finds GALLERY.
TEST_F(ReceiptSave, TakesTheAmountsOffTheBucketsOldestFirstAndPostsTheTotal) {
    // 80 against 90+ (30 owed) takes the rest off 60 and 30 days; 150 against current (100)
    // leaves a credit there once everything older is paid.
    const auto r = receivables::SaveReceipt(Entry("gallery", {"80", "", "", "150"}));
    ASSERT_TRUE(r.saved) << r.message;
    EXPECT_EQ(r.number, "00000041");
    EXPECT_EQ(r.message, "Receipt Number 00000041 Saved!");
    EXPECT_DOUBLE_EQ(r.total, 230);
    // The customer owed 200 and paid 230. Of the 80, 30 clears 90+, 20 clears 60 days and 30
    // brings the 30-day bucket down to 20; 100 - 150 leaves -50 in current, and clearing that last
    // 20 makes it -30.
    EXPECT_EQ(Buckets("000001"), (std::vector<double>{-30, 0, 0, 0}));
    EXPECT_EQ(Buckets("000002"), (std::vector<double>{0, 0, 0, 0}));
    // The shared customer record must be the one just written; a stale copy would carry the old
    // balances into whatever uses it next.
    EXPECT_EQ(core::MasterRecord, Stored(records::Customer)[0]);
    const auto stored = Stored(records::Receipt);
    ASSERT_EQ(stored.size(), 1u);
    // The deletion flag, number, date, customer code, four amounts of 8, details of 26, two blanks
    // and the type make up these 84 characters.
    EXPECT_EQ(stored[0].substr(0, 84), " 00000041"
                                       "20261210"
                                       "000001"
                                       "   80.00"
                                       "    0.00"
                                       "    0.00"
                                       "  150.00"
                                       "Payment                   "
                                       "  "
                                       "0");
    EXPECT_EQ(stored[0].substr(84), std::string(68, ' '));
    // The two postings cancel out, so the ledger stays in balance: -230 on 2140 and 230 on 2110,
    // both in December.
    EXPECT_DOUBLE_EQ(LedgerCell("2140", 12), -230);
    EXPECT_DOUBLE_EQ(LedgerCell("2110", 12), 230);
    EXPECT_EQ(Counter(7), 41);
    EXPECT_FALSE(core::IsFileOpen(core::kUpdateLockFile));
}

// Cheque and card details are filled in for every case, so the type alone decides what is stored.
// Each block is 68 characters: 9 + 14 + 20 + 25 for a cheque, and 2 + 24 + 19 + 4 with 19 blanks
// for a card, whose number keeps its last four digits only.
TEST_F(ReceiptSave, ThePaymentBlockFollowsThePaymentType) {
    struct Case {
        int type;
        std::string block; // positions 85-152
    } cases[] = {
        {1, "123456   "
            "Westpac       "
            "Sydney City         "
            "J Smith                  "},
        {2, "02"
            "J SMITH                 "
            "XXXX XXXX XXXX 4321"
            "0927" +
                std::string(19, ' ')},
        {0, std::string(68, ' ')}, // cheque and card boxes filled but the type is cash
        {4, std::string(68, ' ')},
    };
    for (const Case& c : cases) {
        ReceiptEntry e = Entry("STUDIO", {"", "", "", "10"});
        e.type = c.type;
        e.cheque = {"123456", "Westpac", "Sydney City", "J Smith"};
        e.cardType = 2;
        e.cardName = "J SMITH";
        e.cardNumber = "4111 1111 1111 4321";
        e.cardExpiry = "0927";
        ASSERT_TRUE(receivables::SaveReceipt(e).saved);
        // Records are appended, so the last one belongs to the save just made.
        const std::string record = Stored(records::Receipt).back();
        // The length is checked first because the offsets below count on a full record.
        ASSERT_EQ(record.size(), 152u);
        EXPECT_EQ(record.substr(83, 1), std::to_string(c.type));
        EXPECT_EQ(record.substr(84), c.block) << "type " << c.type;
    }
}

// When several checks fail, the later one's message wins, in the order customer, date, closed
// period, access. So an unknown customer with no date gets the date message, and at level 5 the
// same entry gets the access message.
TEST_F(ReceiptSave, ChecksShowTheLastFailingMessageAndWriteNothing) {
    struct Case {
        std::string key, date;
        int level;
        std::string message;
    } cases[] = {
        {"NOBODY", "10-12-2026", 1, "Customer Not Found!"},
        {"GALLERY", "", 1, "You must specify a Valid Date!"},
        {"NOBODY", "", 1, "You must specify a Valid Date!"},
        {"GALLERY", "30-06-2025", 1, "Closed Period!"},
        {"NOBODY", "30-06-2025", 3, "Closed Period!"},
        {"GALLERY", "10-12-2026", 4, "You have No Access to this function!"},
        {"NOBODY", "", 5, "You have No Access to this function!"},
    };
    for (const Case& c : cases) {
        core::UserLevel = c.level;
        ReceiptEntry e = Entry(c.key, {"10", "", "", ""});
        e.date = c.date;
        const auto r = receivables::SaveReceipt(e);
        EXPECT_FALSE(r.saved);
        EXPECT_EQ(r.message, c.message) << c.key << " " << c.date << " " << c.level;
    }
    EXPECT_TRUE(Stored(records::Receipt).empty());
    // A refused save must not use up a receipt number.
    EXPECT_EQ(Counter(7), 40);
    EXPECT_EQ(Buckets("000001"), (std::vector<double>{100, 50, 20, 30}));
}

// A paid field is 8 characters wide, so it holds -9999.99 to 99999.99. 99999.995 looks as if it
// fits but rounds to 100000.00, which takes 9. For a deposit the total has to fit as well, and
// 60000.05 + 50000 = 110000.05 does not.
TEST_F(ReceiptSave, AnAmountTooWideForItsFieldIsRefusedAndNothingWritten) {
    struct Case {
        std::vector<std::string> amounts;
        bool deposit;
    } cases[] = {
        {{"100000", "", "", ""}, false},
        {{"", "", "", "99999.995"}, false}, // 100000.00 once in cents
        {{"", "-10000", "", ""}, false},
        {{"", "", "99999999", ""}, false},
        // Each paid field holds its amount, but a deposit's total does not fit the DEPOSIT field.
        {{"60000.05", "", "", "50000"}, true},
    };
    for (const Case& c : cases) {
        ReceiptEntry e = Entry("GALLERY", c.amounts);
        e.deposit = c.deposit;
        const auto r = receivables::SaveReceipt(e);
        EXPECT_FALSE(r.saved);
        EXPECT_EQ(r.message, "Amount too large!")
            << c.amounts[0] << c.amounts[1] << c.amounts[2] << c.amounts[3];
    }
    // With both faults present, the missing access is what the user is told.
    core::UserLevel = 4;
    EXPECT_EQ(receivables::SaveReceipt(Entry("GALLERY", {"100000", "", "", ""})).message,
              "You have No Access to this function!");
    EXPECT_TRUE(Stored(records::Receipt).empty());
    EXPECT_EQ(Counter(7), 40);
    EXPECT_EQ(Buckets("000001"), (std::vector<double>{100, 50, 20, 30}));
    EXPECT_DOUBLE_EQ(LedgerCell("2140", 12), 0);
    EXPECT_DOUBLE_EQ(LedgerCell("2110", 12), 0);
    EXPECT_FALSE(core::IsFileOpen(core::kUpdateLockFile));
}

// An amount is rounded to cents once and the rounded figure is used everywhere: 10.005 is stored
// as 10.01 and takes 10.01 off the balance. Rounding each place separately would let receipt,
// customer and ledger drift a cent apart. The last case reaches exactly 99999.99, the largest
// deposit total that fits.
TEST_F(ReceiptSave, TheBucketsAndTheLedgerTakeEachAmountAsTheRecordHoldsIt) {
    struct Case {
        std::vector<std::string> amounts;
        bool deposit;
        std::string paid; // positions 24-55 as stored
        double total;
    } cases[] = {
        // Against a current balance of 100.00: 89.99 left, not 90.00 from 89.995.
        {{"", "", "", "10.005"}, false, "    0.00    0.00    0.00   10.01", 10.01},
        {{"99999.99", "", "", "-9999.99"}, false, "99999.99    0.00    0.00-9999.99", 90000},
        {{"60000", "", "", "39999.99"}, true, "60000.00    0.00    0.0039999.99", 99999.99},
    };
    double posted = 0;
    for (const Case& c : cases) {
        // The cases run on one customer without a reset, so each is judged by the change it makes
        // to the sum of the buckets.
        const auto before = Buckets("000001");
        ReceiptEntry e = Entry("GALLERY", c.amounts);
        e.deposit = c.deposit;
        const auto r = receivables::SaveReceipt(e);
        ASSERT_TRUE(r.saved) << r.message;
        EXPECT_EQ(Stored(records::Receipt).back().substr(23, 32), c.paid);
        EXPECT_NEAR(r.total, c.total, 1e-6);
        const auto after = Buckets("000001");
        EXPECT_NEAR((before[0] + before[1] + before[2] + before[3]) -
                        (after[0] + after[1] + after[2] + after[3]),
                    c.total, 1e-6)
            << c.paid;
        // The ledger also keeps adding up over the cases: 10.01, then 90010.01, then 190010.00.
        posted += c.total;
        EXPECT_NEAR(LedgerCell("2110", 12), posted, 1e-6);
        EXPECT_NEAR(LedgerCell("2140", 12), -posted, 1e-6);
    }
}

// A customer deleted at another desk while this save waits for the update lock takes no receipt:
// the customer is read again under the lock and found gone.
TEST_F(ReceiptSave, ACustomerDeletedWhileTheSaveWaitsTakesNoReceipt) {
    // Both desks open the tables for themselves; handles opened before the split must not be
    // shared between them.
    core::CloseAllTables();
    receivables::ReceiptSaveResult r;
    EXPECT_TRUE(core_tests::RunWaitsForAnotherDesk(
        [&] {
            OpenTables();
            r = receivables::SaveReceipt(Entry("GALLERY", {"", "", "", "10"}));
        },
        [] {
            // The other desk, holding the lock: the customer deleted.
            core::CodeBaseHandle = table::code4initVB();
            OpenTables();
            // Goes to the tag on CODE, since the lookup below is by customer code and not by
            // search key.
            core::SelectTag(1, 1);
            // A lookup that does not return 0 found no customer; returning false then makes the
            // outer EXPECT_TRUE fail instead of passing with nothing deleted.
            if (core::FindRecord("000001", 1) != 0) return false;
            core::DeleteRecord(1);
            return true;
        }));
    EXPECT_FALSE(r.saved);
    EXPECT_EQ(r.message, "Customer Not Found!");
    EXPECT_FALSE(core::IsFileOpen(core::kUpdateLockFile));
    EXPECT_TRUE(testing_support::LiveRecords(folder.prefix(), records::Receipt).empty());
}

// Stores receipts 41 and 42 while the counter still says 40, so the next two numbers are already
// taken.
class ReceiptNumbers : public ReceiptSave {
  protected:
    void SetUp() override {
        receipts = {ReceiptRow("00000041", "20261201", "000002", {0, 0, 0, 5}),
                    ReceiptRow("00000042", "20261201", "000002", {0, 0, 0, 5})};
        ReceiptSave::SetUp();
    }
};

// The save steps over 41 and 42 to 43 and leaves the counter there, so the next save need not step
// over them again.
TEST_F(ReceiptNumbers, ANumberAlreadyStoredIsPassedOverAndUsedUp) {
    const auto r = receivables::SaveReceipt(Entry("STUDIO", {"", "", "", "5"}));
    EXPECT_EQ(r.number, "00000043");
    EXPECT_EQ(Counter(7), 43);
}

// Newest date first. The total shown is the sum of the four amounts, 1 + 2 + 3 + 4.5 = 10.50, and
// the second argument limits the number of lines, with 0 meaning no limit.
TEST_F(ReceiptNumbers, TheListShowsTheCustomersNewestReceiptsFirst) {
    receivables::SaveReceipt(Entry("STUDIO", {"1", "2", "3", "4.5"}));
    const auto all = receivables::ReceiptLines("000002", 0);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0], "00000043 10-12-2026    10.50 Payment                     0 ");
    EXPECT_EQ(all[1].substr(0, 8), "00000042") << "of one date, the one appended last first";
    EXPECT_EQ(all[2].substr(0, 28), "00000041 01-12-2026     5.00");
    EXPECT_EQ(receivables::ReceiptLines("000002", 2).size(), 2u);
    EXPECT_TRUE(receivables::ReceiptLines("000001", 0).empty());
    EXPECT_EQ(receivables::ReceiptLines("000001", 0).size(), 0u);
}

// One October receipt of a customer with empty buckets, so that whatever its deletion gives back
// stands there alone.
class ReceiptDelete : public ReceiptSave {
  protected:
    void SetUp() override {
        // Taken in October: 100 against 90+, 20 against 60 days.
        receipts = {ReceiptRow("00000007", "20261015", "000002", {100, 20, 0, 0})};
        ReceiptSave::SetUp();
    }
};

// Each amount returns to the bucket it was paid against: 100 to 90+ and 20 to 60 days. The ledger
// signs are the opposite of a save's, and the column follows the receipt's own date, so October
// changes and December stays at 0.
TEST_F(ReceiptDelete, GivesTheAmountsBackToTheReceiptsCustomerAndReversesItsMonth) {
    EXPECT_EQ(receivables::DeleteReceipt("00000007"), receivables::ReceiptDeleteOutcome::Deleted);
    EXPECT_EQ(Buckets("000002"), (std::vector<double>{0, 0, 20, 100}));
    EXPECT_EQ(core::MasterRecord, Stored(records::Customer)[1]);
    // Deleting only marks the record; it is still in the file and Stored still returns it.
    EXPECT_EQ(Stored(records::Receipt)[0][0], '*');
    EXPECT_DOUBLE_EQ(LedgerCell("2140", 10), 120);
    EXPECT_DOUBLE_EQ(LedgerCell("2110", 10), -120);
    EXPECT_DOUBLE_EQ(LedgerCell("2140", 12), 0);
    EXPECT_FALSE(core::IsFileOpen(core::kUpdateLockFile));

    // Deleted already (another desk, or a second click): nothing changes.
    EXPECT_EQ(receivables::DeleteReceipt("00000007"), receivables::ReceiptDeleteOutcome::Gone);
    EXPECT_EQ(Buckets("000002"), (std::vector<double>{0, 0, 20, 100}));
    EXPECT_DOUBLE_EQ(LedgerCell("2140", 10), 120);
}

// With nowhere to give the amounts back to, the deletion stops before it marks the receipt or
// touches the ledger.
TEST_F(ReceiptDelete, AReceiptWhoseCustomerIsGoneStaysAsItIs) {
    core::CloseAllTables();
    MakeTable(records::Customer, {CustomerRow("000001", "GALLERY", "Harbour Gallery")});
    OpenTables();
    EXPECT_EQ(receivables::DeleteReceipt("00000007"), receivables::ReceiptDeleteOutcome::CustomerMissing);
    EXPECT_EQ(Stored(records::Receipt)[0][0], ' ');
    EXPECT_DOUBLE_EQ(LedgerCell("2140", 10), 0);
    EXPECT_FALSE(core::IsFileOpen(core::kUpdateLockFile));
}

// Both desks read, change and write the same counter, customer and ledger cells. Without the lock
// around the whole save, one desk could overwrite the other's change or take the same number.
TEST_F(ReceiptSave, TwoDesksSavingForOneCustomerGetTheirOwnNumbersAndBothAmountsCount) {
    core::CloseAllTables();
    table_tests::Signal ready;
    table_tests::Child other([&] {
        core::CodeBaseHandle = table::code4initVB();
        OpenTables();
        ready.raise();
        // Failures are counted and handed back as the result, which other.wait() gives to the
        // test's own process.
        int failures = 0;
        for (int i = 0; i < 5; ++i)
            if (!receivables::SaveReceipt(Entry("GALLERY", {"", "", "", "1"})).saved) ++failures;
        return failures;
    });
    // Waits until the other desk has its tables open, so that the two runs of saves can overlap.
    ready.waitFor();
    OpenTables();
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(receivables::SaveReceipt(Entry("GALLERY", {"", "", "", "2"})).saved);
    // The other desk must have finished before the totals are read.
    EXPECT_EQ(other.wait(), 0);
    const auto stored = Stored(records::Receipt);
    ASSERT_EQ(stored.size(), 10u);
    std::set<std::string> numbers;
    for (const auto& r : stored)
        numbers.insert(r.substr(1, 8));
    // A set drops duplicates, so ten entries mean ten different numbers, and the counter goes from
    // 40 to 50.
    EXPECT_EQ(numbers.size(), 10u);
    EXPECT_EQ(Counter(7), 50);
    // Five receipts of 1 and five of 2 make 15.
    EXPECT_DOUBLE_EQ(Buckets("000001")[0], 100 - 15);
    EXPECT_DOUBLE_EQ(LedgerCell("2110", 12), 15);
}

} // namespace
