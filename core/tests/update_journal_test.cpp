// The rollback journal of the update lock over a real data folder: an update killed at any of its
// calls is undone by the next start; a journal that is torn, foreign or still in use is handled as
// such; a desk waiting for the lock rolls a dead desk's update back before its own; a journal that
// cannot be written stops the update before it changes anything.
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <limits>

#include "core/data_folder.h"
#include "core/document_counters.h"
#include "core/table_access.h"
#include "core/update_lock.h"
#include "data_folder_fixture.h"
#include "other_desk.h"
#include "platform/table/file_io.h"
#include "platform/table/journal.h"
#include "platform/table/journal_format.h"
#include "platform/table/sharing.h"
#include "testing/child_process.h"
#include "testing/crash_at_every_call.h"
#include "testing/engine_messages.h"

using table_tests::Child;
using table_tests::Signal;
using testing_support::FolderBytes;

namespace {

const std::vector<table::DbfField> kStockFields = {{"CODE", 'C', 6, 0}, {"QTY", 'N', 8, 0}};
const std::vector<table::TagInfo> kStockTags = {{"CODE", "CODE", ".NOT.DELETED()"}};

std::string StockRecord(const std::string& code, int qty) {
    std::string q = std::to_string(qty);
    return " " + (code + "      ").substr(0, 6) + std::string(8 - q.size(), ' ') + q;
}

namespace jf = table::journal_format;

// A record of a journal planted in the data folder.
struct PlantedRecord {
    jf::Kind kind;
    std::string name;
    uint64_t number = 0; // the offset of an image, the length of a file
    std::string data;    // an image's bytes, the second name of a file kept aside or renamed
};

// A journal of the data folder `folder`, its checksums sound, as a desk "desk\n7" (process 4242)
// that died left it.
std::string PlantedJournal(const std::filesystem::path& folder, const std::vector<PlantedRecord>& records) {
    struct stat st;
    EXPECT_EQ(::stat(folder.c_str(), &st), 0);
    const uint64_t nonce = 0x5eed5eed5eed5eedULL;
    std::string bytes(jf::kHeaderBytes, '\0');
    auto* h = reinterpret_cast<unsigned char*>(bytes.data());
    std::memcpy(h, jf::kMagic, sizeof jf::kMagic);
    table::PutU32(h + 8, jf::kVersion);
    table::PutU64(h + jf::kNonceAt, nonce);
    table::PutU64(h + jf::kFolderAt, static_cast<uint64_t>(st.st_ino));
    table::PutU64(h + jf::kPidAt, 4242);
    std::memcpy(h + jf::kHostAt, "desk\n7", 6);
    jf::SealHeader(h);
    for (const PlantedRecord& r : records)
        jf::AddRecord(bytes, nonce, r.kind, r.name, r.number, r.data.data(), r.data.size());
    return bytes;
}

// The journals of the folder renamed aside as unfit.
std::vector<std::string> SetAsideJournals(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder)) {
        const std::string name = e.path().filename().string();
        if (name.rfind("Update.jnl.", 0) == 0 && name.ends_with(".bad")) names.push_back(name);
    }
    return names;
}

class UpdateJournalTest : public core_tests::DataFolderTest {
  protected:
    void SetUp() override {
        DataFolderTest::SetUp();
        folder.writeFile("Update.tst", "");
        folder.writeFile("old.dat", "kept for the update to remove");
        folder.writeFile("first.dat", "renamed by the update");
        ASSERT_EQ(table::CreateTable(folder.prefix(), "stock", kStockFields), 0);
        table::Code4* cb = table::code4initVB();
        table::code4autoOpen(cb, 0);
        table::code4safety(cb, 0);
        table::code4accessMode(cb, 1); // the table filled alone before the test
        table::Data4* d = table::d4open(cb, folder.prefix() + "stock");
        for (int i = 1; i <= 30; ++i) {
            table::d4appendStart(d, 0);
            table::d4recordLow(d) = StockRecord("S" + std::to_string(i * 7 % 31), i);
            table::d4append(d);
        }
        ASSERT_NE(table::i4create(d, folder.prefix() + "stock", kStockTags), nullptr);
        table::code4initUndo(cb);
    }

