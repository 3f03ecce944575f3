// The web-quote screen: its folder and file lists, and the import of the file clicked.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "import/screens/ImportWeb.h"
#include "import/tests/web_quotes_fixture.h"
#include "platform/ui/testing/ui_driver.h"

namespace {

using WebQuotesTest = import_tests::WebQuotesTest;

// Walks the screen as a user would: the lists open on the data folder, move to a subfolder, and
// the file clicked there is imported. The text file beside it must not be listed.
TEST_F(WebQuotesTest, TheScreenListsCsvFilesAndImportsTheOneClicked) {
    std::filesystem::create_directories(folder.path() / "shop");
    folder.writeFile("shop/A.CSV", "1,20261201,ORD1,WEBSITE,P1,2,10.50\n");
    folder.writeFile("shop/notes.txt", "not an order file");
    folder.writeFile("WEBORDERS.CSV", "");
    ui::testing::UiDriver ui;
    data_import::ImportWeb f;
    ui.Open(f);
    EXPECT_EQ(f.Label1(0).Caption(), "");
    // The lists start at the data folder in use, and show which folder they are in.
    const std::string dataFolder = folder.prefix().substr(0, folder.prefix().size() - 1);
    // The fixture's prefix ends in a slash and the folder list's path does not, so the last
    // character was cut off for the comparison.
    EXPECT_EQ(f.Dir1.Path(), dataFolder);
    EXPECT_EQ(f.Label3.Caption(), dataFolder);
    ASSERT_EQ(f.File1.ListCount(), 1);
    EXPECT_EQ(f.File1.List(0), "WEBORDERS.CSV");
    f.Dir1.SetPath(folder.prefix() + "shop");
    EXPECT_EQ(f.Label3.Caption(), folder.prefix() + "shop");
    ASSERT_EQ(f.File1.ListCount(), 1);
    EXPECT_EQ(f.File1.List(0), "A.CSV");
    // Selecting by index counts as a click, which fills in the path.
    f.File1.SetListIndex(0);
    EXPECT_EQ(f.Label1(0).Caption(), folder.prefix() + "shop/A.CSV");
    ui.ExpectMsgBox("File Imported! 1 Quotes added!");
    ui.Click(f.Command1);
    ui.VerifyAllShown();
    // The screen has closed itself, but f still exists, so its list can be read.
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(f.List1.ListCount(), 1);
    EXPECT_EQ(f.List1.List(0), "P1          2     10.50");
    EXPECT_EQ(Stored("Quote").size(), 1u);
}

// With no file clicked the path is empty; the message must leave the screen open for another
// choice.
TEST_F(WebQuotesTest, DoItWithoutAFileSaysSo) {
    ui::testing::UiDriver ui;
    data_import::ImportWeb f;
    ui.Open(f);
    ui.ExpectMsgBox("No file selected!");
    ui.Click(f.Command1);
    ui.VerifyAllShown();
    EXPECT_TRUE(f.isVisible());
    f.Unload();
}

} // namespace
