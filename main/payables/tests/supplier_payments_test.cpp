/*
 * Tests how supplier payments are saved, listed and deleted, and how each step moves the
 * supplier's four balances and the ledger accounts 2110 and 3110. A payment goes in through
 * SaveSupplierPayment, PaymentLines turns the stored rows into texts, and DeleteSupplierPayment
 * takes such a text back to find the row and undo its effect. The tests therefore pass a listed
 * line on unchanged, or alter it to stand for a list that is out of date. The last two use a
 * second process as another desk working on the same tables.
 */
#include <gtest/gtest.h>

#include "core/ageing.h"
#include "core/dates.h"
#include "main/payables/payables_slots.h"
#include "main/payables/supplier_payments.h"
#include "payables_fixture.h"
#include "records/spayment.h"
#include "testing/answers.h"
#include "testing/child_process.h"

namespace {

using namespace payables_tests;
using payables::PaymentEntry;

class SupplierPayments : public PayablesRulesTest {
  protected:
    // Frame Co owes 40 at 60 days and 30 at 90, Glass Works 10 in the newest bucket; the amounts
    // expected in the tests start from these. The payment table is made from the payments member,
    // which is still empty at this point.
    void SetUp() override {
        PayablesRulesTest::SetUp();
        MakeTable(records::Supplier, {SupplierRow("000001", "FRAMECO", "Frame Co", {0, 0, 40, 30}),
                                      SupplierRow("000002", "GLASSWORKS", "Glass Works", {10, 0, 0, 0})});
        MakeTable(records::Spayment, payments);
        MakeLedger({"2110", "3110"});
        OpenTables();
    }
    // A second process has to call this as well, after making its own CodeBase handle.
    static void OpenTables() {
        core::OpenTable("supplier", 1, "CODE", 1);
        core::TakeTag(1, "SEARCHKEY", 21);
        core::OpenTable("spayment", 3, "CODE", 3);
        core::TakeTag(3, "CHEQNUM", 23);
        core::OpenTable("GENLED", 15, "CODE", 15);
    }
    // A valid payment, of which a test changes one or two fields. Period 3 means the 90 days
    // bucket, the last of the four.
    static PaymentEntry Entry(const std::string& key, const std::string& amount,
                              const std::string& date = "10-12-2026") {
        PaymentEntry e;
        e.searchKey = key;
        e.date = date;
        e.cheque = "100200";
        e.amount = amount;
        e.period = 3;
        e.details = "November statement";
        e.reference = "AB";
        e.type = 1;
        return e;
    }
    // Writes a row straight into the table, past SaveSupplierPayment, so the balances and the
    // ledger do not know of the payment. Deleting such a row still gives its amount back.
    static std::string PaymentRow(const std::string& date, const std::string& code, const std::string& cheque,
                                  double amount, int period = 3) {
        return testing_support::Record(records::Spayment, {{"DATE", date},
                                                           {"CODE", code},
                                                           {"CHEQNUM", cheque},
                                                           {"AMOUNT", Money(amount)},
                                                           {"PERIOD", std::to_string(period)},
                                                           {"DETAILS", "Paid " + cheque},
                                                           {"TYPE", "1"}});
    }
    // Answers the question with yes unless told otherwise. The question is asked only once the
    // checks before it have passed.
    static payables::PaymentDeleteResult Delete(const std::string& key, const std::string& line,
                                                bool answer = true) {
        return payables::DeleteSupplierPayment(key, line,
                                               testing_support::Answering(answer ? core::vbYes : core::vbNo));
    }
    // SetUp has already run when a test fills this, so the test must close the tables, make
    // Spayment again and reopen them.
    std::vector<std::string> payments;
};

TEST_F(SupplierPayments, SaveTakesTheAmountOffItsBucketAndDeleteGivesItBack) {
    PaymentEntry e = Entry("frameco", "100");
    // The cheque number is one character too long for its field, and so are the details; both are
    // cut without a message. The key in small letters still finds FRAMECO.
    e.cheque = "123456789";
    e.details = std::string(31, 'd') + "X";
    const auto saved = payables::SaveSupplierPayment(e);
    ASSERT_TRUE(saved.saved) << saved.message;
    EXPECT_EQ(saved.message, "Supplier payment Saved!");
    const auto stored = Stored(records::Spayment);
    ASSERT_EQ(stored.size(), 1u);
    // The leading blank is the row's deletion mark. The date, supplier code, cheque, amount,
    // period, details, reference and type follow without separators: 1 + 8 + 6 + 8 + 10 + 1 + 31 +
    // 2 + 1 = 68.
    EXPECT_EQ(stored[0], " 20261210000001"
                         "12345678"
                         "    100.00"
                         "3" +
                             std::string(31, 'd') + "AB1");
    EXPECT_EQ(stored[0].size(), 68u);
    // 90 days falls to -70, which moves on through the newer buckets and ends as a credit.
    EXPECT_EQ(Buckets("000001"), (std::vector<double>{-30, 0, 0, 0}));
    EXPECT_EQ(Buckets("000002"), (std::vector<double>{10, 0, 0, 0}));
    // Both accounts move by the same amount with the same sign.
    EXPECT_DOUBLE_EQ(LedgerCell("3110", 12), -100);
    EXPECT_DOUBLE_EQ(LedgerCell("2110", 12), -100);
    // The lock that guards updates must be given up at the end, or the other desks would go on
    // waiting.
    EXPECT_FALSE(core::IsFileOpen(core::kUpdateLockFile));
    EXPECT_EQ(core::NotesKey, "") << "a later customer save ages the customer positions";

    const auto lines = payables::PaymentLines("000001", 10);
    ASSERT_EQ(lines.size(), 1u);
    // The line ends in the row's record number, from column 63 on. Deleting uses it to find the
    // payment again, so the text is more than something to show.
    EXPECT_EQ(lines[0], "12345678 10-12-2026     100.00 " + std::string(31, 'd') + " 1");
    std::vector<std::string> questions;
    const auto deleted = payables::DeleteSupplierPayment("FRAMECO   ", lines[0],
                                                         testing_support::Answering(core::vbYes, &questions));
    EXPECT_EQ(questions, std::vector<std::string>{"Delete payment Cheq# 12345678?"});
    ASSERT_TRUE(deleted.deleted) << deleted.message;
    EXPECT_EQ(deleted.message, "Payment 12345678 has been deleted.");
    // The row stays in the table and is only marked; the list below leaves it out.
    EXPECT_EQ(Stored(records::Spayment)[0][0], '*');
    // The 100 goes back to 90 days, where the credit of 30 is set against it: 100 - 30 = 70. The
    // total is again 70 as at the start, but the 40 at 60 days does not return to its bucket.
    EXPECT_EQ(Buckets("000001"), (std::vector<double>{0, 0, 0, 70}))
        << "the same balance, back where it was paid";
    // The supplier record held in memory has to show the new balance too, not just the one in the
    // table.
    EXPECT_EQ(records::Supplier.get(core::MasterRecord, "DAYS90"), Money(70));
    EXPECT_DOUBLE_EQ(LedgerCell("3110", 12), 0);
    EXPECT_DOUBLE_EQ(LedgerCell("2110", 12), 0);
    EXPECT_TRUE(payables::PaymentLines("000001", 0).empty());
    EXPECT_FALSE(core::IsFileOpen(core::kUpdateLockFile));
}

TEST_F(SupplierPayments, ANegativeOrZeroAmountIsSavedWithItsSign) {
    ASSERT_TRUE(payables::SaveSupplierPayment(Entry("GLASSWORKS", "-25.50")).saved);
    ASSERT_TRUE(payables::SaveSupplierPayment(Entry("GLASSWORKS", "")).saved);
    // Taking off -25.50 adds 25.50 to the 90 days bucket, and the ledger rises likewise. The empty
    // amount is stored as 0.00 and changes nothing.
    EXPECT_EQ(Buckets("000002"), (std::vector<double>{10, 0, 0, 25.5}));
    EXPECT_DOUBLE_EQ(LedgerCell("3110", 12), 25.5);
    EXPECT_DOUBLE_EQ(LedgerCell("2110", 12), 25.5);
    // The amount begins at column 23, after the deletion mark, date, code and cheque number.
    EXPECT_EQ(Stored(records::Spayment)[0].substr(23, 10), "    -25.50");
    EXPECT_EQ(Stored(records::Spayment)[1].substr(23, 10), "      0.00");
}

TEST_F(SupplierPayments, APaymentInAClosedPeriodIsSavedButNotDeleted) {
    // Saving does not look at whether the period is closed; deleting does, and leaves the row
    // unmarked.
    ASSERT_TRUE(payables::SaveSupplierPayment(Entry("FRAMECO", "5", "30-06-2025")).saved);
    const auto lines = payables::PaymentLines("000001", 0);
    ASSERT_EQ(lines.size(), 1u);
    const auto r = Delete("FRAMECO", lines[0]);
    EXPECT_FALSE(r.deleted);
    EXPECT_EQ(r.message, "Closed Period!");
    EXPECT_EQ(Stored(records::Spayment)[0][0], ' ');
}

TEST_F(SupplierPayments, SaveChecksGiveTheLastFailingMessageAndWriteNothing) {
    struct Case {
        const char* key;
        const char* date;
        const char* amount;
        int level;
        const char* message;
    };
    // The checks run on after a failure and the last message stays: a bad date hides an unknown
    // supplier, and missing access hides both. Level 4 is refused where 1 and 3 pass. The amount
    // has to fit ten characters with its two decimals: 1234567.89 just does, 123456789.00 does
    // not.
    const Case cases[] = {
        {"", "", "100", 4, "You have No Access to this function!"},
        {"NOBODY", "10-12-2026", "100", 1, "Customer Not Found!"},
        {"", "10-12-2026", "100", 1, "Customer Not Found!"},
        {"FRAMECO", "  ", "100", 1, "You must specify a Valid Date!"},
        {"NOBODY", "", "100", 3, "You must specify a Valid Date!"},
        {"FRAMECO", "10-12-2026", "123456789", 1, "Amount too large!"},
        {"FRAMECO", "10-12-2026", "1234567.89", 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "/" + c.date + "/" + c.amount);
        core::UserLevel = c.level;
        const auto r = payables::SaveSupplierPayment(Entry(c.key, c.amount, c.date));
        if (*c.message) {
            EXPECT_FALSE(r.saved);
            EXPECT_EQ(r.message, c.message);
        } else {
            EXPECT_TRUE(r.saved) << r.message;
        }
        // The lock must be free after a refusal as well as after a save.
        EXPECT_FALSE(core::IsFileOpen(core::kUpdateLockFile));
    }
    EXPECT_EQ(Stored(records::Spayment).size(), 1u) << "only the amount that fits was saved";
    // The refused payments left no trace in the ledger either.
    EXPECT_DOUBLE_EQ(LedgerCell("3110", 12), -1234567.89);
}

TEST_F(SupplierPayments, DeleteStopsAtItsFirstFailingCheck) {
    ASSERT_TRUE(payables::SaveSupplierPayment(Entry("FRAMECO", "100")).saved);
    const std::string line = payables::PaymentLines("000001", 0).at(0);
    std::string closedLine = line;
    // Only the date in the text changes; the stored payment keeps its open date. That the delete
    // is refused even so shows that the period is judged from the line.
    closedLine.replace(9, 10, "30-06-2025");
    struct Case {
        int level;
        const char* key;
        std::string line;
        bool answer;
        const char* message;
    };
    // Unlike saving, deleting reports the first failure. The cases follow the order of the checks:
    // access, selected line, supplier, closed period, and last the question. Answering no gives an
    // empty message.
    const Case cases[] = {
        {4, "NOBODY", "", true, "You have No Access to this function!"},
        {3, "NOBODY", "", true, "No payment has been selected!"},
        {3, "NOBODY", closedLine, true, "Supplier not selected!"},
        {3, "", line, true, "Supplier not selected!"},
        {3, "FRAMECO", closedLine, true, "Closed Period!"},
        {3, "FRAMECO", line, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        core::UserLevel = c.level;
        std::vector<std::string> questions;
        const auto r = payables::DeleteSupplierPayment(
            c.key, c.line, testing_support::Answering(c.answer ? core::vbYes : core::vbNo, &questions));
        EXPECT_FALSE(r.deleted);
        EXPECT_EQ(r.message, c.message);
        // Holds because the one case that answers no is also the one that gets as far as the
        // question.
        EXPECT_EQ(!questions.empty(), !c.answer);
    }
    EXPECT_EQ(Stored(records::Spayment)[0][0], ' ');
    // Still the credit left by the payment of 100, so no refused delete gave anything back.
    EXPECT_EQ(Buckets("000001"), (std::vector<double>{-30, 0, 0, 0}));
}

TEST_F(SupplierPayments, ListsTheNewestPaymentsOfTheSupplierOnly) {
    // SetUp left the tables open; they are closed before Spayment is replaced.
    core::CloseAllTables();
    payments = {
        PaymentRow("20261101", "000001", "00000010", 1), PaymentRow("20261201", "000001", "00000012", 2),
        PaymentRow("20261201", "000001", "00000011", 3), PaymentRow("20261130", "000002", "00000099", 4),
        PaymentRow("20261205", "000000", "00000098", 5)};
    MakeTable(records::Spayment, payments);
    OpenTables();
    const auto all = payables::PaymentLines("000001", 0);
    ASSERT_EQ(all.size(), 3u);
    // The newest date comes first. Of the two payments on 1 December cheque 12 stands before 11,
    // and the rows of the other supplier codes do not appear.
    EXPECT_EQ(all[0].substr(0, 19), "00000012 01-12-2026");
    EXPECT_EQ(all[1].substr(0, 19), "00000011 01-12-2026");
    EXPECT_EQ(all[2].substr(0, 19), "00000010 01-11-2026");
    EXPECT_EQ(all[0].substr(19, 12), "       2.00 ");
    // The number at the end is the row's place in the table, not in the list: the first line shown
    // is record 2.
    EXPECT_EQ(all[0].substr(62), " 2");
    EXPECT_EQ(all[2].substr(63), "1");
    // The second argument limits the number of lines; zero or a negative number sets no limit.
    EXPECT_EQ(payables::PaymentLines("000001", 2).size(), 2u);
    EXPECT_EQ(payables::PaymentLines("000001", -1).size(), 3u);
    EXPECT_EQ(payables::PaymentLines("000003", 0).size(), 0u);
}

TEST_F(SupplierPayments, ALineWhosePaymentChangedIsNotReversed) {
    core::CloseAllTables();
    payments = {PaymentRow("20261201", "000001", "00000011", 30),
                PaymentRow("20261202", "000001", "00000012", 40)};
    MakeTable(records::Spayment, payments);
    OpenTables();
    const auto lines = payables::PaymentLines("000001", 0);
    ASSERT_EQ(lines.size(), 2u);
    // The number of the first line now holds another payment, as after a pack.
    std::string moved = lines[0];
    // Record 1 holds cheque 00000011, while the line says 00000012. The number alone would reverse
    // the wrong payment, so the row is compared with the line first, and lineStale reports the
    // mismatch.
    moved.replace(63, std::string::npos, "1");
    auto r = Delete("FRAMECO", moved);
    EXPECT_FALSE(r.deleted);
    EXPECT_TRUE(r.lineStale);
    EXPECT_EQ(r.message, "Payment 00000012 not found! Payment not deleted!");
    std::string nowhere = lines[0];
    // The table has two rows, so record 17 does not exist; the message is the same.
    nowhere.replace(63, std::string::npos, "17");
    EXPECT_EQ(Delete("FRAMECO", nowhere).message, "Payment 00000012 not found! Payment not deleted!");
    ASSERT_TRUE(Delete("FRAMECO", lines[0]).deleted);
    // The row is marked deleted by now. A second reversal would add the 40 again, and the 70 at 90
    // days below (30 + 40) shows it was added once.
    r = Delete("FRAMECO", lines[0]);
    EXPECT_FALSE(r.deleted) << "deleted once only";
    EXPECT_EQ(Buckets("000001"), (std::vector<double>{0, 0, 40, 70}));
    EXPECT_DOUBLE_EQ(LedgerCell("3110", 12), 40);
    EXPECT_FALSE(core::IsFileOpen(core::kUpdateLockFile));
}

TEST_F(SupplierPayments, TwoDesksAPaymentSavedMeanwhileStaysInTheBuckets) {
    // The tables are closed before the second process starts, and each side then opens its own.
    core::CloseAllTables();
    table_tests::Signal holding, waiting;
    table_tests::Child other([&] {
        core::CodeBaseHandle = table::code4initVB();
        OpenTables();
        // The other desk takes the lock before it signals, so the save below is sure to find it
        // held.
        core::LockUpdates();
        holding.raise();
        waiting.waitFor();
        // This desk's own payment, saved while the first desk waits for the lock.
        core::SelectTag(1, 1);
        core::FindRecord("000001", 1);
        // The record number is kept for writing the changed row back to its place.
        const long recordNo = table::d4recNoLow(core::Slot(1));
        core::MasterRecord = core::RecordBuffer;
        // Takes 10 off the 60 days bucket, from 40 to 30. The row is moved into MasterRecord for
        // this and back into RecordBuffer to be written.
        core::AgeBuckets(-10, 2, core::kSupplierParty);
        core::RecordBuffer = core::MasterRecord;
        core::WriteRecord(1, recordNo);
        // Closing the lock file releases the lock, and the waiting save goes on.
        core::CloseFile(core::kUpdateLockFile);
        return 0;
    });
    holding.waitFor();
    OpenTables();
    // Has to be set before the save: it signals when the save starts to wait, and the other desk
    // goes on only after that signal.
    core::SetLockWaitObserver([&] { waiting.raise(); });
    ASSERT_TRUE(payables::SaveSupplierPayment(Entry("FRAMECO", "5")).saved);
    EXPECT_EQ(other.wait(), 0);
    // 30 comes from the other desk and 25 from this one. A save that kept the supplier as read
    // before the lock would put 40 back and lose the other payment.
    EXPECT_EQ(Buckets("000001"), (std::vector<double>{0, 0, 30, 25}));
}

TEST_F(SupplierPayments, TwoDesksALineTheOtherDeletedIsRefused) {
    ASSERT_TRUE(payables::SaveSupplierPayment(Entry("FRAMECO", "100")).saved);
    const std::string line = payables::PaymentLines("000001", 0).at(0);
    core::CloseAllTables();
    table_tests::Child other([&] {
        core::CodeBaseHandle = table::code4initVB();
        OpenTables();
        return Delete("FRAMECO", line).deleted ? 0 : 1;
    });
    // The rest makes sense only if the other desk really deleted the payment, so the test stops
    // here if not.
    ASSERT_EQ(other.wait(), 0);
    OpenTables();
    const auto r = Delete("FRAMECO", line);
    EXPECT_FALSE(r.deleted);
    // The cheque number is padded to its eight characters, which gives the extra blanks before
    // "not".
    EXPECT_EQ(r.message, "Payment 100200   not found! Payment not deleted!");
    // The 100 was given back once, by the other desk: from a credit of 30 to 70.
    EXPECT_EQ(Buckets("000001"), (std::vector<double>{0, 0, 0, 70}));
    EXPECT_DOUBLE_EQ(LedgerCell("2110", 12), 0);
}

} // namespace