    // Runs the update of every kind the journal knows, as one update under the lock: a counter
    // drawn from a number.dat made by it, records appended, rewritten and deleted with their index
    // (its header and pages written through the mappings on a local disk), the table packed where it
    // lies, then packed by a new file renamed over it and its index rebuilt the same way, a file
    // removed and one renamed.
    static int Update() {
        core::LockUpdates();
        if (core::NextNumber(1, 1) != "00000001") return 1;
        table::Code4* cb = table::code4initVB();
        table::code4autoOpen(cb, 1);
        table::Data4* d = table::d4open(cb, core::DataFolder + "stock");
        if (!d) return 2;
        // A rewrite first, which hands the journal the header's counters as it read them.
        table::d4go(d, 4);
        table::d4recordLow(d).replace(7, 8, "      99");
        if (table::d4writeVB(d, 4) != 0) return 12;
        for (int i = 0; i < 3; ++i) {
            table::d4appendStart(d, 0);
            table::d4recordLow(d) = StockRecord("N" + std::to_string(i), 100 + i);
            if (table::d4append(d) != 0) return 3;
        }
        table::d4go(d, 1);
        table::d4recordLow(d) = StockRecord("A1", 5);
        if (table::d4writeVB(d, 1) != 0) return 4;
        table::d4go(d, 2);
        if (table::d4delete(d) != 0) return 5;
        // Packed where it lies, others may have it open; its index is rebuilt in place.
        if (table::d4pack(d) != 0) return 10;
        table::d4go(d, 3);
        if (table::d4delete(d) != 0) return 11;
        table::d4close(d);
        table::code4accessMode(cb, 1);
        table::code4safety(cb, 0);
        d = table::d4open(cb, core::DataFolder + "stock");
        if (!d || table::d4pack(d) != 0) return 6;
        if (!table::i4create(d, core::DataFolder + "stock", kStockTags)) return 7;
        table::code4initUndo(cb);
        if (table::Io().unlink((core::DataFolder + "old.dat").c_str()) != 0) return 8;
        if (table::Io().rename((core::DataFolder + "first.dat").c_str(), (core::DataFolder + "second.dat").c_str()) !=
            0)
            return 9;
        core::CloseFile(core::kUpdateLockFile);
        return 0;
    }

    std::string Log() {
        std::error_code ec;
        return std::filesystem::exists(folder.path() / table::kRepairLogName, ec) ? folder.readFile(table::kRepairLogName)
                                                                                   : "";
    }
    std::vector<std::string> SetAsideJournals() { return ::SetAsideJournals(folder.path()); }
    // The folder as it was before a case, without what an earlier case set aside or logged.
    void RestoreForCase(const FolderBytes& before) {
        testing_support::RestoreFolder(folder.path(), before);
        for (const std::string& name : SetAsideJournals())
            std::filesystem::remove(folder.path() / name);
        std::filesystem::remove(folder.path() / table::kRepairLogName);
    }
    // The folder as it stands, without what a rollback writes beside the files it puts back: the
    // journals, the log and the update lock's file.
    FolderBytes FilesNow() {
        FolderBytes files = testing_support::ReadFolder(folder.path());
        std::erase_if(files, [](const auto& file) {
            return file.first.rfind("Update.", 0) == 0 || file.first == table::kRepairLogName;
        });
        return files;
    }
};

TEST_F(UpdateJournalTest, AnUpdateKilledAtAnyCallIsUndoneByTheNextStart) {
    const testing_support::CrashRuns runs =
        testing_support::CrashAtEveryCall(folder.path(), Update, [] { core::RollBackInterruptedUpdate(); });
    EXPECT_EQ(runs.failure, "");
    EXPECT_GT(runs.killed, 100);
    RecordProperty("calls", static_cast<int>(runs.callsOfWhole));
    // The run that went to its end changed every file it should, and left no journal.
    const FolderBytes after = testing_support::ReadFolder(folder.path());
    EXPECT_FALSE(after.count("old.dat"));
    EXPECT_TRUE(after.count("second.dat"));
    EXPECT_TRUE(after.count("number.dat"));
    EXPECT_FALSE(after.count("Update.jnl"));
    for (const auto& [name, bytes] : after)
        EXPECT_EQ(name.rfind("Update.jnl", 0), std::string::npos) << name;
    EXPECT_NE(Log().find("Update.jnl: rolled back an update begun"), std::string::npos);
}

