/*
 * Sets up the shared run state, printer and tables that the document printing code reads, then
 * turns what was drawn into pages a test can compare. The rows sit in member vectors filled with
 * defaults, so a test edits them first, calls UseQuote if it wants a quote, and then MakeTables
 * writes and opens them. Prepare works out totals and page count for one record before it is
 * printed, and PrintedPages reads the recording afterwards. Much of the state is global and
 * outlives a test, so SetUp gives it known values and TearDown clears what tests may have changed.
 */
#pragma once
// A data folder holding one stored invoice with its lines, its customer, products and job, the
// business details and a document layout, and the document print set opened as the callers open
// it. The shared printer draws on a recording.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "core/report/screens/Printing.h"
#include "core/report/report_state.h"
#include "core/run_state.h"
#include "core/table_access.h"
#include "core/tests/catalogue_tables.h"
#include "main/sales/document_drawing.h"
#include "main/sales/screens/document_print.h"
#include "main/sales/document_totals.h"
#include "platform/print/printer.h"
#include "platform/print/recording.h"
#include "records/config1.h"
#include "records/customer.h"
#include "records/invdeliv.h"
#include "records/invoice.h"
#include "records/invprod.h"
#include "records/invserv.h"
#include "records/prodmore.h"
#include "records/product.h"
#include "records/quote.h"
#include "records/task.h"
#include "sales_fixture.h"
#include "testing/document_texts.h"
#include "testing/fixture_tables.h"

namespace sales_tests {

using testing_support::Record;

using testing_support::Find;
using testing_support::Font;
using testing_support::Pages;
using testing_support::Text;

// The step from one row to the next. Lines start at 3400, so kLineBase is 3600: row 0 is expected
// at 3600 and row 3 at 4200.
inline constexpr double kTpl = 200;
inline constexpr double kProductLinesY = 3400;
inline constexpr double kLineBase = kProductLinesY + kTpl; // row n at kLineBase + n x kTpl
// By the same arithmetic row 27 would fall at 3600 + 27 x 200 = 9000, level with the totals, so
// rows 0 to 26 lie above them.
inline constexpr double kTotalsY = 9000;

// The default key of every line helper below. A line given another number belongs to another
// document, which lets a test check that it is left out.
inline const std::string kInvoiceNumber = "00012345";
// Ties the invoice's JOBNUM to the task rows; both must hold the same number for the tasks to
// belong to the document.
inline const std::string kJobNumber = "00000777";

class PrintTest : public SalesTest {
  protected:
    void SetUp() override {
        SalesTest::SetUp();
        core::ConfigRecord1 = BusinessDetails();
        core::ConfigRecord2 = Layout();
        // The logo is read when the printer screen loads; each test loads it from its own folder.
        if (core::PrintingForm().IsLoaded()) core::PrintingForm().Unload();
        // The printer object is shared by all tests, so each one installs its own recording. The
        // font is set as well, or a test would inherit the one left by the test before.
        print::ThePrinter().SetDevice(device);
        print::ThePrinter().FontName = "Arial";
        print::ThePrinter().FontSize = 10;
        print::ThePrinter().FontBold = print::ThePrinter().FontUnderline = false;
        core::CustomerCodeColumn = 24;
        core::Copies = 1;
        core::PageCount = 1;
        core::CurrentPage = 1;
    }
    void TearDown() override {
        // A new recording takes the place of this test's device, so later drawing does not land in
        // it and the printer no longer holds on to it.
        print::ThePrinter().SetDevice(std::make_shared<print::RecordingDevice>());
        sales::EmailMode = 0;
        sales::DispatchNotice = 0;
        sales::EmailCustomerRecord.clear();
        core::EmailAddress.clear();
        core::PeriodTo.clear();
        core::ShowConvertedLines = 0;
        core::CustomerCodeColumn = 0;
        core::ConfigRecord1.clear();
        core::ConfigRecord2.clear();
        core::PickedText.clear();
        core::MasterRecord.clear();
        core::NotesKey.clear();
        core::Busy = 0;
        core::PrintCancelled = 0;
        // Closes what MakeTables opened before the base class takes down its own setup.
        core::CloseAllTables();
        SalesTest::TearDown();
    }

    static std::string BusinessDetails() { return testing_support::TestBusinessDetails(); }
    static std::string Layout() { return testing_support::TestDocumentLayout(); }
    // Changes the layout held in the run state, not a stored row. It must be called after SetUp,
    // which overwrites the whole record, and so lasts for one test.
    void SetLayout(const std::string& field, const std::string& value) {
        records::DocumentLayout.set(core::ConfigRecord2, field, value);
    }

