/*
 * Checks that stored invoice records turn into screen lines and back without loss, and that an
 * unfinished invoice gets the right number. One test makes fixed-column text from a product record
 * and a service record, checks the amounts worked out on the way and expects the same records from
 * the reverse conversion. The other fills the invoice header table, opens it and asks for the next
 * free U number.
 */
#include "main/purchasing/invoice_lines.h"

#include "core/formats.h"
#include "core/table_access.h"
#include "main/purchasing/order_lines.h"
#include "purchasing_fixture.h"
#include "records/sinvoice.h"
#include "records/sinvserv.h"
#include "records/sinvprod.h"

using testing_support::Record;

namespace {

class InvoiceLines : public purchasing_tests::PurchasingTest {};

TEST_F(InvoiceLines, RecordsMakeLinesAndComeBackWhole) {
    const std::string product = Record(records::SinvProd, {{"INVNUM", "A12     "},
                                                           {"PRODCODE", "MLD-BLK35"},
                                                           {"QTY", "    6.00"},
                                                           {"PRICE", "    5.80"},
                                                           {"GSTEACH", "  0.5800"}});
    const std::string productLine = purchasing::InvoiceProductLine(product, "Black 35mm");
    // The line carries totals the record does not hold: 6 x 5.80 is 34.80, and 6 x (5.80 + 0.58)
    // is 38.28 with GST.
    EXPECT_EQ(productLine.substr(43), "    6.00     5.80    34.80    38.28   0.5800");
    EXPECT_EQ(purchasing::InvoiceProductRecord(productLine, purchasing::InvoiceNumberKey("A12")), product);

    const std::string service = Record(records::SinvServ, {{"INVNUM", "A12     "},
                                                           {"GLCODE", "6160"},
                                                           {"DESCRIPTN", "Freight"},
                                                           {"QTY", "   3"},
                                                           {"PRICE", "   10.00"},
                                                           {"GSTEACH", "  1.0000"}});
    const std::string serviceLine = purchasing::InvoiceServiceLine(service);
    ASSERT_EQ(serviceLine.size(), 101u);
    // 3 x 10.00 is 30.00 and 3 x 11.00 is 33.00 with GST. These 46 characters end the 101 checked
    // above; an item number would follow them.
    EXPECT_EQ(serviceLine.substr(55), "    3 6160    10.00    30.00    33.00   1.0000");
    EXPECT_DOUBLE_EQ(purchasing::ServiceLineTotalInc(serviceLine), 33.00);
    EXPECT_EQ(purchasing::InvoiceServiceRecord(serviceLine, "A12     "), service);
    // A line taken from an order keeps its item number, which the record leaves out.
    EXPECT_EQ(purchasing::InvoiceServiceRecord(serviceLine + "0002", "A12"), service);
    EXPECT_EQ(purchasing::InvoiceServiceRecord(purchasing::BuildOrderServiceLine("Freight", "3", "6160", 10, 1), "A12"),
              service);
}

TEST_F(InvoiceLines, UnfinishedNumbersFillTheFirstGap) {
    auto header = [](const char* number) { return Record(records::Sinvoice, {{"SUPPCODE", "000001"}, {"INVNUM", number}}); };
    Make(records::Sinvoice);
    core::OpenTable("Sinvoice", 3, "INVNUM", 3);
    EXPECT_EQ(purchasing::NextUnfinishedNumber(3, 3), "U0000001");
    // The table is closed before it is made anew. With 1 and 3 taken the answer is 2, the lowest
    // free number, not 4.
    core::CloseAllTables();
    Make(records::Sinvoice, {header("U0000003"), header("A12     "), header("U0000001")});
    core::OpenTable("Sinvoice", 3, "INVNUM", 3);
    EXPECT_EQ(purchasing::NextUnfinishedNumber(3, 3), "U0000002");
    // A12 typed again finds the stored A12.
    EXPECT_EQ(core::FindRecord(purchasing::InvoiceNumberKey("A12"), 3), 0);
    EXPECT_EQ(records::Sinvoice.get(core::RecordBuffer, "INVNUM"), "A12     ");
}

} // namespace
