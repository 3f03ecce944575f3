/*
 * Exercises the product editor from the save routine up to the screen, checking stored records,
 * ledger cells and what the boxes show. Two tests open the tables and call SaveProduct with a
 * filled entry; the others open the Product form, drive it through the ui driver and read the
 * tables back afterwards. A test first builds its tables with MakeTables, and the messages and
 * modal screens a click will raise are announced before that click. Changes by another desk are
 * written straight into the tables, or by a child process holding the update lock, so a save can
 * be checked against values that moved after they were shown. Ledger checks read cells 2160 and
 * 4910, which move only with the option in Check1(3) ticked.
 */
#include "main/products/screens/Product.h"

#include <algorithm>
#include <functional>

#include <QTest>

#include "core/formats.h"
#include "core/numbered_files.h"
#include "core/record_merge.h"
#include "core/run_state.h"
#include "core/screens/screen_registry.h"
#include "core/table_access.h"
#include "core/tests/genled_fixture.h"
#include "core/tests/other_desk.h"
#include "core/update_lock.h"
#include "editor_fixture.h"
#include "main/products/screens/ProdSrch.h"
#include "main/products/product_editor.h"
#include "main/products/screens/AdjustStock.h"
#include "main/products/screens/EdStock.h"
#include "main/products/product_slots.h"
#include "main/products/sell_prices.h"
#include "platform/table/table.h"
#include "platform/ui/testing/ui_driver.h"
#include "products_fixture.h"
#include "records/genled.h"
#include "records/invprod.h"
#include "records/prodgrp.h"
#include "records/prodmore.h"
#include "records/product.h"
#include "records/sinvprod.h"
#include "records/sorder.h"
#include "records/sordprod.h"
#include "records/stockchg.h"
#include "testing/child_process.h"

