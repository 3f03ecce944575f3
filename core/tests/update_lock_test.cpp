#include "core/update_lock.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QTimer>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "catalogue_tables.h"
#include "core/configuration.h"
#include "core/document_counters.h"
#include "core/formats.h"
#include "core/gst_rates.h"
#include "core/lock_file.h"
#include "core/table_access.h"
#include "data_folder_fixture.h"
#include "genled_fixture.h"
#include "other_desk.h"
#include "platform/table/file_io.h"
#include "platform/table/journal.h"
#include "platform/ui/app.h"
#include "platform/ui/load_refused.h"
#include "platform/ui/testing/ui_driver.h"
#include "records/genled.h"
#include "records/posting.h"
#include "testing/child_process.h"

using core::IsFileOpen;
using core::kUpdateLockFile;
using core::LockUpdates;
using core::TryLockUpdates;
using table_tests::Child;
using table_tests::Signal;

namespace {

using Clock = std::chrono::steady_clock;

long long MsSince(Clock::time_point t) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t).count();
}

class UpdateLockTest : public core_tests::DataFolderTest {};

// The child holds the lock until the parent finds it held and waits; then it says that it lets go
// and lets go: by closing file 10, or by dying.
int HoldLockInChild(Signal& locked, Signal& waiting, Signal& lettingGo, bool killItself) {
    LockUpdates();
    locked.raise();
    waiting.waitFor();
    lettingGo.raise();
    if (killItself) ::raise(SIGKILL);
    core::CloseFile(kUpdateLockFile);
    return 0;
}

TEST_F(UpdateLockTest, ASecondWorkstationWaitsUntilTheLockIsReleased) {
    struct Case {
        const char* what;
        bool killed;
        int childResult;
    } cases[] = {{"closed", false, 0}, {"killed", true, -SIGKILL}};
    for (const auto& c : cases) {
        Signal locked, waiting, lettingGo;
        Child child([&] { return HoldLockInChild(locked, waiting, lettingGo, c.killed); });
        locked.waitFor();
        {
            core_tests::RaiseWhenWaiting observer(waiting);
            LockUpdates();
        }
        EXPECT_TRUE(IsFileOpen(kUpdateLockFile));
        EXPECT_TRUE(lettingGo.raised()) << c.what << ": the lock came before the other desk let go";
        EXPECT_EQ(child.wait(), c.childResult) << c.what;
        core::CloseFile(kUpdateLockFile);
    }
}

// Attempts to take the update lock's byte, counted through the I/O seam.
struct LockAttempts {
    static inline int count = 0;
    LockAttempts() {
        count = 0;
        table::FileOps ops = table::DefaultFileOps();
        ops.lock = [](int fd, int cmd, struct flock* l) {
            if (cmd != F_OFD_GETLK && l->l_type == F_WRLCK && l->l_start == core::kUpdateLockByte) ++count;
            return table::DefaultFileOps().lock(fd, cmd, l);
        };
        table::SetFileOps(ops);
    }
    ~LockAttempts() { table::SetFileOps(table::DefaultFileOps()); }
    LockAttempts(const LockAttempts&) = delete;
    LockAttempts& operator=(const LockAttempts&) = delete;
};

TEST_F(UpdateLockTest, TryLockUpdatesGivesUpAfterOneAttempt) {
    {
        LockAttempts attempts;
        TryLockUpdates();
        EXPECT_TRUE(IsFileOpen(kUpdateLockFile));
        EXPECT_EQ(attempts.count, 1);
    }
    core::CloseFile(kUpdateLockFile);

    Signal locked, done;
    Child holder([&] {
        LockUpdates();
        locked.raise();
        done.waitFor();
        return 0;
    });
    locked.waitFor();
    {
        LockAttempts attempts;
        const auto start = Clock::now();
        TryLockUpdates();
        EXPECT_FALSE(IsFileOpen(kUpdateLockFile));
        EXPECT_EQ(attempts.count, 1);
        // A pause is never shorter than asked, however busy the machine.
        EXPECT_GE(MsSince(start), 450) << "the pause after the attempt";
    }
    done.raise();
    EXPECT_EQ(holder.wait(), 0);
}

TEST_F(UpdateLockTest, TheLockIsReleasedByClosingFileTen) {
    LockUpdates();
    core::CloseFile(kUpdateLockFile);
    Child other([&] {
        TryLockUpdates();
        return IsFileOpen(kUpdateLockFile) ? 0 : 1;
    });
    EXPECT_EQ(other.wait(), 0);
}

TEST_F(UpdateLockTest, TakingTheLockTwiceIsAProgrammingError) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            LockUpdates();
            LockUpdates();
        },
        "file number 10 is already open");
}

