/*
 * Builds the data folder a product editor test runs on, with helpers that drive the screen and
 * read back what was saved. A test calls MakeTables first, with product rows made by Item, and
 * then works the screen through the shared ui driver. The readers afterwards look at the stored
 * rows, not at what the screen shows. ChangeElsewhere edits a stored product behind an open
 * screen, to stage two users working on the same record. TearDown then checks that the update lock
 * was given back.
 */
#pragma once
// The tables the product editor opens, with two groups and the stock accounts, for the editor's
// tests and those of the screens it opens.
#include <string>
#include <vector>

#include "core/formats.h"
#include "core/numbered_files.h"
#include "core/run_state.h"
#include "core/table_access.h"
#include "core/tests/genled_fixture.h"
#include "core/tests/within_update.h"
#include "core/update_lock.h"
#include "main/products/product_slots.h"
#include "main/products/screens/Product.h"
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

namespace products_tests {

using ui::testing::UiDriver;

inline std::string Item(const std::string& code, const std::string& group, const std::string& cost,
                 const std::string& stock, const Fields& more = {}) {
    Fields fields = {{"GROUP", group},       {"CODE", code},          {"DESCRIPTIN", "Product " + code},
                     {"UNITCOST", cost},     {"CURSTOCK", stock},     {"WSPRICE", "    0.00"},
                     {"TRPRICE", "    0.00"}, {"INVENTORY", "Y"},     {"PRICELIST", "Y"}};
    // The caller's fields go in after the defaults, so a field given in both places reaches Row
    // twice, the caller's value last.
    fields.insert(fields.end(), more.begin(), more.end());
    return Row(records::Product, fields);
}

// Groups 1 (wholesale markup 60) and 2; genled holds 2160 and 4910.
class ProductEditorTest : public ProductsTest {
  protected:
    // Groups and accounts are fixed here and the other rows come from the test; a list left out
    // makes its table without rows. The tables must exist before a screen opens them.
    void MakeTables(const std::vector<std::string>& products, const std::vector<std::string>& extensions = {},
                    const std::vector<std::string>& invoiceLines = {},
                    const std::vector<std::string>& supplierLines = {}) {
        MakeIndexedTable(records::ProdGrp,
                         {Row(records::ProdGrp, {{"GROUPNUM", "   1"}, {"DESCRIPTN", "Mouldings"},
                                                 {"TRMARKUP", "25"}, {"WSMARKUP", "60"}}),
                          Row(records::ProdGrp, {{"GROUPNUM", "   2"}, {"DESCRIPTN", "Mats"},
                                                 {"TRMARKUP", "20"}, {"WSMARKUP", "100"}})});
        MakeIndexedTable(records::Product, products);
        MakeIndexedTable(records::Prodmore, extensions);
        MakeIndexedTable(records::StockChg);
        MakeIndexedTable(records::SordProd);
        MakeIndexedTable(records::Sorder);
        MakeIndexedTable(records::Invprod, invoiceLines);
        MakeIndexedTable(records::SinvProd, supplierLines);
        core_tests::MakeGenled(folder.prefix(), {core_tests::Account("2160"), core_tests::Account("4910")});
        OpenGst("10");
    }
    void TearDown() override {
        // Looked at before the base class tears down, while the lock is still as the test left it.
        EXPECT_FALSE(core::IsFileOpen(core::kUpdateLockFile)) << "the update lock was left held";
        ProductsTest::TearDown();
    }
    // This month's cell of a stock account.
    double StockCell(const std::string& code) {
        for (const auto& row : Stored(records::Genled))
            if (records::Genled.get(row, "CODE") == code)
                return core::NumericValue(row.substr(static_cast<size_t>(records::GenledCellPosition(1, 3) - 1), 12));
        // A missing account fails the test without stopping it; the 0 lets the caller run on.
        ADD_FAILURE() << "no account " << code;
        return 0;
    }
    std::string StoredProduct(const std::string& code) {
        // A live row has a blank first byte, so a deleted row with the same code is passed over.
        // No match gives an empty string.
        for (const auto& row : Stored(records::Product))
            if (records::Product.get(row, "CODE") == records::ProductCode(code) && row[0] == ' ') return row;
        return "";
    }
    size_t LiveProducts() {
        size_t n = 0;
        for (const auto& row : Stored(records::Product))
            if (row[0] == ' ') ++n;
        return n;
    }
    // Types a code and leaves the box, as a user picking a product by its code.
    void ShowCode(products::Product& f, const std::string& code) {
        ui.Type(f.Text1(0), code);
        ui.Focus(f.Text1(1));
    }
    // What another workstation does meanwhile: rewrites one field of a stored product.
    void ChangeElsewhere(long recordNo, const char* field, const std::string& value) {
        // Held until the function returns, so the write and the closing of the table both happen
        // under the lock.
        core_tests::WithinUpdate lock; // another desk's update
        // A Code4 of its own keeps this change apart from the tables the screen has open, as
        // another program's would be.
        table::Code4* cb = table::code4initVB();
        table::Data4* d = table::d4open(cb, folder.prefix() + "Product");
        ASSERT_EQ(table::d4go(d, recordNo), 0);
        // The whole record is copied, changed in one field and written back to the same number, so
        // the other fields keep their stored values.
        std::string rec = table::d4recordLow(d);
        records::Product.set(rec, field, value);
        table::d4recordLow(d) = rec;
        ASSERT_EQ(table::d4writeVB(d, recordNo), 0);
        table::code4initUndo(cb);
    }

    UiDriver ui;
};

} // namespace products_tests
