/*
 * Checks saving and deleting ledger accounts by the message returned and by what is left on disk.
 * Each case gets a new data folder with the same chart, one posting and one expense, runs a save
 * or delete, closes the desk's tables and reads genled back through a separate engine session,
 * both by record number and through its index tags. Further tests cover the levels refused by a
 * message box, a save that must wait for another desk's update lock, and the wording of the type
 * label.
 */
#include "main/ledger/ledger_accounts.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

#include "core/formats.h"
#include "core/numbered_files.h"
#include "core/tests/other_desk.h"
#include "core/update_lock.h"
#include "ledger_fixture.h"
#include "testing/child_process.h"
#include "testing/engine_messages.h"

using ledger_tests::AccountRow;
using ledger_tests::ExpenseRow;
using ledger_tests::PostingRow;
using records::Genled;

namespace {

// The chart of the cases: 6110 carries cells and is a posting's ledger 1, 6120 only a posting's
// ledger 2, 6130 charged by an expense; 1040 and 6140 are used by nothing.
std::vector<std::string> Chart() {
    std::string rent = AccountRow("6110", "Rent");
    records::Put(rent, records::GenledCellPosition(1, 11), "      250.00");
    records::Put(rent, records::GenledCellPosition(3, 7), "       -1.50");
    // Record order matters: the cases reach rows by index, [1] for 1020, [2] for 1040, [6] for
    // 6110 and [9] for 6140, and the two-desk test goes to record 7 for 6110. Add new accounts at
    // the end.
    return {AccountRow("1000", "EQUITY"),   AccountRow("1020", "Retained Profits"),
            AccountRow("1040", "Drawings"), AccountRow("2110", "Cash at Bank"),
            AccountRow("4000", "INCOME"),   AccountRow("4910", "Closing Stock"),
            rent,                           AccountRow("6120", "Bank Fees"),
            AccountRow("6130", "Stationery"), AccountRow("6140", "Cleaning")};
}

class LedgerAccounts : public ledger_tests::LedgerTest {
  protected:
    // A data folder of its own for one case, genled open in slot 7 as the screen holds it.
    void UseFreshFolder() {
        // Static, so the number goes on rising across the tests of one process and no folder name
        // comes up twice.
        static int n = 0;
        core::CloseAllTables();
        const auto path = folder.path() / ("case" + std::to_string(++n));
        std::filesystem::create_directory(path);
        // The trailing slash is needed because table names are joined straight on to DataFolder.
        core::DataFolder = path.string() + "/";
        core_tests::MakeCatalogueTable(core::DataFolder, Genled, Chart());
        core_tests::MakeCatalogueTable(core::DataFolder, records::Posting,
                                       {PostingRow("20261105", "T", "6110", "6120", "     50.00")});
        core_tests::MakeCatalogueTable(core::DataFolder, records::Expense,
                                       {ExpenseRow("20261110", "6130", "    110.00", "     10.00")});
        core::OpenTable("genled", ledger::kGenledSlot, "CODE", ledger::kGenledCodeTagSlot);
    }
    // Reads by record number, so deleted rows come back too, with '*' as their first character. A
    // table that does not open gives an empty list, and a record that cannot be read gives a
    // placeholder; neither can match an expected chart.
    std::vector<std::string> StoredHere(const records::Layout& layout) {
        std::vector<std::string> rows;
        table::Code4* cb = table::code4initVB();
        table::Data4* d = table::d4open(cb, core::DataFolder + layout.name());
        for (long r = 1; d && r <= table::d4recCount(d); ++r)
            rows.push_back(table::d4go(d, r) == 0 ? table::d4recordLow(d) : "(unreadable)");
        table::code4initUndo(cb);
        return rows;
    }
    // Walks the index in tag order and takes the four characters after the delete flag. It returns
    // nothing if the table or its index fails to open, which the callers notice since their charts
    // are not empty.
    std::vector<std::string> CodesUnder(const std::string& tag) {
        std::vector<std::string> keys;
        table::Code4* cb = table::code4initVB();
        table::Data4* d = table::d4open(cb, core::DataFolder + "genled");
        if (d && table::i4open(d, core::DataFolder + "genled")) {
            table::d4tagSelect(d, table::d4tag(d, tag));
            for (int rc = table::d4top(d); rc == 0; rc = table::d4skip(d, 1))
                keys.push_back(table::d4recordLow(d).substr(1, 4));
        }
        table::code4initUndo(cb);
        return keys;
    }
};

// An empty `change` means the chart must be stored exactly as made, which is how the refused cases
// prove that nothing was written. `description` is not used by a delete.
struct AccountCase {
    const char* what;
    bool save; // else delete
    std::string code;
    std::string description;
    int level;
    std::string message;
    // The chart as stored afterwards, from the chart as made (record order).
    std::function<void(std::vector<std::string>&)> change;
};

// Position 6 counts from 1, past the delete flag and the four-digit code. Padding to 32 blanks
// whatever is left of a longer old name.
void Rename(std::vector<std::string>& rows, size_t i, const std::string& name) {
    records::Put(rows[i], 6, core::PadRight(name, 32));
}

// The messages also fix the order of the checks: level 2 saving the protected 4910 is told it has
// no access, so the level is tested before the code's protection.
TEST_F(LedgerAccounts, SavesAndDeletesAsTheirChecksAllow) {
    const std::vector<AccountCase> cases = {
        {"a short code is made 4 digits and appended with blank cells", true, "12", "Petty Cash", 1,
         "Information Saved", [](auto& rows) { rows.push_back(AccountRow("0012", "Petty Cash")); }},
        {"a rename keeps the month cells", true, "6110", "Office Rent", 1, "Information Saved",
         [](auto& rows) { Rename(rows, 6, "Office Rent"); }},
        {"a save-protected code may not be renamed", true, "2110", "Cheque Account", 1, "Protected Account!", {}},
        {"a long description is cut to 32", true, "6140", "Cleaning and Rubbish Removal Services Ltd", 1,
         "Information Saved", [](auto& rows) { Rename(rows, 9, "Cleaning and Rubbish Removal Ser"); }},
        {"a save-protected code", true, "4910", "Stock", 1, "Protected Account!", {}},
        {"1020 may be saved", true, "1020", "Retained Earnings", 1, "Information Saved",
         [](auto& rows) { Rename(rows, 1, "Retained Earnings"); }},
        {"a code reading 0", true, "AB", "Letters", 1, "Must have a code!", {}},
        {"level 3 may not save", true, "6140", "Cleaning", 3, "You have No Access to this function!", {}},
        {"level 2 may not save a protected code either", true, "4910", "x", 2,
         "You have No Access to this function!", {}},
        {"an unused account is deleted", false, "1040", "", 1, "Ledger deleted!",
         [](auto& rows) { rows[2][0] = '*'; }},
        {"a delete-protected code", false, "1020", "", 1, "Protected Ledger!", {}},
        {"a missing account", false, "9999", "", 1, "Ledger does not exist!", {}},
        {"used as ledger 1", false, "6110", "", 1, "Transactions are present for the Ledger!", {}},
        {"used only as ledger 2", false, "6120", "", 1, "Transactions are present for the Ledger!", {}},
        {"charged by an expense", false, "6130", "", 1, "Transactions are present for the Ledger!", {}},
        {"level 3 may delete", false, "6140", "", 3, "Ledger deleted!", [](auto& rows) { rows[9][0] = '*'; }},
        {"a short code is made 4 digits", false, "1040", "", 1, "Ledger deleted!",
         [](auto& rows) { rows[2][0] = '*'; }},
    };
    for (const AccountCase& c : cases) {
        SCOPED_TRACE(c.what);
        UseFreshFolder();
        core::UserLevel = c.level;
        const std::string message = c.save ? ledger::SaveLedgerAccount(c.code, c.description)
                                           : ledger::DeleteLedgerAccount(c.code);
        EXPECT_EQ(message, c.message);
        std::vector<std::string> expected = Chart();
        if (c.change) c.change(expected);
        core::CloseAllTables();
        EXPECT_EQ(StoredHere(Genled), expected);
        // The CODE tag should hold undeleted accounts only, in code order. A saved 0012 is stored
        // last as record 11 but comes first here; a deleted 1040 drops out, leaving nine codes.
        std::vector<std::string> live;
        for (const std::string& row : expected)
            if (row[0] == ' ') live.push_back(row.substr(1, 4));
        std::sort(live.begin(), live.end());
        EXPECT_EQ(CodesUnder("CODE"), live);
        EXPECT_EQ(CodesUnder("NAME").size(), live.size());
        // Holds for refusals as well as successes: no way out of a save or delete may leave the
        // update lock file open.
        EXPECT_FALSE(core::IsFileOpen(core::kUpdateLockFile));
    }
}

// Unlike the other refusals, this one is shown in a message box and the returned text is empty.
// The box is expected before the call and verified per level, so a box missing at level 4 cannot
// be hidden by level 5.
TEST_F(LedgerAccounts, LevelsFourAndFiveMayNotDelete) {
    testing_support::EngineMessages ui;
    for (int level : {4, 5}) {
        UseFreshFolder();
        core::UserLevel = level;
        ui.ExpectMsgBox("You have No Access to this function!");
        EXPECT_EQ(ledger::DeleteLedgerAccount("6140"), "");
        ui.VerifyAllShown();
        core::CloseAllTables();
        EXPECT_EQ(StoredHere(Genled), Chart());
    }
}

TEST_F(LedgerAccounts, ASaveWaitsForTheUpdateLockAndKeepsWhatTheOtherDeskPosted) {
    UseFreshFolder();
    const std::string posted = core::DataFolder + "posted";
    table_tests::Signal held, waiting;
    // Another desk posts to 6110 under the lock, holding it until this desk's save waits for it.
    table_tests::Child other([&] {
        core::LockUpdates();
        held.raise();
        waiting.waitFor();
        table::Code4* cb = table::code4initVB();
        table::Data4* d = table::d4open(cb, core::DataFolder + "genled");
        // Exit codes tell the failures apart: 1 when genled or its record 7 cannot be reached, 2
        // when the write fails.
        if (!d || table::d4go(d, 7) != 0) return 1;
        std::string record = table::d4recordLow(d);
        records::Put(record, records::GenledCellPosition(1, 12), "       75.00");
        table::d4recordLow(d) = record;
        const int written = table::d4writeVB(d, 7);
        table::code4initUndo(cb);
        // Said while the lock is still held: the save that waits for it cannot come first.
        std::ofstream(posted) << "x";
        core::CloseFile(core::kUpdateLockFile); // the posting complete
        return written == 0 ? 0 : 2;
    });
    // Without this wait the save could take the lock first, and the test would not exercise the
    // waiting at all.
    held.waitFor();
    {
        core_tests::RaiseWhenWaiting tell(waiting);
        EXPECT_EQ(ledger::SaveLedgerAccount("6110", "Office Rent"), "Information Saved");
    }
    EXPECT_TRUE(std::filesystem::exists(posted)) << "the save came before the other desk's posting";
    EXPECT_EQ(other.wait(), 0);
    core::CloseAllTables();
    const std::string stored = StoredHere(Genled)[6];
    // The 75.00 survives only if the save works from the record as it stands after the lock is
    // obtained; writing back a copy read earlier would restore the blank cell. The older 250.00
    // and the new name show that both desks' changes ended up in one record.
    EXPECT_EQ(records::Mid(stored, records::GenledCellPosition(1, 12), 12), "       75.00");
    EXPECT_EQ(records::Mid(stored, records::GenledCellPosition(1, 11), 12), "      250.00");
    EXPECT_EQ(core::TrimRight(Genled.get(stored, "NAME")), "Office Rent");
}

// A two-digit code gets the word Undefined, while a five-digit one leaves the kind blank and only
// the full stop follows.
TEST_F(LedgerAccounts, TheTypeLabelNamesTheKindOfTheCode) {
    EXPECT_EQ(ledger::LedgerTypeLabel("2110"), "Ledger type is Asset (Balance Sheet).");
    EXPECT_EQ(ledger::LedgerTypeLabel("12"), "Ledger type is Undefined.");
    EXPECT_EQ(ledger::LedgerTypeLabel("10000"), "Ledger type is .");
}

} // namespace
