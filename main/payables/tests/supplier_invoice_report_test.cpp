#include <gtest/gtest.h>

#include <filesystem>

#include "core/lines_by_owner.h"
#include "core/report/report_files.h"
#include "core/report_settings.h"
#include "main/customers/screens/CustNotes.h"
#include "main/payables/screens/SupInvRep.h"
#include "main/payables/supplier_invoice_report.h"
#include "payables_screen_fixture.h"
#include "platform/ui/testing/ui_driver.h"
#include "platform/ui/vb.h"
#include "records/config2.h"
#include "records/genled.h"
#include "records/prodgrp.h"
#include "records/prodmore.h"
#include "records/product.h"
#include "records/sinvoice.h"
#include "records/sinvprod.h"
#include "records/sinvserv.h"
#include "records/standard_texts.h"
#include "testing/golden.h"

namespace {

using namespace payables_tests;
using payables::SupplierInvoiceReportChoice;
using Lines = std::vector<std::string>;

const std::string kFreight = "Freight to the workshop in two deliveries, handling";

std::string Invoice(const std::string& code, const std::string& number, const std::string& date, double ex,
                    const std::string& detail, const std::string& order = "", const std::string& pending = " ") {
    return testing_support::Record(records::Sinvoice, {{"SUPPCODE", code},
                                                       {"INVNUM", number},
                                                       {"DATE", date},
                                                       {"ORDNUM", order},
                                                       {"TOTALEX", Money(ex, 8)},
                                                       {"GST", Money(ex / 10, 8)},
                                                       {"UNFINISHED", number[0] == 'U' ? "1" : "0"},
                                                       {"DETAIL", detail},
                                                       {"PENDING", pending}});
}

std::string ProductLine(const std::string& number, const std::string& code, double qty, double price) {
    return testing_support::Record(records::SinvProd, {{"INVNUM", number},
                                                       {"PRODCODE", code},
                                                       {"QTY", core::RightAlignNum(std::to_string(qty), 8)},
                                                       {"PRICE", Money(price, 8)},
                                                       {"GSTEACH", core::Format4Dec(price / 10, 8)}});
}

std::string ServiceLine(const std::string& number, const std::string& account, const std::string& description,
                        int qty, double price) {
    return testing_support::Record(records::SinvServ, {{"INVNUM", number},
                                                       {"GLCODE", account},
                                                       {"DESCRIPTN", description},
                                                       {"QTY", core::RightAlignNum(std::to_string(qty), 4)},
                                                       {"PRICE", Money(price, 8)},
                                                       {"GSTEACH", core::Format4Dec(price / 10, 8)}});
}

// Alpine (000001) and Clearview (000002) in early December 2026; both have an invoice AM100.
class SupplierInvoiceReport : public PayablesTest {
  protected:
    void SetUp() override {
        PayablesTest::SetUp();
        MakeTable(records::Supplier,
                  {SupplierRow("000001", "ALPINE", "Alpine Mouldings", {100, 20, 0, 0.5},
                               {{"ADDR1", "40 Factory Road   "}, {"ADDR2", ""}, {"ADDR3", "FOOTSCRAY"}}),
                   SupplierRow("000002", "CLEARVIEW", "Clearview Glass")});
        MakeTable(records::Product,
                  {testing_support::Record(records::Product,
                                           {{"CODE", "MLD-BLK35"}, {"DESCRIPTIN", "Black Gloss Moulding 35mm, long name"}}),
                   testing_support::Record(records::Product, {{"CODE", "GLS-UV"}, {"DESCRIPTIN", "UV Glass 2mm"}})});
        MakeTable(records::Sinvoice,
                  {Invoice("000001", "AM100", "20261201", 100, "Mouldings", "00003305"),
                   Invoice("000001", "AM101", "20261205", 50, "Glass received as pending", "", "P"),
                   Invoice("000001", "AM099", "20261130", 999, "November"),
                   Invoice("000001", "AM102", "20261211", 999, "After the period"),
                   Invoice("000001", "U0000001", "20261203", 30, "Invoice to come"),
                   Invoice("000002", "AM100", "20261204", 200, "Same number, other supplier"),
                   Invoice("000003", "GONE-1", "20261209", 5, "Supplier no longer stored"),
                   Invoice("000002", "CV9", "20261210", 10, "On the last day")});
        MakeTable(records::SinvProd, {ProductLine("AM100", "MLD-BLK35", 10, 5.8), ProductLine("AM100", "GLS-UV", 2, 32),
                                      ProductLine("AM100", "MLD-BLK35", 5, 6), ProductLine("AM101", "GLS-UV", 1, 50),
                                      ProductLine("U0000001", "NO-SUCH", 3, 10)});
        MakeTable(records::SinvServ,
                  {ServiceLine("AM100", "6160", kFreight, 1, 50),
                   ServiceLine("CV9", "6150", "Cutting", 2, 4.5)});
        core::ReportNumber = payables::kSupplierInvoiceReport;
    }
    void TearDown() override {
        core::ReportOutput().Close();
        core::SupplierNotes = 0;
        core::WorkRecord.clear();
        PayablesTest::TearDown();
    }
    static void OpenTables() {
        core::OpenTable("Supplier", 1, "Code", 1);
        core::TakeTag(1, "SEARCHKEY", 21);
        core::OpenTable("Product", 2, "CODE", 2);
        core::OpenTable("Sinvoice", 4, "SUPPCODE", 4);
        core::TakeTag(4, "DATE", 24);
        core::OpenTable("Sinvprod", 6, "INVNUM", 6);
        core::OpenTable("Sinvserv", 7, "INVNUM", 7);
    }
    std::string Run(const SupplierInvoiceReportChoice& choice) {
        OpenTables();
        EXPECT_EQ(payables::BeginSupplierInvoiceReport(choice), "");
        payables::WriteSupplierInvoiceReport(choice, [](const std::string&) {});
        EXPECT_TRUE(core::ReportOutput().Close());
        core::CloseAllTables();
        return folder.readFile("abreport24.fil");
    }
    // The invoice numbers of the invoice lines, in report order.
    Lines Invoices() const {
        Lines numbers;
        for (const std::string& l : folder.readLines("abreport24.fil"))
            if (l.size() >= 127 && l[3] == '-' && l[6] == '-') numbers.push_back(core::TrimRight(l.substr(10, 8)));
        return numbers;
    }
    static std::string Alpine() { return SupplierRow("000001", "ALPINE", "Alpine Mouldings"); }
    static SupplierInvoiceReportChoice Choice(std::string supplier = "") {
        SupplierInvoiceReportChoice c;
        c.dateFrom = "01-12-2026";
        c.dateTo = "10-12-2026";
        c.supplier = std::move(supplier);
        c.finished = c.unfinished = true;
        return c;
    }
    static std::string Golden(const char* name) { return std::string(PAYABLES_GOLDEN_DIR) + name; }
};

TEST_F(SupplierInvoiceReport, OneSupplierFinishedThenUnfinishedWithTheirLines) {
    SupplierInvoiceReportChoice c = Choice(Alpine());
    c.showProducts = c.showServices = true;
    testing_support::ExpectGoldenFile(Golden("supplier_invoices_one.fil"), Run(c));
    // The lines read once for the run instead of sought invoice by invoice come in the same order.
    core::LinesByOwner::readWholeAfterByDefault = 0;
    testing_support::ExpectGoldenFile(Golden("supplier_invoices_one.fil"), Run(c));
    core::LinesByOwner::readWholeAfterByDefault = core::LinesByOwner::kReadWholeAfter;
    EXPECT_EQ(Invoices(), (Lines{"AM100", "AM101", "U0000001"}))
        << "the invoice after the period is passed over, not the end";
    const Lines lines = folder.readLines("abreport24.fil");
    EXPECT_EQ(lines[0], " 7131  2 8 11 8 21 8 3030 6210 7310 8410 9432128 1");
    EXPECT_EQ(lines[1], "Supplier Invoice Report from 01-12-2026 to 10-12-2026.");
    EXPECT_EQ(lines[2], "# 1  Invoices: Finished  Unfinished  ");
    EXPECT_EQ(lines[3].size(), 128u);
    EXPECT_EQ(lines[4], " 01-12-26 AM100     00003305 " + core::PadRight("Alpine Mouldings", 30) + " " +
                            core::FormatMoney(100, 11) + core::FormatMoney(10, 11) + core::FormatMoney(110, 11) +
                            " " + core::PadRight("Mouldings", 31) + "  ");
    EXPECT_EQ(lines[5], std::string(22, ' ') + "  Qty    Product" + std::string(23, ' ') +
                            "Prod Code  Price Ex     GST EA");
    EXPECT_EQ(lines[6], std::string(20, ' ') + "      10 " + "Black Gloss Moulding 35mm, lon" + "  MLD-BLK35" +
                            "    " + "    5.80" + "   " + "  0.5800");
    EXPECT_EQ(lines[6].size(), 93u);
    EXPECT_EQ(lines[9], "") << "after the product lines";
    const std::string freight = core::PadRight(kFreight, 55);
    EXPECT_EQ(lines[11], std::string(24, ' ') + "   1 " + freight.substr(0, 28) + ".." + std::string(7, ' ') + "6160" +
                             "    " + "   50.00" + "   " + "  5.0000" + " ..." + freight.substr(28) + "   ");
    EXPECT_EQ(lines[11].size(), 127u);
    EXPECT_EQ(lines[13].size(), 127u) << "a finished invoice";
    const std::string unfinished = lines[lines.size() - 8];
    EXPECT_EQ(unfinished.size(), 128u);
    EXPECT_EQ(unfinished.back(), 'U');
    EXPECT_EQ(lines[lines.size() - 6], std::string(20, ' ') + "       3 " + std::string(30, ' ') + "  " +
                                           core::PadRight("NO-SUCH", 9) + "    " + "   10.00" + "   " + "  1.0000")
        << "a product no longer stored has a blank description";
    EXPECT_EQ(lines[lines.size() - 4], "# 1" + std::string(135, '_'));
    EXPECT_EQ(lines[lines.size() - 3],
              std::string(60, ' ') + core::FormatMoney(180, 11) + core::FormatMoney(18, 11) + core::FormatMoney(198, 11));
    // Products: 58 + 64 + 30 (AM100), 50 (AM101), 30 (U0000001).
    EXPECT_EQ(lines[lines.size() - 2], "# 5Product Total (ex) $232.00   GST $23.20   Total $255.20");
    EXPECT_EQ(lines.back(), "# 5Service Total (ex) $50.00   GST $5.00   Total $55.00");
}

TEST_F(SupplierInvoiceReport, AllSuppliersByDateStopAfterThePeriodAndShareLinesByNumber) {
    SupplierInvoiceReportChoice c = Choice();
    c.showProducts = true;
    testing_support::ExpectGoldenFile(Golden("supplier_invoices_all.fil"), Run(c));
    core::LinesByOwner::readWholeAfterByDefault = 0;
    testing_support::ExpectGoldenFile(Golden("supplier_invoices_all.fil"), Run(c));
    core::LinesByOwner::readWholeAfterByDefault = core::LinesByOwner::kReadWholeAfter;
    EXPECT_EQ(Invoices(), (Lines{"AM100", "U0000001", "AM100", "AM101", "GONE-1", "CV9"}));
    const Lines lines = folder.readLines("abreport24.fil");
    EXPECT_EQ(lines.back(), "# 5Product Total (ex) $384.00   GST $38.40   Total $422.40")
        << "Clearview's AM100 shows and counts Alpine's lines";
    for (const std::string& l : lines) {
        if (l.find("GONE-1") != std::string::npos) {
            EXPECT_EQ(l.substr(29, 30), std::string(30, ' ')) << "a supplier no longer stored";
        }
    }

    // Only unfinished; only finished.
    c.finished = false;
    Run(c);
    EXPECT_EQ(Invoices(), (Lines{"U0000001"}));
    c.finished = true;
    c.unfinished = false;
    c.showProducts = false;
    Run(c);
    EXPECT_EQ(Invoices(), (Lines{"AM100", "AM100", "AM101", "GONE-1", "CV9"}));
    EXPECT_EQ(folder.readLines("abreport24.fil")[2], "# 1  Invoices: Finished    ");

    // Pending only: the invoice marked "P", whatever the others' lines.
    c.pendingOnly = true;
    c.unfinished = true;
    Run(c);
    EXPECT_EQ(Invoices(), (Lines{"AM101"}));
    EXPECT_EQ(folder.readLines("abreport24.fil")[2],
              "# 1  Invoices: Finished  Unfinished   with Pending Products Only");
}

TEST_F(SupplierInvoiceReport, AProductFilterCountsItsFirstLineOnAnInvoice) {
    SupplierInvoiceReportChoice c = Choice();
    c.product = "MLD-BLK35";
    testing_support::ExpectGoldenFile(Golden("supplier_invoices_product.fil"), Run(c));
    EXPECT_EQ(Invoices(), (Lines{"AM100", "AM100"}));
    Lines lines = folder.readLines("abreport24.fil");
    EXPECT_EQ(lines[2], "# 1  Invoices: Finished  Unfinished   with ProdCode MLD-BLK35");
    // The invoice lines keep the invoices' whole totals; the filter counts 10 x 5.80 on each.
    EXPECT_EQ(lines[4].substr(60, 33), core::FormatMoney(100, 11) + core::FormatMoney(10, 11) + core::FormatMoney(110, 11));
    EXPECT_EQ(lines.back(), "# 5MLD-BLK35 total " + core::FormatMoney(20, 8) + "  Amount ex GST $" +
                                core::FormatMoney(116, 10) + "  GST  $" + core::FormatMoney(11.6, 8));

    // A code no invoice has (nor the product table): nothing listed, the filter line at 0.
    c.product = "ZZZ";
    Run(c);
    EXPECT_TRUE(Invoices().empty());
    lines = folder.readLines("abreport24.fil");
    EXPECT_EQ(lines[2], "# 1  Invoices: Finished  Unfinished   with ProdCode ZZZ      ");
    EXPECT_EQ(lines.back(), "# 5ZZZ       total " + core::FormatMoney(0, 8) + "  Amount ex GST $" +
                                core::FormatMoney(0, 10) + "  GST  $" + core::FormatMoney(0, 8));

    // Nine blanks are no filter.
    c.product = std::string(9, ' ');
    Run(c);
    EXPECT_EQ(Invoices().size(), 6u);
}

TEST_F(SupplierInvoiceReport, NoneTickedOrAnEmptyPeriodGivesTheEmptyShape) {
    SupplierInvoiceReportChoice c = Choice();
    c.finished = c.unfinished = false;
    c.showProducts = c.showServices = true;
    const std::string zeros = std::string(60, ' ') + core::FormatMoney(0, 11) + core::FormatMoney(0, 11) +
                              core::FormatMoney(0, 11);
    const Lines empty = {"# 1" + std::string(135, '_'), zeros,
                         "# 5Product Total (ex) $0.00   GST $0.00   Total $0.00",
                         "# 5Service Total (ex) $0.00   GST $0.00   Total $0.00"};
    Run(c);
    Lines lines = folder.readLines("abreport24.fil");
    EXPECT_EQ(Lines(lines.begin() + 4, lines.end()), empty);
    c = Choice();
    c.dateFrom = "20-12-2026";
    c.dateTo = "31-12-2026";
    c.showProducts = c.showServices = true;
    Run(c);
    lines = folder.readLines("abreport24.fil");
    EXPECT_EQ(Lines(lines.begin() + 4, lines.end()), empty);
}

TEST_F(SupplierInvoiceReport, ChecksGiveTheLastFailingMessage) {
    const struct {
        bool held;
        const char* from;
        const char* to;
        const char* message;
    } cases[] = {
        {true, "01-12-2026", "10-12-2026", "Report is being produced by another user!"},
        {true, "", "10-12-2026", "You must specify a Valid Date!"},
        {false, "01-12-2026", "", "You must specify a Valid Date!"},
        {false, "01-12-2026", "10-12-2026", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        core::ReportWriter other;
        if (c.held) {
            ASSERT_TRUE(other.CreateLocked(core::ReportFileName(payables::kSupplierInvoiceReport)));
        }
        SupplierInvoiceReportChoice choice = Choice();
        choice.dateFrom = c.from;
        choice.dateTo = c.to;
        EXPECT_EQ(payables::BeginSupplierInvoiceReport(choice), c.message);
        core::ReportOutput().Close();
    }
}

TEST_F(SupplierInvoiceReport, TheScreenKeepsItsCriteriaAndLeavesNoSupplierNotesBehind) {
    MakeTable(records::ProdGrp);
    MakeTable(records::Prodmore);
    MakeTable(records::ServDes);
    MakeLedger({"6150", "6160"});
    ui::testing::UiDriver ui;
    {
        payables::SupInvRep f;
        ui.Open(f);
        EXPECT_EQ(f.Caption(), "Supplier Invoice Report");
        EXPECT_EQ(core::ReportNumber, 24);
        EXPECT_EQ(core::SupplierNotes, 1);
        EXPECT_EQ(f.Label1(12).Caption(), ">All Products");
        ui.Type(f.Text1(0), "1/12/26");
        ui.PressKey(ui::vbKeyReturn);
        ui.Type(f.Text1(1), "10/12/26");
        ui.PressKey(ui::vbKeyReturn);
        EXPECT_TRUE(f.Text1(2).HasFocus());
        ui.Type(f.Text1(2), "ALP");
        EXPECT_TRUE(f.Text1(8).HasFocus()) << "a single match moves on to the product";
        EXPECT_EQ(f.Text1(2).Text(), "ALPINE    ");
        EXPECT_EQ(f.Label1(16).Caption(), core::PadRight("Alpine Mouldings", 30));
        EXPECT_EQ(f.Label1(10).Caption(), "40 Factory Road  FOOTSCRAY\nBalance $120.50");
        ui.Type(f.Text1(8), "zzz");
        ui.PressKey(ui::vbKeyReturn);
        EXPECT_TRUE(f.Command1.HasFocus());
        EXPECT_EQ(f.Text1(8).Text(), "ZZZ      ");
        EXPECT_EQ(f.Label1(12).Caption(), "> All products");
        ui.Type(f.Text1(8), "");
        ui.Focus(f.Text1(0));
        ui.Click(f.Check1(0));
        ui.Click(f.Check1(3));
        ui.PressKey(ui::vbKeyF2);
        EXPECT_TRUE(f.Command2.HasFocus());
        EXPECT_EQ(Invoices(), (Lines{"AM100", "AM101"})) << "Alpine's finished invoices";
        EXPECT_EQ(f.Label1(3).Caption(), "U0000001");

        ui.Type(f.Text1(2), "NOBODY");
        ui.Focus(f.Text1(0));
        EXPECT_EQ(f.Label1(16).Caption(), "Not selected");
        EXPECT_EQ(f.Label1(10).Caption(), "");
        EXPECT_TRUE(core::MasterRecord.empty());
        ui.Type(f.Text1(2), "CLEARVIEW");
        ui.Focus(f.Text1(0));
        ui.PressKey(ui::vbKeyEscape);
        EXPECT_FALSE(f.IsLoaded());
    }
    EXPECT_EQ(core::SupplierNotes, 0);
    const std::string settings = core::ReadReportSettings(records::kSupplierInvoiceReportSettingsRecord);
    EXPECT_EQ(settings, "01-12-202610-12-2026CLEARVIEW " + std::string(19, ' ') + "1001" + std::string(75, ' '));
    {
        payables::SupInvRep g;
        ui.Open(g);
        EXPECT_EQ(g.Text1(2).Text(), "CLEARVIEW");
        EXPECT_TRUE(ui::Ticked(g.Check1(0)));
        EXPECT_FALSE(ui::Ticked(g.Check1(1)));
        EXPECT_TRUE(ui::Ticked(g.Check1(3)));
        EXPECT_FALSE(g.List2(0).Visible()) << "restoring the box opens no pick list";
        // The restored supplier is not looked up: the report covers every supplier.
        ui.Click(g.Command1);
        EXPECT_EQ(Invoices(), (Lines{"AM100", "AM100", "AM101", "GONE-1", "CV9"}));
        ui.Click(g.Command3);
    }

    // The customer editor's notes of customer 000123 are the customer's, not supplier 000123's.
    core::NotesKey = "000123";
    customers::CustNotes notes;
    ui.Open(notes);
    EXPECT_EQ(notes.Caption(), "Customer Notes");
    ui.Type(notes.Text1, "customer note");
    ui.Click(notes.Command1);
    EXPECT_EQ(folder.readFile("000123.txt"), "customer note\r\n");
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "000123S.txt"));
}

} // namespace
