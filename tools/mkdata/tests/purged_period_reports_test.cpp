// The demo's year purged at the next year's start: the BAS of its last quarter, and the invoice
// report over it, say that its documents were removed and when; the BAS gives what the ledger keeps
// of them, which is what the BAS showed before the purge; a period the purge did not reach is
// reported as before.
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
    // Report 36 of the BAS screen's sales side over the period.
    Lines Bas(const std::string& prefix, const char* from, const char* to) {
        SignIn(prefix);
        {
            ledger::BASrep f;
            ui.Open(f);
            ui.Type(f.Text1(0), from);
            ui.Type(f.Text1(1), to);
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
    // The amount that ends the line of `code` among the ledger's lines of a purged BAS.
    static double LedgerAmount(const Lines& lines, const std::string& code) {
        for (const std::string& line : lines)
            if (line.rfind(" " + code + " ", 0) == 0)
                return core::NumericValue(line.substr(line.size() - 13));
        return -999999;
    }

    ui::testing::UiDriver ui;
};

TEST_F(PurgedPeriodReports, ThePurgedQuarterSaysSoWithWhatTheLedgerKeeps) {
    const std::string prefix = MakeDemo("purged");
    MainProgramStarts(prefix);
    const Lines quarter = Bas(prefix, "01-10-2026", "31-12-2026");
    const Lines july = Bas(prefix, "01-07-2027", "31-07-2027");
    const Lines invoices = InvoiceReport(prefix, "01-10-2026", "31-12-2026");
    // The quarter's sales with their GST, as the demo's saves made them.
    const std::string& totals = quarter[quarter.size() - 2];
    const double sales = core::NumericValue(totals.substr(totals.size() - 13));
    const double gst = core::NumericValue(totals.substr(totals.size() - 26, 13));
    EXPECT_GT(sales, 0);
    EXPECT_GT(gst, 0);
    EXPECT_GT(invoices.size(), 8u);

    PurgeLastYear(prefix);
    const std::string removed =
        "# 1Documents dated to 30-06-2027 were removed by the purge of 01-08-2027: this "
        "report shows only those kept.";
    const Lines purged = Bas(prefix, "01-10-2026", "31-12-2026");
    ASSERT_GT(purged.size(), 6u);
    EXPECT_EQ(Lines(purged.begin(), purged.begin() + 4), Lines(quarter.begin(), quarter.begin() + 4));
    EXPECT_EQ(purged[4], removed);
    EXPECT_EQ(purged[5], "# 1What the ledger keeps of the removed documents, 10-2026 to 12-2026:");
    // Sales with GST and the GST of them, in the ledger as the BAS had them.
    EXPECT_DOUBLE_EQ(LedgerAmount(purged, "4010"), sales);
    EXPECT_DOUBLE_EQ(LedgerAmount(purged, "6510"), gst);

    const Lines listed = InvoiceReport(prefix, "01-10-2026", "31-12-2026");
    EXPECT_EQ(Lines(listed.begin(), listed.begin() + 4), Lines(invoices.begin(), invoices.begin() + 4));
    EXPECT_EQ(listed[4], removed);

    // July 2027 is after the cut-off: as before.
    EXPECT_EQ(Bas(prefix, "01-07-2027", "31-07-2027"), july);
    EXPECT_FALSE(ended);
}

} // namespace
