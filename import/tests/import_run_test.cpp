/*
 * Runs imports against tables and text files in a temporary data folder and checks what they leave
 * behind: stored records, NotFound.txt, the reasons list, the outcome counts and the end message.
 * The first test calls CheckImport alone, which judges the name, the modes and the file while no
 * table is open. The others make the product table, run an import under an option number and read
 * the tables back. They cover line parsing, list files that are blocked, character sets and the
 * update lock shared with other desks. Several expect a null main slot after the run, so a run
 * must close its tables however it ends.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/formats.h"
#include "core/table_access.h"
#include "core/tests/other_desk.h"
#include "core/update_lock.h"
#include "import/import_file.h"
#include "import/import_run.h"
#include "import/tests/import_fixture.h"
#include "records/layout.h"
#include "records/prodmore.h"
#include "records/product.h"

namespace {

using data_import::CheckImport;
using data_import::EndMessage;
using data_import::RunOutcome;
using testing_support::Record;

// Adds a small product table to the shared import fixture. Tests address its records by position,
// so the order in which MakeProducts lists them matters.
class ImportRunTest : public import_tests::ImportTest {
  protected:
    // The stock is given as stored text, right-aligned in 8 characters such as "    5.00", so a
    // record built here can be compared whole with one read back after a run.
    static std::string Product(const std::string& code, const std::string& stock) {
        return Record(records::Product, {{"CODE", code}, {"DESCRIPTIN", "Product " + code}, {"CURSTOCK", stock}});
    }
    // Gives ABC123, XY9 and B as records 0, 1 and 2; the tests index Stored("Product") by these
    // numbers. Prodmore is made with no records. Calling it again resets the stock between the
    // cases of a loop.
    void MakeProducts() {
        Make(records::Product, {Product("ABC123", "    5.00"), Product("XY9", "    1.00"), Product("B", "    2.00")});
        Make(records::Prodmore);
    }
};

TEST_F(ImportRunTest, TheNameModesAndFileAreCheckedBeforeAnythingIsOpened) {
    // Stands in for the list of an earlier run. A check by itself must leave it alone, which the
    // end of the test confirms.
    folder.writeFile("NotFound.txt", "earlier run\r\n");
    std::filesystem::create_directories(folder.path() / "in");
    folder.writeFile("in/curstock.txt", "Code\tStock\r\n");
    folder.writeFile("in/PURCHORD.TXT", "Order\tCode\tQty\r\n");
    const std::string in = folder.prefix() + "in/";
    // The name is judged before the file is looked for: "curstock.txt.bak" does not exist, yet it
    // gets this message and not "Cannot find". The trailing blank belongs to the text, since
    // messages are compared exactly.
    const std::string wrongName = "The file name entered for import does not match the name required! ";
    struct Case {
        int option;
        std::string path;
        // For option 7 the values 0 and 1 pass while 2 and 3 are refused as incompatible, although
        // the file itself is there and rightly named.
        int modes;
        std::string message;
    } cases[] = {
        {3, in + "curstock.txt", 1, ""},
        {3, "  " + in + "CurStock.TXT  ", 0, ""}, // found whatever the case of its name
        {3, in + "curstock.txt.bak", 1, wrongName},
        {3, "curstock.tx", 1, wrongName},
        {3, folder.prefix(), 1, wrongName},
        {1, in + "curstock.txt", 1, wrongName},
        {3, folder.prefix() + "gone/CURSTOCK.TXT", 1, "Cannot find the input file specified!!"},
        {3, folder.prefix() + "in/CURSTOCK.TXT/", 1, wrongName},
        {7, in + "purchord.txt", 2, "Incompatible options specified!!"},
        {7, in + "purchord.txt", 3, "Incompatible options specified!!"},
        {7, in + "purchord.txt", 0, ""},
        {7, in + "purchord.txt", 1, ""},
    };
    for (const auto& c : cases) {
        // Receives the path of the file as it stands on disk. With "CurStock.TXT" asked for and
        // "curstock.txt" stored, a file system that minds case could not open the typed name, so
        // an accepted case must yield a path that exists.
        std::string found;
        EXPECT_EQ(CheckImport(c.option, c.path, c.modes, found), c.message) << c.path;
        if (c.message.empty()) {
            EXPECT_TRUE(std::filesystem::is_regular_file(found)) << found;
        }
    }
    EXPECT_EQ(NotFoundText(), "earlier run\r\n");
    EXPECT_EQ(core::Slot(data_import::kMainSlot), nullptr);
}

TEST_F(ImportRunTest, CurrentStockIsSetByCodeAndUnknownCodesGoToNotFoundByteForByte) {
    const std::vector<std::string> lineEnds = {"\r\n", "\n", "\r"};
    // Each of the three line ends is tried with and without one after the last line, six runs in
    // all, and the expected results are the same for each.
    for (const std::string& end : lineEnds) {
        for (bool finalEnd : {true, false}) {
            SCOPED_TRACE("line end " + std::to_string(end.size()) + (finalEnd ? " with final end" : " without"));
            MakeProducts();
            // Text that must be gone afterwards: a run starts its list afresh and does not append
            // to an earlier one.
            folder.writeFile("NotFound.txt", "old contents\r\n");
            // Eleven lines, heading included. The data lines are chosen so that each way of
            // leaving a line out occurs, with three good lines among them (ABC123, XY9 and B) to
            // show that a bad line does not stop the run.
            const std::string lines[] = {
                "Code\tStock",          // heading
                "ABC123\t12",           // found
                "abc123\t7",            // the stored code is in capitals
                "   XY9  \t 3.456 ",    // leading blanks of the code dropped
                "",                     // blank lines are passed over
                "   ",                  //
                "\t99",                 // blank code: passed over
                "NOSUCH\t1\xE9",        // a bad number: refused whatever the code
                "B\t-2",                //
                "TOOLONGCODE\t1",       // longer than a product code: never cut to another product
                "B no tab",             // no TAB
            };
            std::string file;
            // The last line gets an end only when finalEnd is set. Either way 11 lines are
            // counted, so a final line end does not open a twelfth, empty line.
            for (size_t i = 0; i < std::size(lines); ++i)
                file += lines[i] + ((i + 1 < std::size(lines) || finalEnd) ? end : "");
            const RunOutcome outcome = Run(3, file);
            EXPECT_EQ(outcome.kind, RunOutcome::Complete);
            EXPECT_EQ(outcome.lines, 11);
            const auto stored = Stored("Product");
            // Values are stored with two decimals, right-aligned in 8 characters: 12 becomes "
            // 12.00", 3.456 is rounded to "    3.46", and a negative stock is accepted.
            EXPECT_EQ(records::Product.get(stored[0], "CURSTOCK"), "   12.00");
            EXPECT_EQ(records::Product.get(stored[1], "CURSTOCK"), "    3.46");
            EXPECT_EQ(records::Product.get(stored[2], "CURSTOCK"), "   -2.00");
            // Compares the whole record, so a write that touched a field other than CURSTOCK would
            // show.
            EXPECT_EQ(stored[0], Product("ABC123", "   12.00"));
            // The text of each line is kept byte for byte, even the lone \xE9, but its end is
            // written as CR LF whatever the input used. The line without a product code is missing
            // here; it is told only in the reasons list.
            EXPECT_EQ(NotFoundText(), "abc123\t7\r\nNOSUCH\t1\xE9\r\nTOOLONGCODE\t1\r\nB no tab\r\n");
            // Each line left out, numbered as it stands in the file, heading and blank lines counted;
            // and the line applied with a value rounded.
            EXPECT_EQ(ReasonsText(),
                      "CURSTOCK.TXT\t3\tproduct not found\t\"abc123\t7\"\r\n"
                      "CURSTOCK.TXT\t4\twarning: the value 3.456 rounded to 3.46\t\"   XY9  \t 3.456 \"\r\n"
                      "CURSTOCK.TXT\t7\tno product code, passed over\t\"\t99\"\r\n"
                      "CURSTOCK.TXT\t8\tthe value is not a plain number\t\"NOSUCH\t1\xE9\"\r\n"
                      "CURSTOCK.TXT\t10\tproduct code longer than 9 characters\t\"TOOLONGCODE\t1\"\r\n"
                      "CURSTOCK.TXT\t11\tno TAB after the key\t\"B no tab\"\r\n");
            // The counts split the lines by fate: abc123 is not found; NOSUCH, TOOLONGCODE and "B
            // no tab" are refused; the line with a blank code is passed over. Wholly blank lines
            // and the heading appear in no count. XY9 counts both as applied and as a warning.
            EXPECT_EQ(outcome.applied, 3);
            EXPECT_EQ(EndMessage(outcome), "Operation Complete! 3 lines applied, 1 not found, 3 refused, 1 "
                                           "passed over, 1 warning: see NotFound.txt");
            // A stock import must not add records to the companion table.
            EXPECT_TRUE(Stored("prodmore").empty());
            EXPECT_EQ(core::Slot(data_import::kMainSlot), nullptr); // tables closed
        }
    }
}

TEST_F(ImportRunTest, AHeadingOnlyFileChangesNothingAndEmptiesNotFound) {
    MakeProducts();
    const auto before = Stored("Product");
    // The case differs from the usual NotFound.txt on purpose. The run must empty the file that is
    // already there, not create a second one beside it where file names are case-sensitive.
    folder.writeFile("notfound.TXT", "from an earlier run\r\n");
    folder.writeFile("NotFound-Reasons.txt", "from an earlier run\r\n");
    // A byte-order mark is dropped; a heading-only file reads one line.
    const RunOutcome outcome = Run(3, "\xEF\xBB\xBF" "Code\tStock\r\n");
    EXPECT_EQ(outcome.kind, RunOutcome::Complete);
    EXPECT_EQ(outcome.lines, 1);
    EXPECT_EQ(Stored("Product"), before);
    EXPECT_EQ(folder.readFile("notfound.TXT"), "");
    EXPECT_EQ(folder.readFile("NotFound-Reasons.txt"), "");
    // With no line left out and no warning, the message ends after the applied count and points to
    // no list.
    EXPECT_EQ(EndMessage(outcome), "Operation Complete! 0 lines applied");
}

// A list of the run taken by a link or a directory: the run imports nothing, and says what stands
// there.
TEST_F(ImportRunTest, AListTakenByALinkOrADirectoryIsToldByWhatStandsThere) {
    // A second folder holds the target of the link, so that anything written through the link
    // would be seen outside the data folder.
    testing_support::TempDataFolder outside;
    const std::string target = outside.writeFile("target", "outside the data folder");
    struct Case {
        const char* name;
        // True puts a symbolic link under the name, false a directory; the wording of the expected
        // message follows from it.
        bool link;
    } cases[] = {{"NotFound.txt", true}, {"NotFound-reasons.txt", false}, {"ImportProgress.dat", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MakeProducts();
        const auto before = Stored("Product");
        // Clears all three names so that just the one under test is blocked. Removing a symbolic
        // link removes the link and not its target, and a name that is absent is no error.
        for (const auto& other : cases)
            std::filesystem::remove(folder.path() / other.name);
        if (c.link)
            std::filesystem::create_symlink(target, folder.path() / c.name);
        else
            std::filesystem::create_directory(folder.path() / c.name);
        const RunOutcome outcome = Run(3, "Code\tStock\r\nABC123\t5\r\n");
        EXPECT_EQ(EndMessage(outcome), "Could Not Open " + std::string(c.name) + ": " +
                                           (c.link ? "a symbolic link" : "a directory") + " stands under " +
                                           c.name + ", where only a plain file is used");
        EXPECT_EQ(Stored("Product"), before);
    }
    // The target keeps its text, so the list was neither emptied nor written through the link.
    EXPECT_EQ(outside.readFile("target"), "outside the data folder");
}

// NotFound-reasons.txt writes each line in one character set, that of the lines NotFound.txt keeps:
// a reason (made in the tables' code page) beside a line of a UTF-8 file is UTF-8 as well.
TEST_F(ImportRunTest, EachReasonLineIsInTheCharacterSetOfItsFile) {
    // The same euro sign as three UTF-8 bytes and as the single Windows-1252 byte; the length
    // tells the two apart in the trace.
    for (const std::string euro : {"\xE2\x82\xAC", "\x80"}) {
        SCOPED_TRACE(euro.size() == 1 ? "Windows-1252" : "UTF-8");
        MakeProducts();
        const std::string line = "ABC123\t" + euro + "3.50";
        Run(2, "Code\tCost\r\n" + line + "\r\n");
        EXPECT_EQ(NotFoundText(), line + "\r\n");
        // The sign occurs twice in the expected row, in the reason and in the quoted line, and
        // both must have the bytes of the input file. A mix would leave a row that no single
        // character set can read.
        EXPECT_EQ(ReasonsText(), "UNITCOST.TXT\t2\tthe value " + euro +
                                     "3.50 is not a plain number: it has a currency "
                                     "sign\t\"" +
                                     line + "\"\r\n");
    }
}

TEST_F(ImportRunTest, Utf8TextIsStoredInTheTablesCodePageAndWindows1252FilesAsTheyStand) {
    // The same word in UTF-8, where the last letter takes two bytes, and in Windows-1252, where it
    // takes one.
    const std::string cafe = "Caf\xC3\xA9", cafeAnsi = "Caf\xE9";
    const std::string han = "\xE4\xB8\xAD"; // a character Windows-1252 has not
    const std::string refusedReason = "a character the tables cannot hold (they are Windows-1252)";
    // The second and third cases show what the mark decides. With it the file is UTF-8 whatever
    // follows, so a lone \xE9 gets just its own line refused. Without it that same byte turns the
    // whole file into Windows-1252, and the two bytes \xC3\xA9 on another line are then stored as
    // two characters.
    struct Case {
        std::string name;
        std::string file;              // after the heading
        std::string abc, xy9, b;       // descriptions stored
        std::string notFound, reasons; // the reasons without the file name
    } cases[] = {
        {"UTF-8 without the mark",
         "ABC123\t" + cafe +
             " \xE2\x82\xAC"
             "5\r\nXY9\t" +
             han + "\r\nB\tplain\r\n",
         cafeAnsi + " \x80"
                    "5",
         "Product XY9", "plain", "XY9\t" + han + "\r\n", "3\t" + refusedReason + "\t\"XY9\t" + han + "\""},
        {"UTF-8 with the mark", "ABC123\t" + cafe + "\r\nXY9\tA\xE9\r\n", cafeAnsi, "Product XY9",
         "Product B", "XY9\tA\xE9\r\n", "3\tnot valid UTF-8\t\"XY9\tA\xE9\""},
        // A byte that is not UTF-8 anywhere makes the whole file Windows-1252: bytes stored as they are.
        {"Windows-1252", "ABC123\t" + cafe + "\r\nXY9\t" + cafeAnsi + "\r\n", cafe, cafeAnsi, "Product B", "",
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MakeProducts();
        const std::string mark = c.name == "UTF-8 with the mark" ? "\xEF\xBB\xBF" : "";
        const std::string path = folder.writeFile("PRODDESC.TXT", mark + "Code\tDescription\r\n" + c.file);
        data_import::RunImport(20, path, data_import::OrderMode::Replace);
        const auto stored = Stored("Product");
        // The stored field is 32 characters wide and filled with blanks, so the expected text is
        // padded before comparing.
        EXPECT_EQ(records::Product.get(stored[0], "DESCRIPTIN"), core::PadRight(c.abc, 32));
        EXPECT_EQ(records::Product.get(stored[1], "DESCRIPTIN"), core::PadRight(c.xy9, 32));
        EXPECT_EQ(records::Product.get(stored[2], "DESCRIPTIN"), core::PadRight(c.b, 32));
        EXPECT_EQ(NotFoundText(), c.notFound); // the line as it stood in the file
        EXPECT_EQ(ReasonsText(), c.reasons.empty() ? "" : "PRODDESC.TXT\t" + c.reasons + "\r\n");
    }
    // A cut at the field's width falls between whole characters: the pick-face location takes 3.
    MakeProducts();
    // The location is four bytes in the file but three characters. It must be converted before it
    // is cut to 3; cutting the bytes first would leave half of the last letter.
    Run(6, "Code\tLocation\r\nABC123\tAB\xC3\xA9\r\n");
    EXPECT_EQ(records::Mid(Stored("Product")[0], 182, 3), "AB\xE9");
}

TEST_F(ImportRunTest, NotFoundThatCannotBeCreatedStopsTheRunBeforeAnyLine) {
    MakeProducts();
    const auto before = Stored("Product");
    // A directory under the list's name makes it impossible to create. The run must find this out
    // before it applies a line, or lines left out could not be reported; the stock of 12 would
    // differ from the stored 5.00.
    std::filesystem::create_directory(folder.path() / "NotFound.txt");
    EXPECT_EQ(Run(3, "Code\tStock\r\nABC123\t12\r\n").kind, RunOutcome::NotFoundUnwritable);
    EXPECT_EQ(Stored("Product"), before);
    EXPECT_EQ(core::Slot(data_import::kMainSlot), nullptr);
}

TEST_F(ImportRunTest, TheRunWaitsForAnotherDesksUpdateLockAndReleasesItsOwn) {
    MakeProducts();
    const auto before = Stored("Product");
    // The first function is the run that has to wait; the second tells whether the stock is still
    // as it was, which must hold while the other desk has the lock.
    EXPECT_TRUE(core_tests::RunWaitsForAnotherDesk(
        [&] { EXPECT_EQ(Run(3, "Code\tStock\r\nABC123\t12\r\nB\t4\r\n").kind, RunOutcome::Complete); },
        [&] { return Stored("Product") == before; }));
    EXPECT_EQ(records::Product.get(Stored("Product")[0], "CURSTOCK"), "   12.00");
    // The lock must be free once the run is over, or the next update from any desk would be held
    // up.
    EXPECT_FALSE(core::IsFileOpen(core::kUpdateLockFile));

}

} // namespace
