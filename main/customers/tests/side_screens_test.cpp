/*
 * Drives the delivery instruction, consignment, accounts, town and rep screens with simulated
 * typing and clicks, then reads the table files back to see what was really stored. The fixture
 * registers the screens, and a test makes its tables before it opens a form, since the forms work
 * on those files through numbered table slots. Slots, owner code, user level and accounts fields
 * are globals of core, so a test sets what a screen needs before opening it. Message boxes and
 * modal forms are announced to the driver before the click or key that raises them. A record whose
 * code is all zeros counts as free and is taken before the table grows.
 */
#include <array>
#include <filesystem>
#include <set>

#include "core/formats.h"
#include "core/screens/screen_registry.h"
#include "core/table_access.h"
#include "core/tests/other_desk.h"
#include "main/customers/side_saves.h"
#include "customer_screen_fixture.h"
#include "main/customers/screens/AccInfo.h"
#include "main/customers/screens/Customer.h"
#include "main/customers/screens/DelivInstruct.h"
#include "main/customers/screens/OnConsign.h"
#include "main/customers/screens/RepDetails.h"
#include "main/customers/screens/Town.h"
#include "main/customers/screens/screens.h"
#include "main/products/screens/ProdSrch.h"
#include "platform/ui/testing/ui_driver.h"
#include "platform/ui/vb.h"
#include "records/adjust.h"
#include "records/custadd.h"
#include "records/delivery_instructions.h"
#include "records/invoice.h"
#include "records/prodgrp.h"
#include "records/prodmore.h"
#include "records/product.h"
#include "records/receipt.h"
#include "records/reps.h"
#include "records/town.h"

using customer_tests::CustomerRow;
using records::Customer;
using testing_support::Record;
using ui::testing::UiDriver;

namespace {

// The names TearDown takes out of the registry again. A screen that a test registers itself, such
// as ProdSrch, is not covered and must be unregistered by that test.
const char* const kScreens[] = {"CustSrch",  "CustNotes",     "Customer", "AccInfo",
                                "OnConsign", "DelivInstruct", "Town",     "RepDetails"};

class SideScreens : public customer_tests::CustomerTest {
  protected:
    void SetUp() override {
        CustomerTest::SetUp();
        customers::RegisterScreens();
    }
    void TearDown() override {
        // The registry outlives the fixture object, so the entries are cleared here, in the
        // reverse order of SetUp: screens first, then the base fixture.
        for (const char* name : kScreens)
            core::RegisterScreen(name, nullptr);
        CustomerTest::TearDown();
    }

    // The customer editor's tables, two customers with an accounts record.
    void MakeCustomerTables() {
        // Record 1 is Smith Art and record 2 Brown & Sons, while by search key BROWN comes first.
        // Tests that read Stored(Customer, 1) therefore mean Smith Art, whatever order the editor
        // walks in.
        Make(Customer, {CustomerRow("000001", "SMITHART", {{"NAME", "Smith Art"}, {"LAYOUT", "*"}}),
                        CustomerRow("000002", "BROWN", {{"NAME", "Brown & Sons"}, {"LAYOUT", "*"}})});
        // Only customer 000001 gets an accounts record, with the statement flag on; the accounts
        // test relies on that flag being "1" at the start.
        Make(records::CustAdd, {Record(records::CustAdd, {{"CODE", "000001"},
                                                          {"SEARCHKEY", "SMITHART"},
                                                          {"ACCEMAIL", "old@smith.au"},
                                                          {"EMAILSTMT", "1"}})});
        Make(records::Reps);
        Make(records::Cdeliv);
        for (const records::Layout* layout : {&records::Adjust, &records::Invoice, &records::Receipt})
            Make(*layout);
    }
    // The whole file as bytes, so that comparing two calls shows a write to any record or to the
    // header, not just to the fields a test happens to read.
    std::string FileBytes(const std::string& name) { return folder.readFile(name); }

