// The demo's year purged at the next year's start: the BAS of its last quarter, and the invoice
// report over it, say that its documents were removed and when; the BAS gives what the ledger keeps
// of them, which is what the BAS showed before the purge, each figure in its column; the quarter
// that holds only the purge's balances forward shows no removed documents' figures; a period the
// purge did not reach is reported as before.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "core/formats.h"
#include "core/gst_rates.h"
#include "core/numbered_files.h"
#include "main/ledger/screens/BASrep.h"
#include "main/salesreports/screens/sales_report_screen.h"
#include "platform/ui/testing/ui_driver.h"
#include "platform/ui/vb.h"
#include "tools/mkdata/tests/demo_year_fixture.h"

namespace {

using Lines = std::vector<std::string>;

// The lines of a report file, without their line ends.
Lines FileLines(const std::string& path) {
    Lines lines;
    std::ifstream in(path, std::ios::binary);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

class PurgedPeriodReports : public mkdata_tests::DemoYearTest {
  protected:
    // The demo's manager in the main program on the new year's day.
    void SignIn(const std::string& prefix) {
        StartProgram(core::ProgramKind::Main, prefix);
        core::Today = mkdata_tests::kNewYearDay;
        core::OpenDataFile("gst", core::kGstRateFile, 20);
    }
    // Report 36 of the BAS screen's sales (or purchase) side over the period.
    Lines Bas(const std::string& prefix, const char* from, const char* to, bool purchases = false) {
        SignIn(prefix);
        {
            ledger::BASrep f;
            ui.Open(f);
            ui.Type(f.Text1(0), from);
            ui.Type(f.Text1(1), to);
            ui.Click(f.Option2(purchases ? 1 : 0)); // the side last chosen comes back
            ui.Click(f.Command1);
            ui.Click(f.Command3);
        }
        EndProgram();
        return FileLines(prefix + "ADreport36.fil");
    }
    // Report 1 of the invoice report screen over the period: every kind, state and price level.
    Lines InvoiceReport(const std::string& prefix, const char* from, const char* to) {
        SignIn(prefix);
        {
            salesreports::InvoiceRep f;
            ui.Open(f);
            f.Text1(0).SetText(from);
            f.Text1(1).SetText(to);
            for (int i : {1, 2, 3, 4, 5, 6, 8})
                f.Check1(i).SetValue(ui::vbChecked);
            ui.Click(f.Command1);
            ui.Click(f.Command3);
        }
        EndProgram();
        return FileLines(prefix + "ADreport1.fil");
    }
    // The amounts of a report line, right to left, in columns of `width`.
    static std::vector<double> Amounts(const std::string& line, size_t width, size_t count) {
        std::vector<double> amounts;
        for (size_t i = 1; i <= count && i * width <= line.size(); ++i)
            amounts.push_back(core::NumericValue(line.substr(line.size() - i * width, width)));
        return amounts;
    }

    ui::testing::UiDriver ui;
};

TEST_F(PurgedPeriodReports, ThePurgedQuarterSaysSoWithWhatTheLedgerKeepsInItsColumns) {
    const std::string prefix = MakeDemo("purged");
    MainProgramStarts(prefix);
    const Lines quarter = Bas(prefix, "01-10-2026", "31-12-2026");
    const Lines quarterPurchases = Bas(prefix, "01-10-2026", "31-12-2026", true);
    const Lines spring = Bas(prefix, "01-04-2027", "30-06-2027");
    const Lines springPurchases = Bas(prefix, "01-04-2027", "30-06-2027", true);
    const Lines july = Bas(prefix, "01-07-2027", "31-07-2027");
    const Lines invoices = InvoiceReport(prefix, "01-10-2026", "31-12-2026");
    // The quarter's sales (ex GST, GST, with GST) and acquisitions (ex GST, GST paid, with GST), as
    // the demo's saves made them.
    const std::vector<double> sales = Amounts(quarter[quarter.size() - 2], 13, 3);
    const std::vector<double> bought = Amounts(quarterPurchases[quarterPurchases.size() - 2], 12, 5);
    EXPECT_GT(sales[0], 0);
    EXPECT_GT(sales[1], 0);
    EXPECT_GT(bought[0], 0);
    EXPECT_GT(bought[1], 0);
    EXPECT_GT(invoices.size(), 8u);

    PurgeLastYear(prefix);
    const std::string removed =
        "# 1Documents dated to 30-06-2027 were removed by the purge of 01-08-2027: this "
        "report shows only those kept.";
    const Lines purged = Bas(prefix, "01-10-2026", "31-12-2026");
    ASSERT_GT(purged.size(), 7u);
    EXPECT_EQ(Lines(purged.begin(), purged.begin() + 4), Lines(quarter.begin(), quarter.begin() + 4));
    EXPECT_EQ(purged[4], removed);
    EXPECT_EQ(purged[5], "# 1What the ledger keeps of the removed documents dated 01-10-2026 to 31-12-2026:");
    // Sales with GST under "Total  G1", their GST under "G9", ex GST under "Total", as the BAS had
    // them; nothing under the GST-free and taxable columns, which the ledger does not tell apart.
    const std::string blanks(2 * 13, ' ');
    EXPECT_EQ(purged[6].substr(0, 41 + 26), " " + core::PadRight("Removed documents", 39) + " " + blanks);
    EXPECT_EQ(Amounts(purged[6], 13, 3), sales);
    const Lines purgedPurchases = Bas(prefix, "01-10-2026", "31-12-2026", true);
    ASSERT_GT(purgedPurchases.size(), 7u);
    EXPECT_EQ(purgedPurchases[5], purged[5]);
    // Acquisitions with GST under "TOTAL", the GST paid under "G20", ex GST under "Combined".
    const std::string& acquisitions = purgedPurchases[6];
    EXPECT_EQ(acquisitions.substr(0, 39 + 24),
              " " + core::PadRight("Removed documents", 37) + " " + std::string(24, ' '));
    EXPECT_EQ(acquisitions.substr(39 + 36, 24), std::string(24, ' '));
    // With the unfinished supplier invoice the purge keeps (and the BAS counts), they square with
    // the BAS before the purge.
    const std::vector<double> gone = Amounts(acquisitions, 12, 5);
    const std::vector<double> kept = Amounts(purgedPurchases[purgedPurchases.size() - 2], 12, 5);
    EXPECT_GT(gone[0], 0);
    for (size_t column : {0u, 1u, 4u})
        EXPECT_NEAR(gone[column] + kept[column], bought[column], 0.001) << column;

    // The quarter of the cut-off holds no removed document, only the purge's balances forward:
    // no figures on either side, the rest as before the purge.
    for (bool side : {false, true}) {
        const Lines before = side ? springPurchases : spring;
        const Lines after = Bas(prefix, "01-04-2027", "30-06-2027", side);
        ASSERT_EQ(after.size(), before.size() + 2) << side;
        EXPECT_EQ(after[4], removed);
        EXPECT_EQ(
            after[5],
            "# 1What the ledger keeps of the removed documents dated 01-04-2027 to 30-06-2027: nothing.");
        EXPECT_EQ(Lines(after.begin() + 6, after.end()), Lines(before.begin() + 4, before.end())) << side;
    }

    const Lines listed = InvoiceReport(prefix, "01-10-2026", "31-12-2026");
    EXPECT_EQ(Lines(listed.begin(), listed.begin() + 4), Lines(invoices.begin(), invoices.begin() + 4));
    EXPECT_EQ(listed[4], removed);

    // July 2027 is after the cut-off: as before.
    EXPECT_EQ(Bas(prefix, "01-07-2027", "31-07-2027"), july);
    EXPECT_FALSE(ended);
}

} // namespace
