/*
 * Tests what saving a supplier invoice does to the invoice, order, product, supplier and ledger
 * tables, and which message a refused save gives. The fixture builds small tables with one open
 * order and opens them. A test then makes an entry from screen lines, saves it with a prepared
 * answer to the order question, and reads the stored records back. Tests that save twice or delete
 * compare snapshots of the books, because a second save has to replace the effects of the first
 * and not add to them. One test checks the refusal rules without tables, and the last runs two
 * processes against the same update lock.
 */
#include "main/purchasing/invoice_save.h"

#include <functional>
#include <map>

#include "core/formats.h"
#include "core/table_access.h"
#include "core/tests/genled_fixture.h"
#include "core/tests/other_desk.h"
#include "core/tests/within_update.h"
#include "main/purchasing/invoice_lines.h"
#include "main/purchasing/order_lines.h"
#include "purchasing_fixture.h"
#include "records/delivery_instructions.h"
#include "records/genled.h"
#include "records/prodgrp.h"
#include "records/prodmore.h"
#include "records/product.h"
#include "records/sinvoice.h"
#include "records/sinvprod.h"
#include "records/sinvserv.h"
#include "records/sorder.h"
#include "records/sordprod.h"
#include "records/sordserv.h"
#include "records/standard_texts.h"
#include "testing/answers.h"
#include "testing/child_process.h"

using purchasing::SupplierInvoiceEntry;
using purchasing_tests::SupplierRow;
using testing_support::Record;

namespace {

// Amounts are compared as stored text, so the width matters: 8 characters suit prices, quantities
// and product fields, while the supplier's balances are passed 10.
std::string Money(double value, int width = 8) {
    return core::FormatMoney(value, width);
}

// With GST these lines come to 6 x 6.38 = 38.28, 10 x 6.38 = 63.80 and 2 x 44.00 = 88.00. The
// tests' supplier and ledger figures are sums of these.
const std::string kBlack6 = purchasing::BuildOrderProductLine("MLD-BLK35", "Black 35mm", 6, 5.8, 0.58);
const std::string kBlack10 = purchasing::BuildOrderProductLine("MLD-BLK35", "Black 35mm", 10, 5.8, 0.58);
const std::string kGlass2 = purchasing::BuildOrderProductLine("GLS-UV", "UV glass", 2, 40, 4);
// Freight is 50.00, or 55.00 with GST. The line has no item number; tests that take it from the
// order append "0000", which matches the ITEM of the order's service record.
const std::string kFreight = purchasing::BuildOrderServiceLine("Freight", "1", "6160", 50, 5);

// Supplier 000001 with 616.00 on order: order 00000100 of 10 MLD-BLK35 at 5.80, 2 GLS-UV at 40.00
// and freight; MLD-BLK35 has 5 in stock and 10 on order, GLS-UV a protected cost and 2 on order.
class InvoiceSave : public purchasing_tests::PurchasingTest {
  protected:
    // Tables have to exist before OpenSupplierInvoiceTables is called, so the opening comes last.
    // Supplier 000001 starts with zero balances and 200.00 in ONORDER, which the expected supplier
    // figures below are worked from.
    void SetUp() override {
        PurchasingTest::SetUp();
        Make(records::Supplier, {SupplierRow("000001", "ALPINE", {{"CURRENT", Money(0, 10)},
                                                                  {"DAYS30", Money(0, 10)},
                                                                  {"DAYS60", Money(0, 10)},
                                                                  {"DAYS90", Money(0, 10)},
                                                                  {"ONORDER", Money(200, 10)}}),
                                 SupplierRow("000002", "CLEARVIEW", {{"ONORDER", Money(0, 10)}})});
        // The two products differ in how a save treats their cost. MLD-BLK35 has just a UNITCOST,
        // while GLS-UV has COSTTYPE 1 and a REALCOST of 30.00, so a save at 40.00 must be seen to
        // change that field too.
        Make(records::Product, {Record(records::Product, {{"CODE", "MLD-BLK35"},
                                                          {"CURSTOCK", Money(5)},
                                                          {"ONORDER", Money(10)},
                                                          {"UNITCOST", Money(5)}}),
                                Record(records::Product, {{"CODE", "GLS-UV"},
                                                          {"CURSTOCK", Money(0)},
                                                          {"ONORDER", Money(2)},
                                                          {"COSTTYPE", "1"},
                                                          {"UNITCOST", Money(0)},
                                                          {"REALCOST", Money(30)}})});
        Make(records::Sorder, {Record(records::Sorder, {{"ORDERNUM", "00000100"}, {"SUPPCODE", "000001"}})});
        Make(records::SordProd, {OrderProduct("MLD-BLK35", 10, 5.8), OrderProduct("GLS-UV", 2, 40)});
        Make(records::SordServ, {Record(records::SordServ, {{"ORDNUM", "00000100"},
                                                             {"DESCRIPTN", "Freight"},
                                                             {"QTY", "   1"},
                                                             {"GLCODE", "6160"},
                                                             {"PRICE", Money(50)},
                                                             {"GSTEACH", "  5.0000"},
                                                             {"ITEM", "0000"}})});
        // The accounts start with 0.00 in the December cell, the month of the entries' date
        // 20261214. Whatever Ledger reads after a save is therefore what the saves in that test
        // posted.
        std::vector<std::string> accounts;
        for (const char* code : {"1010", "1020", "2160", "3110", "3120", "4910", "5010", "5020", "6160", "6510"})
            accounts.push_back(core_tests::Account(code, {{1, 12, "        0.00"}}));
        core_tests::MakeGenled(folder.prefix(), accounts);
        // These start empty, so the first record a save adds to one of them is row 0 in the tests.
        for (const records::Layout* layout : {&records::Prodmore, &records::ProdGrp, &records::Sinvoice,
                                              &records::SinvProd, &records::SinvServ, &records::ServDes,
                                              &records::DelivIns, &records::Sdeliv})
            Make(*layout);
        ASSERT_TRUE(purchasing::OpenSupplierInvoiceTables());
    }
    void TearDown() override {
        // The tables are closed first, before the base class takes down what they were made in.
        core::CloseAllTables();
        PurchasingTest::TearDown();
    }

