/*
 * Checks saving and deleting customers in real tables on disk: which record a save goes to, what
 * it may change, when it is refused, and what happens when another process writes in between. A
 * test makes the tables with Setup, builds an entry with Shown or Typed, calls SaveCustomer or
 * DeleteCustomer, and reads the outcome back with Stored through a separate handle. The open
 * tables sit in fixed slots of core::DataHandles, so a loop closes them before it makes the files
 * of the next case. Processes take turns through the update lock file.
 */
#include "main/customers/customer_save.h"

#include <sys/stat.h>

#include <functional>

#include "core/formats.h"
#include "core/numbered_files.h"
#include "core/record_merge.h"
#include "core/table_access.h"
#include "core/tests/other_desk.h"
#include "core/update_lock.h"
#include "customer_fixture.h"
#include "platform/table/change_record.h"
#include "platform/table/sharing.h"
#include "platform/ui/vb.h"
#include "records/adjust.h"
#include "records/custadd.h"
#include "records/invoice.h"
#include "records/receipt.h"
#include "records/reps.h"
#include "testing/answers.h"
#include "testing/child_process.h"
#include "testing/engine_messages.h"
#include "testing/foreign_write.h"

using customer_tests::CustomerRow;
using customer_tests::Fields;
using customers::CustomerEntry;
using records::Customer;
using testing_support::Record;

namespace {

// The customer tables and the three transaction tables, opened as the editor opens them.
class CustomerSave : public customer_tests::CustomerTest {
  protected:
    // An argument left out gives an empty table rather than a missing one. Only the customer,
    // additions and reps tables are opened here; the three transaction tables are just made.
    void Setup(const std::vector<std::string>& customers, const std::vector<std::string>& additions = {},
               const std::vector<std::string>& invoices = {},
               const std::vector<std::string>& adjustments = {},
               const std::vector<std::string>& receipts = {}) {
        Make(Customer, customers);
        Make(records::CustAdd, additions);
        Make(records::Reps, {Record(records::Reps, {{"CODE", "  1"}, {"NAME", "Jo Citizen"}})});
        Make(records::Invoice, invoices);
        Make(records::Adjust, adjustments);
        Make(records::Receipt, receipts);
        OpenTables();
    }
    // Static and without use of the fixture's members, so a child process can call it to get
    // handles of its own. A failed assertion in it leaves this function only, not the calling
    // test.
    static void OpenTables() {
        core::OpenTable("customer", 1, "CODE", 1);
        // One open table serves five orders: CODE in tag slot 1 and these four in slots 21 to 24.
        // The hidden write test later selects SEARCHKEY by its slot 21.
        for (auto [name, slot] :
             {std::pair{"SEARCHKEY", 21}, {"HEADOFFICE", 22}, {"REPCODE", 23}, {"POSTCODE", 24}})
            ASSERT_TRUE(core::TakeTag(1, name, slot));
        core::OpenTable("CustAdd", 12, "CODE", 12);
        core::OpenTable("reps", 10, "CODE", 10);
    }

    // The entry of a customer shown as the editor shows it.
    static CustomerEntry Shown(const std::string& record) {
        // The numbers are places in entry.text, paired with the field each box shows. Boxes
        // without a pair, such as the phone in box 6, stay empty unless a test fills them.
        CustomerEntry entry;
        for (auto [box, field] : {std::pair{0, "SEARCHKEY"},
                                  {1, "NAME"},
                                  {2, "ADDR1"},
                                  {5, "ADDR4"},
                                  {13, "CREDLIMIT"},
                                  {14, "HEADOFFICE"},
                                  {22, "CURRENT"},
                                  {23, "DAYS30"},
                                  {24, "DAYS60"},
                                  {25, "DAYS90"}})
            entry.text[static_cast<size_t>(box)] = core::Trim(Customer.get(record, field));
        for (int k = 0; k < 4; ++k) {
            // The figures as shown are kept beside the typed ones, so a save can tell a split
            // typed by the user from buckets moved elsewhere. For SMITH they are 100, 0, 0 and 0
            // with a total of 100.
            entry.shownBuckets[static_cast<size_t>(k)] =
                core::FieldVal10(record, records::kCustomerBucketPositions[k]);
            entry.shownTotal += entry.shownBuckets[static_cast<size_t>(k)];
        }
        // A blank TRADE in an older record shows as no tick, and the next save stores it as N.
        entry.trade = Customer.get(record, "TRADE") == "T";
        return entry;
    }
    // Neither this nor Shown sets loadedRecord. An entry made here has just its search key to lead
    // the save to a stored customer.
    static CustomerEntry Typed(const std::string& key, const std::string& name) {
        CustomerEntry entry;
        entry.text[0] = key;
        entry.text[1] = name;
        return entry;
    }

