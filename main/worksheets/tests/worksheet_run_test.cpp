// The worksheet run: report 200 with the cut sheets and summaries, the printer, and the
// worksheet number written into the jobs.
#include <QRegularExpression>
#include <filesystem>

#include "core/update_lock.h"
#include "main/worksheets/screens/WorkSheet.h"
#include "main/worksheets/stock_finishing.h"
#include "main/worksheets/worksheet_numbers.h"
#include "platform/ui/testing/ui_driver.h"
#include "worksheet_fixture.h"

namespace {

using namespace worksheet_tests;
using ui::testing::UiDriver;
using worksheets::WorkSheet;

// Indexes of the document boxes in Check1. Boxes 4, 5 and 6 are not documents, so Documents leaves
// them alone.
constexpr int kGlass = 3, kMoulding = 1, kMouldingSummary = 7, kBackboard = 2, kBackboardSummary = 8, kMaster = 0;

// Holds the steps for driving the screen but no data. Tests written directly on it fill the
// vectors and call MakeTables themselves.
class WorksheetRunTest : public WorksheetTest {
  protected:
    // Ticks exactly the documents given.
    void Documents(UiDriver& ui, WorkSheet& f, std::initializer_list<int> ticked) {
        // A box is clicked only when its state differs from the wanted one, so the result does not
        // depend on which boxes the screen ticks when it opens.
        for (int box : {kGlass, kMoulding, kMouldingSummary, kBackboard, kBackboardSummary, kMaster}) {
            const bool want = std::find(ticked.begin(), ticked.end(), box) != ticked.end();
            if ((f.Check1(box).Value() == ui::vbChecked) != want) ui.Click(f.Check1(box));
        }
    }
    void SelectAll(UiDriver& ui, WorkSheet& f) {
        // Rows already selected are skipped, so a second pick cannot disturb them.
        for (int i = 0; i < f.List1.ListCount(); ++i)
            if (!f.List1.Selected(i)) ui.Pick(f.List1, i);
    }
    // "&Create Worksheet": the printer is closed without printing, the question answered.
    void Run(UiDriver& ui, WorkSheet& f, int answer) {
        // Both dialogs have to be announced before the click, since Command2 shows them while it
        // runs: first the printer, then the question. With vbYes the selected jobs get the drawn
        // number, with vbNo nothing is numbered.
        ui.ExpectModal("Printing", [](ui::Form& printer) { printer.Unload(); });
        ui.ExpectMsgBox("Mark Jobs with Next Available Worksheet Number?", answer);
        ui.Click(f.Command2);
    }
    // The body of the only document of a report: what follows its four header lines, without
    // the closing "WorksheetNewPage".
    std::vector<std::string> OnlyBody() const {
        std::vector<std::string> lines = Report200();
        // Five lines are the least a document can have, four headers and the closing line; its
        // body is then empty. The slice below is right only when the report holds a single
        // document.
        EXPECT_GE(lines.size(), 5u);
        EXPECT_EQ(lines.back(), "WorksheetNewPage");
        return std::vector<std::string>(lines.begin() + 4, lines.end() - 1);
    }
};

// Three jobs: a customer's with an oval, a glass-less mirror and task 0A; a stock job; a job
// whose customer is missing and whose glass is not a product.
class WorksheetRunFixture : public WorksheetRunTest {
  protected:
    void SetUp() override {
        WorksheetRunTest::SetUp();
        customers = {Customer("000001", "ACME01", "Acme Galleries")};
        products = {Product("GLS-2MM", "Picture Glass 2mm"),         Product("MAT-WHT", "Mat Board Snow White"),
                    Product("MLD-OAK20", "Oak Moulding 20mm Natural"), Product("MLD-BLK35", "Black Gloss Moulding 35mm"),
                    Product("BCK-MDF3", "MDF Backing Board 3mm"),     Product("PERSPEX2", "Perspex Sheet 2mm"),
                    Product("FOAM5", "Foam Board 5mm")};
        specials = {testing_support::Record(records::SpecInst, {{"CODE", "G01"}, {"DESCRIPTN", "Use non-reflective glass"}}),
                    testing_support::Record(records::SpecInst, {{"CODE", "M01"}, {"DESCRIPTN", "Stain moulding walnut"}}),
                    testing_support::Record(records::SpecInst, {{"CODE", "B01"}, {"DESCRIPTN", "Seal the back with tape"}})};
        // Stored("Job") returns the rows in this order, so before[1] is job 00000009 and before[2]
        // is job 00000015. List1 sorts by job number instead, so its row 0 is 00000009 and its row
        // 1 is 00000012. Changing this order breaks the tests that use these indexes.
        jobRows = {JobRow{"00000012", '0', "20261201", "20261220", "000001"},
                   JobRow{"00000009", '1', "20261202", "20261230", "*STOCK"},
                   JobRow{"00000015", '0', "20261203", "20261221", "000077"}};
        // The two tasks of job 00000009 are the same frame turned, with equal margins of 30, so
        // both come to 270 x 357 and the moulding summary can add them up. Task 0A has no glass or
        // backboard code, just two items.
        tasks = {
            TaskRow("00000012", "01", "Landscape photo", 2)
                .Size("600", "400")
                .Oval()
                .Matt(1, "MAT-WHT", "50", "60", "40")
                .Moulding(1, "MLD-OAK20")
                .Moulding(2, "MLD-BLK35")
                .Field("GLASSCODE", "GLS-2MM")
                .Field("BACKCODE", "BCK-MDF3")
                .Special(1, "G01")
                .Special(2, "Z")
                .Field("FREETEXT", "Sign the back in pencil"),
            TaskRow("00000012", "0A", "Mirror", 1)
                .Size("900", "600")
                .Moulding(1, "MLD-BLK35")
                .Item(1, "PERSPEX2")
                .Item(2, "FOAM5")
                .Special(1, "M01")
                .Special(2, "B01"),
            TaskRow("00000009", "01", "A4 oak frame", 10)
                .Size("297", "210")
                .Matt(1, "MAT-WHT", "30", "30", "30")
                .Moulding(1, "MLD-OAK20")
                .Field("GLASSCODE", "GLS-2MM")
                .Field("BACKCODE", "BCK-MDF3")
                .Special(1, "B01"),
            TaskRow("00000009", "02", "A4 oak frame turned", 5)
                .Size("210", "297")
                .Matt(1, "MAT-WHT", "30", "30", "30")
                .Moulding(1, "MLD-OAK20")
                .Field("GLASSCODE", "GLS-2MM")
                .Field("BACKCODE", "BCK-MDF3"),
            TaskRow("00000015", "01", "Unknown glass", 1)
                .Size("500", "500")
                .Moulding(1, "MLD-OAK20")
                .Field("GLASSCODE", "GLS-XXX")
                .Item(1, "PERSPEX2")
                .Field("BACKCODE", "BCK-MDF3"),
        };
        MakeTables();
    }
};

TEST_F(WorksheetRunFixture, CutSheetsAndSummariesOfTheSelectedJobs) {
    UiDriver ui;
    WorkSheet f;
    ui.Open(f);
    SelectAll(ui, f);
    // Everything but the master sheet, which has tests of its own.
    Documents(ui, f, {kGlass, kMoulding, kMouldingSummary, kBackboard, kBackboardSummary});
    Run(ui, f, ui::vbNo);
    ExpectGolden("cut_sheets_and_summaries.fil", folder.readFile("abreport200.fil"));
    // The counter stands at 1210, so the sheet shows the next number with (P) behind it; the
    // counter itself moves only after Yes.
    EXPECT_EQ(f.SheetNumber, "00001211 (P) ");
    EXPECT_EQ(Counter(3), 1210) << "No draws no number";
    EXPECT_EQ(core::Busy, 0);
    // The jobs were not numbered, so all three are still waiting.
    EXPECT_EQ(f.List1.ListCount(), 3);
}

TEST_F(WorksheetRunFixture, PrintedWorksheetReadsBackFromThePdf) {
    UiDriver ui;
    WorkSheet f;
    ui.Open(f);
    SelectAll(ui, f);
    Documents(ui, f, {kGlass, kMouldingSummary});
    const QStringList pages = PrintRunToPdf(ui, f, (folder.path() / "worksheet.pdf").string());
    const std::string text = pages.join('\f').toStdString();
    // Stops the test before pages[1] is read; the text of the whole run goes into the failure
    // message.
    ASSERT_GE(pages.size(), 2) << text;
    EXPECT_TRUE(pages[0].contains(QRegularExpression("Worksheet 00001211 \\(P\\) +Glass Cut Sheet Date 14-12-2026\\.")))
        << pages[0].toStdString();
    // The job number is printed without its leading zeros.
    EXPECT_TRUE(pages[0].contains(QRegularExpression("Job: +12 +ACME01 +Acme Galleries"))) << pages[0].toStdString();
    EXPECT_TRUE(pages[1].contains("Moulding Summary Cut Sheet")) << pages[1].toStdString();
    // Job 00000009 supplies both tasks: 210 + 2 x 30 = 270 and 297 + 30 + 30 = 357, with 10 + 5 =
    // 15 pieces.
    EXPECT_TRUE(pages[1].contains(QRegularExpression("15 +270 +357 +MLD-OAK20 +Oak Moulding 20mm Natural")))
        << pages[1].toStdString();
}

TEST_F(WorksheetRunFixture, YesNumbersEverySelectedJobWithTheDrawnNumber) {
    UiDriver ui;
    WorkSheet f;
    ui.Open(f);
    ui.Pick(f.List1, 0); // 00000009
    ui.Pick(f.List1, 1); // 00000012
    // With no document ticked the test shows that numbering does not depend on the report having
    // content.
    Documents(ui, f, {});
    const std::vector<std::string> before = Stored("Job");
    Run(ui, f, ui::vbYes);
    // One number is drawn for the whole run, not one for each job.
    EXPECT_EQ(Counter(3), 1211);
    // After Yes the number stands without the (P).
    EXPECT_EQ(f.SheetNumber, "00001211");
    EXPECT_EQ(records::Job.get(StoredJob("00000009"), "WKSHTNUM"), "00001211");
    EXPECT_EQ(records::Job.get(StoredJob("00000012"), "WKSHTNUM"), "00001211");
    // The job that was not selected is compared as a whole record, so a change to another of its
    // fields would show as well.
    EXPECT_EQ(StoredJob("00000015"), before[2]);
    // The numbered jobs leave the waiting list; the counter's next number is shown.
    EXPECT_EQ(f.List1.ListCount(), 1);
    EXPECT_EQ(f.List1.List(0).substr(0, 8), "00000015");
    EXPECT_EQ(f.Label1(9).Caption(), "00001212");
    // The update lock must be released when the run ends.
    EXPECT_FALSE(core::IsFileOpen(core::kUpdateLockFile));
    // All boxes clear: the report is empty, and the printer and the question came all the same.
    EXPECT_EQ(folder.readFile("abreport200.fil"), "");
}

// After the marking the screen shows what the tables now hold: no selection and no task of a job
// that has left the upper list, and the jobs on worksheets from the dates given, the new ones too.
TEST_F(WorksheetRunFixture, BothListsAndTheCountsFollowTheMarking) {
    UiDriver ui;
    WorkSheet f;
    ui.Open(f);
    ui.Pick(f.List1, 0); // 00000009
    ui.Pick(f.List1, 1); // 00000012
    ASSERT_EQ(f.Label1(6).Caption(), " 2 Jobs");
    // The task list follows the job picked last.
    ASSERT_EQ(f.Label1(4).Caption(), " Tasks for Job 00000012");
    ui.Type(f.Text1(0), "01-12-2026");
    ui.Type(f.Text1(1), "31-12-2026");
    ui.Click(f.Check1(4));
    ui.Focus(f.Command2);
    // No job has a worksheet number yet, so the dates find nothing. That makes the two rows
    // expected below the work of the marking.
    ASSERT_EQ(f.List3(0).ListCount(), 0);
    Documents(ui, f, {});
    Run(ui, f, ui::vbYes);
    // Checks that the announced dialogs really appeared before the screen is examined.
    ui.VerifyAllShown();
    EXPECT_EQ(f.Label1(6).Caption(), " 0 Jobs");
    EXPECT_EQ(f.Label1(7).Caption(), " 0 Tasks");
    EXPECT_EQ(f.List2.ListCount(), 0);
    EXPECT_EQ(f.Label1(4).Caption(), "");
    ASSERT_EQ(f.List3(0).ListCount(), 2);
    // Job 00000012 comes first here, so this list is not in job number order as List1 is. In a row
    // the job number starts at column 9 and the worksheet number at column 51.
    EXPECT_EQ(f.List3(0).List(0).substr(9, 8), "00000012");
    EXPECT_EQ(f.List3(0).List(1).substr(9, 8), "00000009");
    EXPECT_EQ(f.List3(0).List(1).substr(51, 8), "00001211");
}

// The number is drawn on the answer alone: with an empty selection the counter still goes from
// 1210 to 1211, while the job table stays as it was.
TEST_F(WorksheetRunFixture, NothingSelectedAndYesDrawsANumberAndChangesNoJob) {
    UiDriver ui;
    WorkSheet f;
    ui.Open(f);
    Documents(ui, f, {kGlass, kMouldingSummary});
    const std::vector<std::string> before = Stored("Job");
    Run(ui, f, ui::vbYes);
    EXPECT_EQ(Counter(3), 1211);
    EXPECT_EQ(Stored("Job"), before);
    const std::vector<std::string> lines = Report200();
    // Each document has four header lines and a closing page break and no body: 2 x 5 = 10. The
    // titles are thus at 1 and at 5 + 1 = 6.
    ASSERT_EQ(lines.size(), 10u) << "two documents of a header each";
    // The title keeps the (P) even though the answer was Yes, because the report was written
    // before the question was asked.
    EXPECT_EQ(lines[1], " Worksheet 00001211 (P)  Glass Cut Sheet Date 14-12-2026.");
    EXPECT_EQ(lines[6], " Worksheet 00001211 (P)  Moulding Summary Cut Sheet Date 14-12-2026.");
}

TEST_F(WorksheetRunFixture, MarkingPassesOverAJobThatHasGoneAndRenumbersAnOldOne) {
    UiDriver ui;
    WorkSheet f;
    ui.Open(f);
    // Not const, because the copy is edited below into the expected table.
    std::vector<std::string> before = Stored("Job");
    // 00000010 is not there: the seek stands on 00000012, which must keep its blank number.
    EXPECT_EQ(worksheets::MarkWorksheetJobs({"00000010", "00000009"}), "00001211");
    // A job that already has a number gets the newly drawn one in its place: 00001211 becomes
    // 00001212.
    EXPECT_EQ(worksheets::MarkWorksheetJobs({"00000009"}), "00001212");
    std::vector<std::string> after = Stored("Job");
    // Row 1 is job 00000009. Comparing whole tables after this one edit shows that no other field
    // or row was touched, the skipped neighbour 00000012 included.
    records::Job.set(before[1], "WKSHTNUM", "00001212");
    EXPECT_EQ(after, before);
    EXPECT_EQ(Counter(3), 1212);
}

TEST_F(WorksheetRunFixture, NumberingReleaseAndFinishingNeedALevelThatMaySave) {
    UiDriver ui;
    WorkSheet f;
    ui.Open(f);
    // Of the levels 5 down to 1, only 5 is refused. The tables are shared by all rounds, so each
    // round must leave job 00000009 free for the next.
    for (int level = 5; level >= 1; --level) {
        SCOPED_TRACE(level);
        core::UserLevel = level;
        const std::vector<std::string> before = Stored("Job");
        const std::int32_t counter = Counter(3);
        const bool refused = level == 5;
        if (refused) {
            // One message for each of the three calls below.
            for (int i = 0; i < 3; ++i)
                ui.ExpectMsgBox("You have No Access to this function!");
        }
        // A refused marking returns an empty number.
        EXPECT_EQ(worksheets::MarkWorksheetJobs({"00000009"}).empty(), refused);
        // Takes back the number just given, so the next level starts with the job unnumbered
        // again.
        EXPECT_EQ(worksheets::ReleaseWorksheetJobs({"00000009"}), refused ? 0 : 1);
        // There is no job 00000099, so an allowed run has nothing to book and just the refused
        // flag is tested.
        EXPECT_EQ(worksheets::FinishStockJobs({"00000099"}).refused, refused);
        ui.VerifyAllShown();
        // The counter moves exactly when the marking was allowed; releasing the job does not give
        // the number back.
        EXPECT_EQ(Counter(3) == counter, refused);
        if (refused) {
            EXPECT_EQ(Stored("Job"), before);
        }
    }
    core::UserLevel = 1;
}

TEST_F(WorksheetRunFixture, BusyOrAReportThatCannotBeOpenedProducesNothing) {
    UiDriver ui;
    WorkSheet f;
    ui.Open(f);
    // While Busy is set the click must return at once. No dialog is announced, and no report file
    // may appear.
    core::Busy = 1;
    ui.Click(f.Command2);
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "abreport200.fil"));
    core::Busy = 0;

    // A folder where the file should be: said as it is, not as another user's report.
    std::filesystem::create_directory(folder.path() / "abreport200.fil");
    // The message is the only dialog announced: when the report cannot be opened, neither the
    // printer nor the question follows.
    ui.ExpectMsgBox("Could Not Open abreport200.fil: a directory stands under abreport200.fil, where only a plain "
                    "file is used");
    ui.Click(f.Command2);
    // Busy has to be cleared on this way out too, or the next click would do nothing.
    EXPECT_EQ(core::Busy, 0);
    EXPECT_EQ(Counter(3), 1210);
}