    // Builds a line of order 00000100 that is still open, with DELIVDATE and INVNUM left blank.
    // GST is a tenth of the price: 5.80 gives 0.5800.
    static std::string OrderProduct(const char* code, double qty, double price) {
        return Record(records::SordProd, {{"ORDNUM", "00000100"},
                                          {"PRODCODE", code},
                                          {"QTY", Money(qty)},
                                          {"PRICE", Money(price)},
                                          {"GSTEACH", core::Format4Dec(price / 10, 8)}});
    }

    // An invoice of supplier 000001 dated 14-12-2026 with these lines and the totals they show.
    static SupplierInvoiceEntry Entry(const std::string& number, std::vector<std::string> products,
                                      std::vector<std::string> services, const std::string& order = "") {
        SupplierInvoiceEntry e;
        e.numberBox = core::PadRight(number, 8);
        e.supplierCode = "000001";
        e.documentDate = "20261214";
        e.detail = "Delivery";
        e.productLines = std::move(products);
        e.serviceLines = std::move(services);
        e.selectedOrder = order;
        // The totals are taken from the lines now held by the entry, since the parameters have
        // been moved from. They agree with the lines by construction, and an entry without lines
        // totals 0.00, which is how the tests ask for a stored invoice to be deleted.
        const purchasing::LineTotals t = purchasing::TotalsOfLines(e.productLines, e.serviceLines);
        e.totalEx = Money(t.Ex());
        e.totalInc = Money(t.Inc());
        return e;
    }

    // Saves with a fixed answer to the order question, No unless the caller says otherwise. The
    // list is cleared first so that it holds the questions of this save alone, and an empty list
    // afterwards proves that nothing was asked.
    purchasing::SupplierInvoiceResult Save(const SupplierInvoiceEntry& e, bool reestablish = false) {
        asked.clear();
        return purchasing::SaveSupplierInvoice(
            e, testing_support::Answering(reestablish ? core::vbYes : core::vbNo, &asked));
    }

    // The index counts from 0 over the stored rows, deleted ones included, whereas
    // WriteAsAnotherDesk counts records from 1. A row that is not there gives "(none)", so the
    // comparison fails with a readable value and does not read past the end.
    std::string Field(const records::Layout& layout, size_t index, const char* field) {
        const auto rows = Stored(layout);
        return index < rows.size() ? layout.get(rows[index], field) : std::string("(none)");
    }
    // The live records of a table, in record order.
    std::vector<std::string> Live(const records::Layout& layout) {
        // The first character of a row is its deletion mark, and '*' means deleted. Rows are
        // filtered here because a deleted record keeps its place in the table.
        std::vector<std::string> rows;
        for (const std::string& r : Stored(layout))
            if (r[0] != '*') rows.push_back(r);
        return rows;
    }
    // The December cell of an account (current year).
    std::string Ledger(const std::string& code) {
        // The code is read from position 2, counting from 1, because the deletion mark stands
        // before it. An account that is not in the table gives "(none)", which cannot be mistaken
        // for a cell of 0.00.
        for (const std::string& r : core_tests::StoredGenled(folder.prefix()))
            if (records::Mid(r, 2, 4) == code)
                return core::Trim(records::Mid(r, records::GenledCellPosition(1, 12), 12));
        return "(none)";
    }
    // Everything a save moves, for before-and-after comparisons.
    std::vector<std::vector<std::string>> Books() {
        // Tests change entries of this list by position, products at 1 and order product lines at
        // 3, so the order must stay as it is. The invoice's own tables are left out: a test that
        // needs them reads them separately.
        return {Live(records::Supplier), Live(records::Product), Live(records::Prodmore), Live(records::SordProd),
                Live(records::SordServ), Live(records::Sorder),  core_tests::StoredGenled(folder.prefix())};
    }

