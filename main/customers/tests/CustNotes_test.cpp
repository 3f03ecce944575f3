/*
 * Drives the notes screen against a temporary data folder and checks the files left on disk. A
 * typical test sets core::NotesKey, opens the form, types through the driver and closes it, since
 * the note is saved on closing; Edit bundles these steps. Other tests change the file behind the
 * open screen, put a folder in its place or use a key holding a path separator. File contents are
 * compared whole, line ends included.
 */
#include "main/customers/screens/CustNotes.h"

#include <algorithm>
#include <filesystem>

#include "core/notes_files.h"
#include "core/numbered_files.h"
#include "core/update_lock.h"
#include "customer_screen_fixture.h"
#include "platform/ui/testing/ui_driver.h"
#include "platform/ui/vb.h"
#include "testing/temp_data_folder.h"

using ui::testing::UiDriver;

namespace {

class Notes : public customer_tests::CustomerTest {
  protected:
    // Asks for the name exactly as spelt, so that on a case-sensitive file system two spellings
    // are told apart.
    bool Exists(const std::string& name) const { return std::filesystem::exists(folder.path() / name); }
    // Opens the screen on `key`, types the lines unless there are none, closes it with "E&xit".
    void Edit(const std::string& key, std::vector<std::string> lines) {
        // Set before the form opens, because the note is fetched at that point.
        core::NotesKey = key;
        customers::CustNotes f;
        ui.Open(f);
        customer_tests::TypeLines(ui, f.Text1, lines);
        ui.Click(f.Command1);
        EXPECT_FALSE(f.IsLoaded());
    }

