/*
 * Checks saving, listing, ageing and deleting supplier expenses at the rule level, without a
 * screen. A save touches the expense table, the supplier's buckets and the ledger, and a delete
 * must reverse those same amounts, so the tests read the stored records back after each step.
 * Deletion works from a list line, which ties the listing format to the delete checks. The last
 * two tests use a child process as a second desk to show how the update lock and the stale-line
 * check protect the shared totals.
 */
#include <gtest/gtest.h>

#include "core/ageing.h"
#include "main/payables/expenses.h"
#include "payables_fixture.h"
#include "records/config1.h"
#include "records/expense.h"
#include "testing/child_process.h"

namespace {

using namespace payables_tests;
using payables::ExpenseEntry;

// Starts with two suppliers, five ledger accounts and an empty expense table. FRAMECO already owes
// 40 and 30 in its two oldest buckets, so a change to the wrong bucket shows up.
class Expenses : public PayablesRulesTest {
  protected:
    void SetUp() override {
        PayablesRulesTest::SetUp();
        MakeTable(records::Supplier, {SupplierRow("000001", "FRAMECO", "Frame Co", {0, 0, 40, 30}),
                                      SupplierRow("000002", "GLASSWORKS", "Glass Works")});
        MakeTable(records::Expense, expenses);
        MakeLedger({"3110", "3120", "6000", "6100", "6110"});
        // With the counter at 41, the next number drawn is 42, which a save with a blank invoice
        // uses.
        SetCounter(5, 41);
        // Comes last because the tables must be on disk before they can be opened.
        OpenTables();
    }
    static void OpenTables() {
        core::OpenTable("supplier", 1, "CODE", 1);
        core::TakeTag(1, "SEARCHKEY", 21);
        core::OpenTable("genled", 7, "CODE", 17);
        core::OpenTable("Expense", 9, "CODE", 19);
    }
    // The default invoice has ten characters on purpose: the stored field holds eight, so
    // INV-123456 is kept as INV-1234.
    static ExpenseEntry Entry(const std::string& key, const std::string& total, const std::string& gst,
                              const std::string& account = "6110 Rent",
                              const std::string& date = "10-12-2026") {
        ExpenseEntry e;
        e.searchKey = key;
        e.invoice = "INV-123456";
        e.date = date;
        e.account = account;
        e.total = total;
        e.gst = gst;
        e.details = "Workshop rent";
        return e;
    }
    // Writes a row straight to the table. Neither the supplier's buckets nor the ledger know about
    // it, which matters when such a row is later deleted.
    static std::string ExpenseRow(const std::string& code, const std::string& invoice,
                                  const std::string& date, double total) {
        return testing_support::Record(records::Expense, {{"SUPPCODE", code},
                                                          {"INVNUM", invoice},
                                                          {"DATE", date},
                                                          {"GLCODE", "6110"},
                                                          {"TOTAL", Money(total)},
                                                          {"GST", Money(total / 11)},
                                                          {"DETAILS", "Bill " + invoice}});
    }
    // Empty when SetUp builds the table. A test that needs rows fills it, then makes and opens the
    // tables again.
    std::vector<std::string> expenses;
};

TEST_F(Expenses, SaveAddsToTheSupplierAndPostsAndDeleteTakesItAllBack) {
    // The lower-case key still finds FRAMECO, and the padded GST text is read as 10.
    const auto saved = payables::SaveExpense(Entry("frameco", "110", "     10.00"));
    ASSERT_TRUE(saved.saved) << saved.message;
    EXPECT_EQ(saved.message, "Expense saved!");
    ExpenseEntry drawn = Entry("FRAMECO", "55", "5");
    // A blank invoice makes the save draw its number from the counter.
    drawn.invoice = "  ";
    ASSERT_TRUE(payables::SaveExpense(drawn).saved);
    const auto stored = Stored(records::Expense);
    ASSERT_EQ(stored.size(), 2u);
    // Reads as deletion flag, supplier 6, invoice 8, date 8, account 4, total 10, GST 10, details
    // 32 and one closing blank: 1 + 6 + 8 + 8 + 4 + 10 + 10 + 32 + 1 = 80.
    EXPECT_EQ(stored[0],
              " 000001INV-1234202612106110    110.00     10.00" + core::PadRight("Workshop rent", 32) + " ");
    EXPECT_EQ(stored[0].size(), 80u);
    EXPECT_EQ(stored[1].substr(7, 8), "00000042");
    // The totals 110 and 55 add up to 165 in the current bucket and in 3110. Account 6110 takes
    // the amounts without GST, 100 + 50 = 150, and 3120 takes the GST of 10 + 5 with a minus sign.
    EXPECT_EQ(Buckets("000001"), (std::vector<double>{165, 0, 40, 30}));
    EXPECT_DOUBLE_EQ(LedgerCell("3110", 12), 165);
    EXPECT_DOUBLE_EQ(LedgerCell("6110", 12), 150);
    EXPECT_DOUBLE_EQ(LedgerCell("3120", 12), -15);
    // The update lock must be released after a save, or other desks would be kept waiting.
    EXPECT_FALSE(core::IsFileOpen(core::kUpdateLockFile));

    // A bound of 0 means no limit on the number of lines.
    const auto lines = payables::ExpenseLines("000001", 0);
    ASSERT_EQ(lines.size(), 2u);
    // The line ends with the record number in three characters from position 70. Deletion needs it
    // to find the expense again.
    EXPECT_EQ(lines[0],
              "10-12-2026     110.00      10.00 6110 " + core::PadRight("Workshop rent", 32) + "  1");
    for (const std::string& line : lines) {
        const auto r = payables::DeleteExpense("FRAMECO", line);
        EXPECT_TRUE(r.deleted) << r.message;
        EXPECT_EQ(r.message, "");
    }
    // Deleting marks the record with an asterisk and leaves it in place, so the record numbers in
    // other list lines stay valid.
    EXPECT_EQ(Stored(records::Expense)[0][0], '*');
    EXPECT_EQ(Stored(records::Expense)[1][0], '*');
    EXPECT_EQ(Buckets("000001"), (std::vector<double>{0, 0, 40, 30}));
    EXPECT_EQ(core::NotesKey, "");
    for (const char* account : {"3110", "6110", "3120"})
        EXPECT_DOUBLE_EQ(LedgerCell(account, 12), 0) << account;
    EXPECT_FALSE(core::IsFileOpen(core::kUpdateLockFile));
}

TEST_F(Expenses, ANegativeTotalIsAgedAndPostedWithItsSignAndNoGstLeaves3120Alone) {
    // October is two calendar months before the sign-in day in December, yet the -20 ends up in
    // the current bucket. With no GST, the full -20 goes to 6110.
    ASSERT_TRUE(payables::SaveExpense(Entry("GLASSWORKS", "-20", "0", "6110", "01-10-2026")).saved);
    EXPECT_EQ(Buckets("000002"), (std::vector<double>{-20, 0, 0, 0}))
        << "a credit moves to the newest bucket";
    EXPECT_DOUBLE_EQ(LedgerCell("3110", 10), -20);
    EXPECT_DOUBLE_EQ(LedgerCell("6110", 10), -20);
    EXPECT_DOUBLE_EQ(LedgerCell("3120", 10), 0);
    const auto r = payables::DeleteExpense("GLASSWORKS", payables::ExpenseLines("000002", 0).at(0));
    EXPECT_TRUE(r.deleted);
    EXPECT_EQ(Buckets("000002"), (std::vector<double>{0, 0, 0, 0}));
    EXPECT_DOUBLE_EQ(LedgerCell("3110", 10), 0);
    EXPECT_DOUBLE_EQ(LedgerCell("6110", 10), 0);
}

// Counts months, not days: 31 January to 15 March gives 2. Anything older than three months stays
// in bucket 3, as 30 November does at four months, and a future date gives 0. The year difference
// decides a refusal: from March 2026, 31 December 2024 is refused, while 1 April 2025 is accepted.
TEST_F(Expenses, TheBucketIsTheCalendarMonthsSinceTheExpense) {
    struct Case {
        const char* today;
        const char* date;
        int bucket; // -1: refused
    };
    const Case cases[] = {
        {"20260315", "20260301", 0},  {"20260315", "20260131", 2},  {"20260315", "20251130", 3},
        {"20260315", "20251231", 3},  {"20270110", "20261215", 1},  {"20270110", "20261015", 3},
        {"20260315", "20240301", -1}, {"20260315", "20241231", -1}, {"20260315", "20260401", 0},
        {"20261214", "20270105", 0},  {"20260315", "20250401", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.today) + " " + c.date);
        const auto bucket = payables::ExpenseBucket(c.date, c.today);
        EXPECT_EQ(bucket.value_or(-1), c.bucket);
    }
}