    std::vector<std::string> asked;
};

// Takes 6 of the 10 ordered mouldings with the glass and the freight in full. The taken counts
// tell the save how many of the order's lines were brought into the entry, here both product lines
// and the one service line.
TEST_F(InvoiceSave, AShortDeliveryIsReceivedWithItsRemainderLeftOpen) {
    SupplierInvoiceEntry e = Entry("A12", {kBlack6, kGlass2}, {kFreight + "0000"}, "00000100");
    e.takenProductCount = 2;
    e.takenServiceCount = 1;
    const auto r = Save(e);
    ASSERT_TRUE(r.done) << r.message;
    EXPECT_EQ(r.message, "Supplier Invoice saved!");
    EXPECT_TRUE(asked.empty());

    const auto header = Live(records::Sinvoice);
    ASSERT_EQ(header.size(), 1u);
    // TOTALEX is 34.80 + 80.00 + 50.00 = 164.80 and GST is 3.48 + 8.00 + 5.00 = 16.48. The whole
    // record is compared, so a field set by mistake would show as well.
    EXPECT_EQ(header[0], Record(records::Sinvoice, {{"SUPPCODE", "000001"},
                                                     {"INVNUM", "A12"},
                                                     {"DATE", "20261214"},
                                                     {"ORDNUM", "00000100"},
                                                     {"TOTALEX", "  164.80"},
                                                     {"GST", "   16.48"},
                                                     {"UNFINISHED", "0"},
                                                     {"DETAIL", "Delivery"}}));
    ASSERT_EQ(Live(records::SinvProd).size(), 2u);
    // The leading blank is the deletion mark. Number, code, quantity, price and GST follow without
    // separators, so a field of the wrong width would shift the rest.
    EXPECT_EQ(Live(records::SinvProd)[0], " A12     MLD-BLK35    6.00    5.80  0.5800");
    EXPECT_EQ(Live(records::SinvServ)[0].substr(0, 18), " A12     6160Freig");

    // The order: 6 received by A12, 4 still to come, the glass and freight in full.
    EXPECT_EQ(Field(records::SordProd, 0, "QTY"), "    6.00");
    EXPECT_EQ(Field(records::SordProd, 0, "DELIVDATE"), "20261214");
    EXPECT_EQ(Field(records::SordProd, 0, "INVNUM"), "A12     ");
    // The short line is split: row 0 drops from 10 to the 6 received, and a new row after the two
    // original ones holds the other 4. Its blank DELIVDATE is what keeps it open for a later
    // invoice.
    EXPECT_EQ(Field(records::SordProd, 2, "QTY"), "    4.00");
    EXPECT_EQ(core::Trim(Field(records::SordProd, 2, "DELIVDATE")), "");
    EXPECT_EQ(Field(records::SordProd, 1, "DELIVDATE"), "20261214");
    EXPECT_EQ(Field(records::SordServ, 0, "INVNUM"), "A12     ");
    EXPECT_EQ(core::Trim(Field(records::Sorder, 0, "FINDATE")), "") << "the order stays outstanding";

    // Stock, cost and on order; the protected cost takes the price as its real cost.
    EXPECT_EQ(Field(records::Product, 0, "CURSTOCK"), "   11.00");
    // On order falls by what arrived, 10 - 6 = 4, while stock rises by the same 6, from 5 to 11.
    EXPECT_EQ(Field(records::Product, 0, "ONORDER"), "    4.00");
    EXPECT_EQ(Field(records::Product, 0, "UNITCOST"), "    5.80");
    EXPECT_EQ(Field(records::Product, 1, "REALCOST"), "   40.00");
    EXPECT_EQ(Field(records::Product, 1, "UNITCOST"), "   40.00");
    EXPECT_EQ(Field(records::Product, 1, "ONORDER"), "    0.00");

    // The supplier and the ledger.
    EXPECT_EQ(Field(records::Supplier, 0, "CURRENT"), "    181.28");
    // The invoice with GST is 164.80 + 16.48 = 181.28. That amount is added to CURRENT and taken
    // from ONORDER: 200.00 - 181.28 = 18.72.
    EXPECT_EQ(Field(records::Supplier, 0, "ONORDER"), "     18.72");
    // 3110 gets the total with GST and 3120 the GST with a minus sign. The products' 34.80 + 80.00
    // = 114.80 goes to 2160, 4910 and 5020, while freight goes to its own account 6160 and stays
    // out of those three.
    const std::map<std::string, std::string> ledger = {{"3110", "181.28"}, {"3120", "-16.48"}, {"2160", "114.80"},
                                                       {"4910", "114.80"}, {"6160", "50.00"},  {"5020", "114.80"}};
    for (const auto& [code, amount] : ledger)
        EXPECT_EQ(Ledger(code), amount) << code;
}

// The same order as above, but with the full 10 mouldings. No line is left open, so the order gets
// the invoice's date as its FINDATE and no remainder row is added.
TEST_F(InvoiceSave, EveryOpenLineInFullCompletesTheOrder) {
    SupplierInvoiceEntry e = Entry("A12", {kBlack10, kGlass2}, {kFreight + "0000"}, "00000100");
    e.takenProductCount = 2;
    e.takenServiceCount = 1;
    ASSERT_TRUE(Save(e).done);
    EXPECT_EQ(Field(records::Sorder, 0, "FINDATE"), "20261214");
    EXPECT_EQ(Live(records::SordProd).size(), 2u);
    // 246.00 with GST against 200.00 on order: 0.00 at the lowest.
    EXPECT_EQ(Field(records::Supplier, 0, "ONORDER"), "      0.00");
}

// The entry holds one short line although two product lines and a service line were taken from the
// order. With completeOrder set the order is finished all the same: no row is added for the
// missing 4, and the whole 10 leave the product's ONORDER while stock gains the 6 that came.
TEST_F(InvoiceSave, MarkingTheOrderCompleteClosesItWithoutRemainders) {
    SupplierInvoiceEntry e = Entry("A12", {kBlack6}, {}, "00000100");
    e.takenProductCount = 2;
    e.takenServiceCount = 1;
    e.completeOrder = true;
    ASSERT_TRUE(Save(e).done);
    EXPECT_EQ(Field(records::Sorder, 0, "FINDATE"), "20261214");
    EXPECT_EQ(Live(records::SordProd).size(), 2u) << "no open copy of the short line";
    EXPECT_EQ(Field(records::Product, 0, "ONORDER"), "    0.00") << "the ordered 10 leave on order";
    EXPECT_EQ(Field(records::Product, 0, "CURSTOCK"), "   11.00");
}

// Both product lines are marked delivered beforehand, which leaves freight as the one open line.
// Completion must then follow from the service line, without a product line in the entry.
TEST_F(InvoiceSave, AnOrderOfServicesOnlyCompletes) {
    WriteAsAnotherDesk(records::SordProd, 1, {{"DELIVDATE", "20261201"}});
    WriteAsAnotherDesk(records::SordProd, 2, {{"DELIVDATE", "20261201"}});
    SupplierInvoiceEntry e = Entry("F9", {}, {kFreight + "0000"}, "00000100");
    e.takenServiceCount = 1;
    ASSERT_TRUE(Save(e).done);
    EXPECT_EQ(Field(records::Sorder, 0, "FINDATE"), "20261214");
    EXPECT_EQ(Ledger("6160"), "50.00");
    // An invoice without products posts nothing to purchases; the 50.00 stands in 6160 alone.
    EXPECT_EQ(Ledger("5020"), "0.00");
}

// Both lines are 2 x 50.00, yet 1010 goes down by 100.00 and 6510 goes up by 100.00, so the sign
// depends on the account a line names. 3110 takes the sum of the two, 200.00.
TEST_F(InvoiceSave, ServiceLinesPostBySignOfTheirAccount) {
    const std::string equity = purchasing::BuildOrderServiceLine("Owner's goods", "2", "1010", 50, 0);
    const std::string expense = purchasing::BuildOrderServiceLine("Repairs", "2", "6510", 50, 0);
    ASSERT_TRUE(Save(Entry("S1", {}, {equity, expense})).done);
    EXPECT_EQ(Ledger("1010"), "-100.00");
    EXPECT_EQ(Ledger("6510"), "100.00");
    EXPECT_EQ(Ledger("3110"), "200.00");
    EXPECT_EQ(Ledger("3120"), "0.00") << "no GST, no posting: the cell as it was";
    EXPECT_EQ(Field(records::Supplier, 0, "ONORDER"), "    200.00") << "no order";
}

// The second save has to take out the first one's effects before it adds its own. Otherwise stock
// would go from 5 to 11 and then to 17, and the supplier and ledger would carry the invoice twice.
TEST_F(InvoiceSave, AStoredInvoiceSavedAgainUnchangedLeavesTheBooksAsTheyWere) {
    // Without an order; then the product's cost changes at another desk before the re-save.
    ASSERT_TRUE(Save(Entry("D1", {kBlack6}, {kFreight})).done);
    WriteAsAnotherDesk(records::Product, 1, {{"UNITCOST", Money(9)}});
    std::vector<std::vector<std::string>> before = Books();
    ASSERT_TRUE(Save(Entry("D1", {kBlack6}, {kFreight})).done);
    std::vector<std::vector<std::string>> after = Books();
    // The save sets the cost to the invoice's price again; everything else is as it was.
    records::Product.set(before[1][0], "UNITCOST", Money(5.8));
    EXPECT_EQ(after, before);
    // The lines are replaced as well: one live product line is left, not one from each save.
    EXPECT_EQ(Live(records::SinvProd).size(), 1u);
}

// A stored invoice is saved again without naming its order, as selectedOrder and the taken counts
// are left empty. The save finds the order through the stored header and asks about it. Whichever
// answer is given, the received lines, the remainder of 4 and the header's ORDNUM must come out as
// they were.
TEST_F(InvoiceSave, AStoredInvoiceOfAnOrderSavedAgainKeepsTheOrderEitherWay) {
    SupplierInvoiceEntry e = Entry("A12", {kBlack6, kGlass2}, {kFreight + "0000"}, "00000100");
    e.takenProductCount = 2;
    e.takenServiceCount = 1;
    ASSERT_TRUE(Save(e).done);
    const auto before = Books();
    // The second pass runs on the books the first one left, so comparing both with the same
    // snapshot also shows that the effects do not build up over repeated saves.
    for (bool answer : {true, false}) {
        SupplierInvoiceEntry again = Entry("A12", {kBlack6, kGlass2}, {kFreight + "0000"});
        const auto r = Save(again, answer);
        ASSERT_TRUE(r.done) << r.message;
        EXPECT_EQ(asked, std::vector<std::string>{"Re-Establish Order?"});
        EXPECT_EQ(Books(), before) << (answer ? "Yes" : "No");
        EXPECT_EQ(Field(records::Sinvoice, 0, "ORDNUM"), "00000100");
    }
}

// Saving a stored number with no lines gives a total of 0.00, and the save deletes the header and
// its lines. Stock, supplier and ledger return to their state before the first save.
TEST_F(InvoiceSave, ATotalOfNothingDeletesTheStoredInvoice) {
    const auto before = Books();
    ASSERT_TRUE(Save(Entry("D1", {kBlack6}, {kFreight})).done);
    const auto r = Save(Entry("D1", {}, {}));
    EXPECT_TRUE(r.deleted);
    EXPECT_EQ(r.message, "Supplier Invoice deleted!");
    EXPECT_TRUE(Live(records::Sinvoice).empty());
    EXPECT_TRUE(Live(records::SinvProd).empty());
    EXPECT_TRUE(Live(records::SinvServ).empty());
    auto after = Books();
    // Deleting does not bring back the old cost. The snapshot from before the first save has 5.00
    // where the table now has 5.80, so that one field is put back by hand.
    records::Product.set(after[1][0], "UNITCOST", Money(5)); // the cost the save set stays
    EXPECT_EQ(after, before);
}

// Two lines have no product behind them, one with a blank code and one with a code that is not in
// the product table. Both are stored with nine blanks as PRODCODE. The code decides later whether
// a line counts as stock value, so leaving an unknown code in would let a deletion take out value
// that was not posted.
TEST_F(InvoiceSave, ALineWithoutAProductIsStoredWithoutACodeAndTheStockValueGoesWithTheInvoice) {
    // As the line editor adds a code no product has (blank), and as an order's line of a product
    // that is gone comes in (its code).
    const std::string added = purchasing::BuildOrderProductLine("", "", 2, 5, 0.5);
    const std::string fromOrder = purchasing::BuildOrderProductLine("NOSUCH1", "", 1, 7, 0.7);
    ASSERT_TRUE(Save(Entry("N1", {kBlack6, added, fromOrder}, {})).done);
    const auto lines = Live(records::SinvProd);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(records::SinvProd.get(lines[0], "PRODCODE"), "MLD-BLK35");
    for (size_t i : {1u, 2u}) {
        EXPECT_EQ(records::SinvProd.get(lines[i], "PRODCODE"), std::string(9, ' ')) << i;
        EXPECT_NE(core::NumericValue(records::SinvProd.get(lines[i], "PRICE")), 0) << "the amounts stay";
    }
    // Only the product's 6 x 5.80 went into stock; purchases take every line.
    EXPECT_EQ(Ledger("2160"), "34.80");
    EXPECT_EQ(Ledger("4910"), "34.80");
    // 34.80 + 2 x 5.00 + 1 x 7.00 = 51.80. The 17.00 of the lines without a product is a purchase
    // but not stock, which is why this differs from 2160 and 4910.
    EXPECT_EQ(Ledger("5020"), "51.80");

    // The product is gone from the table before the invoice is deleted: its stock value still
    // leaves the ledger with the invoice, as its save put it there.
    WriteAsAnotherDesk(records::Product, 1, {{"CODE", "RETIRED"}});
    // The reversal has to go by the code stored on the invoice line. If it looked MLD-BLK35 up in
    // the product table it would find nothing now, and 34.80 would stay behind in 2160 and 4910.
    ASSERT_TRUE(Save(Entry("N1", {}, {})).deleted);
    for (const char* code : {"2160", "4910", "5020", "3110", "3120"})
        EXPECT_EQ(Ledger(code), "0.00") << code;
}

// The counterpart to the test above: here the product goes missing after the invoice was stored,
// and the invoice is saved again instead of deleted. A line that was stored with its code must
// keep it, or its stock value would drop out of the ledger on a save that changed nothing.
TEST_F(InvoiceSave, AStoredInvoiceSavedAgainAfterItsProductWasDeletedKeepsTheLine) {
    ASSERT_TRUE(Save(Entry("N1", {kBlack6, kGlass2}, {})).done);
    ASSERT_EQ(Ledger("2160"), "114.80");
    // The supervisor's deletion of group 6666 takes MLD-BLK35 away.
    {
        // The deletion happens while the update lock is held, and the braces end that hold before
        // the next save, which needs the lock for itself.
        core_tests::WithinUpdate lock;
        table::Code4* cb = table::code4initVB();
        table::Data4* d = table::d4open(cb, folder.prefix() + records::Product.name());
        ASSERT_EQ(table::d4go(d, 1), 0);
        // The record is marked as deleted and stays in the table, so GLS-UV keeps record number 2.
        ASSERT_EQ(table::d4delete(d), 0);
        table::code4initUndo(cb);
    }
    const auto ledger = core_tests::StoredGenled(folder.prefix());
    const auto products = Live(records::Product);

    // Loaded as the screen loads a stored invoice (no description for the product gone) and saved
    // again unchanged.
    std::vector<std::string> loaded;
    // The lines are made from the stored records and not from the constants, so the save receives
    // what a reloaded invoice would give it, with the code present and the description empty.
    for (const std::string& record : Live(records::SinvProd))
        loaded.push_back(purchasing::InvoiceProductLine(record, ""));
    ASSERT_EQ(loaded.size(), 2u);
    ASSERT_TRUE(Save(Entry("N1", loaded, {})).done);
    const auto lines = Live(records::SinvProd);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(records::SinvProd.get(lines[0], "PRODCODE"), "MLD-BLK35");
    EXPECT_EQ(records::SinvProd.get(lines[0], "QTY"), Money(6));
    EXPECT_EQ(records::SinvProd.get(lines[1], "PRODCODE"), "GLS-UV   ");
    // The ledger stays as the rebuild makes it from the lines stored with a code: 6 x 5.80 + 2 x 40.00.
    EXPECT_EQ(core_tests::StoredGenled(folder.prefix()), ledger);
    EXPECT_EQ(Ledger("2160"), "114.80");
    EXPECT_EQ(Ledger("4910"), "114.80");
    // The glass is taken out and put back in equal amounts, and the deleted product is neither
    // brought back nor changed.
    EXPECT_EQ(Live(records::Product), products);

    // A new line of that code (taken from an order) is still stored without it and adds no stock value.
    const std::string fromOrder = purchasing::BuildOrderProductLine("MLD-BLK35", "", 1, 5.8, 0.58);
    // The entry now has two lines with the code MLD-BLK35, one loaded from the stored invoice and
    // one new. The first keeps its code and the second is stored with blanks, so the code alone
    // does not decide it; whether the invoice already had the line does.
    loaded.push_back(fromOrder);
    ASSERT_TRUE(Save(Entry("N1", loaded, {})).done);
    const auto three = Live(records::SinvProd);
    ASSERT_EQ(three.size(), 3u);
    EXPECT_EQ(records::SinvProd.get(three[0], "PRODCODE"), "MLD-BLK35");
    EXPECT_EQ(records::SinvProd.get(three[2], "PRODCODE"), std::string(9, ' '));
    EXPECT_EQ(Ledger("2160"), "114.80");
    // Purchases take the new line, 114.80 + 5.80 = 120.60, while the stock value above stays at
    // 114.80.
    EXPECT_EQ(Ledger("5020"), "120.60");
}

// A pending invoice puts its quantity into Prodmore instead of the product's stock, adding a
// record there for the product, and marks the header with P. Moving it later adds the 6 to the 5
// in stock, empties PENDING and clears the mark.
TEST_F(InvoiceSave, PendingProductsWaitUntilMovedIntoStock) {
    SupplierInvoiceEntry e = Entry("P1", {kBlack6}, {});
    e.pending = true;
    ASSERT_TRUE(Save(e).done);
    EXPECT_EQ(Field(records::Product, 0, "CURSTOCK"), "    5.00");
    ASSERT_EQ(Live(records::Prodmore).size(), 1u);
    EXPECT_EQ(Field(records::Prodmore, 0, "CODE"), "MLD-BLK35");
    EXPECT_EQ(Field(records::Prodmore, 0, "PENDING"), "    6.00");
    EXPECT_EQ(Field(records::Sinvoice, 0, "PENDING"), "P");
    const auto ledgerBefore = core_tests::StoredGenled(folder.prefix());

    bool done = false;
    EXPECT_EQ(purchasing::MovePendingStock("P1", done), "Pending Stock moved to Current Stock.");
    EXPECT_TRUE(done);
    EXPECT_EQ(Field(records::Product, 0, "CURSTOCK"), "   11.00");
    EXPECT_EQ(Field(records::Prodmore, 0, "PENDING"), "    0.00");
    EXPECT_EQ(Field(records::Sinvoice, 0, "PENDING"), " ");
    // The ledger was posted when the invoice was saved, so the move shifts quantities and must not
    // post again.
    EXPECT_EQ(core_tests::StoredGenled(folder.prefix()), ledgerBefore);
    // The cleared mark is what stops a second move from adding the 6 again. The flag still holds
    // true from the first call, so this also checks that a refusal sets it back to false.
    EXPECT_EQ(purchasing::MovePendingStock("P1", done), "This is not an invoice marked as 'Pending'!");
    EXPECT_FALSE(done);
    EXPECT_EQ(purchasing::MovePendingStock("", done),
              "A supplier Invoice number is required to identify relevant products!");
    EXPECT_EQ(purchasing::MovePendingStock("NOPE", done), "Invoice could not be found!");
}

// Runs refusals through the whole save, where the facts come from tables and globals. When several
// checks fail the later message replaces the earlier one: without a date and a supplier, the
// supplier's message is shown. The two supplier messages differ by a capital letter, \"selected\"
// for an empty code and \"Selected\" for one that is not stored.
TEST_F(InvoiceSave, ChecksShowTheLastFailingMessage) {
    struct Case {
        const char* what;
        std::function<void(SupplierInvoiceEntry&)> change;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"no date, no supplier", [](SupplierInvoiceEntry& e) { e.documentDate.clear(); e.supplierCode.clear(); },
         "No Supplier selected!"},
        {"no date", [](SupplierInvoiceEntry& e) { e.documentDate.clear(); }, "You must specify a Valid Date!"},
        {"closed period", [](SupplierInvoiceEntry& e) { e.documentDate = "20250630"; }, "Closed Period!"},
        {"level 4", [](SupplierInvoiceEntry&) { core::UserLevel = 4; }, "You have No Access to this function!"},
        {"no number", [](SupplierInvoiceEntry& e) { e.numberBox = "        "; }, "No Invoice Number entered!"},
        {"unfinished not U", [](SupplierInvoiceEntry& e) { e.unfinished = true; },
         "Unfinished Invoice Numbers MUST start with 'U'!"},
        {"unfinished unknown", [](SupplierInvoiceEntry& e) { e.unfinished = true; e.numberBox = "U0000009"; },
         "Invoice number does Not Exist!"},
        {"unknown supplier", [](SupplierInvoiceEntry& e) { e.supplierCode = "000009"; }, "No Supplier Selected!"},
        {"too large", [](SupplierInvoiceEntry& e) { e.totalEx = "100000.00"; e.totalInc = "100000.00"; },
         "Amount too large!"},
    };
    // The open period starts the day after the closed case's date of 20250630, so that case sits
    // right at the boundary.
    core::EarliestOpenDate = "20250701";
    for (const Case& c : cases) {
        // The level is a global that one case sets to 4, so it is set back before each case;
        // otherwise the cases after that one would run with the wrong level.
        core::UserLevel = 1;
        SupplierInvoiceEntry e = Entry("A12", {kBlack6}, {});
        c.change(e);
        const auto r = Save(e);
        EXPECT_FALSE(r.done) << c.what;
        EXPECT_EQ(r.message, c.message) << c.what;
    }
    core::EarliestOpenDate.clear();
    // After the refused saves there is no invoice header and stock is still 5, so a refusal comes
    // before the first write.
    EXPECT_TRUE(Live(records::Sinvoice).empty());
    EXPECT_EQ(Field(records::Product, 0, "CURSTOCK"), "    5.00");

