/*
 * Drives the ConfigInv form and checks what it stores in config1.dat, where the document layout
 * follows a first record of 256 bytes. Expected records are built field by field through the same
 * layout description and compared whole, so a stray change in any other field shows up. A
 * recording printer supplies a known font list. The last two tests run a second desk as a child
 * process that saves while the form is open, and check that the later save merges with it.
 */
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "core/run_state.h"
#include "core/screens/screen_registry.h"
#include "platform/print/printer.h"
#include "platform/print/recording.h"
#include "platform/ui/testing/ui_driver.h"
#include "records/config1.h"
#include "supervisor/configuration_saves.h"
#include "supervisor/screens/ConfigInv.h"
#include "supervisor/tests/supervisor_fixture.h"
#include "testing/child_process.h"

namespace {

using supervisor::ConfigInv;
using ui::testing::UiDriver;
// Fields are read and written by name through this layout, and get returns the full field width
// with its blanks.
const records::Layout& kRecord2 = records::DocumentLayout;

class ConfigInvTest : public supervisor_tests::SupervisorTest {
  protected:
    void SetUp() override {
        SupervisorTest::SetUp();
        // The recording printer offers "Arial", "Arial Narrow", "Courier New" and "Wingdings".
        previousDevice = print::ThePrinter().CurrentDevice();
        // Must be in place before a form opens, because the font lists are filled from the
        // printer's fonts.
        print::ThePrinter().SetDevice(std::make_shared<print::RecordingDevice>());
    }
    void TearDown() override {
        // The printer and the screen opener outlive a test. The opener set in the font test refers
        // to a local vector, so it must not stay behind.
        print::ThePrinter().SetDevice(previousDevice);
        core::SetScreenOpener({});
        SupervisorTest::TearDown();
    }
    // Skips record 1. A file shorter than 256 bytes makes substr throw.
    std::string Record2() const { return folder.readFile("config1.dat").substr(256); }
    void Save(UiDriver& ui, ConfigInv& f) {
        ui.ExpectMsgBox("Configuration saved");
        ui.Click(f.Command1);
        ui.VerifyAllShown();
        // A save leaves the form open, which lets a test save again from the same form.
        EXPECT_TRUE(f.IsLoaded());
    }

