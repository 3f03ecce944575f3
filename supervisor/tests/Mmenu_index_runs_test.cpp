/*
 * Runs the supervisor menu's pack and index rebuild on a folder of test tables, and checks the
 * questions, the reports of missing tables, the files left behind and the status line. The fixture
 * makes the tables and sets the program kind before each test, then puts the kind back. Tests of
 * the runs script the messages, click, and compare files or records. Those of the status line
 * write TableRepair.log and set the clock first, because the line has to be there as soon as the
 * menu opens.
 */
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

#include "core/maintenance/tests/maintenance_fixture.h"
#include "platform/ui/testing/ui_driver.h"
#include "supervisor/screens/Mmenu.h"

namespace {

using supervisor::Mmenu;
using ui::testing::UiDriver;

// The \r is a line break within the message. The question is matched as a whole, so a change of
// wording on the screen has to be made here too.
const std::string kPackQuestion = "About to Pack Files..\rNo other users can be on system!";
const std::string kRebuildQuestion = "About to Rebuild Index Files..\rNo other users can be on system!";

class MenuIndexRunsTest : public maintenance_tests::MaintenanceTest {
  protected:
    void SetUp() override {
        MaintenanceTest::SetUp();
        // The program kind is global, so TearDown must put Main back, or later tests in the same
        // process would run as the supervisor.
        core::RunningProgram = core::ProgramKind::Supervisor;
        // oTask is optional, passed over in silence; Genled is not.
        MakeAllTables({"oTask", "SinvServ", "Genled"});
        // The second row is made as a deleted record, which gives the pack something to remove.
        MakeTable("customer", {Row("customer", {{"CODE", "000100"}, {"NAME", "Avery"}}),
                               Row("customer", {{"CODE", "000200"}, {"NAME", "Brook"}}, true)});
    }
    void TearDown() override {
        core::RunningProgram = core::ProgramKind::Main;
        MaintenanceTest::TearDown();
    }
    // Every file of the data folder with its bytes.
    std::map<std::string, std::string> Folder() const {
        // A map sorts by file name, so two snapshots are equal whenever names and bytes agree, in
        // whatever order the directory is read.
        std::map<std::string, std::string> files;
        for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
            files[entry.path().filename().string()] = folder.readFile(entry.path().filename().string());
        return files;
    }
};

TEST_F(MenuIndexRunsTest, PackAsksOnceReportsMissingTablesAndRebuildsWithoutAsking) {
    UiDriver ui;
    Mmenu f;
    ui.Open(f);
    EXPECT_FALSE(f.Label1(1).Visible());

    ui.ExpectMsgBox(kPackQuestion, ui::vbOK);
    // SinvServ is reported by the pack but not by the rebuild on its own further down, while
    // Genled is reported by both.
    ui.ExpectMsgBox("SinvServ is missing!");
    ui.ExpectMsgBox("Genled is missing!");
    ui.Click(f.Command5(1));
    ui.VerifyAllShown();
    // One question and two reports: the rebuild that follows the pack asks nothing. This is an
    // ASSERT because the next lines index into the messages.
    ASSERT_EQ(ui.MessagesShown().size(), 3u);
    EXPECT_EQ(ui.MessagesShown()[0].title, "Pack Files");
    EXPECT_EQ(ui.MessagesShown()[0].buttons, ui::vbOKCancel);
    EXPECT_EQ(ui.MessagesShown()[1].title, ui::ProgramTitle()); // the program's own
    EXPECT_EQ(ui.MessagesShown()[1].buttons, ui::vbOKOnly);

    // Customer 000200, the deleted row, is gone from the file and not merely flagged.
    EXPECT_EQ(Records("customer"),
              std::vector<std::string>{Row("customer", {{"CODE", "000100"}, {"NAME", "Avery"}})});
    // The file holds two dates of eight characters. A pack sets both to today, while a rebuild
    // alone sets the second and leaves the first, as the check after it shows.
    EXPECT_EQ(FileBytes("schedule.dat"), std::string(kToday) + kToday);
    EXPECT_TRUE(f.Label1(1).Visible());
    EXPECT_EQ(f.Label1(1).Caption(), "Status:   \r Index Packing / Rebuild Complete.");
    EXPECT_TRUE(f.IsLoaded());
    EXPECT_EQ(core::Busy, 0);

    // The rebuild on its own asks again, and only its own missing table is reported.
    folder.writeFile("schedule.dat", "2026010120260101");
    ui.ExpectMsgBox(kRebuildQuestion, ui::vbOK);
    ui.ExpectMsgBox("Genled is missing!");
    ui.Click(f.Command5(0));
    ui.VerifyAllShown();
    // The messages add up over the life of the driver: 0 to 2 belong to the pack, so the rebuild's
    // question is number 3.
    EXPECT_EQ(ui.MessagesShown()[3].title, "Re Index");
    EXPECT_EQ(FileBytes("schedule.dat"), std::string("20260101") + kToday);
    EXPECT_EQ(f.Label1(1).Caption(), "Status:   \r Rebuild Complete.");
    EXPECT_TRUE(f.IsLoaded());
}

TEST_F(MenuIndexRunsTest, CancelOrABusyProgramLeavesTheFolderAsItWas) {
    // Old dates are written before the snapshot, so a run that stamped today's date would show up
    // in the comparison.
    folder.writeFile("schedule.dat", "2026010120260101");
    const auto before = Folder();
    UiDriver ui;
    Mmenu f;
    ui.Open(f);

    ui.ExpectMsgBox(kPackQuestion, ui::vbCancel);
    ui.Click(f.Command5(1));
    ui.ExpectMsgBox(kRebuildQuestion, ui::vbCancel);
    ui.Click(f.Command5(0));
    ui.VerifyAllShown();
    EXPECT_EQ(Folder(), before);
    EXPECT_FALSE(f.Label1(1).Visible());

    // While another run is going on, neither button does anything (no question either).
    core::Busy = 1;
    ui.Click(f.Command5(1));
    ui.Click(f.Command5(0));
    // The count is still that of the two cancelled questions, so the busy clicks asked nothing.
    EXPECT_EQ(ui.MessagesShown().size(), 2u);
    EXPECT_EQ(Folder(), before);
    EXPECT_TRUE(f.IsLoaded());
}

TEST_F(MenuIndexRunsTest, TheStatusLineShowsAnUpdateRolledBackLately) {
    const std::string line =
        "Update.jnl: rolled back an update begun 2026-12-10 09:15:02 on desk2 (process 4242) that did not "
        "finish: 6 files put back as they were";
    // The same message is logged at two times, with the clock at 14 December 2026. The entry 43
    // days old stays hidden and the one 4 days old is shown, so the time at the start of the log
    // line decides, not the date in its text.
    for (const auto& [logged, shown] : std::vector<std::pair<std::string, bool>>{
             {"2026-11-01 08:00:00 ", false}, {"2026-12-10 09:15:03 ", true}}) {
        SCOPED_TRACE(logged);
        // The index rebuild logged on 9 December is recent too, yet in the first case nothing is
        // shown, so that kind of entry does not count as news.
        folder.writeFile("TableRepair.log", "2026-12-09 10:00:00 customer: index rebuilt\r\n" + logged + line + "\r\n");
        core::SetClockForTesting("20261214");
        UiDriver ui;
        Mmenu f;
        ui.Open(f);
        EXPECT_EQ(f.Label1(1).Visible(), shown);
        if (shown) {
            // The caption is the whole log line with its time, but without the line ending.
            EXPECT_EQ(f.Label1(1).Caption(), logged + line);
        }
        core::SetClockForTesting("");
    }
}

// A table repaired when it was opened is news as a rollback is.
TEST_F(MenuIndexRunsTest, TheStatusLineShowsATableRepairedLately) {
    const std::string line =
        "2026-12-12 08:30:00 customer: the header counts 5 records, the file holds 7: raised the count to 7";
    // Years of older lines before it: only the log's tail is read.
    std::string log;
    // Fills the log with at least 204,800 bytes of rollbacks from 2024. They are of a kind the
    // line can show, so the test also proves that the newest entry is the one picked.
    while (log.size() < 200 * 1024)
        log += "2024-03-01 07:00:00 Update.jnl: rolled back an update that did not finish: 1 file put back as it was\r\n";
    folder.writeFile("TableRepair.log", log + line + "\r\n");
    core::SetClockForTesting("20261214");
    UiDriver ui;
    Mmenu f;
    ui.Open(f);
    EXPECT_TRUE(f.Label1(1).Visible());
    EXPECT_EQ(f.Label1(1).Caption(), line);
    // The test clock is global and has to be cleared for the tests that follow.
    core::SetClockForTesting("");
}

} // namespace
