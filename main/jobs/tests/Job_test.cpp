/*
 * Drives the job screen through the UI driver, both on its own and opened from a quote, and checks
 * its labels and lists, the shared job state, the temp task file and the stored tables. Tests
 * build the tables before opening the form, then load a job by typing its number or put tasks
 * straight into the temp file and refill the list. Leaving a box runs its lookup, so a step that
 * moves the focus is often there just to trigger one. The quote-mode fixture opens the tables and
 * task file beforehand and uses a stub for the quote screen, which gets the header back through
 * JobCharges.
 */
#include "main/jobs/screens/Job.h"

#include <filesystem>

#include "core/document_counters.h"
#include "job_screen_fixture.h"
#include "main/customers/screens/Customer.h"
#include "main/customers/screens/screens.h"
#include "main/jobs/screens/quote_job_link.h"
#include "platform/table/index.h"
#include "records/quote.h"

namespace {

using jobs::Job;
using jobs_tests::JobFields;
using jobs_tests::TaskRow;
using ui::testing::UiDriver;

class JobTest : public jobs_tests::JobScreenTest {
  protected:
    // Gives the bare file name. A test that needs it after closing the screen must ask beforehand,
    // because closing clears TaskFileName.
    std::string TaskFileOnDisk() const { return std::filesystem::path(jobs::TaskFileName).filename().string(); }
};

TEST_F(JobTest, TaskListDropsEmptyTasksRenumbersAndTotalsWithTheDiscount) {
    MakeJobs({}, {});
    UiDriver ui;
    Job f;
    ui.Open(f);
    // Quantity 0 makes this the row to be dropped. The row after it has a blank task number and
    // must move up and become task 02.
    PutTasks({TaskRow("", "07", "Sunset print", 2, 30, 50, 5),
              TaskRow("", "02", "Nothing ordered", 0, 10, 10, 1),
              TaskRow("", "  ", "Mirror", 1, 40, 100, 10)});
    f.Text1(2).SetText("01-03-2026");

    // The tasks come to 2 x 50 + 1 x 100 = 200 ex GST, with 20 GST. A percent sign on either side
    // takes 10% of 200, which is 20 with 2 GST, leaving 180 + 18 = 198. A plain 15 is dollars,
    // leaving 185 + 18.50 = 203.50. At tax index 1 the discount carries no GST, so the GST stays
    // at 20 and the total is 200.
    struct Case {
        const char* discount;
        int taxIndex;
        const char* discountShown, *discountGst, *nettEx, *nettGst, *nettInc;
    } cases[] = {
        {"10%", 0, "   20.00", "    2.00", "  180.00", "   18.00", "  198.00"},
        {"%10", 0, "   20.00", "    2.00", "  180.00", "   18.00", "  198.00"},
        {"10%", 1, "   20.00", "    0.00", "  180.00", "   20.00", "  200.00"},
        {"15", 0, "   15.00", "    1.50", "  185.00", "   18.50", "  203.50"},
        {"", 0, "    0.00", "    0.00", "  200.00", "   20.00", "  220.00"},
    };
    for (const auto& c : cases) {
        // A GST-free document screen left GstFree set; a taxable job shown next still has GST.
        core::GstFree = 2;
        f.Text1(4).SetText(c.discount);
        f.Combo1(0).SetListIndex(c.taxIndex);
        // From the second case on, the refill works on a file already renumbered, so the gross
        // figures below must come out the same each time.
        f.FillTaskList(0);
        f.GetJobInfo();
        SCOPED_TRACE(c.discount + std::string(" tax ") + std::to_string(c.taxIndex));
        EXPECT_EQ(f.Label1(18).Caption(), "  200.00");
        EXPECT_EQ(f.Label1(20).Caption(), "   20.00");
        EXPECT_EQ(f.Label1(34).Caption(), "  220.00");
        EXPECT_EQ(f.Label1(14).Caption(), "  100.00");
        EXPECT_EQ(f.Label1(22).Caption(), c.discountShown);
        EXPECT_EQ(f.Label1(24).Caption(), c.discountGst);
        EXPECT_EQ(f.Label1(27).Caption(), c.nettEx);
        EXPECT_EQ(f.Label1(30).Caption(), c.nettGst);
        EXPECT_EQ(f.Label1(31).Caption(), c.nettInc);
    }
    // The label counts the tasks that are left; the number of items ordered would be 3.
    EXPECT_EQ(f.Label1(12).Caption(), "2");
    ASSERT_EQ(RecordCount(), 2);
    // The task number follows the deletion mark and the 8-character job number, so it starts at
    // character 9.
    EXPECT_EQ(Record(1).substr(9, 2), "01");
    EXPECT_EQ(Record(2).substr(9, 2), "02");
    EXPECT_EQ(Record(2).substr(20, 6), "Mirror");
    ASSERT_EQ(f.List1.ListCount(), 2);
    EXPECT_EQ(f.List1.List(0), "  1    2 Sunset print                         60.00   100.00    10.00    110.00");
    EXPECT_EQ(f.List1.List(1).substr(0, 9), "  2    1 ");
    // This total includes GST and is taken before the discount: 200 + 20. The last case has no
    // discount, but the label checks above show the gross figures unchanged in the others too.
    EXPECT_EQ(jobs::JobTaskTotals[3], 220.0);
    f.Text1(4).SetText("");
    ui.ExpectMsgBox("Are you sure you wish to exit the Job screen?", ui::vbYes);
    f.Unload();
}

TEST_F(JobTest, JobNumberLoadsAStoredJobAndRefusesUnknownAndFinishedOnes) {
    // The third value is the invoice number and the fourth the worksheet number. Jobs 124 and 126
    // are refused as finished, while 125 has an invoice number as well and still loads.
    MakeJobs({{"00000123", "000001", "", "", "5%", '1'}, {"00000124", "000001", "00000502"},
              {"00000125", "000002", "00000501"}, {"00000126", "*STOCK", "99999999"}},
             {TaskRow("00000123", "01", "Sunset print", 2, 30, 50, 5),
              TaskRow("00000123", "02", "Mirror", 1, 40, 100, 10),
              TaskRow("00000125", "01", "Poster", 3, 10, 20, 2)});
    UiDriver ui;
    Job f;
    ui.Open(f);
    EXPECT_EQ(f.Caption(),
              "Job   <F3> Cust Srch  <F4> Product   <F5> Cust Edit   <F6> Task Srch  <F8> Toggle  <F9> Notes");
    EXPECT_EQ(f.Label1(8).Caption(), "00000141") << "the next number, not taken";
    EXPECT_EQ(core::NextNumber(2, 0), "00000141");
    EXPECT_EQ(f.Combo1(0).ListIndex(), 0);
    EXPECT_TRUE(f.Command4.Visible());

    // Moving to the date box makes the number box load the job. The load then puts the focus in
    // the customer box, which is why Text1(1) has it below.
    ui.Type(f.Text1(0), "123");
    ui.Focus(f.Text1(2));
    EXPECT_EQ(f.Text1(0).Text(), "00000123");
    EXPECT_EQ(jobs::JobNumber, "00000123");
    EXPECT_EQ(f.Text1(1).Text(), "HARBOUR");
    EXPECT_EQ(f.Text1(2).Text(), "10-02-2026");
    EXPECT_EQ(f.Text1(3).Text(), "20-03-2026");
    EXPECT_EQ(core::TrimRight(f.Text1(4).Text()), "5%");
    EXPECT_EQ(f.Combo1(0).ListIndex(), 1);
    EXPECT_TRUE(f.Text1(1).HasFocus());
    ASSERT_EQ(f.List1.ListCount(), 2);
    EXPECT_EQ(RecordCount(), 2);
    // The stored tasks give 2 x 50 + 100 = 200, and the job's 5% discount is 10.
    EXPECT_EQ(f.Label1(18).Caption(), "  200.00");
    EXPECT_EQ(f.Label1(22).Caption(), "   10.00");
    EXPECT_EQ(f.Label1(24).Caption(), "    0.00") << "GST free";

    // Leaving the customer box runs the customer lookup, which fills the name, address, phone,
    // terms and price level labels checked next.
    ui.Focus(f.Text1(2));
    EXPECT_EQ(f.Label1(38).Caption(), "000001 Harbourside Frames              ");
    EXPECT_EQ(f.Label1(4).Caption(), "Normal Job");
    EXPECT_EQ(f.Label1(40).Caption(), "12 Quay Street");
    EXPECT_EQ(f.Label1(41).Caption(), "Docklands VIC");
    EXPECT_EQ(f.Label1(42).Caption(), "Ph: 03 9600 1234   0412 555 666   Fax 03 9600 1235  ");
    EXPECT_EQ(f.Label1(43).Caption(), "30 days         ");
    EXPECT_EQ(f.Label1(35).Caption(), "W'sale");
    ui.Screenshot(f, "/tmp/jobs_Job.png");

    // Leaving the number box again keeps the tasks as they are now.
    jobs::TaskBuffer = TaskRow("", "", "Added", 1, 1, 1, 0);
    jobs::AppendTask();
    // Loading the job again would empty the temp file and copy its two stored tasks. A count of 3
    // shows that an unchanged number loads nothing.
    ui.Focus(f.Text1(0));
    ui.Focus(f.Text1(2));
    EXPECT_EQ(RecordCount(), 3);

    const std::pair<const char*, const char*> refused[] = {
        {"777", "Job does not exist!"},
        {"124", "Cannot modify a finished Job!"},
        {"126", "Cannot modify a finished Job!"},
    };
    for (const auto& [typed, message] : refused) {
        ui.ExpectMsgBox(message);
        ui.Type(f.Text1(0), typed);
        ui.Focus(f.Text1(2));
        ui.VerifyAllShown();
        // A refusal sets both the box and JobNumber to zeros, so no job stays attached and the
        // next visit to the box has nothing to refuse.
        EXPECT_EQ(f.Text1(0).Text(), "00000000") << typed;
        EXPECT_EQ(jobs::JobNumber, "00000000") << typed;
        // Leaving the box again asks nothing more.
        ui.Focus(f.Text1(0));
        ui.Focus(f.Text1(2));
    }
    // One message for each refused number, so the second time the box was left added none.
    EXPECT_EQ(ui.MessagesShown().size(), 3u);

    // Billed by an unfinished invoice: it may change.
    ui.Type(f.Text1(0), "125");
    ui.Focus(f.Text1(2));
    EXPECT_EQ(f.Text1(1).Text(), "KEWART");
    ASSERT_EQ(f.List1.ListCount(), 1);
    EXPECT_EQ(RecordCount(), 1) << "the temp file holds the loaded job's tasks only";

    ui.ExpectMsgBox("Are you sure you wish to exit the Job screen?", ui::vbYes);
    ui.PressKey(ui::vbKeyEscape);
    EXPECT_FALSE(f.IsLoaded());
}

// The rows run on one open screen, and each starts from the state the row before it left. That is
// why the trade level set by KEWART is still expected in the three rows after it. The box text is
// padded to 10 characters whatever was typed.
TEST_F(JobTest, CustomerBoxTakesACustomerAStockJobOrNone) {
    MakeJobs({}, {});
    UiDriver ui;
    Job f;
    ui.Open(f);
    struct Case {
        const char* typed;
        const char* box;
        const char* shown;
        const char* kind;
        int stock;
    } cases[] = {
        {"kewart", "KEWART    ", "000002 Kew Art Supplies                ", "Normal Job", 0},
        {"*stock", "*STOCK    ", "Stock Job", "Stock Job", 1},
        {"", "          ", "Stock Job", "Stock Job", 1},
        {"NOBODY", "NOBODY    ", "Not selected", "Stock Job", 0},
    };
    for (const auto& c : cases) {
        ui.Type(f.Text1(1), c.typed);
        ui.Focus(f.Text1(4));
        EXPECT_EQ(f.Text1(1).Text(), c.box) << c.typed;
        EXPECT_EQ(f.Label1(38).Caption(), c.shown) << c.typed;
        EXPECT_EQ(f.Label1(4).Caption(), c.kind) << c.typed;
        EXPECT_EQ(jobs::StockJobFlag, c.stock) << c.typed;
        EXPECT_EQ(core::PriceLevel, 1) << "a stock job or an unknown key leaves the trade level of KEWART";
    }
    // After a key that matches no customer, the address line must not keep an earlier customer's
    // address.
    EXPECT_EQ(f.Label1(40).Caption(), "");

    // Several matches show the list; Ctrl and a letter pick one and move to the date box.
    ui.Type(f.Text1(1), "KEW");
    // "KEW" fits both KEWART and KEWGALL, so the list opens while typing and the focus stays in
    // the box.
    EXPECT_TRUE(f.List2.Visible());
    EXPECT_TRUE(f.Text1(1).HasFocus());
    ui.PressKey(ui::vbKeyControl);
    ui.PressKey(ui::vbKeyB);
    EXPECT_EQ(core::TrimRight(f.Text1(1).Text()), "KEWGALL");
    EXPECT_EQ(f.Label1(38).Caption().substr(0, 17), "000003 Kew Galler");
    // KEWGALL buys at wholesale, so the level falls from KEWART's 1 to 0 and shows that a pick
    // from the list sets it.
    EXPECT_EQ(core::PriceLevel, 0);
    EXPECT_TRUE(f.Text1(2).HasFocus());
    EXPECT_FALSE(f.List2.Visible());
}

TEST_F(JobTest, TaskEntryWaitsForTheDateBoxAndF5TakesTheEditorsCustomer) {
    MakeJobs({}, {});
    UiDriver ui;
    Job f;
    ui.Open(f);
    std::string saved;
    ui.Type(f.Text1(1), "KEW");
    // The customer list is open and the date box has not had the focus yet, so the click must open
    // nothing. The same click opens the task screen once the date box has been visited.
    ui.Click(f.Command1);
    ui.VerifyAllShown(); // no task screen

    ui.Focus(f.Text1(2));
    // The steps have to be handed over before the click, because they run while the task screen is
    // open and the click does not return until it closes.
    ui.ExpectModal("Task", [&](ui::Form& task) {
        auto& t = static_cast<jobs::Task&>(task);
        ui.Type(t.Text1(1), "Mirror");
        ui.Type(t.Text2(1), "ART");
        ui.Type(t.Text2(2), "1");
        ui.Type(t.Text2(4), "400");
        ui.Type(t.Text2(6), "300");
        ui.Click(t.Command1);
    });
    ui.Click(f.Command1);
    ui.VerifyAllShown();
    ASSERT_EQ(f.List1.ListCount(), 1);
    EXPECT_EQ(f.List1.List(0).substr(0, 9), "  1    1 ");
    EXPECT_EQ(RecordCount(), 1);

    // F6 copies only after a date, due date or discount box had the focus.
    ui.Focus(f.Text1(0));
    ui.PressKey(ui::vbKeyF6);
    ui.PressKey(ui::vbKeyF7); // no otask.dbf: nothing

    // F5 opens the real customer editor here, so its screens are registered before the key is
    // pressed.
    customers::RegisterScreens();
    ui.ExpectModal("Customer", [&ui](ui::Form& form) {
        // CustomerCaller tells the editor which screen opened it. It is 2 while the editor is open
        // from here and must be back at 0 afterwards.
        EXPECT_EQ(core::CustomerCaller, 2);
        auto& editor = static_cast<customers::Customer&>(form);
        ui.Type(editor.Text1(0), "KEWART");
        ui.Click(editor.Command4);
    });
    ui.Focus(f.Text1(1));
    ui.PressKey(ui::vbKeyF5);
    EXPECT_EQ(core::CustomerCaller, 0);
    EXPECT_EQ(core::TrimRight(f.Text1(1).Text()), "KEWART");
    EXPECT_TRUE(f.Text1(1).HasFocus()) << "the focus stays in the box";
    // The editor's customer was put in the box with the focus still there, so the name label is
    // filled only when the box is left.
    ui.Focus(f.Text1(2));
    EXPECT_EQ(f.Label1(38).Caption().substr(0, 23), "000002 Kew Art Supplies");

    // Leaving with a task listed asks first; No stays.
    const std::string file = TaskFileOnDisk();
    ui.ExpectMsgBox("Are you sure you wish to exit the Job screen?", ui::vbNo);
    ui.Click(f.Command3);
    EXPECT_TRUE(f.IsLoaded());
    ui.ExpectMsgBox("Are you sure you wish to exit the Job screen?", ui::vbYes);
    ui.Click(f.Command3);
    EXPECT_FALSE(f.IsLoaded());
    // The name was saved while the screen was open, since TaskFileName is empty by now. Closing
    // must delete the file itself, clear the name and close the Job table in slot 12.
    EXPECT_FALSE(std::filesystem::exists(folder.prefix() + file));
    EXPECT_EQ(jobs::TaskFileName, "");
    EXPECT_EQ(core::DataHandles[12], nullptr);
}

TEST_F(JobTest, DeletingTasksAsksAndRefills) {
    MakeJobs({}, {});
    UiDriver ui;
    Job f;
    ui.Open(f);
    PutTasks({TaskRow("", "01", "First", 1, 1, 10, 1), TaskRow("", "02", "Second", 1, 1, 20, 2),
              TaskRow("", "03", "Third", 1, 1, 30, 3)});
    f.FillTaskList(0);
    // FillTaskList leaves no line selected, so the delete button has no task to work on yet.
    ui.ExpectMsgBox("No task has been selected!");
    ui.Click(f.Command2(0));
    ui.Pick(f.List1, 1);
    EXPECT_EQ(jobs::CurrentTaskNo, 2);
    ui.ExpectMsgBox("About to delete Task 2!  Proceed?", ui::vbNo);
    ui.Click(f.Command2(0));
    EXPECT_EQ(RecordCount(), 3);
    // The line is picked again after the answer No, before the second attempt.
    ui.Pick(f.List1, 1);
    ui.ExpectMsgBox("About to delete Task 2!  Proceed?", ui::vbYes);
    ui.Click(f.Command2(0));
    ASSERT_EQ(f.List1.ListCount(), 2);
    // Third was record 3. Deleting record 2 moves it up, and the refill then changes its stored
    // task number from 03 to 02.
    EXPECT_EQ(Record(2).substr(20, 5), "Third");
    EXPECT_EQ(Record(2).substr(9, 2), "02") << "renumbered by the refill";
    // The remaining tasks are 10 + 30, so the totals follow the refill as well.
    EXPECT_EQ(f.Label1(18).Caption(), "   40.00");
    ui.ExpectMsgBox("Delete ALL tasks!  Proceed?", ui::vbYes);
    ui.Click(f.Command2(1));
    EXPECT_EQ(f.List1.ListCount(), 0);
    EXPECT_EQ(RecordCount(), 0);
    EXPECT_EQ(f.Label1(18).Caption(), "    0.00");
    ui.Click(f.Command3); // nothing listed: no question
    EXPECT_FALSE(f.IsLoaded());
}

TEST_F(JobTest, OnlyALevelThatMayDeleteDeletesTasks) {
    MakeJobs({}, {});
    UiDriver ui;
    Job f;
    ui.Open(f);
    PutTasks({TaskRow("", "01", "First", 1, 1, 10, 1), TaskRow("", "02", "Second", 1, 1, 20, 2)});
    f.FillTaskList(0);
    // Levels 1 to 3 are asked and levels 4 and 5 are refused. Answering No keeps both tasks, so
    // each level starts from the same file, and the check after the buttons shows that nothing was
    // deleted.
    for (int level = 1; level <= 5; ++level) {
        SCOPED_TRACE(level);
        core::UserLevel = level;
        ui.Pick(f.List1, 1);
        // Button 0 deletes the picked task and button 1 deletes the whole list. Both need the same
        // right.
        for (int button : {0, 1}) {
            if (level <= 3)
                ui.ExpectMsgBox(button == 0 ? "About to delete Task 2!  Proceed?" : "Delete ALL tasks!  Proceed?",
                                ui::vbNo);
            else
                ui.ExpectMsgBox("You have No Access to this function!");
            ui.Click(f.Command2(button));
            ui.VerifyAllShown();
        }
        EXPECT_EQ(RecordCount(), 2);
    }
    // The loop ends at level 5, so a level that may delete is set again before the Yes that really
    // removes a task.
    core::UserLevel = 1;
    ui.ExpectMsgBox("About to delete Task 2!  Proceed?", ui::vbYes);
    ui.Pick(f.List1, 1);
    ui.Click(f.Command2(0));
    EXPECT_EQ(RecordCount(), 1);
}

TEST_F(JobTest, SaveAsksForAStockJobAndEmptiesTheScreenAfterwards) {
    MakeJobs({{"00000123", "000001", "", "00000077"}}, {TaskRow("00000123", "01", "Sunset print", 2, 30, 50, 5)});
    UiDriver ui;
    Job f;
    ui.Open(f);
    ui.Type(f.Text1(0), "123");
    ui.Focus(f.Text1(2));
    ASSERT_EQ(f.List1.ListCount(), 1);
    // The box and the tax choice are changed before saving so that the checks after it can show
    // they survive when the rest of the screen is emptied.
    ui.Click(f.Check2);
    ui.Pick(f.Combo1(0), 1);

    // A blank customer not taken as a stock job: back to the customer box, nothing written.
    ui.Type(f.Text1(1), " ");
    ui.Focus(f.Text1(2));
    // Whole tables are compared before and after, so a half-finished save, such as tasks written
    // without the job, would show up too.
    const auto jobsBefore = jobs_tests::StoredRecords(folder.prefix(), "Job");
    const auto tasksBefore = jobs_tests::StoredRecords(folder.prefix(), "Task");
    ui.ExpectMsgBox("Save this as a Stock Job?", ui::vbNo);
    ui.Click(f.Command4);
    ui.VerifyAllShown();
    EXPECT_TRUE(f.Text1(1).HasFocus());
    EXPECT_EQ(jobs_tests::StoredRecords(folder.prefix(), "Job"), jobsBefore);
    EXPECT_EQ(jobs_tests::StoredRecords(folder.prefix(), "Task"), tasksBefore);
    EXPECT_EQ(f.List1.ListCount(), 1);

    ui.Type(f.Text1(1), "h"); // the single match fills the box and moves on
    EXPECT_TRUE(f.Text1(2).HasFocus());
    // The messages come in this order for a job that is already stored and has a worksheet number.
    // Answering No to the second must leave 00000077 in the stored job, which is checked at the
    // end.
    ui.ExpectMsgBox("About to replace  existing Job Details!  Proceed?", ui::vbYes);
    ui.ExpectMsgBox("Remove from Worksheet?", ui::vbNo);
    ui.ExpectMsgBox("Job 00000123 Saved!");
    ui.Click(f.Command4);
    ui.VerifyAllShown();
    for (int i = 0; i <= 4; ++i)
        EXPECT_EQ(f.Text1(i).Text(), "") << i;
    for (int i : {12, 14, 18, 20, 22, 24, 27, 30, 31, 34, 35, 38, 40, 41, 42, 43})
        EXPECT_EQ(f.Label1(i).Caption(), "") << i;
    EXPECT_EQ(f.List1.ListCount(), 0);
    EXPECT_EQ(RecordCount(), 0);
    EXPECT_EQ(jobs::JobNumber, "");
    EXPECT_EQ(f.Label1(4).Caption(), "Normal Job");
    // Saving job 123 again took no new number, so the next one is still 141.
    EXPECT_EQ(f.Label1(8).Caption(), "00000141");
    EXPECT_EQ(f.Combo1(0).ListIndex(), 1);
    EXPECT_EQ(f.Check2.Value(), ui::vbChecked);
    EXPECT_TRUE(f.Text1(0).HasFocus());
    std::string stored;
    // The table may also hold a deleted copy with the same number, so a blank deletion mark is
    // required as well.
    for (const auto& j : jobs_tests::StoredRecords(folder.prefix(), "Job"))
        if (j[0] == ' ' && j.substr(1, 8) == "00000123") stored = j;
    EXPECT_EQ(records::Job.get(stored, "TAXCODE"), "1");
    EXPECT_EQ(records::Job.get(stored, "WKSHTNUM"), "00000077");
    ui.Click(f.Command3); // nothing listed: no question
    EXPECT_FALSE(f.IsLoaded());
}

// The quote screen as the job screen sees it in quote mode.
class QuoteStub : public ui::Form, public jobs::QuoteJobLink {
  public:
    QuoteStub() : ui::Form("QuoteF") {}
    // HARBOUR is the customer the screen has to show in its own box. The fixture puts the same
    // customer's record in MasterRecord.
    std::string CustomerBoxText() const override { return "HARBOUR"; }
    int TaxCodeIndex() const override { return 1; }
    // The quote's own number lets a job attached to 901 be accepted while one attached to another
    // quote is refused.
    std::string QuoteNumberText() const override { return "00000901"; }
    ui::ListBox& QuoteTaskList() override { return List1; }
    ui::ListBox List1{*this};
};

class JobQuoteModeTest : public JobTest {
  protected:
    void SetUp() override {
        JobTest::SetUp();
        // Each job stands for one answer. 130 belongs to another customer, 131 is attached to
        // quote 900, 132 is attached to invoice 503, and 133 belongs to this quote and is the one
        // that loads.
        MakeJobs({{"00000130", "000002"}, {"00000131"}, {"00000132"}, {"00000133", "000001", "", "", "%5"}},
                 {TaskRow("00000133", "01", "Quoted frame", 2, 20, 40, 4)});
        jobs_tests::MakeIndexedTable(folder.prefix(), records::Quote,
                         {testing_support::Record(records::Quote, {{"INVNUM", "00000900"}, {"JOBNUM", "00000131"}}),
                          testing_support::Record(records::Quote, {{"INVNUM", "00000901"}, {"JOBNUM", "00000133"}})});
        jobs_tests::MakeIndexedTable(
            folder.prefix(), records::Invoice,
            {testing_support::Record(records::Invoice, {{"INVNUM", "00000503"}, {"JOBNUM", "00000132"}})});
        // The quote screen's tables and temp task file.
        core::OpenTable("customer", 1, "CODE", 1);
        // Some tables need a second tag handle beside the one they are opened with: SEARCHKEY for
        // finding customers, and JOBNUM on Quote and Invoice for finding what a job is attached
        // to.
        core::TagHandles[21] = table::d4tag(core::DataHandles[1], "SEARCHKEY");
        core::OpenTable("Quote", 4, "INVNUM", 4);
        core::TagHandles[35] = table::d4tag(core::DataHandles[4], "JOBNUM");
        core::OpenTable("Job", 12, "JOBNUM", 12);
        core::OpenTable("Task", 13, "JOBNUM", 13);
        core::OpenTable("Invoice", 24, "INVNUM", 25);
        core::TagHandles[29] = table::d4tag(core::DataHandles[24], "JOBNUM");
        MakeTaskFile({TaskRow("", "01", "Quote frame", 1, 30, 60, 6)});
        // FindRecord leaves the customer in RecordBuffer, and the copy in MasterRecord makes
        // 000001 the document's customer. Job 130 is refused against it.
        core::FindRecord("000001", 1);
        core::MasterRecord = core::RecordBuffer;
        core::DocumentKind = 1;
        // The order is job number, job date, due date and discount, 8 characters each, with blanks
        // for a value not given.
        jobs::JobCharges = {"        ", "20260301", "        ", "10%     "};
        jobs::QuoteForJob = &quote;
    }
    void TearDown() override {
        // The stub goes away with the fixture, so the pointer is cleared first. Left set, it would
        // also put later job tests in quote mode.
        jobs::QuoteForJob = nullptr;
        JobTest::TearDown();
    }
    QuoteStub quote;
};

TEST_F(JobQuoteModeTest, ShowsTheQuotesJobRefusesOthersAndHandsTheHeaderBack) {
    UiDriver ui;
    Job f;
    ui.Open(f);
    // The save button is hidden in quote mode, and closing the screen hands the values back.
    EXPECT_FALSE(f.Command4.Visible());
    EXPECT_EQ(f.Text1(1).Text(), "HARBOUR");
    EXPECT_EQ(f.Combo1(0).ListIndex(), 1);
    EXPECT_EQ(f.Text1(0).Text(), "");
    // The header comes from JobCharges: 20260301 is shown as 01-03-2026, and the blank due date
    // gives an empty box.
    EXPECT_EQ(f.Text1(2).Text(), "01-03-2026");
    EXPECT_EQ(f.Text1(3).Text(), "");
    EXPECT_EQ(f.Text1(4).Text(), "10%");
    ASSERT_EQ(f.List1.ListCount(), 1);
    // 10% of the quote's single task at 60.00.
    EXPECT_EQ(f.Label1(22).Caption(), "    6.00");

    const std::pair<const char*, const char*> refused[] = {
        {"130", "The Job Number entered is for a different customer!"},
        {"131", "The Job Number entered is attached to another Quote/Invoice!"},
        {"132", "The Job Number entered is attached to another Quote/Invoice!"},
    };
    for (const auto& [typed, message] : refused) {
        ui.ExpectMsgBox(message);
        ui.Type(f.Text1(0), typed);
        ui.Focus(f.Text1(2));
        ui.VerifyAllShown();
        EXPECT_EQ(f.Text1(0).Text(), "00000000") << typed;
        // Looking for the job number uses the JOBNUM tags of Quote and Invoice. Both tables must
        // be back on INVNUM afterwards, even after a refusal, because these tables belong to the
        // quote screen.
        EXPECT_EQ(table::d4tagSelected(core::DataHandles[4]), core::TagHandles[4]) << typed;
        EXPECT_EQ(table::d4tagSelected(core::DataHandles[24]), core::TagHandles[25]) << typed;
    }
    // Loading 133 replaces the quote's own task. The list still has one line, so its text is what
    // shows the change.
    ui.Type(f.Text1(0), "133");
    ui.Focus(f.Text1(3));
    ui.Type(f.Text1(3), "31-03-2026");
    ASSERT_EQ(f.List1.ListCount(), 1);
    EXPECT_EQ(f.List1.List(0).substr(9, 12), "Quoted frame");

    ui.Click(f.Command3);
    EXPECT_FALSE(f.IsLoaded());
    EXPECT_EQ(jobs::JobCharges[0], "00000133");
    // The job date is now the one stored with job 133, while the due date is the one typed above.
    // Both go back as yyyymmdd, and the discount is padded to 8 characters.
    EXPECT_EQ(jobs::JobCharges[1], "20260210");
    EXPECT_EQ(jobs::JobCharges[2], "20260331");
    EXPECT_EQ(jobs::JobCharges[3], "%5      ");
    ASSERT_EQ(quote.List1.ListCount(), 1);
    // The quote's list gets the task number, quantity and description without the amounts that the
    // job screen's list shows.
    EXPECT_EQ(quote.List1.List(0), "  1    2 Quoted frame                    ");
    // The price ex GST is 2 x 40, before the 5% discount.
    EXPECT_EQ(jobs::JobTaskTotals[2], 80.0);
    // The quote screen's tables and temp task file stay open.
    EXPECT_NE(core::DataHandles[12], nullptr);
    EXPECT_FALSE(jobs::TaskFileName.empty());
    EXPECT_TRUE(std::filesystem::exists(jobs::TaskFileName));
}

} // namespace
