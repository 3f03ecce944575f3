/*
 * Checks the supplier invoice report by running it with different choices and comparing the file
 * with golden files, expected lines and the list of invoice numbers. Each test starts from
 * Choice(), changes a few settings and often reuses the same object for further runs, so settings
 * made earlier in a test still apply later. The first two tests repeat their run with the invoice
 * lines read in the other way and expect the same file. The last test leaves out the writing and
 * looks at the messages from BeginSupplierInvoiceReport.
 */
#include "main/payables/supplier_invoice_report.h"

#include "supplier_invoice_report_fixture.h"

namespace {

using namespace supplier_invoice_report_tests;

TEST_F(SupplierInvoiceReport, OneSupplierFinishedThenUnfinishedWithTheirLines) {
    SupplierInvoiceReportChoice c = Choice(Alpine());
    c.showProducts = c.showServices = true;
    testing_support::ExpectGoldenFile(Golden("supplier_invoices_one.fil"), Run(c));
    // The lines read once for the run instead of sought invoice by invoice come in the same order.
    core::LinesByOwner::readWholeAfterByDefault = 0;
    testing_support::ExpectGoldenFile(Golden("supplier_invoices_one.fil"), Run(c));
    // The setting is static and shared by the whole program, so it is put back before other tests
    // run.
    core::LinesByOwner::readWholeAfterByDefault = core::LinesByOwner::kReadWholeAfter;
    // U0000001 is dated 3 December, before AM101, yet comes last: for one supplier the finished
    // invoices are listed first. AM102 lies after the period but is stored before U0000001, so
    // reading may not stop there.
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
    // The description is cut at 30 characters. The price shows two decimals and the GST of one
    // unit four.
    EXPECT_EQ(lines[6], std::string(20, ' ') + "      10 " + "Black Gloss Moulding 35mm, lon" + "  MLD-BLK35" +
                            "    " + "    5.80" + "   " + "  0.5800");
    EXPECT_EQ(lines[6].size(), 93u);
    EXPECT_EQ(lines[9], "") << "after the product lines";
    // The text is padded to 55 and split after 28 characters: the first part ends in "..", and the
    // other 27 follow the GST after "...". Both parts together bring the line to 127.
    const std::string freight = core::PadRight(kFreight, 55);
    EXPECT_EQ(lines[11], std::string(24, ' ') + "   1 " + freight.substr(0, 28) + ".." + std::string(7, ' ') + "6160" +
                             "    " + "   50.00" + "   " + "  5.0000" + " ..." + freight.substr(28) + "   ");
    EXPECT_EQ(lines[11].size(), 127u);
    EXPECT_EQ(lines[13].size(), 127u) << "a finished invoice";
    // Counted from the end: two total lines, the sums, the rule, a blank, the product line, its
    // heading, then the invoice. The closing "U" makes an unfinished invoice one character longer
    // than a finished one.
    const std::string unfinished = lines[lines.size() - 8];
    EXPECT_EQ(unfinished.size(), 128u);
    EXPECT_EQ(unfinished.back(), 'U');
    EXPECT_EQ(lines[lines.size() - 6], std::string(20, ' ') + "       3 " + std::string(30, ' ') + "  " +
                                           core::PadRight("NO-SUCH", 9) + "    " + "   10.00" + "   " + "  1.0000")
        << "a product no longer stored has a blank description";
    EXPECT_EQ(lines[lines.size() - 4], "# 1" + std::string(135, '_'));
    // The sums come from the invoices, 100 + 50 + 30 = 180, and not from their lines, whose
    // products alone come to 232.
    EXPECT_EQ(lines[lines.size() - 3],
              std::string(60, ' ') + core::FormatMoney(180, 11) + core::FormatMoney(18, 11) + core::FormatMoney(198, 11));
    // Products: 58 + 64 + 30 (AM100), 50 (AM101), 30 (U0000001).
    EXPECT_EQ(lines[lines.size() - 2], "# 5Product Total (ex) $232.00   GST $23.20   Total $255.20");
    // Only the freight counts, 1 at 50; the other service line belongs to CV9 of Clearview.
    EXPECT_EQ(lines.back(), "# 5Service Total (ex) $50.00   GST $5.00   Total $55.00");
}

TEST_F(SupplierInvoiceReport, AllSuppliersByDateStopAfterThePeriodAndShareLinesByNumber) {
    SupplierInvoiceReportChoice c = Choice();
    c.showProducts = true;
    testing_support::ExpectGoldenFile(Golden("supplier_invoices_all.fil"), Run(c));
    core::LinesByOwner::readWholeAfterByDefault = 0;
    testing_support::ExpectGoldenFile(Golden("supplier_invoices_all.fil"), Run(c));
    core::LinesByOwner::readWholeAfterByDefault = core::LinesByOwner::kReadWholeAfter;
    // With all suppliers the order is by date alone, so U0000001 of 3 December stands between
    // finished invoices. CV9, on the last day, is still included.
    EXPECT_EQ(Invoices(), (Lines{"AM100", "U0000001", "AM100", "AM101", "GONE-1", "CV9"}));
    const Lines lines = folder.readLines("abreport24.fil");
    // AM100's products come to 152. They are counted once for each supplier's AM100, so the 232 of
    // the first test becomes 384.
    EXPECT_EQ(lines.back(), "# 5Product Total (ex) $384.00   GST $38.40   Total $422.40")
        << "Clearview's AM100 shows and counts Alpine's lines";
    for (const std::string& l : lines) {
        if (l.find("GONE-1") != std::string::npos) {
            // The name starts at column 29. That GONE-1 is listed at all was checked with the
            // invoice numbers above; without that, this loop could pass by finding nothing.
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
    // The unticked "Unfinished" leaves its two blanks behind, which with the two after "Finished"
    // make four.
    EXPECT_EQ(folder.readLines("abreport24.fil")[2], "# 1  Invoices: Finished    ");

    // Pending only: the invoice marked "P", whatever the others' lines.
    c.pendingOnly = true;
    // Both kinds are ticked again, so pending is the only condition that narrows the list.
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
    // Both invoices are numbered AM100, one for each supplier; the second qualifies through the
    // lines it shares with the first.
    EXPECT_EQ(Invoices(), (Lines{"AM100", "AM100"}));
    Lines lines = folder.readLines("abreport24.fil");
    EXPECT_EQ(lines[2], "# 1  Invoices: Finished  Unfinished   with ProdCode MLD-BLK35");
    // The invoice lines keep the invoices' whole totals; the filter counts 10 x 5.80 on each.
    EXPECT_EQ(lines[4].substr(60, 33), core::FormatMoney(100, 11) + core::FormatMoney(10, 11) + core::FormatMoney(110, 11));
    // Only the first matching line of an invoice counts, 10 at 5.80, and the later 5 at 6.00 does
    // not. Two invoices give a quantity of 20, an amount of 2 x 58 = 116 and GST of 20 x 0.58 =
    // 11.60.
    EXPECT_EQ(lines.back(), "# 5MLD-BLK35 total " + core::FormatMoney(20, 8) + "  Amount ex GST $" +
                                core::FormatMoney(116, 10) + "  GST  $" + core::FormatMoney(11.6, 8));

    // A code no invoice has (nor the product table): nothing listed, the filter line at 0.
    c.product = "ZZZ";
    Run(c);
    EXPECT_TRUE(Invoices().empty());
    lines = folder.readLines("abreport24.fil");
    // The code is padded to nine characters, here and in the filter line at the end.
    EXPECT_EQ(lines[2], "# 1  Invoices: Finished  Unfinished   with ProdCode ZZZ      ");
    EXPECT_EQ(lines.back(), "# 5ZZZ       total " + core::FormatMoney(0, 8) + "  Amount ex GST $" +
                                core::FormatMoney(0, 10) + "  GST  $" + core::FormatMoney(0, 8));

    // Nine blanks are no filter.
    c.product = std::string(9, ' ');
    Run(c);
    // Six is the number of invoices in the period, so nothing was filtered out.
    EXPECT_EQ(Invoices().size(), 6u);
}

TEST_F(SupplierInvoiceReport, NoneTickedOrAnEmptyPeriodGivesTheEmptyShape) {
    SupplierInvoiceReportChoice c = Choice();
    c.finished = c.unfinished = false;
    c.showProducts = c.showServices = true;
    const std::string zeros = std::string(60, ' ') + core::FormatMoney(0, 11) + core::FormatMoney(0, 11) +
                              core::FormatMoney(0, 11);
    // What follows the four header lines when no invoice is listed: the rule and the sums, then
    // both total lines, since products and services are ticked. The header is left out of the
    // comparison because its dates and ticks differ between the two runs.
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
    // The second case fails twice, and the date message replaces that of the held report. Unlike
    // the payments report, an empty from date is refused here. No tables are opened: the checks do
    // without them, even in the case that passes.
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
        // Closes the report that a passing case leaves open, so that it does not carry over into
        // the next.
        core::ReportOutput().Close();
    }
}

} // namespace