// Many records rewritten by one call of the table layer (a supervisor run's writes of a hold): runs of
// neighbours, records apart, a key moved and a record left as it stood; killed at any call, the table,
// its index and the change record are as before or as after.
TEST_F(UpdateJournalTest, ARewriteOfManyRecordsKilledAtAnyCallIsUndoneByTheNextStart) {
    auto update = [] {
        core::LockUpdates();
        table::Code4* cb = table::code4initVB();
        table::code4autoOpen(cb, 1);
        table::Data4* d = table::d4open(cb, core::DataFolder + "stock");
        if (!d) return 1;
        std::vector<long> written;
        const int rc = table::d4rewriteRecords(
            d, {2, 3, 4, 5, 17, 30, 12},
            [](long n, std::string& r) {
                if (n == 5) return;
                r.replace(7, 8, "     " + std::to_string(100 + n));
                if (n == 17) r.replace(1, 6, "K17   ");
            },
            &written);
        if (rc != 0 || written != std::vector<long>{2, 3, 4, 12, 17, 30}) return 2;
        table::code4initUndo(cb);
        core::CloseFile(core::kUpdateLockFile);
        return 0;
    };
    const testing_support::CrashRuns runs =
        testing_support::CrashAtEveryCall(folder.path(), update, [] { core::RollBackInterruptedUpdate(); });
    EXPECT_EQ(runs.failure, "");
    EXPECT_GT(runs.killed, 10);
    const FolderBytes after = testing_support::ReadFolder(folder.path());
    EXPECT_FALSE(after.count("Update.jnl"));
    EXPECT_NE(after.at("stock.dbf").find("K17" + std::string(8, ' ') + "117"), std::string::npos);
}

// A journal left by a desk killed in the middle of its update, then changed as each case says.
TEST_F(UpdateJournalTest, AJournalIsRolledBackOnlyWhenItIsWholeOursAndNoOneHoldsTheLock) {
    struct Case {
        const char* what;
        std::function<void(testing_support::TempDataFolder& folder)> change;
        bool rolledBack;
        bool setAside;
    };
    const std::vector<Case> cases = {
        {"no lock holder: the desk died", [](auto&) {}, true, false},
        {"a bad checksum",
         [](auto& f) {
             std::string j = f.readFile("Update.jnl");
             j[60] ^= 0x40; // in the holder's host name
             f.writeFile("Update.jnl", j);
         },
         false, true},
        {"torn in its header",
         [](auto& f) { f.writeFile("Update.jnl", f.readFile("Update.jnl").substr(0, 100)); }, false, true},
        {"the journal of another data folder",
         [](auto& f) {
             // A copy of the folder (a backup restored elsewhere) is another folder.
             const std::string journal = f.readFile("Update.jnl");
             std::filesystem::remove(f.path() / "Update.jnl");
             const auto moved = f.path().string() + ".moved";
             std::filesystem::rename(f.path(), moved);
             std::filesystem::create_directory(f.path());
             for (const auto& e : std::filesystem::directory_iterator(moved))
                 std::filesystem::copy(e.path(), f.path() / e.path().filename());
             std::filesystem::remove_all(moved);
             f.writeFile("Update.jnl", journal);
         },
         false, true},
    };
    const FolderBytes before = testing_support::ReadFolder(folder.path());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RestoreForCase(before);
        // The desk dies after its changes, before it lets go of the lock.
        Child desk([] {
            core_tests::BecomeAnotherDesk();
            core::LockUpdates();
            core::NextNumber(1, 1);
            table::Io().unlink((core::DataFolder + "old.dat").c_str());
            ::raise(SIGKILL);
            return 0;
        });
        ASSERT_EQ(desk.wait(), -SIGKILL);
        const FolderBytes killed = testing_support::ReadFolder(folder.path());
        ASSERT_TRUE(killed.count("Update.jnl"));
        c.change(folder);
        core::RollBackInterruptedUpdate();
        const FolderBytes now = testing_support::ReadFolder(folder.path());
        if (c.rolledBack) {
            EXPECT_EQ(testing_support::FolderDifferences(before, now), "");
            EXPECT_NE(Log().find("Update.jnl: rolled back an update begun"), std::string::npos) << Log();
        } else {
            // Nothing applied: the dead desk's changes stay, and the journal is kept aside.
            EXPECT_EQ(now.count("old.dat"), 0u);
            EXPECT_EQ(now.count("number.dat"), 1u);
            EXPECT_EQ(now.count("Update.jnl"), 0u);
            EXPECT_EQ(SetAsideJournals().size(), 1u);
            EXPECT_NE(Log().find("not applied, kept as Update.jnl."), std::string::npos) << Log();
        }
        // Either way the next update goes ahead.
        core::LockUpdates();
        EXPECT_TRUE(core::IsFileOpen(core::kUpdateLockFile));
        core::CloseFile(core::kUpdateLockFile);
        EXPECT_FALSE(ended());
    }
}

