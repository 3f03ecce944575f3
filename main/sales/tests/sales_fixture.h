#pragma once
// A data folder with gst.dat open for the run (10 % from 1 July 2000) and the document state the
// totals read put back after each test; ProductTablesTest adds the product tables a document
// editor holds open.
#include <string>
#include <vector>

#include "core/formats.h"
#include "core/gst_rates.h"
#include "core/numbered_files.h"
#include "core/table_access.h"
#include "core/tests/catalogue_tables.h"
#include "core/tests/data_folder_fixture.h"
#include "main/jobs/task_state.h"
#include "main/sales/document_lines.h"
#include "platform/table/table.h"
#include "records/custadd.h"
#include "records/customer.h"
#include "records/delivery_instructions.h"
#include "records/freight.h"
#include "records/genled.h"
#include "records/instruction_codes.h"
#include "records/invdeliv.h"
#include "records/invoice.h"
#include "records/invprod.h"
#include "records/invserv.h"
#include "records/job.h"
#include "records/prodgrp.h"
#include "records/prodmore.h"
#include "records/product.h"
#include "records/quote.h"
#include "records/sorder.h"
#include "records/sordprod.h"
#include "records/standard_texts.h"
#include "records/task.h"
#include "testing/fixture_tables.h"

namespace sales_tests {

// Makes every table the quote editor holds open, each with the rows `rows` gives for its name.
template <class RowsOf> void MakeQuoteEditorTables(const std::string& prefix, RowsOf&& rows) {
    const records::Layout* layouts[] = {
        &records::Customer, &records::CustAdd,  &records::Product,  &records::ProdGrp, &records::Prodmore,
        &records::SordProd, &records::Sorder,   &records::Quote,    &records::ServDes, &records::Qprod,
        &records::Qserv,    &records::Qdeliv,   &records::DelivIns, &records::Freight, &records::Invoice,
        &records::Invprod,  &records::Invserv,  &records::Invdeliv, &records::Cdeliv,  &records::Job,
        &records::Task,     &records::SpecInst, &records::Genled};
    for (const records::Layout* layout : layouts)
        core_tests::MakeCatalogueTable(prefix, *layout, rows(*layout));
}

using Fields = std::vector<std::pair<std::string, std::string>>;

inline std::string Row(const records::Layout& layout, const Fields& fields) {
    return testing_support::Record(layout, fields);
}

// A number text right-aligned in `width`, as money and quantity fields hold it.
inline std::string Right(const std::string& text, size_t width = 8) {
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

class SalesTest : public core_tests::DataFolderTest {
  protected:
    void SetUp() override {
        DataFolderTest::SetUp();
        folder.writeFile("gst.dat", std::string("10  ") + "20000701" + std::string(8, ' '));
        core::OpenDataFile("gst", core::kGstRateFile, 20);
        Reset();
    }
    void TearDown() override {
        core::CloseAllTables();
        Reset();
        DataFolderTest::TearDown();
    }
    static void Reset() {
        sales::ProductLines.assign(sales::kProductLinePlaces, "");
        sales::ServiceLines.assign(sales::kServiceLinePlaces, "");
        jobs::JobNumber.clear();
        jobs::JobCharges = {};
        jobs::JobTaskTotals = {};
        core::DocumentKind = 0;
        core::DocumentDate.clear();
        core::PriceLevel = 0;
        core::DocumentTotalArray = {};
        core::PickedText.clear();
        core::NotesKey.clear();
        core::MasterRecord.clear();
        core::ConfigRecord1.clear();
    }

    // Creates the table holding `rows` with its index of the catalogue's tags.
    void MakeTable(const records::Layout& layout, const std::vector<std::string>& rows = {}) {
        core_tests::MakeCatalogueTable(folder.prefix(), layout, rows);
    }
    // Every record of the table in record order, deletion flag first, read without an index.
    std::vector<std::string> Stored(const records::Layout& layout) const {
        std::vector<std::string> rows;
        table::Code4* cb = table::code4initVB();
        table::Data4* d = table::d4open(cb, folder.prefix() + layout.name());
        for (long r = 1; d && r <= table::d4recCount(d); ++r)
            if (table::d4go(d, r) == 0) rows.push_back(table::d4recordLow(d));
        table::code4initUndo(cb);
        return rows;
    }
};

// Product (slot 2, CODE; GROUP in tag slot 32), ProdGrp (slot 3) and prodmore (slot 16) open as a
// document editor holds them, dated 10 March 2025 at the wholesale level. MLD-OAK20 sells at its
// price points, GLS-UV at its SALE prices; MLD-GLD45 has no prodmore record.
class ProductTablesTest : public SalesTest {
  protected:
    void SetUp() override {
        SalesTest::SetUp();
        core::ConfigRecord1 = std::string(256, ' ');
        core::DocumentDate = "20250310";
        MakeTable(records::ProdGrp,
                  {Row(records::ProdGrp, {{"GROUPNUM", "   1"}, {"WSMARKUP", "60"}, {"TRMARKUP", "25"}}),
                   Row(records::ProdGrp, {{"GROUPNUM", "   3"}, {"WSMARKUP", "70"}, {"TRMARKUP", "25"}})});
        MakeTable(records::Product, products_);
        MakeTable(records::Prodmore, prodmore_);
        core::OpenTable("Product", 2, "GROUP", 32);
        core::OpenTable("Product", 2, "CODE", 2);
        core::OpenTable("ProdGrp", 3, "GROUPNUM", 3);
        core::OpenTable("prodmore", 16, "CODE", 16);
    }

    static std::string ProductRow(const std::string& code, const std::string& group,
                                  const std::string& description, const std::string& cost,
                                  const std::string& wholesale, const std::string& trade) {
        return Row(records::Product, {{"GROUP", group},
                                      {"CODE", code},
                                      {"DESCRIPTIN", description},
                                      {"STOCKUNIT", "ea"},
                                      {"UNITCOST", Right(cost)},
                                      {"WSPRICE", Right(wholesale)},
                                      {"TRPRICE", Right(trade)}});
    }
    // The fixture product of that code (blanks for another).
    std::string ProductRecord(const std::string& code) const {
        for (const std::string& row : products_)
            if (core::TrimRight(records::Product.get(row, "CODE")) == core::TrimRight(code)) return row;
        return records::Product.blankRecord();
    }

    // Set before SetUp runs to change the fixture's rows.
    std::vector<std::string> products_ = {
        ProductRow("MLD-OAK20", "   1", "Oak Moulding 20mm Natural", "4.20", "12.00", "15.00"),
        ProductRow("GLS-UV", "   3", "UV Protective Glass 2mm", "32.00", "58.00", "69.00"),
        ProductRow("MLD-GLD45", "   1", "Antique Gold Moulding 45mm", "9.40", "20.00", "24.00"),
    };
    std::vector<std::string> prodmore_ = {
        Row(records::Prodmore, {{"CODE", "GLS-UV"}, {"SALEWS", Right("55.00")}, {"SALETR", Right("66.00")}}),
        Row(records::Prodmore, {{"CODE", "MLD-OAK20"}, {"QBACKORD", Right("3.00")}}),
    };
};

// A product line as the line editor builds it: code, description, quantity, mark, price, total,
// level, cost.
inline std::string ProductLine(const std::string& code, int quantity, double price, bool special = false,
                               double unitCost = 0) {
    return core::PadRight(code, 9) + " " + core::PadRight("Description of " + code, 32) + " " +
           core::RightAlignNum(std::to_string(quantity), 4) + (special ? "#" : " ") + " " +
           core::FormatMoney(price, 9) + core::FormatMoney(quantity * price, 9) + " W " +
           core::FormatMoney(quantity * unitCost, 8);
}

// A service line: description, quantity, price, total.
inline std::string ServiceLine(const std::string& description, int quantity, double price) {
    return core::PadRight(description, 55) + " " + core::RightAlignNum(std::to_string(quantity), 3) + " " +
           core::FormatMoney(price, 8) + " " + core::FormatMoney(quantity * price, 8);
}

} // namespace sales_tests
