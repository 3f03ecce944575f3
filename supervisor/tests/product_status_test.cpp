#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

#include "core/formats.h"
#include "core/gst_rates.h"
#include "core/table_access.h"
#include "core/tests/catalogue_tables.h"
#include "core/update_lock.h"
#include "platform/ui/app.h"
#include "platform/ui/testing/ui_driver.h"
#include "records/customer.h"
#include "records/invoice.h"
#include "records/invprod.h"
#include "records/prodmore.h"
#include "records/product.h"
#include "records/quote.h"
#include "records/sorder.h"
#include "records/sordprod.h"
#include "records/supplier.h"
#include "supervisor/ReAdjust.h"
#include "supervisor/product_status.h"
#include "supervisor/tests/run_fixture.h"

namespace {

using testing_support::Record;
using V = std::vector<std::string>;

std::string Header(const records::Layout& layout, const std::string& number, const std::string& date,
                   const std::string& kind, const std::string& unfinished) {
    return Record(layout, {{"INVNUM", number}, {"INVTYPE2", kind}, {"UNFINISHED", unfinished}, {"DATE", date},
                           {"CUSTCODE", "000100"}});
}

std::string Line(const records::Layout& layout, const std::string& number, const std::string& code,
                 const std::string& quantity, const std::string& flag = "") {
    return Record(layout, {{"INVNUM", number},
                           {"PRODCODE", code},
                           {"QTY", core::RightAlignNum(quantity, 4)},
                           {"SPECIAL", ""},
                           {"LINEFLAG", flag},
                           {"PRICE", "    1.00"}});
}

std::string OrderLine(const std::string& order, const std::string& code, const std::string& quantity,
                      const std::string& delivered = "") {
    return Record(records::SordProd, {{"ORDNUM", order},
                                      {"PRODCODE", code},
                                      {"QTY", core::FormatMoney(core::NumericValue(quantity), 8)},
                                      {"DELIVDATE", delivered}});
}

std::string Order(const std::string& number, const std::string& date, const std::string& finished = "") {
    return Record(records::Sorder, {{"ORDERNUM", number}, {"SUPPCODE", "000010"}, {"DATE", date}, {"FINDATE", finished}});
}

std::string Product(const std::string& code, const std::string& description) {
    return Record(records::Product, {{"GROUP", "  10"},
                                     {"CODE", code},
                                     {"DESCRIPTIN", description},
                                     {"CURSTOCK", "   12.00"},
                                     {"ONORDER", "   99.00"},
                                     {"UNITCOST", "    3.50"}});
}

std::string Extension(const std::string& code) {
    std::string r = Record(records::Prodmore, {{"CODE", code}, {"BARCODE", "9300000000001"}, {"SUPPPROD", "SUP-" + code}});
    for (int k = 0; k < 5; ++k)
        records::Put(r, records::kFirstCommitmentPosition + 8 * k, "   77.00");
    return r;
}

std::string Counters(const std::string& record) {
    return records::Mid(record, records::kFirstCommitmentPosition, 40);
}

std::string CountersOf(std::vector<double> q) {
    std::string out;
    for (double x : q)
        out += core::FormatMoney(x, 8);
    return out;
}

// 14-12-2026; ten days back is 04-12-2026.
class ProductStatusTest : public supervisor_tests::SupervisorRunTest {
  protected:
    void MakeTables() {
        Make(records::Product, {Product("FR100", "Oak frame 20mm"), Product("GL200", "Clear glass 2mm"),
                                Product("MT300", "Mat board white")});
        Make(records::Prodmore, {Extension("FR100"), Extension("MT300")});
        Make(records::Quote, {
                                 Header(records::Quote, "00000001", "20261204", "0", "0"), // on the start date
                                 Header(records::Quote, "00000002", "20261205", "1", "1"), // closed
                                 Header(records::Quote, "00000003", "20261206", "4", "0"), // plain quote
                                 Header(records::Quote, "00000004", "20261203", "2", "0"), // before the start
                                 Header(records::Quote, "00000005", "20261210", "3", "0"),
                                 Header(records::Quote, "00000006", "20261214", "2", "0"),
                             });
        Make(records::Qprod, {
                                 Line(records::Qprod, "00000001", "FR100", "2"),
                                 Line(records::Qprod, "00000001", "FR100", "7", "X"),
                                 Line(records::Qprod, "00000001", "FR100", "3"),
                                 Line(records::Qprod, "00000001", "GL200", "1"),
                                 Line(records::Qprod, "00000002", "FR100", "4"),
                                 Line(records::Qprod, "00000003", "FR100", "9"),
                                 Line(records::Qprod, "00000004", "FR100", "6"),
                                 Line(records::Qprod, "00000005", "FR100", "1"),
                                 Line(records::Qprod, "00000006", "FR100", "8"),
                                 Line(records::Qprod, "00000000", "FR100", "50"), // no such quote
                                 Line(records::Qprod, "00000099", "FR100", "50"), // no such quote
                             });
        Make(records::Invoice, {
                                   Header(records::Invoice, "00000011", "20261205", "2", "1"), // unfinished proforma
                                   Header(records::Invoice, "00000012", "20261205", "1", "0"), // consignment
                                   Header(records::Invoice, "00000013", "20261214", "2", "0"), // proforma
                                   Header(records::Invoice, "00000014", "20261205", "0", "0"), // standard
                                   Header(records::Invoice, "00000015", "20261201", "2", "1"), // before the start
                               });
        Make(records::Invprod, {
                                   Line(records::Invprod, "00000011", "FR100", "2"),
                                   Line(records::Invprod, "00000012", "FR100", "5"),
                                   Line(records::Invprod, "00000013", "FR100", "4"),
                                   Line(records::Invprod, "00000014", "FR100", "3"),
                                   Line(records::Invprod, "00000015", "FR100", "30"),
                                   Line(records::Invprod, "00000010", "FR100", "60"), // no such invoice
                                   Line(records::Invprod, "00000016", "FR100", "60"), // no such invoice
                               });
        Make(records::Sorder, {Order("00000101", "20261205"), Order("00000102", "20261205", "20261210"),
                               Order("00000103", "20261204"), Order("00000104", "20261213")});
        Make(records::SordProd, {
                                    OrderLine("00000101", "FR100", "10", "20261209"), // received
                                    OrderLine("00000101", "FR100", "3"),
                                    OrderLine("00000102", "FR100", "4"), // completed order
                                    OrderLine("00000103", "FR100", "5"), // dated on the start date
                                    OrderLine("00000109", "FR100", "6"), // no such order
                                    OrderLine("00000104", "FR100", "2.5"),
                                    OrderLine("00000104", "GL200", "1"),
                                });
    }
    void Run(const std::string& chosen, int daysBack, supervisor::ProductStatusParts parts) {
        supervisor::RebuildProductStatus(chosen, daysBack, parts, [this](const std::string& t) { shown.push_back(t); });
        EXPECT_FALSE(ended());
        EXPECT_FALSE(core::IsFileOpen(core::kUpdateLockFile));
        for (int slot = 3; slot <= 18; ++slot)
            EXPECT_EQ(core::Slot(slot), nullptr) << slot;
    }
    V shown;
};

TEST_F(ProductStatusTest, TheFiveQuantitiesComeFromTheOpenDocumentsFromTheStartDateOn) {
    MakeTables();
    const std::string products = folder.readFile("Product.dbf");
    const V extensions = StoredRecords("prodmore");
    Run("", 10, supervisor::ProductStatusPartsOf(false, false));

    const V stored = StoredRecords("prodmore");
    ASSERT_EQ(stored.size(), 3u);
    // Back order 2 + 3 (the converted 7 passed over); awaiting order 8; unfinished: kind-3 quote 1
    // + unfinished proforma invoice 2; proforma invoice 4.
    EXPECT_EQ(Counters(stored[0]), CountersOf({5, 0, 8, 3, 4}));
    EXPECT_EQ(stored[0].substr(0, 34), extensions[0].substr(0, 34));
    EXPECT_EQ(stored[0].substr(74), extensions[0].substr(74));
    EXPECT_EQ(Counters(stored[1]), CountersOf({0, 0, 0, 0, 0})); // MT300: nothing open
    EXPECT_EQ(stored[1].substr(74), extensions[1].substr(74));
    // GL200 had none: made of blanks, its code and the counters.
    std::string made(256, ' ');
    records::Put(made, 2, "GL200    ");
    records::Put(made, 35, CountersOf({1, 0, 0, 0, 0}));
    EXPECT_EQ(stored[2], made);
    EXPECT_EQ(folder.readFile("Product.dbf"), products);
    EXPECT_EQ(shown, V({"FR100     " + core::PadRight("Oak frame 20mm", 32), "GL200     " + core::PadRight("Clear glass 2mm", 32),
                        "MT300     " + core::PadRight("Mat board white", 32)}));

    // A second run finds every counter right and writes nothing: not a byte, not a write counter.
    const std::string counted = folder.readFile("prodmore.dbf");
    Run("", 10, supervisor::ProductStatusPartsOf(false, false));
    EXPECT_EQ(folder.readFile("prodmore.dbf"), counted);
    EXPECT_EQ(folder.readFile("Product.dbf"), products);
}

TEST_F(ProductStatusTest, StockOnOrderCountsOpenLinesOfOutstandingOrdersAfterTheStartDate) {
    MakeTables();
    Run("", 10, supervisor::ProductStatusPartsOf(true, false));
    const V products = StoredRecords("Product");
    EXPECT_EQ(records::Product.get(products[0], "ONORDER"), "    5.50");
    EXPECT_EQ(records::Product.get(products[1], "ONORDER"), "    1.00");
    EXPECT_EQ(records::Product.get(products[2], "ONORDER"), "    0.00");
    EXPECT_EQ(Counters(StoredRecords("prodmore")[0]), CountersOf({5, 0, 8, 3, 4}));
    EXPECT_EQ(shown.size(), 6u); // each part shows each product
}

TEST_F(ProductStatusTest, OnlyStockOnOrderLeavesProdmoreByteForByteWhateverTheOtherBox) {
    for (bool other : {false, true}) {
        MakeTables();
        const std::string extensions = folder.readFile("prodmore.dbf");
        const V before = StoredRecords("Product");
        Run("", 10, supervisor::ProductStatusPartsOf(other, true));
        EXPECT_EQ(folder.readFile("prodmore.dbf"), extensions);
        const V after = StoredRecords("Product");
        EXPECT_EQ(records::Product.get(after[0], "ONORDER"), "    5.50");
        EXPECT_EQ(after[0].substr(0, 128), before[0].substr(0, 128));
        EXPECT_EQ(after[0].substr(136), before[0].substr(136));
    }
}

TEST_F(ProductStatusTest, NoDaysBackCountsTodayOnlyAndAChosenProductIsTheOnlyOne) {
    MakeTables();
    const V before = StoredRecords("prodmore");
    Run("MT300    ", 0, supervisor::ProductStatusPartsOf(true, false));
    V stored = StoredRecords("prodmore");
    EXPECT_EQ(stored[0], before[0]);
    EXPECT_EQ(stored.size(), 2u);
    EXPECT_EQ(shown.size(), 2u);

    Run("FR100    ", 0, supervisor::ProductStatusPartsOf(true, false));
    stored = StoredRecords("prodmore");
    // Dated 14-12-2026 only: the awaiting-order quote and the proforma invoice; orders after today: none.
    EXPECT_EQ(Counters(stored[0]), CountersOf({0, 0, 8, 0, 4}));
    EXPECT_EQ(records::Product.get(StoredRecords("Product")[0], "ONORDER"), "    0.00");
}

TEST_F(ProductStatusTest, TheRunWaitsForTheUpdateLockBetweenProducts) {
    MakeTables();
    EXPECT_TRUE(WaitsForAnotherDesk([this] { Run("", 10, supervisor::ProductStatusPartsOf(false, false)); }));
    EXPECT_EQ(Counters(StoredRecords("prodmore")[0]), CountersOf({5, 0, 8, 3, 4}));
}

// Desks waiting for the run's update lock, let in at its next hand-over, save: in the status quantities, a line of
// MT300 on the unfinished proforma and a line moved from FR100 onto the proforma invoice as MT300;
// in the stock on order, a line of MT300 on an outstanding order. The run counts each.
TEST_F(ProductStatusTest, AnotherDeskSavesBetweenTwoHoldsOfTheRun) {
    MakeTables();
    core_tests::WaitingDesk lines([&] {
        StoreRecord("Invprod", 0, Line(records::Invprod, "00000011", "MT300", "2"));
        StoreRecord("Invprod", 7, Line(records::Invprod, "00000013", "MT300", "6"));
        return true;
    });
    core_tests::WaitingDesk order([&] {
        StoreRecord("SordProd", 0, OrderLine("00000104", "MT300", "1.5"));
        return true;
    });
    supervisor::RebuildProductStatus("", 10, supervisor::ProductStatusPartsOf(true, false), [&](const std::string& t) {
        shown.push_back(t);
        if (shown.size() == 1) lines.Go();
        if (shown.size() == 4) order.Go();
        if (shown.size() == 1 || shown.size() == 4) OutlastThePace();
    });
    EXPECT_FALSE(core::IsFileOpen(core::kUpdateLockFile));
    ASSERT_TRUE(lines.Saved());
    ASSERT_TRUE(order.Saved());
    const V extensions = StoredRecords("prodmore");
    EXPECT_EQ(Counters(extensions[0]), CountersOf({5, 0, 8, 3, 4}));
    EXPECT_EQ(Counters(extensions[1]), CountersOf({0, 0, 0, 2, 6}));
    const V products = StoredRecords("Product");
    EXPECT_EQ(records::Product.get(products[0], "ONORDER"), "    5.50");
    EXPECT_EQ(records::Product.get(products[2], "ONORDER"), "    1.50");
}

// Desks let in between two holds of the run, once it has done the first product, change only
// documents' headers, none of their lines: the quote with GL200's line becomes one of kind 3 (the
// status quantities), and the order with its line is finished (the stock on order). The run,
// which worked every product out before it took the lock, counts both for GL200.
TEST_F(ProductStatusTest, AnotherDeskChangesOnlyDocumentHeadersBetweenTwoHolds) {
    MakeTables();
    core_tests::WaitingDesk quote([&] {
        StoreRecord("Quote", 1, Header(records::Quote, "00000001", "20261204", "3", "0"));
        return true;
    });
    core_tests::WaitingDesk order([&] {
        StoreRecord("Sorder", 4, Order("00000104", "20261213", "20261214"));
        return true;
    });
    supervisor::RebuildProductStatus("", 10, supervisor::ProductStatusPartsOf(true, false), [&](const std::string& t) {
        shown.push_back(t);
        if (shown.size() == 1) quote.Go();
        if (shown.size() == 4) order.Go();
        if (shown.size() == 1 || shown.size() == 4) OutlastThePace();
    });
    ASSERT_TRUE(quote.Saved());
    ASSERT_TRUE(order.Saved());
    const V extensions = StoredRecords("prodmore");
    ASSERT_EQ(extensions.size(), 3u);
    EXPECT_EQ(records::Prodmore.get(extensions[2], "CODE").substr(0, 5), "GL200");
    EXPECT_EQ(Counters(extensions[2]), CountersOf({0, 0, 0, 1, 0}));
    // FR100, done before the saves, as they found it.
    EXPECT_EQ(Counters(extensions[0]), CountersOf({5, 0, 8, 3, 4}));
    const V products = StoredRecords("Product");
    EXPECT_EQ(records::Product.get(products[0], "ONORDER"), "    5.50");
    EXPECT_EQ(records::Product.get(products[1], "ONORDER"), "    0.00");
}

TEST_F(ProductStatusTest, TheScreenRunsTheTypedProduct) {
    MakeTables();
    Make(records::Customer, {});
    Make(records::Supplier, {});
    ui::testing::UiDriver ui;
    supervisor::ReAdjust f;
    ui.Open(f);
    ui.Type(f.Text1(0), "fr100");
    ui.Focus(f.Text1(2));
    EXPECT_EQ(f.Label1(8).Caption(), core::PadRight("Oak frame 20mm", 32));
    ui.Type(f.Text1(2), "10");
    ui.Click(f.Option1(3));
    ui.ExpectMsgBox("Proceed to Re-Adjust Product Status File?", ui::vbYes);
    ui.ExpectMsgBox("Operation Complete!");
    ui.Click(f.Command4);
    ui.VerifyAllShown();
    EXPECT_EQ(ui::MousePointer(), ui::vbDefault);
    EXPECT_EQ(f.Label1(0).Caption(), "FR100     " + core::PadRight("Oak frame 20mm", 32));
    const V stored = StoredRecords("prodmore");
    EXPECT_EQ(Counters(stored[0]), CountersOf({5, 0, 8, 3, 4}));
    EXPECT_EQ(stored.size(), 2u); // GL200 was not chosen
    f.Unload();
}

} // namespace