TEST_F(UpdateJournalTest, TheJournalOfAnUpdateUnderWayIsLeftAloneAtStartUp) {
    Signal changed, done;
    Child desk([&] {
        core_tests::BecomeAnotherDesk();
        core::LockUpdates();
        core::NextNumber(1, 1);
        changed.raise();
        done.waitFor();
        core::CloseFile(core::kUpdateLockFile);
        return 0;
    });
    changed.waitFor();
    const FolderBytes during = testing_support::ReadFolder(folder.path());
    core::RollBackInterruptedUpdate(); // another program starting: it does not wait
    EXPECT_EQ(testing_support::FolderDifferences(during, testing_support::ReadFolder(folder.path())), "");
    done.raise();
    EXPECT_EQ(desk.wait(), 0);
    const FolderBytes after = testing_support::ReadFolder(folder.path());
    EXPECT_FALSE(after.count("Update.jnl"));
    EXPECT_EQ(after.at("number.dat").substr(0, 4), std::string("\x01\0\0\0", 4)) << "committed";
}

TEST_F(UpdateJournalTest, ADeskWaitingForTheLockRollsTheDeadDesksUpdateBackThenSaves) {
    const FolderBytes before = testing_support::ReadFolder(folder.path());
    Signal waiting, changed;
    Child dead([&] {
        core_tests::BecomeAnotherDesk();
        core::LockUpdates();
        core::NextNumber(1, 1);
        core::NextNumber(1, 1);
        table::Io().unlink((core::DataFolder + "old.dat").c_str());
        changed.raise();
        waiting.waitFor(); // the other desk waits for the lock: the kill comes now
        ::raise(SIGKILL);
        return 0;
    });
    changed.waitFor();
    {
        core_tests::RaiseWhenWaiting raise(waiting);
        core::LockUpdates();
    }
    // Before this desk's update, the dead one's is gone.
    FolderBytes now = testing_support::ReadFolder(folder.path());
    EXPECT_TRUE(now.count("Update.jnl")) << "this desk's own journal";
    now.erase("Update.jnl");
    EXPECT_EQ(testing_support::FolderDifferences(before, now), "");
    EXPECT_EQ(core::NextNumber(1, 1), "00000001");
    core::CloseFile(core::kUpdateLockFile);
    EXPECT_EQ(dead.wait(), -SIGKILL);
    const FolderBytes after = testing_support::ReadFolder(folder.path());
    EXPECT_EQ(after.at("number.dat").substr(0, 4), std::string("\x01\0\0\0", 4));
    EXPECT_TRUE(after.count("old.dat"));
    EXPECT_FALSE(after.count("Update.jnl"));
}

// The journal's file cannot be made, or a change cannot be saved into it half way.
struct FailingJournal {
    static inline int error = 0;
    static inline bool failWrites = false;
    explicit FailingJournal(int e, bool writes) {
        error = e;
        failWrites = writes;
        table::FileOps ops = table::DefaultFileOps();
        ops.open = [](const char* p, int f, mode_t m) {
            if (!failWrites && std::string(p).find("Update.jnl") != std::string::npos && (f & O_CREAT)) {
                errno = error;
                return -1;
            }
            return table::DefaultFileOps().open(p, f, m);
        };
        ops.fsync = [](int fd) {
            // The first sync of the journal: its file is full.
            if (failWrites) {
                errno = error;
                return -1;
            }
            return table::DefaultFileOps().fsync(fd);
        };
        table::SetFileOps(ops);
    }
    ~FailingJournal() { table::SetFileOps(table::DefaultFileOps()); }
};

TEST_F(UpdateJournalTest, AJournalThatCannotBeWrittenStopsTheUpdateBeforeAnyChange) {
    const FolderBytes before = testing_support::ReadFolder(folder.path());
    {
        FailingJournal full(ENOSPC, false);
        testing_support::EngineMessages ui;
        ui.ExpectMsgBox("Could Not Write Update.jnl: the disk is full. Nothing was saved.");
        core::LockUpdates();
    }
    EXPECT_EQ(endStatus, 1);
    EXPECT_FALSE(core::IsFileOpen(core::kUpdateLockFile));
    EXPECT_EQ(testing_support::FolderDifferences(before, testing_support::ReadFolder(folder.path())), "");

    // Full half way: the change is refused, and letting go of the lock undoes what went before.
    endStatus.reset();
    core::LockUpdates();
    const int fd = table::Io().open((folder.prefix() + "old.dat").c_str(), O_RDWR, 0);
    {
        FailingJournal full(ENOSPC, true);
        EXPECT_FALSE(table::WriteAt(fd, "x", 1, 0));
        EXPECT_EQ(errno, ENOSPC);
        EXPECT_TRUE(table::JournalFailed());
    }
    EXPECT_FALSE(table::WriteAt(fd, "y", 1, 3)) << "nothing more once the journal failed";
    table::Io().close(fd);
    core::CloseFile(core::kUpdateLockFile);
    EXPECT_FALSE(table::JournalOpen());
    EXPECT_EQ(testing_support::FolderDifferences(before, testing_support::ReadFolder(folder.path())), "");
    EXPECT_FALSE(ended());
}

