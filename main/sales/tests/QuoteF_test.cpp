/*
 * Drives the quote editor on a new quote as a clerk would: choosing a customer, checking an order
 * number, taking a deposit, opening other screens and leaving. Each test turns the fixture's rows
 * into tables with MakeTables, then types, clicks and moves the focus, since leaving a box is what
 * starts its lookup. Callbacks in standIns run in place of the screens that the buttons open, and
 * opened records the names. The screens pass data through globals such as ProductLines,
 * JobTaskTotals and PickedText, so the tests also check that table slots and tags are put back.
 */
#include "main/sales/screens/QuoteF.h"

#include "core/table_access.h"
#include "main/jobs/temp_task_file.h"
#include "main/sales/screens/CalculateFreight.h"
#include "platform/table/table.h"
#include "platform/ui/vb.h"
#include "quote_fixture.h"

namespace {

using namespace quote_tests;

class QuoteFTest : public QuoteTest {
  protected:
    void SetUp() override {
        QuoteTest::SetUp();
        // The balance shown for 000001 is the sum of its four ageing fields, 100.00 + 20.50 + 3.00
        // + 1.25 = 124.75. Its e-mail address is spread over EMAIL and EMAIL2, which are joined
        // for the screen.
        rows["customer"] = {
            CustomerRow("000001", "SMITH",
                        {{"NAME", "Smith Framing"},
                         {"ADDR1", "1 High St"},
                         {"ADDR2", "Northcote"},
                         {"ADDR3", "VIC"},
                         {"PHONE1", "03 9999 0001"},
                         {"PHONE2", "0400 000 001"},
                         {"FAX", "03 9999 0002"},
                         {"EMAIL", "orders@smithframing.example"},
                         {"EMAIL2", ".au"},
                         {"TERMS", "30 days"},
                         {"CUSTTYPE", " 2"},
                         {"CREDLIMIT", " 5000"},
                         {"TRADE", "T"},
                         {"CURRENT", "    100.00"},
                         {"DAYS30", "     20.50"},
                         {"DAYS60", "      3.00"},
                         {"DAYS90", "      1.25"}}),
            CustomerRow("$$$$$$", "*CASH sale", {{"NAME", "Cash Sale"}}),
            CustomerRow("000002", "GONE", {{"NAME", "Gone Galleries   "}, {"INACTIVE", "X"}}),
            CustomerRow("000003", "BRANCH", {{"NAME", "Smith Branch"}, {"HEADOFFICE", "000001"}}),
        };
        rows["Cdeliv"] = {
            Record(records::Cdeliv, {{"CUSTCODE", "000001"}, {"DESCRIPTN", "Rear door, after 10am"}})};
        // Flag 1 rows fill Combo1(1) and flag 0 rows Combo1(2). "Prices valid 30 days" is stored
        // last but listed first, so the lists follow the table's tag, not the order of storing.
        rows["DelivIns"] = {
            Record(records::DelivIns, {{"FLAG", "1"}, {"DESCRIPTN", "Thank you"}}),
            Record(records::DelivIns, {{"FLAG", "0"}, {"DESCRIPTN", "Courier"}}),
            Record(records::DelivIns, {{"FLAG", "1"}, {"DESCRIPTN", "Prices valid 30 days"}})};
    }
};

TEST_F(QuoteFTest, OpensOnANewQuoteShowingTheNextNumberWithoutTakingIt) {
    folder.writeFile("NEXTJOB.DAT", "00000031\r\n");
    MakeTables();
    sales::QuoteF form;
    Open(form);
    EXPECT_EQ(form.Text1(0).Text(), "00000000");
    EXPECT_EQ(form.Label1(3).Caption(), "00000043");
    EXPECT_EQ(form.Label1(34).Caption(), "00000031");
    EXPECT_EQ(form.Combo1(0).ListIndex(), 0);
    EXPECT_EQ(form.Combo1(0).ListCount(), 4);
    ASSERT_EQ(form.Combo1(1).ListCount(), 2);
    EXPECT_EQ(core::TrimRight(form.Combo1(1).List(0)), "Prices valid 30 days");
    EXPECT_EQ(core::TrimRight(form.Combo1(2).List(0)), "Courier");
    EXPECT_FALSE(form.Command7.Enabled());
    EXPECT_EQ(form.Check1(5).Value(), ui::vbChecked);
    EXPECT_EQ(core::CustSrchCaller, 1);
    EXPECT_EQ(core::ProdSrchCaller, 1);
    EXPECT_EQ(TaskFiles(), std::vector<std::string>{"Taskab0.tsk"});
    EXPECT_EQ(core::DataHandles[15], nullptr); // no old-task table in this folder

    EnterNumber(form, "");
    EXPECT_EQ(form.Text1(0).Text(), "00000000");
    EXPECT_EQ(form.Label1(3).Caption(), "00000043");
    // The counter still answers 43, so neither opening the form nor leaving the number box has
    // used up a number.
    EXPECT_EQ(core::NextNumber(8, 0), "00000043");

    ui.Click(form.Command10);
    EXPECT_FALSE(DataFileExists("NextJob.dat"));
    EXPECT_EQ(form.Label1(34).Caption(), "");
}

TEST_F(QuoteFTest, CustomerIsLookedUpBySearchKeyAndShown) {
    MakeTables();
    sales::QuoteF form;
    Open(form);
    // The search ignores case, and the box then holds the key padded to ten characters, hence the
    // trailing blanks expected below.
    EnterCustomer(form, "smith");
    EXPECT_EQ(form.Text1(1).Text(), "SMITH     ");
    EXPECT_EQ(form.Label1(19).Caption(), "000001");
    EXPECT_EQ(form.Label1(16).Caption(), core::PadRight("Smith Framing", 32));
    EXPECT_EQ(core::TrimRight(form.Label1(22).Caption()), "Gallery");
    EXPECT_EQ(form.Label1(21).Caption(), "1 High St Northcote VIC");
    EXPECT_EQ(form.Label1(23).Caption(), "Ph: 03 9999 0001   0400 000 001   Fax 03 9999 0002  ");
    EXPECT_EQ(form.Label1(24).Caption(), "Balance $124.75   Credit Limit $ 5000");
    EXPECT_EQ(form.Label1(31).Caption(), "       20.50        3.00        1.25");
    EXPECT_EQ(core::TrimRight(form.Label1(26).Caption()), "30 days");
    EXPECT_EQ(form.Text1(7).Text(), "orders@smithframing.example.au");
    EXPECT_EQ(core::TrimRight(form.Combo1(2).Text()), "Rear door, after 10am");
    EXPECT_EQ(core::PriceLevel, 1);
    EXPECT_EQ(records::Customer.get(core::MasterRecord, "CODE"), "000001");
    // A seek follows whichever tag is selected, so the lookup has to leave slot 1 on this one.
    EXPECT_EQ(table::d4tagSelected(core::DataHandles[1]), core::TagHandles[1]);

    // An inactive customer is refused and leaves no customer chosen.
    ui.ExpectMsgBox("Gone Galleries is marked as 'Inactive'!");
    // Smith is still chosen at this point. A refusal that only showed its message would leave the
    // Smith record in MasterRecord behind an empty box.
    EnterCustomer(form, "gone");
    EXPECT_EQ(form.Text1(1).Text(), "");
    EXPECT_EQ(form.Label1(19).Caption(), "");
    EXPECT_EQ(form.Label1(16).Caption(), "Not selected");
    EXPECT_EQ(form.Label1(24).Caption(), "");
    EXPECT_EQ(core::MasterRecord, "");
}

TEST_F(QuoteFTest, TypedKeyWithOneMatchIsTakenAndShown) {
    MakeTables();
    sales::QuoteF form;
    Open(form);
    // Two customer names begin with Smith but only one key begins with SM, so the match is on the
    // key. A single match is taken at once: List2 stays hidden and the focus moves on to the date.
    ui.Type(form.Text1(1), "sm");
    EXPECT_TRUE(form.Text1(2).HasFocus());
    EXPECT_EQ(form.Text1(1).Text(), "SMITH     ");
    EXPECT_EQ(form.Label1(19).Caption(), "000001");
    EXPECT_FALSE(form.List2.Visible());
}

TEST_F(QuoteFTest, CashCustomerMayHaveLinesButNoJob) {
    MakeTables();
    sales::QuoteF form;
    Open(form);
    EnterDate(form, "01-12-2026");
    EnterCustomer(form, "*CASH sale");
    EXPECT_EQ(form.Text1(1).Text(), "*CASH sale");
    EXPECT_EQ(form.Label1(19).Caption(), "$$$$$$");
    EXPECT_FALSE(form.Command3.Enabled());
    ui.Click(form.Command1);
    EXPECT_EQ(opened, std::vector<std::string>{"InvProds"});

    EnterCustomer(form, "SMITH");
    EXPECT_TRUE(form.Command3.Enabled());
    // QuoteForJob points at the form only while the Job screen is open. The callback writes the
    // totals as that screen would, and the form then shows 300 - 30 = 270. A failed ASSERT in here
    // leaves the callback, not the test.
    standIns["Job"] = [&] {
        ASSERT_EQ(jobs::QuoteForJob, &form);
        EXPECT_EQ(jobs::QuoteForJob->CustomerBoxText(), "SMITH     ");
        jobs::JobTaskTotals[2] = 300;
        jobs::JobTaskTotals[5] = 30;
    };
    ui.Click(form.Command3);
    EXPECT_EQ(opened.back(), "Job");
    EXPECT_EQ(jobs::QuoteForJob, nullptr);
    EXPECT_EQ(form.Label1(29).Caption(), "  Total $270.00 Ex");
}

TEST_F(QuoteFTest, ButtonsRefuseWithoutCustomerDateOrLines) {
    MakeTables();
    sales::QuoteF form;
    Open(form);
    for (ui::CommandButton* button : {&form.Command1, &form.Command2, &form.Command3}) {
        ui.ExpectMsgBox("Need customer/date first!");
        ui.Click(*button);
    }
    EnterCustomer(form, "SMITH");
    ui.ExpectMsgBox("Need customer/date first!"); // a customer, but no date yet
    ui.Click(form.Command2);
    ui.ExpectMsgBox("Need customer and Product(s) first!");
    ui.Click(form.Command11);
    EXPECT_TRUE(opened.empty());

    // The line goes straight into ProductLines and the list on the screen stays empty, so it is
    // the array that Command11 checks.
    sales::ProductLines[0] = sales_tests::ProductLine("FRAME1", 1, 10);
    ui.Click(form.Command11);
    EXPECT_EQ(opened, std::vector<std::string>{"CalculateFreight"});
    EXPECT_EQ(sales::CalculateFreight::FreightMode, 100);
    // FreightMode is static and outlives the form, so it is set back for the tests that follow.
    sales::CalculateFreight::FreightMode = 0;
}

TEST_F(QuoteFTest, OrderNumberUsedByTheHeadOfficeIsQuestioned) {
    // Both documents belong to 000001, the head office of BRANCH, so they are found only if the
    // check looks under the head office and not under 000003.
    rows["Quote"] = {QuoteRow("00000007", "000001", {{"ORDERNUM", "PO-77"}})};
    rows["Invoice"] = {
        Record(records::Invoice, {{"INVNUM", "00000400"}, {"CUSTCODE", "000001"}, {"ORDERNUM", "PO-88"}})};
    MakeTables();
    sales::QuoteF form;
    Open(form);
    EnterCustomer(form, "BRANCH");

    ui.ExpectMsgBox(
        "A quote 00000007 for this customer already exists with this Order Number!! Proceed Anyway?  ",
        ui::vbNo);
    // The leading blanks must not hide the match with PO-77. Answering No empties the box, while
    // Yes further down keeps the number.
    ui.Type(form.Text1(3), "  PO-77");
    ui.Focus(form.Text1(5));
    EXPECT_EQ(form.Text1(3).Text(), "");

    ui.ExpectMsgBox(
        "An invoice 00000400 for this customer already exists with this Order Number!! Proceed Anyway? ",
        ui::vbYes);
    ui.Type(form.Text1(3), "PO-88");
    ui.Focus(form.Text1(5));
    EXPECT_EQ(form.Text1(3).Text(), "PO-88");
    EXPECT_EQ(table::d4tagSelected(core::DataHandles[4]), core::TagHandles[4]);
    EXPECT_EQ(table::d4tagSelected(core::DataHandles[24]), core::TagHandles[25]);

    ui.Type(form.Text1(3), "PO-99"); // no document has it
    ui.Focus(form.Text1(5));
    EXPECT_EQ(form.Text1(3).Text(), "PO-99");
}

TEST_F(QuoteFTest, DepositIsTakenThroughTheReceiptsScreenWithTheLedgerInSlot15) {
    MakeTables();
    // With this table slot 15 is already in use, so the form has to lend the slot to the ledger
    // and open the old tasks in it again afterwards.
    core_tests::MakeCatalogueTable(folder.prefix(), records::oTask);
    sales::QuoteF form;
    Open(form);
    ui.ExpectMsgBox("Customer has not been entered!");
    ui.Click(form.Command8);

    EnterCustomer(form, "SMITH");
    std::string slot15;
    // slot15 is filled in the callback and compared after it, so the test also fails if the screen
    // never opened.
    standIns["Receipts"] = [&] {
        EXPECT_EQ(core::DepositMode, 1);
        EXPECT_EQ(core::DepositCustomerKey, "SMITH     ");
        EXPECT_EQ(core::DataHandles[3], nullptr);
        // The ledger is the table with a NAME tag.
        slot15 = core::DataHandles[15] && table::d4tag(core::DataHandles[15], "NAME") ? "genled" : "other";
        core::PickedText = "25";
    };
    ui.Click(form.Command8);
    EXPECT_EQ(slot15, "genled");
    EXPECT_EQ(form.Label2.Caption(), "   25.00");
    EXPECT_EQ(core::DepositMode, 0);
    EXPECT_EQ(table::d4tagSelected(core::DataHandles[1]), core::TagHandles[1]);
    EXPECT_NE(core::DataHandles[3], nullptr);
    ASSERT_NE(core::DataHandles[15], nullptr); // the old tasks are back on their tag
    EXPECT_EQ(table::d4tagSelected(core::DataHandles[15]), table::d4tag(core::DataHandles[15], "GROUP"));

    // This time nothing is picked, and the deposit becomes 0.00 instead of keeping the 25 of the
    // first visit.
    standIns["Receipts"] = [] {};
    ui.Click(form.Command8);
    EXPECT_EQ(form.Label2.Caption(), "    0.00");
}

TEST_F(QuoteFTest, ExitAsksOnlyWhileAListHoldsALine) {
    MakeTables();
    {
        sales::QuoteF form;
        Open(form);
        // Lines come after the quote number box was left for a new quote.
        ui.Focus(form.List1(0));
        form.List1(1).AddItem("A service");
        ui.ExpectMsgBox("Exit Quote screen?  Are you sure?", ui::vbNo);
        ui.Click(form.Command5);
        EXPECT_TRUE(form.IsLoaded());
        ui.ExpectMsgBox("Exit Quote screen?  Are you sure?", ui::vbYes);
        // Escape takes the same way out as Command5, question included.
        ui.PressKey(ui::vbKeyEscape);
        EXPECT_FALSE(form.IsLoaded());
        // Unloading deletes the form's task file and empties slot 1, so the second form below
        // starts without leftovers.
        EXPECT_TRUE(TaskFiles().empty());
        EXPECT_EQ(core::DataHandles[1], nullptr);
    }
    sales::QuoteF form;
    Open(form);
    form.List1(2).AddItem(" 1    1 A task");
    // The form is closed by its window with only a task listed. No question is expected on this
    // path, and the task file still has to go.
    ui.CloseWindow(form);
    EXPECT_FALSE(form.IsLoaded());
    EXPECT_TRUE(TaskFiles().empty());
}

// Up walks back from the boxes up to the reference, not from the discount or the e-mail.
TEST_F(QuoteFTest, DownAndUpMoveBetweenTheBoxes) {
    MakeTables();
    sales::QuoteF form;
    Open(form);
    struct Case {
        int box;
        int key;
        ui::Control* focused;
    };
    // The moves do not mirror each other: Down from box 3 skips to 5, but Up from 5 goes to 4. In
    // boxes 6 and 7 Up leaves the focus where it is.
    const Case cases[] = {
        {3, ui::vbKeyDown, &form.Text1(5)}, {6, ui::vbKeyDown, &form.Combo1(1)}, {5, ui::vbKeyUp, &form.Text1(4)},
        {6, ui::vbKeyUp, &form.Text1(6)},   {7, ui::vbKeyUp, &form.Text1(7)},
    };
    for (const Case& c : cases) {
        ui.Focus(form.Text1(c.box));
        ui.PressKey(c.key);
        EXPECT_TRUE(c.focused->HasFocus()) << c.box << " " << c.key;
    }
}

} // namespace