    static std::string Customer(const std::string& code, const std::string& name,
                                const std::string& zone = "B") {
        return Record(records::Customer, {{"CODE", code},
                                          {"NAME", name},
                                          {"ADDR1", "2 Quay Road"},
                                          {"ADDR2", "Docklands"},
                                          {"ADDR3", "VIC"},
                                          {"ADDR4", "3008"},
                                          {"TERMS", "30 Days EOM"},
                                          {"ZONE", zone}});
    }
    // A stored invoice of 00000123, trade prices, taxable, with job 00000777 and totals that
    // match the fixture's lines.
    static std::string Invoice() {
        // The totals are literals: products 2 x 12.50 + 30.00 = 55.00, services 15.00, job 80.00,
        // and GST 15.00 as 10% of the 150.00 they add up to. Changing the line rows does not
        // change them, so a test that needs them to agree must set both. Amounts are right-aligned
        // to eight characters.
        std::string r = Record(records::Invoice, {{"INVNUM", kInvoiceNumber},
                                                  {"TRADE", "1"},
                                                  {"INVTYPE2", "0"},
                                                  {"UNFINISHED", "0"},
                                                  {"TAXCODE", "0"},
                                                  {"DATE", "20240115"},
                                                  {"CUSTCODE", "000123"},
                                                  {"REFERENCE", "Spring exhibition"},
                                                  {"ORDERNUM", "PO-88"},
                                                  {"DEPT", "FRAME"},
                                                  {"DEPOSIT", "    0.00"},
                                                  {"PRODTOTAL", "   55.00"},
                                                  {"SERVTOTAL", "   15.00"},
                                                  {"GST", "   15.00"},
                                                  {"JOBNUM", kJobNumber},
                                                  {"JOBTOTAL", "   80.00"},
                                                  {"FILL2", "AD20240114"},
                                                  {"EMAIL", "accounts@harbour.test"}});
        return r;
    }
    // The same document as a quote of kind 4, its e-mail address in the quote's place.
    static std::string Quote() {
        std::string r = records::Quote.blankRecord();
        const std::string invoice = Invoice();
        // The first 183 characters are taken over as they stand, which relies on both layouts
        // agreeing up to there; the rest keeps the quote's blanks. The two fields are set
        // afterwards because the copy would overwrite the kind.
        r.replace(0, 183, invoice.substr(0, 183));
        records::Quote.set(r, "INVTYPE2", "4");
        records::Quote.set(r, "EMAIL", "quotes.department@harbour-galleries.test");
        return r;
    }
    static std::string ProductLine(const std::string& code, const std::string& qty, const std::string& price,
                                   const std::string& flag = " ",
                                   const std::string& number = kInvoiceNumber) {
        // Quantity and price are passed as already padded text, such as "   2" and "   12.50".
        return Record(
            records::Invprod,
            {{"INVNUM", number}, {"PRODCODE", code}, {"QTY", qty}, {"LINEFLAG", flag}, {"PRICE", price}});
    }
    static std::string ServiceLine(const std::string& description, const std::string& qty,
                                   const std::string& price, const std::string& number = kInvoiceNumber) {
        return Record(records::Invserv, {{"INVNUM", number},
                                         {"LINEFLAG", "0"},
                                         {"DESCRIPTN", description},
                                         {"QTY", qty},
                                         {"PRICE", price}});
    }
    static std::string Task(const std::string& number, const std::string& code, const std::string& frameSize,
                            const std::string& component5 = "") {
        // The job number is fixed, so every task made here belongs to the invoice's job. Its 80.00
        // is the whole JOBTOTAL; a second task would not raise that figure.
        return Record(records::Task, {{"JOBNUM", kJobNumber},
                                      {"TASKNUM", number},
                                      {"PRODCODE", code},
                                      {"DESCRIPTN", "Framed print"},
                                      {"QTY", "   1"},
                                      {"PRICEEX", "   80.00"},
                                      {"C5CODE", component5},
                                      {"FRAMESIZE", frameSize}});
    }
    // Flag 0 marks the delivery instruction and flag 1 the comment, as the invoice save writes
    // them.
    static std::string Delivery(const std::string& flag, const std::string& text,
                                const std::string& number = kInvoiceNumber) {
        return Record(records::Invdeliv, {{"INVNUM", number}, {"FLAG", flag}, {"DESCRIPTN", text}});
    }

    // The tables of the fixture document; a test changes the rows before MakeTables.
    std::vector<std::string> customers = {Customer("000123", "Harbour Galleries"),
                                          Customer("000456", "Harbour Galleries Geelong", " ")};
    static std::string Product(const std::string& code, const std::string& description,
                               const std::string& pickFace = "") {
        std::string r =
            Record(records::Product, {{"GROUP", "   1"}, {"CODE", code}, {"DESCRIPTIN", description}});
        // The pick location is reached by a position constant rather than a field name, so it is
        // written into the finished record.
        records::SetMid(r, records::kProductPickLocation, pickFace);
        return r;
    }