// Later checks overwrite earlier messages, so the first row, which fails several, reports the zero
// amount. Lack of access outranks them, at level 5 but not at level 4. The closed date is one day
// before the earliest open date, and 12345678.00 needs eleven characters where the stored total
// has ten.
TEST_F(Expenses, SaveChecksGiveTheLastFailingMessageAndWriteNothing) {
    struct Case {
        const char* key;
        const char* account;
        const char* date;
        const char* total;
        int level;
        const char* message;
    };
    const Case cases[] = {
        {"", "6000 EXPENSES", "", "", 1, "Zero Amount specified!"},
        {"", "6000 EXPENSES", "", "5", 1, "You must specify a Valid Date!"},
        {"NOBODY", "6110 Rent", "10-12-2026", "5", 1, "No Supplier specified!"},
        {"FRAMECO", "6000 EXPENSES", "10-12-2026", "5", 1, "Heading Account Only!"},
        {"FRAMECO", "6100 CURRENT", "10-12-2026", "5", 1, "Heading Account Only!"},
        {"FRAMECO", "6110 Rent", "30-06-2025", "5", 1, "Closed Period!"},
        {"FRAMECO", "6110 Rent", "10-12-2026", "12345678", 1, "Amount too large!"},
        {"", "6000 EXPENSES", "", "", 5, "You have No Access to this function!"},
        {"FRAMECO", "6110 Rent", "10-12-2026", "5", 4, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        core::UserLevel = c.level;
        const auto r = payables::SaveExpense(Entry(c.key, c.total, "0", c.account, c.date));
        if (*c.message) {
            EXPECT_FALSE(r.saved);
            EXPECT_EQ(r.message, c.message);
        } else {
            EXPECT_TRUE(r.saved) << r.message;
        }
        EXPECT_FALSE(core::IsFileOpen(core::kUpdateLockFile));
    }
    // The one record comes from the last case; the refused saves wrote nothing.
    EXPECT_EQ(Stored(records::Expense).size(), 1u);
    // Two calendar years back is refused only once everything else passes.
    core::EarliestOpenDate = "20200101";
    // The earliest open date was moved back to 2020 so that the closed-period check passes and the
    // age of the expense is what refuses it.
    EXPECT_EQ(payables::SaveExpense(Entry("FRAMECO", "5", "0", "6110", "31-12-2024")).message,
              "Invalid Date!");
    EXPECT_EQ(payables::SaveExpense(Entry("", "0", "0", "6110", "31-12-2024")).message,
              "Zero Amount specified!");
    EXPECT_EQ(Stored(records::Expense).size(), 1u);
}

// Unlike a save, a delete reports the first failure: with no line and an unknown supplier, the
// missing line is named. Access is also stricter, since level 4 may save but not delete.
TEST_F(Expenses, DeleteStopsAtItsFirstFailingCheck) {
    ASSERT_TRUE(payables::SaveExpense(Entry("FRAMECO", "11", "1")).saved);
    const std::string line = payables::ExpenseLines("000001", 0).at(0);
    std::string closed = line;
    // Replaces the ten-character date at the start of the line; the rest still points to the real
    // record.
    closed.replace(0, 10, "30-06-2025");
    struct Case {
        int level;
        const char* key;
        std::string line;
        const char* message;
    };
    const Case cases[] = {
        {4, "FRAMECO", line, "You have No Access to this function!"},
        {5, "FRAMECO", line, "You have No Access to this function!"},
        {3, "NOBODY", "", "No Expense has been selected!"},
        {3, "NOBODY", line, "Supplier not selected!"},
        {3, "FRAMECO", closed, "Closed Period!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        core::UserLevel = c.level;
        const auto r = payables::DeleteExpense(c.key, c.line);
        EXPECT_FALSE(r.deleted);
        EXPECT_EQ(r.message, c.message);
    }
    // The flag is still blank and the ledger still holds 11, so none of the refusals changed data.
    EXPECT_EQ(Stored(records::Expense)[0][0], ' ');
    EXPECT_DOUBLE_EQ(LedgerCell("3110", 12), 11);
}

TEST_F(Expenses, ListsTheSuppliersExpensesNewestFirstUpToTheListBound) {
    // SetUp left the empty table open, so it is closed before being rebuilt with rows.
    core::CloseAllTables();
    expenses = {ExpenseRow("000001", "A1", "20261201", 11), ExpenseRow("000001", "A3", "20261205", 22),
                ExpenseRow("000001", "A2", "20261205", 33), ExpenseRow("000002", "B1", "20261203", 44),
                ExpenseRow("000000", "Z1", "20261209", 55)};
    MakeTable(records::Expense, expenses);
    OpenTables();
    auto lines = payables::ExpenseLines("000001", 0);
    ASSERT_EQ(lines.size(), 3u);
    // A3 and A2 share a date and keep their record order, 2 before 3. The neighbouring suppliers
    // 000000 and 000002 must not appear in the list.
    EXPECT_EQ(lines[0].substr(0, 22), "05-12-2026      22.00 ");
    EXPECT_EQ(lines[1].substr(0, 22), "05-12-2026      33.00 ");
    EXPECT_EQ(lines[2].substr(0, 22), "01-12-2026      11.00 ");
    EXPECT_EQ(lines[0].substr(72), "2");
    EXPECT_EQ(payables::ExpenseLines("000002", 0).size(), 1u);
    // The bound comes from the configuration record, where it is stored as text with leading
    // blanks.
    records::BusinessDetails.set(core::ConfigRecord1, "MaxListItems", "  2");
    EXPECT_EQ(payables::MaxListItems(), 2);
    EXPECT_EQ(payables::ExpenseLines("000001", payables::MaxListItems()).size(), 2u);
}

TEST_F(Expenses, ALineWhoseExpenseChangedIsNotReversed) {
    core::CloseAllTables();
    expenses = {ExpenseRow("000001", "A1", "20261201", 11), ExpenseRow("000001", "A2", "20261202", 22)};
    MakeTable(records::Expense, expenses);
    OpenTables();
    const auto lines = payables::ExpenseLines("000001", 0);
    std::string other = lines[0];
    // The newest line is A2, record 2. Pointing it at record 1 makes the line disagree with the
    // expense stored there, so the delete must refuse it.
    other.replace(72, std::string::npos, "1");
    auto r = payables::DeleteExpense("FRAMECO", other);
    EXPECT_FALSE(r.deleted);
    EXPECT_TRUE(r.lineStale);
    EXPECT_EQ(r.message, "Expense not found! Expense not deleted!");
    ASSERT_TRUE(payables::DeleteExpense("FRAMECO", lines[0]).deleted);
    r = payables::DeleteExpense("FRAMECO", lines[0]);
    EXPECT_EQ(r.message, "Expense not found! Expense not deleted!");
    // These rows were never posted, so one reversal of 22 takes the account from 0 to -22. A
    // second reversal would have made it -44.
    EXPECT_DOUBLE_EQ(LedgerCell("3110", 12), -22);
    EXPECT_FALSE(core::IsFileOpen(core::kUpdateLockFile));
}

// The child takes the update lock first and the parent's delete has to wait for it. Two signals
// fix the order: one says the lock is held, the other that the parent has started waiting. Without
// them the two desks might run one after the other and prove nothing.
TEST_F(Expenses, TwoDesksASaveAndADeleteForOneSupplierBothCount) {
    ASSERT_TRUE(payables::SaveExpense(Entry("FRAMECO", "11", "1")).saved);
    const std::string line = payables::ExpenseLines("000001", 0).at(0);
    // The parent closes its tables before the child starts, and each process then opens its own.
    core::CloseAllTables();
    table_tests::Signal holding, waiting;
    table_tests::Child other([&] {
        core::CodeBaseHandle = table::code4initVB();
        OpenTables();
        core::LockUpdates();
        holding.raise();
        waiting.waitFor();
        // The other desk's change to the same supplier, written while this desk waits.
        core::SelectTag(1, 1);
        core::FindRecord("000001", 1);
        const long recordNo = table::d4recNoLow(core::Slot(1));
        // The ageing step works on the master record, so the supplier is copied there, 7 is added
        // to bucket 0, and the result is copied back before the write.
        core::MasterRecord = core::RecordBuffer;
        core::AgeBuckets(7, 0, core::kSupplierParty);
        core::RecordBuffer = core::MasterRecord;
        core::WriteRecord(1, recordNo);
        // Closing the lock file releases the lock and lets the waiting delete continue.
        core::CloseFile(core::kUpdateLockFile);
        return 0;
    });
    holding.waitFor();
    OpenTables();
    // Must be set before the delete, because the child waits for this signal before it writes.
    core::SetLockWaitObserver([&] { waiting.raise(); });
    EXPECT_TRUE(payables::DeleteExpense("FRAMECO", line).deleted);
    EXPECT_EQ(other.wait(), 0);
    // 11 from the save, plus 7 from the other desk, minus 11 from the delete leaves 7. A delete
    // that wrote back a supplier read before the wait would lose the 7.
    EXPECT_EQ(Buckets("000001"), (std::vector<double>{7, 0, 40, 30}));
    EXPECT_DOUBLE_EQ(LedgerCell("3110", 12), 0);
}

TEST_F(Expenses, TwoDesksALineTheOtherDeletedIsRefused) {
    ASSERT_TRUE(payables::SaveExpense(Entry("FRAMECO", "11", "1")).saved);
    const std::string line = payables::ExpenseLines("000001", 0).at(0);
    core::CloseAllTables();
    table_tests::Child other([&] {
        core::CodeBaseHandle = table::code4initVB();
        OpenTables();
        return payables::DeleteExpense("FRAMECO", line).deleted ? 0 : 1;
    });
    // The child has finished before this desk opens its tables, so the line refers to an expense
    // already flagged as deleted. Reversing it again would leave -11 in the current bucket.
    ASSERT_EQ(other.wait(), 0);
    OpenTables();
    const auto r = payables::DeleteExpense("FRAMECO", line);
    EXPECT_EQ(r.message, "Expense not found! Expense not deleted!");
    EXPECT_EQ(Buckets("000001"), (std::vector<double>{0, 0, 40, 30}));
    EXPECT_DOUBLE_EQ(LedgerCell("3110", 12), 0);
}

} // namespace
