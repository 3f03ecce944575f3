#include "core/table_access.h"

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>

#include "core/browse.h"
#include "core/update_lock.h"
#include "data_folder_fixture.h"
#include "platform/table/file_io.h"
#include "platform/table/sharing.h"
#include "testing/engine_messages.h"
#include "testing/fixture_tables.h"

using core::DataHandles;
using core::FindRecord;
using core::GetRecord;
using core::LastResult;
using core::OpenTable;
using core::RecordBuffer;
using core::WriteRecord;
using testing_support::Record;

namespace {

const records::Layout kCustomer("customer", {{"CODE", 'C', 6}, {"NAME", 'C', 10}});
constexpr int kWidth = 17;
constexpr int kSlot = 1;

// " " + code + name, the record text of a live customer.
std::string Cust(const std::string& code, const std::string& name) {
    return Record(kCustomer, {{"CODE", code}, {"NAME", name}});
}

class TableAccessTest : public core_tests::DataFolderTest {
  protected:
    void SetUp() override {
        DataFolderTest::SetUp();
        // Stored out of key order, so that tag order and record order differ.
        MakeCustomerTable({Cust("000300", "GAMMA"), Cust("000100", "ALPHA"), Cust("000200", "BETA")});
    }

    void MakeCustomerTable(const std::vector<std::string>& rows, bool withIndex = true) {
        testing_support::MakeTable(folder.prefix(), kCustomer, rows);
        if (!withIndex) return;
        table::Code4* cb = table::code4initVB();
        table::code4safety(cb, 0);
        table::Data4* d = table::d4open(cb, folder.prefix() + "customer");
        ASSERT_NE(table::i4create(d, folder.prefix() + "customer", {{"CODE", "CODE", "", 0, 0}}), nullptr);
        table::code4initUndo(cb);
    }

    // Record `recNo` as stored on disk, read through a handle of its own.
    std::string StoredRecord(long recNo) {
        table::Code4* cb = table::code4initVB();
        table::Data4* d = table::d4open(cb, folder.prefix() + "customer");
        std::string rec = table::d4go(d, recNo) == 0 ? table::d4recordLow(d) : "(missing)";
        table::code4initUndo(cb);
        return rec;
    }