// From the moment it is set, the disk is full: a write that would take more room (a file growing,
// every append to the log) fails with ENOSPC; one over bytes the file has goes through.
struct FullDisk {
    static inline bool full = false;
    FullDisk() {
        table::FileOps ops = table::DefaultFileOps();
        ops.pwrite = [](int fd, const void* buf, size_t n, off_t at) -> ssize_t {
            struct stat st;
            if (full && (::fcntl(fd, F_GETFL) & O_APPEND || ::fstat(fd, &st) != 0 || at + off_t(n) > st.st_size)) {
                errno = ENOSPC;
                return -1;
            }
            return table::DefaultFileOps().pwrite(fd, buf, n, at);
        };
        table::SetFileOps(ops);
    }
    ~FullDisk() {
        full = false;
        table::SetFileOps(table::DefaultFileOps());
    }
};

// The disk fills part way through a save: whichever write failed, the update is rolled back and the
// user reads that nothing was saved; the log, which could not take the rollback's line, is left as
// it was (not made empty) and gets the line at the next start, once there is room.
TEST_F(UpdateJournalTest, ADiskThatFillsPartWayThroughASaveSavesNothingAndTheLogGetsItsLineLater) {
    struct Case {
        const char* what;
        long recNo; // the write the full disk refuses: a rewrite, or an append (0)
        std::string log; // what the log held before
    } cases[] = {{"rewrite, no log yet", 2, ""}, {"append, a log", 0, "2026-12-01 10:00:00 stock: an earlier line\r\n"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(folder.path() / "TableRepair.log");
        if (!c.log.empty()) folder.writeFile("TableRepair.log", c.log);
        const FolderBytes before = testing_support::ReadFolder(folder.path());
        endStatus.reset();
        core::OpenTable("stock", 1, "CODE", 1);
        core::LockUpdates();
        {
            FullDisk disk;
            core::FindRecord("S7", 1);
            core::RecordBuffer = StockRecord("S7", 555);
            core::WriteRecord(1, 1); // saved into the journal first, then written
            ASSERT_FALSE(ended());
            FullDisk::full = true;
            testing_support::EngineMessages ui;
            ui.ExpectMsgBox("Could Not Write to stock: the disk is full. Nothing was saved.");
            core::RecordBuffer = StockRecord("S9", 9);
            core::WriteRecord(1, c.recNo);
            // The save's end, where an update's appends go out together.
            core::CloseFile(core::kUpdateLockFile);
        }
        EXPECT_EQ(endStatus, 1);
        EXPECT_FALSE(core::IsFileOpen(core::kUpdateLockFile));
        FolderBytes after = testing_support::ReadFolder(folder.path());
        EXPECT_TRUE(after.count("Update.jnl.unlogged"));
        after.erase("Update.jnl.unlogged");
        EXPECT_EQ(testing_support::FolderDifferences(before, after), "");
        const auto logPath = folder.path() / "TableRepair.log";
        if (c.log.empty())
            EXPECT_FALSE(std::filesystem::exists(logPath));
        else
            EXPECT_EQ(folder.readFile("TableRepair.log"), c.log);

        // Room again: the next start writes the line, after what the log held.
        core::RollBackInterruptedUpdate();
        EXPECT_EQ(testing_support::FolderDifferences(before, testing_support::ReadFolder(folder.path())), "");
        const std::string log = folder.readFile("TableRepair.log");
        ASSERT_EQ(log.substr(0, c.log.size()), c.log);
        EXPECT_NE(log.find("Update.jnl: rolled back an update begun", c.log.size()), std::string::npos) << log;
        EXPECT_NE(log.find("1 file put back as it was (written late", c.log.size()), std::string::npos) << log;
        EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), c.log.empty() ? 1 : 2) << log;
        core::RollBackInterruptedUpdate();
        EXPECT_EQ(folder.readFile("TableRepair.log"), log) << "written once";
    }
}

