/*
 * Drives the customer editor through a UI driver over small tables made for each test: browsing,
 * finding, typing a search key, saving, deleting and leaving. The table position and the screen
 * contents are separate things here, and several tests depend on how they part and meet again.
 * Table handles, caller flags and picked codes are shared through core, so the tests also check
 * what the editor leaves there for the screen that opened it. The last test damages the index file
 * on disk before the editor opens and expects the customer to be found all the same.
 */
#include "main/customers/screens/Customer.h"

#include "core/formats.h"
#include "core/screens/screen_registry.h"
#include "core/table_access.h"
#include "customer_screen_fixture.h"
#include "main/customers/screens/CustSrch.h"
#include "platform/table/sharing.h"
#include "platform/ui/testing/ui_driver.h"
#include "platform/ui/vb.h"
#include "records/adjust.h"
#include "records/custadd.h"
#include "records/delivery_instructions.h"
#include "records/invoice.h"
#include "records/invprod.h"
#include "records/receipt.h"
#include "records/reps.h"
#include "records/town.h"

using customer_tests::CustomerRow;
using records::Customer;
using testing_support::Record;
using ui::testing::UiDriver;

namespace {

// Four customers with codes 000001 to 000004 are the common ground. Expected codes in the tests
// follow from their codes, search keys and postcodes, so a changed row can shift the results of
// several tests.
class CustomerEditor : public customer_tests::CustomerTest {
  protected:
    void SetUp() override {
        CustomerTest::SetUp();
        // Stored out of code order; postcodes in yet another order.
        Make(Customer,
             {
                 CustomerRow("000003", "KEWFRAME",
                             {{"NAME", "Kew Framing"}, {"ADDR4", "3101"}, {"LAYOUT", "*"}}),
                 CustomerRow("000001", "SMITHART",
                             {{"NAME", "Smith Art"},
                              {"ADDR4", "3065"},
                              {"LAYOUT", "*"},
                              {"NOTE1", "Ring first"},
                              {"ADDRTYPE", "B"}}),
                 CustomerRow("000002", "BROWN",
                             {{"NAME", "Brown & Sons"},
                              {"ADDR4", "3144"},
                              {"LAYOUT", "*"},
                              {"REPCODE", "  2"},
                              {"CURRENT", "    120.00"}}),
                 // An older record: a card block where the notes are now.
                 CustomerRow(
                     "000004", "OLDCARD",
                     {{"NAME", "Old Card"}, {"ADDR4", "3101"}, {"NOTE1", "J CITIZEN"}, {"ADDRTYPE", "B"}}),
             });
        // Customer 000001 alone has an accounts record; the others are shown without one.
        Make(records::CustAdd, {Record(records::CustAdd, {{"CODE", "000001"},
                                                          {"SEARCHKEY", "SMITHART"},
                                                          {"ACCCONTACT", "Ann Lee"},
                                                          {"CHECKNOTES", "1"},
                                                          {"EMAILSTMT", "1"}})});
        Make(records::Reps, {Record(records::Reps, {{"CODE", "  1"}, {"NAME", "Jo Citizen"}}),
                             Record(records::Reps, {{"CODE", "  2"}, {"NAME", "Alan Brown"}})});
        Make(records::Cdeliv);
        Make(records::Adjust);
        Make(records::Invoice);
        Make(records::Receipt);
        // Address types are entries of 10 characters and customer types entries of 20, so the
        // padding is part of the data. ADDRTYPE "B" picks the second address type, "PO Box    ".
        folder.writeFile("AddressT.dat", "Street    PO Box    ");
        folder.writeFile("ctype.dat", core::PadRight("Trade framer", 20) + core::PadRight("Gallery", 20));
        // The editor opens the search by its name, so the name must be registered before F3 is
        // pressed.
        core::RegisterScreen<customers::CustSrch>("CustSrch");
    }
    void TearDown() override {
        // The registration is not part of the fixture object and would outlast the test, so it is
        // taken back here.
        core::RegisterScreen("CustSrch", nullptr);
        CustomerTest::TearDown();
    }