    // A number drawn for an unfinished invoice stays in the box whatever a later check finds.
    SupplierInvoiceEntry e = Entry("", {kBlack6}, {});
    // With an empty box and unfinished set, the save draws a number itself. The number comes back
    // in the result although the missing supplier then stops the save.
    e.unfinished = true;
    e.supplierCode.clear();
    const auto r = Save(e);
    EXPECT_EQ(r.message, "No Supplier selected!");
    EXPECT_EQ(r.numberBox, "U0000001");
}

// The check alone, without a screen or tables: each refusal, and the one said when several apply.
TEST(SupplierInvoiceRefusal, EachRuleAndWhichOneIsSaidWhenSeveralBreak) {
    using Facts = purchasing::SupplierInvoiceCheckFacts;
    struct Case {
        const char* what;
        std::function<void(SupplierInvoiceEntry&, Facts&)> change;
        std::string refusal;
    };
    const std::string mustStartU = "Unfinished Invoice Numbers MUST start with 'U'!";
    // Sets the typed box and the number in use to the same value. The case of a drawn number then
    // changes the second one alone: a blank box with U0000001 passes although it is not stored,
    // while a typed U0000009 has to be stored already.
    auto unfinished = [](SupplierInvoiceEntry& e, Facts& f, const std::string& number) {
        e.unfinished = true;
        e.numberBox = number;
        f.number = number;
    };
    // The number is marked as stored, which is a clash unless it is the picked invoice's own. With
    // A12 entered, picking U0000001 is refused and picking A12 is accepted.
    auto completing = [](SupplierInvoiceEntry& e, Facts& f, const std::string& picked) {
        e.completeUnfinished = true;
        e.pickedUnfinished = picked;
        f.numberStored = true;
    };
    const std::vector<Case> cases = {
        {"nothing wrong", [](auto&, auto&) {}, ""},
        {"no date", [](auto& e, auto&) { e.documentDate.clear(); }, "You must specify a Valid Date!"},
        {"a closed month", [](auto& e, auto&) { e.documentDate = "20250630"; }, "Closed Period!"},
        {"reports only", [](auto&, auto& f) { f.userLevel = 4; }, "You have No Access to this function!"},
        {"no number", [](auto& e, auto& f) { e.numberBox = f.number = "        "; }, "No Invoice Number entered!"},
        {"unfinished, the number drawn", [&](auto& e, auto& f) { unfinished(e, f, "        "); f.number = "U0000001"; },
         ""},
        {"unfinished, not a U number", [&](auto& e, auto& f) { unfinished(e, f, "A12     "); }, mustStartU},
        {"unfinished, a U number not stored", [&](auto& e, auto& f) { unfinished(e, f, "U0000009"); },
         "Invoice number does Not Exist!"},
        {"unfinished, a U number stored",
         [&](auto& e, auto& f) {
             unfinished(e, f, "U0000009");
             f.numberStored = true;
         },
         ""},
        {"too large for the header",
         [](auto& e, auto&) {
             // 100000.00 takes nine characters, one more than the eight in which the header's
             // TOTALEX is written.
             e.totalEx = "100000.00";
             e.totalInc = "100000.00";
         },
         "Amount too large!"},
        {"too large for a line",
         [](auto& e, auto&) {
             // 2 x 60000.00 is 120000.00, while the entry's totals stay at 34.80 and 38.28. The
             // refusal can therefore come from the line alone, not from the header totals.
             e.productLines = {purchasing::BuildOrderProductLine("MLD-BLK35", "Black 35mm", 2, 60000, 0)};
         },
         "Amount too large!"},
        {"completed under a number another invoice has",
         [&](auto& e, auto& f) { completing(e, f, "U0000001"); }, "Invoice number A12      already exists!"},
        {"completed under its own number", [&](auto& e, auto& f) { completing(e, f, "A12     "); }, ""},
        {"no supplier", [](auto& e, auto&) { e.supplierCode = "      "; }, "No Supplier selected!"},
        {"a supplier not stored", [](auto&, auto& f) { f.supplierStored = false; }, "No Supplier Selected!"},
        // Several at once: the later check's refusal is the one said.
        {"no date and no supplier",
         [](auto& e, auto&) {
             e.documentDate.clear();
             e.supplierCode.clear();
         },
         "No Supplier selected!"},
        {"not a U number, too large and reports only",
         [&](auto& e, auto& f) {
             // Three rules are broken at once: level 5, a number that does not start with U, and
             // the amount. The amount is checked after the other two, so its message is the one
             // returned.
             unfinished(e, f, "A12     ");
             e.totalEx = e.totalInc = "100000.00";
             f.userLevel = 5;
         },
         "Amount too large!"},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh entry and facts that pass, as the first case confirms with
        // an empty refusal. Whatever a case changes is then the sole reason for its message.
        SupplierInvoiceEntry e;
        e.numberBox = "A12     ";
        e.supplierCode = "000001";
        e.documentDate = "20261214";
        e.productLines = {kBlack6};
        e.totalEx = "34.80";
        e.totalInc = "38.28";
        Facts f;
        f.earliestOpenDate = "20250701";
        f.userLevel = 3;
        f.number = e.numberBox;
        f.supplierStored = true;
        c.change(e, f);
        EXPECT_EQ(purchasing::SupplierInvoiceRefusal(e, f), c.refusal) << c.what;
    }
}

