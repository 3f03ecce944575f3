// The master work sheet: parts A and B of the worksheet run, in description or job order, with
// two or three matt boards in part B.
#include <QRegularExpression>

#include "worksheet_fixture.h"

namespace {

using namespace worksheet_tests;
using ui::testing::UiDriver;
using worksheets::WorkSheet;

// Indexes into the screen's Check1 boxes. With box 5 ticked, part B shows two matt boards by
// description; cleared, it shows three by code. With box 6 ticked the tasks are sorted by
// description; cleared, they stand in job order.
constexpr int kMaxTwoMatts = 5, kDescriptionOrder = 6;

// Two jobs and a third without tasks: an oval task with three matt boards, fillets and two
// instructions; a glass-less mirror with one free-text instruction; a stock job whose task shares
// the first one's description in capitals; an instruction that is not in SpecInst.
class MasterSheetTest : public WorksheetTest {
  protected:
    // The vectors are filled first and MakeTables, at the end, makes the tables from them, so new
    // rows belong above that call.
    void SetUp() override {
        WorksheetTest::SetUp();
        customers = {Customer("000001", "ACME01", "Acme Galleries")};
        products = {Product("MAT-WHT", "Mat Board Snow White 1.4mm Conservation"),
                    Product("MAT-BLK", "Mat Board Black Core"),
                    Product("MLD-OAK20", "Oak Moulding 20mm Natural"),
                    Product("MLD-BLK35", "Black Gloss Moulding 35mm"),
                    Product("MLD-GLD45", "Antique Gold Moulding 45mm"),
                    Product("GLS-2MM", "Picture Glass 2mm"),
                    Product("BCK-MDF3", "MDF Backing Board 3mm"),
                    Product("PERSPEX2", "Perspex Sheet 2mm"),
                    Product("FOAM5", "Foam Board 5mm")};
        specials = {testing_support::Record(records::SpecInst, {{"CODE", "G01"}, {"DESCRIPTN", "Use non-reflective glass"}}),
                    testing_support::Record(records::SpecInst, {{"CODE", "S01"}, {"DESCRIPTN", "Write the job number on the back"}})};
        // The rows are not in job number order, and '1' with "*STOCK" marks the stock job. Job
        // 00000009 has a blank due date. Job 00000015 names customer 000077, who is not among the
        // customers, and has no tasks, so it can be selected but adds no task line.
        jobRows = {JobRow{"00000012", '0', "20261201", "20261220", "000001"},
                   JobRow{"00000009", '1', "20261202", "        ", "*STOCK"},
                   JobRow{"00000015", '0', "20261203", "20261221", "000077"}};
        // Matt takes the top, bottom and side margins after the code. In the first task the third
        // matt has a top of 0, the fourth moulding goes beyond the three moulding columns of part
        // A, and each fillet carries the number of its matt board. NOSUCH is not among the
        // products and X99 is not among the specials.
        tasks = {
            TaskRow("00000012", "01", "Oak frame", 2)
                .Size("600", "400")
                .Field("C1CODE", "OBJ-BOX")
                .Oval()
                .Matt(1, "MAT-WHT", "50", "60", "40", true)
                .Matt(2, "MAT-BLK", "5", "5", "5")
                .Matt(3, "MAT-WHT", "0", "25", "30")
                .Moulding(1, "MLD-OAK20")
                .Moulding(2, "MLD-BLK35")
                .Moulding(3, "MLD-GLD45")
                .Moulding(4, "MLD-OAK20")
                .Field("C10CODE", "STK-FRM")
                .Fillet(1, "MLD-BLK35", '1')
                .Fillet(2, "MLD-GLD45", '2')
                .Field("GLASSCODE", "GLS-2MM")
                .Field("BACKCODE", "BCK-MDF3")
                .Special(1, "G01")
                .Special(2, "S01"),
            TaskRow("00000012", "02", "Mirror", 1)
                .Size("900", "600")
                .Moulding(1, "MLD-BLK35")
                .Item(1, "PERSPEX2")
                .Item(2, "FOAM5")
                .Special(1, "Z")
                .Field("FREETEXT", "Bevel the edges"),
            TaskRow("00000009", "01", "OAK FRAME", 10)
                .Size("297", "210")
                .Matt(1, "MAT-WHT", "30", "30", "30")
                .Moulding(1, "MLD-OAK20")
                .Field("GLASSCODE", "GLS-2MM")
                .Field("BACKCODE", "BCK-MDF3"),
            TaskRow("00000009", "02", "Certificate", 1)
                .Size("297", "210")
                .Matt(1, "NOSUCH", "10", "10", "10")
                .Moulding(1, "MLD-BLK35")
                .Special(1, "X99")
                .Special(2, "G01"),
        };
        MakeTables();
    }

