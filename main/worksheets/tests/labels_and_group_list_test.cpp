// Labels.tab and the group print list of the selected jobs.
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string_view>

#include "core/formats.h"
#include "core/update_lock.h"
#include "platform/table/file_io.h"
#include "platform/ui/app.h"
#include "worksheet_fixture.h"

namespace {

using namespace worksheet_tests;
using ui::testing::UiDriver;
using worksheets::WorkSheet;

// Index in Check1 of the box that puts the labels in description order; unchecked, they come in
// job order.
constexpr int kDescriptionOrder = 6;

std::string Group(const std::string& number, const std::string& name) {
    return testing_support::Record(records::ProdGrp, {{"GROUPNUM", Right(number, 4)}, {"DESCRIPTN", name}});
}

// The group number goes through the same Right(..., 4) as in Group, so that a task's key matches
// the key of its product group row.
TaskRow Item(const std::string& job, const std::string& number, const std::string& description, int quantity,
             const std::string& group, const std::string& hanging, const std::string& top, const std::string& side,
             const std::string& product) {
    return TaskRow(job, number, description, quantity)
        .Size(top, side)
        .Field("PRODGRP", Right(group, 4))
        .Field("HANGOPT", hanging)
        .Field("PRODCODE", product)
        .Field("FRAMESIZE", "   65x   54x   3")
        .Moulding(1, "MLD-OAK20");
}

// One print in three jobs (quantities 3, 1 and 2), a mirror, a canvas of group 205, a task of
// quantity 0 and tasks whose group is missing; hanging options "5", ";", "0", blank, "1", "<".
class LabelsTest : public WorksheetTest {
  protected:
    void SetUp() override {
        WorksheetTest::SetUp();
        customers = {Customer("000001", "ACME01", "Acme Galleries")};
        groups = {Group("203", "Framed Art Prints"), Group("205", "Canvas Prints"), Group("210", "Framed Mirrors")};
        // The screen lists jobs by number, not in the order of these rows, so the List1 indexes 0
        // to 3 given to Select mean jobs 9, 12, 15 and 20.
        jobRows = {JobRow{"00000012", '0', "20261201", "20261220", "000001"},
                   JobRow{"00000009", '1', "20261202", "20261230", "*STOCK"},
                   JobRow{"00000015", '0', "20261203", "20261221", "000001"},
                   JobRow{"00000020", '0', "20261204", "20261221", "000001"}};
        tasks = {
            Item("00000012", "01", "Botanical print", 3, "203", "5", "400", "500", "FRM-BOT"),
            Item("00000012", "02", "Mirror", 1, "210", ";", "600", "900", "MIR-BLK"),
            Item("00000012", "03", "Canvas", 2, "205", "0", "300", "300", "CNV-30"),
            Item("00000009", "01", "Botanical print", 1, "203", " ", "400", "500", "FRM-BOT"),
            Item("00000009", "02", "Zero copies", 0, "999", "1", "100", "100", "FRM-Z"),
            Item("00000015", "01", "Botanical print", 2, "203", "1", "400", "500", "FRM-BOT"),
            Item("00000015", "02", "Small print", 1, "203", "1", "200", "250", "FRM-SML"),
            Item("00000015", "03", "Lost group", 1, "777", "<", "300", "400", "FRM-LST"),
            Item("00000020", "01", "Nothing to make", 0, "203", "1", "300", "400", "FRM-NIL"),
        };
        MakeTables();
    }

    // Selects the jobs of the List1 lines given.
    static void Select(UiDriver& ui, WorkSheet& f, std::initializer_list<int> lines) {
        // Pick flips a line, so an index given twice would leave its job unselected.
        for (int i : lines)
            ui.Pick(f.List1, i);
    }
    std::string Labels() const { return folder.readFile("Labels.tab"); }
};

TEST_F(LabelsTest, LabelFileInDescriptionAndInJobOrder) {
    // Each round opens a new form, so the selection starts empty again, and the second round's
    // file replaces the first.
    for (bool descriptionOrder : {true, false}) {
        UiDriver ui;
        WorkSheet f;
        ui.Open(f);
        Select(ui, f, {0, 1, 2}); // 00000009, 00000012, 00000015
        f.Check1(kDescriptionOrder).SetValue(descriptionOrder ? ui::vbChecked : ui::vbUnchecked);
        ui.ExpectMsgBox("Labels.tab file has been created in the system data folder.");
        ui.Click(f.Command7);
        EXPECT_FALSE(core::IsFileOpen(core::kUpdateLockFile));
        EXPECT_EQ(ui::MousePointer(), ui::vbDefault);
        ExpectGolden(descriptionOrder ? "labels_description_order.tab" : "labels_job_order.tab", Labels());
    }
    // The temporary file used for writing must be gone once the labels are in place.
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "Labels.tab.new"));
}

TEST_F(LabelsTest, NoTaskToLabelWritesNoFileButNoCopiesWritesTheHeader) {
    UiDriver ui;
    WorkSheet f;
    ui.Open(f);
    ui.ExpectMsgBox("There are NO tasks selected!");
    ui.Click(f.Command7);
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "Labels.tab"));

    // A task of quantity 0 still counts as a selected task, so the file is made, but with no
    // copies to label it holds only the header.
    Select(ui, f, {3}); // 00000020: one task, quantity 0
    ui.ExpectMsgBox("Labels.tab file has been created in the system data folder.");
    ui.Click(f.Command7);
    EXPECT_EQ(Labels(),
              "Job Number\tProduct Code\tDescription\tMoulding Code\tOverall Framed Size\tHanging Option\tProduct Group\r\n");
}