// Every record a save against an order writes or changes, whole, where the other tests read
// fields: the lines, the products, the order's lines and header and the supplier.
TEST_F(InvoiceSave, ASaveAgainstAnOrderStoresEveryRecordWhole) {
    // The same save as the short delivery test. Comparing complete records also catches a change
    // to a field that the other test does not read.
    SupplierInvoiceEntry e = Entry("A12", {kBlack6, kGlass2}, {kFreight + "0000"}, "00000100");
    e.takenProductCount = 2;
    e.takenServiceCount = 1;
    ASSERT_TRUE(Save(e).done);

    EXPECT_EQ(Live(records::SinvServ), std::vector<std::string>{Record(records::SinvServ, {{"INVNUM", "A12"},
                                                                                          {"GLCODE", "6160"},
                                                                                          {"DESCRIPTN", "Freight"},
                                                                                          {"QTY", "   1"},
                                                                                          {"PRICE", Money(50)},
                                                                                          {"GSTEACH", "  5.0000"}})});
    // The extra parentheses are needed because the macro would otherwise split its arguments at
    // the comma between the two records; braces do not protect a comma.
    EXPECT_EQ(Live(records::Product), (std::vector<std::string>{Record(records::Product, {{"CODE", "MLD-BLK35"},
                                                                                         {"CURSTOCK", Money(11)},
                                                                                         {"ONORDER", Money(4)},
                                                                                         {"UNITCOST", Money(5.8)}}),
                                                                Record(records::Product, {{"CODE", "GLS-UV"},
                                                                                         {"CURSTOCK", Money(2)},
                                                                                         {"ONORDER", Money(0)},
                                                                                         {"COSTTYPE", "1"},
                                                                                         {"UNITCOST", Money(40)},
                                                                                         {"REALCOST", Money(40)}})}));
    // Works on its own copy of the line, so the expected record is the original order line with
    // just the quantity, delivery date and invoice number changed.
    auto received = [](std::string line, double qty) {
        records::SordProd.set(line, "QTY", Money(qty));
        records::SordProd.set(line, "DELIVDATE", "20261214");
        records::SordProd.set(line, "INVNUM", "A12");
        return line;
    };
    // 6 of the 10 received and the 4 to come left open; the glass in full.
    EXPECT_EQ(Live(records::SordProd), (std::vector<std::string>{received(OrderProduct("MLD-BLK35", 10, 5.8), 6),
                                                                 received(OrderProduct("GLS-UV", 2, 40), 2),
                                                                 OrderProduct("MLD-BLK35", 4, 5.8)}));
    EXPECT_EQ(Live(records::SordServ), std::vector<std::string>{Record(records::SordServ, {{"ORDNUM", "00000100"},
                                                                                          {"DESCRIPTN", "Freight"},
                                                                                          {"QTY", "   1"},
                                                                                          {"GLCODE", "6160"},
                                                                                          {"PRICE", Money(50)},
                                                                                          {"GSTEACH", "  5.0000"},
                                                                                          {"ITEM", "0000"},
                                                                                          {"DELIVDATE", "20261214"},
                                                                                          {"INVNUM", "A12"}})});
    // The header has no FINDATE, because 4 mouldings are still to come.
    EXPECT_EQ(Live(records::Sorder),
              std::vector<std::string>{Record(records::Sorder, {{"ORDERNUM", "00000100"}, {"SUPPCODE", "000001"}})});
    EXPECT_EQ(Live(records::Supplier)[0], SupplierRow("000001", "ALPINE", {{"CURRENT", Money(181.28, 10)},
                                                                          {"DAYS30", Money(0, 10)},
                                                                          {"DAYS60", Money(0, 10)},
                                                                          {"DAYS90", Money(0, 10)},
                                                                          {"ONORDER", Money(18.72, 10)}}));
}