    UiDriver ui;
};

// --- delivery instructions ------------------------------------------------------------------------

class DeliveryInstructions : public SideScreens {
  protected:
    // Opens the screen on `owner` over the table held in slot 11, types the lines (none: only
    // looks) and closes it.
    void Edit(const std::string& owner, const std::vector<std::string>& lines) {
        // The screen takes its owner from this global, so it has to be set before the form opens.
        // It is back at "000000" after the close, which is why it is set on each call.
        core::DeliveryOwnerCode = owner;
        customers::DelivInstruct f;
        ui.Open(f);
        customer_tests::TypeLines(ui, f.Text1, lines);
        ui.Click(f.Command1);
        EXPECT_FALSE(f.IsLoaded());
    }
    std::string Text(const records::Layout& layout, long recordNo) {
        return core::TrimRight(layout.get(Stored(layout, recordNo), "DESCRIPTN"));
    }
};

TEST_F(DeliveryInstructions, AnEmptiedInstructionFreesItsRecordForTheNextOwner) {
    Make(records::Cdeliv, {Record(records::Cdeliv, {{"CUSTCODE", "000001"}, {"DESCRIPTN", "Rear door"}}),
                           Record(records::Cdeliv, {{"CUSTCODE", "000002"}, {"DESCRIPTN", "Side gate"}})});
    core::OpenTable("Cdeliv", 11, "CODE", 11);
    // One empty line is not the same as no lines: {""} types over the box and empties it, while {}
    // never touches it. Emptying turns the owner code into "000000", which marks the record as
    // free.
    Edit("000001", {""});
    EXPECT_EQ(records::Cdeliv.get(Stored(records::Cdeliv, 1), "CUSTCODE"), "000000");
    EXPECT_EQ(Text(records::Cdeliv, 1), "");
    EXPECT_EQ(core::DeliveryOwnerCode, "000000");

    // Owner 000003 has no record yet, so record 1, just freed, is taken and the count stays at 2
    // instead of growing to 3.
    Edit("000003", {"Loading dock, Wharf Lane", "Ring 03 9555 0100"});
    EXPECT_EQ(StoredCount(records::Cdeliv), 2);
    const std::string reused = Stored(records::Cdeliv, 1);
    EXPECT_EQ(records::Cdeliv.get(reused, "CUSTCODE"), "000003");
    EXPECT_EQ(Text(records::Cdeliv, 1), "Loading dock, Wharf Lane\r\nRing 03 9555 0100");
    // The rewritten record must keep the full length of the layout and its trailing blank, or the
    // records behind it would shift.
    EXPECT_EQ(reused.size(), 118u);
    EXPECT_EQ(reused.back(), ' ');

    // Shown again with its line break; looking only leaves the table's bytes as they were.
    const std::string before = FileBytes("Cdeliv.dbf");
    core::DeliveryOwnerCode = "000003";
    {
        // Opened by hand instead of through Edit, because the text has to be read while the form
        // is still loaded. This also covers leaving by the window's close box, not only by the
        // button.
        customers::DelivInstruct f;
        ui.Open(f);
        EXPECT_EQ(f.Text1.Text(), "Loading dock, Wharf Lane\r\nRing 03 9555 0100");
        ui.CloseWindow(f);
    }
    Edit("000002", {});
    EXPECT_EQ(FileBytes("Cdeliv.dbf"), before);
}

TEST_F(DeliveryInstructions, AnOwnerWithoutOneAndNothingTypedWritesNothing) {
    Make(records::Cdeliv);
    core::OpenTable("Cdeliv", 11, "CODE", 11);
    Edit("000004", {});
    EXPECT_EQ(StoredCount(records::Cdeliv), 0);
}

// The same screen and the same slot 11 serve suppliers: the table opened there decides whether the
// owner goes into CUSTCODE or SUPPCODE. The one record has code "000000", so it is reused and the
// count stays at 1.
TEST_F(DeliveryInstructions, ASuppliersInstructionGoesIntoSdeliv) {
    Make(records::Sdeliv, {Record(records::Sdeliv, {{"SUPPCODE", "000000"}})});
    core::OpenTable("Sdeliv", 11, "CODE", 11);
    Edit("000123", {"Deliver to the warehouse"});
    EXPECT_EQ(StoredCount(records::Sdeliv), 1);
    EXPECT_EQ(records::Sdeliv.get(Stored(records::Sdeliv, 1), "SUPPCODE"), "000123");
    EXPECT_EQ(Text(records::Sdeliv, 1), "Deliver to the warehouse");
}

// Both desks want the single free record. Whichever gets the lock first takes record 1, and the
// other has to look again under the lock and append record 2; had it kept an earlier search
// result, one instruction would overwrite the other.
TEST_F(DeliveryInstructions, TwoDesksTakingAFreeRecordAtOnceTakeDifferentOnes) {
    Make(records::Cdeliv, {Record(records::Cdeliv, {{"CUSTCODE", "000000"}})});
    core::OpenTable("Cdeliv", 11, "CODE", 11);
    // This desk holds the update lock until the other desk's write waits on it.
    table_tests::Signal waiting;
    core::LockUpdates();
    table_tests::Child other([&] {
        // The child becomes a desk of its own before it opens the table, so that its lock really
        // competes with the parent's.
        core_tests::BecomeAnotherDesk();
        core::OpenTable("Cdeliv", 11, "CODE", 11);
        core_tests::RaiseWhenWaiting tell(waiting);
        customers::WriteDeliveryInstruction("000006", "Their gate");
        return 0;
    });
    // Releasing the lock before the child waits on it would let the two writes simply run one
    // after the other, and the test would pass without any contest.
    waiting.waitFor();
    core::CloseFile(core::kUpdateLockFile);
    customers::WriteDeliveryInstruction("000005", "Our door");
    ASSERT_EQ(other.wait(), 0);

    ASSERT_EQ(StoredCount(records::Cdeliv), 2);
    // A set, because either desk may win the lock and so the order of the two records is not
    // fixed.
    std::set<std::string> owners;
    for (long n = 1; n <= 2; ++n)
        owners.insert(records::Cdeliv.get(Stored(records::Cdeliv, n), "CUSTCODE") + " " + Text(records::Cdeliv, n));
    EXPECT_EQ(owners, (std::set<std::string>{"000005 Our door", "000006 Their gate"}));
}

TEST_F(DeliveryInstructions, OnlyALevelThatMaySaveWritesAnInstructionOrARep) {
    Make(records::Cdeliv);
    Make(records::Reps);
    core::OpenTable("Cdeliv", 11, "CODE", 11);
    core::OpenTable("reps", 2, "CODE", 2);
    for (int level = 1; level <= 5; ++level) {
        SCOPED_TRACE(level);
        core::UserLevel = level;
        // Both files are compared as one string. For level 5 this proves that neither was touched;
        // for levels 1 to 4 it shows that at least one changed, and the result of SaveRep covers
        // the rep.
        const std::string before = FileBytes("Cdeliv.dbf") + FileBytes("reps.dbf");
        if (level == 5) {
            // Two refusals are expected, one from closing the instruction screen and one from
            // SaveRep, both queued before either action runs.
            ui.ExpectMsgBox("You have No Access to this function!");
            ui.ExpectMsgBox("You have No Access to this function!");
        }
        Edit("00000" + std::to_string(level), {"Gate " + std::to_string(level)});
        std::array<std::string, 11> rep{};
        rep[1] = "Rep " + std::to_string(level);
        EXPECT_EQ(customers::SaveRep(rep).saved, level <= 4);
        ui.VerifyAllShown();
        EXPECT_EQ(FileBytes("Cdeliv.dbf") + FileBytes("reps.dbf") != before, level <= 4);
    }
    core::UserLevel = 1;
}

// --- consignment and accounts information, through the customer editor -------------------------

TEST_F(SideScreens, ConsignmentAmountIsWrittenAtOnceAndKeptByTheEditorsSave) {
    MakeCustomerTables();
    customers::Customer f;
    ui.Open(f);
    ui.Click(f.Command5(2));
    // Stops the test here if another customer is shown, since the checks below read record 1.
    ASSERT_EQ(f.Label1(0).Caption(), "000001");
    ui.ExpectModal("OnConsign", [this](ui::Form& form) {
        auto& consign = dynamic_cast<customers::OnConsign&>(form);
        ui.Type(consign.Text1, "1234.5");
        ui.Click(consign.Command1);
    });
    ui.PressKey(ui::vbKeyF8);
    ui.VerifyAllShown();
    // The amount is held as text, right-aligned in ten places with two decimals: "1234.5" becomes
    // three blanks and "1234.50". The table already has it although the editor itself has not
    // saved.
    EXPECT_EQ(f.Label1(41).Caption(), "   1234.50");
    EXPECT_EQ(Customer.get(Stored(Customer, 1), "ONCONSIGN"), "   1234.50");

    // Changing another field and saving shows that the editor does not put back the amount it
    // loaded before the consignment screen wrote its own.
    ui.Type(f.Text1(2), "1 Harbour Road");
    ui.ExpectMsgBox("Information Saved!");
    ui.Click(f.Command1);
    EXPECT_EQ(Customer.get(Stored(Customer, 1), "ONCONSIGN"), "   1234.50");
    EXPECT_EQ(core::TrimRight(Customer.get(Stored(Customer, 1), "ADDR1")), "1 Harbour Road");

    // A customer not saved yet: nothing written, the display unchanged.
    ui.Type(f.Text1(0), "NEWONE");
    // Moving the focus off the key box makes the editor act on NEWONE, which matches neither
    // customer, so the caption turns to "**New**" and there is no stored record for an amount to
    // go to.
    ui.Focus(f.Text1(1));
    ASSERT_EQ(f.Label1(0).Caption(), "**New**");
    const std::string before = FileBytes("customer.dbf");
    ui.ExpectModal("OnConsign", [this](ui::Form& form) {
        auto& consign = dynamic_cast<customers::OnConsign&>(form);
        ui.Type(consign.Text1, "50");
        ui.Click(consign.Command1);
    });
    ui.PressKey(ui::vbKeyF8);
    ui.VerifyAllShown();
    EXPECT_EQ(core::ConsignmentRecord, "");
    EXPECT_EQ(FileBytes("customer.dbf"), before);
    EXPECT_EQ(f.Label1(41).Caption(), "   1234.50");
    ui.Click(f.Command4);
}

TEST_F(SideScreens, AccountsInformationReachesCustAddOnlyWithTheEditorsSave) {
    MakeCustomerTables();
    const std::string before = FileBytes("CustAdd.dbf");
    customers::Customer f;
    ui.Open(f);
    ui.Click(f.Command5(2));
    auto editEmail = [this](const std::string& email, bool statement) {
        // Only announces what to do when the form appears; the lambda runs later, at the click on
        // Command8. Hence email and statement are captured by value: a reference to email would by
        // then point at a string that is gone.
        ui.ExpectModal("AccInfo", [this, email, statement](ui::Form& form) {
            auto& info = dynamic_cast<customers::AccInfo&>(form);
            // Holds on both openings. The first visit unticks the box, but that edit is dropped
            // when the editor moves to another customer, so the second visit starts from the
            // stored "1" again.
            EXPECT_EQ(info.Check1.Value(), ui::vbChecked);
            ui.Type(info.Text1(2), email);
            if (!statement) ui.Click(info.Check1);
            ui.Click(info.Command1);
        });
    };
    editEmail("new@smith.au", false);
    ui.Click(f.Command8);
    ui.VerifyAllShown();
    // The accounts screen hands its values over in this global array, index 2 for the address and
    // 3 for the statement flag; the file stays as it was, even after moving away without saving.
    EXPECT_EQ(core::CustAddFields[2], "new@smith.au");
    EXPECT_EQ(core::CustAddFields[3], "0");
    ui.Click(f.Command5(0));
    EXPECT_EQ(FileBytes("CustAdd.dbf"), before);

    ui.Click(f.Command5(2));
    editEmail("accounts@smith.au", true);
    ui.Click(f.Command8);
    ui.ExpectMsgBox("Information Saved!");
    ui.Click(f.Command1);
    const std::string saved = Stored(records::CustAdd, 1);
    EXPECT_EQ(core::TrimRight(records::CustAdd.get(saved, "ACCEMAIL")), "accounts@smith.au");
    EXPECT_EQ(records::CustAdd.get(saved, "EMAILSTMT"), "1");
    ui.Click(f.Command4);
}

// --- towns ---------------------------------------------------------------------------------------

TEST_F(SideScreens, TownsAreFoundByNameOrPostcodeAndTheOpenersSlotComesBack) {
    Make(records::Town, {Record(records::Town, {{"TOWN", "SOUTHBANK"}, {"PCODE", "3006"}}),
                         Record(records::Town, {{"TOWN", "MELBOURNE"}, {"PCODE", "3000"}}),
                         Record(records::Town, {{"TOWN", "KEW"}, {"PCODE", "3101"}}),
                         Record(records::Town, {{"TOWN", "EAST MELBOURNE"}, {"PCODE", "3002"}}),
                         Record(records::Town, {{"TOWN", "CARLTON"}, {"PCODE", "3053"}})});
    Make(records::Reps, {Record(records::Reps, {{"CODE", "  1"}})});
    // The opener's own table in slot 9.
    core::OpenTable("reps", 9, "CODE", 9);
    // The town screen works in slot 9 too, so the opener's handles are remembered to check that
    // the very same ones are put back.
    table::Data4* openers = core::DataHandles[9];
    table::Tag4* openersTag = core::TagHandles[9];
    {
        customers::Town f;
        ui.Open(f);
        EXPECT_EQ(f.Text1(0).Text(), "CARLTON") << "the first town by name";
        // One user action: box 0 is the name, 1 the postcode and -1 types nothing. Button 0 finds,
        // 1 goes to the first town, 2 to the next, 3 to the last and 4 to the previous.
        struct Step {
            int box;
            std::string typed;
            int button;
            std::string town, postcode;
        } steps[] = {
            {1, "3000", 0, "MELBOURNE", "3000"},
            {-1, "", 2, "EAST MELBOURNE", "3002"},
            {1, "3001", 0, "EAST MELBOURNE", "3002"},
            {-1, "", 2, "SOUTHBANK", "3006"},
            {-1, "", 3, "KEW", "3101"},
            {-1, "", 2, "KEW", "3101"},
            {0, "kew", 0, "KEW", "3101"},
            {-1, "", 4, "EAST MELBOURNE", "3002"},
            {-1, "", 1, "CARLTON", "3053"},
        };
        // The box last searched sets the order for the steps after it. By postcode, 3001 has no
        // town and lands on the next higher, 3002; next gives 3006 and last gives KEW, 3101, where
        // next stays put. After "kew", found despite its case, the order is by name: previous is
        // EAST MELBOURNE, not CARLTON with 3053, and first is CARLTON.
        for (const auto& s : steps) {
            SCOPED_TRACE(s.typed + " / " + f.Command1(s.button).Caption());
            if (s.box >= 0) ui.Type(f.Text1(s.box), s.typed);
            ui.Click(f.Command1(s.button));
            EXPECT_EQ(f.Text1(0).Text(), s.town);
            EXPECT_EQ(f.Text1(1).Text(), s.postcode);
        }
        ui.Click(f.Command3);
        EXPECT_FALSE(f.IsLoaded());
    }
    EXPECT_EQ(core::DataHandles[9], openers);
    EXPECT_EQ(core::TagHandles[9], openersTag);
    // Equal pointers alone could still refer to a closed table; a successful search shows that the
    // slot is usable.
    EXPECT_EQ(core::FindRecord("  1", 9), 0);
}

// --- reps ----------------------------------------------------------------------------------------

class Reps : public SideScreens {
  protected:
    // Codes are given as stored, three characters and right-aligned, so "  1" is rep 1; "000"
    // makes a free record.
    void MakeReps(const std::vector<std::string>& codes) {
        std::vector<std::string> rows;
        for (const auto& code : codes)
            rows.push_back(
                Record(records::Reps,
                       {{"CODE", code}, {"NAME", "Rep " + core::Trim(code)}, {"PHONE1", "0400 555 000"}}));
        Make(records::Reps, rows);
    }
    // Expects exactly the given message from the save button, so a refused save is tested by
    // passing its text, for example "No Name!".
    void Save(customers::RepDetails& f, const std::string& message = "Information Saved!") {
        ui.ExpectMsgBox(message);
        ui.Click(f.Command1);
        ui.VerifyAllShown();
    }
    std::string RepCode(long n) { return records::Reps.get(Stored(records::Reps, n), "CODE"); }
    std::string RepName(long n) {
        return core::TrimRight(records::Reps.get(Stored(records::Reps, n), "NAME"));
    }
};

TEST_F(Reps, AnEmptyCodeTakesTheFirstFreeOneAndATypedCodeIsThatRep) {
    MakeReps({"  1", "  2", "  4"});
    customers::RepDetails f;
    ui.Open(f);
    EXPECT_EQ(f.Text1(0).Text(), "1");
    EXPECT_EQ(f.Text1(1).Text(), "Rep 1");
    ui.Type(f.Text1(0), "");
    ui.Type(f.Text1(1), "Lena Fischer");
    // An emptied code box shows "0" once it is left; the real code is chosen only at the save.
    // With 1, 2 and 4 taken that is 3, appended as record 4.
    EXPECT_EQ(f.Text1(0).Text(), "0");
    Save(f);
    EXPECT_EQ(f.Text1(0).Text(), "3");
    EXPECT_EQ(RepCode(4), "  3");
    EXPECT_EQ(RepName(4), "Lena Fischer");

    ui.Type(f.Text1(0), "7");
    ui.Focus(f.Text1(1));
    EXPECT_EQ(f.Text1(1).Text(), "") << "an empty rep with code 7";
    EXPECT_EQ(f.Text1(0).Text(), "7");
    // Goes to the box that has the focus, the name. Code 7 is kept as typed although 5 is free,
    // because only an empty code is filled in.
    ui.TypeKeys("Tom Nguyen");
    Save(f);
    EXPECT_EQ(RepCode(5), "  7");
    const std::string record = Stored(records::Reps, 5);
    EXPECT_EQ(record.size(), 200u);
    // A record starts with one blank flag byte before the three-character code, hence four
    // characters for code 7.
    EXPECT_EQ(record.substr(0, 4), "   7");
    ui.Click(f.Command3);
}

TEST_F(Reps, PastTheLastAnEmptyRepAndNewKeepsTheCode) {
    MakeReps({"  1", "  2"});
    customers::RepDetails f;
    ui.Open(f);
    ui.Click(f.Command4(1));
    EXPECT_EQ(f.Text1(0).Text(), "2");
    ui.Click(f.Command4(2));
    EXPECT_EQ(f.Text1(0).Text(), "2") << "past the last: an empty rep with its code";
    EXPECT_EQ(f.Text1(1).Text(), "");

    // "&New" keeps the code: the save replaces rep 1's details.
    ui.Click(f.Command4(0));
    ui.Click(f.Command2);
    EXPECT_EQ(f.Text1(0).Text(), "1");
    // The cleared boxes are saved as they are: the stored phone number is blank afterwards, so the
    // old details are replaced and not merged.
    EXPECT_EQ(f.Text1(6).Text(), "");
    ui.Type(f.Text1(1), "Replaced");
    Save(f);
    EXPECT_EQ(StoredCount(records::Reps), 2);
    EXPECT_EQ(RepName(1), "Replaced");
    EXPECT_EQ(core::TrimRight(records::Reps.get(Stored(records::Reps, 1), "PHONE1")), "");
    ui.Type(f.Text1(1), "");
    Save(f, "No Name!");
    ui.Click(f.Command3);
    // Closing the screen also closes its table and empties slot 2.
    EXPECT_EQ(core::DataHandles[2], nullptr);
}

// The lowest unused code is 2, and record 2 is free, so the new rep goes there and the count stays
// at 2.
TEST_F(Reps, ANewRepTakesAFreeRecord) {
    MakeReps({"  1", "000"});
    customers::RepDetails f;
    ui.Open(f);
    ui.Click(f.Command2);
    ui.Type(f.Text1(0), "");
    ui.Type(f.Text1(1), "Into the free one");
    Save(f);
    EXPECT_EQ(StoredCount(records::Reps), 2);
    EXPECT_EQ(RepCode(2), "  2");
    EXPECT_EQ(RepName(2), "Into the free one");
    ui.Click(f.Command3);
}

TEST_F(Reps, AfterTheProductSearchTheSaveStillWritesReps) {
    MakeReps({"  1"});
    Make(records::Product);
    Make(records::ProdGrp);
    Make(records::Prodmore);
    // Registered here because F4 opens the search by name, and its three product tables have to
    // exist before that.
    core::RegisterScreen<products::ProdSrch>("ProdSrch");
    customers::RepDetails f;
    ui.Open(f);
    ui.ExpectModal("ProdSrch",
                   [this](ui::Form& form) { ui.Click(dynamic_cast<products::ProdSrch&>(form).Command1); });
    ui.PressKey(ui::vbKeyF4);
    ui.VerifyAllShown();
    ui.Type(f.Text1(1), "After the search");
    Save(f);
    EXPECT_EQ(RepName(1), "After the search");
    core::RegisterScreen("ProdSrch", nullptr);

    // At level 5 the save is refused, and the stored name must still be the one from the save
    // before.
    core::UserLevel = 5;
    ui.Type(f.Text1(1), "Reports only");
    Save(f, "You have No Access to this function!");
    EXPECT_EQ(RepName(1), "After the search");
    ui.Click(f.Command3);
}

} // namespace