    UiDriver ui;
};

// Buttons 0 to 3 of Command5 go to the next, previous, first and last customer.
TEST_F(CustomerEditor, OpensOnANewCustomerAndBrowsesInCodeOrder) {
    customers::Customer f;
    ui.Open(f);
    EXPECT_EQ(f.Label1(0).Caption(), "      ");
    EXPECT_EQ(f.Text1(1).Text(), "");
    EXPECT_EQ(f.Combo1(0).Text(), "No Rep Specified");
    // The customer type list has 100 entries however few the file holds. Entry 2 is the second one
    // stored, "Gallery".
    EXPECT_EQ(f.Combo1(1).ListCount(), 100);
    EXPECT_EQ(f.Combo1(1).List(2), " 2  Gallery             ");
    // Two address types from the file and the entry "No Address type".
    EXPECT_EQ(f.Combo1(2).ListCount(), 3);
    // The first Next shows 000002, since the table already stands on 000001 while the screen shows
    // a new customer. Next on the last customer, 000004, stays there.
    struct Step {
        int button;
        std::string code;
    } steps[] = {{0, "000002"}, {0, "000003"}, {1, "000002"}, {3, "000004"}, {0, "000004"}, {2, "000001"}};
    for (const auto& s : steps) {
        ui.Click(f.Command5(s.button));
        EXPECT_EQ(f.Label1(0).Caption(), s.code) << f.Command5(s.button).Caption();
    }
    // The stored customer with its accounts record, rep and address type.
    EXPECT_EQ(f.Text1(1).Text(), "Smith Art");
    EXPECT_EQ(f.Text1(15).Text(), "Ring first");
    EXPECT_EQ(f.Combo1(2).Text(), "PO Box    ");
    EXPECT_EQ(f.Check3.Value(), ui::vbChecked);
    EXPECT_EQ(core::CustAddFields[0], "Ann Lee");
    EXPECT_EQ(core::CustAddFields[3], "1");
    ui.Click(f.Command5(0));
    EXPECT_EQ(f.Combo1(0).Text(), "  2 Alan Brown               ");
    // The stored balance "    120.00" is shown without its leading blanks. It is the one balance
    // filled in, so the total is 120 too.
    EXPECT_EQ(f.Text1(22).Text(), "120.00");
    EXPECT_DOUBLE_EQ(f.ShownTotal, 120);
    ui.Click(f.Command4);
    EXPECT_FALSE(f.IsLoaded());
    EXPECT_EQ(core::DataHandles[1], nullptr) << "from the menu every table is closed";
}

// 000004 lacks the "*" in LAYOUT that the other three have. Its NOTE1 and ADDRTYPE hold other
// data, "J CITIZEN" and "B", which must not appear as a note or as "PO Box".
TEST_F(CustomerEditor, AnOlderRecordShowsNoNotesAndNoAddressType) {
    customers::Customer f;
    ui.Open(f);
    ui.Click(f.Command5(3));
    ASSERT_EQ(f.Label1(0).Caption(), "000004");
    EXPECT_EQ(f.Text1(15).Text(), "");
    EXPECT_EQ(f.Combo1(2).Text(), "No Address type");
    ui.Click(f.Command4);
}

// Next moves the table before the question is answered. From 000001 the first Next goes to 000002,
// and No keeps 000001 on the screen; the second Next goes to 000003, and Yes shows that one, so
// 000002 is never seen.
TEST_F(CustomerEditor, DiscardChangesNoKeepsTheScreenWhileTheTableMovesOn) {
    customers::Customer f;
    ui.Open(f);
    ui.Click(f.Command5(2));
    ui.Type(f.Text1(1), "Smith Art Gallery");
    // Message boxes open inside the click that causes them, so the expected text and the answer
    // are set up beforehand.
    ui.ExpectMsgBox("Discard Changes?", ui::vbNo);
    ui.Click(f.Command5(0));
    ui.VerifyAllShown();
    EXPECT_EQ(f.Label1(0).Caption(), "000001");
    EXPECT_EQ(f.Text1(1).Text(), "Smith Art Gallery");
    ui.ExpectMsgBox("Discard Changes?", ui::vbYes);
    ui.Click(f.Command5(0));
    EXPECT_EQ(f.Label1(0).Caption(), "000003");
    // Leaving with changes asks; No keeps the screen open.
    ui.Type(f.Text1(2), "1 High St");
    ui.ExpectMsgBox("Information has changed! Are you sure you wish to exit?", ui::vbNo);
    ui.Click(f.Command4);
    EXPECT_TRUE(f.IsLoaded());
    ui.ExpectMsgBox("Information has changed! Are you sure you wish to exit?", ui::vbYes);
    ui.Click(f.Command4);
    EXPECT_FALSE(f.IsLoaded());
}

// Only a whole search key finds a customer: "kew" is the start of KEWFRAME and still counts as
// new. The typed key is turned into capitals before it is looked up.
TEST_F(CustomerEditor, APrefixOfAStoredKeyIsANewCustomerAndTheWholeKeyShowsIt) {
    customers::Customer f;
    ui.Open(f);
    ui.Click(f.Command5(2));
    ui.Type(f.Text1(0), "kew");
    EXPECT_TRUE(f.List1.Visible()) << "the type-ahead list";
    ui.PressKey(ui::vbKeyReturn);
    EXPECT_EQ(f.Text1(0).Text(), "KEW");
    EXPECT_EQ(f.Label1(0).Caption(), "**New**");
    EXPECT_EQ(f.Text1(1).Text(), "Smith Art") << "the other boxes keep what they show";
    EXPECT_FALSE(f.List1.Visible());
    ui.Type(f.Text1(0), "kewframe");
    // Moving the focus out of the key box looks the key up just as Enter does.
    ui.Focus(f.Text1(2));
    EXPECT_EQ(f.Label1(0).Caption(), "000003");
    EXPECT_EQ(f.Text1(1).Text(), "Kew Framing");
    // Ctrl and the entry's letter pick from the type-ahead list.
    ui.Type(f.Text1(0), "b");
    ASSERT_TRUE(f.List1.Visible());
    ui.PressKey(ui::vbKeyControl);
    // A is the letter of the first entry in the list, here BROWN, the one key that starts with
    // "b".
    ui.PressKey(ui::vbKeyA);
    EXPECT_EQ(f.Label1(0).Caption(), "000002");
    EXPECT_TRUE(f.Text1(1).HasFocus());
    ui.Click(f.Command4);
}

// By postcode the customers run 000001 (3065), 000003 (3101), 000004 (3101), 000002 (3144). The
// step from 000004 to 000002 is the telling one, since in code order 000004 is the last.
TEST_F(CustomerEditor, FindOnThePostcodeThenNextWalksInPostcodeOrder) {
    customers::Customer f;
    ui.Open(f);
    ui.Type(f.Text1(5), "3100");
    // The postcode typed as a search value counts as a change to the shown customer, so Find asks
    // first.
    ui.ExpectMsgBox("Discard Changes?", ui::vbYes);
    ui.Click(f.Command6);
    EXPECT_EQ(f.Label1(38).Caption(), " Tag : PostCode");
    EXPECT_EQ(f.Label1(0).Caption(), "000003") << "the first at or after 3100";
    ui.Click(f.Command5(0));
    EXPECT_EQ(f.Label1(0).Caption(), "000004");
    ui.Click(f.Command5(0));
    EXPECT_EQ(f.Label1(0).Caption(), "000002");
    ui.Click(f.Command4);
}

TEST_F(CustomerEditor, FindGoesByTheHeadOfficeOrTheRepLastEntered) {
    // Replaces the customers of SetUp with rows whose head office order differs from their code
    // order: 000001 (000005), 000003 (000007), 000002 (000009).
    Make(Customer,
         {
             CustomerRow("000001", "ALPHA", {{"HEADOFFICE", "000005"}, {"REPCODE", "  1"}, {"LAYOUT", "*"}}),
             CustomerRow("000002", "BETA", {{"HEADOFFICE", "000009"}, {"REPCODE", "  2"}, {"LAYOUT", "*"}}),
             CustomerRow("000003", "GAMMA", {{"HEADOFFICE", "000007"}, {"LAYOUT", "*"}}),
         });
    customers::Customer f;
    ui.Open(f);
    // The typed "7" finds head office "000007", so it is filled up with zeros to six digits before
    // the seek.
    ui.Type(f.Text1(14), "7");
    ui.ExpectMsgBox("Discard Changes?", ui::vbYes);
    ui.Click(f.Command6);
    ui.VerifyAllShown();
    EXPECT_EQ(f.Label1(38).Caption(), " Tag : Head Office");
    EXPECT_EQ(f.Label1(0).Caption(), "000003");
    ui.Click(f.Command5(0));
    EXPECT_EQ(f.Label1(0).Caption(), "000002") << "Next walks in head office order";

    // Entry 0 is "No Rep Specified", so entry 1 is the first rep, "  1". The rep was entered after
    // the head office and now decides which tag Find uses.
    ui.Pick(f.Combo1(0), 1);
    ui.ExpectMsgBox("Discard Changes?", ui::vbYes);
    ui.Click(f.Command6);
    ui.VerifyAllShown();
    EXPECT_EQ(f.Label1(38).Caption(), " Tag : Rep Code");
    EXPECT_EQ(f.Label1(0).Caption(), "000001");
    ui.Click(f.Command4);
}

TEST_F(CustomerEditor, F3ShowsTheCustomerPickedInTheSearch) {
    customers::Customer f;
    ui.Open(f);
    // The handler runs while the search is open over the editor. Picking a line there closes the
    // search, and the editor then shows the code it handed back.
    ui.ExpectModal("CustSrch", [this](ui::Form& form) {
        // A cast to a reference throws if some other screen was opened under this name.
        auto& search = dynamic_cast<customers::CustSrch&>(form);
        ui.Type(search.Text1(0), "brown");
        ui.Click(search.Command2);
        ui.Pick(search.List2, 0);
    });
    ui.PressKey(ui::vbKeyF3);
    ui.VerifyAllShown();
    EXPECT_EQ(f.Label1(0).Caption(), "000002");
    EXPECT_EQ(f.Text1(0).Text(), "BROWN");
    // While the editor is open the flag makes the search share the editor's customer table;
    // leaving the editor sets it back to 0.
    EXPECT_EQ(core::CustSrchCaller, 1);
    ui.Click(f.Command4);
    EXPECT_EQ(core::CustSrchCaller, 0);
}

TEST_F(CustomerEditor, ASavedCustomerShowsItsWholeEmailAndItsNewCode) {
    // At 44 characters the address is long enough to show whether its end is lost on saving or
    // reading back.
    const std::string email = "receivables@harbourside-frame-makers1.com.au";
    customers::Customer f;
    ui.Open(f);
    ui.Type(f.Text1(0), "harbour");
    ui.Type(f.Text1(1), "Harbourside Framing");
    ui.Type(f.Text1(9), email);
    ui.ExpectMsgBox("Information Saved!");
    ui.Click(f.Command1);
    ui.VerifyAllShown();
    // The new customer gets the code after the highest stored one, 000004.
    EXPECT_EQ(f.Label1(0).Caption(), "000005");
    EXPECT_EQ(f.Text1(9).Text(), email);
    // Going back one customer and forward again fills the boxes from the table, so the address
    // checked next is the stored one and not the text left from typing.
    ui.Click(f.Command5(1));
    ui.Click(f.Command5(0));
    EXPECT_EQ(f.Label1(0).Caption(), "000005");
    EXPECT_EQ(f.Text1(9).Text(), email);
    EXPECT_EQ(f.Text1(13).Text(), "") << "the limit box shows 283-287 only";
    // Deleted again: a new customer is shown.
    ui.ExpectMsgBox("About to delete Harbourside Framing             !   Proceed ?", ui::vbYes);
    ui.ExpectMsgBox("Customer deleted!");
    ui.Click(f.Command2);
    ui.VerifyAllShown();
    EXPECT_EQ(f.Label1(0).Caption(), "      ");
    ui.Click(f.Command4);
}

// Another screen has customer and four more tables open when it calls the editor. Afterwards the
// same tables must be in the same slots with the same tags selected, and CustomerEditorKey holds
// the search key of the customer shown last, SMITHART for 000001.
TEST_F(CustomerEditor, OpenedFromAnEditorItGivesBackTheSearchKeyAndTheCallersTables) {
    Make(records::Town, {Record(records::Town, {{"TOWN", "KEW"}, {"PCODE", "3101"}})});
    Make(records::Invprod);
    // The caller: customer in slot 1 with its five tags, its own tables in slots 9 to 12.
    core::OpenTable("customer", 1, "CODE", 1);
    for (auto [name, slot] :
         {std::pair{"SEARCHKEY", 21}, {"HEADOFFICE", 22}, {"REPCODE", 23}, {"POSTCODE", 24}})
        ASSERT_TRUE(core::TakeTag(1, name, slot));
    core::OpenTable("town", 9, "PCODE", 9);
    core::OpenTable("Invoice", 10, "JOBNUM", 10);
    core::OpenTable("Cdeliv", 11, "CODE", 11);
    core::OpenTable("Invprod", 12, "PROD", 12);
    std::array<table::Data4*, 4> tables{};
    std::array<table::Tag4*, 4> tags{};
    // Slots 9 to 12 are kept at index 0 to 3. The tag is asked from the table itself, so the later
    // comparison covers the selection and not just a stored handle.
    for (int slot = 9; slot <= 12; ++slot) {
        tables[static_cast<size_t>(slot - 9)] = core::DataHandles[static_cast<size_t>(slot)];
        tags[static_cast<size_t>(slot - 9)] =
            table::d4tagSelected(core::DataHandles[static_cast<size_t>(slot)]);
    }
    table::Data4* customers = core::DataHandles[1];
    // Both flags are set as a calling editor would have them: the customer editor then works on
    // the table in slot 1 instead of closing everything on leaving.
    core::CustomerCaller = 1;
    core::CustSrchCaller = 1;
    {
        customers::Customer f;
        ui.Open(f);
        ui.Click(f.Command5(2));
        EXPECT_EQ(f.Text1(1).Text(), "Smith Art") << "the screen's own CustAdd and reps are there";
        EXPECT_EQ(f.Check3.Value(), ui::vbChecked);
        ui.Click(f.Command4);
        EXPECT_FALSE(f.IsLoaded());
    }
    EXPECT_EQ(core::CustomerEditorKey, "SMITHART");
    EXPECT_EQ(core::DataHandles[1], customers);
    for (int slot = 9; slot <= 12; ++slot) {
        SCOPED_TRACE(slot);
        EXPECT_EQ(core::DataHandles[static_cast<size_t>(slot)], tables[static_cast<size_t>(slot - 9)]);
        EXPECT_EQ(table::d4tagSelected(core::DataHandles[static_cast<size_t>(slot)]),
                  tags[static_cast<size_t>(slot - 9)]);
    }
    // A seek by postcode shows that the town table is still open and usable under its PCODE tag.
    EXPECT_EQ(table::d4seek(core::DataHandles[9], "3101"), 0);
}

// The SEARCHKEY tag's root leaf counted as empty by damage to the index file: the customer typed by
// its search key is shown, not taken for a new one, and the repair is logged.
TEST_F(CustomerEditor, ACustomerTypedOverADamagedSearchKeyTagIsFound) {
    std::string index = folder.readFile("customer.tix");
    // The tag records follow the 64-byte head, 256 bytes each: the name, then after the expression
    // and filter the key width and the root page; a tree page counts its entries at bytes 2 and 3.
    size_t tag = 0;
    // Ten bytes are compared, the nine letters and the zero after them, so a longer name with the
    // same start does not match. The assertion ends the test once five tag records have been
    // tried.
    while (index.compare(64 + tag * 256, 10, std::string("SEARCHKEY", 10)) != 0)
        ASSERT_LT(++tag, 5u);
    // Name 12, expression 160, filter 60 and key width 4 bytes put the root page 236 bytes into
    // the tag record. For the second record, tag 1, that is 64 + 256 + 236 = 556.
    const auto* root =
        reinterpret_cast<const unsigned char*>(index.data()) + 64 + tag * 256 + 12 + 160 + 60 + 4;
    // The page number is stored low byte first and counts pages of 4096 bytes: 02 00 00 00 means
    // offset 8192. The bytes are read as unsigned so that values from 128 up don't turn negative,
    // and the top one is widened before the shift to stay clear of overflow.
    const size_t page = (root[0] | root[1] << 8 | root[2] << 16 | size_t{root[3]} << 24) * 4096;
    ASSERT_EQ(index[page], 1) << "a leaf";
    // One entry for each of the four customers. The check also confirms that the offsets above
    // lead to the right page before a byte is changed.
    ASSERT_EQ(index[page + 2], 4);
    // The count of 4 fits in its low byte, so clearing that byte makes the whole count zero while
    // the entries themselves stay in the page.
    index[page + 2] = 0;
    folder.writeFile("customer.tix", index);

    customers::Customer f;
    ui.Open(f);
    ui.Type(f.Text1(0), "kewframe");
    ui.Focus(f.Text1(2));
    EXPECT_EQ(f.Label1(0).Caption(), "000003");
    EXPECT_EQ(f.Text1(1).Text(), "Kew Framing");
    ui.Click(f.Command4);
    // Finding the customer is not enough: the rebuild must have left its line in the repair log.
    EXPECT_NE(
        folder.readFile(table::kRepairLogName).find("customer: index rebuilt: the index file is damaged"),
        std::string::npos);
}

} // namespace
