// The invoice editor's header boxes, the customer lookup, the ticks and the loading of a stored
// invoice, through the real form over a temporary data folder.
#include <QFontMetrics>
#include <QLabel>
#include <string>
#include <vector>

#include "core/formats.h"
#include "core/run_state.h"
#include "fake_screens.h"
#include "invoice_fixture.h"
#include "main/jobs/task_state.h"
#include "main/sales/screens/Invoice.h"
#include "platform/ui/testing/ui_driver.h"
#include "platform/ui/vb.h"
#include "testing/longest_records.h"

using sales_tests::CustomerRecord;
using sales_tests::Money8;
using sales_tests::Fields;
using sales_tests::ProductRecord;
using sales_tests::Row;
using sales_tests::TaskRecord;
using ui::testing::UiDriver;

namespace {

// The defaults go in front of the caller's fields, so that a field named twice, such as UNFINISHED
// or INVTYPE2, ends up with the caller's value; this relies on Row letting the later entry win.
// Without extras the result is a finished standard invoice at the wholesale level, dated 1 June
// 2024.
std::string Header(const std::string& number, const std::string& customer, Fields more = {}) {
    more.insert(more.begin(), {{"INVNUM", number},
                               {"CUSTCODE", customer},
                               {"DATE", "20240601"},
                               {"TAXCODE", "0"},
                               {"UNFINISHED", "0"},
                               {"INVTYPE2", "0"},
                               {"TRADE", "0"}});
    return Row(records::Invoice, more);
}

std::string ProductRow(const std::string& number, const std::string& code, int quantity, double price) {
    return Row(records::Invprod, {{"INVNUM", number},
                                  {"PRODCODE", code},
                                  {"QTY", core::RightAlignNum(std::to_string(quantity), 4)},
                                  {"PRICE", Money8(price)}});
}

// The flag is blank for an ordinary line. A line flagged 1 ends the service lines on loading, so
// even an ordinary row stored after it is not shown.
std::string ServiceRow(const std::string& number, const std::string& description, int quantity, double price,
                       const std::string& flag = " ") {
    return Row(records::Invserv, {{"INVNUM", number},
                                  {"LINEFLAG", flag},
                                  {"DESCRIPTN", description},
                                  {"QTY", core::RightAlignNum(std::to_string(quantity), 3)},
                                  {"PRICE", Money8(price)}});
}

// Sets up one data folder for all the tests. Each stored invoice covers a case of its own: lines
// and totals, a branch, unfinished, proforma, consignment, an unknown customer, a job and the
// longest customer. A row has to be in tables before MakeTables is called at the end of SetUp.
class InvoiceHeader : public sales_tests::InvoiceFolderTest {
  protected:
    void SetUp() override {
        InvoiceFolderTest::SetUp();
        // With 9 here the customer codes the tests type, eight characters at most, wait until
        // their box is left. The lookup test changes it to 1 and has BRAN completed while it is
        // typed.
        core::ConfigRecord1[209] = '9';
        // Customer types are entries of 20 characters found by position: type 2 is characters 21
        // to 40, Gallery. The last entry fills its 20 characters without padding and serves the
        // longest customer as type 3.
        folder.writeFile("ctype.dat", core::PadRight("Retail", 20) + core::PadRight("Gallery", 20) +
                                          "INTERSTATE WHOLESALE");
        // The commission of 7.5 and the e-mail of SMITHART differ from those stored in invoice
        // 00000101, so a test can tell which of the two is shown. No customer has the number
        // 000099 that invoice 00000106 names.
        tables["customer"] = {
            CustomerRecord("000001", "SMITHART",
                           {{"NAME", "Smith Art"},
                            {"TRADE", "T"},
                            {"REPCOMM", "7.5"},
                            {"EMAIL", "accounts@smithart.example"},
                            {"CUSTTYPE", " 2"},
                            {"CREDLIMIT", " 5000"},
                            {"DAYS90", core::FormatMoney(30, 10)},
                            {"DAYS60", core::FormatMoney(20, 10)},
                            {"DAYS30", core::FormatMoney(10, 10)}}),
            CustomerRecord("000010", "HEADOFF", {{"NAME", "Head Office Pty"}}),
            CustomerRecord("000077", "LONGEST", LongestCustomer()),
            CustomerRecord("000011", "BRANCHN", {{"NAME", "Branch North"}, {"HEADOFFICE", "000010"}}),
            CustomerRecord("$$$$$$", "*CASH", {{"NAME", "Cash Sales"}}),
        };
        tables["Cdeliv"] = {Row(records::Cdeliv, {{"CUSTCODE", "000001"}, {"DESCRIPTN", "Rear entrance"}})};
        // The 2.5 is the unit cost behind the last column of the loaded line, 3 x 2.50 = 7.50.
        // GONE01 gets no row, so its invoice line has no product.
        tables["Product"] = {ProductRecord("MOULD01", "Gold moulding 40mm", 2.5, 100)};
        // In 00000101 the totals agree with the lines: 3 x 12.50 + 1 x 5.00 = 42.50, 2 x 7.50 =
        // 15.00, and a tenth of 57.50 is 5.75. The commission is split over two fields, 12 and .5.
        tables["Invoice"] = {
            Header("00000101", "000001",
                   {{"ORDERNUM", "ABC"},
                    {"REPCOMM1", "12"},
                    {"REPCOMM2", ".5"},
                    {"EMAIL", "stored@example.com"},
                    {"TRADE", "1"},
                    {"PRODTOTAL", Money8(42.5)},
                    {"SERVTOTAL", Money8(15)},
                    {"GST", Money8(5.75)}}),
            Header("00000102", "000010", {{"BRANCHCODE", "000011"}, {"ORDERNUM", "0123456789"}}),
            Header("00000103", "000001", {{"UNFINISHED", "1"}, {"INVTYPE2", "1"}}),
            Header("00000104", "000001", {{"INVTYPE2", "2"}}),
            Header("00000105", "000001", {{"INVTYPE2", "1"}}),
            Header("00000106", "000099"),
            Header("00000107", "000001", {{"JOBNUM", "00000501"}}),
            Header("00000108", "000077"),
        };
        // The order number's last three characters sit at the end of the header's fill.
        tables["Invoice"][1].replace(records::kInvoiceOrderTailPosition - 1, 3, "XY ");
        // Record positions count from 1 and string indexes from 0, hence the - 1. The row is
        // picked by its place in the list, [2] being 00000103, so a row inserted before it would
        // move the mark to another invoice.
        tables["Invoice"][2].replace(records::kInvoiceUrgentPosition - 1, 1, "1");
        tables["Invprod"] = {ProductRow("00000101", "MOULD01", 3, 12.5), ProductRow("00000101", "GONE01", 1, 5)};
        tables["Invserv"] = {ServiceRow("00000101", "Fitting", 2, 7.5),
                             ServiceRow("00000101", "Comment line", 0, 0, "1"),
                             ServiceRow("00000101", "After the comment", 1, 1)};
        tables["Invdeliv"] = {Row(records::Invdeliv,
                                  {{"INVNUM", "00000101"}, {"FLAG", "0"}, {"DESCRIPTN", "Leave at the back door"}})};
        // The blank worksheet number is what brings up the warning in the test of the ticks.
        tables["Job"] = {Row(records::Job, {{"JOBNUM", "00000501"},
                                            {"DATE", "20240610"},
                                            {"CUSTCODE", "000001"},
                                            {"TRADE", "1"},
                                            {"WKSHTNUM", "        "}})};
        tables["Task"] = {TaskRecord("00000501", "01", 2, "Print 400x300 gold frame", 20, 50, 5)};
        // The order number check looks in the quotes too. Q-77 is in no invoice, so only this row
        // can raise the message.
        tables["Quote"] = {Row(records::Quote, {{"INVNUM", "00000900"}, {"CUSTCODE", "000001"}, {"ORDERNUM", "Q-77"}})};
        MakeTables();
    }

