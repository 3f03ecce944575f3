/*
 * Sets up everything needed to print a purchase order and read back what was drawn. The table rows
 * are plain members, so a test first changes them or the layout, then calls MakeTables to write
 * and open them. Prepare comes next, as it sets the page count for one order, and after printing
 * PrintedPages turns the recorded calls into texts per page. The printer, the configuration
 * records and the page counters are shared by the whole run, so SetUp fills them and TearDown puts
 * them back.
 */
#pragma once
// A data folder holding purchase orders with their lines, their suppliers and products, the
// business details and a document layout; the order print set opened as the orders report opens
// it. The shared printer draws on a recording.
#include <memory>
#include <string>
#include <vector>

#include "core/report/report_state.h"
#include "core/run_state.h"
#include "core/table_access.h"
#include "main/purchasing/screens/order_document.h"
#include "platform/print/printer.h"
#include "platform/print/recording.h"
#include "purchasing_fixture.h"
#include "records/genled.h"
#include "records/product.h"
#include "records/sorder.h"
#include "records/sordprod.h"
#include "records/sordserv.h"
#include "testing/document_texts.h"
#include "testing/fixture_tables.h"

namespace purchasing_tests {

using testing_support::Find;
using testing_support::Font;
using testing_support::Pages;
using testing_support::Record;
using testing_support::Text;

// The layout's rows: row r of the line area at 3400 + (r + 1) x 200.
inline constexpr double kTpl = 200;
// Row 0 is at 3600 and row 5 at 4600.
inline double RowY(int row) {
    return 3400 + (row + 1) * kTpl;
}

// The line builders below use this number by default, so their lines belong to the sample order
// unless a test names another.
inline const std::string kOrderNumber = "00000042";

class OrderPrintTest : public PurchasingTest {
  protected:
    void SetUp() override {
        PurchasingTest::SetUp();
        // Loaded afresh for each test, so a change made through SetLayout does not last beyond it.
        core::ConfigRecord1 = testing_support::TestBusinessDetails();
        core::ConfigRecord2 = testing_support::TestDocumentLayout();
        // The printer outlives the test, so its font is also set here and does not depend on what
        // was printed before.
        print::ThePrinter().SetDevice(device);
        print::ThePrinter().FontName = "Arial";
        print::ThePrinter().FontSize = 10;
        print::ThePrinter().FontBold = print::ThePrinter().FontUnderline = false;
        core::Copies = 1;
        core::PageCount = 1;
        core::CurrentPage = 1;
    }
    void TearDown() override {
        // A new recording replaces this test's one, so the shared printer no longer holds it and
        // anything drawn later cannot land in it.
        print::ThePrinter().SetDevice(std::make_shared<print::RecordingDevice>());
        core::ConfigRecord1.clear();
        core::ConfigRecord2.clear();
        core::PickedText.clear();
        core::Busy = 0;
        // The tables are closed before the base class takes its turn, so none stays open into the
        // next test.
        core::CloseAllTables();
        PurchasingTest::TearDown();
    }
    // Changes only the copy in memory. Call it before Prepare and printing, so that both work from
    // the same layout.
    void SetLayout(const std::string& field, const std::string& value) {
        records::DocumentLayout.set(core::ConfigRecord2, field, value);
    }

    // Dates are year first without separators. An empty finished date leaves the order open.
    static std::string Order(const std::string& number, const std::string& supplier, const std::string& date,
                             const std::string& due, const std::string& delivery = "",
                             const std::string& finished = "") {
        return Record(records::Sorder, {{"ORDERNUM", number},
                                        {"SUPPCODE", supplier},
                                        {"DATE", date},
                                        {"DUEDATE", due},
                                        {"FINDATE", finished},
                                        {"DELIVINFO", delivery}});
    }
    // Figures are passed as text already padded to the width of their field, such as "   10.00".
    // Leaving out received and invoice makes a line that is still outstanding.
    static std::string ProductLine(const std::string& code, const std::string& qty, const std::string& price,
                                   const std::string& gst, const std::string& received = "",
                                   const std::string& invoice = "", const std::string& number = kOrderNumber) {
        return Record(records::SordProd, {{"ORDNUM", number},
                                          {"PRODCODE", code},
                                          {"QTY", qty},
                                          {"PRICE", price},
                                          {"GSTEACH", gst},
                                          {"DELIVDATE", received},
                                          {"INVNUM", invoice}});
    }
    // The account comes after the number, so a test that wants another account must give the order
    // number as well.
    static std::string ServiceLine(const std::string& description, const std::string& qty,
                                   const std::string& price, const std::string& gst, const std::string& item,
                                   const std::string& number = kOrderNumber,
                                   const std::string& account = "6160") {
        return Record(records::SordServ, {{"ORDNUM", number},
                                          {"DESCRIPTN", description},
                                          {"QTY", qty},
                                          {"GLCODE", account},
                                          {"PRICE", price},
                                          {"GSTEACH", gst},
                                          {"ITEM", item}});
    }
    static std::string Product(const std::string& code, const std::string& description,
                               const std::string& info) {
        return Record(records::Product,
                      {{"GROUP", "   1"}, {"CODE", code}, {"DESCRIPTIN", description}, {"PRODINFO", info}});
    }