    // The two products differ on purpose of coverage: OAK40 has a pick location but no prodmore
    // row, MATWHT the reverse.
    std::vector<std::string> products = {Product("OAK40", "Oak moulding 40mm", "A12"),
                                         Product("MATWHT", "White matt board")};
    std::vector<std::string> prodmores = {
        Record(records::Prodmore, {{"CODE", "MATWHT"}, {"DIMMANUF", "120x80x4"}}),
    };
    std::vector<std::string> productLines = {ProductLine("OAK40", "   2", "   12.50"),
                                             ProductLine("MATWHT", "   1", "   30.00")};
    std::vector<std::string> tasks = {Task("01", "FRAMED", " 60x 40x  3")};
    // The second line has no quantity and no price, so it adds nothing to the 15.00 of services.
    std::vector<std::string> serviceLines = {ServiceLine("Delivery Melbourne metro", "  1", "   15.00"),
                                             ServiceLine("Hand finished", "  0", "    0.00")};
    // The letter changes after the 55th of 110 characters, which shows where a long text is broken
    // when printed.
    std::vector<std::string> deliveries = {Delivery("0", std::string(55, 'a') + std::string(55, 'b'))};
    std::vector<std::string> documents = {Invoice()};
    bool quote = false;

    // Builds the tables (the quote tables for a quote) and opens the print set as the invoice
    // and quote reports do.
    void MakeTables() {
        const std::string f = folder.prefix();
        core_tests::MakeCatalogueTable(f, records::Customer, customers);
        core_tests::MakeCatalogueTable(f, records::Product, products);
        core_tests::MakeCatalogueTable(f, records::Prodmore, prodmores);
        core_tests::MakeCatalogueTable(f, records::Task, tasks);
        const bool q = quote;
        // Quote tables are filled with rows built by the invoice line helpers, so the line layouts
        // of both must match.
        core_tests::MakeCatalogueTable(f, q ? records::Quote : records::Invoice, documents);
        core_tests::MakeCatalogueTable(f, q ? records::Qprod : records::Invprod, productLines);
        core_tests::MakeCatalogueTable(f, q ? records::Qserv : records::Invserv, serviceLines);
        core_tests::MakeCatalogueTable(f, q ? records::Qdeliv : records::Invdeliv, deliveries);
        core::OpenTable("customer", 1, "CODE", 1);
        core::OpenTable("Product", 2, "CODE", 2);
        // Quote and invoice tables go into the same slots 3 to 6, so code that reads by slot works
        // for either. Tables must exist before they are opened, hence the two halves of this
        // method.
        core::OpenTable(q ? "Qdeliv" : "Invdeliv", 3, "INVNUM", 3);
        core::OpenTable(q ? "Quote" : "Invoice", 4, "INVNUM", 4);
        core::OpenTable(q ? "Qprod" : "Invprod", 5, "INVNUM", 5);
        core::OpenTable(q ? "Qserv" : "Invserv", 6, "INVNUM", 6);
        core::OpenTable("Task", 7, "JOBNUM", 7);
        core::OpenTable("prodmore", 16, "CODE", 16);
    }
    // Makes the fixture a quote: its header and the quote tables; DocumentKind 1.
    void UseQuote() {
        // Must run before MakeTables, which picks the tables by this flag. It also replaces the
        // documents, so changes to the header row belong after it.
        quote = true;
        documents = {Quote()};
        core::DocumentKind = 1;
    }
    // A case of the "Type: " item: the document kind, TRADE and INVTYPE2, and the item shown.
    struct TypeItemCase {
        int documentKind;
        const char* trade;
        const char* kind;
        const char* expected;
    };
    // The stored document with the case's TRADE and INVTYPE2; DocumentKind becomes the case's.
    std::string TypeItemDocument(const TypeItemCase& c) const {
        core::DocumentKind = c.documentKind;
        // Works on a copy, so the stored row keeps its own values. The invoice layout serves for a
        // quote too, since both fields lie in the part Quote copies from the invoice.
        std::string record = documents[0];
        records::Invoice.set(record, "TRADE", c.trade);
        records::Invoice.set(record, "INVTYPE2", c.kind);
        return record;
    }
    // What a caller does before printing or previewing `record`.
    void Prepare(const std::string& record) {
        // Called for its effect, as no result is used here. The page count then replaces the 1
        // that SetUp put in.
        sales::StoredInvoiceTotals(record);
        core::PageCount = sales::InvoicePageCount(record);
    }

    std::vector<std::vector<Text>> PrintedPages() const { return Pages(device->calls()); }

    // Created with the fixture, before SetUp hands it to the printer. Both share it, so the calls
    // can still be read here after printing.
    std::shared_ptr<print::RecordingDevice> device = std::make_shared<print::RecordingDevice>();
};

} // namespace sales_tests
