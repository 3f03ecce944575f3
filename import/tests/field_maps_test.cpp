#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/formats.h"
#include "import/tests/import_fixture.h"
#include "records/custadd.h"
#include "records/customer.h"
#include "records/delivery_instructions.h"
#include "records/freight.h"
#include "records/invoice.h"
#include "records/layout.h"
#include "records/prodmore.h"
#include "records/product.h"
#include "records/product3.h"

namespace {

using core::PadRight;
using data_import::RunOutcome;
using testing_support::Record;

const char* const kTables[] = {"Product", "prodmore", "customer", "CustAdd", "Cdeliv", "Invoice", "Freight", "Product3"};

class FieldMapsTest : public import_tests::ImportTest {
  protected:
    void SetUp() override {
        ImportTest::SetUp();
        Make(records::Product,
             {Record(records::Product, {{"CODE", "ABC123"}, {"DESCRIPTIN", "Oak frame"}, {"WSPRICE", "   10.00"}}),
              Record(records::Product, {{"CODE", "P2"}, {"WSPRICE", "    9.99"}}),
              Record(records::Product, {{"CODE", "BIG"}, {"WSPRICE", "60000.00"}})});
        Make(records::Prodmore, {Record(records::Prodmore, {{"CODE", "ABC123"}, {"BARCODE", "OLD"}})});
        Make(records::Customer, {Record(records::Customer, {{"CODE", "000001"}, {"SEARCHKEY", "SMITH"}}),
                                 Record(records::Customer, {{"CODE", "000002"}, {"SEARCHKEY", "SMITHERS"}}),
                                 Record(records::Customer, {{"CODE", "000003"}, {"SEARCHKEY", "ABC123456"}})});
        Make(records::CustAdd,
             {Record(records::CustAdd, {{"CODE", "000002"}, {"SEARCHKEY", "SMITHERS"}, {"ACCCONTACT", "Old"}})});
        Make(records::Cdeliv, {Record(records::Cdeliv, {{"CUSTCODE", "000000"}, {"DESCRIPTN", "free"}})});
        Make(records::Invoice, {Record(records::Invoice, {{"INVNUM", "00001234"}, {"DISPATCHED", "0"}})});
        Make(records::Freight, {Record(records::Freight, {{"POSTCODE", "0200"}, {"BASIC", "    5.00"}})});
        Make(records::Product3);
        folder.writeFile("000001.txt", "old line 1\r\nold line 2\r\n");
    }

    // Runs one line of the option (after a heading where the option's file has one).
    RunOutcome RunLine(int option, const std::string& line) {
        const std::string heading = data_import::Option(option).HasHeading() ? "Key\tValue\r\n" : "";
        const RunOutcome outcome = Run(option, heading + line + "\r\n");
        EXPECT_EQ(outcome.kind, RunOutcome::Complete) << line;
        return outcome;
    }
    // The reasons file after a one-line run.
    static std::string Reason(int option, const std::string& reason, const std::string& line) {
        const std::string number = data_import::Option(option).HasHeading() ? "2" : "1";
        return std::string(data_import::Option(option).fileName) + "\t" + number + "\t" + reason + "\t" +
               import_tests::Quoted(line) + "\r\n";
    }