    static Fields LongestCustomer() {
        Fields fields = testing_support::LongestCustomerFields("000077");
        fields.emplace_back("CUSTTYPE", " 3");
        return fields;
    }

    // Opens the form and calls up invoice `number` (the number box left for the date box).
    void Load(sales::Invoice& f, const std::string& number) {
        // An open form is kept, so a test can call up one invoice after another and check that
        // nothing of the earlier one is left.
        if (!f.IsLoaded()) ui.Open(f);
        ui.Type(f.Text1(0), number);
        ui.Focus(f.Text1(2));
    }

    UiDriver ui;
    sales_tests::FakeScreens screens;
};

// Follows an invoice through two stages of loading: leaving the number box fills the boxes, lists
// and totals, and leaving the date box sets core::DocumentDate and fills the customer labels.
// Between the two, the button for the lines refuses.
TEST_F(InvoiceHeader, AStoredInvoiceIsCalledUpWithItsLinesAndState) {
    sales::Invoice f;
    ui.Open(f);
    ui.Type(f.Text1(0), "101");
    ui.Focus(f.Text1(2)); // leaving the number box loads it
    EXPECT_EQ(f.Text1(0).Text(), "00000101");
    EXPECT_EQ(f.Label1(31).Caption(), "00000101");
    EXPECT_EQ(f.DocumentState, 1);
    EXPECT_EQ(f.Text1(1).Text(), "SMITHART");
    EXPECT_EQ(f.Text1(2).Text(), "01-06-2024");
    EXPECT_EQ(f.Text1(3).Text(), "ABC");
    EXPECT_EQ(f.Text1(7).Text(), "12.5") << "the commission's two stored pieces";
    EXPECT_EQ(f.Text1(8).Text(), "stored@example.com");
    EXPECT_EQ(core::PriceLevel, 1);
    EXPECT_EQ(f.Combo1(2).Text(), core::PadRight("Leave at the back door", 110));
    EXPECT_EQ(f.Combo1(1).Text(), "");
    ASSERT_EQ(f.List1(0).ListCount(), 2);
    EXPECT_EQ(f.List1(0).List(0), "MOULD01   " + core::PadRight("Gold moulding 40mm", 32) + "    3  " +
                                      "    12.50    37.50 T     7.50");
    // The line of a product that is not in the table keeps its stored quantity and price, but its
    // cost is 0.00.
    EXPECT_EQ(f.List1(0).List(1), "GONE01    DELETED PRODUCT!! Do NOT Save!      1  " +
                                      std::string("     5.00     5.00 T     0.00"));
    EXPECT_EQ(core::LineScratchB[1], core::ProductLines[1]);
    EXPECT_EQ(f.Label1(27).Caption(), "  Total $42.50 ex");
    EXPECT_EQ(f.Label1(11).Caption(), "2");
    ASSERT_EQ(f.List1(1).ListCount(), 1) << "a line flagged 1 ends the service lines";
    EXPECT_EQ(core::LineScratchC[0], core::ServiceLines[0]);
    EXPECT_EQ(f.Label1(28).Caption(), "  Total $15.00 ex");
    // 42.50 + 15.00 = 57.50, and with a tenth added 63.25. The tolerance allows for rounding in
    // binary fractions.
    EXPECT_NEAR(f.LoadedTotal, 57.5 * 1.1, 1e-9) << "nett and GST at its own date";
    EXPECT_EQ(core::DocumentDate, "") << "until the date box is left";

    // The lines refuse until the date box is left; the customer labels follow the customer box.
    ui.ExpectMsgBox("Need customer/date first!");
    ui.Click(f.Command1);
    ui.VerifyAllShown();
    ui.Focus(f.Text1(2));
    ui.Focus(f.Text1(3));
    EXPECT_EQ(core::DocumentDate, "20240601");
    EXPECT_EQ(f.Label1(19).Caption(), "000001");
    EXPECT_EQ(f.Text1(8).Text(), "stored@example.com") << "a loaded invoice keeps its own e-mail";
    EXPECT_EQ(f.Text1(7).Text(), "12.5") << "and its own commission";
    ui.Screenshot(f, "/tmp/invoice_loaded.png");

    // Another invoice with a job, then zero for a new one: all gone.
    Load(f, "107");
    EXPECT_EQ(jobs::JobNumber, "00000501");
    EXPECT_EQ(f.LoadedJobNumber, "00000501");
    EXPECT_EQ(f.List1(2).ListCount(), 1);
    EXPECT_EQ(f.List1(0).ListCount(), 0);
    Load(f, "0");
    EXPECT_EQ(f.Text1(0).Text(), "00000000");
    // The next number does not follow from the highest stored invoice, which is 00000108 here.
    EXPECT_EQ(f.Label1(3).Caption(), "00000001") << "the next number shown";
    EXPECT_EQ(jobs::JobNumber, "");
    EXPECT_EQ(f.List1(2).ListCount(), 0);
    EXPECT_EQ(f.Command3.Caption(), "&Job ");
    EXPECT_DOUBLE_EQ(f.LoadedTotal, 0);
    ui.Click(f.Command5);
}

// UNFINISHED counts before the type: 00000103 has type 1 like 00000105, but gets state 2 and not
// 3. A finished invoice gets 1, 4 or 3 for types 0, 2 and 1. The ticks show the two facts
// separately, so 00000103 has both Unfinished and Consignment ticked.
TEST_F(InvoiceHeader, EachKindOfStoredInvoiceSetsItsStateAndTicks) {
    struct Case {
        const char* number;
        int state;
        bool unfinished, consignment, proforma, urgentShown, urgent;
        double adjust;
        // Invoice 00000102 stores the head office 000010 as its customer and 000011 as the branch,
        // and it is the branch whose code is shown.
        const char* key;
        const char* order;
    } cases[] = {
        {"00000102", 1, false, false, false, false, false, 0, "BRANCHN", "0123456789XY"},
        {"00000103", 2, true, true, false, true, true, 0, "SMITHART", ""},
        {"00000104", 4, false, false, true, false, false, 0, "SMITHART", ""},
        {"00000105", 3, false, true, false, false, false, 0, "SMITHART", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        sales::Invoice f;
        Load(f, c.number);
        EXPECT_EQ(f.DocumentState, c.state);
        EXPECT_EQ(f.Check1(3).Value() == ui::vbChecked, c.unfinished);
        EXPECT_EQ(core::InvoiceCheckState, c.unfinished ? 1 : 0);
        EXPECT_EQ(f.Check1(1).Value() == ui::vbChecked, c.consignment);
        EXPECT_EQ(f.Check1(2).Value() == ui::vbChecked, c.proforma);
        EXPECT_EQ(f.Check1(4).Visible(), c.urgentShown);
        EXPECT_EQ(f.Check1(4).Value() == ui::vbChecked, c.urgent);
        EXPECT_DOUBLE_EQ(f.LoadedTotal, c.adjust) << "finished standard only";
        EXPECT_EQ(core::Trim(f.Text1(1).Text()), c.key) << "the customer entered, not its head office";
        EXPECT_EQ(f.Text1(3).Text(), c.order);
        ui.Click(f.Command5);
    }
}

// Number 999 leaves the form with state 0. With 106 the question comes after the number and the
// state are set, so No keeps those two but loads nothing further, which the date box shows.
TEST_F(InvoiceHeader, AnUnknownNumberOrAMissingCustomerIsReported) {
    sales::Invoice f;
    ui.Open(f);
    ui.ExpectMsgBox("Invoice number does not exist!  Leave blank or enter zero for a new invoice.");
    Load(f, "999");
    ui.VerifyAllShown();
    EXPECT_EQ(f.DocumentState, 0);
    EXPECT_EQ(f.Label1(31).Caption(), "");

    // No stops the load with only the number shown; Yes loads the rest.
    ui.ExpectMsgBox("Problem: Customer referenced in this invoice was not found!  Proceed anyway?", ui::vbNo);
    Load(f, "106");
    ui.VerifyAllShown();
    EXPECT_EQ(f.Label1(31).Caption(), "00000106");
    EXPECT_EQ(f.DocumentState, 1);
    EXPECT_NE(f.Text1(2).Text(), "01-06-2024");
    ui.ExpectMsgBox("Problem: Customer referenced in this invoice was not found!  Proceed anyway?", ui::vbYes);
    Load(f, "106");
    ui.VerifyAllShown();
    EXPECT_EQ(f.Text1(2).Text(), "01-06-2024");
    ui.Click(f.Command5);
}

// Four lookups follow one another in the same form: a full code, the cash customer, an unknown
// code and a prefix. The unknown code has to clear what the earlier ones filled in.
TEST_F(InvoiceHeader, TheCustomerLookupFillsTheLabelsOfANewInvoice) {
    sales::Invoice f;
    ui.Open(f);
    ui.Type(f.Text1(0), "");
    ui.Type(f.Text1(1), "smithart");
    ui.Focus(f.Text1(2));
    EXPECT_EQ(f.Text1(1).Text(), "SMITHART  ");
    EXPECT_EQ(f.Label1(19).Caption(), "000001");
    EXPECT_EQ(f.Label1(16).Caption(), core::PadRight("Smith Art", 32));
    EXPECT_EQ(f.Label1(22).Caption(), core::PadRight("Gallery", 20));
    // The balance is the sum of the three ages of debt, 10 + 20 + 30. The next label shows them
    // youngest first, each in 12 characters.
    EXPECT_EQ(f.Label1(24).Caption(), "Balance $60.00   Credit Limit $ 5000");
    EXPECT_EQ(f.Label1(32).Caption(), "       10.00       20.00       30.00");
    EXPECT_EQ(f.Text1(8).Text(), "accounts@smithart.example");
    EXPECT_EQ(f.Text1(7).Text(), "7.5");
    EXPECT_EQ(f.Combo1(2).Text(), core::PadRight("Rear entrance", 110));
    EXPECT_EQ(core::PriceLevel, 1);
    EXPECT_TRUE(f.Command6.Enabled());
    EXPECT_TRUE(f.Command3.Enabled());

    ui.Type(f.Text1(1), "*CASH");
    ui.Focus(f.Text1(2));
    EXPECT_EQ(f.Text1(1).Text(), "*CASH") << "taken as typed";
    EXPECT_EQ(f.Label1(19).Caption(), "$$$$$$");
    EXPECT_FALSE(f.Command3.Enabled());

    ui.Type(f.Text1(1), "nobody");
    ui.Focus(f.Text1(2));
    EXPECT_EQ(f.Label1(19).Caption(), "");
    EXPECT_EQ(f.Label1(16).Caption(), "Not selected");
    EXPECT_EQ(f.Text1(7).Text(), "");

    // A prefix that one customer alone has completes the box and moves to the date.
    core::ConfigRecord1[209] = '1';
    ui.Type(f.Text1(1), "BRAN");
    EXPECT_EQ(core::Trim(f.Text1(1).Text()), "BRANCHN");
    EXPECT_TRUE(f.Text1(2).HasFocus());
    EXPECT_EQ(f.Label1(19).Caption(), "000011") << "the branch, not its head office";
    ui.Click(f.Command5);
}

// AB is only the start of ABC and passes, so the whole order number has to match. The check is
// made on leaving the box and for one customer, which is why the customer is entered first.
TEST_F(InvoiceHeader, AnOrderNumberTheCustomerAlreadyUsedIsCleared) {
    sales::Invoice f;
    ui.Open(f);
    ui.Type(f.Text1(0), "");
    ui.Type(f.Text1(1), "SMITHART");
    ui.Type(f.Text1(2), "14-06-2024");
    struct Case {
        const char* order;
        const char* message;
    } cases[] = {
        {"ABC", "An  invoice 00000101 for this customer already exists with this Order Number!! Order Number "
                "will be cleared. "},
        {"Q-77", "A quote 00000900 for this customer already exists with this Order Number!! Order Number will "
                 "be cleared. "},
        {"AB", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.order);
        if (c.message) ui.ExpectMsgBox(c.message);
        ui.Type(f.Text1(3), c.order);
        ui.Focus(f.Text1(4));
        ui.VerifyAllShown();
        EXPECT_EQ(f.Text1(3).Text(), c.message ? "" : c.order);
    }
    // The tags are the tables' own again: a load by number still works.
    Load(f, "101");
    EXPECT_EQ(f.Label1(31).Caption(), "00000101");
    // A loaded invoice is not checked.
    ui.Type(f.Text1(3), "Q-77");
    ui.Focus(f.Text1(4));
    EXPECT_EQ(f.Text1(3).Text(), "Q-77");
    // Closing asks here because the loaded invoice has been changed; an invoice that is only
    // called up closes without a question in the tests above.
    ui.ExpectMsgBox("Exit Invoice screen?  Are you sure?", ui::vbYes);
    ui.Click(f.Command5);
}

// Of Consignment and Proforma the one ticked last stays. Urgent appears with the first tick of
// Unfinished. The worksheet message is only a warning: the tick still comes off and
// core::InvoiceCheckState goes to 0.
TEST_F(InvoiceHeader, TheTicksFollowTheirRules) {
    sales::Invoice f;
    ui.Open(f);
    ui.Click(f.Check1(1));
    ui.Click(f.Check1(2));
    EXPECT_EQ(f.Check1(1).Value(), ui::vbUnchecked) << "Proforma unticks Consignment";
    ui.Click(f.Check1(1));
    EXPECT_EQ(f.Check1(2).Value(), ui::vbUnchecked);

    ui.Click(f.Check1(3));
    EXPECT_TRUE(f.Check1(4).Visible());
    ui.Click(f.Check1(3));
    EXPECT_TRUE(f.Check1(4).Visible()) << "never hidden again";

    // A job not on a worksheet: unticking Unfinished warns once.
    Load(f, "107");
    ui.Click(f.Check1(3));
    EXPECT_EQ(core::InvoiceCheckState, 1);
    ui.ExpectMsgBox("Job is Not on a Worksheet!. The invoice cannot be saved as a finished invoice.");
    ui.Click(f.Check1(3));
    ui.VerifyAllShown();
    EXPECT_EQ(core::InvoiceCheckState, 0);

    ui.Focus(f.Combo1(1));
    // The length is checked on leaving the box, so 111 characters go in and 110 stay.
    f.Combo1(1).SetText(std::string(111, 'x'));
    ui.ExpectMsgBox("Maximum of 110 characters!");
    ui.Focus(f.Combo1(2));
    ui.VerifyAllShown();
    EXPECT_EQ(f.Combo1(1).Text(), std::string(110, 'x'));
    ui.ExpectMsgBox("Exit Invoice screen?  Are you sure?", ui::vbYes);
    ui.Click(f.Command5);
}

// Down walks the header boxes to the comment list; Up walks back from the boxes up to the
// discount, not from the rep commission.
TEST_F(InvoiceHeader, DownAndUpMoveBetweenTheBoxes) {
    sales::Invoice f;
    ui.Open(f);
    struct Case {
        int box;
        int key;
        ui::Control* focused;
    };
    // Each row gives the box, the key and the control that has the focus afterwards. Boxes 7 and 8
    // name themselves, so Up must leave the focus where it is. The pointers lead into f, so the
    // table is made after the form.
    const Case cases[] = {
        {2, ui::vbKeyDown, &f.Text1(5)},  {6, ui::vbKeyDown, &f.Combo1(1)}, {6, ui::vbKeyUp, &f.Text1(5)},
        {7, ui::vbKeyUp, &f.Text1(7)},    {8, ui::vbKeyUp, &f.Text1(8)},    {2, ui::vbKeyUp, &f.Text1(1)},
    };
    for (const Case& c : cases) {
        ui.Focus(f.Text1(c.box));
        ui.PressKey(c.key);
        EXPECT_TRUE(c.focused->HasFocus()) << c.box << " " << c.key;
    }
}

// Whether the label shows all of its text: on its one line, or on the lines it wraps onto.
bool ShowsAll(ui::Label& label) {
    // The cast gives null for a widget of another class, and the next line would dereference it,
    // so the function may be used only for labels built on a QLabel.
    const auto* q = qobject_cast<const QLabel*>(label.widget());
    // Wrapped text is measured by the height it needs at the present width, other text by its
    // width in the label's own font, compared with the room inside the frame.
    if (q->wordWrap()) return q->heightForWidth(q->width()) <= q->height();
    return QFontMetrics(q->font()).horizontalAdvance(q->text()) <= q->contentsRect().width();
}

// The screen opens at the size its fullest state needs: an invoice of the longest customer called
// up leaves it as it opened, the whole of every line of the customer shown.
TEST_F(InvoiceHeader, TheLongestCustomerFitsTheScreenAsItOpened) {
    sales::Invoice f;
    ui.Open(f);
    const ui::testing::ScreenRoom opened = ui::testing::RoomOf(f);
    Load(f, "108");
    ui.Focus(f.Text1(3)); // leaving the date box shows the customer
    EXPECT_EQ(f.Label1(16).Caption(), "WOLLONGONG HARBOURSIDE GALLERIES");
    EXPECT_EQ(f.Label1(21).Caption(),
              "UNIT 14 WAREHOUSE BLOCK D 4040 GREAT WESTERN HIGHWY WENTWORTHVILLE MEADOWBANK");
    EXPECT_EQ(f.Label1(23).Caption(), "PostC NSW   2145 Ph: (02) 9876 5432 Fax (02) 9876 5434");
    EXPECT_EQ(ui::testing::RoomOf(f), opened);
    // Each label is checked by itself, because an unchanged form does not rule out text cut off
    // inside a label.
    for (int label : {19, 16, 22, 21, 23, 24, 32, 26})
        EXPECT_TRUE(ShowsAll(f.Label1(label))) << "Label1(" << label << "): " << f.Label1(label).Caption();
    ui.Click(f.Command5);
    EXPECT_FALSE(f.IsLoaded());
}

} // namespace
