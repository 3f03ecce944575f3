// Import files as a spreadsheet program writes them when a sheet is saved as text: quoted cells,
// empty columns after the data, either line end, UTF-8 or UTF-16 ("Unicode text").
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/formats.h"
#include "import/tests/import_fixture.h"
#include "records/custadd.h"
#include "records/customer.h"
#include "records/layout.h"
#include "records/prodmore.h"
#include "records/product.h"
#include "records/product3.h"

namespace {

using core::PadRight;
using data_import::EndMessage;
using data_import::OrderMode;
using data_import::RunOutcome;
using testing_support::Record;

using Row = std::vector<std::string>; // cells as a person sees them, in UTF-8

enum class Encoding { Windows1252, Utf8WithMark, Utf16WithMark };

// How the sheet is saved.
struct Saving {
    std::string name;
    std::string lineEnd = "\r\n";
    bool quoteAllText = false;     // "quote all text cells"
    bool emptyColumnAfter = false; // a column after the data that holds nothing
    bool lastLineEnded = true;
    Encoding encoding = Encoding::Windows1252;
};

bool IsNumber(const std::string& cell) {
    return !cell.empty() && cell.find_first_not_of("0123456789.-") == std::string::npos;
}

// A cell as the spreadsheet writes it: in quotes, its quotes doubled, when it holds a quote, a TAB
// or a line break, or when every text cell is quoted.
std::string Written(const std::string& cell, const Saving& saving) {
    const bool quoted =
        cell.find_first_of("\"\t\r\n") != std::string::npos || (saving.quoteAllText && !IsNumber(cell));
    if (!quoted) return cell;
    std::string out = "\"";
    for (char c : cell)
        out.append(c == '"' ? 2 : 1, c);
    return out + "\"";
}

// Each row as it stands in the file, in UTF-8, without its line end.
std::vector<std::string> WrittenRows(const std::vector<Row>& rows, const Saving& saving) {
    std::vector<std::string> lines;
    for (const Row& row : rows) {
        std::string line;
        for (size_t i = 0; i < row.size(); ++i)
            line += (i == 0 ? "" : "\t") + Written(row[i], saving);
        if (saving.emptyColumnAfter) line += "\t";
        lines.push_back(line);
    }
    return lines;
}

// The UTF-8 text in Windows-1252 (the few accented letters the sheets use).
std::string Ansi(std::string text) {
    for (size_t at; (at = text.find("\xC3\xA9")) != std::string::npos;)
        text.replace(at, 2, "\xE9");
    return text;
}

std::string Utf16(const std::string& utf8) {
    std::string out = "\xFF\xFE";
    for (size_t i = 0; i < utf8.size();) {
        unsigned c = static_cast<unsigned char>(utf8[i]);
        if (c >= 0xC0) { // two-byte characters are all the sheets hold
            c = ((c & 0x1F) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3F);
            i += 2;
        } else {
            ++i;
        }
        out += static_cast<char>(c & 0xFF);
        out += static_cast<char>(c >> 8);
    }
    return out;
}

std::string FileBytes(const std::vector<std::string>& lines, const Saving& saving) {
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i)
        text += lines[i] + (i + 1 < lines.size() || saving.lastLineEnded ? saving.lineEnd : "");
    switch (saving.encoding) {
    case Encoding::Windows1252:
        return Ansi(text);
    case Encoding::Utf8WithMark:
        return "\xEF\xBB\xBF" + text;
    case Encoding::Utf16WithMark:
        return Utf16(text);
    }
    return text;
}

const Saving kSavings[] = {
    {"plain"},
    {"an empty column after the data", "\r\n", false, true},
    {"quote all text cells", "\r\n", true},
    {"LF line ends, quote all, an empty column", "\n", true, true},
    {"a last line without a line end", "\r\n", false, false, false},
    {"UTF-8 with its mark", "\r\n", false, false, true, Encoding::Utf8WithMark},
    {"Unicode text (UTF-16)", "\r\n", false, false, true, Encoding::Utf16WithMark},
    {"Unicode text, quote all, an empty column, no last line end", "\r\n", true, true, false,
     Encoding::Utf16WithMark},
};

class SpreadsheetFilesTest : public import_tests::ImportTest {
  protected:
    void MakeProducts() {
        std::vector<std::string> products;
        for (const char* code : {"ABC123", "P2", "BIG", "Q4"})
            products.push_back(Record(records::Product, {{"CODE", code}, {"WSPRICE", "    1.00"}}));
        Make(records::Product, products);
        Make(records::Prodmore);
        Make(records::Product3);
    }
    // The text NotFound.txt and the reasons file keep of a line: as it stood, in UTF-8 when the
    // file was Unicode.
    static std::string AsItStood(const std::string& line, const Saving& saving) {
        return saving.encoding == Encoding::Windows1252 ? Ansi(line) : line;
    }
};

