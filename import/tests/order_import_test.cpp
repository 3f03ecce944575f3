/*
 * Checks the purchase order import, option 7, whose lines hold an order number, a product code and
 * a quantity. A line changes several tables together: the order line in SordProd, the quantity on
 * order of the product, the value on order of the supplier, and the order's FINDATE, which is
 * cleared. MakeOrder sets up a known state, Import runs the lines in one of three modes, and the
 * tests read the tables back. Most expected figures come from a start of 5.00 on order for product
 * P and 100.00 for the supplier. The remaining tests cover refused lines, warnings and the update
 * lock.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/numbered_files.h"
#include "core/tests/other_desk.h"
#include "core/update_lock.h"
#include "import/tests/import_fixture.h"
#include "records/layout.h"
#include "records/product.h"
#include "records/sorder.h"
#include "records/sordprod.h"
#include "records/supplier.h"

namespace {

using data_import::OrderMode;
using data_import::RunOutcome;
using records::Mid;
using testing_support::Record;

// The tables an order import may touch; Snapshot copies each of them, so a table left out here
// would go unchecked.
const char* const kTables[] = {"Supplier", "Sorder", "SordProd", "Product"};

// State of product P's line on order 42 before the run: open with a blank delivery date, received
// with a date and an invoice number, or not there at all.
enum class LineState { Open, Received, None };

class OrderImportTest : public import_tests::ImportTest {
  protected:
    // The rate is a global that the import reads for the GST of each unit. At 0.1 a unit cost of
    // 10.00 gives 1.00, so a unit is worth 11.00 in the expected values.
    void SetUp() override {
        ImportTest::SetUp();
        core::GstRate = 0.1;
    }

    // Builds order 42 for supplier 000001, with a line for Q and, depending on the state, one for
    // P. The order starts with a FINDATE so that clearing it can be seen. Order 43 names supplier
    // 000009, which has no record. P is product record 0, which ProductOnOrder relies on.
    void MakeOrder(LineState state, const std::string& supplierOnOrder = "    100.00") {
        Make(records::Product, {Record(records::Product, {{"CODE", "P"}, {"UNITCOST", "   10.00"}, {"ONORDER", "    5.00"}}),
                                Record(records::Product, {{"CODE", "Q"}, {"UNITCOST", "    2.00"}})});
        Make(records::Supplier, {Record(records::Supplier, {{"CODE", "000001"}, {"ONORDER", supplierOnOrder}})});
        Make(records::Sorder, {Record(records::Sorder, {{"ORDERNUM", "00000042"}, {"SUPPCODE", "000001"},
                                                        {"DATE", "20261101"}, {"FINDATE", "20261120"}}),
                               Record(records::Sorder, {{"ORDERNUM", "00000043"}, {"SUPPCODE", "000009"}})});
        // Q's line comes first, so P's line, when there is one, is record 1 and a newly added line
        // follows it.
        std::vector<std::string> lines = {Line("Q", "    3.00", "")};
        if (state != LineState::None) lines.push_back(Line("P", "    5.00", state == LineState::Open ? "" : "20261120"));
        Make(records::SordProd, lines);
    }
    // The stored price of 9.00 and GST of 0.90 differ from what the import works out from the unit
    // cost, so a rewritten line can be told from one left alone.
    static std::string Line(const std::string& code, const std::string& quantity, const std::string& delivered) {
        return Record(records::SordProd, {{"ORDNUM", "00000042"}, {"PRODCODE", code}, {"QTY", quantity},
                                          {"PRICE", "    9.00"}, {"GSTEACH", "    0.90"}, {"DELIVDATE", delivered},
                                          {"INVNUM", delivered.empty() ? "" : "INV77"}});
    }
    RunOutcome Import(const std::string& lines, OrderMode mode) {
        return Run(7, "Order\tProduct\tQty\r\n" + lines, mode);
    }
    std::map<std::string, std::vector<std::string>> Snapshot() const {
        std::map<std::string, std::vector<std::string>> all;
        for (const char* name : kTables)
            all[name] = Stored(name);
        return all;
    }
    std::string ProductOnOrder() const { return records::Product.get(Stored("Product")[0], "ONORDER"); }
    std::string SupplierOnOrder() const { return records::Supplier.get(Stored("Supplier")[0], "ONORDER"); }
};

TEST_F(OrderImportTest, TheModeDecidesWhatBecomesOfAnOpenLineOfTheProduct) {
    struct Case {
        OrderMode mode;
        LineState state;
        // 1 is P's open line taken over, or the place after Q when P had no line; 2 is a line
        // added behind P's existing one. A received line is never taken, whatever the mode.
        size_t lineOfP;        // record of P's line after the run
        std::string quantity;  // written there
        // Replace moves the totals by the difference: 8 for 5 adds 3 units, 100.00 + 3 x 11.00 =
        // 133.00. The other cases add all 8 units, giving 13.00 and 188.00. The old quantity is
        // valued at the present cost, not at the 9.90 stored on its line.
        std::string productOnOrder, supplierOnOrder;
    } cases[] = {
        {OrderMode::Replace, LineState::Open, 1, "    8.00", "    8.00", "    133.00"},
        {OrderMode::Add, LineState::Open, 1, "   13.00", "   13.00", "    188.00"},
        {OrderMode::New, LineState::Open, 2, "    8.00", "   13.00", "    188.00"},
        {OrderMode::Replace, LineState::Received, 2, "    8.00", "   13.00", "    188.00"},
        {OrderMode::Add, LineState::Received, 2, "    8.00", "   13.00", "    188.00"},
        {OrderMode::New, LineState::Received, 2, "    8.00", "   13.00", "    188.00"},
        {OrderMode::Replace, LineState::None, 1, "    8.00", "   13.00", "    188.00"},
        {OrderMode::Add, LineState::None, 1, "    8.00", "   13.00", "    188.00"},
        {OrderMode::New, LineState::None, 1, "    8.00", "   13.00", "    188.00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(static_cast<int>(c.mode)) + " state " +
                     std::to_string(static_cast<int>(c.state)));
        MakeOrder(c.state);
        const auto before = Stored("SordProd");
        EXPECT_EQ(Import("42\tP\t8\r\n", c.mode).kind, RunOutcome::Complete);
        EXPECT_EQ(NotFoundText(), "");
        const auto lines = Stored("SordProd");
        // Stops this test before the index below could run past the end when no line was added.
        ASSERT_GT(lines.size(), c.lineOfP);
        const std::string& line = lines[c.lineOfP];
        // These 41 characters are the order number (8), the code (9), then quantity, price and GST
        // each (8 apiece). The "42" of the file is stored as "00000042", and the price is the
        // product's unit cost.
        EXPECT_EQ(Mid(line, 2, 41), "00000042P        " + c.quantity + "   10.00    1.00");
        // A taken line keeps its other fields; a new one is blank beyond them.
        EXPECT_EQ(Mid(line, 43, 18), c.lineOfP < before.size() ? Mid(before[c.lineOfP], 43, 18) : std::string(18, ' '));
        for (size_t i = 0; i < before.size(); ++i) {
            if (i != c.lineOfP) {
                EXPECT_EQ(lines[i], before[i]) << i;
            }
        }
        EXPECT_EQ(ProductOnOrder(), c.productOnOrder);
        EXPECT_EQ(SupplierOnOrder(), c.supplierOnOrder);
        // The order is outstanding again; nothing else of it changes.
        const auto orders = Stored("Sorder");
        EXPECT_EQ(records::Sorder.get(orders[0], "FINDATE"), "        ");
        EXPECT_EQ(records::Sorder.get(orders[0], "DATE"), "20261101");
    }
}

TEST_F(OrderImportTest, TheSameProductTwiceInAddModeAddsToWhatTheFirstLineWrote) {
    MakeOrder(LineState::Open);
    // The second line must see what the first one wrote: 5 + 8 + 2.5 = 15.50. Using the values
    // from before the run would give 7.50. The supplier gains 10.5 x 11.00, to 215.50. The blank
    // line between and the blanks around the code make no difference.
    EXPECT_EQ(Import("42\tP\t8\r\n  \r\n42\t  P  \t2.5\r\n", OrderMode::Add).kind, RunOutcome::Complete);
    EXPECT_EQ(NotFoundText(), "");
    EXPECT_EQ(Stored("SordProd").size(), 2u);
    EXPECT_EQ(Mid(Stored("SordProd")[1], 19, 8), "   15.50");
    EXPECT_EQ(ProductOnOrder(), "   15.50");
    EXPECT_EQ(SupplierOnOrder(), "    215.50");
}

TEST_F(OrderImportTest, RefusedAndUnknownLinesGoToNotFoundWithNothingWritten) {
    // The supplier's field is already full at ten digits, so an otherwise good line that adds
    // 33.00 would need an eleventh and must be refused.
    MakeOrder(LineState::Open, "9999999999");
    const auto before = Snapshot();
    const std::string notOrder = "order number is not a whole number of up to 8 digits";
    const std::string missingTab = "a TAB is missing: order number TAB product code TAB quantity";
    const struct {
        std::string line, reason;
    } lines[] = {
        {"42\tP\t1,5", "quantity 1,5 is not a plain number: it has a decimal comma"},
        {"ABC1\tP\t1", notOrder},
        {"123456789\tP\t1", notOrder},
        {"42\tP123456789\t1", "product code longer than 9 characters"},
        {"42\tP\t123456.78", "quantity does not fit its 8 characters"},
        {"42\tP\t" + std::string(400, '9'), "quantity does not fit its 8 characters"},
        {"42\tP", missingTab},
        {"42 P 1", missingTab},
        {"42\tP\t8\t5", "more than order number, product code and quantity"},
        {"42\tP\t8", "the supplier's value on order would not fit its 10 characters"},
        {"42\tNOSUCH\t1", "product not found"},
        {"99\tP\t1", "order not found"},
        {"\tP\t1", notOrder},
    };
    std::string file, expected, reasons;
    for (size_t i = 0; i < std::size(lines); ++i) {
        file += lines[i].line + "\r\n";
        expected += lines[i].line + "\r\n";
        reasons +=
            "PURCHORD.TXT\t" + std::to_string(i + 2) + "\t" + lines[i].reason + "\t" + import_tests::Quoted(lines[i].line) + "\r\n";
    }
    const RunOutcome outcome = Import(file, OrderMode::Replace);
    EXPECT_EQ(outcome.kind, RunOutcome::Complete);
    EXPECT_EQ(NotFoundText(), expected);
    EXPECT_EQ(ReasonsText(), reasons);
    EXPECT_EQ(data_import::EndMessage(outcome),
              "Operation Complete! 0 lines applied, 2 not found, 11 refused: see NotFound.txt");
    // A line's checks must all be done before its first write. If the supplier's field were
    // checked last, the order line and the product would already have changed.
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(OrderImportTest, AnOrderWhoseSupplierIsMissingStillGetsItsLineAndTheProductItsQuantity) {
    MakeOrder(LineState::None);
    const auto suppliers = Stored("Supplier");
    // Order 43 exists but its supplier does not, so the line and the product's quantity are
    // written and the supplier step is left out. The second line has nothing but TABs and counts
    // as blank, unlike a line with a code but no order number, which is refused.
    EXPECT_EQ(Import("43\tP\t2\r\n\t\t\r\n", OrderMode::New).kind, RunOutcome::Complete);
    EXPECT_EQ(NotFoundText(), "");
    EXPECT_EQ(Mid(Stored("SordProd").back(), 2, 25), "00000043P            2.00");
    EXPECT_EQ(ProductOnOrder(), "    7.00");
    EXPECT_EQ(Stored("Supplier"), suppliers);
}

TEST_F(OrderImportTest, ARunWaitsWhileAnotherDeskHoldsTheUpdateLock) {
    MakeOrder(LineState::Open);
    const std::string before = ProductOnOrder();
    EXPECT_TRUE(core_tests::RunWaitsForAnotherDesk(
        [&] { EXPECT_EQ(Import("42\tP\t8\r\n", OrderMode::Replace).kind, RunOutcome::Complete); },
        [&] { return ProductOnOrder() == before; }));
    EXPECT_EQ(ProductOnOrder(), "    8.00");
}

// A spreadsheet's empty columns after the data and its quoted cells are no hindrance; a quantity a
// clerk should look at is applied and listed as a warning.
TEST_F(OrderImportTest, EmptyColumnsQuotesAndQuantitiesToLookAt) {
    MakeOrder(LineState::Open);
    // Add mode sums all four lines: 5 + 8 + 2.13 + 0 - 1 = 14.13. Empty columns at the end are
    // ignored, whereas a filled fourth column would be refused.
    const RunOutcome outcome =
        Import("42\tP\t8\t\r\n\"42\"\t\"P\"\t\"2.125\"\t\t\r\n42\tP\t0\r\n42\tP\t-1\r\n", OrderMode::Add);
    EXPECT_EQ(NotFoundText(), "");
    EXPECT_EQ(Mid(Stored("SordProd")[1], 19, 8), "   14.13");
    EXPECT_EQ(ProductOnOrder(), "   14.13");
    // The list quotes the line as it stood, so quotes already in it are doubled. The first data
    // line, with just an empty column too many, gets no warning.
    EXPECT_EQ(ReasonsText(),
              "PURCHORD.TXT\t3\twarning: the quantity 2.125 rounded to 2.13\t"
              "\"\"\"42\"\"\t\"\"P\"\"\t\"\"2.125\"\"\t\t\"\r\n"
              "PURCHORD.TXT\t4\twarning: a zero order quantity\t\"42\tP\t0\"\r\n"
              "PURCHORD.TXT\t5\twarning: a negative order quantity\t\"42\tP\t-1\"\r\n");
    // Nothing was left out, so the message points to the reasons list and not to the empty
    // NotFound.txt.
    EXPECT_EQ(data_import::EndMessage(outcome),
              "Operation Complete! 4 lines applied, 3 warnings: see NotFound-reasons.txt");

    // Replace mode: the same order line twice keeps the later quantity, and says so.
    MakeOrder(LineState::Open);
    // In Replace mode the second line overwrites the first, so 8 is lost and 6 kept. The warning
    // names the earlier line, since both lines are valid by themselves.
    Import("42\tP\t8\r\n42\tP\t6\r\n", OrderMode::Replace);
    EXPECT_EQ(Mid(Stored("SordProd")[1], 19, 8), "    6.00");
    EXPECT_EQ(ReasonsText(), "PURCHORD.TXT\t3\twarning: order 00000042 product P also on line 2: the later "
                             "value kept\t\"42\tP\t6\"\r\n");
}

// The values on order are those of the line as stored: a quantity of 1.255 is stored as 1.26, and at
// a unit cost of 3.60 and GST each of 0.36 the line is worth 4.99 (not 1.255 x 3.96 = 4.97).
TEST_F(OrderImportTest, TheValueOnOrderIsThatOfTheLineAsStored) {
    // Add mode shows why the stored figures matter: the line goes from 5.00 to 6.26, worth 24.79
    // against 19.80, so the supplier gains 4.99. For Replace, 100.00 - 19.80 + 4.99 = 85.19.
    struct Case {
        OrderMode mode;
        LineState state;
        std::string quantity, productOnOrder, supplierOnOrder;
    } cases[] = {
        {OrderMode::New, LineState::Open, "    1.26", "    6.26", "    104.99"},
        // The open line of 5.00 (worth 19.80) replaced by 1.26.
        {OrderMode::Replace, LineState::Open, "    1.26", "    1.26", "     85.19"},
        {OrderMode::Add, LineState::Open, "    6.26", "    6.26", "    104.99"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        MakeOrder(c.state);
        // Makes the product table again with a unit cost of 3.60, where rounding shows. It must
        // follow MakeOrder, which would put back the cost of 10.00.
        Make(records::Product, {Record(records::Product, {{"CODE", "P"}, {"UNITCOST", "    3.60"}, {"ONORDER", "    5.00"}})});
        const RunOutcome outcome = Import("42\tP\t1.255\r\n", c.mode);
        EXPECT_EQ(outcome.applied, 1);
        const auto lines = Stored("SordProd");
        // P's line is the last record in each case: either its own line, which follows Q's, or the
        // one just added.
        EXPECT_EQ(records::SordProd.get(lines.back(), "QTY"), c.quantity);
        EXPECT_EQ(records::SordProd.get(lines.back(), "PRICE"), "    3.60");
        EXPECT_EQ(records::SordProd.get(lines.back(), "GSTEACH"), "    0.36");
        EXPECT_EQ(ProductOnOrder(), c.productOnOrder);
        EXPECT_EQ(SupplierOnOrder(), c.supplierOnOrder);
    }
}

} // namespace

