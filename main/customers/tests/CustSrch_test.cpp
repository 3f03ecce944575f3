/*
 * Drives the customer search screen through a UI driver against a small customer table and checks
 * what it lists, hands back and prints. A search takes two texts, fills the list with lines that
 * begin with the customer code, and a picked line closes the screen and leaves its code in
 * core::PickedCode. The screen works in table slot 1, so two tests check that a caller already
 * using that slot finds its table there again. The report test goes on to the file the found list
 * is written to and to the case where that file is held open.
 */
#include "main/customers/screens/CustSrch.h"

#include "core/report/screens/Printing.h"
#include "core/report/report_files.h"
#include "core/table_access.h"
#include "customer_screen_fixture.h"
#include "platform/ui/testing/ui_driver.h"
#include "platform/ui/vb.h"
#include "records/reps.h"

using customer_tests::CustomerRow;
using ui::testing::UiDriver;

namespace {

// The rows are stored out of code order (000003, 000001, then 000002 and 000010), so a result in
// ascending order shows that the list follows the code and not the order of storage.
class CustomerSearch : public customer_tests::CustomerTest {
  protected:
    void SetUp() override {
        CustomerTest::SetUp();
        Make(records::Customer,
             {
                 CustomerRow("000003", "KEWFRAME",
                             {{"NAME", "Kew Framing"},
                              {"ADDR3", "KEW"},
                              {"ADDR4", "3101"},
                              {"CURRENT", "   1234.50"}}),
                 CustomerRow("000001", "SMITHART",
                             {{"NAME", "Smith Art Gallery"},
                              {"ADDR1", "12 High St"},
                              {"ADDR3", "KEWDALE"},
                              {"PHONE1", "03 9555 1234"}}),
                 // A free record and the cash customer match too, but are never listed.
                 CustomerRow("000000", "SMITHOLD", {{"NAME", "Smith Gallery (old)"}}),
                 CustomerRow("$$$$$$", "CASH", {{"NAME", "Cash Sale Smith Gallery"}}),
                 CustomerRow("000002", "BROWN",
                             {{"NAME", "Brown & Sons Gallery"},
                              {"PHONE1", "02 8123 4567"},
                              {"PHONE2", "0412 000 111"},
                              {"FAX", "02 8123 4568"}}),
                 CustomerRow("000010", "OAKLEIGH",
                             {{"NAME", "Oakleigh Prints"}, {"NOTE1", "ring before delivery"}}),
             });
    }

    // Types the two texts, runs the search and gives the codes listed.
    std::vector<std::string> Search(customers::CustSrch& f, const std::string& a, const std::string& b) {
        // Typing replaces what the box held, so one screen can serve several searches; an empty
        // text clears the box left over from the search before.
        ui.Type(f.Text1(0), a);
        ui.Type(f.Text1(1), b);
        ui.Click(f.Command2);
        std::vector<std::string> codes;
        // The code is the first six characters of a line: "000002 BROWN ..." gives "000002".
        for (int i = 0; i < f.List2.ListCount(); ++i)
            codes.push_back(f.List2.List(i).substr(0, 6));
        return codes;
    }