// An unfinished invoice is saved against an order under a drawn number and later completed under
// the supplier's own number. Completing has to rename what is stored, including the number on the
// order's line, without receiving the goods a second time.
TEST_F(InvoiceSave, AnUnfinishedInvoiceIsCompletedUnderTheSuppliersNumber) {
    SupplierInvoiceEntry u = Entry("", {kBlack6}, {}, "00000100");
    u.unfinished = true;
    u.takenProductCount = 1;
    const auto first = Save(u);
    ASSERT_TRUE(first.done) << first.message;
    EXPECT_EQ(first.numberBox, "U0000001");
    EXPECT_EQ(Field(records::Sinvoice, 0, "UNFINISHED"), "1");
    EXPECT_EQ(Field(records::SordProd, 0, "INVNUM"), "U0000001");
    const auto before = Books();

    // Another stored invoice's number is refused.
    ASSERT_TRUE(Save(Entry("OTHER", {kGlass2}, {})).done);
    const auto withOther = Books();
    // The entry names no order, as the stored header already holds it. The picked number tells the
    // save which stored invoice is being completed, and the box holds the number it is to have
    // from now on.
    SupplierInvoiceEntry done = Entry("OTHER", {kBlack6}, {});
    done.completeUnfinished = true;
    done.pickedUnfinished = "U0000001";
    EXPECT_EQ(Save(done).message, "Invoice number OTHER    already exists!");
    // The refusal must leave the books alone, so the snapshot is one taken after OTHER was saved.
    EXPECT_EQ(Books(), withOther);
    ASSERT_TRUE(Save(Entry("OTHER", {}, {})).deleted);

    // The same entry is used again with a free number, so the refused attempt and the accepted one
    // differ in the number alone. OTHER has been deleted by now, which is why a single header is
    // expected below.
    done.numberBox = "INV77   ";
    const auto r = Save(done);
    ASSERT_TRUE(r.done) << r.message;
    const auto headers = Live(records::Sinvoice);
    ASSERT_EQ(headers.size(), 1u) << "the unfinished invoice's record takes the number";
    EXPECT_EQ(records::Sinvoice.get(headers[0], "INVNUM"), "INV77   ");
    EXPECT_EQ(records::Sinvoice.get(headers[0], "UNFINISHED"), "0");
    EXPECT_EQ(records::Sinvoice.get(headers[0], "ORDNUM"), "00000100");
    EXPECT_EQ(Field(records::SordProd, 0, "INVNUM"), "INV77   ");
    auto after = Books();
    // The number on the order's line is the one intended change here, so it is set back in the
    // copy before the books are compared. Stock, supplier and ledger must match without
    // adjustment.
    records::SordProd.set(after[3][0], "INVNUM", "U0000001");
    // The glass's cost as the deleted OTHER invoice set it stays.
    records::Product.set(after[1][1], "UNITCOST", Money(0));
    records::Product.set(after[1][1], "REALCOST", Money(30));
    EXPECT_EQ(after, before) << "received once, by the unfinished invoice";

    // The next unfinished number is U0000001 again.
    SupplierInvoiceEntry next = Entry("", {kGlass2}, {});
    // Completing freed U0000001, as its record now carries INV77, and the lowest free number is
    // drawn.
    next.unfinished = true;
    EXPECT_EQ(Save(next).numberBox, "U0000001");
}

