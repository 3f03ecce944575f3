/*
 * Drives the Configure form through UiDriver against a config1.dat in the test folder and checks
 * the bytes left there. SetUp builds record1 and record2, stores them one after the other and adds
 * a small ProdGrp table; a test then opens the form, edits, saves, and derives the expected
 * records from the same two members. ExpectMsgBox has to come before the click or key that raises
 * the message, and VerifyAllShown after it. The last two tests bring in a second desk, for the
 * update lock and for merging two saves.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "core/maintenance/index_catalogue.h"
#include "core/run_state.h"
#include "core/screens/screen_registry.h"
#include "core/tests/other_desk.h"
#include "core/update_lock.h"
#include "platform/table/table.h"
#include "platform/ui/testing/ui_driver.h"
#include "records/config1.h"
#include "records/prodgrp.h"
#include "supervisor/configuration_saves.h"
#include "supervisor/screens/Configure.h"
#include "supervisor/tests/supervisor_fixture.h"
#include "testing/child_process.h"
#include "testing/fixture_tables.h"

namespace {

using supervisor::Configure;
using ui::testing::UiDriver;
// config1.dat holds one record of each layout, with the business details first.
const records::Layout& kRecord1 = records::BusinessDetails;
const records::Layout& kRecord2 = records::DocumentLayout;

// Bytes no program reads, so that a save that fails to put them back shows.
std::string Scrambled(size_t count, unsigned seed) {
    std::string bytes;
    // The step of 101 is odd, so values repeat only after 256 bytes: a 256-byte block holds each
    // byte value once, and a shifted byte shows. Scrambled(4, 1) gives 37, 138, 239 and 84, the
    // last being 340 - 256.
    for (size_t i = 0; i < count; ++i) bytes += static_cast<char>((seed * 37 + i * 101) % 256);
    return bytes;
}

// The records here and the file start out equal. A test that changes record1 or record2 has to
// write config1.dat again before it opens the form, or the form loads the bytes SetUp stored.
class ConfigureTest : public supervisor_tests::SupervisorTest {
  protected:
    void SetUp() override {
        SupervisorTest::SetUp();
        MakeGroups({{"  10", "Mouldings"}, {"  20", "Glass and Acrylic"}});
        record1 = kRecord1.blankRecord();
        const std::vector<std::pair<const char*, std::string>> fields = {
            {"BusinessName", "Riverside Frames"},
            {"Abn", "12 345 678 901"},
            {"Address1", "14 Wharf Street"},
            {"Address2", "Hobart TAS 7000"},
            {"Telephone", "03 6231 4455"},
            {"Mobile", "0412 345 678"},
            {"Fax", "03 6231 4456"},
            {"Email", "office@riversideframes.com.au"},
            {"Reserved", Scrambled(4, 1)},
            {"RoundWholesale", "1"},
            {"RoundRetail", "2"},
            {"WholesalePriceInc", "0"},
            {"RetailPriceInc", "1"},
            {"ProductListAfter", "2"},
            {"CustomerListAfter", "3"},
            {"HeadingBlankLines", "4"},
            {"StandardInvoiceForm", "1"},
            {"MaxListItems", "200"},
            {"DefaultProductGroup", "  20"},
            {"RetailDefaultType", "0"},
            {"ShowBankDetails", "1"},
            {"Bsb", "067102"},
            {"AccountNo", "1234 5678"},
            {"ClosedBefore", "20240701"},
            {"ConNotePrefix", "RF"},
            {"Spare", Scrambled(1, 2)},
        };
        for (const auto& [field, value] : fields) kRecord1.set(record1, field, value);
        // Record 2 is noise over its whole width except for the two tolerances, the only part of
        // it the form edits. The trailing blank in "5 " is part of the stored field; the form
        // shows "5".
        record2 = Scrambled(256, 3);
        kRecord2.set(record2, "OverLimitPctSmall", "10");
        kRecord2.set(record2, "OverLimitPctLarge", "5 ");
        folder.writeFile("config1.dat", record1 + record2);
        opened.clear();
        // A screen the form asks for is only noted by name. The lambda holds this, so TearDown has
        // to install an empty opener before the fixture is destroyed.
        core::SetScreenOpener([this](std::string_view name) { opened.emplace_back(name); });
    }
    void TearDown() override {
        core::SetScreenOpener({});
        SupervisorTest::TearDown();
    }

    // Replaces the whole table, so a test may call it again after SetUp. Group numbers are
    // right-aligned in four characters, the same form DefaultProductGroup is stored in.
    void MakeGroups(const std::vector<std::pair<std::string, std::string>>& groups) {
        std::vector<std::string> rows;
        for (const auto& [number, description] : groups)
            rows.push_back(testing_support::Record(records::ProdGrp, {{"GROUPNUM", number}, {"DESCRIPTN", description}}));
        testing_support::MakeTable(folder.prefix(), records::ProdGrp, rows);
        // The index is built from the program's own catalogue entry, so the form finds the tags it
        // expects and can list groups by number whatever order the rows were added in.
        for (const core::CatalogueEntry& entry : core::IndexCatalogue(core::CatalogueVariant::Main)) {
            if (entry.tableName != "ProdGrp") continue;
            table::Code4* code = table::code4initVB();
            // With safety off, i4create may overwrite an index file that is already there, as it
            // is when a test calls MakeGroups a second time.
            table::code4safety(code, 0);
            table::Data4* data = table::d4open(code, folder.prefix() + "ProdGrp");
            ASSERT_NE(table::i4create(data, folder.prefix() + "ProdGrp", core::TagInfos(entry)), nullptr);
            // Closes the table and its index, so the form opens them afresh.
            table::code4initUndo(code);
        }
    }

    std::string File() const { return folder.readFile("config1.dat"); }

    std::string record1, record2;
    std::vector<std::string> opened;
};

TEST_F(ConfigureTest, ShowsTheRecordAndListsTheGroupsInNumberOrder) {
    // Stored out of order: the list follows the group numbers.
    MakeGroups({{"  20", "Glass and Acrylic"}, {"  10", "Mouldings"}, {"   5", "Backing Boards"}});
    UiDriver ui;
    Configure f;
    ui.Open(f);
    EXPECT_EQ(f.Caption(), "Configure");
    EXPECT_EQ(core::ReportNumber, 1);
    EXPECT_EQ(f.Text1(0).Text(), "Riverside Frames");
    EXPECT_EQ(f.Text1(11).Text(), "4");
    EXPECT_EQ(f.Text1(15).Text(), "01-07-2024");
    // These two boxes come from record 2; the ones above come from record 1.
    EXPECT_EQ(f.Text1(17).Text(), "10");
    EXPECT_EQ(f.Text1(18).Text(), "5");
    // The stored digit is the position in the list: RoundWholesale "1" shows "10 Cents" and
    // RoundRetail "2" shows "1 Dollar".
    EXPECT_EQ(f.Combo1(0).Text(), "10 Cents");
    EXPECT_EQ(f.Combo1(1).Text(), "1 Dollar");
    EXPECT_EQ(f.Combo1(2).Text(), "Ex GST");
    EXPECT_EQ(f.Combo1(3).Text(), "Inc GST");
    EXPECT_EQ(f.Check1(0).Value(), ui::vbChecked);
    EXPECT_EQ(f.Check1(1).Value(), ui::vbUnchecked);
    EXPECT_EQ(f.Check1(2).Value(), ui::vbChecked);
    // Three groups plus the fixed first entry. The stored "  20" comes after "   5" and "  10",
    // which puts it at position 3.
    ASSERT_EQ(f.Combo1(4).ListCount(), 4);
    EXPECT_EQ(f.Combo1(4).List(0), "0000 No Product Group Specified");
    EXPECT_EQ(f.Combo1(4).List(1), "   5 Backing Boards                ");
    EXPECT_EQ(f.Combo1(4).List(3), "  20 Glass and Acrylic             ");
    EXPECT_EQ(f.Combo1(4).ListIndex(), 3);
    ui.Click(f.Command2);
    EXPECT_FALSE(f.IsLoaded());
    // Closing the form also has to release its table handle.
    EXPECT_EQ(core::DataHandles[2], nullptr);
}

TEST_F(ConfigureTest, SavesEveryControlIntoItsFieldAndOnlyTheTolerancesOfRecordTwo) {
    UiDriver ui;
    Configure f;
    ui.Open(f);
    // Twenty digits are typed and fourteen are kept, the width of the field.
    ui.Type(f.Text1(1), "12345678901234567890");
    ui.Type(f.Text1(9), "");
    ui.Type(f.Text1(15), "1-7-2024");
    // The date is brought into its full form when the box loses the focus, not while it is typed.
    ui.Focus(f.Text1(16));
    EXPECT_EQ(f.Text1(15).Text(), "01-07-2024");
    ui.Type(f.Text1(15), "15-3-2099"); // a future closing date is no fault here
    // The box takes two characters, so "100" ends up as "10" and the expected tolerance equals the
    // stored one.
    ui.Type(f.Text1(17), "100");
    ui.Pick(f.Combo1(0), 2);
    // Entry 1 is the first real group here, "  10", because entry 0 stands for no group.
    ui.Pick(f.Combo1(4), 1);
    ui.Click(f.Check1(0));
    // Another desk saves the document layout while this form is open: it stays.
    std::string layoutSavedElsewhere = record2;
    kRecord2.set(layoutSavedElsewhere, "TwipsPerLine", "240");
    folder.writeFile("config1.dat", record1 + layoutSavedElsewhere);

    ui.ExpectMsgBox("Configuration file has been updated.");
    ui.PressKey(ui::vbKeyF2);
    ui.VerifyAllShown();
    EXPECT_FALSE(f.IsLoaded());

    std::string expected1 = record1;
    kRecord1.set(expected1, "Abn", "12345678901234");
    kRecord1.set(expected1, "ProductListAfter", " ");
    kRecord1.set(expected1, "ClosedBefore", "20990315");
    kRecord1.set(expected1, "RoundWholesale", "2");
    kRecord1.set(expected1, "DefaultProductGroup", "  10");
    kRecord1.set(expected1, "StandardInvoiceForm", "0");
    std::string expected2 = layoutSavedElsewhere;
    kRecord2.set(expected2, "OverLimitPctSmall", "10");
    kRecord2.set(expected2, "OverLimitPctLarge", "5");
    EXPECT_EQ(File(), expected1 + expected2);
    // The copy in memory has to match the file after a save, since it is what the running program
    // goes on with, and the update lock must be released.
    EXPECT_EQ(core::ConfigRecord1, expected1);
    EXPECT_FALSE(core::IsFileOpen(core::kUpdateLockFile));
}

// Every value must survive the trip through its control and back, and the scrambled fields must
// return untouched although no control shows them.
TEST_F(ConfigureTest, AnUnchangedSaveRewritesTheSameBytes) {
    UiDriver ui;
    Configure f;
    ui.Open(f);
    ui.ExpectMsgBox("Configuration file has been updated.");
    ui.Click(f.Command1);
    ui.VerifyAllShown();
    EXPECT_EQ(File(), record1 + record2);
}

TEST_F(ConfigureTest, ClosingDatesAreCalendarDatesAndABlankOneIsStoredAsBlanks) {
    // 31 February does not exist and empties the box, just as blanks do; a two-digit 24 becomes
    // 2024; 29 February is accepted for 2028, a leap year. An empty box is stored as eight blanks,
    // the full width of a yyyymmdd date.
    struct Case {
        const char* typed;
        const char* shown;
        const char* stored;
    } cases[] = {
        {"31-02-2024", "", "        "},
        {"   ", "", "        "},
        {"1-7-24", "01-07-2024", "20240701"},
        {"29-2-2028", "29-02-2028", "20280229"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // The previous pass saved its own date, so each pass puts the original file back.
        folder.writeFile("config1.dat", record1 + record2);
        UiDriver ui;
        Configure f;
        ui.Open(f);
        ui.Type(f.Text1(15), c.typed);
        ui.Focus(f.Text1(16));
        EXPECT_EQ(f.Text1(15).Text(), c.shown);
        ui.ExpectMsgBox("Configuration file has been updated.");
        ui.Click(f.Command1);
        ui.VerifyAllShown();
        EXPECT_EQ(kRecord1.get(File(), "ClosedBefore"), c.stored);

        // A second form reads the date from the file, which shows that the stored value converts
        // back to the same text.
        Configure again;
        ui.Open(again);
        EXPECT_EQ(again.Text1(15).Text(), c.shown);
        ui.Click(again.Command2);
    }
}

// Values no control can show fall back to entry 0 or to unchecked, and the save then stores that
// fallback. Such a file therefore does change on a save without edits: "  30" becomes "0000", "7"
// becomes "0" and "Y" becomes "0".
TEST_F(ConfigureTest, AGroupNoLongerThereAndOutOfRangeDigitsShowTheFirstEntry) {
    kRecord1.set(record1, "DefaultProductGroup", "  30");
    kRecord1.set(record1, "RoundWholesale", "7");
    kRecord1.set(record1, "RetailPriceInc", "x");
    kRecord1.set(record1, "ShowBankDetails", "Y");
    folder.writeFile("config1.dat", record1 + record2);
    UiDriver ui;
    Configure f;
    ui.Open(f);
    EXPECT_EQ(f.Combo1(4).ListIndex(), 0);
    EXPECT_EQ(f.Combo1(0).ListIndex(), 0);
    EXPECT_EQ(f.Combo1(3).ListIndex(), 0);
    EXPECT_EQ(f.Check1(2).Value(), ui::vbUnchecked);
    ui.ExpectMsgBox("Configuration file has been updated.");
    ui.Click(f.Command1);
    ui.VerifyAllShown();
    EXPECT_EQ(kRecord1.get(File(), "DefaultProductGroup"), "0000");
    EXPECT_EQ(kRecord1.get(File(), "RoundWholesale"), "0");
    EXPECT_EQ(kRecord1.get(File(), "ShowBankDetails"), "0");
}

TEST_F(ConfigureTest, EscExitAndTheCustomerSearchLeaveTheFileAsItWas) {
    // One pass leaves by Esc and one by the exit button; both must drop the typed name.
    for (const bool byEsc : {true, false}) {
        UiDriver ui;
        Configure f;
        ui.Open(f);
        ui.Type(f.Text1(0), "Changed Name");
        ui.PressKey(ui::vbKeyF1);
        EXPECT_EQ(opened, std::vector<std::string>{"CustSrch"});
        EXPECT_TRUE(f.IsLoaded());
        if (byEsc)
            ui.PressKey(ui::vbKeyEscape);
        else
            ui.Click(f.Command2);
        EXPECT_FALSE(f.IsLoaded());
        EXPECT_EQ(File(), record1 + record2);
        EXPECT_EQ(core::CustSrchCaller, 0);
        // The check above compares the whole list, so a name left over from the first pass would
        // fail the second.
        opened.clear();
    }
}

TEST_F(ConfigureTest, AnEmptyFileAndNoGroupsSaveBlankRecordsWithNoGroup) {
    folder.writeFile("config1.dat", "");
    MakeGroups({});
    UiDriver ui;
    Configure f;
    ui.Open(f);
    EXPECT_EQ(f.Combo1(4).ListCount(), 1);
    EXPECT_EQ(f.Text1(15).Text(), "");
    ui.ExpectMsgBox("Configuration file has been updated.");
    ui.Click(f.Command1);
    ui.VerifyAllShown();
    // Text fields stay blank, but a list at its first entry and an unticked box are each stored as
    // "0", and the missing group as "0000". Both records are written even though the file held
    // neither.
    std::string expected1 = kRecord1.blankRecord();
    for (const char* field : {"RoundWholesale", "RoundRetail", "WholesalePriceInc", "RetailPriceInc",
                              "StandardInvoiceForm", "RetailDefaultType", "ShowBankDetails"})
        kRecord1.set(expected1, field, "0");
    kRecord1.set(expected1, "DefaultProductGroup", "0000");
    EXPECT_EQ(File(), expected1 + kRecord2.blankRecord());
}

TEST_F(ConfigureTest, TheSaveWaitsForAnUpdateLockHeldOnAnotherDesk) {
    std::string changed = record1;
    kRecord1.set(changed, "BusinessName", "Harbour Frames");
    const std::string before = File();
    EXPECT_TRUE(core_tests::RunWaitsForAnotherDesk(
        [&] {
            // Each pair is a tolerance as loaded and as edited. The empty first halves differ from
            // the second, so both tolerances count as changed and are written.
            supervisor::SaveBusinessConfiguration(record1, changed, {"", "15"}, {"", "20"});
        },
        [&] { return File() == before; }));
    std::string expected2 = record2;
    kRecord2.set(expected2, "OverLimitPctSmall", "15");
    kRecord2.set(expected2, "OverLimitPctLarge", "20");
    EXPECT_EQ(File(), changed + expected2);
    EXPECT_FALSE(core::IsFileOpen(core::kUpdateLockFile));
}

// Another desk saves the business details and a layout while the form is open: this desk's save
// writes the name it changed and keeps that desk's e-mail, tolerance and layout; a field both
// changed holds the later save's.
TEST_F(ConfigureTest, ASaveKeepsWhatAnotherDeskSavedSinceTheFormOpened) {
    UiDriver ui;
    Configure f;
    ui.Open(f);
    table_tests::Child desk([&] {
        core::CloseAllFiles();
        std::string theirs = record1;
        kRecord1.set(theirs, "Email", "desk@riversideframes.com.au");
        kRecord1.set(theirs, "Telephone", "03 6231 0000");
        // The first tolerance is the same before and after, the second goes from "5 " to "7": only
        // the second may reach the file.
        supervisor::SaveBusinessConfiguration(record1, theirs, {"10", "10"}, {"5 ", "7"});
        std::string layout = core::ConfigRecord2;
        kRecord2.set(layout, "TwipsPerLine", "300");
        supervisor::SaveDocumentLayout(core::ConfigRecord2, layout);
        return 0;
    });
    // The other desk has to be finished before the form saves, otherwise it would not be settled
    // which save is the later one.
    ASSERT_EQ(desk.wait(), 0);
    ui.Type(f.Text1(0), "Harbour Frames");
    ui.Type(f.Text1(4), "03 6231 9999"); // the telephone
    ui.ExpectMsgBox("Configuration file has been updated.");
    ui.Click(f.Command1);
    ui.VerifyAllShown();

    std::string expected1 = record1, expected2 = record2;
    kRecord1.set(expected1, "BusinessName", "Harbour Frames");
    kRecord1.set(expected1, "Email", "desk@riversideframes.com.au");
    kRecord1.set(expected1, "Telephone", "03 6231 9999");
    kRecord2.set(expected2, "OverLimitPctLarge", "7");
    kRecord2.set(expected2, "TwipsPerLine", "300");
    EXPECT_EQ(File(), expected1 + expected2);
}

} // namespace