    UiDriver ui;
};

TEST_F(Notes, TwoLinesAreStoredEachEndedByCrLf) {
    Edit("000123", {"Ring before delivery", "Gate code 4711"});
    EXPECT_EQ(folder.readFile("000123.txt"), "Ring before delivery\r\nGate code 4711\r\n");

    // Shown again without an extra empty line, and left byte for byte as it was when only read.
    core::NotesKey = "000123";
    customers::CustNotes f;
    ui.Open(f);
    EXPECT_EQ(f.Text1.Text(), "Ring before delivery\r\nGate code 4711");
    // Closed by the window this time and not by the button; this way out must leave the file
    // untouched too.
    ui.CloseWindow(f);
    EXPECT_FALSE(f.IsLoaded());
    EXPECT_EQ(folder.readFile("000123.txt"), "Ring before delivery\r\nGate code 4711\r\n");
}

TEST_F(Notes, OnlyLookingLeavesANoteSavedMeanwhileElsewhere) {
    folder.writeFile("000123.txt", "first\r\n");
    core::NotesKey = "000123";
    customers::CustNotes f;
    ui.Open(f);
    // Written after the form has loaded "first". A screen that saved without looking for changes
    // would put that old text back.
    folder.writeFile("000123.txt", "saved at another desk\r\n");
    ui.Click(f.Command1);
    EXPECT_EQ(folder.readFile("000123.txt"), "saved at another desk\r\n");
}

TEST_F(Notes, ANoteRemovedInAnUpdateThatIsUndoneIsBack) {
    folder.writeFile("000123.txt", "old note\r\n");
    core::LockUpdates();
    EXPECT_TRUE(core::DeleteNotesFile("000123"));
    EXPECT_FALSE(Exists("000123.txt"));
    // The lock is still held here, without the CloseFile that ends a finished update, so the
    // deletion counts as part of an unfinished one and is taken back.
    core::CloseAllFiles(); // the program ends in the middle of the update
    EXPECT_EQ(folder.readFile("000123.txt"), "old note\r\n");
}

TEST_F(Notes, EmptyingDeletesTheFileAndAnEmptyBoxCreatesNone) {
    folder.writeFile("000123.txt", "old note\r\n");
    // A list with one empty line empties the box, while an empty list types nothing at all. The
    // first has to remove the file, the second must not create one.
    Edit("000123", {""});
    EXPECT_FALSE(Exists("000123.txt"));
    Edit("000123", {});
    EXPECT_FALSE(Exists("000123.txt"));
}

TEST_F(Notes, FileIsFoundWhateverTheCaseOfItsName) {
    folder.writeFile("q00000077.TXT", "Quoted with oak frame\r\n");
    Edit("Q00000077", {"Quoted with walnut frame"});
    // The note goes back into the file under its existing spelling. A second file spelt like the
    // key would leave two notes for one quote.
    EXPECT_EQ(folder.readFile("q00000077.TXT"), "Quoted with walnut frame\r\n");
    EXPECT_FALSE(Exists("Q00000077.txt"));
    Edit("Q00000077", {""});
    EXPECT_FALSE(Exists("q00000077.TXT"));
}

TEST_F(Notes, SupplierAndCustomerOfOneCodeHaveTheirOwnFiles) {
    Edit("000123", {"customer note"});
    // The flag makes the same code lead to a name with an S added, 000123S.txt, so neither note
    // overwrites the other.
    core::SupplierNotes = 1;
    Edit("000123", {"supplier note"});
    EXPECT_EQ(folder.readFile("000123.txt"), "customer note\r\n");
    EXPECT_EQ(folder.readFile("000123S.txt"), "supplier note\r\n");
}

TEST_F(Notes, CaptionNamesTheOwner) {
    // The first letter of the key picks the caption and is cut from the number shown: V00001234
    // gives "Invoice 00001234 Notes". For a plain code the supplier flag decides.
    struct Case {
        std::string key;
        int supplier;
        std::string caption;
    } cases[] = {
        {"000123", 0, "Customer Notes"},
        {"V00001234", 0, "Invoice 00001234 Notes"},
        {"Q00000077", 0, "Quote 00000077 Notes"},
        {"000123", 1, "Supplier Notes"},
    };
    for (const auto& c : cases) {
        core::NotesKey = c.key;
        core::SupplierNotes = c.supplier;
        customers::CustNotes f;
        ui.Open(f);
        EXPECT_EQ(f.Caption(), c.caption) << c.key;
        ui.Click(f.Command1);
    }
}

// A code read from a record that holds a path separator names no notes file: nothing is read,
// written or removed where it would lead (here a folder outside, through a link), and the log says so.
TEST_F(Notes, ACodeLeadingOutOfTheDataFolderNamesNoNotesFile) {
    testing_support::TempDataFolder outside;
    outside.writeFile("x.txt", "beside the data folder\r\n");
    // The link makes sub/x.txt lead to a file that really exists. Without it the empty results
    // below would prove nothing, as there would be nothing to read.
    std::filesystem::create_directory_symlink(outside.path(), folder.path() / "sub");
    EXPECT_EQ(core::NotesFileName("sub/x"), "");
    EXPECT_EQ(core::ReadNotesFile("sub/x"), "");
    core::NotesKey = "sub/x";
    {
        customers::CustNotes f;
        ui.Open(f);
        EXPECT_EQ(f.Text1.Text(), "");
        ui.Type(f.Text1, "typed");
        // The typed text forces an attempt to save, and the answer Yes gives it up so that the
        // form can close.
        ui.ExpectMsgBox("The notes could not be saved to sub/x.txt!  Close without saving?", ui::vbYes);
        ui.Click(f.Command1);
        ui.VerifyAllShown();
    }
    // Reports success although nothing is removed: no notes file belongs to such a key, so none is
    // left over.
    EXPECT_TRUE(core::DeleteNotesFile("sub/x"));
    EXPECT_EQ(outside.readFile("x.txt"), "beside the data folder\r\n");
    const std::string log = folder.readFile("TableRepair.log");
    EXPECT_NE(
        log.find(
            "notes: \"sub/x.txt\" refused: a code holding a path separator names no file of the data folder"),
        std::string::npos)
        << log;
}

TEST_F(Notes, NoteThatCannotBeWrittenStaysOnTheScreenUnlessGivenUp) {
    // A folder where the note's file should be makes every write fail.
    std::filesystem::create_directory(folder.path() / "000123.txt");
    core::NotesKey = "000123";
    {
        customers::CustNotes f;
        ui.Open(f);
        ui.Type(f.Text1, "important");
        ui.ExpectMsgBoxContaining("could not be saved", ui::vbNo);
        ui.Click(f.Command1);
        ui.VerifyAllShown();
        // After No the form stays open with its text. The second click shows that the question
        // comes again and that Yes then closes the form.
        EXPECT_TRUE(f.IsLoaded());
        EXPECT_EQ(f.Text1.Text(), "important");
        ui.ExpectMsgBoxContaining("could not be saved", ui::vbYes);
        ui.Click(f.Command1);
        EXPECT_FALSE(f.IsLoaded());
    }
    EXPECT_TRUE(std::filesystem::is_directory(folder.path() / "000123.txt"));
    // No file left behind: the note's folder, the update lock's file and the refusal's log alone.
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
        left.push_back(entry.path().filename().string());
    // Directory iteration has no fixed order, so the names are sorted before they are compared.
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"000123.txt", "TableRepair.log", "Update.tst"}))
        << "no file left behind";
    EXPECT_NE(
        folder.readFile("TableRepair.log").find("000123.txt: refused: a directory stands under the name"),
        std::string::npos);
}

} // namespace