// The moulding summary adds up the tasks of one moulding and size, either way round.
TEST_F(WorksheetRunTest, SummaryCollatesOneSizeInEitherOrientation) {
    products = {Product("MLD-A", "Moulding A"), Product("MLD-B", "Moulding B")};
    jobRows = {JobRow{"00000001", '0', "20261201", "20261220", "000001"}};
    struct Size {
        const char* code;
        const char* top;
        const char* side;
        int quantity;
    };
    // In all seven sizes the two sides add up to 70, so half the perimeter cannot tell them apart
    // and the sides themselves must be compared.
    const Size sizes[] = {{"MLD-A", "30", "40", 1}, {"MLD-A", "40", "30", 2}, {"MLD-B", "20", "50", 1},
                          {"MLD-B", "30", "40", 2}, {"MLD-B", "40", "30", 3}, {"MLD-B", "50", "20", 4},
                          {"MLD-B", "25", "45", 7}};
    int n = 0;
    for (const Size& s : sizes) {
        ++n;
        // The number is one digit behind a "0", so the table can grow to nine sizes before the
        // task numbers need another form.
        tasks.push_back(TaskRow("00000001", "0" + std::to_string(n), "Frame", s.quantity)
                            .Size(s.top, s.side)
                            .Moulding(1, s.code));
    }
    MakeTables();
    UiDriver ui;
    WorkSheet f;
    ui.Open(f);
    SelectAll(ui, f);
    // A single document, as OnlyBody requires.
    Documents(ui, f, {kMouldingSummary});
    Run(ui, f, ui::vbNo);
    const std::string a = Left("Moulding A", 32), b = Left("Moulding B", 32);
    // The pairs of 30 x 40 and 40 x 30 become one line with the shorter side first: 1 + 2 = 3
    // pieces of MLD-A and 2 + 3 = 5 of MLD-B. Equal sizes of different mouldings stay apart.
    EXPECT_EQ(OnlyBody(), (std::vector<std::string>{"    3   30   40 MLD-A     " + a, "    1   20   50 MLD-B     " + b,
                                                   "    7   25   45 MLD-B     " + b, "    5   30   40 MLD-B     " + b,
                                                   "    4   50   20 MLD-B     " + b}));
}

