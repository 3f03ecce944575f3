/*
 * Feeds comma separated web orders to the import and checks what it leaves behind: the quote
 * records, their product lines, the next quote number, and the refused lines with their reasons.
 * Most tests pass text to the fixture's Import and then compare stored records by character
 * position, so a change of record layout or of message wording shows up here. The quote counter
 * starts at 500, which makes 00000501 the first number a quote can get. One test runs a second
 * process that draws numbers during the import.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "core/document_counters.h"
#include "core/numbered_files.h"
#include "core/table_access.h"
#include "core/update_lock.h"
#include "import/tests/web_quotes_fixture.h"
#include "import/web_quotes.h"
#include "records/customer.h"
#include "records/layout.h"
#include "records/product.h"
#include "records/quote.h"
#include "testing/child_process.h"

namespace {

using data_import::ImportWebQuotes;
using data_import::WebImportOutcome;
using records::Mid;
using testing_support::Record;

using WebQuotesTest = import_tests::WebQuotesTest;

// The amounts follow from the fixture's products: cost 2 x 5.00 + 1 x 2.00 = 12.00, total 2 x
// 10.50 + 1 x 4.00 = 25.00, and a tenth of that, 2.50, as tax. The whole record is compared, so a
// stray character in a field not set below fails the test too.
TEST_F(WebQuotesTest, AnOrderLineBecomesAQuoteOfTheWebCustomerWithItsProductLines) {
    const auto outcome = Import("1,20261201,ORD1,WEBSITE,P1,2,10.50,P2,1,4\n");
    EXPECT_EQ(outcome.kind, WebImportOutcome::Done);
    EXPECT_EQ(outcome.quotesAdded, 1);
    const auto quotes = Stored("Quote");
    ASSERT_EQ(quotes.size(), 1u);
    std::string expected(240, ' ');
    records::Put(expected, 2, "0000050100400");
    // Overwrites one character of the text put at 2, which covers positions 2 to 14, so it has to
    // come after it. P2's price equals its wholesale price, yet the quote as a whole is still
    // marked 1.
    records::Put(expected, 11, "1"); // 10.50 is nearer P1's trade price 10.00 than its wholesale 12.00
    records::Put(expected, 16, "20261201");
    records::Put(expected, 24, "000009");
    records::Put(expected, 39, "WEBSITE");
    records::Put(expected, 71, "ORD1");
    records::Put(expected, 103, "   12.00");
    records::Put(expected, 111, "   25.00");
    records::Put(expected, 127, "    2.50");
    records::Put(expected, 229, "  25.00");
    EXPECT_EQ(quotes[0], expected);
    EXPECT_EQ(Stored("Qprod"), (std::vector<std::string>{" 00000501P1          2     10.50",
                                                         " 00000501P2          1      4.00"}));
    EXPECT_EQ(NotFoundText(), "");
}

// A price of more decimals than a line keeps is the line's price to the cent, and the quote's
// totals add up its lines as stored.
TEST_F(WebQuotesTest, AQuoteTotalsItsLinesAsStored) {
    // 12.345 is stored as 12.35, so the total is 3 x 12.35 + 2 x 1.01 = 39.07. Adding up the
    // unrounded prices would give 39.055 and so 39.06. The tax, 3.907, is rounded to 3.91.
    EXPECT_EQ(Import("1,20261201,ORD1,WEBSITE,P1,3,12.345,P2,2,1.01\n").quotesAdded, 1);
    EXPECT_EQ(Stored("Qprod"), (std::vector<std::string>{" 00000501P1          3     12.35",
                                                         " 00000501P2          2      1.01"}));
    const auto quotes = Stored("Quote");
    ASSERT_EQ(quotes.size(), 1u);
    EXPECT_EQ(Mid(quotes[0], 111, 8), "   39.07");
    EXPECT_EQ(Mid(quotes[0], 127, 8), "    3.91");
    EXPECT_EQ(Mid(quotes[0], 229, 7), "  39.07");
}

TEST_F(WebQuotesTest, LongOrderNumbersTradeChoiceAndQuoteNumbers) {
    // An existing quote already has the counter's next number: it is passed over.
    core_tests::MakeCatalogueTable(folder.prefix(), records::Quote,
                                   {Record(records::Quote, {{"INVNUM", "00000501"}})});
    const std::string file = "1,20261201,ABCDEFGHIJKLM,x,WEBSITE,P3,1,9.00\r\n"    // trade
                             "2,20261202,O2,WEBSITE,NOSUCH,1,1.00\r\n"              // nothing found
                             "3,20261203,O3,WEBSITE,NOSUCH,1,10,P3,1,9.25,P3,1,9\r\n" // equal: wholesale
                             "4,20261204,O4,WEBSITE,P3,2,9.25,\r\n";                // trailing comma
    const auto outcome = Import(file);
    EXPECT_EQ(outcome.quotesAdded, 3);
    // The line with no known product is left out whole; the quote without one of its products is noted.
    EXPECT_EQ(
        data_import::EndMessage(outcome),
        "File Imported! 3 Quotes added! 1 line not found, 1 unknown product left out: see NotFound.txt");
    EXPECT_EQ(NotFoundText(), "2,20261202,O2,WEBSITE,NOSUCH,1,1.00\r\n");
    EXPECT_EQ(ReasonsText(),
              "orders.csv\t2\tno product of the line is known\t\"2,20261202,O2,WEBSITE,NOSUCH,1,1.00\"\r\n"
              "orders.csv\t3\tquote 00000503 added without its 1 unknown product\t"
              "\"3,20261203,O3,WEBSITE,NOSUCH,1,10,P3,1,9.25,P3,1,9\"\r\n");
    const auto quotes = Stored("Quote");
    ASSERT_EQ(quotes.size(), 4u);
    EXPECT_EQ(Mid(quotes[1], 2, 8), "00000502");
    // The 13 characters of the order number are split over two fields, ten at 71 and the last
    // three at 181. A shorter number, such as O3 below, leaves the second field blank.
    EXPECT_EQ(Mid(quotes[1], 71, 10), "ABCDEFGHIJ");
    EXPECT_EQ(Mid(quotes[1], 181, 3), "KLM");
    EXPECT_EQ(Mid(quotes[1], 11, 1), "1");
    // The number drawn for the line without products serves the next one.
    EXPECT_EQ(Mid(quotes[2], 2, 8), "00000503");
    // The first known product, P3 at 9.25, lies 0.75 from both its wholesale price 10.00 and its
    // trade price 8.50, and the tie goes to wholesale. The later P3 at 9.00 is nearer trade but
    // does not change the mark.
    EXPECT_EQ(Mid(quotes[2], 11, 1), "0");
    EXPECT_EQ(Mid(quotes[2], 111, 8), "   18.25");
    EXPECT_EQ(Mid(quotes[2], 181, 3), "   ");
    EXPECT_EQ(Mid(quotes[3], 2, 8), "00000504");
    EXPECT_EQ(Mid(quotes[3], 111, 8), "   18.50");
    // One product line from the first order, two from the third, whose unknown product is left
    // out, and one from the fourth.
    EXPECT_EQ(Stored("Qprod").size(), 4u);
    EXPECT_EQ(core::NextNumber(8, 0), "00000505");
}

TEST_F(WebQuotesTest, EveryLineEndReadsTheSameQuotes) {
    const std::string lines[] = {"1,20261201,A1,WEBSITE,P1,1,12", "2,20261202,A2,WEBSITE,P2,3,4.5"};
    std::vector<std::string> first;
    // The empty string stands for a last line without a line end; the two lines are then joined by
    // a plain LF.
    for (const char* end : {"\n", "\r\n", "\r", ""}) {
        // Fresh tables and a reset counter give every pass the same quote numbers, without which
        // the stored records could not be compared.
        Make(records::Quote);
        Make(records::Qprod);
        SetQuoteCounter(500);
        const std::string file = lines[0] + (*end ? end : "\n") + lines[1] + end;
        EXPECT_EQ(Import(file).quotesAdded, 2);
        auto stored = Stored("Quote");
        const auto qprod = Stored("Qprod");
        stored.insert(stored.end(), qprod.begin(), qprod.end());
        if (first.empty()) first = stored;
        EXPECT_EQ(stored, first) << "line end of " << std::string(end).size();
    }
    // Two quotes and two product lines. Without this check the comparisons would also pass if no
    // pass had stored anything.
    EXPECT_EQ(first.size(), 4u);
}

// All the bad lines are in one file, so this also shows that a refused line does not stop the ones
// after it. For the totals case, 9999 x 9999 is 99980001.00, which is 11 characters, although the
// quantity and the price each fit their own field.
TEST_F(WebQuotesTest, RefusedLinesGoToNotFoundWithTheirReasonAndWriteNothing) {
    const std::string triples = "the fields after WEBSITE are not whole triples of code, quantity and price"
                                " (a comma inside a number?)";
    const std::string wholeQuantity = "product 1: quantity is not a whole number of up to 4 digits";
    const struct {
        std::string line, reason;
    } refused[] = {
        {"1,20261201,O1,P1,1,10", "no WEBSITE field with products after it"},
        {"1,20261301,O1,WEBSITE,P1,1,10", "the date is not a real date written yyyymmdd"}, // no 13th month
        {"1,2026121,O1,WEBSITE,P1,1,10", "the date is not a real date written yyyymmdd"},  // seven digits
        {"20261201,O1,WEBSITE,P1,1,10", "fewer than three fields before WEBSITE"},
        {"1,20261201,O1,WEBSITE,P1,1", triples}, // a triple without its price
        // A thousands separator: read as triples, the price would be 1 and the rest lost.
        {"1,20261201,O1,WEBSITE,P1,1,1,234.50", triples},
        {"1,20261201,O1,WEBSITE,P1,1,1,234.50,P2,1,4", triples},
        {"1,20261201,O1,WEBSITE,P1,2,10.50,P2", triples},
        {"1,20261201,O1,WEBSITE,", "no product after WEBSITE"},
        {"1,20261201,O1,WEBSITE,P1234567890,1,10", "product 1: code longer than 9 characters"},
        {"1,20261201,O1,WEBSITE,P1,2.0,10", wholeQuantity}, // not a whole quantity
        {"1,20261201,O1,WEBSITE,P1,-2,10", wholeQuantity},
        {"1,20261201,O1,WEBSITE,P1,12345,10", wholeQuantity}, // five digits
        {"1,20261201,O1,WEBSITE,P1,1,$10",
         "product 1: price $10 is not a plain number: it has a currency sign"},
        {"1,20261201,O1,WEBSITE,P1,1,10,P2,1,123456.78", "product 2: price does not fit its 8 characters"},
        {"1,20261201,O1,WEBSITE,P1,1," + std::string(400, '9'),
         "product 1: price does not fit its 8 characters"},
        {"1,20261201,O1,WEBSITE,P1,9999,9999", "the quote's totals do not fit their fields"},
        {"1,20261201,\xE4\xB8\xAD,WEBSITE,P1,1,10",
         "a character the tables cannot hold (they are Windows-1252)"},
    };
    std::string file, expected, reasons;
    for (size_t i = 0; i < std::size(refused); ++i) {
        file += refused[i].line + "\r\n";
        if (i == 2) file += "  \r\n"; // a blank line is passed over, but counted in the numbers
        expected += refused[i].line + "\r\n";
        reasons += "orders.csv\t" + std::to_string(i < 3 ? i + 1 : i + 2) + "\t" + refused[i].reason + "\t" +
                   import_tests::Quoted(refused[i].line) + "\r\n";
    }
    const auto outcome = Import(file);
    EXPECT_EQ(outcome.kind, WebImportOutcome::Done);
    EXPECT_EQ(outcome.quotesAdded, 0);
    EXPECT_EQ(NotFoundText(), expected);
    EXPECT_EQ(ReasonsText(), reasons);
    EXPECT_EQ(data_import::EndMessage(outcome),
              "File Imported! 0 Quotes added! 18 lines refused: see NotFound.txt");
    EXPECT_TRUE(Stored("Quote").empty());
    EXPECT_TRUE(Stored("Qprod").empty());
    // Refused lines use up no quote number: the counter still stands at 500.
    EXPECT_EQ(core::NextNumber(8, 0), "00000501");
}

TEST_F(WebQuotesTest, AUtf8OrderFileIsStoredInWindows1252) {
    // The mark is a literal of its own because the 1 after it would otherwise be read as another
    // digit of the \xBF escape.
    Import("\xEF\xBB\xBF"
           "1,20261201,CAF\xC3\x89-1,WEBSITE,P1,1,10\n");
    ASSERT_EQ(Stored("Quote").size(), 1u);
    EXPECT_EQ(Mid(Stored("Quote")[0], 71, 10), "CAF\xC9-1    ");
}

TEST_F(WebQuotesTest, WithoutAWebCustomerOrAFileNothingIsWritten) {
    // Replaces the fixture's customers and leaves out PENCUSINP1, the one whose code the quotes
    // carry. PENCIL alone does not serve as the web customer.
    Make(records::Customer, {Record(records::Customer, {{"CODE", "000004"}, {"SEARCHKEY", "PENCIL"}})});
    folder.writeFile("NotFound.txt", "kept\r\n");
    EXPECT_EQ(Import("1,20261201,O1,WEBSITE,P1,1,10\n").kind, WebImportOutcome::NoWebCustomer);
    EXPECT_TRUE(Stored("Quote").empty());
    EXPECT_EQ(NotFoundText(), "kept\r\n");
    // Import closed the tables, so they are opened again for the direct calls. A blank name and
    // the name of a folder both count as no file.
    EXPECT_TRUE(data_import::OpenWebQuoteTables());
    EXPECT_EQ(ImportWebQuotes("  ").kind, WebImportOutcome::NoFile);
    EXPECT_EQ(ImportWebQuotes(folder.prefix()).kind, WebImportOutcome::NoFile);
}

// The child process and the import each take 15 numbers from the same counter. If two draws
// overlapped, a number would come up twice and the set would hold fewer than 30.
TEST_F(WebQuotesTest, AnotherDeskDrawingQuoteNumbersMeanwhileGetsOtherNumbers) {
    constexpr int kDraws = 15;
    int numbers[2];
    ASSERT_EQ(::pipe(numbers), 0);
    table_tests::Signal ready;
    table_tests::Child desk([&] {
        // Tells the parent that the desk is running, so that the import starts while numbers may
        // still be being drawn.
        ready.raise();
        for (int i = 0; i < kDraws; ++i) {
            // Each draw takes the update lock and releases it at once, which lets the import take
            // its turn between two draws.
            core::LockUpdates();
            const std::string n = core::NextNumber(8, 1);
            core::CloseFile(core::kUpdateLockFile);
            if (::write(numbers[1], n.data(), 8) != 8) return 1;
        }
        return 0;
    });
    ready.waitFor();
    std::string file;
    for (int i = 0; i < kDraws; ++i)
        file += "1,20261201,O" + std::to_string(i) + ",WEBSITE,P1,1,10\n";
    EXPECT_EQ(Import(file).quotesAdded, kDraws);
    // The parent reads the pipe only after the child has ended. That cannot block the child, since
    // its 15 writes of 8 bytes come to 120 and fit in the pipe's buffer.
    EXPECT_EQ(desk.wait(), 0);
    std::set<std::string> drawn;
    for (int i = 0; i < kDraws; ++i) {
        char n[8];
        ASSERT_EQ(::read(numbers[0], n, 8), 8);
        drawn.insert(std::string(n, 8));
    }
    for (const auto& quote : Stored("Quote"))
        drawn.insert(Mid(quote, 2, 8));
    EXPECT_EQ(drawn.size(), 2u * kDraws);
    // 500 + 30 draws = 530, so the next number is 531 and none was skipped.
    EXPECT_EQ(core::NextNumber(8, 0), "00000531");
    ::close(numbers[0]);
    ::close(numbers[1]);
}

// Cells a spreadsheet writes in quotes (a comma or a line break in them, or every one), empty
// columns after the last price; what a clerk should look at in a quote added is a warning.
TEST_F(WebQuotesTest, QuotedCellsEmptyColumnsAndWarnings) {
    const std::string quoted =
        "\"1\",\"20261201\",\"ORD, 1\",\"Unit 4\nThe Mall\",\"WEBSITE\",\"P1\",\"2\",\"10.50\",,\r\n";
    // Earns four warnings and is still added: 16 characters of order number where 13 are kept, a
    // quantity of zero, a price with three decimals and a negative price.
    const std::string warned = "2,20261202,ABCDEFGHIJKLMNOP,WEBSITE,P1,0,10.125,P2,1,-4\r\n";
    const auto outcome = Import(quoted + warned);
    EXPECT_EQ(outcome.quotesAdded, 2);
    EXPECT_EQ(outcome.lines, 3);
    const auto quotes = Stored("Quote");
    ASSERT_EQ(quotes.size(), 2u);
    EXPECT_EQ(Mid(quotes[0], 71, 10), "ORD, 1    ");
    EXPECT_EQ(Mid(quotes[0], 111, 8), "   21.00");
    EXPECT_EQ(Mid(quotes[1], 71, 10), "ABCDEFGHIJ");
    EXPECT_EQ(Mid(quotes[1], 181, 3), "KLM");
    EXPECT_EQ(Stored("Qprod")[0], " 00000501P1          2     10.50");
    // The reasons file quotes the line without its line end, so the last two characters, CR and
    // LF, are cut off.
    const std::string line = import_tests::Quoted(warned.substr(0, warned.size() - 2));
    EXPECT_EQ(ReasonsText(), "orders.csv\t3\twarning: the order number cut to its 13 characters\t" + line +
                                 "\r\n"
                                 "orders.csv\t3\twarning: product 1: a zero quantity\t" +
                                 line +
                                 "\r\n"
                                 "orders.csv\t3\twarning: product 1: price 10.125 rounded to 10.13\t" +
                                 line +
                                 "\r\n"
                                 "orders.csv\t3\twarning: product 2: price -4 is a negative price\t" +
                                 line + "\r\n");
    EXPECT_EQ(data_import::EndMessage(outcome),
              "File Imported! 2 Quotes added! 4 warnings: see NotFound-reasons.txt");
}

// A workbook saved under a web order file's name is refused before anything is touched.
TEST_F(WebQuotesTest, AWorkbookIsRefusedAndTouchesNothing) {
    folder.writeFile("NotFound.txt", "earlier run\r\n");
    // The length 8 is given because the bytes include NULs; without it the string would end at the
    // first one, after five bytes.
    const auto outcome = Import(std::string("PK\x03\x04\x14\0\x06\0", 8) + "[Content_Types].xml");
    EXPECT_EQ(outcome.kind, WebImportOutcome::NotText);
    EXPECT_EQ(data_import::EndMessage(outcome),
              "orders.csv is a workbook (.xlsx or .ods), not a text file! Nothing was imported.\n\nOpen it in "
              "the spreadsheet and save it as a comma separated (CSV) text file using the 'Save As' option.");
    EXPECT_EQ(NotFoundText(), "earlier run\r\n");
    EXPECT_TRUE(Stored("Quote").empty());
}

} // namespace
