/*
 * Tests the report of products invoiced from jobs by driving its screen over small tables and
 * comparing the report file, the TAB file and the on-screen list with expected text. SetUp writes
 * products, invoices and tasks; a test sets dates and boxes, announces the message boxes it
 * expects, clicks Command1 and reads report 19 back. Invoices lead to tasks by job number, and the
 * tasks add up into product lines. ReportNumber, Busy and the read-whole threshold are globals, so
 * SetUp or the test that changes them puts them back. The last test runs the tally alone.
 */
#include "main/worksheets/screens/JobProd.h"

#include <filesystem>

#include "core/formats.h"
#include "core/lines_by_owner.h"
#include "platform/ui/testing/ui_driver.h"
#include "records/config2.h"
#include "records/customer.h"
#include "records/invoice.h"
#include "records/product.h"
#include "records/task.h"
#include "report_fixture.h"

namespace worksheets_tests {
namespace {

using ui::testing::UiDriver;
using worksheets::JobProd;
using worksheets::ProductTally;

// Dates are stored as YYYYMMDD text, unlike the DD-MM-YYYY of the screen. UNFINISHED is "1" for an
// invoice the unfinished box selects and "0" for one the finished box selects.
std::string Invoice(const std::string& number, const std::string& date, const std::string& job,
                    const std::string& unfinished) {
    return testing_support::Record(
        records::Invoice, {{"INVNUM", number}, {"DATE", date}, {"JOBNUM", job}, {"UNFINISHED", unfinished}});
}

// PRICEEX is the price of one item, so a task adds QTY times PRICEEX: 3 at 10.00 adds 30.00.
// Callers pass both as right-aligned text, and an empty code makes a task without a product.
std::string Task(const std::string& job, const std::string& number, const std::string& code,
                 const std::string& description, const std::string& qty, const std::string& price) {
    return testing_support::Record(records::Task, {{"JOBNUM", job},
                                                   {"TASKNUM", number},
                                                   {"PRODCODE", code},
                                                   {"DESCRIPTN", description},
                                                   {"QTY", qty},
                                                   {"PRICEEX", price}});
}

// The field here is DESCRIPTIN while the task's is DESCRIPTN; the name has to match the record's
// own layout.
std::string Product(const std::string& code, const std::string& description) {
    return testing_support::Record(records::Product, {{"CODE", code}, {"DESCRIPTIN", description}});
}

const std::string kHeadings = " Prod Code Description                          Qty   Amount Ex ";
// The "# 1" in front belongs to the report file's line; the TAB file has the same 210 underscores
// without it.
const std::string kRule = "# 1" + std::string(210, '_');

// The screen tests share one set of tables, so the expected figures can be worked out from the
// rows in SetUp. Changing one row shifts the totals of several tests at once.
class JobProdTest : public ReportScreenTest {
  protected:
    void SetUp() override {
        ReportScreenTest::SetUp();
        core::ReportNumber = 14; // as the reports menu leaves it
        Make(records::Customer);
        // GHOST and BIG appear in tasks but not here, which makes them the codes not in the
        // product file. FRAME-10 is described differently in its task, so the report shows which
        // of the two texts it took.
        Make(records::Product,
             {Product("FRAME-10", "Oak frame 10mm"), Product("FRAME-20", "Walnut frame 20mm"),
              Product("GLASS", "Picture glass 2mm")});
        // March 2025 holds invoices 1 to 6 and 8, with job 10 invoiced twice and invoice 4 without
        // a job number. Invoice 9 falls in April and 20 in June, so a March run leaves them out.
        // Invoice 9 stands ahead of 8, so the rows are in neither number nor date order.
        Make(records::Invoice, {
                                   Invoice("00000001", "20250301", "00000010", "0"),
                                   Invoice("00000002", "20250302", "00000011", "1"),
                                   Invoice("00000003", "20250303", "00000010", "0"),
                                   Invoice("00000004", "20250304", "        ", "0"),
                                   Invoice("00000005", "20250304", "00000000", "0"),
                                   Invoice("00000006", "20250304", "00000001", "1"),
                                   Invoice("00000009", "20250401", "00000011", "0"),
                                   Invoice("00000008", "20250305", "00000012", "0"),
                                   Invoice("00000020", "20250601", "00000020", "0"),
                               });
        // Job 12's second task has no code but bears FRAME-20's description, so it joins that
        // product's line: 3 + 2 from job 11 and 1 from job 12 give 6. Job 20's two tasks make 13
        // at 99999.99.
        Make(records::Task, {
                                Task("00000010", "01", "FRAME-10", "Oak 10 task line", "   3", "   10.00"),
                                Task("00000010", "02", "", "Hanging wire", "   1", "    2.50"),
                                Task("00000011", "01", "FRAME-20", "Walnut frame 20mm", "   3", "   10.00"),
                                Task("00000011", "02", "FRAME-20", "Walnut frame 20mm", "   2", "   12.50"),
                                Task("00000011", "03", "", "Hanging wire", "   2", "    2.50"),
                                Task("00000011", "04", "", "Dust cover", "   1", "    4.00"),
                                Task("00000012", "01", "GHOST", "Ghost moulding", "   1", "    9.99"),
                                Task("00000012", "02", "", "Walnut frame 20mm", "   1", "   12.50"),
                                // Jobs 0 and 1 are no jobs: their invoices add nothing.
                                Task("00000000", "01", "GLASS", "Glass", "   9", "    1.00"),
                                Task("00000001", "01", "GLASS", "Glass", "   9", "    1.00"),
                                Task("00000020", "01", "BIG", "Big frame", "   9", "99999.99"),
                                Task("00000020", "02", "BIG", "Big frame", "   4", "99999.99"),
                            });
    }