// A journal whose checksums hold (planted, or damaged and sealed again) asking what no rollback can
// do: set aside before any of it is put back, logged, and the next update goes through. Each asks it
// behind a record that would pass (number.dat's first byte as 42), which is not applied either.
TEST_F(UpdateJournalTest, AJournalAskingWhatNoRollbackCanDoIsSetAsideAndTheNextUpdateGoesThrough) {
    folder.writeFile("number.dat", core_tests::NumberFile(1, 41));
    std::filesystem::create_directory(folder.path() / "HELD.DBF");
    const FolderBytes before = FilesNow();
    constexpr uint64_t kLast = std::numeric_limits<off_t>::max();
    const std::string more = ", more than it could have held before the update (it holds 80 bytes";
    struct Case {
        const char* what;
        std::vector<PlantedRecord> records;
        std::string logged;
    };
    const std::vector<Case> cases = {
        {"a length of 2^60",
         {{jf::kLength, "number.dat", uint64_t(1) << 60}},
         "puts \"number.dat\" back to a length of 1152921504606846976 bytes" + more},
        {"a length of 2^63-1",
         {{jf::kLength, "number.dat", kLast}},
         "puts \"number.dat\" back to a length of 9223372036854775807 bytes" + more},
        {"an image at 2^50",
         {{jf::kImage, "number.dat", uint64_t(1) << 50, "x"}},
         "puts back bytes of \"number.dat\" at offset 1125899906842624" + more},
        {"an image at the last byte a file can hold",
         {{jf::kImage, "number.dat", kLast - 1, "x"}},
         "puts back bytes of \"number.dat\" at offset 9223372036854775806" + more},
        {"an image far out with the length that reaches it",
         {{jf::kLength, "number.dat", (uint64_t(1) << 40) + 4},
          {jf::kImage, "number.dat", uint64_t(1) << 40, "far!"}},
         "puts back bytes of \"number.dat\" at offset 1099511627776" + more +
             ", and the journal brings back 5)"},
        {"a cut the journal brings back too little of",
         {{jf::kLength, "number.dat", 4096}, {jf::kImage, "number.dat", 80, std::string(100, 'c')}},
         "puts \"number.dat\" back to a length of 4096 bytes" + more + ", and the journal brings back 101)"},
        {"an image beyond any file",
         {{jf::kImage, "number.dat", kLast, "x"}},
         "puts back \"number.dat\" at offset 9223372036854775807, beyond any file"},
        {"a length beyond any file",
         {{jf::kLength, "number.dat", uint64_t(1) << 63}},
         "puts back \"number.dat\" at offset 9223372036854775808, beyond any file"},
        {"a file that is not there",
         {{jf::kImage, "gone.dat", 0, "x"}},
         "puts back \"gone.dat\", where no file will stand then"},
        {"a file the rollback removes first",
         {{jf::kLength, "old.dat", 0}, {jf::kCreated, "old.dat"}},
         "puts back \"old.dat\", where no file will stand then"},
        {"a table the rollback renames away first",
         {{jf::kImage, "stock.dbf", 0, "x"}, {jf::kRenamed, "other.dbf", 0, "stock.dbf"}},
         "puts back \"stock.dbf\", where no file will stand then"},
        {"the table of an index under a directory",
         {{jf::kLength, "held.tix", 0}},
         "names the table \"HELD.DBF\", under which a directory stands, not a file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RestoreForCase(before);
        std::vector<PlantedRecord> records = {{jf::kImage, "number.dat", 0, "\x2a"}};
        records.insert(records.end(), c.records.begin(), c.records.end());
        folder.writeFile("Update.jnl", PlantedJournal(folder.path(), records));

        core::LockUpdates();
        ASSERT_FALSE(ended());
        EXPECT_EQ(testing_support::FolderDifferences(before, FilesNow()), "");
        EXPECT_EQ(SetAsideJournals().size(), 1u);
        const std::string log = Log();
        EXPECT_NE(log.find("Update.jnl: the journal of an update begun "), std::string::npos) << log;
        EXPECT_NE(log.find(c.logged), std::string::npos) << log;
        EXPECT_NE(log.find("; not applied, kept as Update.jnl."), std::string::npos) << log;
        EXPECT_EQ(core::NextNumber(1, 1), "00000042");
        core::CloseFile(core::kUpdateLockFile);
        EXPECT_EQ(core_tests::CounterIn(folder.readFile("number.dat"), 1), 42) << "saved";
    }

    // What a rollback can do: number.dat cut by the update from 160 bytes to 80, the 80 cut bytes in
    // the journal. Put back.
    testing_support::RestoreFolder(folder.path(), before);
    const std::string cut(80, 'c');
    folder.writeFile("Update.jnl", PlantedJournal(folder.path(), {{jf::kLength, "number.dat", 160},
                                                                  {jf::kImage, "number.dat", 80, cut}}));
    core::LockUpdates();
    ASSERT_FALSE(ended());
    EXPECT_EQ(folder.readFile("number.dat"), core_tests::NumberFile(1, 41) + cut);
    EXPECT_NE(Log().find("Update.jnl: rolled back an update begun "), std::string::npos) << Log();
    core::CloseFile(core::kUpdateLockFile);
}

// From the moment it is made, the next write to a file fails once with `error`.
struct FailingWriteOnce {
    static inline int error = 0;
    static inline int left = 0;
    explicit FailingWriteOnce(int e) {
        error = e;
        left = 1;
        table::FileOps ops = table::DefaultFileOps();
        ops.pwrite = [](int fd, const void* buf, size_t n, off_t at) -> ssize_t {
            if (left > 0) {
                --left;
                errno = error;
                return -1;
            }
            return table::DefaultFileOps().pwrite(fd, buf, n, at);
        };
        table::SetFileOps(ops);
    }
    ~FailingWriteOnce() { table::SetFileOps(table::DefaultFileOps()); }
};

// A dead desk's update whose rollback meets a full disk waits, saying why, and goes through once
// there is room; one whose rollback is refused for the value a step carries (a file too large)
// cannot be done by any later try: the journal is set aside, and the next update goes through.
TEST_F(UpdateJournalTest, ARollbackTheSystemStopsWaitsAndSaysWhyOneRefusedForItsValueIsSetAside) {
    folder.writeFile("number.dat", core_tests::NumberFile(1, 41));
    const FolderBytes before = FilesNow();
    auto dieMidUpdate = [] {
        Child desk([] {
            core_tests::BecomeAnotherDesk();
            core::LockUpdates();
            core::NextNumber(1, 1);
            ::raise(SIGKILL);
            return 0;
        });
        ASSERT_EQ(desk.wait(), -SIGKILL);
    };

    dieMidUpdate();
    {
        FailingWriteOnce full(ENOSPC);
        testing_support::EngineMessages ui;
        ui.ExpectMsgBoxContaining(
            "stopped: could not write number.dat (No space left on device); it is tried "
            "again before the next update. No update can be saved until it is done.");
        core::LockUpdates();
    }
    EXPECT_EQ(endStatus, 1);
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "Update.jnl")) << "kept for the next try";
    EXPECT_TRUE(SetAsideJournals().empty());
    endStatus.reset();
    core::LockUpdates(); // room again
    ASSERT_FALSE(ended());
    EXPECT_EQ(testing_support::FolderDifferences(before, FilesNow()), "");
    EXPECT_EQ(core::NextNumber(1, 1), "00000042");
    core::CloseFile(core::kUpdateLockFile);

    testing_support::RestoreFolder(folder.path(), before);
    dieMidUpdate();
    {
        FailingWriteOnce tooLarge(EFBIG);
        core::LockUpdates();
    }
    ASSERT_FALSE(ended());
    EXPECT_EQ(SetAsideJournals().size(), 1u);
    EXPECT_NE(
        Log().find("stopped: could not write number.dat (File too large), which no rollback can do; the "
                   "rest not applied, kept as Update.jnl."),
        std::string::npos)
        << Log();
    EXPECT_EQ(core::NextNumber(1, 1), "00000043") << "the dead desk's number stays drawn";
    core::CloseFile(core::kUpdateLockFile);
    EXPECT_FALSE(ended());
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "Update.jnl"));
}

