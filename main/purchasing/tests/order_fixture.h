/*
 * Prepares the data that purchase order tests start from and gives them a way in and a way to
 * look. SetUp writes the counter and the tables to the data folder, but leaves the tables closed.
 * A test calls OpenTables, passes an entry from NewOrder to the save, then checks the stored rows
 * with Field. The sample lines go through the same builders as real lines, so their totals are
 * worked out, not typed in.
 */
#pragma once
// The purchase order screen's tables in a data folder, for the order save's tests and the
// screen's: two suppliers (000001 with a standing delivery instruction), two products
// (MLD-BLK35 with 4.00 on order), counter 4 at 104.
#include <string>
#include <vector>

#include "core/gst_rates.h"
#include "core/numbered_files.h"
#include "core/run_state.h"
#include "core/table_access.h"
#include "core/tests/within_update.h"
#include "core/update_lock.h"
#include "main/purchasing/order_lines.h"
#include "main/purchasing/order_save.h"
#include "purchasing_fixture.h"
#include "records/delivery_instructions.h"
#include "records/genled.h"
#include "records/prodgrp.h"
#include "records/prodmore.h"
#include "records/product.h"
#include "records/sorder.h"
#include "records/sordprod.h"
#include "records/sordserv.h"
#include "records/standard_texts.h"

namespace purchasing_tests {

using testing_support::Record;

// 10 x 5.80 is 58.00, and with 0.58 GST each 63.80, the figure the supplier's ONORDER moves by.
inline const std::string kBlack =
    purchasing::BuildOrderProductLine("MLD-BLK35", "Black 35mm", 10, 5.80, 0.58);
inline const std::string kGlass = purchasing::BuildOrderProductLine("GLS-UV", "UV glass", 2, 40, 4);
// With its GST this line comes to 1 x 55.00.
inline const std::string kFreight = purchasing::BuildOrderServiceLine("Freight", "1", "6160", 50, 5);

class PurchaseOrderTest : public PurchasingTest {
  protected:
    void SetUp() override {
        PurchasingTest::SetUp();
        OpenGstRates();
        {
            // The inner braces end the lock's life before the tables are made.
            core_tests::WithinUpdate lock; // number.dat written as the programs write it
            core::OpenDataFile("number.dat", 3, 4);
            // Record 4 holds the last number used, so the first order saved becomes 00000105.
            core::WriteFileLong(3, 4, 104);
            core::CloseFile(3);
        }
        // Field finds rows by position: 000001 is index 0 and 000002 is index 1.
        Make(records::Supplier,
             {SupplierRow(
                  "000001", "ALPINE",
                  {{"NAME", "Alpine Mouldings"}, {"PHONE1", "03 9555 0400"}, {"ONORDER", "      0.00"}}),
              SupplierRow("000002", "CLEARVIEW", {{"NAME", "Clearview Glass"}})});
        Make(records::Product,
             {Record(records::Product,
                     {{"CODE", "MLD-BLK35"}, {"DESCRIPTIN", "Black 35mm"}, {"ONORDER", "    4.00"}}),
              Record(records::Product, {{"CODE", "GLS-UV"}, {"DESCRIPTIN", "UV glass"}})});
        Make(records::Sdeliv,
             {Record(records::Sdeliv, {{"SUPPCODE", "000001"}, {"DESCRIPTN", "Rear loading dock"}})});
        // These start without rows, so whatever a test finds in them it put there itself.
        for (const records::Layout* layout :
             {&records::ProdGrp, &records::Sorder, &records::SordProd, &records::SordServ, &records::ServDes,
              &records::DelivIns, &records::Genled, &records::Prodmore})
            Make(*layout);
    }
    // The base class does not reset these three globals, so they are cleared here to keep one
    // test's values out of the next.
    void TearDown() override {
        core::DocumentDate.clear();
        core::ReportNumber = 0;
        core::ProdSrchCaller = 0;
        PurchasingTest::TearDown();
    }

    // Opens the screen's tables as it does, for the plain functions.
    void OpenTables() {
        core::OpenTable("Supplier", 1, "CODE", 1);
        // A failed ASSERT leaves only this helper. The test body would carry on with the tables
        // below still unopened.
        ASSERT_TRUE(core::TakeTag(1, "SEARCHKEY", 21));
        core::OpenTable("Product", 2, "CODE", 2);
        core::OpenTable("Sorder", 4, "ORDERNUM", 4);
        core::OpenTable("Sordprod", 6, "ORDNUM", 6);
        core::OpenTable("Sordserv", 7, "ORDNUM", 7);
    }

    // A new order of supplier 000001 dated 14-12-2026 with these lines.
    static purchasing::OrderEntry NewOrder(std::vector<std::string> products,
                                           std::vector<std::string> services) {
        purchasing::OrderEntry entry;
        // Eight zeros mark an order not yet stored, and the save then draws its number from the
        // counter. To save a stored order again, a test puts its number here and fills
        // loadedProductLines.
        entry.orderBox = "00000000";
        entry.supplierCode = "000001";
        entry.documentDate = "20261214";
        // The due date is in the form typed on the screen, day first, while documentDate is year
        // first.
        entry.dueBox = "24-12-2026";
        entry.delivery = "Rear loading dock";
        entry.productLines = std::move(products);
        entry.serviceLines = std::move(services);
        return entry;
    }

    // The index counts from 0 in record order, while WriteAsAnotherDesk counts records from 1. A
    // row that is not there gives "(none)", so the comparison fails with a readable value instead
    // of reading past the end.
    std::string Field(const records::Layout& layout, size_t index, const char* field) {
        const auto rows = Stored(layout);
        return index < rows.size() ? layout.get(rows[index], field) : std::string("(none)");
    }
};

} // namespace purchasing_tests
