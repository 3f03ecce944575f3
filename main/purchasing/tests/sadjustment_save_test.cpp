/*
 * Calls the save and delete of supplier adjustments directly, without a screen, and checks what
 * they leave in the tables. Each test opens the tables first, then compares the adjustment row,
 * the supplier's ageing buckets and December's ledger cells. Together they cover posting by
 * account, opening balances, deleting and refused entries.
 */
#include <gtest/gtest.h>

#include "sadjustment_fixture.h"

namespace {

using purchasing::SupplierAdjustmentEntry;

class SupplierAdjustments : public purchasing_tests::SupplierAdjustmentsTest {};

TEST_F(SupplierAdjustments, TheAccountTakesTheAmountLessGstByItsSign) {
    // A total of 110 with 10 GST leaves 100 for the chosen account. Codes starting with 1 or 4
    // take it as -100, those starting with 0, 2 or 5 as +100.
    const struct {
        const char* account;
        double accountCell;
    } cases[] = {{"5020", 100}, {"4010", -100}, {"1500", -100}, {"2999", 100}, {"0999", 100}};
    // The counter starts at 20, so the five saves are numbered 21 to 25.
    int number = 21;
    double bucket = 0;
    // The supplier's buckets are aged without the notes key telling the side.
    const std::string notesKey = core::NotesKey;
    for (const auto& c : cases) {
        // Tables are opened and closed around each save, so each case starts from what the one
        // before it stored.
        OpenTables();
        const auto r = purchasing::SaveSupplierAdjustment(Entry("110", "10", c.account));
        ASSERT_TRUE(r.saved) << r.message;
        EXPECT_EQ(r.number, "000000" + std::to_string(number++));
        bucket += 110;
        EXPECT_EQ(Cell(c.account), c.accountCell) << c.account;
        core::CloseAllTables();
    }
    const std::string record = Stored(records::Sadjust).at(0);
    // The row starts with a blank deletion mark and holds the date as year, month, day, so
    // 10-12-2026 becomes 20261210.
    EXPECT_EQ(record, " 000101"
                      "20261210"
                      "CR-55   "
                      "    110.00"
                      "     10.00" +
                          core::PadRight("Short delivery", 32) +
                          "0"
                          "1"
                          "5020"
                          "00000021"
                          "   ");
    // Whatever account is chosen, each save adds the full total to 3110 and takes the GST from
    // 3120.
    EXPECT_EQ(Cell("3110"), 5 * 110);
    EXPECT_EQ(Cell("3120"), -5 * 10);
    // Period 1 sends the five totals to DAYS30, 5 * 110 = 550, while CURRENT keeps its 40.
    EXPECT_EQ(Buckets(), (std::vector<double>{40, bucket, 0, 0}));
    EXPECT_EQ(core::NotesKey, notesKey);
    EXPECT_FALSE(core::IsFileOpen(core::kUpdateLockFile));
}

TEST_F(SupplierAdjustments, AnOpeningBalanceStoresItsGstAndPosts1010Only) {
    OpenTables();
    // Type 1 overrides the account given: 5020 is passed in, but 1010 is stored and posted. The
    // GST is kept on the row yet not posted, so 1010 takes the full 500. Period 0 adds it to
    // CURRENT, 40 + 500 = 540.
    const auto r = purchasing::SaveSupplierAdjustment(Entry("500", "45.45", "5020", 1, 0));
    ASSERT_TRUE(r.saved) << r.message;
    const std::string record = Stored(records::Sadjust).at(0);
    EXPECT_EQ(records::Sadjust.get(record, "TOTAL"), "    500.00");
    EXPECT_EQ(records::Sadjust.get(record, "GST"), "     45.45");
    EXPECT_EQ(records::Sadjust.get(record, "GLCODE"), "1010");
    EXPECT_EQ(Cell("3110"), 500);
    EXPECT_EQ(Cell("1010"), -500);
    EXPECT_EQ(Cell("3120"), 0);
    EXPECT_EQ(Cell("5020"), 0);
    EXPECT_EQ(Buckets(), (std::vector<double>{540, 0, 0, 0}));
}

TEST_F(SupplierAdjustments, ADeleteTakesEverythingBackOnceAndThenIsARefernceError) {
    OpenTables();
    ASSERT_TRUE(purchasing::SaveSupplierAdjustment(Entry("110", "10", "4010", 0, 2)).saved);
    const auto lines = purchasing::SupplierAdjustmentLines("000101");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "10-12-2026     110.00     10.00 00000021 " + core::PadRight("Short delivery", 32) +
                            " 4010 " + "       1");
    // Another desk moves the bucket meanwhile: the delete takes the total off what is stored now.
    WriteAsAnotherDesk(records::Supplier, 1, {{"DAYS60", Money(200)}});
    EXPECT_TRUE(purchasing::DeleteSupplierAdjustment(lines[0], "000101"));
    // 200 - 110 = 90. Writing back a balance remembered from the save would give 0 instead.
    EXPECT_EQ(Buckets(), (std::vector<double>{40, 0, 90, 0}));
    for (const char* code : {"3110", "3120", "4010"})
        EXPECT_EQ(Cell(code), 0) << code;
    // Deleting marks the row with an asterisk and leaves it in the table.
    EXPECT_TRUE(Stored(records::Sadjust).at(0).front() == '*');
    // The line still names the deleted adjustment, so a repeat must be refused; taking the total
    // off again would turn 90 into -20.
    EXPECT_FALSE(purchasing::DeleteSupplierAdjustment(lines[0], "000101"));
    EXPECT_EQ(Buckets(), (std::vector<double>{40, 0, 90, 0}));
    EXPECT_FALSE(core::IsFileOpen(core::kUpdateLockFile));
}

TEST_F(SupplierAdjustments, ChecksShowTheLastFailingMessageAndStoreNothing) {
    OpenTables();
    // With both code and date missing, the date message wins, which shows that the last failing
    // check decides. The closed date is one day before the earliest open one, and 000999 is not in
    // the table. 10000000 with its cents needs eleven characters where TOTAL holds ten.
    const struct {
        std::string code, date, amount, account;
        int level;
        std::string message;
    } cases[] = {
        {"000101", "10-12-2026", "", "5020", 1, "No amount specified!"},
        {"000101", "", "5", "5020", 1, "You must specify a Valid Date!"},
        {"000101", "30-06-2025", "5", "5020", 1, "Closed Period!"},
        {"", "10-12-2026", "5", "5020", 1, "Supplier Not Selected!"},
        {"", "", "5", "5020", 1, "You must specify a Valid Date!"},
        {"000999", "10-12-2026", "5", "5020", 1, "Supplier Not Selected!"},
        {"000101", "10-12-2026", "5", "5020", 4, "You have No Access to this function!"},
        {"000101", "10-12-2026", "5", "", 1, "No GL account selected!"},
        {"000101", "10-12-2026", "10000000", "5020", 1, "Amount too large!"},
    };
    for (const auto& c : cases) {
        // Set for each case, so the cases after the level 4 one go back to level 1.
        core::UserLevel = c.level;
        SupplierAdjustmentEntry e = Entry(c.amount, "", c.account);
        e.code = c.code;
        e.date = c.date;
        const auto r = purchasing::SaveSupplierAdjustment(e);
        EXPECT_FALSE(r.saved) << c.message;
        EXPECT_EQ(r.message, c.message);
    }
    EXPECT_TRUE(Stored(records::Sadjust).empty());
}

} // namespace