    // The first supplier has no ADDR3 and the second has all three address lines, so both shapes
    // of address can be printed.
    std::vector<std::string> suppliers = {
        SupplierRow("000101", "ACME",
                    {{"NAME", "Acme Mouldings Pty Ltd"},
                     {"ADDR1", "5 Mill Lane"},
                     {"ADDR2", "Dandenong"},
                     {"POSTCODE", "3175"}}),
        SupplierRow("000102", "GLASSCO",
                    {{"NAME", "Glassco Wholesale"},
                     {"ADDR1", "1 Pane Street"},
                     {"ADDR2", "Clayton"},
                     {"ADDR3", "VIC"},
                     {"POSTCODE", "3168"}}),
    };
    // Only the first product has PRODINFO text, which gives one line with extra information and
    // one without.
    std::vector<std::string> products = {Product("OAK40", "Oak moulding 40mm", "Kiln dried, 3m lengths"),
                                         Product("GLASS2", "Float glass 2mm", "")};
    // A back order whose delivery text stands only in its second half.
    std::vector<std::string> orders = {
        Order(kOrderNumber, "000101", "20240310", "99990909", std::string(55, ' ') + "Leave at the rear dock"),
    };
    // The first line is outstanding: 10 x 12.50 = 125.00, or 137.50 with GST. The second, 2 x
    // 40.00 = 80.00, or 88.00 with GST, was received on 20 March 2024 with an invoice number.
    std::vector<std::string> productLines = {
        ProductLine("OAK40", "   10.00", "   12.50", "  1.2500"),
        ProductLine("GLASS2", "    2.00", "   40.00", "  4.0000", "20240320", "INV-7"),
    };
    // ITEM counts from 0000 in line order. The second line has a price but a quantity of 0, so it
    // comes to 0.00.
    std::vector<std::string> serviceLines = {
        ServiceLine("Freight to workshop", "   1", "   25.00", "  2.5000", "0000"),
        ServiceLine("Hand finishing note", "   0", "   10.00", "  1.0000", "0001"),
    };
    // Names account 6160, the one ServiceLine uses unless told otherwise.
    std::vector<std::string> ledger = {
        Record(records::Genled, {{"CODE", "6160"}, {"NAME", "Freight inwards"}}),
    };

    // Builds the tables and opens the order print set.
    void MakeTables() {
        // The rows are written as they stand at this moment. Changing the members afterwards has
        // no effect on the tables.
        Make(records::Supplier, suppliers);
        Make(records::Product, products);
        Make(records::Sorder, orders);
        Make(records::SordProd, productLines);
        Make(records::SordServ, serviceLines);
        Make(records::Genled, ledger);
        // The numbers must match those the printing code uses. Here Sordprod is 5 and Sordserv 6,
        // while the order screen's fixture opens them as 6 and 7.
        core::OpenTable("Supplier", 1, "Code", 1);
        core::OpenTable("Product", 2, "CODE", 2);
        core::OpenTable("Sorder", 4, "ORDERNUM", 4);
        core::OpenTable("Sordprod", 5, "ORDNUM", 5);
        core::OpenTable("Sordserv", 6, "ORDNUM", 6);
        core::OpenTable("Genled", 7, "CODE", 7);
    }
    // What the orders report does before printing or previewing `order`.
    static void Prepare(const std::string& order) { core::PageCount = purchasing::OrderPages(order); }

    std::vector<std::vector<Text>> PrintedPages() const { return Pages(device->calls()); }

    // Created with the fixture object, so it exists before SetUp hands it to the printer.
    // GoogleTest builds a new object for each test, so every recording starts empty.
    std::shared_ptr<print::RecordingDevice> device = std::make_shared<print::RecordingDevice>();
};

} // namespace purchasing_tests