    // The master sheet alone, every job selected, the options as given.
    static void Prepare(UiDriver& ui, WorkSheet& f, bool descriptionOrder = true, bool twoMatts = true) {
        // The form has to be open before the loop, which takes its row count from List1.
        ui.Open(f);
        for (int i = 0; i < f.List1.ListCount(); ++i)
            ui.Pick(f.List1, i);
        // Box 0, the master sheet, is not touched here, so the tests rely on it being ticked when
        // the screen opens.
        for (int box : {1, 2, 3, 7, 8})
            f.Check1(box).SetValue(ui::vbUnchecked);
        f.Check1(kDescriptionOrder).SetValue(descriptionOrder ? ui::vbChecked : ui::vbUnchecked);
        f.Check1(kMaxTwoMatts).SetValue(twoMatts ? ui::vbChecked : ui::vbUnchecked);
    }
    // Both dialogs are announced before the click because Command2 shows them while it runs.
    // Closing the printer unprinted still leaves the report file to read. Answering No leaves the
    // jobs unnumbered and waiting, so one test can call Run several times and get the same jobs.
    std::vector<std::string> Run(bool descriptionOrder, bool twoMatts) {
        UiDriver ui;
        WorkSheet f;
        Prepare(ui, f, descriptionOrder, twoMatts);
        ui.ExpectModal("Printing", [](ui::Form& printer) { printer.Unload(); });
        ui.ExpectMsgBox("Mark Jobs with Next Available Worksheet Number?", ui::vbNo);
        ui.Click(f.Command2);
        return Report200();
    }