    table::Data4* Customer() { return DataHandles[kSlot]; }
};

TEST_F(TableAccessTest, FindRecordSeeksAlongTheTagAndFillsTheBuffer) {
    OpenTable("customer", kSlot, "CODE", 1);
    ASSERT_FALSE(ended());
    const std::string blank(kWidth, ' ');
    struct Case {
        std::string key;
        int result;
        std::string buffer;
    } cases[] = {
        {"000200", 0, Cust("000200", "BETA")},
        {"0001", 0, Cust("000100", "ALPHA")}, // a key that begins a stored key
        {"000250", 2, blank},
        {"999999", 3, blank},
    };
    for (const auto& c : cases) {
        RecordBuffer = "left over";
        EXPECT_EQ(FindRecord(c.key, kSlot), c.result) << c.key;
        EXPECT_EQ(LastResult, c.result) << c.key;
        EXPECT_EQ(RecordBuffer, c.buffer) << c.key;
    }
}

TEST_F(TableAccessTest, FindRecordWithAnEmptyKeyGivesOneWithoutSeeking) {
    OpenTable("customer", kSlot, "CODE", 1);
    ASSERT_EQ(table::d4go(Customer(), 2), 0);
    EXPECT_EQ(FindRecord("", kSlot), 1);
    EXPECT_EQ(LastResult, 1);
    EXPECT_EQ(RecordBuffer, std::string(kWidth, ' '));
    EXPECT_EQ(table::d4recNoLow(Customer()), 2);
}

TEST_F(TableAccessTest, NamesOfTablesAndTagsMatchWhateverTheirCase) {
    OpenTable("CUSTOMER", kSlot, "code", 7);
    ASSERT_FALSE(ended());
    EXPECT_NE(core::TagHandles[7], nullptr);
    EXPECT_EQ(FindRecord("000300", kSlot), 0);
}

TEST_F(TableAccessTest, GetRecordGivesTheWholeRecordWithItsDeletionFlag) {
    OpenTable("customer", kSlot, "CODE", 1);
    std::string withNul = Cust("000400", "AB");
    withNul[9] = '\0';
    core::UpdateLockHold lock;
    table::d4appendStart(Customer(), 0);
    table::d4recordLow(Customer()) = withNul;
    ASSERT_EQ(table::d4append(Customer()), 0);
    EXPECT_EQ(GetRecord(kSlot), withNul);

    ASSERT_EQ(table::d4go(Customer(), 1), 0);
    ASSERT_EQ(table::d4delete(Customer()), 0);
    std::string deleted = GetRecord(kSlot);
    EXPECT_EQ(deleted.size(), size_t(kWidth));
    EXPECT_EQ(deleted, "*" + Cust("000300", "GAMMA").substr(1));
}

TEST_F(TableAccessTest, WriteRecordStoresTheBufferAtTheRecordWidth) {
    core::UpdateLockHold update; // the steps of a save, within its update
    OpenTable("customer", kSlot, "CODE", 1);
    struct Case {
        const char* what;
        std::string buffer;
        long recNo;
        long storedAt;
        std::string stored;
    } cases[] = {
        {"short text padded", " 000100AL", 2, 2, Cust("000100", "AL")},
        {"long text cut", " 000300GAMMA-RAY-EXTRA", 1, 1, " 000300GAMMA-RAY-"},
        {"flag written as given", "*000200BETA", 3, 3, "*000200BETA      "},
        {"blank flag revives", " 000200BETA", 3, 3, Cust("000200", "BETA")},
        {"append", Cust("000050", "NEW"), 0, 4, Cust("000050", "NEW")},
    };
    for (const auto& c : cases) {
        RecordBuffer = c.buffer;
        WriteRecord(kSlot, c.recNo);
        EXPECT_FALSE(ended()) << c.what;
        EXPECT_EQ(LastResult, 0) << c.what;
        EXPECT_EQ(table::d4recNoLow(Customer()), c.storedAt) << c.what;
        EXPECT_EQ(StoredRecord(c.storedAt), c.stored) << c.what;
    }
    // The index has the appended record.
    EXPECT_EQ(FindRecord("000050", kSlot), 0);
    EXPECT_EQ(table::d4recNoLow(Customer()), 4);
}

TEST_F(TableAccessTest, RewriteInTheMiddleOfAScanContinuesAfterTheRecord) {
    // Held deny-write, as a run holds a table, the rewrites need no update: what is counted is the
    // rewrite's own reads, without an update's journal reading each record's old bytes.
    table::code4accessMode(core::CodeBaseHandle, 1);
    OpenTable("customer", kSlot, "CODE", 1);
    table::code4accessMode(core::CodeBaseHandle, 0);
    std::vector<std::string> seen;
    uint64_t reads = 0;
    for (int rc = table::d4top(Customer()); rc == 0; rc = table::d4skip(Customer(), 1)) {
        RecordBuffer = GetRecord(kSlot);
        seen.push_back(RecordBuffer.substr(1, 6));
        RecordBuffer.replace(7, 10, "SEEN      ");
        const table::IoCallCounts before = table::IoCalls();
        WriteRecord(kSlot, table::d4recNoLow(Customer()));
        reads += (table::IoCalls() - before).pread;
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"000100", "000200", "000300"}));
    // A rewrite reads the table's header at most (by a call in the second way), not the record.
    EXPECT_LE(reads, table::WritesThroughMappings(Customer()) ? 0u : 3u);
    core::CloseAllTables(); // let go of the hold
    for (long r = 1; r <= 3; ++r)
        EXPECT_EQ(StoredRecord(r).substr(7), "SEEN      ") << r;
}

TEST_F(TableAccessTest, OpeningIntoAUsedSlotKeepsTheOldTableOpen) {
    OpenTable("customer", kSlot, "CODE", 1);
    table::Data4* first = Customer();
    OpenTable("customer", kSlot, "CODE", 2);
    EXPECT_NE(Customer(), first);
    EXPECT_EQ(table::d4top(first), 0);
    EXPECT_EQ(table::d4recordLow(first), Cust("000100", "ALPHA"));
}

