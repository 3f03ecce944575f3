/*
 * Checks how report columns become head lines, how tab files are created and how a report's range
 * is refused. Column descriptors are laid out first, and the result feeds both the label row and
 * the head written through a ReportWriter. The tab file cases work on real files in a ReportFolder
 * and expect each refusal as a message box, announced to the UiDriver before the call that raises
 * it.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "core/report/column_report.h"
#include "core/report/screens/report_screen.h"
#include "platform/ui/testing/ui_driver.h"
#include "report_fixture.h"

namespace {

using report_tests::ReportFolder;

core::FieldDescriptor Column(const char* name, int width) {
    core::FieldDescriptor d;
    d.name = name;
    d.width = width;
    return d;
}

TEST(ColumnReport, HeadLinesAndLabelsFollowTheColumns) {
    ReportFolder data;
    const core::ReportColumns columns =
        core::LayOutColumns({Column("CODE", 6), Column("A rather long label", 4)});
    // The first column starts at cell 2 and one blank cell separates columns, so the second starts
    // at 2 + 6 + 1 = 9. The layout line ends with these start and width pairs.
    EXPECT_EQ(columns.starts, (std::vector<int>{2, 9}));
    EXPECT_EQ(columns.layoutLine, " 9 16  2 6  9 4");
    // Labels are padded or cut to the column's width, each followed by a tab: "CODE" gains two
    // blanks and the long label keeps four characters.
    EXPECT_EQ(core::ColumnLabels(columns, true), "CODE  \tA ra\t");

    core::ReportWriter out;
    ASSERT_TRUE(out.Create(data.folder.prefix() + "head.fil"));
    core::WriteColumnReportHead(out, columns, "Some Report", "Heading ");
    ASSERT_TRUE(out.Close());
    EXPECT_EQ(data.folder.readFile("head.fil"),
              " 9 16  2 6  9 4\r\nSome Report\r\n# 1Heading \r\n CODE   A ra \r\n");
}

TEST(ColumnReport, TabFileStaysInTheDataFolder) {
    ReportFolder data;
    ui::testing::UiDriver ui;
    data.folder.writeFile("Kept.tab", "earlier run\r\n");
    // A directory holding the wanted name makes the creation itself fail, unlike the other names
    // in the list, which carry a path or drive part.
    std::filesystem::create_directory(data.folder.path() / "Folder.tab");

    // Refused names and a file that cannot be created leave every file as it was.
    for (const char* name : {"../Kept", "sub/Kept", "..\\Kept", "c:Kept", "..", "Folder"}) {
        SCOPED_TRACE(name);
        core::ReportWriter out;
        ui.ExpectMsgBox("Cannot create the file " + std::string(name) + ".tab!");
        EXPECT_FALSE(core::CreateTabFile(out, name));
        ui.VerifyAllShown();
        EXPECT_FALSE(out.IsOpen());
    }
    // This is where "../Kept" would have landed.
    EXPECT_FALSE(std::filesystem::exists(data.folder.path().parent_path() / "Kept.tab"));
    EXPECT_EQ(data.folder.readFile("Kept.tab"), "earlier run\r\n");

    // An existing file is found whatever its case, and emptied.
    core::ReportWriter out;
    ASSERT_TRUE(core::CreateTabFile(out, "KEPT"));
    out.PrintLine("new");
    {
        // Another run writing the same file meanwhile is refused.
        core::ReportWriter second;
        // The first writer is still open here, and "kept" names the same file despite its case.
        // The message repeats the name as the caller spelled it.
        ui.ExpectMsgBox("Cannot create the file kept.tab!");
        EXPECT_FALSE(core::CreateTabFile(second, "kept"));
        ui.VerifyAllShown();
    }
    ASSERT_TRUE(out.Close());
    // Only the first writer's line remains: the earlier text is gone and the refused second run
    // changed nothing.
    EXPECT_EQ(data.folder.readFile("Kept.tab"), "new\r\n");
}

} // namespace

// A range by numbers wants a last number, one by dates a last date; an earlier refusal stays when
// the range passes.
TEST(RefuseRangeTest, WantsTheLastNumberOrDate) {
    struct Case {
        bool byNumber;
        const char* numberTo;
        const char* dateTo;
        const char* before;
        const char* expected;
    };
    // A last number of only zeros counts as none, and the field of the other kind is ignored. A
    // new refusal replaces an earlier message, as the last row shows.
    const Case cases[] = {
        {true, "00000000", "31-03-2024", "", "Need Order Number!"},
        {true, "", "", "", "Need Order Number!"},
        {true, "00000012", "", "", ""},
        {true, "00000012", "", "Report is being produced by another user!",
         "Report is being produced by another user!"},
        {false, "", "", "", "You must specify a Valid Date!"},
        {false, "00000000", "31-03-2024", "", ""},
        {false, "", "", "Report is being produced by another user!", "You must specify a Valid Date!"},
    };
    for (const Case& c : cases) {
        std::string message = c.before;
        core::RefuseRange(message, c.byNumber, c.numberTo, c.dateTo, "Need Order Number!");
        EXPECT_EQ(message, c.expected) << c.byNumber << " '" << c.numberTo << "' '" << c.dateTo << "'";
    }
}
