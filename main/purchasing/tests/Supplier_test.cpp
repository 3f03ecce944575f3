/*
 * Works the supplier maintenance screen through the user's paths: browsing, finding, type-ahead on
 * the search key, saving, function keys and leaving. A supplier reaches the boxes from the table
 * in slot 1, edits set core::RecordChanged, and a save either updates the shown supplier or adds a
 * new one under a free code. Results are checked on the form and in the stored records, read back
 * separately from the form. The screen also shares state with the screens it opens, through
 * core::PickedCode's search, core::SupplierNotes and core::DeliveryOwnerCode.
 */
#include "main/purchasing/screens/Supplier.h"

#include <string_view>

#include "core/formats.h"
#include "core/screens/screen_registry.h"
#include "core/table_access.h"
#include "main/customers/screens/CustNotes.h"
#include "main/purchasing/screens/SuppSrch.h"
#include "platform/ui/testing/ui_driver.h"
#include "platform/ui/vb.h"
#include "purchasing_fixture.h"
#include "records/delivery_instructions.h"

using purchasing_tests::SupplierRow;
using records::Supplier;
using ui::testing::UiDriver;

namespace {

class SupplierScreen : public purchasing_tests::PurchasingTest {
  protected:
    // Record order is 000002, 000001, 000003, and post-code order is 000003 (3000), 000002 (3011),
    // 000001 (3065), so a test can tell which order a browse button followed. The two screens are
    // registered by name because the supplier screen opens them that way.
    void SetUp() override {
        PurchasingTest::SetUp();
        // Stored out of code order; post codes in yet another order.
        Make(Supplier, {
                           SupplierRow("000002", "BROWNGLASS", {{"NAME", "Brown Glass"}, {"POSTCODE", "3011"}}),
                           SupplierRow("000001", "SMITH",
                                       {{"NAME", "Smith Mouldings"},
                                        {"POSTCODE", "3065"},
                                        {"PHONE1", "03 9555 0101"},
                                        {"CURRENT", "    100.00"},
                                        {"DAYS30", "     20.50"},
                                        {"DAYS90", "     -5.00"},
                                        {"ONORDER", "    561.00"}}),
                           SupplierRow("000003", "ACMEFRT",
                                       {{"NAME", "Acme Freight"}, {"POSTCODE", "3000"}, {"INACTIVE", "X"}}),
                       });
        Make(records::Sdeliv);
        core::RegisterScreen<purchasing::SuppSrch>("SuppSrch");
        core::RegisterScreen<customers::CustNotes>("CustNotes");
    }
    // The registrations are global and would outlast the test, so they are taken back before the
    // base class cleans up.
    void TearDown() override {
        core::RegisterScreen("SuppSrch", nullptr);
        core::RegisterScreen("CustNotes", nullptr);
        PurchasingTest::TearDown();
    }

    // The stored supplier of a code, as another desk reads it.
    std::string StoredSupplier(std::string_view code) {
        // An unknown code gives an empty string, which a caller notices by the record's size or
        // fields.
        for (const std::string& record : Stored(Supplier))
            if (Supplier.get(record, "CODE") == code) return record;
        return {};
    }