TEST_F(LabelsTest, LabelFileThatCannotBeWrittenIsReportedAndTheLockReleased) {
    // A directory that already has the name stops the file from being put in place. Its different
    // case matters too: the name is matched whatever its case, so this directory is in the way of
    // Labels.tab.
    std::filesystem::create_directory(folder.path() / "labels.TAB");
    UiDriver ui;
    WorkSheet f;
    ui.Open(f);
    Select(ui, f, {1});
    ui.ExpectMsgBox("Labels.tab could not be created!");
    ui.Click(f.Command7);
    EXPECT_FALSE(core::IsFileOpen(core::kUpdateLockFile));
    EXPECT_TRUE(std::filesystem::is_directory(folder.path() / "labels.TAB"));
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "labels.TAB.new"));
}

// On a full disk the message says so, and the labels of the last run stay as they were.
TEST_F(LabelsTest, LabelFileOnAFullDiskSaysTheDiskIsFull) {
    folder.writeFile("Labels.tab", "the last run's labels\r\n");
    UiDriver ui;
    WorkSheet f;
    ui.Open(f);
    Select(ui, f, {1});
    // Starts from the default operations and swaps only pwrite, so reading, opening and locking
    // work as usual during the run.
    table::FileOps full = table::DefaultFileOps();
    full.pwrite = [](int fd, const void* b, size_t n, off_t at) -> ssize_t {
        char path[512];
        // On Linux, /proc/self/fd/N links to the path of the open file, which tells the hook which
        // file is being written. readlink adds no terminating null, so the returned length has to
        // bound the search.
        const ssize_t length =
            ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), path, sizeof path - 1);
        // The last dot limits the failure to the temporary name, such as Labels.tab.new. Writes to
        // the tables don't match and go to the default pwrite.
        if (length > 0 && std::string_view(path, static_cast<size_t>(length)).find("Labels.tab.") !=
                              std::string_view::npos) {
            errno = ENOSPC;
            return -1;
        }
        return table::DefaultFileOps().pwrite(fd, b, n, at);
    };
    table::SetFileOps(full);
    ui.ExpectMsgBox("Labels.tab could not be created: the disk is full!");
    ui.Click(f.Command7);
    // The replacement is global and would make label files fail in later tests too, so the
    // defaults go back right after the click.
    table::SetFileOps(table::DefaultFileOps());
    ui.VerifyAllShown();
    EXPECT_EQ(folder.readFile("Labels.tab"), "the last run's labels\r\n");
    EXPECT_FALSE(core::IsFileOpen(core::kUpdateLockFile));
}

TEST_F(LabelsTest, GroupListCollatesTheTasksOfTwoGroups) {
    UiDriver ui;
    WorkSheet f;
    ui.Open(f);
    Select(ui, f, {0, 1, 2});
    // Text1(3) keeps the 203 it opened with, so the list covers groups 203 and 210.
    ui.Type(f.Text1(4), "210");
    ui.ExpectModal("Printing", [](ui::Form& printer) { printer.Unload(); });
    ui.Click(f.Command8);
    ExpectGolden("group_list_203_210.fil", folder.readFile("abreport200.fil"));
    EXPECT_EQ(core::Busy, 0);

    // One group in both boxes lists its tasks once; a list of nothing is its header and the
    // empty line.
    struct Case {
        std::string g1, g2;
        std::vector<std::string> body;
    };
    // A list line is top and side in four characters each, the description in 32, the product code
    // in nine and the quantity in six. The empty line has blanks in all of them but the quantity,
    // which is 0.
    const std::string empty = " " + std::string(4, ' ') + " " + std::string(4, ' ') + " " + std::string(32, ' ') + " " +
                              std::string(9, ' ') + "     0";
    const std::string rule = "# 1" + std::string(100, '_');
    // Botanical print adds up to 3 + 1 + 2 = 6 over jobs 12, 9 and 15. Small print comes before
    // it, although its description sorts later, because its size is smaller. No task belongs to
    // the groups of the second case, so just the empty line is left.
    const Case cases[] = {
        {"203", "203",
         {"  200  250 " + Left("Small print", 32) + " " + Left("FRM-SML", 9) + "     1", rule,
          "  400  500 " + Left("Botanical print", 32) + " " + Left("FRM-BOT", 9) + "     6", rule, empty}},
        {"1", "abc", {empty}},
    };
    for (const Case& c : cases) {
        ui.Type(f.Text1(3), c.g1);
        ui.Type(f.Text1(4), c.g2);
        ui.ExpectModal("Printing", [](ui::Form& printer) { printer.Unload(); });
        ui.Click(f.Command8);
        const std::vector<std::string> lines = Report200();
        // Four heading lines come before the body. Stopping here on a shorter report keeps begin()
        // + 4 from running past the end.
        ASSERT_GE(lines.size(), 4u);
        EXPECT_EQ(lines[1], " Product Group(s) " + Right(std::to_string(static_cast<int>(core::NumericValue(c.g1))), 4) +
                                Right(std::to_string(static_cast<int>(core::NumericValue(c.g2))), 4) +
                                " Date 14-12-2026.");
        EXPECT_EQ(std::vector<std::string>(lines.begin() + 4, lines.end()), c.body) << c.g1 << " " << c.g2;
    }
}

TEST_F(LabelsTest, PrintListWhileBusyDoesNothing) {
    UiDriver ui;
    WorkSheet f;
    ui.Open(f);
    // Stands for another operation in progress. The click must neither write a report nor clear
    // the flag, since it wasn't the one that set it.
    core::Busy = 1;
    ui.Click(f.Command8);
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "abreport200.fil"));
    EXPECT_EQ(core::Busy, 1);
    // Busy is global, so it is cleared here for the tests that run afterwards.
    core::Busy = 0;
}

} // namespace