    // Dates and boxes: finished, unfinished, in the product file, not in it, no code, TAB file.
    void Choose(JobProd& f, const std::string& from, const std::string& to, std::array<int, 6> boxes) {
        f.Text1(0).SetText(from);
        f.Text1(1).SetText(to);
        // The caller's order is not the order of the controls: the TAB file box is Check1(2) but
        // comes last in `boxes`. So boxes[2] goes to Check1(3) and boxes[5] to Check1(2).
        const int check[6] = {0, 1, 3, 4, 5, 2};
        for (int i = 0; i < 6; ++i)
            f.Check1(check[i]).SetValue(boxes[static_cast<size_t>(i)]);
    }

    // The product lines of report 19: between the headings and the rule.
    static std::vector<std::string> Body() {
        const auto lines = Report(19);
        // Four lines come before the products, the headings last among them, and two come after.
        // The report must have at least these six lines, or the two iterators cross; a report
        // without products gives an empty result.
        return std::vector<std::string>(lines.begin() + 4, lines.end() - 2);
    }

    UiDriver ui;
};

TEST_F(JobProdTest, ReportAndTabFileOfEveryBox) {
    JobProd f;
    ui.Open(f);
    Choose(f, "01-03-2025", "31-03-2025", {1, 1, 1, 1, 1, 1});
    // The message box opens while the click is still being handled, so it has to be announced
    // before the click.
    ui.ExpectMsgBox("JobProd.tab file has been created in your data directory!");
    ui.Click(f.Command1);
    ui.VerifyAllShown();

    // The figures trace back to the rows: job 10 counts twice, giving 2 x 3 = 6 of FRAME-10, and
    // Hanging wire is 1 + 1 + 2 = 4 at 2.50. The quantities 1 + 4 + 6 + 6 + 1 make 18. The 5 in
    // the last line counts product lines, not items.
    const std::vector<std::string> expected = {
        " 8 70  2 9 1232 49 5 55 9",
        " Products Invoiced from Jobs 01-03-2025 to 31-03-2025.",
        "# 1 Finished Invoices  UnFinished Invoices In Product file  Not In Product file  No Product Code  ",
        kHeadings,
        // Lines without a code first; a code-less task of a product's description joined its line;
        // the job invoiced twice counted twice; the product file's description for a product.
        "           Dust cover                               1      4.00",
        "           Hanging wire                             4     10.00",
        " FRAME-10  Oak frame 10mm                           6     60.00",
        " FRAME-20  Walnut frame 20mm                        6     67.50",
        " GHOST     Ghost moulding                           1      9.99",
        kRule,
        "           Total Products       5                  18    151.49",
    };
    EXPECT_EQ(Report(19), expected);
    // The tasks read once for the run instead of sought job by job tally the same.
    core::LinesByOwner::readWholeAfterByDefault = 0;
    ui.ExpectMsgBox("JobProd.tab file has been created in your data directory!");
    ui.Click(f.Command1);
    // The threshold is shared by the whole test program, so it goes back to its usual value before
    // other tests run.
    core::LinesByOwner::readWholeAfterByDefault = core::LinesByOwner::kReadWholeAfter;
    EXPECT_EQ(Report(19), expected);

    // The TAB file carries the same figures, with padded columns split by tabs and lines ended by
    // CR LF. It has no layout line and no "# 1" marks, and the box texts are spaced differently,
    // so it needs an expected text of its own.
    const std::string tab = folder.readFile("JobProd.tab");
    EXPECT_EQ(
        tab,
        " Products Invoiced from Jobs 01-03-2025 to 31-03-2025.\r\n"
        " Finished Invoices  UnFinished InvoicesIn Product file  Not In Product file  No Product Code  \r\n"
        " Prod Code\tDescription                      \tQuantity\tAmount Ex \r\n"
        "           \tDust cover                      \t        1\t     4.00\r\n"
        "           \tHanging wire                    \t        4\t    10.00\r\n"
        " FRAME-10  \tOak frame 10mm                  \t        6\t    60.00\r\n"
        " FRAME-20  \tWalnut frame 20mm               \t        6\t    67.50\r\n"
        " GHOST     \tGhost moulding                  \t        1\t     9.99\r\n" +
            std::string(210, '_') +
            "\r\n"
            " Total Products       5\t\t       18\t    151.49\r\n");

    // The tally stays on the screen.
    ASSERT_EQ(f.List1.ListCount(), 5);
    // An entry is the code in 9 characters, the quantity in 6, the amount in 9 and the description
    // in 32, with nothing between them. A line without a code starts with blanks, which sort ahead
    // of letters.
    EXPECT_EQ(f.List1.List(0), "              1     4.00Dust cover                      ");
    EXPECT_EQ(f.List1.List(3), "FRAME-20      6    67.50Walnut frame 20mm               ");
    EXPECT_EQ(core::ReportNumber, 19);
    // The typed dates reach the globals as YYYYMMDD, the form in which the invoices store theirs.
    EXPECT_EQ(core::PeriodFrom, "20250301");
    EXPECT_EQ(core::PeriodTo, "20250331");
    EXPECT_TRUE(f.Command2.HasFocus());
}

// A report file cut short is told as a report error, not passed for a whole report.
TEST_F(JobProdTest, AReportFileCutShortIsAReportError) {
    JobProd f;
    ui.Open(f);
    Choose(f, "01-03-2025", "31-03-2025", {1, 1, 1, 1, 1, 0}); // no TAB file
    {
        // The rule line alone has 213 characters, so a whole report cannot fit within 150. The
        // limit lives in this block so that it covers the run and not the checks after it.
        FileSizeLimit full(150);
        ui.ExpectMsgBox("Report Error!");
        ui.Click(f.Command1);
    }
    ui.VerifyAllShown();
    // A failed run has to hand Busy back as 0; left at 1, it would keep the screen from closing.
    EXPECT_EQ(core::Busy, 0);
}

TEST_F(JobProdTest, InvoiceKindsAndCodeFilters) {
    JobProd f;
    ui.Open(f);
    struct Case {
        const char* name;
        std::string from, to;
        std::array<int, 6> boxes;
        std::vector<std::string> body;
        std::string totals;
    };
    // One form runs all the cases, so a tally left over from the case before would show up here.
    // Job 12's code-less task follows FRAME-20 both ways: it is missing from "products left out"
    // and counted in the 6 of "products only", where the no-code box is off. The boxes therefore
    // choose among joined lines, not among tasks.
    const std::vector<Case> cases = {
        {"one finished invoice",
         "01-03-2025",
         "02-03-2025",
         {1, 0, 1, 1, 1, 0},
         {"           Hanging wire                             1      2.50",
          " FRAME-10  Oak frame 10mm                           3     30.00"},
         "           Total Products       2                   4     32.50"},
        {"unfinished only: two tasks of one product",
         "01-03-2025",
         "31-03-2025",
         {0, 1, 1, 1, 1, 0},
         {"           Dust cover                               1      4.00",
          "           Hanging wire                             2      5.00",
          " FRAME-20  Walnut frame 20mm                        5     55.00"},
         "           Total Products       3                   8     64.00"},
        {"products left out",
         "01-03-2025",
         "31-03-2025",
         {1, 1, 0, 1, 1, 0},
         {"           Dust cover                               1      4.00",
          "           Hanging wire                             4     10.00",
          " GHOST     Ghost moulding                           1      9.99"},
         "           Total Products       3                   6     23.99"},
        {"products only",
         "01-03-2025",
         "31-03-2025",
         {1, 1, 1, 0, 0, 0},
         {" FRAME-10  Oak frame 10mm                           6     60.00",
          " FRAME-20  Walnut frame 20mm                        6     67.50"},
         "           Total Products       2                  12    127.50"},
        {"no invoice box",
         "01-03-2025",
         "31-03-2025",
         {0, 0, 1, 1, 1, 0},
         {},
         "           Total Products       0                   0      0.00"},
        // 1,299,999.87 no longer fits the line's nine places; the totals keep every cent.
        {"a tally past 999999.99",
         "01-06-2025",
         "30-06-2025",
         {1, 1, 1, 1, 1, 0},
         {" BIG       Big frame                               13 1299999.8"},
         "           Total Products       1                  131299999.87"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Choose(f, c.from, c.to, c.boxes);
        ui.Click(f.Command1);
        EXPECT_EQ(Body(), c.body);
        EXPECT_EQ(Report(19).back(), c.totals);
        // The rule stands at index 4 plus the number of product lines: 6 for a body of two, 4 for
        // an empty one.
        EXPECT_EQ(Report(19)[5 + c.body.size() - 1], kRule);
    }
}

TEST_F(JobProdTest, RefusedRunsCloseTheirFilesBeforeTheMessage) {
    // Another workstation writing JobProd.tab, found whatever its letter case.
    folder.writeFile("JOBPROD.TAB", "");
    // Holds the lock on the file until Close below, so the screen's attempt to create it fails in
    // between.
    core::ReportWriter elsewhere;
    ASSERT_TRUE(elsewhere.CreateLocked(folder.prefix() + "JOBPROD.TAB"));
    JobProd f;
    ui.Open(f);
    Choose(f, "01-03-2025", "31-03-2025", {1, 1, 1, 1, 1, 1});
    ui.ExpectMsgBox("JobProd.tab could not be created!");
    ui.Click(f.Command1);
    ui.VerifyAllShown();
    EXPECT_EQ(core::ReportNumber, 19);
    {
        // Taking the lock shows that the run gave it up. The block ends this probe before the next
        // run, which needs the same file.
        core::ReportWriter report;
        EXPECT_TRUE(report.CreateLocked(core::ReportFileName(19))) << "the refused run left the report open";
    }
    elsewhere.Close();

    // A date missing: both files were opened, and both are closed again.
    f.Text1(1).SetText("");
    ui.ExpectMsgBox("You must specify a Valid Date!");
    ui.Click(f.Command1);
    ui.VerifyAllShown();
    {
        core::ReportWriter report, tab;
        EXPECT_TRUE(report.CreateLocked(core::ReportFileName(19)));
        EXPECT_TRUE(tab.CreateLocked(folder.prefix() + "JOBPROD.TAB"));
    }
    // The file found under capital letters is reused; a second one beside it would mean the name
    // was compared by case.
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "JobProd.tab"));