TEST_F(UpdateLockTest, AFolderWithoutTheLockFileReachableIsReportedAndEndsTheProgram) {
    core::DataFolder = folder.prefix() + "gone/";
    {
        ui::testing::UiDriver ui;
        ui.ExpectMsgBox("Could Not Open Update.tst (No such file or directory)");
        LockUpdates();
    }
    EXPECT_EQ(endStatus, 1);
    EXPECT_FALSE(IsFileOpen(kUpdateLockFile));
}

// A run's hold keeps the lock, and one journal, across records, and no event is handled until the
// screen's events are due (a click could start another update of this program). Then, with no desk
// waiting, the lock is kept and the events are handled under it; a desk that waits is let in at the
// next pace, and the hold's next Take waits until it is through.
TEST_F(UpdateLockTest, ARunHoldKeepsTheLockUntilADeskWaitsAndHandlesEventsOnlyWhenDue) {
    ui::testing::UiDriver ui;
    const std::string journal = folder.prefix() + table::kJournalName;
    // The child's own attempt at the lock's byte: the numbered files and the journal it inherits are
    // this desk's, and are left alone.
    auto otherDeskGetsIn = [&] {
        Child other([&] {
            const int fd = ::open((folder.prefix() + "Update.tst").c_str(), O_RDWR);
            return fd >= 0 && table::LockByte(fd, core::kUpdateLockByte, true, false) ? 0 : 1;
        });
        return other.wait() == 0;
    };
    auto outlastThePace = [] {
        std::this_thread::sleep_for(std::chrono::milliseconds(ui::kRunEventsPaceMs + 10));
    };
    bool handled = false;
    core_tests::WaitingDesk desk([] { return true; });
    {
        core::RunUpdateHold hold;
        const auto began = Clock::now();
        EXPECT_TRUE(hold.Take());
        EXPECT_FALSE(hold.Take()); // held already: not taken twice
        EXPECT_TRUE(IsFileOpen(kUpdateLockFile));
        EXPECT_TRUE(std::filesystem::exists(journal));
        QTimer::singleShot(0, [&] { handled = true; });
        outlastThePace();
        ui::DoRunEvents();
        EXPECT_FALSE(handled);

        hold.Yield(); // the events are due and no desk waits: the same hold goes on
        if (MsSince(began) >= core::kRunUpdateSpanMs)
            GTEST_SKIP() << "this machine was busy elsewhere for the update's whole span";
        EXPECT_TRUE(IsFileOpen(kUpdateLockFile));
        EXPECT_TRUE(std::filesystem::exists(journal));
        EXPECT_FALSE(otherDeskGetsIn());
        ui::DoRunEvents();
        EXPECT_TRUE(handled);
        EXPECT_FALSE(hold.Take());
        handled = false;
        QTimer::singleShot(0, [&] { handled = true; });
        outlastThePace();
        ui::DoRunEvents();
        EXPECT_FALSE(handled) << "an event handled under the hold once Take has it again";

        desk.Go();
        hold.Yield(); // the desk waits: committed and let go
        EXPECT_FALSE(IsFileOpen(kUpdateLockFile));
        ui::DoRunEvents();
        EXPECT_TRUE(handled);
        EXPECT_TRUE(hold.Take());
        EXPECT_TRUE(desk.HasSaved()) << "the run's next hold began before the waiting desk was through";
        EXPECT_TRUE(desk.Saved());

        const auto taken = Clock::now();
        hold.Yield();
        // Just taken: kept, unless this machine was busy elsewhere for the events' pace meanwhile.
        if (MsSince(taken) < ui::kRunEventsPaceMs) {
            EXPECT_TRUE(IsFileOpen(kUpdateLockFile));
        }
    }
    EXPECT_FALSE(IsFileOpen(kUpdateLockFile)); // let go at the end of the run
    EXPECT_FALSE(std::filesystem::exists(journal));
    EXPECT_TRUE(otherDeskGetsIn());
    handled = false;
    QTimer::singleShot(0, [&] { handled = true; });
    outlastThePace();
    ui::DoRunEvents();
    EXPECT_TRUE(handled);
}