// A journal planted in the shared folder, its checksums sound, naming files beyond the folder: the
// start of a program applies none of it and keeps it aside for the supervisor.
TEST(PlantedJournalTest, AProgramsStartTouchesNothingOutsideTheDataFolder) {
    testing_support::TempDataFolder root;
    const std::filesystem::path data = root.path() / "data";
    std::filesystem::create_directories(data / "sub");
    root.writeFile("outside", "outside the data folder");
    root.writeFile("absolute.dat", "named by its absolute path");
    root.writeFile("data/planted.dat", "planted beside the journal");
    root.writeFile("data/sub/inner.dat", "in a folder of the data folder");
    std::filesystem::create_symlink("../outside", data / "linked.dat");

    auto journal = [&](const std::vector<std::pair<jf::Kind, std::pair<std::string, std::string>>>& records) {
        std::vector<PlantedRecord> planted;
        for (const auto& [kind, names] : records)
            planted.push_back({kind, names.first, 0, kind == jf::kImage ? "OVERWRITTEN" : names.second});
        return PlantedJournal(data, planted);
    };
    const std::string absolute = (root.path() / "absolute.dat").string();
    struct Case {
        const char* what;
        std::string journal;
        std::string logged;
    };
    const std::vector<Case> cases = {
        {"\"../\"",
         journal({{jf::kImage, {"planted.dat", ""}},
                  {jf::kImage, {"../outside", ""}},
                  {jf::kLength, {"../outside", ""}}}),
         "names \"../outside\", which is not a file of the data folder"},
        {"an absolute name", journal({{jf::kImage, {"planted.dat", ""}}, {jf::kCreated, {absolute, ""}}}),
         "names \"" + absolute + "\", which is not a file of the data folder"},
        {"a name with a separator",
         journal({{jf::kCreated, {"planted.dat", ""}}, {jf::kRenamed, {"planted.dat", "sub/inner.dat"}}}),
         "names \"sub/inner.dat\", which is not a file of the data folder"},
        {"a name kept aside outside the folder", journal({{jf::kKeptAside, {"planted.dat", "../outside"}}}),
         "names \"../outside\", which is not a file of the data folder"},
        // The rollback would rename the folder's directory into a file's name.
        {"a renamed file's old name a directory",
         journal({{jf::kImage, {"planted.dat", ""}}, {jf::kRenamed, {"@.dat", "sub"}}}),
         "names \"sub\", under which a directory stands, not a file"},
        {"a link under a name", journal({{jf::kImage, {"linked.dat", ""}}}),
         "names \"linked.dat\", under which a symbolic link stands, not a file"},
        // No file can bear it: the rollback would stop at it for ever, and every update with it.
        {"a name over 255 bytes",
         journal({{jf::kImage, {"planted.dat", ""}}, {jf::kCreated, {std::string(256, 'n'), ""}}}),
         "names \"" + std::string(120, 'n') + "...\", longer than the name of a file may be"},
    };
    // Every file under the root but the log and the journals, with its bytes.
    auto tree = [&] {
        std::map<std::string, std::string> files;
        for (const auto& e : std::filesystem::recursive_directory_iterator(root.path())) {
            const std::string name = std::filesystem::relative(e.path(), root.path()).string();
            if (name.rfind("data/Update.", 0) == 0 || name == "data/TableRepair.log") continue;
            files[name] = e.is_symlink() ? "-> " + std::filesystem::read_symlink(e.path()).string()
                          : e.is_regular_file() ? root.readFile(name)
                                                : "(folder)";
        }
        return files;
    };
    const auto before = tree();
    ::setenv("VDENV", data.c_str(), 1);
    core::InterceptProgramEnd([](int) { ADD_FAILURE() << "the program ended"; });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& e : std::filesystem::directory_iterator(data))
            if (e.path().filename().string().rfind("Update.jnl", 0) == 0) std::filesystem::remove(e.path());
        std::filesystem::remove(data / "TableRepair.log");
        root.writeFile("data/Update.jnl", c.journal);
        ASSERT_TRUE(core::FixDataFolder());
        EXPECT_EQ(tree(), before);
        EXPECT_FALSE(std::filesystem::exists(data / "Update.jnl")) << "kept aside, so that updates go on";
        EXPECT_EQ(SetAsideJournals(data).size(), 1u);
        const std::string log = root.readFile("data/TableRepair.log");
        EXPECT_NE(log.find(c.logged), std::string::npos) << log;
        EXPECT_NE(log.find("on desk?7 (process 4242)"), std::string::npos) << log;
        EXPECT_NE(log.find("; not applied, kept as Update.jnl."), std::string::npos) << log;
    }
    // A link planted under a name of the folder: the rollback does not write through it.
    root.writeFile("data/Update.jnl", journal({{jf::kImage, {"linked.dat", ""}}}));
    ASSERT_TRUE(core::FixDataFolder());
    EXPECT_EQ(root.readFile("outside"), "outside the data folder");
    core::InterceptProgramEnd({});
    ::unsetenv("VDENV");
}

} // namespace