namespace products_tests {
namespace {

using products::ProductEntry;

// Positions in text match the form's Text1 indexes: 0 is the code, 1 the description, 7 the unit
// cost, 14 the stock, 17 the pending stock. Entries 9 and 19 are left empty on purpose, to show
// that an empty price is stored as 0.00. Tests that need another stock or shown value change a
// copy.
ProductEntry NewEntry() {
    ProductEntry e;
    e.text = {"NEW-1", "New moulding", "00001234", "10", "Info text", "mtr", "BR1", "2.5", "12", "", "10",
              "20",    "3.10",         "a1b",      "4",  "7.5",       "9312345", "1", "25", "", "13.5", "1.6"};
    e.groupItem = 1;
    e.group = "   1";
    e.productType = 1;
    e.costType = 1;
    e.inventory = true;
    e.priceList = false;
    // The grayed state has the value 2; with the commission flag below it makes the leading 21 of
    // U_NEXTYEAR, and the a1b text follows in upper case, giving 21A1B.
    e.exclusive = ui::vbGrayed;
    e.excludeCommission = true;
    return e;
}

// Compares whole records, so a field written at the wrong width, alignment or position fails even
// when its value is right.
TEST_F(ProductEditorTest, ANewProductIsWrittenByteForByte) {
    MakeTables({Item("A-FIRST", "   1", "    1.00", "    1.00")});
    // SaveProduct is called without a form here, so the test has to open the three tables in their
    // slots itself.
    core::OpenTable("Product", products::kProductSlot, "CODE", products::kCodeTagSlot);
    core::OpenTable("Prodmore", products::kProdmoreSlot, "CODE", products::kProdmoreTagSlot);
    core::OpenTable("Genled", products::kGenledSlot, "CODE", products::kGenledSlot);
    // The result is the change in stock value: nothing was stored before, so 4 in stock at 2.50
    // gives 10.00. An empty result becomes -1 and fails the comparison.
    EXPECT_DOUBLE_EQ(products::SaveProduct(NewEntry(), 0.0, false).value_or(-1), 10.0);
    const auto rows = Stored(records::Product);
    ASSERT_EQ(rows.size(), 2u);
    // The new record comes after A-FIRST. JOBTASK joins 00001234 with the 10 turned into two
    // hexadecimal digits, 0A; numbers such as 2.5 are right-aligned with two decimals, while
    // REALCOST keeps its text as typed.
    EXPECT_EQ(rows[1], Row(records::Product, {{"GROUP", "   1"},
                                              {"CODE", "NEW-1"},
                                              {"DESCRIPTIN", "New moulding"},
                                              {"PRODTYPE", "1"},
                                              {"JOBTASK", "000012340A"},
                                              {"PRODINFO", "Info text"},
                                              {"STOCKUNIT", "mtr"},
                                              {"CURSTOCK", "    4.00"},
                                              {"BRAND", "BR1"},
                                              {"UNITCOST", "    2.50"},
                                              {"WSPRICE", "   12.00"},
                                              {"TRPRICE", "    0.00"},
                                              {"WASTEPCT", "10"},
                                              {"WIDTHMM", "20"},
                                              {"INVENTORY", "Y"},
                                              {"PRICELIST", "N"},
                                              {"U_NEXTYEAR", "21A1B"},
                                              {"COSTTYPE", "1"},
                                              {"REALCOST", "3.10"}}));
    // No Prodmore record existed for the code, so the save has to add one along with the product.
    const auto more = Stored(records::Prodmore);
    ASSERT_EQ(more.size(), 1u);
    EXPECT_EQ(more[0], Row(records::Prodmore, {{"CODE", "NEW-1"},
                                               {"USPRICE", "    7.50"},
                                               {"BARCODE", "9312345"},
                                               {"PENDING", "    1.00"},
                                               {"MOULDDEPTH", "   25"},
                                               {"SALEWS", "    0.00"},
                                               {"SALETR", "   13.50"},
                                               {"RRP_FACTOR", "1.6"}}));
    EXPECT_DOUBLE_EQ(StockCell("2160"), 0.0); // the option was not ticked
}

TEST_F(ProductEditorTest, ARewriteKeepsWhatTheEditorDoesNotEdit) {
    // The code equals the one in NewEntry, so the save finds this record and rewrites it.
    // U_NEXTYEAR holds eight characters of which the editor owns the first five: 00ZZZ is to be
    // replaced and xyz kept.
    const std::string stored = Item("NEW-1", "   2", "    9.99", "   30.00",
                                    {{"ONORDER", "   60.00"}, {"U_CURYEAR", "CURYR123"}, {"U_NEXTYEAR", "00ZZZxyz"}});
    // These fields have no box in the entry; their values are distinct, so one that is blanked or
    // shifted shows up in the comparison below.
    const std::string storedMore = Row(records::Prodmore, {{"CODE", "NEW-1"},
                                                           {"QBACKORD", "    2.00"},
                                                           {"ONPROFORMA", "    1.00"},
                                                           {"CARTONLEN", "125"},
                                                           {"CARTONVOL", "  0.2375"},
                                                           {"DIMMANUF", "10 x 20 x 30"},
                                                           {"RRP", "   99.00"},
                                                           {"CLASSIF", "CLASS-A"},
                                                           {"RESERVED", "left alone"}});
    MakeTables({stored}, {storedMore});
    core::OpenTable("Product", products::kProductSlot, "CODE", products::kCodeTagSlot);
    core::OpenTable("Prodmore", products::kProdmoreSlot, "CODE", products::kProdmoreTagSlot);
    core::OpenTable("Genled", products::kGenledSlot, "CODE", products::kGenledSlot);
    ProductEntry e = NewEntry();
    // shownStock is the stock as the screen displayed it. Equal to the stock box, it marks the
    // stock as untouched, so the stored 30.00 stands.
    e.shownStock = "30.00";
    e.text[14] = "30.00";
    products::SaveProduct(e, 0.0, false);
    const auto rows = Stored(records::Product);
    ASSERT_EQ(rows.size(), 1u);
    // The raw offsets below count from 0, while the positions in the remarks beside them count
    // from 1: offset 128 is position 129.
    const std::string& row = rows[0];
    EXPECT_EQ(row.substr(128, 8), "   60.00");                 // 129-136, stock on order
    EXPECT_EQ(row.substr(171, 8), "CURYR123");                 // 172-179
    EXPECT_EQ(row.substr(184, 3), "xyz");                      // 185-187
    EXPECT_EQ(row.substr(179, 5), "21A1B");                    // what the editor does write there
    EXPECT_EQ(records::Product.get(row, "CURSTOCK"), "   30.00");
    EXPECT_EQ(records::Product.get(row, "GROUP"), "   1");
    const auto more = Stored(records::Prodmore);
    ASSERT_EQ(more.size(), 1u);
    // The expected record starts as the stored one and takes only the fields the editor writes, so
    // the comparison covers the other bytes too. Naming the pair type once is enough for the
    // remaining braces to convert to it.
    std::string expected = storedMore;
    for (auto [field, value] : {std::pair{"USPRICE", "    7.50"}, {"BARCODE", "9312345"}, {"PENDING", "    1.00"},
                                {"MOULDDEPTH", "   25"}, {"SALEWS", "    0.00"}, {"SALETR", "   13.50"},
                                {"RRP_FACTOR", "1.6"}})
        records::Prodmore.set(expected, field, value);
    EXPECT_EQ(more[0], expected);
}

// The steps share one form and one ledger, so their order matters: each posted figure includes
// those before it, 5.00, then 12.00 for 4 at 3.00, then 25.00 for 10 at 2.50.
TEST_F(ProductEditorTest, StockValueChangesPostToTheLedger) {
    MakeTables({Item("FRAME-10", "   1", "    2.00", "   10.00")}, {Row(records::Prodmore, {{"CODE", "FRAME-10"}})});
    products::Product f;
    ui.Open(f);
    ui.Click(f.Check1(3));
    struct Step {
        const char* name;
        std::function<void()> act;
        const char* saved;
        double posted; // the running total of 2160 and 4910
    } steps[] = {
        {"cost 2.00 to 2.50 on 10 in stock",
         [&] {
             ShowCode(f, "FRAME-10");
             ui.Type(f.Text1(7), "2.50");
         },
         "FRAME-10 ", 5.00},
        {"saved again unchanged", [] {}, "FRAME-10 ", 5.00},
        {"a new product of 4 at 3.00",
         [&] {
             ui.Click(f.Command2);
             ui.Type(f.Text1(0), "NEW-4");
             ui.Type(f.Text1(1), "Four at three");
             ui.Type(f.Text1(7), "3");
             ui.Type(f.Text1(14), "4");
         },
         "NEW-4    ", 17.00},
        {"an unknown code typed over a product posts its whole value",
         [&] {
             // An unknown code leaves the other boxes as they are, so COPY-1 takes over the stock
             // of 10 and the cost of 2.50 from FRAME-10. Having no stored record to compare with,
             // it posts 25.00 in full.
             ShowCode(f, "FRAME-10");
             ShowCode(f, "COPY-1");
         },
         "COPY-1   ", 42.00},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        // The message names the code filled to nine characters, which is why the saved strings
        // carry trailing blanks.
        s.act();
        ui.ExpectMsgBox(std::string("Product ") + s.saved + " Saved!");
        ui.Click(f.Command1);
        ui.VerifyAllShown();
        EXPECT_DOUBLE_EQ(StockCell("2160"), s.posted);
        EXPECT_DOUBLE_EQ(StockCell("4910"), s.posted);
    }
    EXPECT_EQ(records::Product.get(StoredProduct("COPY-1"), "CURSTOCK"), "   10.00");
    EXPECT_EQ(records::Product.get(StoredProduct("COPY-1"), "UNITCOST"), "    2.50");
}

// Every way the stock or the unit cost of a product changes from the product editor posts the
// change in stock value once: each product starts at 22 in stock at 8.10 (178.20), and each way
// is followed by what it moved 2160 and 4910 by, worked by hand.
TEST_F(ProductEditorTest, EveryWayOfChangingStockOrCostPostsItsValueOnce) {
    // One product per way keeps the starting figures the same for each. The order matters as well,
    // because recordOf turns a position in this list into a record number. The codes have at most
    // nine characters, the width the screens fill them to.
    const std::vector<std::string> codes = {"TYPED",     "COST",    "BOTH",      "MAT-BLK", "ADJ-FIRST",
                                            "ADJ-TWICE", "F5-POST", "F5-NOPOST", "TWICE",   "NEITHER",
                                            "UNTICKED",  "AWAY",    "SOLD",      "ADJ-SOLD"};
    std::vector<std::string> items;
    for (const std::string& code : codes)
        items.push_back(Item(code, "   1", "    8.10", "   22.00"));
    MakeTables(items);
    products::Product f;
    ui.Open(f);

    // A click toggles the box, and the form stays open from one way to the next, so the click is
    // made only when the present state differs from the wanted one.
    auto ledgerOption = [&](bool ticked) {
        if ((f.Check1(3).Value() == ui::vbChecked) != ticked) ui.Click(f.Check1(3));
    };
    auto save = [&] {
        ui.ExpectMsgBox("Product " + core::PadRight(f.Text1(0).Text(), 9) + " Saved!");
        ui.Click(f.Command1);
        ui.VerifyAllShown();
    };
    // The figure is the new stock level and not a difference: adjust("20") on 22 leaves 20. The
    // handler for the modal screen is given first, since that screen opens while Command7(2) is
    // still being handled.
    auto adjust = [&](const std::string& figure) {
        ui.ExpectModal("AdjustStock", [&](ui::Form& form) {
            auto& adjust = dynamic_cast<products::AdjustStock&>(form);
            ui.Type(adjust.Text1, figure);
            ui.ExpectMsgBox("Stock Updated!");
            ui.Click(adjust.Command1);
        });
        ui.Click(f.Command7(2));
        ui.VerifyAllShown();
    };
    // F5: the product's figure typed in the stock editor's list and saved, posted or not there.
    auto editStock = [&](const std::string& figure, bool postThere) {
        // The code is read from the editor before F5 opens the stock screen; list lines begin with
        // the code filled to nine characters, so both sides are compared at that length.
        const std::string code = core::PadRight(f.Text1(0).Text(), 9);
        ui.ExpectModal("EdStock", [&](ui::Form& form) {
            auto& stock = dynamic_cast<products::EdStock&>(form);
            ui.Click(stock.Command3);
            int entry = -1;
            for (int i = 0; i < stock.List1.ListCount() && entry < 0; ++i)
                if (stock.List1.List(i).substr(0, 9) == code) entry = i;
            // A failed assertion leaves only this lambda, so the steps after the modal screen
            // still run and may report failures of their own.
            ASSERT_GE(entry, 0) << code;
            ui.Pick(stock.List1, entry);
            ui.Type(stock.Text1, figure);
            ui.PressKey(ui::vbKeyReturn);
            if (postThere) ui.Click(stock.Check1);
            ui.ExpectMsgBox("Operation completed.");
            ui.Click(stock.Command1);
            ui.Click(stock.Command2);
        });
        ui.PressKey(ui::vbKeyF5);
        ui.VerifyAllShown();
    };
    // Record numbers count from 1 and the items were built in the order of codes, so SOLD at index
    // 12 is record 13. A code that is not in the list would give a number past the last record.
    auto recordOf = [&](const std::string& code) {
        return static_cast<long>(std::find(codes.begin(), codes.end(), code) - codes.begin()) + 1;
    };

    // posted is the movement caused by this way alone, not a running total, and it is expected on
    // both 2160 and 4910.
    struct Way {
        const char* code;
        const char* how;
        std::function<void()> act;
        double posted;
        const char* stock; // as stored afterwards
    } ways[] = {
        {"TYPED", "19 typed: 19 x 8.10 - 178.20",
         [&] {
             // 19 x 8.10 is 153.90, which is 24.30 below the starting value of 178.20.
             ledgerOption(true);
             ui.Type(f.Text1(14), "19");
             save();
         },
         -24.30, "   19.00"},
        {"COST", "8.50 typed: 22 x 0.40",
         [&] {
             ledgerOption(true);
             ui.Type(f.Text1(7), "8.50");
             save();
         },
         8.80, "   22.00"},
        {"BOTH", "20 at 8.50 typed at once: 170.00 - 178.20",
         [&] {
             // Stock and cost change in one save, so the posting is the difference of the two
             // whole values. Valuing the two changes separately, each from the old figures, would
             // give -16.20 + 8.80 = -7.40 instead of -8.20.
             ledgerOption(true);
             ui.Type(f.Text1(14), "20");
             ui.Type(f.Text1(7), "8.50");
             save();
         },
         -8.20, "   20.00"},
        {"MAT-BLK", "ticked, adjusted to 20, saved: -2 x 8.10",
         [&] {
             // The adjustment has already changed the stored stock when the save comes, so
             // comparing the boxes with the record alone would find no difference. The -16.20 must
             // still reach the ledger, and only once.
             ledgerOption(true);
             adjust("20");
             save();
         },
         -16.20, "   20.00"},
        {"ADJ-FIRST", "adjusted to 20, then ticked and saved",
         [&] {
             // What counts is the option at the time of the save: an adjustment made while it was
             // not ticked is still waiting and is posted here.
             ledgerOption(false);
             adjust("20");
             ledgerOption(true);
             save();
         },
         -16.20, "   20.00"},
        {"ADJ-TWICE", "adjusted to 20 and to 21, 8.50 typed: 21 x 8.50 - 178.20",
         [&] {
             // Both adjustments and the new cost end in one movement from the starting value:
             // 178.50 - 178.20 = 0.30.
             ledgerOption(true);
             adjust("20");
             adjust("21");
             ui.Type(f.Text1(7), "8.50");
             save();
         },
         0.30, "   21.00"},
        {"F5-POST", "F5 to 20 posting there, then saved: F5's -16.20 alone",
         [&] {
             // The stock editor posts its own change, so the save must take the new stock as
             // already accounted for. Posting it again would make -32.40.
             ledgerOption(true);
             editStock("20", true);
             save();
         },
         -16.20, "   20.00"},
        {"F5-NOPOST", "F5 to 20 not posting there: the editor's save posts no F5 change",
         [&] {
             // Whether an F5 change is posted is decided in the stock editor. Left unposted there,
             // it must not be picked up by the save, although the option is ticked here.
             ledgerOption(true);
             editStock("20", false);
             save();
         },
         0.00, "   20.00"},
        {"TWICE", "19 typed and saved, then saved again",
         [&] {
             // After the first save the stored 19 becomes the new starting point; without that the
             // second save would double the posting to -48.60.
             ledgerOption(true);
             ui.Type(f.Text1(14), "19");
             save();
             save();
         },
         -24.30, "   19.00"},
        {"NEITHER", "saved with nothing changed",
         [&] {
             // Changing only the description makes a real save whose stock value is the same
             // before and after.
             ledgerOption(true);
             ui.Type(f.Text1(1), "New description");
             save();
         },
         0.00, "   22.00"},
        {"UNTICKED", "adjusted and saved unticked, then saved ticked: left out by choice",
         [&] {
             // The save made without the tick settles the adjustment, so the later save with the
             // tick finds nothing waiting. In ADJ-FIRST no save comes between, and there the
             // change is posted.
             ledgerOption(false);
             adjust("20");
             save();
             ledgerOption(true);
             save();
         },
         0.00, "   20.00"},
        {"AWAY", "adjusted to 20, another product shown, back and saved",
         [&] {
             // The waiting adjustment belongs to its product: showing COST in between must neither
             // lose it nor post it, and coming back must find it again.
             ledgerOption(true);
             adjust("20");
             ShowCode(f, "COST");
             ShowCode(f, "AWAY");
             save();
         },
         -16.20, "   20.00"},
        {"SOLD", "2 sold at another desk (its own posting), 8.50 typed: 20 x 0.40",
         [&] {
             // Only the stock field is changed from outside, so the ledger shows just this
             // editor's part: 20 x 0.40 = 8.00. Comparing with the 22 first shown would give
             // 170.00 - 178.20 = -8.20 and count the sale as well.
             ledgerOption(true);
             ChangeElsewhere(recordOf("SOLD"), "CURSTOCK", "   20.00");
             ui.Type(f.Text1(7), "8.50");
             save();
         },
         8.00, "   20.00"},
        {"ADJ-SOLD", "1 sold at another desk, then adjusted to 20: -1 x 8.10",
         [&] {
             // The step from 22 to 21 is the other desk's to post. The adjustment is measured from
             // the stock stored when it is made, 21 to 20, and not from the 22 on the screen.
             ledgerOption(true);
             ChangeElsewhere(recordOf("ADJ-SOLD"), "CURSTOCK", "   21.00");
             adjust("20");
             save();
         },
         -8.10, "   20.00"},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(std::string(way.code) + ": " + way.how);
        // Earlier ways have already moved both cells, so each way is measured as a difference,
        // with a small tolerance for sums of doubles.
        const double before2160 = StockCell("2160");
        const double before4910 = StockCell("4910");
        ShowCode(f, way.code);
        // Stops here if the product is not the one shown, since the steps would otherwise change
        // the stock of another product and upset the ways that follow.
        ASSERT_EQ(core::TrimRight(f.Text1(0).Text()), way.code);
        way.act();
        EXPECT_NEAR(StockCell("2160") - before2160, way.posted, 0.001);
        EXPECT_NEAR(StockCell("4910") - before4910, way.posted, 0.001);
        EXPECT_EQ(records::Product.get(StoredProduct(way.code), "CURSTOCK"), way.stock);
    }
}

TEST_F(ProductEditorTest, StockMovedElsewhereSinceItWasShownStays) {
    MakeTables({Item("FRAME-10", "   1", "    2.50", "   10.00")}, {Row(records::Prodmore, {{"CODE", "FRAME-10"}})});
    products::Product f;
    ui.Open(f);
    ui.Click(f.Check1(3));
    ShowCode(f, "FRAME-10");
    EXPECT_EQ(f.Text1(14).Text(), "10.00");
    // An invoice at another desk sells 3 (and posts their cost itself).
    ChangeElsewhere(1, "CURSTOCK", "    7.00");
    ui.Type(f.Text1(7), "3.00");
    ui.ExpectMsgBox("Product FRAME-10  Saved!");
    ui.Click(f.Command1);
    ui.VerifyAllShown();
    // The stock box still held the 10.00 shown earlier and was not typed in, so the save keeps the
    // stored 7.00 and then brings the box up to date.
    EXPECT_EQ(records::Product.get(StoredProduct("FRAME-10"), "CURSTOCK"), "    7.00");
    EXPECT_EQ(f.Text1(14).Text(), "7.00");
    // Only the change of cost made here: 7 x 0.50.
    EXPECT_DOUBLE_EQ(StockCell("2160"), 3.50);
    // A stock typed into the box is written as typed.
    ui.Type(f.Text1(14), "12");
    ui.ExpectMsgBox("Product FRAME-10  Saved!");
    ui.Click(f.Command1);
    ui.VerifyAllShown();
    EXPECT_EQ(records::Product.get(StoredProduct("FRAME-10"), "CURSTOCK"), "   12.00");
    // The second save starts from 7 at 3.00: 12 x 3.00 - 21.00 = 15.00 on top of the 3.50.
    EXPECT_DOUBLE_EQ(StockCell("2160"), 3.50 + 15.00);
}

// Two signals fix the order: the child changes the records under the lock and raises locked, this
// side starts its save and runs into the lock, and only then does the child let go. The boxes were
// filled before any of this, so they hold the old values.
TEST_F(ProductEditorTest, WhatAnotherDeskMovedWhileThisSaveWaitedSurvivesUntouchedBoxes) {
    MakeTables({Item("FRAME-10", "   1", "    2.50", "   10.00", {{"REALCOST", "3.10"}})},
               {Row(records::Prodmore, {{"CODE", "FRAME-10"}, {"PENDING", "    5.00"}, {"BARCODE", "111"}})});
    products::Product f;
    ui.Open(f);
    ShowCode(f, "FRAME-10");
    ASSERT_EQ(f.Text1(17).Text(), "5.00");

    // A supplier invoice at another desk, under the update lock this save then waits on: stock,
    // pending stock and both costs move.
    table_tests::Signal locked, waiting;
    table_tests::Child other([&] {
        core_tests::BecomeAnotherDesk();
        core::LockUpdates();
        // The results are added up and returned, so a failed change in the child reaches the check
        // on other.wait() in the parent.
        int rc = SetElsewhere(records::Product, 1, "CURSTOCK", "   16.00") +
                 SetElsewhere(records::Product, 1, "UNITCOST", "    2.75") +
                 SetElsewhere(records::Product, 1, "REALCOST", "3.40") +
                 SetElsewhere(records::Prodmore, 1, "PENDING", "    0.00");
        locked.raise();
        waiting.waitFor();
        core::CloseFile(core::kUpdateLockFile); // the invoice complete
        return rc;
    });
    locked.waitFor();
    // Description and barcode are the only boxes touched, so these two are written as typed while
    // the stock, costs and pending stock must come from the records.
    ui.Type(f.Text1(1), "Oak frame 10");
    ui.Type(f.Text1(16), "222");
    ui.ExpectMsgBox("Product FRAME-10  Saved!");
    {
        // Set up before the click because the click does not return until the lock is free, while
        // the child keeps the lock until it is signalled. Raised after the click, the signal would
        // leave both sides waiting for each other.
        core_tests::RaiseWhenWaiting tell(waiting);
        ui.Click(f.Command1);
    }
    ui.VerifyAllShown();
    ASSERT_EQ(other.wait(), 0);

    // Kept whole for the comparison at the end, where a second save must leave the record the same
    // in each byte.
    const std::string product = StoredProduct("FRAME-10");
    EXPECT_EQ(core::TrimRight(records::Product.get(product, "DESCRIPTIN")), "Oak frame 10");
    EXPECT_EQ(records::Product.get(product, "CURSTOCK"), "   16.00");
    EXPECT_EQ(records::Product.get(product, "UNITCOST"), "    2.75");
    EXPECT_EQ(core::TrimRight(records::Product.get(product, "REALCOST")), "3.40");
    const std::string more = Stored(records::Prodmore)[0];
    EXPECT_EQ(records::Prodmore.get(more, "PENDING"), "    0.00");
    EXPECT_EQ(core::TrimRight(records::Prodmore.get(more, "BARCODE")), "222");

    // The screen then shows the product as stored, and the prices made from the stored cost.
    const std::pair<int, const char*> shown[] = {{1, "Oak frame 10"}, {7, "2.75"}, {12, "3.40"},
                                                 {14, "16.00"},       {16, "222"}, {17, "0.00"}};
    for (const auto& [box, text] : shown)
        EXPECT_EQ(core::Trim(f.Text1(box).Text()), text) << "box " << box;
    // The prices are worked out afresh from the stored record, so the labels match only if the
    // screen used the cost of 2.75 and not the 2.50 it showed before.
    const products::SellPrices prices = products::CalcSellPrices(core::PadRight("FRAME-10", 9), core::Today);
    EXPECT_EQ(f.Label1(28).Caption(), core::FormatMoney(prices.WholesalePrices[1], 8));
    EXPECT_EQ(f.Label1(31).Caption(), core::FormatMoney(prices.TradePrices[1], 8));
    // Saved again unchanged, nothing moves back.
    ui.ExpectMsgBox("Product FRAME-10  Saved!");
    ui.Click(f.Command1);
    ui.VerifyAllShown();
    EXPECT_EQ(StoredProduct("FRAME-10"), product);
}

// An import stored a new unit cost while the product was shown; the desk's save rightly keeps it
// (the box was not touched) and the screen then shows it, with the prices made from it.
TEST_F(ProductEditorTest, AfterASaveTheScreenShowsTheProductAsStored) {
    MakeTables({Item("FRAME-10", "   1", "    4.20", "   10.00", {})});
    products::Product f;
    ui.Open(f);
    ShowCode(f, "FRAME-10");
    ASSERT_EQ(core::Trim(f.Text1(7).Text()), "4.20");
    // Remembered so that the check after the save can tell a recalculated price from one that
    // never changed.
    const std::string priceBefore = f.Label1(28).Caption();
    ChangeElsewhere(1, "UNITCOST", "    5.55");
    ChangeElsewhere(1, "CURSTOCK", "   12.00");
    ui.Type(f.Text1(1), "Oak frame 10");
    ui.ExpectMsgBox("Product FRAME-10  Saved!");
    ui.Click(f.Command1);
    ui.VerifyAllShown();
    EXPECT_EQ(records::Product.get(StoredProduct("FRAME-10"), "UNITCOST"), "    5.55");
    EXPECT_EQ(core::Trim(f.Text1(7).Text()), "5.55");
    EXPECT_EQ(core::Trim(f.Text1(14).Text()), "12.00");
    const products::SellPrices prices = products::CalcSellPrices(core::PadRight("FRAME-10", 9), core::Today);
    EXPECT_EQ(f.Label1(28).Caption(), core::FormatMoney(prices.WholesalePrices[1], 8));
    EXPECT_NE(f.Label1(28).Caption(), priceBefore);
    EXPECT_EQ(f.Label1(31).Caption(), core::FormatMoney(prices.TradePrices[1], 8));
    ui.Click(f.Command4);
}

// A product shown, the code box clicked into and a new code typed: the code is replaced whole,
// wherever the click fell, and nothing typed reaches another box.
TEST_F(ProductEditorTest, ANewCodeTypedOverAProductShownReplacesItsCode) {
    MakeTables({Item("FRAME-10", "   1", "    2.50", "   10.00", {}),
                Item("FRAME-2", "   1", "    1.50", "    5.00", {})});
    products::Product f;
    ui.Open(f);
    // The two codes differ in length, so a click in the middle of the box falls at a different
    // place relative to the text.
    for (const char* shownCode : {"FRAME-10", "FRAME-2"}) {
        SCOPED_TRACE(shownCode);
        ShowCode(f, shownCode);
        // Focus is moved away first, so that it is the mouse click which brings it into the code
        // box.
        ui.Focus(f.Command1);
        QWidget* code = f.Text1(0).widget();
        QTest::mouseClick(code, Qt::LeftButton, Qt::NoModifier,
                          QPoint(code->width() / 2, code->height() / 2));
        ASSERT_TRUE(f.Text1(0).HasFocus());
        ui.TypeKeys("NEWONE");
        EXPECT_EQ(f.Text1(0).Text(), "NEWONE");
        // Description and the box after it are checked for stray letters: six letters added to
        // FRAME-10 would pass the nine characters of a code.
        EXPECT_EQ(f.Text1(1).Text(), std::string("Product ") + shownCode);
        EXPECT_EQ(f.Text1(2).Text(), "");
    }
    ui.Click(f.Command4);
}

// The description clicked into keeps the caret where the click fell: a letter typed goes there,
// the rest of the description stays.
TEST_F(ProductEditorTest, ADescriptionClickedIntoTakesALetterWhereTheClickFell) {
    MakeTables({Item("FRAME-10", "   1", "    2.50", "   10.00", {})});
    products::Product f;
    ui.Open(f);
    ShowCode(f, "FRAME-10");
    ui.Focus(f.Command1);
    QWidget* description = f.Text1(1).widget();
    // Two pixels from the left edge lies before the first letter, so the X must come first. Were
    // the text selected on entry, as the code is, only the X would remain.
    QTest::mouseClick(description, Qt::LeftButton, Qt::NoModifier, QPoint(2, description->height() / 2));
    ASSERT_TRUE(f.Text1(1).HasFocus());
    ui.TypeKeys("X");
    EXPECT_EQ(f.Text1(1).Text(), "XProduct FRAME-10");
    ui.Click(f.Command4);
}

TEST_F(ProductEditorTest, AProductDeletedAtAnotherDeskIsNotWrittenBack) {
    MakeTables({Item("FRAME-10", "   1", "    2.50", "   10.00")}, {Row(records::Prodmore, {{"CODE", "FRAME-10"}})});
    products::Product f;
    ui.Open(f);
    ShowCode(f, "FRAME-10");
    // A dBASE record starts with its deletion flag, a star when deleted. The copy differs from the
    // stored record in that byte only, so the final comparison shows that the typed description
    // was not written.
    std::string deleted = Stored(records::Product)[0];
    deleted[0] = '*';
    ASSERT_EQ(DeleteElsewhere(records::Product, 1), 0);
    ui.Type(f.Text1(1), "Oak frame 10");
    ui.ExpectMsgBox(core::kRecordGoneMessage);
    ui.Click(f.Command1);
    ui.VerifyAllShown();
    // Still one record: the save must not add the product again as a new one either.
    EXPECT_EQ(Stored(records::Product).size(), 1u);
    EXPECT_EQ(Stored(records::Product)[0], deleted);
}

TEST_F(ProductEditorTest, DeleteIsRefusedWhileInvoicesNameTheProduct) {
    // ABC is the beginning of ABC123, which is on an invoice line; the lookup has to compare whole
    // codes, or deleting ABC would be refused. DEF is named only by a supplier invoice line. AAA
    // sorts first, so it is the one shown after the deletion.
    MakeTables({Item("ABC", "   1", "    1.00", "    1.00"), Item("ABC123", "   1", "    1.00", "    1.00"),
                Item("DEF", "   1", "    1.00", "    1.00"), Item("AAA", "   1", "    1.00", "    1.00")},
               {Row(records::Prodmore, {{"CODE", "ABC"}}), Row(records::Prodmore, {{"CODE", "ABC123"}})},
               {Row(records::Invprod, {{"INVNUM", "00000010"}, {"PRODCODE", "ABC123"}, {"QTY", "   2"}})},
               {Row(records::SinvProd, {{"INVNUM", "S-1"}, {"PRODCODE", "DEF"}})});
    // The question comes first, even for an unknown code or a user without authority; the refusals
    // follow only after Yes. The case that really deletes ABC stands last, because the two before
    // it need the product to exist.
    struct Case {
        int level;
        const char* code;
        int answer;
        std::vector<std::string> after; // the messages after the question
        bool deleted;
    } cases[] = {
        {1, "DEF", ui::vbYes, {"Invoices are present which contain this product!"}, false},
        {1, "NOPE", ui::vbYes, {"Product does not exist!"}, false},
        {2, "ABC", ui::vbYes, {"No Authority!"}, false},
        {1, "ABC", ui::vbNo, {}, false},
        {1, "ABC", ui::vbYes, {"Product has been deleted"}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        core::UserLevel = c.level;
        products::Product f;
        ui.Open(f);
        ui.Type(f.Text1(0), c.code);
        ui.ExpectMsgBox(std::string("Delete Product Code ") + core::PadRight(c.code, 9) + "?  Proceed?", c.answer);
        for (const auto& m : c.after)
            ui.ExpectMsgBox(m);
        // Deleting only marks a record, so the number of live products is compared and not the
        // number of records.
        const size_t liveBefore = LiveProducts();
        ui.Click(f.Command3);
        ui.VerifyAllShown();
        EXPECT_EQ(LiveProducts(), liveBefore - (c.deleted ? 1 : 0));
        // The invoice line tables are closed again.
        EXPECT_EQ(core::DataHandles[6], nullptr);
        EXPECT_EQ(core::DataHandles[9], nullptr);
        if (c.deleted) {
            EXPECT_EQ(f.Text1(0).Text(), "AAA"); // the first product is shown
        }
        // Each case opens its own form at its own user level, so this one is unloaded before the
        // next begins.
        f.Unload();
    }
    EXPECT_FALSE(StoredProduct("ABC123").empty());
    const auto more = Stored(records::Prodmore);
    // The first Prodmore record, for ABC, is marked deleted along with its product; the second,
    // for ABC123, stays live.
    EXPECT_EQ(more[0][0], '*');
    EXPECT_EQ(more[1][0], ' ');
}

// A button's run that meets a table another workstation's run holds (a pack, a purge) tells the user
// and is given up with the tables it opened; the program goes on, and once the run is through the
// same button does its work.
TEST_F(ProductEditorTest, ADeleteMeetingATableHeldByARunIsToldAndTheProgramGoesOn) {
    MakeTables({Item("ABC", "   1", "    1.00", "    1.00"), Item("DEF", "   1", "    1.00", "    1.00")},
               {Row(records::Prodmore, {{"CODE", "ABC"}})});
    // A table session of its own plays the other workstation, so that its hold on Invprod is
    // separate from the tables the program opens.
    table::Code4* run = table::code4initVB();
    table::code4accessMode(run, 1);
    table::Data4* held = table::d4open(run, folder.prefix() + "Invprod");
    ASSERT_NE(held, nullptr);
    products::Product f;
    ui.Open(f);
    ui.Type(f.Text1(0), "ABC");
    const std::string question =
        std::string("Delete Product Code ") + core::PadRight("ABC", 9) + "?  Proceed?";
    ui.ExpectMsgBox(question, ui::vbYes);
    ui.ExpectMsgBox("Could Not Open InvProd now: a maintenance run (pack, index rebuild or purge) holds the "
                    "tables. Please try again in a moment.");
    ui.Click(f.Command3);
    ui.VerifyAllShown();
    // Giving up the run must leave nothing behind: the program has not ended, the update lock is
    // free and both products are still live.
    EXPECT_FALSE(ended());
    EXPECT_FALSE(core::IsFileOpen(core::kUpdateLockFile));
    EXPECT_EQ(LiveProducts(), 2u);
    EXPECT_EQ(core::DataHandles[6], nullptr) << "the run's own table is given up";
    EXPECT_NE(core::DataHandles[products::kProductSlot], nullptr) << "the screen's tables stay";

    // Ending the session closes its table and frees the hold, so neither run nor held may be used
    // from here on. The same form then carries out the deletion, which shows that it was left in a
    // working state.
    table::code4initUndo(run);
    ui.ExpectMsgBox(question, ui::vbYes);
    ui.ExpectMsgBox("Product has been deleted");
    ui.Click(f.Command3);
    ui.VerifyAllShown();
    EXPECT_EQ(LiveProducts(), 1u);
    EXPECT_EQ(Stored(records::Prodmore)[0][0], '*') << "its own prodmore record goes with it";
}

TEST_F(ProductEditorTest, PickingByCodePickListAndSearch) {
    // FRAME-10 and FRAME-20 share the beginning typed below and lie in different groups. Only
    // FRAME-10 has a Prodmore record, so the label that depends on the RRP factor is empty for
    // FRAME-20.
    MakeTables({Item("FRAME-10", "   1", "   12.50", "    5.00"), Item("FRAME-20", "   2", "    4.00", "    3.00"),
                Item("GLASS", "   2", "    1.00", "    1.00")},
               {Row(records::Prodmore, {{"CODE", "FRAME-10"}, {"RRP_FACTOR", "1.6"}})});
    products::Product f;
    ui.Open(f);
    // An unknown code typed in lower case: upper case, filled to 9, nothing else changes.
    ShowCode(f, "ab-1");
    EXPECT_EQ(f.Text1(0).Text(), "AB-1     ");
    EXPECT_EQ(f.Text1(1).Text(), "");

    // Several matches show the pick list; Ctrl then B takes the second.
    ui.Type(f.Text1(0), "fr");
    ASSERT_TRUE(f.List2.Visible());
    ASSERT_EQ(f.List2.ListCount(), 2);
    ui.PressKey(ui::vbKeyControl, ui::vbCtrlMask);
    ui.PressKey(ui::vbKeyB, ui::vbCtrlMask);
    EXPECT_FALSE(f.List2.Visible());
    EXPECT_EQ(f.Text1(0).Text(), "FRAME-20 ");
    EXPECT_EQ(f.Text1(1).Text(), "Product FRAME-20");
    EXPECT_TRUE(f.Text1(1).HasFocus());
    EXPECT_EQ(f.Combo1.ListIndex(), 2);
    // Group 2 doubles the cost: 8.00, GST 0.80.
    EXPECT_EQ(f.Label1(28).Caption(), "    8.00");
    EXPECT_EQ(f.Label1(29).Caption(), "    0.80");
    EXPECT_EQ(f.Label1(30).Caption(), "    8.80");
    EXPECT_EQ(f.Label1(52).Caption(), "");

    // The search hands its pick back.
    ui.ExpectModal("ProdSrch", [&](ui::Form& form) {
        // The cast is to a reference, so a different screen opening here would throw instead of
        // passing unnoticed.
        auto& search = dynamic_cast<products::ProdSrch&>(form);
        // The search opens on the editor's group, 2, yet the code typed next finds FRAME-10 of
        // group 1, so the group shown does not by itself narrow the list.
        EXPECT_EQ(search.Combo1.ListIndex(), 2);
        ui.Type(search.Text1(0), "FRAME-1");
        ui.Click(search.Command2);
        ASSERT_EQ(search.List2.ListCount(), 1);
        ui.Pick(search.List2, 0);
    });
    ui.PressKey(ui::vbKeyF4);
    ui.VerifyAllShown();
    // A pick from the search gives the code without the trailing blanks that the pick list leaves
    // in the box.
    EXPECT_EQ(f.Text1(0).Text(), "FRAME-10");
    EXPECT_EQ(f.Text1(7).Text(), "   12.50");
    EXPECT_EQ(f.Text1(14).Text(), "5.00");
    // Derived wholesale 12.50 x 1.6 = 20.00; the RRP factor 1.6 makes 32.00, a typed 2 makes 40.
    EXPECT_EQ(f.Label1(28).Caption(), "   20.00");
    EXPECT_EQ(f.Label1(52).Caption(), "   32.00");
    ui.Type(f.Text1(21), "2");
    // The label is checked once the focus has left the factor box: 20.00 x 2 = 40.00.
    ui.Focus(f.Text1(1));
    EXPECT_EQ(f.Label1(52).Caption(), "   40.00");
}

TEST_F(ProductEditorTest, SatelliteScreensNeedAProductAndAdjustingNeedsLevelOne) {
    MakeTables({Item("FRAME-10", "   1", "    2.00", "   10.00")});
    // The level is set before the form opens and holds for the whole test; level 2 may look at the
    // satellite screens but not adjust stock, type it or start a new product.
    core::UserLevel = 2;
    products::Product f;
    ui.Open(f);
    ui.Type(f.Text1(0), "NOPE");
    ui.ExpectMsgBox("Product must exist!");
    ui.Click(f.Command7(0));
    ui.VerifyAllShown();
    ShowCode(f, "FRAME-10");
    // Adjusting is level 1's: nothing opens. The status screen does.
    ui.Click(f.Command7(2));
    // The handler closes the status screen at once, because the click does not return while a
    // modal screen is open.
    ui.ExpectModal("ProdStatus", [](ui::Form& status) { status.Unload(); });
    ui.Click(f.Command7(1));
    ui.VerifyAllShown();
    // The shared work record holds the product that was shown, with its code at the full nine
    // characters.
    EXPECT_EQ(records::Product.get(core::WorkRecord, "CODE"), "FRAME-10 ");
    // Stock and pending stock are level 1's to type.
    ui.ExpectMsgBox("You have No Access to this function!");
    ui.Focus(f.Text1(14));
    ui.VerifyAllShown();
    // Refusing the stock box also moves the focus on to the next box, so nothing can be typed into
    // it.
    EXPECT_TRUE(f.Text1(15).HasFocus());
    ui.ExpectMsgBox("No authority!");
    ui.Click(f.Command2);
    ui.VerifyAllShown();
    ui.ExpectModal("EdStock", [](ui::Form& stock) { stock.Unload(); });
    ui.PressKey(ui::vbKeyF5);
    ui.VerifyAllShown();
    ui.PressKey(ui::vbKeyEscape);
    // Escape must close the form and release what it shared with other screens: the search's
    // caller mark goes back to 0 and the product slot is empty again.
    EXPECT_FALSE(f.IsLoaded());
    EXPECT_EQ(core::ProdSrchCaller, 0);
    EXPECT_EQ(core::DataHandles[products::kProductSlot], nullptr);
}

TEST_F(ProductEditorTest, NavigationStaysOnTheProducts) {
    // Stored out of order, so that moving by code can be told from moving by record.
    MakeTables({Item("B", "   1", "    1.00", "    1.00"), Item("A", "   1", "    1.00", "    1.00"),
                Item("C", "   2", "    1.00", "    1.00")});
    products::Product f;
    ui.Open(f);
    EXPECT_EQ(f.Text1(0).Text(), ""); // the first product is not shown at load
    // The buttons stand for first (0), last (1), next (2) and previous (3). Next on C and previous
    // on A stay where they are, so the code box never goes empty at either end.
    struct Step {
        int button;
        const char* code;
    } steps[] = {{0, "A"}, {2, "B"}, {1, "C"}, {2, "C"}, {3, "B"}, {3, "A"}, {3, "A"}};
    for (const auto& s : steps) {
        ui.Click(f.Command5(s.button));
        EXPECT_EQ(f.Text1(0).Text(), s.code) << s.button;
    }
    // With the group option ticked and group 1 chosen, C of group 2 is left out. The lines come in
    // code order, so index 1 is B, its code filled to nine characters and followed by a blank
    // before the description.
    ui.Click(f.Check1(2));
    ui.Pick(f.Combo1, 1);
    ui.Click(f.Command6);
    EXPECT_TRUE(f.List1.Visible());
    ASSERT_EQ(f.List1.ListCount(), 2);
    EXPECT_EQ(f.List1.List(1), "B         Product B                       ");
}

} // namespace
} // namespace products_tests