// With no desk waiting, the hold still commits its update and lets the lock go once the update has
// lasted its span, so that a run that dies loses little; and an update this program starts while
// the events are handled under the hold takes the lock from it, the run's next Take beginning a new
// hold.
TEST_F(UpdateLockTest, ARunHoldLetsGoAfterItsSpanOrToAnUpdateOfItsOwnProgram) {
    ui::testing::UiDriver ui;
    const std::string journal = folder.prefix() + table::kJournalName;
    core::RunUpdateHold hold;
    hold.Take();
    std::this_thread::sleep_for(std::chrono::milliseconds(core::kRunUpdateSpanMs + 10));
    hold.Yield();
    EXPECT_FALSE(IsFileOpen(kUpdateLockFile));
    EXPECT_FALSE(std::filesystem::exists(journal));

    const auto began = Clock::now();
    EXPECT_TRUE(hold.Take());
    std::this_thread::sleep_for(std::chrono::milliseconds(ui::kRunEventsPaceMs + 10));
    hold.Yield();
    if (MsSince(began) >= core::kRunUpdateSpanMs)
        GTEST_SKIP() << "this machine was busy elsewhere for the update's whole span";
    ASSERT_TRUE(IsFileOpen(kUpdateLockFile)) << "let go with no desk waiting, long before its span";
    bool updated = false;
    QTimer::singleShot(0, [&] {
        LockUpdates();
        updated = IsFileOpen(kUpdateLockFile);
        core::CloseFile(kUpdateLockFile);
    });
    ui::DoRunEvents();
    EXPECT_TRUE(updated);
    EXPECT_TRUE(hold.Take());
    EXPECT_TRUE(IsFileOpen(kUpdateLockFile));
}

} // namespace

// A write of the programs to a table or file of the data folder that every desk uses, made outside
// an update, is refused: the program ends on the failed write and the file keeps what it held. The
// same writes within an update are made.
TEST_F(UpdateLockTest, AWriteToASharedTableOrFileOutsideAnUpdateEndsTheProgramWithNothingWritten) {
    core_tests::MakeCatalogueTable(folder.prefix(), records::Genled, {core_tests::Account("1000")});
    folder.writeFile("config1.dat", std::string(core::kConfigRecordLength, ' '));
    struct Case {
        const char* what;
        std::function<void()> write;
        const char* file;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"a record appended",
         [] {
             core::OpenTable("genled", 1, "CODE", 1);
             core::RecordBuffer = core_tests::Account("2000");
             core::WriteRecord(1, 0);
         },
         "genled.dbf", "Could Not Write to genled"},
        {"a configuration record", [] { core::WriteConfigRecord(1, "second"); }, "config1.dat",
         "Could Not Write to config1.dat"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string before = folder.readFile(c.file);
        endStatus.reset();
        {
            ui::testing::UiDriver ui;
            ui.ExpectMsgBox(c.message);
            c.write();
        }
        EXPECT_EQ(endStatus, 1);
        EXPECT_EQ(folder.readFile(c.file), before);
        core::CloseAllTables();

        endStatus.reset();
        {
            core::UpdateLockHold lock;
            c.write();
        }
        EXPECT_FALSE(ended());
        EXPECT_NE(folder.readFile(c.file), before);
        core::CloseAllTables();
    }
}

