#pragma once
// The tables the product list opens, in a temporary data folder, and helpers to drive the screen
// and read what it wrote.
#include <string>
#include <vector>

#include "core/formats.h"
#include "core/report/report_state.h"
#include "core/run_state.h"
#include "main/products/screens/ProdList.h"
#include "platform/ui/testing/ui_driver.h"
#include "products_fixture.h"
#include "records/customer.h"
#include "records/prodgrp.h"
#include "records/prodmore.h"
#include "records/product.h"
#include "records/product3.h"
#include "records/sorder.h"
#include "records/sordprod.h"
#include "records/stockchg.h"

namespace products_tests {

struct ProdListTables {
    std::vector<std::string> groups;
    std::vector<std::string> products;
    std::vector<std::string> more;
    std::vector<std::string> product3;
    std::vector<std::string> orderLines;
    std::vector<std::string> orders;
    std::vector<std::string> stockChanges;
};

inline std::string Group(const std::string& number, const std::string& description) {
    return Row(records::ProdGrp, {{"GROUPNUM", number}, {"DESCRIPTN", description}});
}

class ProdListTest : public ProductsTest {
  protected:
    void MakeTables(const ProdListTables& t) {
        MakeIndexedTable(records::Customer);
        MakeIndexedTable(records::ProdGrp, t.groups);
        MakeIndexedTable(records::Product, t.products);
        MakeIndexedTable(records::Prodmore, t.more);
        MakeIndexedTable(records::Product3, t.product3);
        MakeIndexedTable(records::SordProd, t.orderLines);
        MakeIndexedTable(records::Sorder, t.orders);
        MakeIndexedTable(records::StockChg, t.stockChanges);
        OpenGst("10");
    }
    void TearDown() override {
        core::Busy = 0;
        core::ReportNumber = 0;
        core::CustSrchCaller = 0;
        ProductsTest::TearDown();
    }

    // Chooses the fields of these list places (0-based) by clicking them.
    void ChooseFields(products::ProdList& f, std::initializer_list<int> places) {
        for (int i : places)
            ui.Pick(f.List1(0), i);
    }
    // Clicks the groups of these places of the group list (0 "Any Group").
    void ToggleGroups(products::ProdList& f, std::initializer_list<int> places) {
        for (int i : places)
            ui.Pick(f.List1(1), i);
    }

    std::vector<std::string> Lines(const std::string& fileName) const { return folder.readLines(fileName); }

    ui::testing::UiDriver ui;
};

} // namespace products_tests