TEST_F(TableAccessTest, ClosingAllTablesForgetsEverySlotsHandles) {
    OpenTable("customer", kSlot, "CODE", 1);
    core::CloseAllTables();
    EXPECT_EQ(core::DataHandles[kSlot], nullptr);
    EXPECT_EQ(core::IndexHandles[kSlot], nullptr);
    EXPECT_EQ(core::TagHandles[1], nullptr);
    // The slot can be opened again as a screen does when it loads.
    OpenTable("customer", kSlot, "CODE", 1);
    EXPECT_EQ(FindRecord("000200", kSlot), 0);
}

TEST_F(TableAccessTest, SlotsEndWhereTheRunningProgramsArraysEnd) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    core::RunningProgram = core::ProgramKind::Supervisor;
    OpenTable("customer", 30, "CODE", 38);
    EXPECT_FALSE(ended());
    EXPECT_DEATH(OpenTable("customer", 31, "CODE", 1), "table slot 31 out of range");
    core::RunningProgram = core::ProgramKind::Import;
    EXPECT_DEATH(OpenTable("customer", 1, "CODE", 31), "tag slot 31 out of range");
    core::RunningProgram = core::ProgramKind::Main;
    OpenTable("customer", 32, "CODE", 39);
    EXPECT_FALSE(ended());
    EXPECT_DEATH(FindRecord("000100", 33), "table slot 33 out of range");
}

// Refuses a write open of a file whose mode grants no writing, as the system does for any user but
// root, so that the case holds when the tests run as root too.
int OpenHonouringMode(const char* path, int flags, mode_t mode) {
    struct stat st;
    if ((flags & O_ACCMODE) != O_RDONLY && ::stat(path, &st) == 0 && (st.st_mode & 0222) == 0) {
        errno = EACCES;
        return -1;
    }
    return table::DefaultFileOps().open(path, flags, mode);
}

TEST_F(TableAccessTest, WhatCannotBeOpenedIsReportedWithTheSystemsReasonAndEndsTheProgram) {
    testing_support::MakeTable(folder.prefix(), records::Layout("noindex", {{"CODE", 'C', 6}}));
    // What stands under a name where a plain file should: a rebuild would not help.
    testing_support::MakeTable(folder.prefix(), records::Layout("heldindex", {{"CODE", 'C', 6}}));
    std::filesystem::create_directory(folder.path() / "heldindex.tix");
    std::filesystem::create_symlink(folder.path() / "customer.dbf", folder.path() / "linked.dbf");
    testing_support::MakeTable(folder.prefix(), records::Layout("readonly", {{"CODE", 'C', 6}}));
    std::filesystem::permissions(folder.prefix() + "readonly.dbf", std::filesystem::perms::owner_read |
                                                                       std::filesystem::perms::group_read |
                                                                       std::filesystem::perms::others_read);
    table::FileOps honouringMode = table::DefaultFileOps();
    honouringMode.open = OpenHonouringMode;
    table::SetFileOps(honouringMode);
    struct Case {
        const char* table;
        const char* tag;
        std::string message;
    } cases[] = {
        {"missing", "CODE", "Could Not Open missing (No such file or directory)"},
        {"readonly", "CODE", "Could Not Open readonly (Permission denied)"},
        {"noindex", "CODE", "Could Not Open Index for noindex.  ReBuild Indexes from Supervisor Module!"},
        {"linked", "CODE",
         "Could Not Open linked: a symbolic link stands under linked.dbf, where only a plain file is used"},
        {"heldindex", "CODE",
         "Could Not Open Index for heldindex: a directory stands under heldindex.tix, where only a plain "
         "file is used."},
        {"customer", "NAME", "Incorrect Tag Name for customer"},
    };
    for (const auto& c : cases) {
        OpenTable("customer", 0, "CODE", 0);
        ASSERT_NE(DataHandles[0], nullptr);
        endStatus.reset();
        {
            testing_support::EngineMessages ui;
            ui.ExpectMsgBox(c.message);
            OpenTable(c.table, 5, c.tag, 5);
        }
        EXPECT_EQ(endStatus, 1) << c.table;
        // All tables were closed, the one opened before too.
        EXPECT_EQ(DataHandles[0], nullptr) << c.table;
        EXPECT_EQ(DataHandles[5], nullptr) << c.table;
    }
    table::SetFileOps(table::DefaultFileOps());
}

// Every write of the data files fails, as on a full disk.
ssize_t FailingWrite(int, const void*, size_t, off_t) {
    errno = ENOSPC;
    return -1;
}