    UiDriver ui;
};

TEST_F(SupplierScreen, OpensOnANewSupplierAndBrowsesInCodeOrder) {
    purchasing::Supplier f;
    ui.Open(f);
    EXPECT_EQ(core::SupplierNotes, 1);
    EXPECT_EQ(core::SuppSrchCaller, 1);
    EXPECT_EQ(f.Label1(0).Caption(), "      ");
    EXPECT_EQ(f.Label1(17).Caption(), "        0.00");
    EXPECT_EQ(f.Label1(39).Caption(), " Tag : Code");
    // Command5(0) steps forward and Command5(1) back, while (2) and (3) go to the first and last
    // supplier. The form opens blank although the table already stands on 000001, so the first
    // step forward gives 000002.
    ui.Click(f.Command5(0));
    EXPECT_EQ(f.Label1(0).Caption(), "000002") << "the table stood on the first supplier";
    ui.Click(f.Command5(1));
    ASSERT_EQ(f.Label1(0).Caption(), "000001");
    EXPECT_EQ(f.Text1(0).Text(), "SMITH");
    EXPECT_EQ(f.Text1(1).Text(), "Smith Mouldings");
    EXPECT_EQ(f.Text1(6).Text(), "03 9555 0101");
    EXPECT_EQ(f.Label1(34).Caption(), "    100.00");
    EXPECT_EQ(f.Label1(35).Caption(), "     20.50");
    EXPECT_EQ(f.Label1(36).Caption(), "          ");
    // The total is 100.00 + 20.50 - 5.00 = 115.50. A bucket with nothing stored shows blanks and
    // adds nothing, and the 561.00 on order is left out.
    EXPECT_EQ(f.Label1(17).Caption(), "      115.50");
    EXPECT_EQ(f.Text1(13).Text(), "    561.00");
    EXPECT_EQ(f.Check1.Value(), ui::vbUnchecked);
    EXPECT_EQ(core::RecordChanged, 0);
    ui.Click(f.Command5(3));
    EXPECT_EQ(f.Label1(0).Caption(), "000003");
    EXPECT_EQ(f.Check1.Value(), ui::vbChecked);
    // Neither a tick nor the search key marks the record changed.
    ui.Click(f.Check1);
    ui.Type(f.Text1(0), "ACMEFRT");
    EXPECT_EQ(core::RecordChanged, 0);
    // With RecordChanged still 0 the form closes without asking. The code last shown stays behind
    // in DeliveryOwnerCode.
    ui.Click(f.Command4);
    EXPECT_FALSE(f.IsLoaded());
    EXPECT_EQ(core::SupplierNotes, 0);
    EXPECT_EQ(core::DeliveryOwnerCode, "000003");
    EXPECT_EQ(core::DataHandles[1], nullptr);
}

TEST_F(SupplierScreen, FindGoesByTheBoxLastEnteredAndTheBrowseButtonsFollow) {
    purchasing::Supplier f;
    ui.Open(f);
    ui.Focus(f.Text1(5));
    // Typing in the post-code box does two things: it makes that box the one Find goes by, and it
    // marks the record changed, which is why Find asks before showing another supplier.
    ui.TypeKeys("3012");
    ui.ExpectMsgBox("Discard Changes?", ui::vbYes);
    ui.Click(f.Command6);
    ui.VerifyAllShown();
    EXPECT_EQ(f.Label1(39).Caption(), " Tag : PostCode");
    EXPECT_EQ(f.Label1(0).Caption(), "000001") << "the first post code after 3012";
    // Back from 3065 comes 3011 and then 3000, that is 000002 and 000003. In code order there
    // would be nothing before 000001.
    ui.Click(f.Command5(1));
    EXPECT_EQ(f.Label1(0).Caption(), "000002");
    ui.Click(f.Command5(1));
    EXPECT_EQ(f.Label1(0).Caption(), "000003");
    // A click on the code label goes back to code order: Find shows the supplier shown again.
    ui.Focus(f.Text1(0));
    f.Label1.On().MouseDown(0, 1, 0, 0, 0);
    ui.Click(f.Command6);
    EXPECT_EQ(f.Label1(39).Caption(), " Tag : Code");
    // One step back from 000003 tells the orders apart: 000002 comes before it by code, while by
    // post code it is the first.
    ui.Click(f.Command5(1));
    EXPECT_EQ(f.Label1(0).Caption(), "000002");
    ui.Click(f.Command4);
}

TEST_F(SupplierScreen, TheSearchKeyFindsByItsBeginningAndANewKeyKeepsTheBoxes) {
    purchasing::Supplier f;
    ui.Open(f);
    ui.Type(f.Text1(0), "brown");
    EXPECT_TRUE(f.List2.Visible()) << "a single match is shown as a list";
    ASSERT_EQ(f.List2.ListCount(), 1);
    ui.Pick(f.List2, 0);
    EXPECT_EQ(f.Label1(0).Caption(), "000002");
    EXPECT_TRUE(f.Text1(1).HasFocus());
    EXPECT_FALSE(f.List2.Visible());

    // Return on the beginning of a key takes the supplier it finds and completes the box, without
    // going through the list.
    ui.Type(f.Text1(0), "smi");
    ui.PressKey(ui::vbKeyReturn);
    EXPECT_EQ(f.Text1(0).Text(), "SMITH");
    EXPECT_EQ(f.Label1(0).Caption(), "000001");
    // No stored key begins with JONES, so the screen turns to a new supplier but leaves the other
    // boxes filled. That makes a copy of the details under another key possible.
    ui.Type(f.Text1(0), "jones");
    ui.PressKey(ui::vbKeyReturn);
    EXPECT_EQ(f.Text1(0).Text(), "JONES");
    EXPECT_EQ(f.Label1(0).Caption(), "**New**");
    EXPECT_EQ(f.Text1(1).Text(), "Smith Mouldings");
    // Saved: a new supplier with the shown details, the one shown before untouched.
    const std::string smith = StoredSupplier("000001");
    ui.ExpectMsgBox("Information Saved!");
    ui.Click(f.Command1);
    ui.VerifyAllShown();
    EXPECT_EQ(f.Label1(0).Caption(), "000004");
    EXPECT_TRUE(f.Text1(0).HasFocus());
    EXPECT_EQ(StoredSupplier("000001"), smith);
    const std::string jones = StoredSupplier("000004");
    EXPECT_EQ(Supplier.get(jones, "NAME"), core::PadRight("Smith Mouldings", 30));
    EXPECT_EQ(Supplier.get(jones, "ONORDER"), "    561.00") << "the box as shown";
    // The buckets are four fields of ten from position 275, counted from 1. They stay blank
    // because the amounts shown belong to 000001.
    EXPECT_EQ(records::Mid(jones, 275, 40), std::string(40, ' ')) << "a new supplier owes nothing";
    ui.Click(f.Command4);
}

TEST_F(SupplierScreen, CtrlAndALetterPickFromTheTypeAheadList) {
    purchasing::Supplier f;
    ui.Open(f);
    ui.Type(f.Text1(0), "b");
    ASSERT_TRUE(f.List2.Visible());
    // Control moves from the box to the list, where the letter A stands for its first line.
    ui.PressKey(ui::vbKeyControl);
    ui.PressKey(ui::vbKeyA);
    EXPECT_EQ(f.Label1(0).Caption(), "000002");
    EXPECT_EQ(f.Text1(1).Text(), "Brown Glass");
    EXPECT_TRUE(f.Text1(1).HasFocus());
    EXPECT_FALSE(f.List2.Visible());
    ui.Click(f.Command4);
}

TEST_F(SupplierScreen, NewSuppliersTakeTheNextCodeOrTheLowestFreeOne) {
    // The next code is the highest stored plus one: 000007 gives 000008, and an empty table gives
    // 000001. After 999999 there is no next, so the lowest gap is taken: 000001, 000002 and 000004
    // leave 000003.
    struct Case {
        std::vector<std::string> stored;
        const char* code;
    } cases[] = {
        {{}, "000001"},
        {{SupplierRow("000007", "SEVEN")}, "000008"},
        {{SupplierRow("999999", "LAST"), SupplierRow("000001", "ONE"), SupplierRow("000002", "TWO"),
          SupplierRow("000004", "FOUR")},
         "000003"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        // Each case starts from a table made afresh, so the form of the case before must have been
        // closed first.
        Make(Supplier, c.stored);
        purchasing::Supplier f;
        ui.Open(f);
        ui.Type(f.Text1(0), "newglass");
        ui.PressKey(ui::vbKeyReturn);
        for (int box = 1; box <= 12; ++box)
            ui.Type(f.Text1(box), "Box " + std::to_string(box) + " of a new supplier, long text");
        ui.Type(f.Text1(13), "12.5");
        ui.ExpectMsgBox("Information Saved!");
        ui.Click(f.Command1);
        ui.VerifyAllShown();
        EXPECT_EQ(f.Label1(0).Caption(), c.code);
        const std::string record = StoredSupplier(c.code);
        ASSERT_EQ(record.size(), 328u);
        std::string expected = " " + std::string(c.code) + "NEWGLASS  ";
        // Widths of the text fields behind boxes 1 to 12, in record order. PadRight cuts as well
        // as fills: the 34 characters of box 1 lose four to fit 30, while box 9 gains six blanks
        // to reach 40.
        const int widths[] = {30, 25, 25, 25, 10, 14, 14, 14, 40, 14, 16, 30};
        for (int box = 1; box <= 12; ++box)
            expected += core::PadRight("Box " + std::to_string(box) + " of a new supplier, long text",
                                       static_cast<size_t>(widths[box - 1]));
        // Forty blanks for the buckets, ten places for the value on order, the inactive flag and
        // three closing blanks. With the 17 characters in front and 257 of text that makes 328.
        expected += std::string(40, ' ') + "     12.50" + " " + "   ";
        EXPECT_EQ(record, expected);
        EXPECT_EQ(Stored(Supplier).size(), c.stored.size() + 1);
        ui.Click(f.Command4);
    }
}

TEST_F(SupplierScreen, ASaveKeepsWhatAnotherDeskMovedAndWritesWhatWasTypedOver) {
    purchasing::Supplier f;
    ui.Open(f);
    ui.Click(f.Command5(2));
    ASSERT_EQ(f.Label1(0).Caption(), "000001");
    // Meanwhile an order, a payment and a rename at another desk (record 2 is SMITH).
    WriteAsAnotherDesk(Supplier, 2,
                       {{"CURRENT", "     40.00"}, {"ONORDER", "    900.00"}, {"NAME", "Smith Mouldings Pty"}});
    // The phone is the one box typed in, so it is the one field the save may write. Writing back
    // all the boxes would undo the order, payment and rename made since the supplier was shown.
    ui.Type(f.Text1(6), "03 9555 0202");
    ui.ExpectMsgBox("Information Saved!");
    ui.Click(f.Command1);
    ui.VerifyAllShown();
    std::string stored = StoredSupplier("000001");
    EXPECT_EQ(Supplier.get(stored, "PHONE1"), core::PadRight("03 9555 0202", 14));
    EXPECT_EQ(Supplier.get(stored, "CURRENT"), "     40.00");
    EXPECT_EQ(Supplier.get(stored, "ONORDER"), "    900.00");
    EXPECT_EQ(Supplier.get(stored, "NAME"), core::PadRight("Smith Mouldings Pty", 30));
    EXPECT_EQ(core::RecordChanged, 0);

    // The value on order typed over and the tick are written; the other desk's name still stands.
    ui.Type(f.Text1(13), "abc");
    // The tick does not set RecordChanged, yet a save must still write it. The text abc is no
    // number and is stored as 0.00.
    ui.Click(f.Check1);
    ui.ExpectMsgBox("Information Saved!");
    ui.Click(f.Command1);
    ui.VerifyAllShown();
    stored = StoredSupplier("000001");
    EXPECT_EQ(Supplier.get(stored, "ONORDER"), "      0.00");
    EXPECT_EQ(Supplier.get(stored, "INACTIVE"), "X");
    EXPECT_EQ(Supplier.get(stored, "NAME"), core::PadRight("Smith Mouldings Pty", 30));
    EXPECT_EQ(Supplier.get(stored, "PHONE1"), core::PadRight("03 9555 0202", 14));
    ui.Click(f.Command4);
}

TEST_F(SupplierScreen, AKeyThatBeginsAStoredOneSavesANewSupplier) {
    purchasing::Supplier f;
    ui.Open(f);
    ui.Click(f.Command5(0));
    ASSERT_EQ(f.Label1(0).Caption(), "000002");
    ui.Type(f.Text1(1), "Brown Glass & Mirror");
    // SMI finds SMITH, whose showing the user declines: the boxes keep the edits.
    ui.ExpectMsgBox("Discard Changes?", ui::vbNo);
    // After the refusal the key box reads SMI while the other boxes hold the edited details of
    // 000002. The save must therefore touch neither 000001 nor 000002 but add 000004 with the key
    // as typed.
    ui.Type(f.Text1(0), "smi");
    ui.PressKey(ui::vbKeyReturn);
    ui.VerifyAllShown();
    EXPECT_EQ(f.Text1(1).Text(), "Brown Glass & Mirror");
    const std::string smith = StoredSupplier("000001");
    const std::string brown = StoredSupplier("000002");
    ui.ExpectMsgBox("Information Saved!");
    ui.Click(f.Command1);
    ui.VerifyAllShown();
    EXPECT_EQ(f.Label1(0).Caption(), "000004");
    EXPECT_EQ(StoredSupplier("000001"), smith);
    EXPECT_EQ(StoredSupplier("000002"), brown);
    EXPECT_EQ(Supplier.get(StoredSupplier("000004"), "SEARCHKEY"), "SMI       ");
    ui.Click(f.Command4);
}

TEST_F(SupplierScreen, ASaveNeedsASearchKeyAndALevelThatMaySave) {
    purchasing::Supplier f;
    ui.Open(f);
    ui.Type(f.Text1(1), "No Key Pty Ltd");
    ui.ExpectMsgBox("Need Searchkey!");
    ui.Click(f.Command1);
    ui.VerifyAllShown();
    // The refused level goes first: had it saved too, the count below would be 5 and not the 3
    // suppliers of SetUp plus one.
    for (int level : {5, 4}) {
        SCOPED_TRACE(level);
        core::UserLevel = level;
        ui.Type(f.Text1(0), "level" + std::to_string(level));
        ui.PressKey(ui::vbKeyReturn);
        if (level == 5) ui.ExpectMsgBox("You have No Access to this function!");
        else ui.ExpectMsgBox("Information Saved!");
        ui.Click(f.Command1);
        ui.VerifyAllShown();
    }
    EXPECT_EQ(Stored(Supplier).size(), 4u) << "only level 4 saved";
    // Neither the refused saves nor the successful one may leave the update lock open, as that
    // would hold up other desks.
    EXPECT_FALSE(core::IsFileOpen(core::kUpdateLockFile));
    ui.Click(f.Command4);
}

TEST_F(SupplierScreen, FunctionKeysReachTheSearchNotesAndDeliveryInstructions) {
    std::vector<std::string> opened;
    purchasing::Supplier f;
    ui.Open(f);
    // On a new supplier and on "**New**" F5 and F6 do nothing.
    const core::ScreenOpener real = core::SetScreenOpener([&](std::string_view name) { opened.emplace_back(name); });
    ui.PressKey(ui::vbKeyF5);
    ui.PressKey(ui::vbKeyF6);
    ui.Type(f.Text1(0), "nobody");
    ui.PressKey(ui::vbKeyReturn);
    ASSERT_EQ(f.Label1(0).Caption(), "**New**");
    ui.PressKey(ui::vbKeyF5);
    ui.PressKey(ui::vbKeyF6);
    ui.PressKey(ui::vbKeyF9);
    EXPECT_EQ(opened, std::vector<std::string>{"Town"});
    core::SetScreenOpener(real);

    // The pick closes the search, and the supplier screen then shows the code handed back.
    ui.ExpectModal("SuppSrch", [this](ui::Form& form) {
        auto& search = dynamic_cast<purchasing::SuppSrch&>(form);
        ui.Type(search.Text1(0), "smith");
        ui.Click(search.Command2);
        ui.Pick(search.List2, 0);
    });
    ui.PressKey(ui::vbKeyF3);
    ui.VerifyAllShown();
    EXPECT_EQ(f.Label1(0).Caption(), "000001");
    EXPECT_EQ(f.Text1(1).Text(), "Smith Mouldings");

    ui.ExpectModal("CustNotes", [this](ui::Form& form) {
        EXPECT_EQ(form.Caption(), "Supplier Notes");
        auto& notes = dynamic_cast<customers::CustNotes&>(form);
        ui.Type(notes.Text1, "Call before 10");
        form.Unload();
    });
    ui.PressKey(ui::vbKeyF5);
    ui.VerifyAllShown();
    // The notes file is named by the supplier code with an S after it, and it is written when the
    // notes screen unloads.
    EXPECT_EQ(folder.readFile("000001S.txt"), "Call before 10\r\n");

    opened.clear();
    // The owner code and the table in slot 11 must be ready before the delivery screen opens. The
    // opener then changes the code as that screen might, to check that the supplier screen sets it
    // back to 000001 afterwards.
    core::SetScreenOpener([&](std::string_view name) {
        opened.emplace_back(name);
        EXPECT_EQ(core::DeliveryOwnerCode, "000001");
        EXPECT_NE(core::Slot(11), nullptr);
        core::DeliveryOwnerCode = "000000";
    });
    ui.PressKey(ui::vbKeyF6);
    core::SetScreenOpener(real);
    EXPECT_EQ(opened, std::vector<std::string>{"DelivInstruct"});
    EXPECT_EQ(core::DeliveryOwnerCode, "000001");
    ui.Click(f.Command4);
}

TEST_F(SupplierScreen, LeavingWithChangesAsksAndNoKeepsThem) {
    purchasing::Supplier f;
    ui.Open(f);
    ui.Click(f.Command5(2));
    ui.Type(f.Text1(2), "1 Wharf St");
    // Escape and Command4 ask the same question. After No the form, the edit and SupplierNotes
    // stay as they were; after Yes the edit is dropped and RecordChanged goes back to 0, so the
    // next screen does not inherit it.
    ui.ExpectMsgBox("Information has changed! Are you sure you wish to exit?", ui::vbNo);
    ui.PressKey(ui::vbKeyEscape);
    ui.VerifyAllShown();
    EXPECT_TRUE(f.IsLoaded());
    EXPECT_EQ(f.Text1(2).Text(), "1 Wharf St");
    EXPECT_EQ(core::SupplierNotes, 1);
    ui.ExpectMsgBox("Information has changed! Are you sure you wish to exit?", ui::vbYes);
    ui.Click(f.Command4);
    EXPECT_FALSE(f.IsLoaded());
    EXPECT_EQ(core::RecordChanged, 0);
}

} // namespace
