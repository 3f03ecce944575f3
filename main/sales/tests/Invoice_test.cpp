/*
 * Drives the invoice screen as a user would and checks what it shows, what it hands to other
 * screens and what it leaves in the shared core state. The fixture writes a small set of tables; a
 * test then opens the form, sends it keys and clicks, and reads its controls back. Other screens
 * are mostly replaced by callbacks that run in the middle of a click and trade data with the form
 * through globals in core. Such callbacks and the expected message boxes have to be set up before
 * the click that triggers them. Table and tag slots are shared between screens, so some tests
 * compare them before and after another screen has run.
 */
#include "main/sales/screens/Invoice.h"

#include <QApplication>

#include "core/document_counters.h"
#include "core/formats.h"
#include "core/screens/screen_registry.h"
#include "core/table_access.h"
#include "fake_screens.h"
#include "invoice_fixture.h"
#include "main/customers/screens/Customer.h"
#include "main/jobs/task_state.h"
#include "main/sales/invoice_slots.h"
#include "main/sales/screens/CalculateFreight.h"
#include "main/sales/screens/Dispatch.h"
#include "platform/table/table.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/testing/ui_driver.h"
#include "platform/ui/vb.h"

using sales_tests::CustomerRecord;
using sales_tests::ProductLine;
using sales_tests::Row;
using sales_tests::ServiceLine;
using sales_tests::TaskRecord;
using ui::testing::UiDriver;

namespace {

// What a slot holds: its table and the tag selected on it.
struct SlotState {
    table::Data4* data;
    table::Tag4* selected;
};

// Takes a snapshot of the table slots. Empty slots are included, so an index in the result is the
// slot number. Only pointers are kept: a snapshot owns nothing, and an entry whose table has been
// closed since must not be followed.
std::vector<SlotState> Slots() {
    std::vector<SlotState> states;
    for (table::Data4* data : core::DataHandles)
        states.push_back({data, table::d4tagSelected(data)});
    return states;
}

// Fixture with the rows the tests count on. Record order, search keys and amounts are part of the
// expected results below, so changing a row here usually means changing expected values too.
class InvoiceScreen : public sales_tests::InvoiceFolderTest {
  protected:
    void SetUp() override {
        InvoiceFolderTest::SetUp();
        // No type-ahead list unless a test asks for one.
        core::ConfigRecord1[209] = '9';
        // SMITHBROS is stored after SMITHFRM but sorts before it by search key, which lets a test
        // tell key order from record order. Only SMITHART has the trade mark and thus gets price
        // level 1. "*CASH" is the cash customer, who may buy products and services but takes no
        // job.
        tables["customer"] = {
            CustomerRecord("000001", "SMITHART",
                           {{"NAME", "Smith Art"}, {"TRADE", "T"}, {"REPCOMM", "12.5"}}),
            CustomerRecord("000002", "SMITHFRM", {{"NAME", "Smith Framing"}}),
            CustomerRecord("000003", "SMITHBROS", {{"NAME", "Smith Bros"}}),
            CustomerRecord("$$$$$$", "*CASH", {{"NAME", "Cash Sales"}}),
        };
        // FLAG decides the combo box: the two rows with "1" go to Combo1(1), the one with "0" to
        // Combo1(2). The "1" rows are stored out of text order, so the sorting in the combo shows.
        tables["DelivIns"] = {
            Row(records::DelivIns, {{"FLAG", "1"}, {"DESCRIPTN", "Thank you for your business"}}),
            Row(records::DelivIns, {{"FLAG", "0"}, {"DESCRIPTN", "Deliver to the loading dock"}}),
            Row(records::DelivIns, {{"FLAG", "1"}, {"DESCRIPTN", "Please check goods on arrival"}}),
        };
        tables["Job"] = {Row(records::Job, {{"JOBNUM", "00000501"},
                                            {"JOBTYPE", "0"},
                                            {"DATE", "20240610"},
                                            {"DUEDATE", "20240620"},
                                            {"CUSTCODE", "000001"},
                                            {"TRADE", "1"},
                                            {"DISCOUNT", "10%"},
                                            {"WKSHTNUM", "00000009"}})};
        // The two numbers after the text are multiplied by the quantity in the job totals: 2 x 20
        // + 1 x 40 = 80 and 2 x 50 + 1 x 100 = 200. The row of job 00000777 must not turn up when
        // job 00000501 is attached.
        tables["Task"] = {
            TaskRecord("00000501", "01", 2, "Print 400x300 gold frame", 20, 50, 5),
            TaskRecord("00000501", "02", 1, "Canvas stretch 600x900", 40, 100, 10),
            TaskRecord("00000777", "01", 3, "Another job's task", 1, 1, 0),
        };
        // The only stored invoice, hence record number 1 in the dispatch test. DISPATCHED starts
        // blank.
        tables["Invoice"] = {Row(records::Invoice, {{"INVNUM", "00000042"},
                                                    {"UNFINISHED", "0"},
                                                    {"INVTYPE2", "0"},
                                                    {"TAXCODE", "0"},
                                                    {"DATE", "20240601"},
                                                    {"CUSTCODE", "000001"},
                                                    {"DISPATCHED", " "}})};
        // Has to come last, since the tables are made from the rows collected above.
        MakeTables();
    }

