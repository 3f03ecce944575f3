/*
 * Tests the FrameFormula form, which edits the single 256-byte record of formula.cfg. Box k of
 * Text1 stands for field k of the layout, from 0 to 50; the last field, six spare bytes, has no
 * box and must come through each save unchanged. The layout is checked first, since the other
 * tests build their expected records with it. They cover field widths, a file without a record,
 * merging with another desk's saves, and the keys that move between boxes.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "core/formula_file.h"
#include "core/numbered_files.h"
#include "core/run_state.h"
#include "platform/ui/testing/ui_driver.h"
#include "records/formula.h"
#include "supervisor/screens/FrameFormula.h"
#include "supervisor/tests/supervisor_fixture.h"
#include "testing/child_process.h"

namespace {

using supervisor::FrameFormula;
using ui::testing::UiDriver;

// The length is given because the bytes include a zero, at which a plain C string would end and
// lose the last two.
const std::string kSpare("\x01z\xFF\x00q7", 6);

class FrameFormulaTest : public supervisor_tests::SupervisorTest {
  protected:
    // formula.cfg holding one record: `fields` set, the spare bytes kSpare; the record.
    std::string StoreFormula(std::initializer_list<std::pair<const char*, const char*>> fields) {
        std::string stored = records::Formula.blankRecord();
        for (const auto& [field, value] : fields)
            records::Formula.set(stored, field, value);
        // Set directly by offset: the spare field starts at byte 250 and fills the record to its
        // end.
        stored.replace(250, 6, kSpare);
        folder.writeFile("Formula.cfg", stored);
        return stored;
    }
};

TEST(FormulaLayout, FiftyTwoFieldsTileTheRecordAtTheirOffsets) {
    // Offset and width of every field, in file order.
    const int expected[][2] = {
        {0, 4},    {4, 1},    {5, 2},    {7, 6},    {13, 6},   {19, 6},   {25, 6},   {31, 6},   {37, 6},
        {43, 6},   {49, 6},   {55, 6},   {61, 6},   {67, 6},   {73, 6},   {79, 6},   {85, 6},   {91, 5},
        {96, 4},   {100, 5},  {105, 4},  {109, 5},  {114, 5},  {119, 4},  {123, 5},  {128, 4},  {132, 5},
        {137, 4},  {141, 5},  {146, 4},  {150, 5},  {155, 4},  {159, 5},  {164, 4},  {168, 5},  {173, 4},
        {177, 5},  {182, 4},  {186, 6},  {192, 4},  {196, 6},  {202, 4},  {206, 6},  {212, 4},  {216, 6},
        {222, 4},  {226, 5},  {231, 4},  {235, 5},  {240, 5},  {245, 5},  {250, 6},
    };
    const auto& fields = records::Formula.fields();
    ASSERT_EQ(fields.size(), std::size(expected));
    // Each offset plus its width gives the next offset, from 0 + 4 up to 250 + 6 = 256, so the
    // fields leave no gap and no overlap. An inserted or resized field would move all that follow
    // and make existing files unreadable.
    for (size_t i = 0; i < fields.size(); ++i) {
        SCOPED_TRACE(fields[i].name);
        // The layout counts positions from 1, the table above from 0.
        EXPECT_EQ(fields[i].position - 1, expected[i][0]);
        EXPECT_EQ(fields[i].length, expected[i][1]);
    }
    EXPECT_EQ(records::Formula.recordWidth(), 256);
    EXPECT_FALSE(records::Formula.hasDeletionFlag());
    EXPECT_EQ(fields.front().name, "LabourRate");
    EXPECT_EQ(fields[7].name, "MouldingLabourB");
    EXPECT_EQ(fields.back().name, "FormulaSpare");
}

TEST_F(FrameFormulaTest, SavesEveryBoxAtItsWidthAndPutsTheSpareBytesBack) {
    const std::string stored =
        StoreFormula({{"LabourRate", "75"}, {"MattSalvage", "N"}, {"SpacerDeluxe", "38"}});

    UiDriver ui;
    {
        FrameFormula f;
        ui.Open(f);
        EXPECT_EQ(f.Caption(), "Edit  Task  Formulas");
        // With a record loaded, a box shows the field at its full width, blanks included.
        EXPECT_EQ(f.Text1(0).Text(), "75  ");
        EXPECT_EQ(f.Text1(50).Text(), "38   ");
        EXPECT_EQ(f.Text1(2).Text(), "  ");
        EXPECT_EQ(core::FormulaRecord, stored);

        // The salvage answer is settled when its box is left.
        const std::vector<std::pair<std::string, std::string>> answers = {{"y", "Y"}, {"x", "N"}, {"", "N"}, {"Y", "Y"}};
        for (const auto& [typed, kept] : answers) {
            ui.Type(f.Text1(1), typed);
            ui.Focus(f.Text1(2));
            EXPECT_EQ(f.Text1(1).Text(), kept) << typed;
        }
        // The box takes four characters, so "1234" is what gets stored.
        ui.Type(f.Text1(0), "123456");
        ui.Type(f.Text1(3), "1.5000000"); // the box holds 6
        ui.Type(f.Text1(17), "abc");      // factors are stored as typed
        ui.Type(f.Text1(50), "");
        ui.Click(f.Command1);
        // Saving does not close this form, unlike the Configure form.
        EXPECT_TRUE(f.IsLoaded());
    }

    std::string expected = stored;
    records::Formula.set(expected, "LabourRate", "1234");
    records::Formula.set(expected, "MattSalvage", "Y");
    records::Formula.set(expected, "MattLabourA", "1.5000");
    records::Formula.set(expected, "WetMountA", "abc");
    records::Formula.set(expected, "SpacerDeluxe", "");
    EXPECT_EQ(folder.readFile("Formula.cfg"), expected);
    EXPECT_EQ(folder.readFile("Formula.cfg").substr(250), kSpare);

    // A new form shows what was really stored: "abc" comes back filled to five characters, and the
    // emptied factor as five blanks.
    FrameFormula again;
    ui.Open(again);
    EXPECT_EQ(again.Text1(0).Text(), "1234");
    EXPECT_EQ(again.Text1(3).Text(), "1.5000");
    EXPECT_EQ(again.Text1(17).Text(), "abc  ");
    EXPECT_EQ(again.Text1(50).Text(), "     ");
    ui.Click(again.Command2);
    EXPECT_FALSE(again.IsLoaded());
    EXPECT_EQ(folder.readFile("Formula.cfg"), expected);
}

TEST_F(FrameFormulaTest, AFileWithoutARecordShowsTheFirstBoxesAndIsWrittenWhole) {
    UiDriver ui;
    FrameFormula f;
    ui.Open(f);
    // With no record to load, the salvage box alone starts with a value. The save below stores
    // that "Y" although nobody typed it.
    EXPECT_EQ(f.Text1(1).Text(), "Y");
    for (int k : {0, 2, 17, 50})
        EXPECT_EQ(f.Text1(k).Text(), "") << k;
    // Opening the form must not write a record by itself.
    EXPECT_EQ(folder.readFile("formula.cfg"), "");
    ui.Type(f.Text1(0), "80");
    ui.Click(f.Command1);
    std::string expected = records::Formula.blankRecord();
    records::Formula.set(expected, "LabourRate", "80");
    records::Formula.set(expected, "MattSalvage", "Y");
    EXPECT_EQ(folder.readFile("formula.cfg"), expected);
}

// Another desk saves factors while the form is open: the form's save writes only the boxes it
// changed, keeps the other desk's factors and shows them; a factor both changed holds the later
// save's. A later save without edits there keeps what a third save put in.
TEST_F(FrameFormulaTest, ASaveKeepsTheFactorsAnotherDeskSavedSinceTheFormOpened) {
    const std::string stored =
        StoreFormula({{"LabourRate", "75"}, {"GlassLabourA", "1.2"}, {"SpacerDeluxe", "38"}});
    // Another desk's save of its own edits over what it had loaded.
    auto otherDeskSaves = [&](std::vector<std::pair<const char*, const char*>> edits) {
        table_tests::Child desk([&] {
            core::CloseAllFiles();
            // The record is loaded afresh in the child, because the copy taken over from the test
            // may be older than the file. Since edited starts as a copy of loaded, only the given
            // fields count as this desk's changes.
            core::LoadFormulaRecord();
            const std::string loaded = core::FormulaRecord;
            std::string edited = loaded;
            for (const auto& [field, value] : edits)
                records::Formula.set(edited, field, value);
            core::SaveFormulaRecord(loaded, edited);
            return 0;
        });
        ASSERT_EQ(desk.wait(), 0);
    };

    UiDriver ui;
    FrameFormula f;
    ui.Open(f);
    otherDeskSaves({{"LabourRate", "80"}, {"GlassLabourA", "1.5"}});
    // The rate goes from 75 to the other desk's 80 and then to 90, as this save comes later. The
    // glass factor was not touched here, so 1.5 has to survive although the form still shows 1.2.
    ui.Type(f.Text1(0), "90");
    ui.Type(f.Text1(50), "40");
    ui.Click(f.Command1);

    std::string expected = stored;
    records::Formula.set(expected, "LabourRate", "90");
    records::Formula.set(expected, "GlassLabourA", "1.5");
    records::Formula.set(expected, "SpacerDeluxe", "40");
    EXPECT_EQ(folder.readFile("Formula.cfg"), expected);
    EXPECT_EQ(f.Text1(11).Text(), "1.5   ") << "the other desk's factor is shown";
    EXPECT_EQ(f.Text1(0).Text(), "90");

    // In the second round the form has shown no sign of the new fillet factor, and its own only
    // edit is the salvage answer. The 90 and 40 it saved before must stay as well.
    otherDeskSaves({{"FilletLabourB", "2"}});
    ui.Type(f.Text1(1), "N");
    ui.Click(f.Command1);
    records::Formula.set(expected, "FilletLabourB", "2");
    records::Formula.set(expected, "MattSalvage", "N");
    EXPECT_EQ(folder.readFile("Formula.cfg"), expected);
    EXPECT_EQ(folder.readFile("Formula.cfg").substr(250), kSpare);
}

TEST_F(FrameFormulaTest, ArrowsAndEnterMoveBetweenTheColumns) {
    // Right moves 16 boxes on from 0, 1 and 16 and does nothing from 17 or 50. Left is not its
    // mirror image: 17 goes to 0, 18 and 19 both go to 1, and 16 stays. Up stops at the first box,
    // while Down and Enter leave the last one for the save button.
    struct Case {
        int from;
        int key;
        int to; // -1: the "Sa&ve" button
    } cases[] = {
        {0, ui::vbKeyRight, 16},  {1, ui::vbKeyRight, 17},  {16, ui::vbKeyRight, 32}, {17, ui::vbKeyRight, 17},
        {50, ui::vbKeyRight, 50}, {0, ui::vbKeyLeft, 0},    {16, ui::vbKeyLeft, 16},  {17, ui::vbKeyLeft, 0},
        {18, ui::vbKeyLeft, 1},   {19, ui::vbKeyLeft, 1},   {50, ui::vbKeyLeft, 17},  {0, ui::vbKeyUp, 0},
        {1, ui::vbKeyUp, 0},      {50, ui::vbKeyUp, 49},    {0, ui::vbKeyDown, 1},    {49, ui::vbKeyDown, 50},
        {50, ui::vbKeyDown, -1},  {0, ui::vbKeyReturn, 1},  {16, ui::vbKeyReturn, 17}, {50, ui::vbKeyReturn, -1},
    };
    UiDriver ui;
    FrameFormula f;
    ui.Open(f);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " key " + std::to_string(c.key));
        // Focus is set for every case, so none depends on where the one before ended.
        ui.Focus(f.Text1(c.from));
        ui.PressKey(c.key);
        if (c.to < 0) {
            EXPECT_TRUE(f.Command1.HasFocus());
        } else {
            EXPECT_TRUE(f.Text1(c.to).HasFocus());
        }
    }
    // Esc is "E&xit": the form closes without saving.
    ui.Type(f.Text1(5), "9");
    ui.PressKey(ui::vbKeyEscape);
    EXPECT_FALSE(f.IsLoaded());
    EXPECT_EQ(folder.readFile("formula.cfg"), "");
}

TEST_F(FrameFormulaTest, EnteringABoxSelectsItsText) {
    std::string stored = records::Formula.blankRecord();
    records::Formula.set(stored, "MattLabourB", "6");
    folder.writeFile("formula.cfg", stored);
    UiDriver ui;
    FrameFormula f;
    ui.Open(f);
    ui.Focus(f.Text1(4));
    // The selection covers the filling blanks too, so one key replaces all six characters and
    // leaves "7" with nothing behind it.
    EXPECT_EQ(f.Text1(4).SelText(), "6     ");
    ui.TypeKeys("7");
    EXPECT_EQ(f.Text1(4).Text(), "7");
}

} // namespace
