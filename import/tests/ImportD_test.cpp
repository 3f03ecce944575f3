#include <gtest/gtest.h>

#include <QFontMetrics>

#include <string>
#include <vector>

#include "core/run_state.h"
#include "core/screens/screen_registry.h"
#include "import/screens/ImportD.h"
#include "import/screens/program_start.h"
#include "import/tests/import_fixture.h"
#include "platform/ui/app.h"
#include "platform/ui/testing/ui_driver.h"
#include "platform/ui/text_codec.h"
#include "records/prodmore.h"
#include "records/product.h"
#include "testing/escape_closes.h"

namespace {

using data_import::ImportD;
using ui::testing::UiDriver;

class ImportDTest : public import_tests::ImportTest {
  protected:
    void SetUp() override {
        ImportTest::SetUp();
        ui::SetProgramFolderForTesting(folder.prefix());
    }
    void TearDown() override {
        ui::SetProgramFolderForTesting("");
        ImportTest::TearDown();
    }
};

TEST_F(ImportDTest, AnOptionFillsThePathAndDoItRunsItOverTheFile) {
    Make(records::Product, {testing_support::Record(records::Product, {{"CODE", "ABC123"}})});
    Make(records::Prodmore);
    UiDriver ui;
    ImportD f;
    ui.Open(f);
    // The data folder in use, not a data/ folder beside the program.
    EXPECT_EQ(f.Text1(0).Text(), core::DataFolder);
    EXPECT_NE(core::DataFolder, folder.prefix() + "data/");
    EXPECT_TRUE(f.Option1(0).Value());
    EXPECT_TRUE(ui::Ticked(f.Check1(0)));
    EXPECT_EQ(f.Option1(4).Caption(), "5.  Rep Code && Commission");
    EXPECT_EQ(f.Label9(42).Caption(), "43. Classifi.txt");
    EXPECT_EQ(f.Label9(0).Caption(), "1. usdollar.txt");

    // Option 1 is chosen, but the path still names no file of it.
    ui.ExpectMsgBox("The file name entered for import does not match the name required! ");
    ui.Click(f.Command1);
    ui.VerifyAllShown();

    ui.Click(f.Option1(2));
    EXPECT_EQ(f.Text1(0).Text(), core::DataFolder + "CURSTOCK.TXT");
    ui.ExpectMsgBox("Cannot find the input file specified!!");
    ui.Click(f.Command1);
    ui.VerifyAllShown();

    folder.writeFile("curstock.txt", "Code\tStock\r\nABC123\t12\r\n");
    ui.Type(f.Text1(0), folder.prefix() + "curstock.txt");
    ui.ExpectMsgBox("Operation Complete! 1 line applied");
    ui.Click(f.Command1);
    ui.VerifyAllShown();
    EXPECT_EQ(f.Label5.Caption(), "Line 2 of 2: ABC123\t12");
    EXPECT_EQ(records::Product.get(Stored("Product")[0], "CURSTOCK"), "   12.00");
    EXPECT_EQ(core::Busy, 0);

    // A run whose every line is left out says so.
    folder.writeFile("curstock.txt", "Code\tStock\r\nABC123\t9,95\r\nABC123\t$4.50\r\nNOSUCH\t1\r\n");
    ui.ExpectMsgBox("Operation Complete! 0 lines applied, 1 not found, 2 refused: see NotFound.txt");
    ui.Click(f.Command1);
    ui.VerifyAllShown();
    EXPECT_EQ(records::Product.get(Stored("Product")[0], "CURSTOCK"), "   12.00");

    // The web import is opened by name.
    std::string opened;
    auto previous = core::SetScreenOpener([&](std::string_view name) { opened = name; });
    ui.Click(f.Command3);
    core::SetScreenOpener(previous);
    EXPECT_EQ(opened, "ImportWeb");
}

// A long line in the progress label (a product information cell, or junk) keeps the screen's size:
// the label shows how far the run is and as much of the line as its width holds.
TEST_F(ImportDTest, ALongLineInTheProgressLabelKeepsTheScreensSize) {
    Make(records::Product, {testing_support::Record(records::Product, {{"CODE", "ABC123"}})});
    UiDriver ui;
    ImportD f;
    ui.Open(f);
    const QSize size = f.size();
    const int least = f.minimumSizeHint().width();
    const std::string junk(450, 'W');
    const std::string path =
        folder.writeFile("PRODINFO.TXT", "Code\tInfo\r\nABC123\tframed\r\nX\t" + junk + "\r\n");
    ui.Click(f.Option1(32));
    ui.Type(f.Text1(0), path);
    ui.ExpectMsgBox("Operation Complete! 1 line applied, 1 not found: see NotFound.txt");
    ui.Click(f.Command1);
    ui.VerifyAllShown();
    const std::string shown = f.Label5.Caption();
    EXPECT_EQ(shown.rfind("Line 3 of 3: X\tWWW", 0), 0u) << shown;
    EXPECT_LT(shown.size(), junk.size());
    EXPECT_EQ(shown.back(), '\x85') << "elided"; // the ellipsis
    EXPECT_EQ(f.size(), size);
    EXPECT_EQ(f.minimumSizeHint().width(), least);
    EXPECT_LE(QFontMetrics(f.Label5.widget()->font()).horizontalAdvance(ui::FromAnsi(shown)),
              f.Label5.widget()->width());
    f.Unload();
}

TEST_F(ImportDTest, WhileARunIsGoingOnNothingStartsAndTheScreenDoesNotClose) {
    UiDriver ui;
    ImportD f;
    ui.Open(f);
    core::Busy = 1;
    ui.Click(f.Command1); // no message: nothing was checked
    std::string opened;
    auto previous = core::SetScreenOpener([&](std::string_view name) { opened = name; });
    ui.Click(f.Command3);
    core::SetScreenOpener(previous);
    EXPECT_EQ(opened, "");
    EXPECT_FALSE(f.Unload());
    core::Busy = 0;
    EXPECT_TRUE(f.Unload());
}

// Esc in the import program: the web quote import, opened by name, closes as its exit does; the
// program's window stays, only "E&xit" ends the program.
TEST_F(ImportDTest, EscClosesTheWebImportAndLeavesTheProgramsWindow) {
    data_import::RegisterScreens();
    const testing_support::EscapeOutcome web = testing_support::PressEscapeIn({"ImportWeb"});
    ASSERT_TRUE(web.opened);
    EXPECT_TRUE(web.closed);
    EXPECT_EQ(web.asked, std::vector<std::string>{});
    core::RegisterScreen("ImportWeb", nullptr);

    UiDriver ui;
    ImportD f;
    ui.Open(f);
    ui.PressKey(ui::vbKeyEscape);
    EXPECT_TRUE(f.IsLoaded());
    EXPECT_TRUE(f.isVisible());
    f.Unload();
}

} // namespace