// Every stored field holds its cell's text (a TAB in it made a blank); the line whose cell holds a
// line break is refused whole, with its line numbers counted as the file has them.
TEST_F(SpreadsheetFilesTest, EveryWayOfSavingStoresEachCellsText) {
    const std::vector<Row> rows = {
        {"Code", "Studio", "Customer"},
        {"ABC123", "Black Gloss 35mm, 2\" face", "Oak \"Classic\""},
        {"P2", "Left\tRight", "Caf\xC3\xA9 walnut"},
        {"BIG", "Two\nlines", "after the break"},
        {"Q4", "\"Quoted\" first", "last"},
    };
    for (const Saving& saving : kSavings) {
        SCOPED_TRACE(saving.name);
        MakeProducts();
        const std::vector<std::string> lines = WrittenRows(rows, saving);
        const RunOutcome outcome = Run(39, FileBytes(lines, saving));
        EXPECT_EQ(outcome.kind, RunOutcome::Complete);
        EXPECT_EQ(outcome.lines, 6); // the break makes two lines of the file
        EXPECT_EQ(EndMessage(outcome), "Operation Complete! 3 lines applied, 1 refused: see NotFound.txt");

        const auto stored = Stored("Product3");
        ASSERT_EQ(stored.size(), 3u);
        const size_t applied[] = {1, 2, 4};
        for (size_t i = 0; i < 3; ++i) {
            const Row& row = rows[applied[i]];
            std::string studio = Ansi(row[1]);
            for (char& c : studio)
                if (c == '\t') c = ' ';
            EXPECT_EQ(stored[i], Record(records::Product3, {{"CODE", row[0]},
                                                            {"STUDIODESC", PadRight(studio, 60)},
                                                            {"CUSTDESC", PadRight(Ansi(row[2]), 60)}}));
        }
        const std::string big = AsItStood(lines[3], saving);
        EXPECT_EQ(NotFoundText(), big + "\r\n");
        std::string quoted = "\"";
        for (char c : big)
            quoted.append(c == '"' ? 2 : 1, c);
        EXPECT_EQ(ReasonsText(),
                  "STUDCUST.TXT\t4\tvalue 1 holds a line break, which its field cannot hold\t" + quoted +
                      "\"\r\n");
    }
}

// A number the spreadsheet writes with an empty column after it, or in quotes, is the number.
TEST_F(SpreadsheetFilesTest, NumbersWithEmptyColumnsAfterThemOrInQuotesAreTaken) {
    struct Case {
        int option;
        std::string line;
        const char* field;
        std::string stored;
    } cases[] = {
        {2, "ABC123\t3.2\t", "UNITCOST", "    3.20"},
        {2, "ABC123\t3.2\t\t \t", "UNITCOST", "    3.20"},
        {4, "\"ABC123\"\t\"12.5\"\t", "WSPRICE", "   12.50"},
        {4, "\"AB\"\"C\"\t12\t", "", ""}, // the code AB"C: not there
        {37, "ABC123\t\"7\"", "TRPRICE", "    7.00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        MakeProducts();
        const RunOutcome outcome = Run(c.option, "Code\tValue\t\r\n" + c.line + "\r\n");
        if (!*c.field) {
            EXPECT_EQ(ReasonsText(), std::string(data_import::Option(c.option).fileName) +
                                         "\t2\tproduct not found\t" + import_tests::Quoted(c.line) + "\r\n");
            continue;
        }
        EXPECT_EQ(EndMessage(outcome), "Operation Complete! 1 line applied");
        EXPECT_EQ(ReasonsText(), "");
        EXPECT_EQ(records::Product.get(Stored("Product")[0], c.field), c.stored);
    }
}

// A notes file holds lines: a cell's line breaks become its lines. Every other field holds one.
TEST_F(SpreadsheetFilesTest, ACellWithLineBreaksBecomesTheLinesOfANotesFile) {
    Make(records::Customer, {Record(records::Customer, {{"CODE", "000001"}, {"SEARCHKEY", "SMITH"}})});
    Make(records::CustAdd);
    folder.writeFile("000001.txt", "old\r\n");
    EXPECT_EQ(EndMessage(Run(
                  23, "Key\tNotes\r\nsmith\t\"  Call first\nthen deliver\r\n\"\"back door\"\"  \"\t\r\n")),
              "Operation Complete! 1 line applied");
    EXPECT_EQ(folder.readFile("000001.txt"), "Call first\r\nthen deliver\r\n\"back door\"\r\n");

    const std::string line = "smith\t\"Jane\nDoe\"";
    EXPECT_EQ(EndMessage(Run(17, "Key\tContact\r\n" + line + "\r\n")),
              "Operation Complete! 0 lines applied, 1 refused: see NotFound.txt");
    EXPECT_EQ(ReasonsText(), "ACCTCONT.TXT\t2\tthe value holds a line break, which its field cannot "
                             "hold\t\"smith\t\"\"Jane\nDoe\"\"\"\r\n");
    EXPECT_TRUE(Stored("CustAdd").empty());
}

// A quote that does not close a cell (followed by more text) is part of a text typed by hand.
TEST_F(SpreadsheetFilesTest, QuotesThatOpenNoCellAreKeptAsTyped) {
    struct Case {
        std::string cell, stored;
    } cases[] = {
        {"\"Best\" frame", "\"Best\" frame"},
        {"12\" x 16\"", "12\" x 16\""},
        {"\"unclosed", "\"unclosed"},
        {"\"\"", ""},           // an empty quoted cell
        {"\"a\"\"b\"", "a\"b"}, // a doubled quote
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cell);
        MakeProducts();
        Run(20, "Code\tDescription\r\nABC123\t" + c.cell + "\r\nP2\tnext\r\n");
        EXPECT_EQ(records::Product.get(Stored("Product")[0], "DESCRIPTIN"), PadRight(c.stored, 32));
        EXPECT_EQ(records::Product.get(Stored("Product")[1], "DESCRIPTIN"), PadRight("next", 32));
        EXPECT_EQ(ReasonsText(), "");
    }
}