    UiDriver ui;
};

// A customer is listed when both texts occur somewhere in its record, in different fields if need
// be, and capitals don't matter. "gallery" alone finds 000001 and 000002; adding "high st" leaves
// 000001, whose address holds it. An empty text matches all the listable customers.
TEST_F(CustomerSearch, ListsEveryCustomerWhoseRecordHoldsBothTexts) {
    using Codes = std::vector<std::string>;
    struct Case {
        const char* a;
        const char* b;
        Codes codes;
    } cases[] = {
        {"", "", {"000001", "000002", "000003", "000010"}},
        {"smith", "", {"000001"}},
        {"Gallery", "", {"000001", "000002"}},
        {"1234", "", {"000001", "000003"}}, // a telephone number and a balance
        {"KEW ", "", {"000003"}},           // the blank must follow: KEWDALE is not listed
        {"", "sons", {"000002"}},
        {"gallery", "high st", {"000001"}},
        {"RING BEFORE", "", {"000010"}}, // a note takes part
        {"nowhere", "", {}},
    };
    customers::CustSrch f;
    ui.Open(f);
    // The list stays hidden until the first search. After that it is shown even when nothing was
    // found, as the last case with its empty result checks.
    EXPECT_FALSE(f.List2.Visible());
    for (const auto& c : cases) {
        EXPECT_EQ(Search(f, c.a, c.b), c.codes) << "\"" << c.a << "\" and \"" << c.b << "\"";
        EXPECT_TRUE(f.List2.Visible());
    }
    ui.Click(f.Command1);
}

// The line joins name, address and telephone fields with two blanks, and an empty field still
// leaves its separator. Brown has no address, so three separators, six blanks, stand between the
// name and the first telephone number.
TEST_F(CustomerSearch, FoundLineShowsTheFieldsRightTrimmed) {
    customers::CustSrch f;
    ui.Open(f);
    Search(f, "brown", "");
    ASSERT_EQ(f.List2.ListCount(), 1);
    EXPECT_EQ(f.List2.List(0),
              "000002 BROWN       Brown & Sons Gallery      02 8123 4567  0412 000 111  02 8123 4568");
    ui.Click(f.Command1);
}

// Enter goes from the first box to the second and then to the search button without searching; the
// hidden list after the second Enter proves it. The third Enter presses the button.
TEST_F(CustomerSearch, EnterMovesOnAndRunsTheSearchAClickHandsBackTheCode) {
    customers::CustSrch f;
    ui.Open(f);
    ui.Type(f.Text1(0), "gallery");
    ui.PressKey(ui::vbKeyReturn);
    EXPECT_TRUE(f.Text1(1).HasFocus());
    ui.TypeKeys("brown");
    ui.PressKey(ui::vbKeyReturn);
    EXPECT_TRUE(f.Command2.HasFocus());
    EXPECT_FALSE(f.List2.Visible());
    ui.PressKey(ui::vbKeyReturn);
    ASSERT_EQ(f.List2.ListCount(), 1);
    // A box that gets the focus has its text selected.
    ui.Focus(f.Text1(0));
    EXPECT_EQ(f.Text1(0).SelText(), "gallery");

    // A click on a found line is enough to choose it: the screen unloads and the code is in
    // PickedCode.
    ui.Pick(f.List2, 0);
    EXPECT_FALSE(f.IsLoaded());
    EXPECT_EQ(core::PickedCode, "000002");
    EXPECT_EQ(core::DataHandles[1], nullptr) << "the search's own table is closed";
}

// The search opens its own customer table in slot 1 although the caller's reps table is there, and
// must put back both the data and the tag handle when it closes.
TEST_F(CustomerSearch, EscapeAfterASearchHandsBackNothingAndTheCallersSlotComesBack) {
    // The caller works on a table of its own in slot 1.
    Make(records::Reps, {testing_support::Record(records::Reps, {{"CODE", "  1"}})});
    core::OpenTable("reps", 1, "CODE", 1);
    table::Data4* callers = core::DataHandles[1];
    table::Tag4* callersTag = core::TagHandles[1];
    {
        customers::CustSrch f;
        ui.Open(f);
        EXPECT_NE(core::DataHandles[1], callers);
        Search(f, "", "");
        EXPECT_EQ(f.List2.ListCount(), 4);
        ui.PressKey(ui::vbKeyEscape);
        EXPECT_FALSE(f.IsLoaded());
    }
    EXPECT_EQ(core::PickedCode, "");
    EXPECT_EQ(core::DataHandles[1], callers);
    EXPECT_EQ(core::TagHandles[1], callersTag);
    // Equal pointers would not show that the table is still usable, so a seek for rep "  1" has to
    // succeed as well.
    EXPECT_EQ(core::FindRecord("  1", 1), 0);
}

TEST_F(CustomerSearch, WithTheCallersTableTheCodeTagIsLeftSelected) {
    core::OpenTable("customer", 1, "CODE", 1);
    core::TagHandles[21] = table::d4tag(core::DataHandles[1], "SEARCHKEY");
    // SEARCHKEY is selected beforehand so that finding the CODE tag selected afterwards proves
    // that the search changed it.
    table::d4tagSelect(core::DataHandles[1], core::TagHandles[21]);
    table::Data4* callers = core::DataHandles[1];
    // With this set to 1 the search works on the table the caller has open in slot 1 and opens
    // none of its own.
    core::CustSrchCaller = 1;
    {
        customers::CustSrch f;
        ui.Open(f);
        EXPECT_EQ(core::DataHandles[1], callers);
        Search(f, "oak", "");
        ui.Pick(f.List2, 0);
    }
    EXPECT_EQ(core::PickedCode, "000010");
    EXPECT_EQ(core::DataHandles[1], callers);
    EXPECT_EQ(table::d4tagSelected(callers), core::TagHandles[1]);
    EXPECT_EQ(core::FindRecord(core::PickedCode, 1), 0);
}

TEST_F(CustomerSearch, PrintsTheFoundListAsReport87) {
    customers::CustSrch f;
    ui.Open(f);
    Search(f, "gallery", "");
    // The printing screen opens inside the click on Command3, so its handler has to be registered
    // before that click.
    ui.ExpectModal("Printing", [](ui::Form& printer) { printer.Unload(); });
    ui.Click(f.Command3);
    ui.VerifyAllShown();
    EXPECT_EQ(core::ReportNumber, 87);
    // Unlike the list, the report lines are not right trimmed: Smith Art Gallery has neither a
    // second telephone nor a fax number, and the two separators before them remain as four blanks.
    EXPECT_EQ(folder.readFile("abreport87.fil"),
              " 8123  269\r\n"
              " Search Results\r\n"
              "  \r\n"
              " Records found containing .. gallery / \r\n"
              "# 1000001 SMITHART    Smith Art Gallery  12 High St  KEWDALE  03 9555 1234    \r\n"
              "# 1000002 BROWN       Brown & Sons Gallery      02 8123 4567  0412 000 111  02 8123 4568\r\n");

    // Another workstation of the same user showing report 87 holds it: nothing is written.
    core::ReportReader shown;
    // The reader stays open to the end of the test and so holds the report during the second
    // print.
    ASSERT_TRUE(shown.Open(core::ReportFileName(87)));
    const std::string before = folder.readFile("abreport87.fil");
    ui.ExpectMsgBox("Report is being produced by another user!");
    ui.Click(f.Command3);
    ui.VerifyAllShown();
    EXPECT_EQ(folder.readFile("abreport87.fil"), before);
    ui.Click(f.Command1);
}

} // namespace