TEST_F(TableAccessTest, AFailedWriteIsReportedAndEndsTheProgramFreeingTheLock) {
    struct Case {
        const char* what;
        long recNo;
    } cases[] = {{"rewrite", 2}, {"append", 0}};
    for (const auto& c : cases) {
        OpenTable("customer", kSlot, "CODE", 1);
        core::LockUpdates();
        endStatus.reset();
        table::FileOps failing = table::DefaultFileOps();
        failing.pwrite = FailingWrite;
        {
            testing_support::EngineMessages ui;
            ui.ExpectMsgBox("Could Not Write to customer: the disk is full. Nothing was saved.");
            table::SetFileOps(failing);
            RecordBuffer = Cust("000100", "LOST");
            WriteRecord(kSlot, c.recNo);
            // The save's end, where an update's appends go out together.
            core::CloseFile(core::kUpdateLockFile);
            table::SetFileOps(table::DefaultFileOps());
        }
        EXPECT_EQ(endStatus, 1) << c.what;
        EXPECT_FALSE(core::IsFileOpen(core::kUpdateLockFile)) << c.what;
        EXPECT_EQ(StoredRecord(2), Cust("000100", "ALPHA")) << c.what;
        EXPECT_EQ(StoredRecord(4), "(missing)") << c.what;
    }
}

// A deletion by number or of the record the table stands on; one the table did not take (its mark
// not written, or the record not there) is reported as a failed write is, and nothing is deleted.
TEST_F(TableAccessTest, ADeletionTheTableDidNotTakeIsReportedAndEndsTheProgram) {
    struct Case {
        const char* what;
        long recNo;   // given to DeleteRecord; 0: the record the table stands on, record 2
        bool failing; // every write of the data files fails
        const char* message;
    } cases[] = {
        {"by number", 2, false, nullptr},
        {"where it stands", 0, false, nullptr},
        {"by number, not written", 2, true,
         "Could Not Write to customer: the disk is full. Nothing was saved."},
        {"where it stands, not written", 0, true,
         "Could Not Write to customer: the disk is full. Nothing was saved."},
        {"a record not there", 9, false, "Could Not Write to customer. Nothing was saved."},
    };
    for (const auto& c : cases) {
        MakeCustomerTable({Cust("000300", "GAMMA"), Cust("000100", "ALPHA"), Cust("000200", "BETA")});
        OpenTable("customer", kSlot, "CODE", 1);
        core::LockUpdates();
        endStatus.reset();
        ASSERT_EQ(table::d4go(DataHandles[kSlot], 2), table::r4success);
        table::FileOps failing = table::DefaultFileOps();
        failing.pwrite = FailingWrite;
        {
            testing_support::EngineMessages ui;
            if (c.message) ui.ExpectMsgBox(c.message);
            if (c.failing) table::SetFileOps(failing);
            core::DeleteRecord(kSlot, c.recNo);
            table::SetFileOps(table::DefaultFileOps());
        }
        EXPECT_EQ(endStatus, c.message ? std::optional<int>(1) : std::nullopt) << c.what;
        const std::string alpha = Cust("000100", "ALPHA");
        EXPECT_EQ(StoredRecord(2), c.message ? alpha : "*" + alpha.substr(1)) << c.what;
        if (!c.message) core::CloseFile(core::kUpdateLockFile);
        core::CloseAllTables();
    }
}

TEST_F(TableAccessTest, BrowseStepsStopAtEitherEndOfTheTagOrder) {
    using enum core::BrowseStep;
    OpenTable("customer", kSlot, "CODE", kSlot);
    // Each step from where the one before left the table, in CODE order.
    struct Step {
        core::BrowseStep step;
        const char* code;
    } steps[] = {{Last, "000300"}, {Next, "000300"}, {Previous, "000200"}, {First, "000100"},
                 {Previous, "000100"}, {Next, "000200"}};
    for (const auto& s : steps) {
        EXPECT_EQ(core::BrowseTable(Customer(), s.step), table::r4success) << s.code;
        EXPECT_EQ(kCustomer.get(GetRecord(kSlot), "CODE"), s.code);
    }

    MakeCustomerTable({});
    OpenTable("customer", kSlot, "CODE", kSlot);
    for (auto step : {First, Last, Next, Previous})
        EXPECT_EQ(core::BrowseTable(Customer(), step), table::r4eof);
}

} // namespace
