/*
 * Runs customer adjustments through save and delete and checks what each leaves behind: the stored
 * record, the customer's four balance buckets, December's ledger cells, the number counter and the
 * update lock. Each test opens the tables first, because the fixture's SetUp only makes them. The
 * delete test goes on from the saves, using a line of the customer's adjustment list to say which
 * record to take back.
 */
#include "main/receivables/adjustment_save.h"

#include "adjustment_fixture.h"

namespace {

using namespace adjustment_tests;

TEST_F(Adjustments, ANormalAdjustmentGoesToItsBucketAndPostsTotalAndGst) {
    OpenTables();
    // Period 1 picks the second bucket, and the stored total is amount plus GST: 100 + 10 = 110.
    const auto r = receivables::SaveCustomerAdjustment(Entry("100", "10", 0, 1));
    ASSERT_TRUE(r.saved) << r.message;
    EXPECT_EQ(r.message, "Adjustment recorded");
    EXPECT_EQ(r.number, "00000008");
    const auto stored = Stored(records::Adjust);
    ASSERT_EQ(stored.size(), 1u);
    // The record in field order: blank delete mark, customer, date, tax invoice, total, GST,
    // details, type, period, number and three blanks. A change to a field's width shows up here.
    EXPECT_EQ(stored[0], " 000002"
                         "20261210"
                         "INV77   "
                         "    110.00"
                         "     10.00" +
                             core::PadRight("Freight credit", 32) +
                             "0"
                             "1"
                             "00000008"
                             "   ");
    EXPECT_EQ(Buckets("000002"), (std::vector<double>{0, 110, 0, 0}));
    EXPECT_EQ(December({"2140", "4010", "6510", "3120", "1010"}), (std::vector<double>{110, 110, 10, 10, 0}));
    EXPECT_EQ(Counter(11), 8);
    // The lock must be released after a save, or it would still be held when the next update
    // starts.
    EXPECT_FALSE(core::IsFileOpen(core::kUpdateLockFile));
}

TEST_F(Adjustments, AnOpeningBalanceKeepsItsGstInTheTotalAndPostsNoGst) {
    OpenTables();
    // Type 1 marks an opening balance. The whole 1100 goes to 2140 and 1010, while the GST of 100
    // is kept in the record and reaches neither 6510 nor 3120.
    ASSERT_TRUE(receivables::SaveCustomerAdjustment(Entry("1000", "100", 1, 0)).saved);
    const std::string record = Stored(records::Adjust).at(0);
    EXPECT_EQ(records::Adjust.get(record, "TOTAL"), "   1100.00");
    EXPECT_EQ(records::Adjust.get(record, "GST"), "    100.00");
    EXPECT_EQ(records::Adjust.get(record, "ADJTYPE"), "1");
    EXPECT_EQ(Buckets("000002"), (std::vector<double>{1100, 0, 0, 0}));
    EXPECT_EQ(December({"2140", "1010", "4010", "6510", "3120"}), (std::vector<double>{1100, 1100, 0, 0, 0}));
}

TEST_F(Adjustments, ChecksShowTheLastFailingMessageAndStoreNothing) {
    OpenTables();
    // The total decides the amount checks: 0 with GST 5 is saved, 10 with -10 comes to zero and is
    // refused. The limit is the ten characters of the TOTAL field: 9999999.99 fits, while
    // 10000000.00 and -1000000.00 need eleven. Where several checks fail, the amount message wins
    // over the date's, and the date's over the customer's and the access level's.
    const struct {
        std::string code, date, amount, gst;
        int level;
        std::string message; // "" saved
    } cases[] = {
        {"000002", "10-12-2026", "100.004", "", 1, ""},
        {"000002", "10-12-2026", "0", "5", 1, ""},
        {"000002", "10-12-2026", "10", "-10", 1, "No amount specified!"},
        {"000002", "10-12-2026", "", "", 1, "No amount specified!"},
        {"000002", "", "5", "", 1, "You must specify a Valid Date!"},
        {"000002", "", "", "", 1, "No amount specified!"},
        {"000002", "30-06-2025", "5", "", 1, "Closed Period"},
        {"", "10-12-2026", "5", "", 1, "Customer Not Found!"},
        {"000099", "10-12-2026", "5", "", 1, "Customer Not Found!"},
        {"000002", "10-12-2026", "5", "", 3, ""},
        {"000002", "10-12-2026", "5", "", 4, "You have No Access to this function!"},
        {"", "", "5", "", 5, "You must specify a Valid Date!"},
        {"000002", "10-12-2026", "9999999.99", "", 1, ""},
        {"000002", "10-12-2026", "10000000", "", 1, "Amount too large!"},
        {"000002", "10-12-2026", "9999999", "1", 1, "Amount too large!"},
        {"000002", "10-12-2026", "-1000000", "", 1, "Amount too large!"},
        {"000002", "10-12-2026", "", "", 5, "No amount specified!"},
    };
    size_t saved = 0;
    for (const auto& c : cases) {
        core::UserLevel = c.level;
        AdjustmentEntry e = Entry(c.amount, c.gst);
        e.code = c.code;
        e.date = c.date;
        const auto r = receivables::SaveCustomerAdjustment(e);
        EXPECT_EQ(r.saved, c.message.empty()) << c.amount << " " << c.gst << " " << c.date;
        if (!c.message.empty()) {
            EXPECT_EQ(r.message, c.message) << c.amount << " " << c.gst << " " << c.date;
        }
        if (r.saved) ++saved;
        // Counted after each case, so a refused entry that still wrote a record is caught at the
        // case that caused it.
        ASSERT_EQ(Stored(records::Adjust).size(), saved);
    }
    const auto stored = Stored(records::Adjust);
    EXPECT_EQ(records::Adjust.get(stored[0], "TOTAL"), "    100.00");
    EXPECT_EQ(records::Adjust.get(stored[1], "TOTAL"), "      5.00");
    EXPECT_EQ(records::Adjust.get(stored[1], "GST"), "      5.00");
    // The fourth saved case is the largest total that fits; the third is the one saved at user
    // level 3.
    EXPECT_EQ(records::Adjust.get(stored[3], "TOTAL"), "9999999.99");
}

TEST_F(Adjustments, ADeleteReversesIntoTheRecordedBucketOnceAndOnlyOnce) {
    OpenTables();
    // Totals of -55 for period 3 and 22 for period 0. The credit is set against the other buckets,
    // which leaves -33 in the first one.
    ASSERT_TRUE(receivables::SaveCustomerAdjustment(Entry("-50", "-5", 0, 3)).saved);
    ASSERT_TRUE(receivables::SaveCustomerAdjustment(Entry("20", "2", 0, 0)).saved);
    // Another desk moves the balance meanwhile: the month end ages it.
    EXPECT_EQ(Buckets("000002"), (std::vector<double>{-33, 0, 0, 0}));
    const auto lines = receivables::AdjustmentLines("000002");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "10-12-2026     -55.00     -5.00 00000008 " + core::PadRight("Freight credit", 32) +
                            "       1");
    EXPECT_EQ(receivables::DeleteCustomerAdjustment(lines[0], "000001"),
              receivables::AdjustmentDeleteOutcome::ReferenceError)
        << "another customer's line";
    EXPECT_EQ(receivables::DeleteCustomerAdjustment(lines[0], "000002"),
              receivables::AdjustmentDeleteOutcome::Deleted);
    // Adding 55 to the last bucket gives -33 and 55; these are netted, leaving 22 in 90+.
    EXPECT_EQ(Buckets("000002"), (std::vector<double>{0, 0, 0, 22}))
        << "55 back into 90+, the credit meeting it";
    EXPECT_EQ(December({"2140", "4010", "6510", "3120"}), (std::vector<double>{22, 22, 2, 2}));
    // Deleting marks the record's first byte and leaves the record in the table. The mark makes
    // the second delete of the same line fail, so the balance is not reversed twice.
    EXPECT_EQ(Stored(records::Adjust)[0][0], '*');
    EXPECT_EQ(receivables::DeleteCustomerAdjustment(lines[0], "000002"),
              receivables::AdjustmentDeleteOutcome::ReferenceError);
    EXPECT_EQ(Buckets("000002"), (std::vector<double>{0, 0, 0, 22}));
    EXPECT_FALSE(core::IsFileOpen(core::kUpdateLockFile));
}

} // namespace
