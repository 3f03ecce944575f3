/*
 * Pins the character positions of invoice headers and of product and service lines, and the way
 * the next invoice number is drawn. The first two tests work on records in memory; the header test
 * reads its pieces back both raw and through the sales functions, so a setter and getter that
 * agree on a wrong place still fail. The last test needs an Invoice table and a number.dat in the
 * fixture's folder before it asks for a number.
 */
#include "main/sales/invoice_fields.h"

#include "core/numbered_files.h"
#include "core/table_access.h"
#include "core/tests/catalogue_tables.h"
#include "core/update_lock.h"
#include "main/sales/document_lines.h"
#include "records/invoice.h"
#include "records/invprod.h"
#include "sales_fixture.h"

using testing_support::Record;

namespace {

TEST(InvoiceFields, RepCommissionAndOrderNumberAreStoredInTwoPieces) {
    struct Commission {
        // Each piece is two characters wide: "12.5" is cut into "12" and ".5", while "7" is padded
        // to "7 " with a blank second piece; the reader joins the two and drops the blanks.
        std::string typed, first, second, read;
    } commissions[] = {{"12.5", "12", ".5", "12.5"}, {"7", "7 ", "  ", "7"}, {"", "  ", "  ", ""}};
    for (const auto& c : commissions) {
        std::string record = records::Invoice.blankRecord();
        sales::SetInvoiceRepCommission(record, c.typed);
        EXPECT_EQ(records::Invoice.get(record, "REPCOMM1"), c.first) << c.typed;
        EXPECT_EQ(records::Invoice.get(record, "REPCOMM2"), c.second) << c.typed;
        EXPECT_EQ(sales::InvoiceRepCommission(record), c.read) << c.typed;
    }
    struct Order {
        std::string typed, head, tail;
    } orders[] = {{"ORD-2024-0017", "ORD-2024-0", "017"}, {"PO4471", "PO4471    ", "   "}};
    for (const auto& o : orders) {
        std::string record = records::Invoice.blankRecord();
        // Old text in the tail's place shows that a short number blanks it: "PO4471" does not even
        // fill the ten-character head, so the three places here must turn to spaces.
        record.replace(180, 3, "xyz");
        sales::SetInvoiceOrderNumber(record, o.typed);
        EXPECT_EQ(records::Invoice.get(record, "ORDERNUM"), o.head) << o.typed;
        EXPECT_EQ(record.substr(180, 3), o.tail) << o.typed;
        EXPECT_EQ(records::Invoice.get(record, "FILL2").substr(12), o.tail) << "the tag's SUBSTR(FILL2,13,3)";
        EXPECT_EQ(sales::InvoiceOrderNumber(record), o.typed);
        EXPECT_EQ(record.size(), 256u);
    }
}

TEST(DocumentLines, FieldsAreReadAtTheirFixedPlaces) {
    const std::string line = sales_tests::ProductLine("MOULD01", 12, 4.5, true, 1.25);
    ASSERT_EQ(line.size(), 78u);
    EXPECT_EQ(sales::ProductLineCode(line), "MOULD01  ");
    EXPECT_EQ(sales::ProductLineQuantityBlock(line), "  12# ");
    EXPECT_EQ(sales::ProductLineQuantity(line), 12);
    EXPECT_TRUE(sales::ProductLineSpecial(line));
    EXPECT_DOUBLE_EQ(sales::ProductLineUnitPrice(line), 4.5);
    EXPECT_DOUBLE_EQ(sales::ProductLineTotal(line), 54);
    EXPECT_DOUBLE_EQ(sales::ProductLineCost(line), 15);
    // The minus sign and three digits take up all four quantity places, with no blank left before
    // the flags.
    EXPECT_EQ(sales::ProductLineQuantity(sales_tests::ProductLine("MAT01", -999, 1)), -999);

    const std::string service = sales_tests::ServiceLine("Fitting and hanging wire", 3, 12.5);
    ASSERT_EQ(service.size(), 77u);
    EXPECT_EQ(core::TrimRight(sales::ServiceLineDescription(service)), "Fitting and hanging wire");
    EXPECT_EQ(sales::ServiceLineQuantity(service), "  3");
    EXPECT_DOUBLE_EQ(sales::ServiceLineUnitPrice(service), 12.5);
    EXPECT_DOUBLE_EQ(sales::ServiceLineTotal(service), 37.5);

    // The stored quantity stops at the flags copied after it.
    EXPECT_DOUBLE_EQ(sales::StoredLineQuantity(Record(records::Invprod, {{"QTY", "  12"}, {"SPECIAL", "#"}})),
                     12);
    EXPECT_DOUBLE_EQ(
        sales::StoredLineQuantity(Record(records::Invprod, {{"QTY", "  -3"}, {"LINEFLAG", "X"}})), -3);
}

class InvoiceNumbers : public sales_tests::SalesTest {};

TEST_F(InvoiceNumbers, ANumberAnInvoiceHasIsPassedOverAndStaysUsed) {
    core::UpdateLockHold update; // the steps of a save, within its update
    core_tests::MakeCatalogueTable(folder.prefix(), records::Invoice,
                                   {Record(records::Invoice, {{"INVNUM", "00000006"}}),
                                    Record(records::Invoice, {{"INVNUM", "00000007"}}),
                                    Record(records::Invoice, {{"INVNUM", "00000009"}})});
    std::string counters(80, '\0');
    counters[0] = 5; // counter 1 stands at 5
    folder.writeFile("number.dat", counters);
    core::OpenTable("Invoice", 4, "INVNUM", 4);
    // A marker in the shared buffer: passing over taken numbers must not leave an invoice record
    // there.
    core::RecordBuffer = "kept";
    // From 5 the draw passes over 6 and 7, both taken, and gives 8; the next passes over 9 and
    // gives 10.
    EXPECT_EQ(sales::NextInvoiceNumber(4), "00000008");
    EXPECT_EQ(core::RecordBuffer, "kept");
    EXPECT_EQ(sales::NextInvoiceNumber(4), "00000010");
    EXPECT_EQ(static_cast<unsigned char>(folder.readFile("number.dat")[0]), 10);
}

} // namespace