    // Opens the screen on a new invoice for the customer of `key` dated `date`.
    void Start(sales::Invoice& f, const std::string& key = "SMITHART",
               const std::string& date = "14-06-2024") {
        // The number box is left empty for a new invoice, then customer and date are typed in the
        // order of the boxes. An empty argument leaves its box untouched. The final focus change
        // moves out of the last box typed in, as a user going on to the next field would.
        ui.Open(f);
        ui.Type(f.Text1(0), "");
        if (!key.empty()) ui.Type(f.Text1(1), key);
        if (!date.empty()) ui.Type(f.Text1(2), date);
        ui.Focus(f.Text1(3));
    }

    UiDriver ui;
    // Lists the names of the screens asked for in `opened`, in order, and runs the callback stored
    // under a screen's name in `actions`.
    sales_tests::FakeScreens screens;
};

// Checks the state right after opening: slots, selected tags, combos, labels and buttons. The
// formula file and the last converted number are set first because the screen picks them up while
// it opens.
TEST_F(InvoiceScreen, OpensWithItsTablesCombosAndNothingShown) {
    folder.writeFile("formula.cfg", core::PadRight("25", 256));
    core::LastConvertedInvoice = "00000077";
    sales::Invoice f;
    ui.Open(f);
    EXPECT_EQ(f.Caption(),
              "Invoice    F2=Notes   F3=Customer   F4=Product   F5=Add Cust   <F6> UnFin   <F9>C  Notes");
    // Data slots 1 to 20 are filled except 19, which stays empty although tag slot 19 is in use. A
    // data slot and the tag slot of the same number therefore need not belong together there, and
    // the loop over selected tags skips 19.
    for (int s = 1; s <= 20; ++s)
        EXPECT_EQ(core::DataHandles[static_cast<size_t>(s)] != nullptr, s != 19) << "slot " << s;
    for (int tagSlot : {21, 22, 23, 24, 32, 36, 34, 33, 19, 25})
        EXPECT_NE(core::TagHandles[static_cast<size_t>(tagSlot)], nullptr) << "tag slot " << tagSlot;
    for (int s = 1; s <= 20; ++s) {
        if (s == 19) continue;
        EXPECT_EQ(table::d4tagSelected(core::DataHandles[static_cast<size_t>(s)]),
                  core::TagHandles[static_cast<size_t>(s)])
            << "slot " << s << " has its own tag selected";
    }
    EXPECT_EQ(core::FormulaRecord.substr(0, 2), "25");
    EXPECT_EQ(core::CustSrchCaller, 1);
    EXPECT_EQ(core::ProdSrchCaller, 1);
    ASSERT_EQ(f.Combo1(1).ListCount(), 2);
    EXPECT_EQ(f.Combo1(1).List(0), core::PadRight("Please check goods on arrival", 110))
        << "in text order, untrimmed";
    EXPECT_EQ(f.Combo1(1).List(1), core::PadRight("Thank you for your business", 110));
    ASSERT_EQ(f.Combo1(2).ListCount(), 1);
    EXPECT_EQ(f.Combo1(0).ListCount(), 4);
    EXPECT_EQ(f.Combo1(0).Text(), "1  Taxable Supply");
    EXPECT_EQ(f.Label1(34).Caption(), "Last Unfinished Invoice # 00000077");
    EXPECT_EQ(f.Label1(3).Caption(), core::NextNumber(1, 0)) << "the next number shows at open";
    // Without this check the comparison above would also pass if both sides were empty.
    EXPECT_FALSE(f.Label1(3).Caption().empty());
    EXPECT_FALSE(f.Command6.Enabled());
    EXPECT_FALSE(f.Check1(4).Visible());
    ui.Screenshot(f, "/tmp/invoice_screen.png");
    // With every list empty the screen closes without a question, and takes its tables along.
    ui.Click(f.Command5);
    EXPECT_FALSE(f.IsLoaded());
    EXPECT_EQ(core::DataHandles[1], nullptr);
    EXPECT_EQ(f.DocumentState, 0);
}

// A run on another workstation (a purge, a pack) holds the invoices deny-write while it runs: the
// editor does not open, the user is told why, and the program goes on; once the run is through the
// editor opens as ever.
TEST_F(InvoiceScreen, ATableHeldByARunKeepsTheEditorShutAndTheProgramGoesOn) {
    // The run gets a Code4 of its own, so its lock is a foreign one to the tables the screen
    // opens.
    table::Code4* run = table::code4initVB();
    table::code4accessMode(run, 1);
    table::Data4* held = table::d4open(run, folder.prefix() + "Invoice");
    ASSERT_NE(held, nullptr);
    {
        sales::Invoice f;
        // Announced before ShowModal, because the message comes up inside that call. The inner
        // block ends the refused form before the lock is released, and the second attempt uses a
        // new form.
        ui.ExpectMsgBox(
            "Could Not Open Invoice now: a maintenance run (pack, index rebuild or purge) holds the "
            "tables. Please try again in a moment.");
        ui::ShowModal(f);
        ui.VerifyAllShown();
        EXPECT_FALSE(f.IsLoaded());
        EXPECT_FALSE(ended());
        for (size_t s = 0; s < core::DataHandles.size(); ++s)
            EXPECT_EQ(core::DataHandles[s], nullptr)
                << "slot " << s << " opened by the screen, closed with it";
        for (size_t t = 0; t < core::TagHandles.size(); ++t)
            EXPECT_EQ(core::TagHandles[t], nullptr) << "tag slot " << t;
    }
    // Ends the run's session and closes its table with it, which lifts the deny-write hold.
    table::code4initUndo(run);
    sales::Invoice f;
    bool shown = false;
    // The callback has to close the form, otherwise ShowModal would not return. `shown` proves
    // that the editor really came up and that the call did not just return early as in the refused
    // case.
    ui.ExpectModal("Invoice", [&](ui::Form& form) {
        shown = true;
        EXPECT_NE(core::DataHandles[static_cast<size_t>(sales::invoice_slots::kInvoice)], nullptr);
        ui.Click(static_cast<sales::Invoice&>(form).Command5);
    });
    ui::ShowModal(f);
    EXPECT_TRUE(shown);
    EXPECT_FALSE(ended());
}

// Runs the same clicks for four combinations of customer and date. `products` tells whether
// product and service lines are allowed, `job` whether a job may be attached; the cash customer is
// the case where the two differ.
TEST_F(InvoiceScreen, LinesAndJobNeedACustomerAndADate) {
    struct Case {
        const char* what;
        std::string key, date;
        bool products, job;
    } cases[] = {
        {"no date", "SMITHART", "", false, false},
        {"no customer", "NOBODY", "14-06-2024", false, false},
        {"the cash customer", "*CASH", "14-06-2024", true, false},
        {"a customer and a date", "SMITHART", "14-06-2024", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sales::Invoice f;
        Start(f, c.key, c.date);
        // The fixture is shared by all four cases, so the list is emptied to hold only the screens
        // opened by this case's clicks.
        screens.opened.clear();
        for (ui::CommandButton* button : {&f.Command1, &f.Command2}) {
            if (!c.products) ui.ExpectMsgBox("Need customer/date first!");
            ui.Click(*button);
            ui.VerifyAllShown();
            if (!c.products) {
                EXPECT_TRUE(f.Text1(1).HasFocus());
            }
        }
        if (c.key == "*CASH") {
            EXPECT_FALSE(f.Command3.Enabled()) << "the cash customer takes no job";
        } else {
            if (!c.job) ui.ExpectMsgBox("Need customer/date first!");
            ui.Click(f.Command3);
            ui.VerifyAllShown();
            if (!c.job) {
                EXPECT_TRUE(f.Text1(1).HasFocus());
            }
        }
        std::vector<std::string> expected;
        if (c.products) expected = {"InvProds", "InvServs"};
        if (c.job) expected.push_back("AvailJob");
        // Compares names and order, so a refused click must not have opened anything. For "*CASH"
        // the list is InvProds, InvServs; for SMITHART it is InvProds, InvServs, AvailJob; for the
        // other two it is empty.
        EXPECT_EQ(screens.opened, expected);
        // Freight needs a customer and a product line or a task.
        ui.ExpectMsgBox("Need customer and Product(s) first!");
        ui.Click(f.Command7);
        ui.VerifyAllShown();
        EXPECT_TRUE(f.Text1(1).HasFocus());
        ui.Click(f.Command5);
    }
}

TEST_F(InvoiceScreen, TheEditorsLinesAreListedWithTheirTotals) {
    // Runs in place of the product editor. The screen must have put the date, as year, month, day,
    // and the price level into core before the call; the lines go back through core::ProductLines
    // together with their count.
    screens.actions["InvProds"] = [] {
        EXPECT_EQ(core::DocumentDate, "20240614");
        EXPECT_EQ(core::PriceLevel, 1) << "a trade customer";
        core::ProductLines[0] = ProductLine("MOULD01", 3, 12.5);
        core::ProductLines[1] = ProductLine("MATT01", 1, 20.05, true);
        core::ProductLineCount = 2;
    };
    screens.actions["InvServs"] = [] {
        // All places are filled with empty strings and only the first gets a line. No count is
        // set, and the list must still show one entry, so empty places are not listed.
        core::ServiceLines.assign(core::kServiceLinePlaces, "");
        core::ServiceLines[0] = ServiceLine("Fitting", 2, 7.5);
    };
    sales::Invoice f;
    Start(f);
    ui.Click(f.Command1);
    ASSERT_EQ(f.List1(0).ListCount(), 2);
    EXPECT_EQ(f.List1(0).List(1), core::ProductLines[1]);
    // 3 x 12.50 + 1 x 20.05 = 57.55. The services below come to 2 x 7.50 = 15.00.
    EXPECT_EQ(f.Label1(27).Caption(), "  Total $57.55 Ex");
    EXPECT_EQ(f.Label1(11).Caption(), "2");
    ui.Click(f.Command2);
    EXPECT_EQ(f.List1(1).ListCount(), 1);
    EXPECT_EQ(f.Label1(28).Caption(), "  Total $15.00 Ex");
    // With lines on the screen, leaving asks; No stays.
    ui.ExpectMsgBox("Exit Invoice screen?  Are you sure?", ui::vbNo);
    ui.Click(f.Command5);
    EXPECT_TRUE(f.IsLoaded());
    ui.ExpectMsgBox("Exit Invoice screen?  Are you sure?", ui::vbYes);
    // Escape asks the same question as the exit button, and this time Yes closes the form.
    ui.PressKey(ui::vbKeyEscape);
    EXPECT_FALSE(f.IsLoaded());
}

// Attaches a job, recalculates it for a GST-free invoice, passes its tasks to the freight
// calculator and finally drops it. `answer` is captured by reference, so changing it changes what
// the job screen returns at the next click.
TEST_F(InvoiceScreen, AJobIsAttachedWithItsTasksAndDropped) {
    std::string handedCustomer, handedNumber;
    std::string answer = "00000501";
    screens.actions["AvailJob"] = [&] {
        // The customer code goes out in MasterRecord and the current job number in PickedText,
        // eight zeros while none is attached. The chosen job comes back in WorkRecord. Since
        // MasterRecord is borrowed for the call, the screen has to put the full customer record
        // back afterwards, as checked below.
        handedCustomer = core::MasterRecord;
        handedNumber = core::PickedText;
        core::WorkRecord = answer;
    };
    sales::Invoice f;
    Start(f);
    ui.Click(f.Command3);
    EXPECT_EQ(handedCustomer, "000001");
    EXPECT_EQ(handedNumber, "00000000");
    EXPECT_EQ(records::Customer.get(core::MasterRecord, "CODE"), "000001") << "the customer record again";
    EXPECT_EQ(jobs::JobNumber, "00000501");
    EXPECT_EQ(f.Command3.Caption(), "&Job 00000501");
    ASSERT_EQ(f.List1(2).ListCount(), 2);
    EXPECT_EQ(f.List1(2).List(0), " 1    2 " + core::PadRight("Print 400x300 gold frame", 32));
    EXPECT_EQ(f.List1(2).List(1), " 2    1 " + core::PadRight("Canvas stretch 600x900", 32));
    EXPECT_EQ(jobs::JobCharges[1], "20240610");
    EXPECT_EQ(jobs::JobCharges[3], "10%     ");
    // Quantity times amount over both tasks: t[2] is 2 x 50 + 100 = 200, and t[3] adds 2 x 5 + 10
    // to reach 220. The job's 10% discount on 200 gives 20 in t[5], with 2 of GST on it in t[6].
    // The label shows 200 - 20 = 180.
    const auto& t = jobs::JobTaskTotals;
    EXPECT_DOUBLE_EQ(t[1], 80);
    EXPECT_DOUBLE_EQ(t[2], 200);
    EXPECT_DOUBLE_EQ(t[3], 220);
    EXPECT_DOUBLE_EQ(t[4], 20);
    EXPECT_DOUBLE_EQ(t[5], 20);
    EXPECT_DOUBLE_EQ(t[6], 2) << "GST of the job's date on the discount";
    EXPECT_EQ(f.Label1(29).Caption(), "  Total $180.00 Ex");

    // A GST-free invoice: no GST on the job's discount.
    ui.Pick(f.Combo1(0), 1);
    // The same job is picked again so that its totals are worked out under the new tax choice. The
    // discount stays 20 while its GST goes from 2 to 0.
    ui.Click(f.Command3);
    EXPECT_DOUBLE_EQ(jobs::JobTaskTotals[5], 20);
    EXPECT_DOUBLE_EQ(jobs::JobTaskTotals[6], 0);

    // The freight calculator takes the tasks without product lines: it is told of the two listed.
    int handedMode = -1;
    int handedTasks = -1;
    screens.actions["CalculateFreight"] = [&] {
        handedMode = sales::CalculateFreight::FreightMode;
        handedTasks = sales::CalculateFreight::ListedTasks;
    };
    // Values the screen would not pass by itself, so the 0 and 2 seen in the callback must have
    // been set by the click.
    sales::CalculateFreight::FreightMode = 5;
    sales::CalculateFreight::ListedTasks = 7;
    ui.Click(f.Command7);
    EXPECT_EQ(handedMode, 0);
    EXPECT_EQ(handedTasks, 2);

    // An answer of "0" detaches the job: number, task list, total label and task totals are all
    // cleared, so the exit that follows has no lines to ask about.
    answer = "0";
    ui.Click(f.Command3);
    EXPECT_EQ(jobs::JobNumber, "");
    EXPECT_EQ(f.List1(2).ListCount(), 0);
    EXPECT_EQ(f.Label1(29).Caption(), "");
    EXPECT_DOUBLE_EQ(jobs::JobTaskTotals[2], 0);
    // Exit with an empty screen asks nothing.
    ui.Click(f.Command5);
    EXPECT_FALSE(f.IsLoaded());
}

// A new invoice is refused before the dispatch screen opens. For a stored one the screen passes
// the record in core::RecordBuffer and its record number in DispatchRecordNo.
TEST_F(InvoiceScreen, DispatchNeedsAStoredInvoice) {
    sales::Invoice f;
    Start(f);
    ui.ExpectMsgBox("Invoice number does not exist!  ");
    ui.Click(f.Command9);
    ui.VerifyAllShown();
    EXPECT_EQ(screens.opened, std::vector<std::string>{});

    // A stored one is handed over with its record number, and shown as the dispatch screen left it.
    screens.actions["Dispatch"] = [] {
        EXPECT_EQ(records::Invoice.get(core::RecordBuffer, "INVNUM"), "00000042");
        EXPECT_EQ(sales::DispatchRecordNo, 1);
        // Changes the shared buffer only, not the table. The label must follow what the called
        // screen left in the buffer when it returned.
        core::RecordBuffer.replace(183, 1, "1");
    };
    f.Text1(0).SetText("00000042");
    ui.Click(f.Command9);
    EXPECT_EQ(f.Label1(18).Caption(), "Dispatched");
    EXPECT_EQ(f.Label1(18).widget()->palette().color(QPalette::Window), QColor(192, 255, 192));
    f.DispatchInfo("");
    EXPECT_EQ(f.Label1(18).Caption(), "Not Dispatched");
    EXPECT_EQ(f.Label1(18).widget()->palette().color(QPalette::Window),
              QApplication::palette().color(QPalette::Button));
    ui.Click(f.Command5);
}

// The receipts screen uses slot 3 and tag slot 23 itself, so the invoice screen has to free slot 3
// before the call and restore both afterwards.
TEST_F(InvoiceScreen, ADepositIsTakenOnTheReceiptsScreenAndTheSlotsComeBack) {
    sales::Invoice f;
    Start(f);
    const std::vector<SlotState> before = Slots();
    table::Tag4* const repTag = core::TagHandles[sales::invoice_slots::kCustomerRepTag];
    std::string amount = "150";
    // DepositMode is 1 only during the call and must be 0 again afterwards. The customer key is
    // passed padded to ten characters, and PickedText is emptied first, so text left from an
    // earlier pick cannot pass for an amount.
    screens.actions["Receipts"] = [&] {
        EXPECT_EQ(core::DepositMode, 1);
        EXPECT_EQ(core::DepositCustomerKey, "SMITHART  ");
        EXPECT_EQ(core::PickedText, "");
        EXPECT_EQ(core::DataHandles[3], nullptr) << "its own table goes into slot 3";
        // What the receipts screen leaves behind: its receipt table in slot 3 and its tag in 23.
        core::OpenTable("Invoice", 3, "DATE", 23);
        core::PickedText = amount;
    };
    ui.Click(f.Command8);
    EXPECT_EQ(core::DepositMode, 0);
    EXPECT_EQ(f.Label2.Caption(), "  150.00");
    // The second visit returns no amount, and that replaces the earlier 150.00 with zero instead
    // of keeping it.
    amount.clear();
    ui.Click(f.Command8);
    EXPECT_EQ(f.Label2.Caption(), "    0.00") << "nothing received";

    const std::vector<SlotState> after = Slots();
    for (int s = 1; s <= 20; ++s) {
        // Slot 3 is left out because its table is closed and opened again, so its pointer may
        // differ. It is checked below by record width and selected tag instead.
        if (s == 3) continue;
        EXPECT_EQ(after[static_cast<size_t>(s)].data, before[static_cast<size_t>(s)].data) << "slot " << s;
        EXPECT_EQ(after[static_cast<size_t>(s)].selected, before[static_cast<size_t>(s)].selected)
            << "slot " << s;
    }
    EXPECT_EQ(table::d4recWidth_v(core::DataHandles[3]), records::ProdGrp.recordWidth())
        << "slot 3 holds the product groups again";
    EXPECT_EQ(table::d4tagSelected(core::DataHandles[3]), core::TagHandles[3]);
    EXPECT_EQ(core::TagHandles[sales::invoice_slots::kCustomerRepTag], repTag) << "looked up again";

    // A customer box that names no customer takes no deposit.
    ui.Type(f.Text1(1), "nobody");
    ui.ExpectMsgBox("Customer has not been entered!");
    ui.Click(f.Command8);
    ui.VerifyAllShown();
    // The box turns the entry into upper case and pads it to ten characters even when no such
    // customer exists.
    EXPECT_EQ(f.Text1(1).Text(), "NOBODY    ");
    ui.Click(f.Command5);
}

// Uses the real customer screen, with its own table handling, in place of a plain callback. Unlike
// in the deposit test, slots 1 to 20 must all keep the same table and the same selected tag, with
// none left out.
TEST_F(InvoiceScreen, TheCustomerEditorOnF5LeavesEverySlotAsItWas) {
    core::RegisterScreen<customers::Customer>("Customer");
    screens.actions["Customer"] = [] {
        EXPECT_EQ(core::CustomerCaller, 1);
        customers::Customer c;
        ui::ShowModal(c);
    };
    sales::Invoice f;
    Start(f);
    const std::vector<SlotState> before = Slots();
    // Set before F5 is pressed, because the editor runs modally inside that key press.
    // CustomerCaller is 1 while it is open and back to 0 once it has closed.
    ui.ExpectModal("Customer", [&](ui::Form& form) {
        auto& c = static_cast<customers::Customer&>(form);
        ui.Type(c.Text1(0), "SMITHFRM");
        ui.Click(c.Command4);
    });
    ui.PressKey(ui::vbKeyF5);
    ui.VerifyAllShown();
    EXPECT_EQ(core::CustomerCaller, 0);
    const std::vector<SlotState> after = Slots();
    for (int s = 1; s <= 20; ++s) {
        EXPECT_EQ(after[static_cast<size_t>(s)].data, before[static_cast<size_t>(s)].data) << "slot " << s;
        EXPECT_EQ(after[static_cast<size_t>(s)].selected, before[static_cast<size_t>(s)].selected)
            << "slot " << s;
    }
    // The search key the editor showed is looked up here.
    EXPECT_EQ(f.Label1(19).Caption(), "000002");
    EXPECT_EQ(f.Label1(16).Caption(), core::PadRight("Smith Framing", 32));
    EXPECT_TRUE(f.Text1(2).HasFocus());
    // The registration outlives this test's form, so it is taken back here to keep it from
    // reaching later tests.
    core::RegisterScreen("Customer", nullptr);
    ui.Click(f.Command5);
}

TEST_F(InvoiceScreen, CtrlAndALetterPickTheMarkedLine) {
    // Overrides the '9' from SetUp and has to come before the form opens.
    core::ConfigRecord1[209] = '1';
    sales::Invoice f;
    ui.Open(f);
    ui.Type(f.Text1(1), "smi");
    ASSERT_TRUE(f.List2.Visible());
    // "smi" matches SMITHART, SMITHBROS and SMITHFRM, whatever the case typed. In key order C
    // stands for the third, SMITHFRM with code 000002, though it is the second record in the
    // table.
    ASSERT_EQ(f.List2.ListCount(), 3);
    // Another key between Ctrl and the letter cancels the hot key.
    ui.PressKey(ui::vbKeyControl);
    ui.PressKey(ui::vbKeyF4);
    ui.PressKey(ui::vbKeyC);
    EXPECT_EQ(f.Text1(1).Text(), "smic") << "typed, not picked";
    EXPECT_EQ(f.Label1(19).Caption(), "");
    ui.Type(f.Text1(1), "smi");
    ui.PressKey(ui::vbKeyControl);
    ui.PressKey(ui::vbKeyC);
    EXPECT_FALSE(f.List2.Visible());
    EXPECT_EQ(f.Text1(1).Text(), "SMITHFRM  ") << "the third line in search-key order";
    EXPECT_EQ(f.Label1(19).Caption(), "000002");
    EXPECT_TRUE(f.Text1(2).HasFocus());
    ui.Click(f.Command5);
}

// F2 asks for the notes of the invoice, F9 for those of the customer. The callback collects the
// key passed for each visit, so a key press that opens nothing leaves no entry.
TEST_F(InvoiceScreen, NotesKeysOpenTheNotesOfAStoredInvoiceOrACustomer) {
    std::vector<std::string> keys;
    screens.actions["CustNotes"] = [&] { keys.push_back(core::NotesKey); };
    sales::Invoice f;
    Start(f, "*CASH");
    ui.PressKey(ui::vbKeyF2);
    ui.PressKey(ui::vbKeyF9);
    EXPECT_EQ(keys, std::vector<std::string>{}) << "a new invoice and the cash customer have no notes";
    f.Text1(0).SetText("00001234");
    ui.PressKey(ui::vbKeyF2);
    ui.Type(f.Text1(1), "SMITHART");
    ui.Focus(f.Text1(3));
    ui.PressKey(ui::vbKeyF9);
    // An invoice is looked up by "V" and its eight-digit number, a customer by the bare code. The
    // two key presses made before a number was set add nothing to the list.
    EXPECT_EQ(keys, (std::vector<std::string>{"V00001234", "000001"}));
    ui.Click(f.Command5);
}

} // namespace