    std::map<std::string, std::vector<std::string>> Snapshot() const {
        std::map<std::string, std::vector<std::string>> all;
        for (const char* name : kTables)
            all[name] = Stored(name);
        all["notes"] = {folder.readFile("000001.txt")};
        return all;
    }
};

TEST_F(FieldMapsTest, EachOptionWritesItsFieldsInTheirForms) {
    struct Case {
        int option;
        std::string line;
        const char* table;
        size_t record;
        int position;
        std::string bytes;
    } cases[] = {
        {1, "ABC123\t12.5", "prodmore", 0, 11, "   12.50"},
        {2, "ABC123\t3.2", "Product", 0, 137, "    3.20"},
        {3, "ABC123\t12", "Product", 0, 116, "   12.00"},
        {4, "ABC123\t10", "Product", 0, 145, "   10.00"},
        {5, "SMITH\t7\t12.5", "customer", 0, 277, "  7"},
        {5, "SMITH\t7\t12.5", "customer", 0, 495, "12.5"},
        {5, "SMITH\t7\t5", "customer", 0, 495, "   5"},
        {6, "ABC123\tA12", "Product", 0, 182, "A12"},
        {8, "ABC123\tSUP\t1", "prodmore", 0, 107, "SUP 1         "},
        {9, "ABC123\t  2.5kg", "prodmore", 0, 121, "2.5kg     "},
        {10, "ABC123\t600x400", "prodmore", 0, 131, "600x400   "},
        {11, "ABC123\t3.1kg", "prodmore", 0, 141, "3.1kg     "},
        {12, "ABC123\t20x30x2cm", "prodmore", 0, 151, "20x30x2cm       "},
        {13, "ABC123\t8x12x1in", "prodmore", 0, 167, "8x12x1in        "},
        {14, "ABC123\t12", "Product", 0, 2, "  12"},
        {15, "ABC123\t10\t20\t30", "prodmore", 0, 75, "10    20    30    "},
        {16, "SMITH\tNorth", "customer", 0, 500, "N"},
        {16, "SMITH\t  ", "customer", 0, 500, "N"},
        {17, "smith\tJane Doe", "CustAdd", 1, 2, "000001SMITH     " + PadRight("Jane Doe", 32)},
        {18, "smith\t 02 9999 0000 ", "CustAdd", 1, 50, "02 9999 0000  "},
        {19, "smith\taccounts@smith.example", "CustAdd", 1, 64, PadRight("accounts@smith.example", 50)},
        {20, "ABC123\tOak frame 20mm", "Product", 0, 15, PadRight("Oak frame 20mm", 32)},
        {21, "ABC123\t0.1250", "prodmore", 0, 93, "0.125   "},
        {22, "smith\t  Leave at back door ", "Cdeliv", 1, 2, "000001" + PadRight("Leave at back door", 110)},
        {24, "SMITH\t", "customer", 0, 499, "X"},
        {24, "SMITH\tyes", "customer", 0, 499, " "},
        {25, "smith\tYes", "CustAdd", 1, 114, "1"},
        {25, "smith\tyes", "CustAdd", 1, 114, " "},
        {26, "smith\tYes", "CustAdd", 1, 115, "1"},
        {27, "ABC123\t9312345000017", "prodmore", 0, 19, "9312345000017   "},
        {28, "SMITH\t3", "customer", 0, 281, "03"},
        {29, "smith\tYes", "CustAdd", 1, 116, "1"},
        {30, "ABC123\t4.5", "prodmore", 0, 101, "4.5   "},
        {31, "SMITH\t5000", "customer", 0, 283, "5000 "},
        {32, "SMITH\t1 Main St\tLevel 2\tSydney\t2000", "customer", 0, 50,
         PadRight("1 Main St", 25) + PadRight("Level 2", 25) + PadRight("Sydney", 25) + PadRight("2000", 10)},
        {33, "ABC123\tHand finished", "Product", 0, 58, PadRight("Hand finished", 55)},
        {34, "1234", "Invoice", 0, 184, "120261214"},
        {35, "smith", "customer", 0, 404, "T"},
        {36, "ABC123\t8", "prodmore", 0, 196, "    8.00"},
        {37, "ABC123\t11", "Product", 0, 153, "   11.00"},
        {38, "ABC123\t9", "prodmore", 0, 204, "    9.00"},
        {39, "ABC123\tStudio desc\tCust\tdesc", "Product3", 0, 2,
         "ABC123   " + PadRight("Studio desc", 60) + PadRight("Cust desc", 60)},
        {40, "200\t12.5\t0.35\t10%", "Freight", 0, 6, "   12.50  0.3500  10"},
        {41, "ABC123\t2", "prodmore", 0, 212, "   2   20.00"},
        {41, "P2\t1.75", "prodmore", 1, 2, PadRight("P2", 9)},
        {41, "P2\t1.75", "prodmore", 1, 212, "1.75   17.00"},
        {42, "ABC123\tAcme", "Product", 0, 124, "Acme "},
        {43, "ABC123\tCLS1", "prodmore", 0, 224, "CLS1    "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("option " + std::to_string(c.option) + ": " + c.line);
        EXPECT_EQ(data_import::EndMessage(RunLine(c.option, c.line)), "Operation Complete! 1 line applied");
        EXPECT_EQ(NotFoundText(), "");
        EXPECT_EQ(ReasonsText(), "");
        const auto stored = Stored(c.table);
        ASSERT_GT(stored.size(), c.record);
        EXPECT_EQ(records::Mid(stored[c.record], c.position, static_cast<int>(c.bytes.size())), c.bytes);
    }
    // What the options did not write stays as it was.
    const auto prodmore = Stored("prodmore");
    EXPECT_EQ(records::Prodmore.get(prodmore[0], "BARCODE"), PadRight("9312345000017", 16));
    EXPECT_EQ(prodmore[1].size(), static_cast<size_t>(records::Prodmore.recordWidth()));
    EXPECT_EQ(records::Mid(prodmore[1], 11, 201), std::string(201, ' ')); // a new record is blanks
    EXPECT_EQ(records::Product.get(Stored("Product")[0], "CODE"), PadRight("ABC123", 9));
    EXPECT_EQ(Stored("CustAdd")[0],
              Record(records::CustAdd, {{"CODE", "000002"}, {"SEARCHKEY", "SMITHERS"}, {"ACCCONTACT", "Old"}}));
    EXPECT_EQ(Stored("Cdeliv")[0], Record(records::Cdeliv, {{"CUSTCODE", "000000"}, {"DESCRIPTN", "free"}}));
    EXPECT_EQ(Stored("CustAdd").size(), 2u);
    EXPECT_EQ(Stored("customer")[1], Record(records::Customer, {{"CODE", "000002"}, {"SEARCHKEY", "SMITHERS"}}));
}

TEST_F(FieldMapsTest, NotesAreReplacedByTheOneLineAndDispatchTakesTheLatestRunsDate) {
    RunLine(23, "smith\t  Call before delivery  ");
    EXPECT_EQ(folder.readFile("000001.txt"), "Call before delivery\r\n");

    RunLine(34, "1234\textra");
    core::Today = "20261215";
    RunLine(34, "00001234");
    EXPECT_EQ(records::Mid(Stored("Invoice")[0], 184, 9), "120261215");
    EXPECT_EQ(NotFoundText(), "");
}

TEST_F(FieldMapsTest, KeysNotFoundArePassedOverOrReportedAsTheOptionSays) {
    const auto before = Snapshot();
    struct Case {
        int option;
        std::string line;
        std::string reason;
        std::string message;
    } cases[] = {
        {17, "NOBODY\tJane", "customer not found, passed over",
         "0 lines applied, 1 passed over: see NotFound-reasons.txt"},
        // An unknown postcode: passed over, none added.
        {40, "300\t1\t2\t3", "postcode not found, passed over",
         "0 lines applied, 1 passed over: see NotFound-reasons.txt"},
        {5, "\t7\t5", "no search key, passed over",
         "0 lines applied, 1 passed over: see NotFound-reasons.txt"},
        {3, "\t7", "no product code, passed over",
         "0 lines applied, 1 passed over: see NotFound-reasons.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(data_import::EndMessage(RunLine(c.option, c.line)), "Operation Complete! " + c.message);
        EXPECT_EQ(NotFoundText(), "");
        EXPECT_EQ(ReasonsText(), Reason(c.option, c.reason, c.line));
    }
    EXPECT_EQ(data_import::EndMessage(RunLine(16, "NOBODY\tNorth")),
              "Operation Complete! 0 lines applied, 1 not found: see NotFound.txt");
    EXPECT_EQ(NotFoundText(), "NOBODY\tNorth\r\n");
    EXPECT_EQ(ReasonsText(), Reason(16, "customer not found", "NOBODY\tNorth"));
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(FieldMapsTest, RefusedLinesGoToNotFoundUnchangedWithTheirReasonAndNothingIsWritten) {
    const auto before = Snapshot();
    const std::string notPlain = "the value is not a plain number";
    const std::string fits8 = "the value does not fit its 8 characters";
    const std::string longCode = "product code longer than 9 characters";
    const std::string longKey = "search key longer than 10 characters";
    const std::string notInvoice = "invoice number is not a whole number of up to 8 digits";
    struct Case {
        int option;
        std::string line;
        std::string reason; // empty: the key is not found
    } cases[] = {
        // Numbers.
        {3, "ABC123\t1,234.50", "the value 1,234.50 is not a plain number: it has a thousands separator"},
        {3, "ABC123\t1,23.50", notPlain},
        {3, "ABC123\t$12", "the value $12 is not a plain number: it has a currency sign"},
        {3, "ABC123\tN/A", notPlain},
        {3, "ABC123\t", notPlain},
        {3, "ABC123\t123456.78", fits8},
        {3, "ABC123\t" + std::string(400, '9'), fits8}, // beyond a double: never 0.00
        {36, "ABC123\t1" + std::string(10000, '0') + ".00", fits8},
        {1, "ABC123\t-" + std::string(400, '9'), fits8},
        {36, "ABC123\t12345678.9", fits8},
        {21, "ABC123\t123456789", fits8},
        {5, "SMITH\t7\t12.55", "value 2 does not fit its 4 characters"},
        {5, "SMITH\t1000\t5", "value 1 is not a whole number of up to 3 digits"},
        {5, "SMITH\t7.5\t5", "value 1 is not a whole number of up to 3 digits"},
        {5, "SMITH\tseven\t5", "value 1 is not a whole number of up to 3 digits"},
        {14, "ABC123\t12345", "the value is not a whole number of up to 4 digits"},
        {14, "ABC123\t1.5", "the value is not a whole number of up to 4 digits"},
        {28, "SMITH\t100", "the value is not a whole number of up to 2 digits"},
        {28, "SMITH\t-3", "the value is not a whole number of up to 2 digits"},
        {31, "SMITH\t100000", "the value does not fit its 5 characters"},
        {40, "200\t1\t2\t10000%", "value 3 does not fit its 4 characters"},
        {40, "200\t1\t1234.5678\t5", "value 2 does not fit its 8 characters at four decimals"},
        {40, "200\t1\t0.5\tten", "value 3 is not a plain number"},
        {41, "ABC123\t12345", "the value does not fit its 4 characters"},
        {41, "BIG\t2", "the RRP (factor times the wholesale price point) does not fit its 8 characters"},
        // Missing and extra columns: a further column is never folded into the last value.
        {3, "ABC123 12", "no TAB after the key"},
        {5, "SMITH\t7", "2 values needed after the key, the line has 1"},
        {15, "ABC123\t1\t2", "3 values needed after the key, the line has 2"},
        {40, "200\t1\t2", "3 values needed after the key, the line has 2"},
        {39, "ABC123\tonly one", "2 values needed after the key, the line has 1"},
        {32, "SMITH\t1 Main St\tLevel 2\tBallarat\t3350\tVIC\tA",
         "more than the 4 values the option takes after the key"},
        {15, "ABC123\t1\t2\t3\t4", "more than the 3 values the option takes after the key"},
        {5, "SMITH\t7\t5\t9", "more than the 2 values the option takes after the key"},
        {17, "smith\tJane\tDoe", "more than the one value the option takes after the key"},
        {24, "SMITH\t\tyes", "more than the one value the option takes after the key"},
        {25, "smith\tYes\tNo", "more than the one value the option takes after the key"},
        {43, "ABC123\tCLS1\tCLS2", "more than the one value the option takes after the key"},
        {3, "ABC123\t12\t5", "more than the one value the option takes after the key"},
        // Keys.
        {3, "ABC1234567\t5", longCode},
        {17, "SMITHSMITHSMITH\tJane", longKey},
        {35, "SMITHSMITHSMITH", longKey},
        {34, "12345678901", notInvoice},
        {34, "12A", notInvoice},
        {34, "", notInvoice},
        {40, "ABCD\t1\t2\t3", "postcode is not a whole number of up to 4 digits"},
        {5, "ABC1234567\t7\t5", ""}, // not the customer ABC123456
        {5, "SMITHER\t7\t5", ""},    // not SMITHERS
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("option " + std::to_string(c.option) + ": " + c.line.substr(0, 60));
        const RunOutcome outcome = RunLine(c.option, c.line);
        EXPECT_EQ(NotFoundText(), c.line + "\r\n");
        EXPECT_EQ(ReasonsText(),
                  Reason(c.option, c.reason.empty() ? "customer not found" : c.reason, c.line));
        EXPECT_EQ(data_import::EndMessage(outcome),
                  c.reason.empty() ? "Operation Complete! 0 lines applied, 1 not found: see NotFound.txt"
                                   : "Operation Complete! 0 lines applied, 1 refused: see NotFound.txt");
    }
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(FieldMapsTest, EmptyFurtherColumnsAndTabsInADescriptionAreTakenAsBefore) {
    RunLine(17, "smith\tJane\t\t ");
    RunLine(32, "SMITH\t1 Main St\tLevel 2\tBallarat\t3350\t\t");
    RunLine(20, "ABC123\tOak\tframe\t20mm");
    RunLine(40, "200\t12.5\t0.35\t10%\tnote");
    EXPECT_EQ(NotFoundText(), "");
    EXPECT_EQ(ReasonsText(), "");
    EXPECT_EQ(records::CustAdd.get(Stored("CustAdd")[1], "ACCCONTACT"), PadRight("Jane", 32));
    EXPECT_EQ(records::Customer.get(Stored("customer")[0], "ADDR4"), PadRight("3350", 10));
    EXPECT_EQ(records::Product.get(Stored("Product")[0], "DESCRIPTIN"), PadRight("Oak frame 20mm", 32));
    EXPECT_EQ(records::Freight.get(Stored("Freight")[0], "MARKUP"), "  10");
}

} // namespace

namespace {

// What a clerk should look at in a line that is applied: a value rounded, negative or cut, a key a
// second time. Each is listed as a warning with its line; the line is applied as the option says.
TEST_F(FieldMapsTest, LinesAppliedWithSomethingToLookAtAreListedAsWarnings) {
    const std::string long40 = "Bevelled black ash frame, hand finished";
    struct Case {
        int option;
        std::string line;
        std::vector<std::string> warnings;
    } cases[] = {
        {4, "ABC123\t12.345", {"the value 12.345 rounded to 12.35"}},
        {4, "ABC123\t12.340", {}},
        {4, "ABC123\t-5", {"the value -5 is a negative price"}},
        {2,
         "ABC123\t-0.125",
         {"the value -0.125 rounded to -0.13", "the value -0.125 is a negative unit cost"}},
        {3, "ABC123\t-2", {}}, // stock may be below nothing
        {5, "SMITH\t7\t-5", {"value 2 -5 is a negative commission"}},
        {40,
         "200\t-1\t0.12345\t5",
         {"value 1 -1 is a negative basic charge", "value 2 0.12345 rounded to 0.1235"}},
        {20, "ABC123\t" + long40, {"the value cut to its 32 characters"}},
        {20, "ABC123\t" + long40.substr(0, 32) + "    ", {}},
        {17, "smith\t" + long40, {"the value cut to its 32 characters"}},
        {6, "ABC123\tA123", {"the value cut to its 3 characters"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("option " + std::to_string(c.option) + ": " + c.line);
        const RunOutcome outcome = RunLine(c.option, c.line);
        std::string reasons;
        for (const std::string& warning : c.warnings)
            reasons += Reason(c.option, "warning: " + warning, c.line);
        EXPECT_EQ(ReasonsText(), reasons);
        EXPECT_EQ(NotFoundText(), "");
        EXPECT_EQ(data_import::EndMessage(outcome),
                  c.warnings.empty()
                      ? "Operation Complete! 1 line applied"
                      : "Operation Complete! 1 line applied, " + std::to_string(c.warnings.size()) +
                            (c.warnings.size() == 1 ? " warning" : " warnings") +
                            ": see NotFound-reasons.txt");
    }
    EXPECT_EQ(records::Mid(Stored("Product")[0], 182, 3), "A12");
}

TEST_F(FieldMapsTest, AKeyTwiceInOneFileKeepsTheLaterValueAndSaysSo) {
    const RunOutcome outcome = Run(4, "Code\tPrice\r\nABC123\t1\r\nP2\t2\r\nABC123\t3\r\n");
    EXPECT_EQ(records::Product.get(Stored("Product")[0], "WSPRICE"), "    3.00");
    EXPECT_EQ(ReasonsText(),
              "WHOLESAL.TXT\t4\twarning: product ABC123 also on line 2: the later value kept\t\"ABC123\t3\"\r\n");
    EXPECT_EQ(data_import::EndMessage(outcome),
              "Operation Complete! 3 lines applied, 1 warning: see NotFound-reasons.txt");
    // Setting a flag twice sets it once: nothing to say.
    Run(34, "1234\r\n1234\r\n");
    EXPECT_EQ(ReasonsText(), "");
}

} // namespace