// A button's run that began an update (a document number drawn, an account renamed) and then meets
// a table another workstation's run holds deny-write (a pack there): the update is undone and the
// lock let go before the user is told that nothing was saved; the run is given up with the tables
// it opened and the program goes on. The folder holds what it held (a rollback moves the tables'
// change counters on, so that every desk reads them afresh), the screen's own table reads the
// account as stored, and once the hold ends the same run saves.
TEST_F(UpdateLockTest, ARunMeetingATableHeldElsewhereUnderItsUpdateUndoesItAndTheProgramGoesOn) {
    core_tests::MakeGenled(folder.prefix(), {core_tests::Account("1000"), core_tests::Account("2000")});
    core_tests::MakeCatalogueTable(folder.prefix(), records::Posting);
    folder.writeFile("number.dat", core_tests::NumberFile(1, 41));
    folder.writeFile("gst.dat", "");
    ui::testing::UiDriver ui;
    core::OpenTable("genled", 0, "CODE", 0); // opened by the screen, before the run
    auto folderBytes = [&] {
        std::map<std::string, std::string> bytes;
        for (const auto& e : std::filesystem::directory_iterator(folder.path())) {
            const std::string name = e.path().filename().string();
            std::string content = folder.readFile(name);
            if (name.ends_with(".dbf")) content.replace(16, 12, 12, '*');     // the change counters
            if (content.starts_with("CVTIX")) content.replace(48, 8, 8, '*'); // the counter its index covers
            bytes[name] = content;
        }
        return bytes;
    };
    const auto before = folderBytes();

    Signal holding, done;
    Child pack([&] {
        core_tests::BecomeAnotherDesk();
        table::code4accessMode(core::CodeBaseHandle, 1);
        const bool held = table::d4open(core::CodeBaseHandle, folder.prefix() + "posting") != nullptr;
        holding.raise(held ? 'h' : 'n');
        done.waitFor();
        return 0;
    });
    ASSERT_EQ(holding.waitFor(), 'h');

    std::string drawn;
    bool saved = false;
    auto save = [&] {
        core::OpenDataFile("gst", core::kGstRateFile, 20); // a file the run opens before the lock
        core::UpdateLockHold lock;
        drawn = core::NextNumber(1, 1);
        ASSERT_EQ(core::FindRecord("1000", 0), 0);
        records::Genled.set(core::RecordBuffer, "NAME", "Renamed");
        core::WriteRecord(0, table::d4recNoLow(core::Slot(0)));
        core::OpenTable("posting", 1, "CODE1", 1);
        lock.Release();
        core::CloseFile(core::kGstRateFile);
        saved = true;
    };
    ui.ExpectMsgBox("Could Not Open posting now: a maintenance run (pack, index rebuild or purge) holds the "
                    "tables. Please try again in a moment. Nothing was saved.");
    ui::RunEvent(save);
    ui.VerifyAllShown();
    EXPECT_FALSE(ended());
    EXPECT_FALSE(saved);
    EXPECT_EQ(drawn, "00000042");
    EXPECT_FALSE(IsFileOpen(kUpdateLockFile));
    EXPECT_FALSE(IsFileOpen(core::kGstRateFile)) << "closed with the run it was opened in";
    EXPECT_FALSE(std::filesystem::exists(folder.path() / table::kJournalName));
    EXPECT_EQ(core::Slot(1), nullptr);
    ASSERT_NE(core::Slot(0), nullptr);
    EXPECT_EQ(core::FindRecord("1000", 0), 0);
    EXPECT_EQ(records::Genled.get(core::RecordBuffer, "NAME"), core::PadRight("Account 1000", 32));
    const auto after = folderBytes();
    for (const auto& [name, content] : before)
        EXPECT_TRUE(after.at(name) == content) << name;
    for (const auto& [name, content] : after)
        if (!before.count(name) && name != "Update.tst") {
            EXPECT_EQ(name, "TableRepair.log") << "left by the undone update";
        }

    done.raise();
    ASSERT_EQ(pack.wait(), 0);
    ui::RunEvent(save);
    EXPECT_TRUE(saved);
    EXPECT_EQ(drawn, "00000042");
    EXPECT_FALSE(IsFileOpen(kUpdateLockFile));
    EXPECT_EQ(core_tests::CounterIn(folder.readFile("number.dat"), 1), 42);
    EXPECT_EQ(records::Genled.get(core_tests::StoredGenled(folder.prefix())[0], "NAME"),
              core::PadRight("Renamed", 32));
}

// A run whose screen events are handled under its hold, between two records: a button's run among
// those events that meets a table held elsewhere takes the run's update as it stands (committed,
// nothing undone that the run counts as written) and is given up; the run goes on in a new hold.
TEST_F(UpdateLockTest, AnEventUnderARunsHoldMeetingAHeldTableCommitsTheRunsUpdateFirst) {
    core_tests::MakeGenled(folder.prefix(), {core_tests::Account("1000")});
    core_tests::MakeCatalogueTable(folder.prefix(), records::Posting);
    ui::testing::UiDriver ui;
    core::OpenTable("genled", 0, "CODE", 0);
    table::Code4* pack = table::code4initVB();
    table::code4accessMode(pack, 1);
    ASSERT_NE(table::d4open(pack, folder.prefix() + "posting"), nullptr);

    core::RunUpdateHold hold;
    const auto began = Clock::now();
    ASSERT_TRUE(hold.Take());
    ASSERT_EQ(core::FindRecord("1000", 0), 0);
    records::Genled.set(core::RecordBuffer, "NAME", "Renamed");
    core::WriteRecord(0, table::d4recNoLow(core::Slot(0)));
    std::this_thread::sleep_for(std::chrono::milliseconds(ui::kRunEventsPaceMs + 10));
    hold.Yield();
    if (MsSince(began) >= core::kRunUpdateSpanMs)
        GTEST_SKIP() << "this machine was busy elsewhere for the update's whole span";
    ASSERT_TRUE(IsFileOpen(kUpdateLockFile)) << "the events are handled under the hold";
    ui.ExpectMsgBox("Could Not Open posting now: a maintenance run (pack, index rebuild or purge) holds the "
                    "tables. Please try again in a moment.");
    ui::RunEvent([] { core::OpenTable("posting", 1, "CODE1", 1); });
    ui.VerifyAllShown();
    EXPECT_FALSE(ended());
    EXPECT_FALSE(IsFileOpen(kUpdateLockFile));
    EXPECT_EQ(records::Genled.get(core_tests::StoredGenled(folder.prefix())[0], "NAME"),
              core::PadRight("Renamed", 32));
    EXPECT_TRUE(hold.Take()) << "a new hold begins";
    hold.Release();
    table::code4initUndo(pack);
}