    // In the tests ui::vbYes still means the namespace, because the lookup of a name before ::
    // skips data members.
    testing_support::EngineMessages ui;
};

// Four amounts of ten characters each, counted from 0 at place 404: CURRENT, DAYS30, DAYS60 and
// DAYS90.
std::string Buckets(const std::string& record) {
    return record.substr(404, 40);
}

TEST_F(CustomerSave, SavesTheCustomerOfTheWholeSearchKeyOrANewOne) {
    const std::string smith =
        CustomerRow("000001", "SMITH", {{"NAME", "Smith Art"}, {"CURRENT", "    100.00"}});
    // An empty code stands for a refused save, and recordNo is then not read. A message alone does
    // not mean refusal: the credit limit warning comes with a saved record.
    struct Case {
        const char* what;
        std::vector<std::string> customers;
        std::function<CustomerEntry()> entry;
        int level;
        std::string message;
        std::string code; // the code saved; empty when nothing may be written
        long recordNo;    // where the customer stands afterwards
        long count;       // customer records afterwards
    } cases[] = {
        {"first customer of an empty table",
         {},
         [] { return Typed("KEW", "Kew Framing"); },
         1,
         "Information Saved!",
         "000001",
         1,
         1},
        {"a free record is reused",
         {CustomerRow("000001", "A"), CustomerRow("000000", "OLD"), CustomerRow("000002", "B")},
         [] { return Typed("KEW", "Kew Framing"); },
         1,
         "Information Saved!",
         "000003",
         2,
         3},
        {"three letters of a stored key make a new customer",
         {smith},
         [] { return Typed("SMI", "Smithers"); },
         1,
         "Information Saved!",
         "000002",
         2,
         2},
        {"the stored customer of the key is rewritten",
         {smith},
         [&] {
             // The unchanged key leads back to SMITH, so code and record number stay and no record
             // is added.
             CustomerEntry e = Shown(smith);
             e.text[1] = "Smith Art Gallery";
             return e;
         },
         1,
         "Information Saved!",
         "000001",
         1,
         1},
        {"89.50 + 10.50 of 100.00",
         {smith},
         [&] {
             // Box 22 is CURRENT and box 25 is DAYS90. The balance may be spread anew over the
             // buckets as long as the sum stays 100.00.
             CustomerEntry e = Shown(smith);
             e.text[22] = "89.50";
             e.text[25] = "10.50";
             return e;
         },
         1,
         "Information Saved!",
         "000001",
         1,
         1},
        {"33.33 + 33.33 + 33.34 of 100.00",
         {smith},
         [&] {
             // A split into thirds puts the odd cent in one bucket, and the sum is still 100.00 to
             // the cent.
             CustomerEntry e = Shown(smith);
             e.text[22] = "33.33";
             e.text[23] = "33.33";
             e.text[24] = "33.34";
             return e;
         },
         1,
         "Information Saved!",
         "000001",
         1,
         1},
        {"a changed total",
         {smith},
         [&] {
             // 90.00 against the 100.00 shown leaves 10.00 unaccounted for, so nothing may be
             // written.
             CustomerEntry e = Shown(smith);
             e.text[22] = "90.00";
             return e;
         },
         1,
         "Customer Total has been changed!",
         "",
         1,
         1},
        {"an amount in a new customer's bucket",
         {},
         [] {
             // A new customer starts from a total of nothing, so an opening 5 counts as a changed
             // total and the table stays empty.
             CustomerEntry e = Typed("KEW", "Kew");
             e.text[23] = "5";
             return e;
         },
         1,
         "Customer Total has been changed!",
         "",
         0,
         0},
        {"no search key and a wrong head office: the last check speaks",
         {smith},
         [] {
             // Two checks fail here, the blank key and a head office that is not stored. One
             // message comes back, that of the later check, so the order of the checks decides
             // what the user reads.
             CustomerEntry e = Typed(" ", "Nobody");
             e.text[14] = "77";
             return e;
         },
         1,
         "Head Office Code does not exist!",
         "",
         1,
         1},
        {"no search key", {smith}, [] { return Typed("", "Nobody"); }, 1, "Need Searchkey!", "", 1, 1},
        {"level 2 types a limit for a new customer",
         {smith},
         [] {
             // Level 2 may add a customer but not set its limit: the message warns, and the
             // customer is stored all the same.
             CustomerEntry e = Typed("KEW", "Kew");
             e.text[13] = "5000";
             return e;
         },
         2,
         "No POWER to change Credit Limit!",
         "000002",
         2,
         2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Setup(c.customers);
        core::UserLevel = c.level;
        // Holds each record as it is on disk before the call, so that a refused save can be shown
        // to have touched none of them.
        const std::vector<std::string> before = [&] {
            std::vector<std::string> records;
            for (long n = 1; n <= StoredCount(Customer); ++n)
                records.push_back(Stored(Customer, n));
            return records;
        }();
        const customers::CustomerSaveResult result = customers::SaveCustomer(c.entry());
        EXPECT_EQ(result.message, c.message);
        EXPECT_EQ(StoredCount(Customer), c.count);
        if (c.code.empty()) {
            EXPECT_FALSE(result.saved);
            for (size_t n = 0; n < before.size(); ++n)
                EXPECT_EQ(Stored(Customer, static_cast<long>(n + 1)), before[n]);
        } else {
            EXPECT_TRUE(result.saved);
            EXPECT_EQ(result.code, c.code);
            const std::string saved = Stored(Customer, c.recordNo);
            EXPECT_EQ(Customer.get(saved, "CODE"), c.code);
            // Stored keys are ten characters wide. SMI padded to that width is not SMITH, which is
            // why the short key gets a record of its own although a seek on its three letters
            // would match.
            EXPECT_EQ(Customer.get(saved, "SEARCHKEY"), core::PadRight(c.entry().text[0], 10));
        }
        // Accepted or refused, the save must let go of the lock, or the next desk to save would be
        // left waiting.
        EXPECT_FALSE(core::IsFileOpen(core::kUpdateLockFile));
        // The next Setup makes the same files afresh, so no handle may stay open on the old ones.
        core::CloseAllTables();
    }
}

TEST_F(CustomerSave, BucketsAndLimitAreWrittenAsTheRulesSay) {
    const std::string smith =
        CustomerRow("000001", "SMITH", {{"CURRENT", "    100.00"}, {"CREDLIMIT", "2000"}});
    Setup({smith});
    CustomerEntry split = Shown(smith);
    split.text[22] = "33.33";
    split.text[23] = "33.33";
    split.text[24] = "33.34";
    ASSERT_TRUE(customers::SaveCustomer(split).saved);
    EXPECT_EQ(Buckets(Stored(Customer, 1)), "     33.33     33.33     33.34      0.00");

    // Below level 1 the stored limit stays and the box shows it again.
    core::UserLevel = 2;
    // Shown again from disk, because the first save moved the buckets. An entry made from smith
    // would still show 100.00 in CURRENT.
    CustomerEntry entry = Shown(Stored(Customer, 1));
    entry.text[13] = "9000";
    const customers::CustomerSaveResult result = customers::SaveCustomer(entry);
    EXPECT_EQ(result.message, "No POWER to change Credit Limit!");
    EXPECT_EQ(result.creditLimitBox, "2000");
    EXPECT_EQ(Customer.get(Stored(Customer, 1), "CREDLIMIT"), "2000 ");
    // Typing the stored limit again is no change, so level 2 gets the plain message.
    entry.text[13] = "2000";
    EXPECT_EQ(customers::SaveCustomer(entry).message, "Information Saved!");
}

TEST_F(CustomerSave, ANewRecordLeavesTheReservedPlacesBlankAndAnOldOneKeepsItsCardExpiry) {
    // An older record: a card block at 299-344 instead of the notes.
    std::string old =
        CustomerRow("000001", "OLDCARD",
                    {{"NAME", "Old Card"}, {"ONCONSIGN", "    250.00"}, {"LMCURRENT", "     12.00"}});
    // The block is 2 + 24 + 16 + 4 = 46 characters, exactly what it replaces, so the fields after
    // it keep their places. Without a * at place 298 the record is in the older layout.
    old.replace(298, 46, "04" + core::PadRight("J CITIZEN", 24) + "4111111111111111" + "0926");
    Setup({old});
    CustomerEntry typed = Typed("KEW", "Kew Framing");
    // The address has 44 characters, which the save has to cut at 40 between EMAIL and EMAIL2.
    typed.text[9] = "receivables@harbourside-frame-makers1.com.au";
    typed.text[21] = "5";
    typed.trade = true;
    typed.repIndex = 1;
    // The list entry starts with the three-character code, and that part alone ends up in REPCODE.
    typed.repEntry = "  1 Jo Citizen";
    typed.typeIndex = 7;
    typed.addressTypeIndex = 2;
    ASSERT_TRUE(customers::SaveCustomer(typed).saved);
    const std::string made = Stored(Customer, 2);
    // Asserted first, since the substr calls below throw when they start past the end of a record
    // that is too short.
    ASSERT_EQ(made.size(), 500u);
    EXPECT_EQ(made.substr(279, 1), " ");
    EXPECT_EQ(made.substr(287, 1), " ");
    EXPECT_EQ(made.substr(340, 4), "    ");
    EXPECT_EQ(made.substr(444, 50), std::string(50, ' '));
    // The * marks the newer layout. The letter after it is the address type counted from @, so
    // index 0 gives @, 1 gives A and 2 gives B.
    EXPECT_EQ(made.substr(298, 2), "*B");
    EXPECT_EQ(Customer.get(made, "EMAIL"), "receivables@harbourside-frame-makers1.co");
    EXPECT_EQ(Customer.get(made, "EMAIL2"), "m.au");
    EXPECT_EQ(Customer.get(made, "REPCODE"), "  1");
    EXPECT_EQ(Customer.get(made, "CUSTTYPE"), "07");
    EXPECT_EQ(Customer.get(made, "REPCOMM"), "   5");
    EXPECT_EQ(Customer.get(made, "TRADE") + Customer.get(made, "INACTIVE"), "T ");
    // Empty bucket boxes are stored as 0.00, not as blanks.
    EXPECT_EQ(Buckets(made), "      0.00      0.00      0.00      0.00");

    CustomerEntry shown = Shown(old);
    // Saving the older record converts its layout in place. The four characters at 340 and the
    // amounts in ONCONSIGN and LMCURRENT, which Shown does not carry, must come through from the
    // stored record.
    ASSERT_TRUE(customers::SaveCustomer(shown).saved);
    const std::string converted = Stored(Customer, 1);
    EXPECT_EQ(converted.substr(298, 2), "*@");
    EXPECT_EQ(converted.substr(340, 4), "0926");
    EXPECT_EQ(Customer.get(converted, "ONCONSIGN"), "    250.00");
    EXPECT_EQ(Customer.get(converted, "LMCURRENT"), "     12.00");
    EXPECT_EQ(Customer.get(converted, "TRADE"), "N");
}

TEST_F(CustomerSave, AccountsRecordIsMadeOnceAndKeepsItsSearchKeyAndStatementFlag) {
    Setup({CustomerRow("000001", "SMITH")},
          {Record(records::CustAdd, {{"CODE", "000001"}, {"SEARCHKEY", "SMITHOLD"}, {"EMAILSTMT", "1"}})});
    // The values are contact, phone, email and the statement flag. An empty flag keeps the stored
    // 1 here; the 0 set further down goes into a new record.
    core::CustAddFields = {"Ann Lee", "03 9555 0100", "accounts@smith.au", ""};
    CustomerEntry entry = Shown(Stored(Customer, 1));
    entry.mustCheckNotes = true;
    entry.trade = true;
    ASSERT_TRUE(customers::SaveCustomer(entry).saved);
    // The record is found by the customer's code, so it is updated rather than added. Its own key
    // stays SMITHOLD although the customer's is SMITH.
    ASSERT_EQ(StoredCount(records::CustAdd), 1);
    const std::string kept = Stored(records::CustAdd, 1);
    EXPECT_EQ(records::CustAdd.get(kept, "SEARCHKEY"), "SMITHOLD  ");
    EXPECT_EQ(records::CustAdd.get(kept, "ACCCONTACT"), core::PadRight("Ann Lee", 32));
    EXPECT_EQ(records::CustAdd.get(kept, "ACCEMAIL"), core::PadRight("accounts@smith.au", 50));
    // Three flags stand side by side from place 113. Both ticks are set in the entry and EMAILSTMT
    // was already 1, so they read 111.
    EXPECT_EQ(kept.substr(113, 3), "111");

    core::CustAddFields = {"", "", "", "0"};
    ASSERT_TRUE(customers::SaveCustomer(Typed("KEW", "Kew Framing")).saved);
    // Saving a new customer adds its accounts record in the same call, which makes two.
    ASSERT_EQ(StoredCount(records::CustAdd), 2);
    const std::string made = Stored(records::CustAdd, 2);
    EXPECT_EQ(made.substr(0, 17), Stored(Customer, 2).substr(0, 17)); // flag, code, search key
    EXPECT_EQ(made.substr(113, 3), "000");
    EXPECT_EQ(made.size(), 256u);
}

TEST_F(CustomerSave, DeleteNeedsNoBalanceAndNoTransactions) {
    // The limit lies between one and two cents: 0.01 is let through, and 0.01 + 0.01 over two
    // buckets is refused, so the sum counts and not the single bucket. A credit of 50.00 does not
    // stop the deletion.
    struct Case {
        const char* what;
        Fields customer;
        std::vector<std::string> invoices, adjustments, receipts;
        std::string code;
        bool answer;
        std::string message;
        bool deleted;
    } cases[] = {
        {"a balance of 0.01",
         {{"CURRENT", "      0.01"}},
         {},
         {},
         {},
         "000005",
         true,
         "Customer deleted!",
         true},
        {"a credit balance",
         {{"DAYS90", "    -50.00"}},
         {},
         {},
         {},
         "000005",
         true,
         "Customer deleted!",
         true},
        {"a balance of 0.02",
         {{"CURRENT", "      0.01"}, {"DAYS30", "      0.01"}},
         {},
         {},
         {},
         "000005",
         true,
         "Customer has a balance!",
         false},
        {"an invoice of the customer",
         {},
         {Record(records::Invoice, {{"INVNUM", "00000001"}, {"CUSTCODE", "000005"}})},
         {},
         {},
         "000005",
         true,
         "Transactions present!",
         false},
        {"an invoice naming it as the branch",
         {},
         {Record(records::Invoice,
                 {{"INVNUM", "00000001"}, {"CUSTCODE", "000001"}, {"BRANCHCODE", "000005"}})},
         {},
         {},
         "000005",
         true,
         "Transactions present!",
         false},
        {"an adjustment",
         {},
         {},
         {Record(records::Adjust, {{"CUSTCODE", "000005"}, {"DATE", "20240301"}})},
         {},
         "000005",
         true,
         "Transactions present!",
         false},
        {"a receipt",
         {},
         {},
         {},
         {Record(records::Receipt, {{"RECEIPTNUM", "00000001"}, {"CUSTCODE", "000005"}})},
         "000005",
         true,
         "Transactions present!",
         false},
        {"no customer shown", {}, {}, {}, {}, "", true, "Customer not selected!", false},
        {"**New** shown", {}, {}, {}, {}, "**New**", true, "Customer not selected!", false},
        {"the question answered No", {}, {}, {}, {}, "000005", false, "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The customer to delete is record 2. Customer 000001 is there so that an invoice can be
        // billed to one customer and name the other as its branch.
        Setup({CustomerRow("000001", "HEAD"), CustomerRow("000005", "BRANCH", c.customer)}, {}, c.invoices,
              c.adjustments, c.receipts);
        // The handle is remembered because a deletion that borrows slot 10 must put the very same
        // table back.
        table::Data4* reps = core::DataHandles[10];
        std::vector<std::string> questions;
        const std::string message = customers::DeleteCustomer(
            c.code, testing_support::Answering(c.answer ? ui::vbYes : ui::vbNo, &questions));
        const std::string asked = questions.empty() ? std::string() : questions.back();
        EXPECT_EQ(message, c.message);
        // A record begins with its delete flag, * when deleted and a space otherwise. The rest of
        // the record stays in the file.
        EXPECT_EQ(Stored(Customer, 2)[0], c.deleted ? '*' : ' ');
        // Only real codes begin with 0. The question is put even where a balance or a transaction
        // then stops the deletion, so those cases check its text too: 16 + 32 + 13 = 61
        // characters.
        if (!c.code.empty() && c.code[0] == '0') {
            // The stored name, 32 characters, in the question.
            EXPECT_EQ(asked.size(), 16u + 32u + 13u);
            EXPECT_TRUE(asked.starts_with("About to delete ") && asked.ends_with("!   Proceed ?")) << asked;
        }
        EXPECT_EQ(core::DataHandles[10], reps) << "the reps table of slot 10 comes back";
        // The same handle alone is not enough: the rep must still be found through the tag of the
        // slot.
        EXPECT_EQ(core::FindRecord("  1", 10), 0);
        core::CloseAllTables();
    }
}

TEST_F(CustomerSave, TheNextCustomerAfterTheHighestWasDeletedTakesItsCodeAndAccountsRecord) {
    // The accounts record of 000002 is there from the start and is still in its table after the
    // deletion.
    Setup({CustomerRow("000001", "HEAD"), CustomerRow("000002", "GONE")},
          {Record(records::CustAdd, {{"CODE", "000002"}, {"SEARCHKEY", "GONE"}, {"EMAILSTMT", "1"}})});
    ASSERT_EQ(customers::DeleteCustomer("000002", testing_support::Answering(ui::vbYes)),
              "Customer deleted!");
    core::CustAddFields = {"New Contact", "", "", ""};
    const customers::CustomerSaveResult result = customers::SaveCustomer(Typed("FRESH", "Fresh Start"));
    // A deleted record no longer counts for the last code, so 000001 plus one gives 000002 again.
    EXPECT_EQ(result.code, "000002");
    // Accounts records go by code, so the new customer takes over the one left behind: the key
    // GONE and the flag 1 stay, while the typed contact is written.
    EXPECT_EQ(StoredCount(records::CustAdd), 1);
    const std::string add = Stored(records::CustAdd, 1);
    EXPECT_EQ(records::CustAdd.get(add, "SEARCHKEY"), "GONE      ");
    EXPECT_EQ(records::CustAdd.get(add, "EMAILSTMT"), "1");
    EXPECT_EQ(core::TrimRight(records::CustAdd.get(add, "ACCCONTACT")), "New Contact");
}

TEST_F(CustomerSave, LevelsThatMayNotSaveOrDeleteWriteNothing) {
    Setup({CustomerRow("000001", "SMITH")});
    const std::string before = Stored(Customer, 1);
    core::UserLevel = 5;
    // The box has to be announced before the call that shows it.
    ui.ExpectMsgBox("You have No Access to this function!");
    EXPECT_FALSE(customers::SaveCustomer(Typed("KEW", "Kew")).saved);
    ui.VerifyAllShown();
    // Level 4 is turned away from deleting just as level 5 is. The returned text is empty because
    // the message box has already told the user.
    for (int level : {4, 5}) {
        core::UserLevel = level;
        ui.ExpectMsgBox("You have No Access to this function!");
        EXPECT_EQ(customers::DeleteCustomer("000001", testing_support::Answering(ui::vbYes)), "");
        ui.VerifyAllShown();
    }
    EXPECT_EQ(StoredCount(Customer), 1);
    EXPECT_EQ(Stored(Customer, 1), before);
}

TEST_F(CustomerSave, ASaveKeepsTheBucketsAnotherDeskMovedMeanwhile) {
    const std::string smith =
        CustomerRow("000001", "SMITH", {{"ADDR1", "1 Old Road"}, {"CURRENT", "    100.00"}});
    Setup({smith});
    // Taken before the other process writes, so its buckets are out of date by the time of the
    // save.
    const CustomerEntry shown = Shown(smith);

    // Another workstation's invoice save: under the update lock, 40.00 more in the current bucket.
    table_tests::Child other([&] {
        // The child reports through its exit code, since a test assertion failing in it would not
        // reach the parent: 1 when the record cannot be read, 2 when the write fails, 0 when all
        // went well.
        core::LockUpdates();
        table::Code4* cb = table::code4initVB();
        table::Data4* d = table::d4open(cb, folder.prefix() + "customer");
        if (!d || table::d4go(d, 1) != 0) return 1;
        std::string record = table::d4recordLow(d);
        // The new amount has the ten characters of the field, so nothing after it moves.
        record.replace(404, 10, "    140.00");
        table::d4recordLow(d) = record;
        const int written = table::d4writeVB(d, 1);
        // The table is closed before the lock is let go, so that the next desk to get the lock
        // finds the write finished.
        table::code4initUndo(cb);
        core::CloseFile(core::kUpdateLockFile); // the save complete
        return written == 0 ? 0 : 2;
    });
    ASSERT_EQ(other.wait(), 0);

    // Just the address differs from what was shown. The buckets count as untouched, and the stored
    // 140.00 wins over the 100.00 in the entry.
    CustomerEntry moved = shown;
    moved.text[2] = "2 New Road";
    ASSERT_TRUE(customers::SaveCustomer(moved).saved);
    const std::string saved = Stored(Customer, 1);
    EXPECT_EQ(core::TrimRight(Customer.get(saved, "ADDR1")), "2 New Road");
    EXPECT_EQ(Customer.get(saved, "CURRENT"), "    140.00");

    // A split typed over the figures shown is refused when the stored ones have moved.
    CustomerEntry split = shown;
    // 60.00 + 40.00 agrees with the 100.00 shown but not with the stored 140.00. The refusal
    // brings the stored figures back in storedBuckets.
    split.text[22] = "60.00";
    split.text[23] = "40.00";
    const customers::CustomerSaveResult refused = customers::SaveCustomer(split);
    EXPECT_FALSE(refused.saved);
    EXPECT_EQ(refused.message, "Customer Total has been changed!");
    ASSERT_TRUE(refused.storedBuckets.has_value());
    EXPECT_EQ((*refused.storedBuckets)[0], "140.00");
    EXPECT_EQ(Stored(Customer, 1), saved);
}

// The entry of a customer as the editor shows it, with the image it keeps for the save.
CustomerEntry Loaded(const std::string& record, CustomerEntry shown) {
    // The image is made from the entry before any edit, so what differs from it at the save is
    // this desk's change. Fill the boxes first, call this, and then type the changes.
    shown.loadedRecord = customers::CustomerRecordOf(record, shown);
    return shown;
}

TEST_F(CustomerSave, TwoDesksEditingOneCustomerKeepEachOthersChanges) {
    const std::string smith = CustomerRow(
        "000001", "SMITH", {{"PHONE1", "5550001"}, {"ADDR1", "1 Old Road"}, {"CURRENT", "    100.00"}});
    Setup({smith});
    CustomerEntry shown = Shown(smith);
    // Shown leaves box 6 empty. The number has to be in the entry before Loaded makes the image,
    // or the image would lack what both desks saw.
    shown.text[6] = "5550001";
    shown = Loaded(smith, shown);

    // This desk holds the update lock until the other desk's save waits on it.
    table_tests::Signal waiting;
    core::LockUpdates();
    table_tests::Child other([&] {
        core_tests::BecomeAnotherDesk();
        // The child opens tables of its own, as the handles it got from the parent belong to the
        // other desk.
        OpenTables();
        // Raises the signal once the save below waits for the lock, so the parent knows that the
        // two saves really overlap.
        core_tests::RaiseWhenWaiting tell(waiting);
        CustomerEntry phone = shown;
        phone.text[6] = "5550002";
        return customers::SaveCustomer(phone).saved ? 0 : 1;
    });
    waiting.waitFor();
    // From here either desk may get the lock first, and both orders must end with both changes.
    // The address entry still carries the old phone 5550001, which must not overwrite 5550002,
    // because it equals the loaded image.
    core::CloseFile(core::kUpdateLockFile);
    CustomerEntry address = shown;
    address.text[2] = "2 New Road";
    const customers::CustomerSaveResult mine = customers::SaveCustomer(address);
    ASSERT_TRUE(mine.saved) << mine.message;
    ASSERT_EQ(other.wait(), 0);

    const std::string saved = Stored(Customer, 1);
    EXPECT_EQ(core::TrimRight(Customer.get(saved, "PHONE1")), "5550002");
    EXPECT_EQ(core::TrimRight(Customer.get(saved, "ADDR1")), "2 New Road");
    EXPECT_EQ(Customer.get(saved, "CURRENT"), "    100.00");
    EXPECT_EQ(StoredCount(Customer), 1);
}

TEST_F(CustomerSave, ACustomerDeletedAtAnotherDeskIsNotWrittenBack) {
    const std::string smith = CustomerRow("000001", "SMITH", {{"ADDR1", "1 Old Road"}});
    Setup({smith});
    CustomerEntry edited = Loaded(smith, Shown(smith));
    edited.text[2] = "2 New Road";
    // Deleting from this same process is enough: the edited entry was loaded beforehand and knows
    // nothing of it.
    ASSERT_EQ(customers::DeleteCustomer("000001", testing_support::Answering(ui::vbYes)),
              "Customer deleted!");
    // This image has its delete flag set, so the comparison below also fails if the save brings
    // the record back to life.
    const std::string deleted = Stored(Customer, 1);

    const customers::CustomerSaveResult result = customers::SaveCustomer(edited);
    EXPECT_FALSE(result.saved);
    EXPECT_EQ(result.message, core::kRecordGoneMessage);
    EXPECT_EQ(Stored(Customer, 1), deleted);
    // Deleted records still count, so 1 means that no record was appended. The accounts table
    // stays empty too, so the refusal comes before anything is added there.
    EXPECT_EQ(StoredCount(Customer), 1);
    EXPECT_EQ(StoredCount(records::CustAdd), 0);
}

// Another program (a .dbf library writing the table, not its index) gives FITZROYART the search
// key ZNEWKEY during another desk's save, or right after it with the file's time put back as that
// save left it (a file server's coarse tick): no stamp shows the write. This desk, which had
// looked at the customers before, saves ZNEWKEY two seconds later with no read outside the update
// lock in between: the customer of that key is rewritten, no second one stored. With real
// processes and the real clock.
class CustomerSaveAfterAHiddenWrite : public CustomerSave, public ::testing::WithParamInterface<bool> {};

TEST_P(CustomerSaveAfterAHiddenWrite, TheCustomerOfTheRewrittenKeyIsSavedOver) {
    const bool during = GetParam();
    // ZNEWKEY belongs after all three keys, so an index still holding FITZROYART has record 2 in
    // the wrong place.
    Setup({CustomerRow("000001", "ABBOTT", {{"PHONE1", "5550001"}}),
           CustomerRow("000002", "FITZROYART", {{"NAME", "Fitzroy Art"}}),
           CustomerRow("000003", "MORRIS", {{"PHONE1", "5550003"}})});
    // The desk typed "FI" into the search key.
    ASSERT_EQ(table::d4tagSelect(core::DataHandles[1], core::TagHandles[21]), 0);
    // This lookup makes the desk read the index before the other process changes the file, so
    // whatever it remembers from it is out of date later.
    ASSERT_EQ(core::FindRecord("FI", 1), 0);

    const std::string table = folder.prefix() + "customer.dbf";
    const int searchKeyAt = Customer.field("SEARCHKEY").position;
    // An ordinary write through the table code, in contrast to the raw one. It changes a phone
    // number only, so it gives no reason to move a search key.
    auto phone = [](table::Data4* d, long recNo, const char* number) {
        if (table::d4go(d, recNo) != 0) return false;
        Customer.set(table::d4recordLow(d), "PHONE1", number);
        return table::d4writeVB(d, recNo) == 0;
    };
    table_tests::Child other([&] {
        core_tests::BecomeAnotherDesk();
        core::LockUpdates();
        table::Data4* d = table::d4open(core::CodeBaseHandle, folder.prefix() + "customer");
        if (!d || !phone(d, 1, "5550101")) return 1;
        // The raw write stands between two ordinary ones, so the last change to the file is again
        // one that a desk made. The key is padded to the ten characters of the field.
        if (during && testing_support::WriteAsAnotherProgram(table, 2, searchKeyAt, "ZNEWKEY   ") != 0)
            return 2;
        if (!phone(d, 3, "5550103")) return 3;
        core::CloseFile(core::kUpdateLockFile); // the save complete
        return 0;
    });
    ASSERT_EQ(other.wait(), 0);
    if (!during) {
        struct stat st;
        // The time is read after the other desk has finished and handed to the raw write, which
        // leaves the file stamped as that desk left it.
        ASSERT_EQ(::stat(table.c_str(), &st), 0);
        ASSERT_EQ(
            testing_support::WriteAsAnotherProgram(table, 2, searchKeyAt, "ZNEWKEY   ", true, st.st_mtim), 0);
    }

    // The clock is read after the writes, so the full settle time lies between the last of them
    // and the save.
    testing_support::WaitForTheClock(table::SettleNow() + table::kSettleNanoseconds);
    // The entry has no loaded record, so the key alone must lead to record 2. A save that went by
    // the old index would find no ZNEWKEY and append a fourth record.
    const customers::CustomerSaveResult result =
        customers::SaveCustomer(Typed("ZNEWKEY", "Fitzroy Art Gallery"));
    ASSERT_TRUE(result.saved) << result.message;
    EXPECT_EQ(StoredCount(Customer), 3) << "no second customer under ZNEWKEY";
    const std::string saved = Stored(Customer, 2);
    EXPECT_EQ(Customer.get(saved, "CODE"), "000002");
    EXPECT_EQ(Customer.get(saved, "SEARCHKEY"), "ZNEWKEY   ");
    EXPECT_EQ(core::TrimRight(Customer.get(saved, "NAME")), "Fitzroy Art Gallery");
    // The checks above show that the right customer was rewritten. The log shows how: the index
    // was found to lack record 2 under its key.
    EXPECT_NE(folder.readFile(table::kRepairLogName).find("did not hold record 2 under its SEARCHKEY key"),
              std::string::npos);
}

// Bool runs the test with false and with true. The names replace the bare parameter in the test's
// name and may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, CustomerSaveAfterAHiddenWrite, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "DuringAnotherDesksSave" : "InTheTickAfterIt";
                         });

} // namespace