// A number drawn before the update lock is held can be taken by another desk in the meantime. The
// test forces that order of events and expects the waiting desk to end with U0000002. It also
// expects both invoices in the supplier's balance, which fails if a desk writes back a balance it
// read before waiting.
TEST_F(InvoiceSave, TwoDesksSavingForOneSupplierBothAgeItAndDrawTheirOwnNumbers) {
    table_tests::Signal waiting;
    // The lock is taken before the other process starts, so its save is sure to have to wait.
    core::LockUpdates();
    table_tests::Child other([&] {
        core_tests::BecomeAnotherDesk();
        // The other process reports through its return value: 2 if its tables do not open, 1 if
        // the save fails or ends with another number, and 0 if it went as expected.
        if (!purchasing::OpenSupplierInvoiceTables()) return 2;
        core_tests::RaiseWhenWaiting tell(waiting);
        SupplierInvoiceEntry e = Entry("", {kGlass2}, {});
        e.unfinished = true;
        const auto r = purchasing::SaveSupplierInvoice(e, testing_support::Answering(core::vbNo));
        return r.done && r.numberBox == "U0000002" ? 0 : 1;
    });
    // Without this wait the record below could be written before the other desk has drawn its
    // number, and it would then draw U0000002 at once without testing the clash.
    waiting.waitFor();
    // This desk takes U0000001 while the other waits with it drawn.
    core::RecordBuffer = Record(records::Sinvoice, {{"SUPPCODE", "000002"}, {"INVNUM", "U0000001"}, {"UNFINISHED", "1"}});
    // Adds the header while this desk still holds the lock, so the other one cannot go on until
    // U0000001 is taken. Closing the lock file on the next line lets it continue.
    core::WriteRecord(4, 0);
    core::CloseFile(core::kUpdateLockFile);
    // This save and the waiting one now compete for the lock. The checks below hold whichever goes
    // first, since they look at the sum of both and at the number of headers.
    ASSERT_TRUE(Save(Entry("B5", {kBlack6}, {})).done);
    ASSERT_EQ(other.wait(), 0);
    EXPECT_EQ(Field(records::Supplier, 0, "CURRENT"), "    126.28") << "88.00 and 38.28";
    // The three are U0000001 written directly, U0000002 from the other desk and B5 from this one.
    EXPECT_EQ(Live(records::Sinvoice).size(), 3u);
}

} // namespace