    std::shared_ptr<print::Device> previousDevice;
};

TEST_F(ConfigInvTest, AnEmptyFileShowsAndStoresTheProposedLayout) {
    UiDriver ui;
    ConfigInv f;
    ui.Open(f);
    EXPECT_EQ(f.Caption(), "Configure Invoice Form");
    const std::vector<std::string> proposed = {"225", "2000", "200", "200", "20", "10000"};
    // Boxes 16 to 21 are, in order, TwipsPerLine, InvoiceToY, HeadingOffset, ProductLinesY,
    // ProductsPerPage and TotalsY.
    for (int box = 16; box <= 21; ++box) EXPECT_EQ(f.Text1(box).Text(), proposed[box - 16]) << box;
    for (int list : {0, 1}) {
        // The four fonts of the recording printer follow the entry for no font, so index 3 is
        // Courier New.
        ASSERT_EQ(f.Combo1(list).ListCount(), 5);
        EXPECT_EQ(f.Combo1(list).Text(), "Not Soecified!");
        EXPECT_EQ(f.Combo1(list).List(3), "Courier New");
    }
    Save(ui, f);

    // Record 1 is filled out with blanks, never zero bytes.
    EXPECT_EQ(folder.readFile("config1.dat").substr(0, 256), std::string(256, ' '));
    std::string expected = kRecord2.blankRecord();
    // HeadingShow and HeadingAlign hold one character per heading item, counted from 0. The
    // alignment is 0 for left, 1 for centre and 2 for right.
    kRecord2.set(expected, "HeadingShow", "0110000000000000");
    kRecord2.set(expected, "HeadingAlign", "0000000000000000");
    // HeadingRow holds 16 line numbers, each right-aligned in two characters, so item k starts at
    // offset 2 * k.
    kRecord2.set(expected, "HeadingRow", " 0 1 2 0 0 0 0 0 0 0 0 0 0 0 0 0");
    kRecord2.set(expected, "TwipsPerLine", "225");
    kRecord2.set(expected, "InvoiceToY", "2000");
    kRecord2.set(expected, "HeadingOffset", "200");
    kRecord2.set(expected, "ProductLinesY", "200");
    kRecord2.set(expected, "ProductsPerPage", "20");
    kRecord2.set(expected, "TotalsY", "10000");
    EXPECT_EQ(Record2(), expected);
    EXPECT_EQ(f.Check1(1).Value(), ui::vbChecked);
    EXPECT_EQ(f.Text1(2).Text(), "2");
}

TEST_F(ConfigInvTest, TheTickedColumnsResolveToOneAndReopeningShowsWhatWasStored) {
    UiDriver ui;
    {
        ConfigInv f;
        ui.Open(f);
        ui.Click(f.Check1(0));
        ui.Click(f.Check3(0)); // Centre and Right: the right column
        ui.Click(f.Check4(0));
        ui.Type(f.Text1(0), "7");
        ui.Click(f.Check2(3)); // Left alone
        ui.Click(f.Check3(5)); // Centre alone
        ui.Click(f.Check1(1)); // items 1 and 2 print whatever the box says
        ui.Type(f.Text1(1), "0");
        ui.Type(f.Text1(2), "5");
        ui.Type(f.Text1(9), "x");
        ui.Type(f.Text1(18), "abc");
        ui.Type(f.Text1(21), "0");
        ui.Pick(f.Combo1(1), 3);
        Save(ui, f);
    }
    const std::string saved = Record2();
    EXPECT_EQ(kRecord2.get(saved, "HeadingShow"), "1110000000000000");
    EXPECT_EQ(kRecord2.get(saved, "HeadingAlign"), "2000010000000000");
    EXPECT_EQ(kRecord2.get(saved, "HeadingRow"), " 7 1 5 0 0 0 0 0 0 0 0 0 0 0 0 0");
    // The position boxes are stored as typed, padded to the field; they are not checked for being
    // numbers.
    EXPECT_EQ(kRecord2.get(saved, "HeadingOffset"), "abc ");
    EXPECT_EQ(kRecord2.get(saved, "TotalsY"), "0    ");
    EXPECT_EQ(kRecord2.get(saved, "InvoiceFont"), std::string(40, ' '));
    EXPECT_EQ(kRecord2.get(saved, "ProductFont"), "Courier New" + std::string(29, ' '));

    ConfigInv again;
    ui.Open(again);
    EXPECT_EQ(again.Check1(0).Value(), ui::vbChecked);
    // Only the resolved column comes back: item 0 had both Centre and Right ticked and now shows
    // Right alone.
    EXPECT_EQ(again.Check2(0).Value(), ui::vbUnchecked);
    EXPECT_EQ(again.Check3(0).Value(), ui::vbUnchecked);
    EXPECT_EQ(again.Check4(0).Value(), ui::vbChecked);
    EXPECT_EQ(again.Check2(3).Value(), ui::vbChecked);
    EXPECT_EQ(again.Check3(5).Value(), ui::vbChecked);
    EXPECT_EQ(again.Text1(0).Text(), "7");
    EXPECT_EQ(again.Text1(9).Text(), "0");
    // A position that reads as 0 shows its proposed value again.
    EXPECT_EQ(again.Text1(18).Text(), "200");
    EXPECT_EQ(again.Text1(21).Text(), "10000");
    EXPECT_EQ(again.Combo1(1).Text(), "Courier New");
    EXPECT_EQ(again.Combo1(0).Text(), "Not Soecified!");
}

TEST_F(ConfigInvTest, AnUnchangedSaveKeepsEveryByteAndRecordOne) {
    std::string record1(256, '\x07');
    std::string record2 = kRecord2.blankRecord();
    // Gives neighbouring bytes different values, 11, 84, 157 and so on, so that a byte rewritten
    // outside the named fields would be noticed.
    for (size_t i = 0; i < record2.size(); ++i) record2[i] = static_cast<char>((i * 73 + 11) % 256);
    kRecord2.set(record2, "HeadingShow", "1110100000000011");
    kRecord2.set(record2, "HeadingAlign", "0120000000000002");
    kRecord2.set(record2, "HeadingRow", " 0 1 21011 0 0 0 0 0 0 0 0 0 0 0");
    kRecord2.set(record2, "InvoiceToY", "1900");
    kRecord2.set(record2, "TwipsPerLine", "240 ");
    kRecord2.set(record2, "HeadingOffset", "150 ");
    kRecord2.set(record2, "ProductLinesY", "3000");
    kRecord2.set(record2, "ProductsPerPage", "18");
    kRecord2.set(record2, "InvoiceFont", "Arial Narrow");
    kRecord2.set(record2, "ProductFont", "");
    kRecord2.set(record2, "TotalsY", "9500 ");
    folder.writeFile("config1.dat", record1 + record2);

    UiDriver ui;
    ConfigInv f;
    ui.Open(f);
    // The trailing blank is shown as stored, so saving the box unchanged gives the same bytes
    // back.
    EXPECT_EQ(f.Text1(16).Text(), "240 ");
    EXPECT_EQ(f.Text1(4).Text(), "11");
    EXPECT_EQ(f.Combo1(0).Text(), "Arial Narrow");
    Save(ui, f);
    // The second save starts from the state the first one left, and must not change the file
    // either.
    Save(ui, f);
    EXPECT_EQ(folder.readFile("config1.dat"), record1 + record2);
}

TEST_F(ConfigInvTest, AFontThePrinterDoesNotOfferIsDroppedAndF2SavesEscCloses) {
    std::string record2 = kRecord2.blankRecord();
    // Both stored names have blanks around or before them, and Arial is still found. The
    // lower-case spelling is what keeps this one from matching Courier New.
    kRecord2.set(record2, "InvoiceFont", "  courier new");
    kRecord2.set(record2, "ProductFont", " Arial ");
    folder.writeFile("config1.dat", std::string(256, ' ') + record2);
    std::vector<std::string> opened;
    // Records the name of each screen asked for instead of opening it.
    core::SetScreenOpener([&](std::string_view name) { opened.emplace_back(name); });

    UiDriver ui;
    ConfigInv f;
    ui.Open(f);
    EXPECT_EQ(f.Combo1(0).Text(), "Not Soecified!");
    EXPECT_EQ(f.Combo1(1).Text(), "Arial");
    ui.Focus(f.Text1(16));
    ui.PressKey(ui::vbKeyF1);
    EXPECT_EQ(opened, std::vector<std::string>{"CustSrch"});
    ui.ExpectMsgBox("Configuration saved");
    ui.PressKey(ui::vbKeyF2);
    ui.VerifyAllShown();
    // The unmatched font is lost on a save even though nobody touched the list: the field becomes
    // blank.
    EXPECT_EQ(kRecord2.get(Record2(), "InvoiceFont"), std::string(40, ' '));
    EXPECT_EQ(kRecord2.get(Record2(), "ProductFont"), "Arial" + std::string(35, ' '));

    const std::string before = folder.readFile("config1.dat");
    // The typed 999 must be gone after Esc, with the file as it was before.
    ui.Type(f.Text1(16), "999");
    ui.PressKey(ui::vbKeyEscape);
    EXPECT_FALSE(f.IsLoaded());
    EXPECT_EQ(folder.readFile("config1.dat"), before);
}

// Another desk saves a layout and the tolerances while the form is open: this desk's save writes
// the position it changed and keeps the other desk's; a later save keeps them too.
TEST_F(ConfigInvTest, ASaveKeepsWhatAnotherDeskSavedSinceTheFormOpened) {
    std::string record2 = kRecord2.blankRecord();
    kRecord2.set(record2, "TwipsPerLine", "225");
    kRecord2.set(record2, "TotalsY", "10000");
    kRecord2.set(record2, "ProductsPerPage", "20");
    folder.writeFile("config1.dat", std::string(256, ' ') + record2);
    UiDriver ui;
    ConfigInv f;
    ui.Open(f);
    Save(ui, f); // the proposed layout written whole
    std::string expected = Record2();

    // The other desk is a separate process, and it closes the files before saving its own changes.
    table_tests::Child desk([&] {
        core::CloseAllFiles();
        std::string theirs = expected;
        kRecord2.set(theirs, "TwipsPerLine", "300");
        // The first argument is the layout as that desk loaded it and the second as it edited it;
        // only their difference, TwipsPerLine, is its change.
        supervisor::SaveDocumentLayout(expected, theirs);
        // Record 1 is passed twice alike, so it carries no change. The 15 arrives in record 2 as
        // OverLimitPctSmall.
        supervisor::SaveBusinessConfiguration(std::string(256, ' '), std::string(256, ' '), {"", "15"},
                                              {"", ""});
        return 0;
    });
    // The other desk has finished before this one types, so the order of the two saves is fixed.
    ASSERT_EQ(desk.wait(), 0);
    ui.Type(f.Text1(21), "9000");
    Save(ui, f);
    kRecord2.set(expected, "TwipsPerLine", "300");
    kRecord2.set(expected, "OverLimitPctSmall", "15");
    kRecord2.set(expected, "TotalsY", "9000");
    EXPECT_EQ(Record2(), expected);
    // A second save from the same form must not bring back the 225 it was opened with.
    ui.Type(f.Text1(20), "25");
    Save(ui, f);
    kRecord2.set(expected, "ProductsPerPage", "25");
    EXPECT_EQ(Record2(), expected);
}

// The layout open at two desks: each unticks a different heading item, moves another to another
// column or line; each save keeps what the other saved, item by item, and where both changed one
// item's line the later save holds.
TEST_F(ConfigInvTest, TwoDesksChangingDifferentHeadingItemsKeepBoth) {
    UiDriver ui;
    ConfigInv f;
    ui.Open(f);
    // Items 1 and 2 are already ticked by the proposed layout, so these clicks tick the other six.
    for (int k : {3, 4, 5, 6, 8, 12})
        ui.Click(f.Check1(k));
    Save(ui, f); // items 1, 2, 3, 4, 5, 6, 8 and 12 printed
    std::string expected = Record2();
    ASSERT_EQ(kRecord2.get(expected, "HeadingShow"), "0111111010001000");

    table_tests::Child desk([&] {
        core::CloseAllFiles();
        std::string theirs = expected;
        std::string show = kRecord2.get(theirs, "HeadingShow"), align = kRecord2.get(theirs, "HeadingAlign"),
                    rows = kRecord2.get(theirs, "HeadingRow");
        // Each edit touches the characters of one item only, since the merge under test works item
        // by item and not on whole fields.
        show[5] = '0';                 // item 5 unticked
        align[8] = '2';                // item 8 to the right
        rows.replace(2 * 12, 2, " 9"); // item 12 on line 9
        kRecord2.set(theirs, "HeadingShow", show);
        kRecord2.set(theirs, "HeadingAlign", align);
        kRecord2.set(theirs, "HeadingRow", rows);
        supervisor::SaveDocumentLayout(expected, theirs);
        return 0;
    });
    ASSERT_EQ(desk.wait(), 0);
    ui.Click(f.Check1(3));      // item 3 unticked
    ui.Click(f.Check3(6));      // item 6 centred
    ui.Type(f.Text1(12), "4");  // item 12 on line 4, after the other desk's 9
    ui.Type(f.Text1(13), "11"); // item 13 on line 11
    Save(ui, f);
    // Item 3 is off from this desk and item 5 from the other. Below, item 6 is centred here and
    // item 8 set right there.
    EXPECT_EQ(kRecord2.get(Record2(), "HeadingShow"), "0110101010001000");
    EXPECT_EQ(kRecord2.get(Record2(), "HeadingAlign"), "0000001020000000");
    // Item 12 shows 4, the later save, and not the other desk's 9. Item 13 follows at once as 11.
    EXPECT_EQ(kRecord2.get(Record2(), "HeadingRow"), " 0 1 2 0 0 0 0 0 0 0 0 0 411 0 0");
    // Field positions count from 1 and the grid takes 16 * 2 = 32 characters, so this is the
    // zero-based offset of the first byte after it.
    EXPECT_EQ(Record2().substr(kRecord2.field("HeadingRow").position + 32 - 1),
              expected.substr(kRecord2.field("HeadingRow").position + 32 - 1))
        << "the fields after the grid as they were";
}

} // namespace