TEST_F(WorksheetRunTest, GetSizeAddsMattMarginsUpToTheFirstMissingMatt) {
    products = {Product("MAT-WHT", "White"), Product("MAT-BLK", "Black")};
    MakeTables();
    UiDriver ui;
    WorkSheet f;
    ui.Open(f);
    struct Case {
        std::string name;
        std::string task;
        std::int16_t mode;
        double top, side;
        std::int32_t key;
    };
    const auto image = [](const char* top, const char* side) { return TaskRow("00000001", "01", "x").Size(top, side); };
    // With margins 50, 60 and 40 the top grows by both sides, 300 + 2 x 40 = 380, and the side by
    // top and bottom, 400 + 50 + 60 = 510. Modes 0 and 2 give the area, 380 x 510 = 193800; mode 1
    // gives 380 + 510 = 890. Three matts give 300 + 2 x (40 + 5 + 3) = 396 and 400 + 110 + 10 + 3
    // = 523. Keys ending in a half go to the even number: 2.5 to 2, 3.5 to 4 and 0.5 + 1 = 1.5 to
    // 2.
    const Case cases[] = {
        {"no matt", image("300", "400"), 0, 300, 400, 120000},
        {"one matt, area", image("300", "400").Matt(1, "MAT-WHT", "50", "60", "40"), 0, 380, 510, 193800},
        {"one matt, half perimeter", image("300", "400").Matt(1, "MAT-WHT", "50", "60", "40"), 1, 380, 510, 890},
        {"backboard mode is the area", image("300", "400").Matt(1, "MAT-WHT", "50", "60", "40"), 2, 380, 510, 193800},
        {"three matts", image("300", "400").Matt(1, "MAT-WHT", "50", "60", "40").Matt(2, "MAT-BLK", "5", "5", "5").Matt(3, "MAT-WHT", "1", "2", "3"),
         1, 396, 523, 919},
        {"blank first matt stops the chain", image("300", "400").Matt(2, "MAT-BLK", "5", "5", "5"), 1, 300, 400, 700},
        {"unknown second matt stops the chain",
         image("300", "400").Matt(1, "MAT-WHT", "50", "60", "40").Matt(2, "NOSUCH", "5", "5", "5").Matt(3, "MAT-BLK", "1", "1", "1"),
         1, 380, 510, 890},
        {"half to even, down", image("2.5", "1"), 0, 2.5, 1, 2},
        {"half to even, up", image("3.5", "1"), 0, 3.5, 1, 4},
        {"half perimeter half to even", image("0.5", "1"), 1, 0.5, 1, 2},
        {"blank image", image("", ""), 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // GetSize takes the task from this global record, not from a parameter, so it must be set
        // before the call.
        core::WorkRecord = c.task;
        // No case expects -1, so a key that GetSize failed to set cannot pass for a result left by
        // the case before.
        f.SizeKey = -1;
        f.GetSize(c.mode);
        // Exact comparison works because the sizes are whole numbers or end in .5, which a double
        // holds exactly.
        EXPECT_EQ(f.SizeTop, c.top) << c.name;
        EXPECT_EQ(f.SizeSide, c.side) << c.name;
        EXPECT_EQ(f.SizeKey, c.key) << c.name;
    }
    core::WorkRecord = image("300", "400");
    f.SizeKey = 77;
    f.GetSize(3);
    EXPECT_EQ(f.SizeKey, 77) << "another mode leaves the key";
}

} // namespace