    // Without the TAB file the report alone is made.
    f.Text1(1).SetText("31-03-2025");
    f.Check1(2).SetValue(ui::vbUnchecked);
    ui.Click(f.Command1);
    EXPECT_EQ(Report(19).back(), "           Total Products       5                  18    151.49");
    EXPECT_EQ(folder.readFile("JOBPROD.TAB"), "");
}

TEST_F(JobProdTest, DisplayClosingAndEnter) {
    JobProd f;
    ui.Open(f);
    // No run has been made, so Command2 still works on the menu's number, 14. The message about
    // the missing report and the viewer both come from this one click.
    ui.ExpectMsgBox("You must produce a report before it can be printed!!");
    ui.ExpectModal("RepShow2", [](ui::Form& viewer) {
        EXPECT_EQ(core::ReportNumber, 14);
        viewer.Unload();
    });
    ui.Click(f.Command2);
    ui.VerifyAllShown();

    ui.Type(f.Text1(0), "1-3-25");
    ui.PressKey(ui::vbKeyReturn);
    EXPECT_EQ(f.Text1(0).Text(), "01-03-2025");
    EXPECT_TRUE(f.Text1(1).HasFocus());
    // These keys go to the box that has the focus, so the line relies on Enter having moved on
    // from Text1(0).
    ui.TypeKeys("31-3-25");
    ui.PressKey(ui::vbKeyReturn);
    EXPECT_EQ(f.Text1(1).Text(), "31-03-2025");
    EXPECT_TRUE(f.Command1.HasFocus());
    ui.Click(f.Command1);
    ui.Click(f.Option1(1));
    ui.ExpectModal("Printing", [](ui::Form& printer) {
        EXPECT_EQ(core::ReportNumber, 19);
        printer.Unload();
    });
    ui.Click(f.Command2);
    ui.VerifyAllShown();

    // Busy is set by hand to act as a run in progress. Closing then leaves the form loaded and
    // turns Busy to -1; there is no run to clear it, so the test sets 0 before it closes for real.
    core::Busy = 1;
    ui.Click(f.Command3);
    EXPECT_TRUE(f.IsLoaded());
    EXPECT_EQ(core::Busy, -1);
    core::Busy = 0;
    ui.Click(f.Command3);
    EXPECT_FALSE(f.IsLoaded());
}

TEST_F(JobProdTest, OptionsAreKeptInRecordSeventeenOfConfig2) {
    // Record 1, the job report's, stays as it is.
    const std::string first = std::string(10, 'x') + std::string(118, ' ');
    // The file starts with one full record of 128 characters, so saving record 17 has to extend
    // it.
    folder.writeFile("config2.dat", first);
    {
        // This form is gone at the end of the block, so the second one can get its settings from
        // the file alone.
        JobProd f;
        ui.Open(f);
        EXPECT_EQ(f.Text1(0).Text(), "");
        EXPECT_EQ(f.Check1(0).Value(), ui::vbUnchecked);
        ui.Type(f.Text1(0), "1-3-25");
        ui.Type(f.Text1(1), "31-3-25");
        ui.Click(f.Check1(1));
        ui.Click(f.Check1(2));
        ui.Click(f.Check1(5));
        ui.Click(f.Command3);
    }
    const std::string stored = folder.readFile("config2.dat");
    ASSERT_EQ(stored.size(), 17u * 128);
    EXPECT_EQ(stored.substr(0, 128), first);
    // Record 17 starts at 16 x 128 = 2048. Two dates of 10 characters and a digit for each of the
    // six boxes take 26, and 102 blanks fill up the 128. The digits 011001 are Check1(0) to
    // Check1(5): 1, 2 and 5 were clicked.
    EXPECT_EQ(stored.substr(16 * 128), "01-03-202531-03-2025011001" + std::string(102, ' '));

    JobProd again;
    ui.Open(again);
    EXPECT_EQ(again.Text1(0).Text(), "01-03-2025");
    EXPECT_EQ(again.Text1(1).Text(), "31-03-2025");
    const int expected[6] = {0, 1, 1, 0, 0, 1};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(again.Check1(i).Value(), expected[i]) << i;
    EXPECT_TRUE(again.Option1(0).Value());
}

// The tally's order and matching rules, without tables.
TEST(ProductTally, LinesWithoutACodeComeFirstAndACodeLessTaskJoinsTheFirstLineOfItsDescription) {
    ProductTally tally;
    tally.Add("ZED", "Glass", 1, 1.00);
    tally.Add("alpha", "Glass", 1, 1.00); // ahead of ZED: letter case does not count
    tally.Add("", "Glass", 2, 1.00);      // the first "Glass" line in the list: alpha's
    tally.Add("", "Mat", 5, 0.10);
    tally.Add("", "Backing", 1, 0.50); // quantity 1 sorts ahead of the Mat line's 5
    // Found by its code, so the new description is dropped and the line keeps "Glass".
    tally.Add("ZED", "Other text", 1, 1.00);
    tally.Add("", "Mat", 1, 0.333); // rounded to cents at each addition
    tally.Add("", "Mat", 1, 0.333);
    ASSERT_EQ(tally.size(), 4u);
    EXPECT_EQ(tally[0].description, core::PadRight("Backing", 32));
    EXPECT_EQ(tally[1].description, core::PadRight("Mat", 32));
    EXPECT_EQ(tally[1].quantity, 7);
    // 5 x 0.10 is 0.50, then 0.833 becomes 0.83 and 1.163 becomes 1.16. Rounding once at the end
    // would turn 1.166 into 1.17.
    EXPECT_DOUBLE_EQ(tally[1].amount, 1.16);
    EXPECT_EQ(tally[2].code, "alpha    ");
    // 1 of its own and 2 from the task without a code.
    EXPECT_EQ(tally[2].quantity, 3);
    EXPECT_DOUBLE_EQ(tally[2].amount, 3.00);
    EXPECT_EQ(tally[3].code, "ZED      ");
    EXPECT_EQ(tally[3].quantity, 2);
    EXPECT_EQ(tally[3].text, "ZED           2     2.00Glass                           ");
}

} // namespace
} // namespace worksheets_tests