// A UTF-16 line with a character the tables cannot hold is refused alone, counted once.
TEST_F(SpreadsheetFilesTest, AUnicodeTextLineTheTablesCannotHoldIsRefusedAlone) {
    MakeProducts();
    std::string file = Utf16("Code\tDescription\r\nABC123\tplain\r\nP2\t");
    file += std::string("\x2d\x4e", 2) + std::string("\r\0\n\0", 4); // U+4E2D
    file += Utf16("Q4\tlast\r\n").substr(2);
    const RunOutcome outcome = Run(20, file);
    EXPECT_EQ(outcome.lines, 4);
    EXPECT_EQ(EndMessage(outcome), "Operation Complete! 2 lines applied, 1 refused: see NotFound.txt");
    EXPECT_EQ(NotFoundText(), "P2\t\xE4\xB8\xAD\r\n");
    EXPECT_EQ(ReasonsText(), "PRODDESC.TXT\t3\ta character the tables cannot hold (they are "
                             "Windows-1252)\t\"P2\t\xE4\xB8\xAD\"\r\n");
    EXPECT_EQ(records::Product.get(Stored("Product")[3], "DESCRIPTIN"), PadRight("last", 32));
}

} // namespace

// A file that is not text under the option's name (a workbook renamed, other bytes) is refused
// before anything is touched, saying what it is and how to save it; "Unicode text" is read.
TEST_F(SpreadsheetFilesTest, AFileThatIsNotTextIsRefusedAndTouchesNothing) {
    std::string random;
    unsigned state = 12345;
    for (int i = 0; i < 4096; ++i) {
        state = state * 1103515245 + 12345;
        random += static_cast<char>(state >> 16);
    }
    ASSERT_NE(random.find('\0'), std::string::npos);
    std::string withoutNul = random;
    for (char& c : withoutNul)
        if (c == '\0') c = 'x';
    // Lines a sheet never writes: control characters, or bytes that are no character of UTF-8 or of
    // Windows-1252.
    std::string controls = "Code\tStock\r\n", noCodePage = "Code\tStock\r\n";
    for (int n = 0; n < 20; ++n) {
        controls += "ABC123\t\x01\x1B" + std::to_string(n) + "\x7F\r\n";
        noCodePage += "ABC123\t\x81\x9D\xC3" + std::to_string(n) + "\r\n";
    }
    const std::string howToSave =
        "! Nothing was imported.\n\nOpen it in the spreadsheet and save it as a TAB separated text file "
        "using the 'Save As' option.";
    struct Case {
        std::string name, bytes;
        std::string message; // empty: read as text
    } cases[] = {
        {"a zipped workbook (.xlsx)",
         std::string("PK\x03\x04\x14\0\x06\0", 8) + "[Content_Types].xml" + random,
         "CURSTOCK.TXT is a workbook (.xlsx or .ods), not a text file" + howToSave},
        {"an old binary workbook (.xls)", std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1\0\0", 10) + random,
         "CURSTOCK.TXT is a workbook of an older Excel (.xls), not a text file" + howToSave},
        {"random bytes", random, "CURSTOCK.TXT is not a text file: it holds NUL bytes" + howToSave},
        {"random bytes without a NUL", withoutNul,
         "CURSTOCK.TXT is not a text file: its lines hold control characters, which no text holds" +
             howToSave},
        {"control characters in most lines", controls,
         "CURSTOCK.TXT is not a text file: its lines hold control characters, which no text holds" +
             howToSave},
        {"bytes of no code page in most lines", noCodePage,
         "CURSTOCK.TXT is not a text file: its lines are neither UTF-8 nor Windows-1252 text" + howToSave},
        {"NUL bytes", std::string(1000, '\0'),
         "CURSTOCK.TXT is not a text file: it holds NUL bytes" + howToSave},
        {"UTF-16 without its mark", Utf16("Code\tStock\r\nABC123\t5\r\n").substr(2),
         "CURSTOCK.TXT is text saved as UTF-16 without its byte-order mark, which tells how to read it" +
             howToSave},
        {"a line of text, then NUL bytes", "Code\tStock\r\nABC123\t5\r\n" + std::string(832, '\0'),
         "CURSTOCK.TXT is not a text file: it holds NUL bytes" + howToSave},
        {"UTF-16 (Unicode text)", Utf16("Code\tStock\r\nABC123\t5\r\nNOPE\t1\r\n"), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MakeProducts();
        const auto before = Stored("Product");
        folder.writeFile("NotFound.txt", "earlier run\r\n");
        folder.writeFile("NotFound-reasons.txt", "earlier run\r\n");
        const RunOutcome outcome = Run(3, c.bytes);
        if (c.message.empty()) {
            EXPECT_EQ(EndMessage(outcome),
                      "Operation Complete! 1 line applied, 1 not found: see NotFound.txt");
            EXPECT_EQ(records::Product.get(Stored("Product")[0], "CURSTOCK"), "    5.00");
            EXPECT_EQ(NotFoundText(), "NOPE\t1\r\n");
            continue;
        }
        EXPECT_EQ(outcome.kind, RunOutcome::NotText);
        EXPECT_EQ(EndMessage(outcome), c.message);
        EXPECT_EQ(NotFoundText(), "earlier run\r\n");
        EXPECT_EQ(ReasonsText(), "earlier run\r\n");
        EXPECT_EQ(Stored("Product"), before);
        EXPECT_FALSE(std::filesystem::exists(folder.path() / "ImportProgress.dat"));
    }
}

// A stray control character in a file of text is the fault of its line alone: that line is
// refused, saying which byte, and the others are imported.
TEST_F(SpreadsheetFilesTest, AStrayControlCharacterRefusesItsLineAlone) {
    MakeProducts();
    std::string file = "Code\tStock\r\n";
    for (int n = 1; n <= 12; ++n)
        file += "ABC123\t" + std::to_string(n) + "\r\n";
    file += "P2\t7\x0B\r\nQ4\t8\r\n";
    const RunOutcome outcome = Run(3, file);
    EXPECT_EQ(EndMessage(outcome),
              "Operation Complete! 13 lines applied, 1 refused, 11 warnings: see NotFound.txt");
    EXPECT_EQ(NotFoundText(), "P2\t7\x0B\r\n");
    EXPECT_NE(ReasonsText().find("CURSTOCK.TXT\t14\ta control character (byte 0B), which no cell holds\t"),
              std::string::npos)
        << ReasonsText();
    EXPECT_EQ(core::Trim(records::Product.get(Stored("Product")[1], "CURSTOCK")), "");
    EXPECT_EQ(records::Product.get(Stored("Product")[3], "CURSTOCK"), "    8.00");
}

// Item by item, what a price list saved from a sheet says of itself: a first line of data taken as
// the heading is warned of; a quoted row of empty cells passes as silently as the same row unquoted.
TEST_F(SpreadsheetFilesTest, AFirstLineOfDataTakenAsTheHeadingIsWarnedOf) {
    MakeProducts();
    RunOutcome outcome = Run(3, "ABC123\t5\r\nP2\t6\r\n");
    EXPECT_EQ(EndMessage(outcome), "Operation Complete! 1 line applied, 1 warning: see NotFound-reasons.txt");
    EXPECT_EQ(ReasonsText(), "CURSTOCK.TXT\t1\twarning: the first line, taken as the heading, holds product "
                             "ABC123, which is on file: it was not imported\t\"ABC123\t5\"\r\n");
    EXPECT_EQ(records::Product.get(Stored("Product")[1], "CURSTOCK"), "    6.00");

    // A heading proper, and a row of empty cells quoted or not: nothing to tell.
    for (const std::string empty : {"\t", "\"\"\t\"\"", "\"\"", "\"  \"\t\"\""}) {
        SCOPED_TRACE(empty);
        MakeProducts();
        outcome = Run(3, "\"Code\"\t\"Stock\"\r\n" + empty + "\r\nP2\t6\r\n");
        EXPECT_EQ(EndMessage(outcome), "Operation Complete! 1 line applied");
        EXPECT_EQ(ReasonsText(), "");
    }
}