    // The index of a part A task line of "job task".
    static size_t TaskLine(const std::vector<std::string>& a, const std::string& jobAndTask) {
        // Thirteen characters are compared: the leading space, eight of the job, a space and three
        // of the task. A miss returns a.size(), which callers catch with ASSERT_LT or at().
        for (size_t i = 0; i < a.size(); ++i)
            if (a[i].compare(0, 13, " " + jobAndTask) == 0) return i;
        ADD_FAILURE() << "no task line " << jobAndTask;
        return a.size();
    }
    // Part A's body and part B's body of a report holding the master sheet only.
    static std::pair<std::vector<std::string>, std::vector<std::string>> Parts(const std::vector<std::string>& lines) {
        // The first page break divides the parts. Part A's body starts after four header lines,
        // part B's five lines past the break: the break itself and four headers.
        const auto end = std::find(lines.begin(), lines.end(), "WorksheetNewPage");
        EXPECT_NE(end, lines.end());
        // A report with no break, or too short for both headers, gives two empty bodies, so the
        // callers fail on their size checks.
        if (end == lines.end() || end + 5 > lines.end() || lines.size() < 4) return {};
        return {std::vector<std::string>(lines.begin() + 4, end), std::vector<std::string>(end + 5, lines.end())};
    }
};

TEST_F(MasterSheetTest, GoldenInBothOrdersWithTwoAndThreeMattBoards) {
    struct Case {
        bool descriptionOrder, twoMatts;
        const char* golden;
    };
    for (const Case c : {Case{true, true, "master_description_two_matts.fil"},
                         Case{true, false, "master_description_three_matts.fil"},
                         Case{false, true, "master_job_order_two_matts.fil"},
                         Case{false, false, "master_job_order_three_matts.fil"}}) {
        // The lines Run returns are not needed: the file is compared whole, headers and page break
        // included.
        Run(c.descriptionOrder, c.twoMatts);
        ExpectGolden(c.golden, folder.readFile("abreport200.fil"));
    }
}

TEST_F(MasterSheetTest, PartsAAndBStandLineForLine) {
    for (bool descriptionOrder : {true, false}) {
        for (bool twoMatts : {true, false}) {
            const auto [a, b] = Parts(Run(descriptionOrder, twoMatts));
            // The sizes must agree before the loop uses an index of a on b. Other tests lean on
            // the same rule when they find a task in part A and read that line of part B.
            ASSERT_EQ(a.size(), b.size()) << descriptionOrder << twoMatts;
            ASSERT_FALSE(a.empty());
            for (size_t i = 0; i < a.size(); ++i) {
                // Each side of the comparison is a yes or no, so a marked line in one part facing
                // an unmarked one in the other fails, whichever part has it.
                EXPECT_EQ(a[i].substr(0, 4) == "# 1=", b[i].substr(0, 4) == "# 1=") << i << ": " << a[i];
                EXPECT_EQ(a[i].substr(0, 4) == "# 1_", b[i].substr(0, 4) == "# 1_") << i << ": " << a[i];
            }
        }
    }
}

TEST_F(MasterSheetTest, DescriptionOrderIgnoresCaseAndThenTakesTheJob) {
    const auto [a, b] = Parts(Run(true, true));
    std::vector<std::string> order;
    // Task lines start with a space, the detail lines under them with '#'. Characters 1 to 12 hold
    // the job, a space and the task.
    for (const std::string& line : a)
        if (line.size() > 14 && line[0] == ' ') order.push_back(line.substr(1, 12));
    // Certificate, Mirror, then the two oak frames, which are equal once case is ignored, so job
    // 00000009 comes before 00000012.
    EXPECT_EQ(order, (std::vector<std::string>{"00000009 002", "00000012 002", "00000009 001", "00000012 001"}));
}

TEST_F(MasterSheetTest, MarginsInstructionsAndStandIns) {
    // Job order, three matt boards.
    {
        const auto [a, b] = Parts(Run(false, false));
        const size_t i = TaskLine(a, "00000012 001");
        ASSERT_LT(i + 2, a.size());
        // The printed size includes the margins of all three matts, side first: 400 + (50 + 60) +
        // (5 + 5) + (0 + 25) = 545, then top: 600 + 2 x (40 + 5 + 30) = 750.
        EXPECT_EQ(a[i], " 00000012 001 ACME01      " + Left("Oak frame", 32) + std::string(7, ' ') + "   2" + "  545" +
                            "  750" + "   " + "OBJ-BOX  " + "    " + "MLD-OAK20" + "   " + "MLD-BLK35" + "   " + "MLD-GLD45");
        EXPECT_EQ(a[i + 1], "#20Due Date: 20-12-2026      Moulding 4 MLD-OAK20     Stockframe STK-FRM  ");
        // The first instruction prints in part A, the second at the same index in part B.
        EXPECT_EQ(a[i + 2], "# 1> " + Left("Use non-reflective glass", 54));
        EXPECT_EQ(b[i], std::string(" OVAL ") + "MAT-WHT  " + "  " + "OVAL " + "MAT-BLK  " + "  " + "     " + "MAT-WHT  " +
                            "  " + "     " + std::string(16, ' ') + "MLD-BLK35   MLD-GLD45   GLS-2MM     BCK-MDF3 ");
        // Top 0 leaves its letter out; the fillets name their matt boards.
        EXPECT_EQ(b[i + 1], std::string(6, ' ') + "T50  B60   S40  " + "T5   B5    S5   " + "     B25   S30  " +
                                std::string(16, ' ') + " MatB# 1   " + " MatB# 2   ");
        EXPECT_EQ(b[i + 2], "# 1> " + Left("Write the job number on the back", 54));
        // The mirror: one text (part B marks it), no glass or backboard in job order.
        const size_t m = TaskLine(a, "00000012 002");
        ASSERT_LT(m + 2, a.size());
        // Code Z prints the task's own FREETEXT instead of a SpecInst description.
        EXPECT_EQ(a[m + 2], "# 1> " + Left("Bevel the edges", 54));
        EXPECT_EQ(b[m + 2], "# 1 >");
        // The glass starts at column 94 in both matt layouts: nine characters, three blanks and
        // nine of backboard make 21.
        EXPECT_EQ(b[m].substr(94), std::string(21, ' '));
        // The stock job's customer column.
        EXPECT_EQ(a.at(TaskLine(a, "00000009 001")).substr(14, 10), "STOCK     ");
    }
    // Description order, two matt boards: the mirror's glass and backboard come from its items;
    // a matt's description is cut to 28.
    const auto [a, b] = Parts(Run(true, true));
    EXPECT_EQ(b.at(TaskLine(a, "00000012 002")).substr(94), "PERSPEX2    FOAM5    ");
    // This layout shortens the oval mark of the second matt to "Ov" and has no place for the third
    // matt.
    EXPECT_EQ(b.at(TaskLine(a, "00000012 001")), std::string(" OVAL ") + "Mat Board Snow White 1.4mm C" + " Ov " +
                                                  Left("Mat Board Black Core", 28) + "    " +
                                                  "MLD-BLK35   MLD-GLD45   GLS-2MM     BCK-MDF3 ");
}

TEST_F(MasterSheetTest, BothPartsPrintOnPagesOfTheirOwn) {
    UiDriver ui;
    WorkSheet f;
    Prepare(ui, f);
    const QStringList pages = PrintRunToPdf(ui, f, (folder.path() / "master.pdf").string());
    // Stops the test here, since the checks below index both pages.
    ASSERT_EQ(pages.size(), 2);
    // The " +" patterns accept whatever number of blanks pdftotext puts between the columns.
    EXPECT_TRUE(pages[0].contains(QRegularExpression("Master Sheet +Part A +Date 14-12-2026"))) << pages[0].toStdString();
    EXPECT_TRUE(pages[0].contains(QRegularExpression("Due Date: 20-12-2026 +Moulding 4 MLD-OAK20"))) << pages[0].toStdString();
    EXPECT_FALSE(pages[0].contains("Part B"));
    EXPECT_TRUE(pages[1].contains(QRegularExpression("Master Sheet +Part B +Date 14-12-2026"))) << pages[1].toStdString();
    EXPECT_TRUE(pages[1].contains("Mat Board Black Core")) << pages[1].toStdString();
}

} // namespace
