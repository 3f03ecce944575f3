// The invoice report's run and the figures of its TAB rows, on the tables as the invoice report
// screen opens them.
#include "main/salesreports/invoice_report.h"

#include <algorithm>

#include "core/formats.h"
#include "core/lines_by_owner.h"
#include "core/report/report_files.h"
#include "core/run_state.h"
#include "core/table_access.h"
#include "main/salesreports/tab_rows.h"
#include "invoice_report_fixture.h"
#include "testing/engine_messages.h"

namespace salesreports_tests {
namespace {

using salesreports::InvoiceReportCriteria;

// Calls the invoice report's run and its figure helpers directly, without a screen. OpenTables
// stands in for the screen by opening the tables in the slots and with the tags the report relies
// on, so the records must be made before it is called. The main test runs the same criteria with
// different ways of reading the detail lines and requires identical reports. The remaining tests
// check commission rates, padded amounts and the commission on service lines with plain values.
class InvoiceReportTest : public InvoiceReportFixture {
  protected:
    // The invoice report screen's tables, slots and tags, in its order.
    static void OpenTables() {
        const struct {
            const char* name;
            int slot;
            const char* tag;
            std::vector<std::pair<const char*, int>> furtherTags;
        } opened[] = {
            {"customer", 1, "CODE", {{"SEARCHKEY", 21}}},
            {"invoice", 4, "INVNUM", {{"DATE", 24}, {"CODE", 25}, {"REPCODE", 26}}},
            {"product", 2, "CODE", {}},
            {"ProdGrp", 13, "GROUPNUM", {}},
            {"invdeliv", 3, "INVNUM", {}},
            {"invprod", 5, "INVNUM", {{"PROD", 27}}},
            {"invserv", 6, "INVNUM", {}},
            {"Task", 7, "JOBNUM", {}},
            {"Prodmore", 16, "CODE", {}},
            {"reps", 10, "CODE", {}},
        };
        for (const auto& t : opened) {
            // The slot number serves for the table and for its first tag. Further tags of a table
            // get numbers of their own from 21 up, so they do not collide with the table slots.
            core::OpenTable(t.name, t.slot, t.tag, t.slot);
            ASSERT_TRUE(core::Slot(t.slot)) << t.name;
            for (const auto& [tag, tagSlot] : t.furtherTags)
                ASSERT_TRUE(core::TakeTag(t.slot, tag, tagSlot)) << t.name << " " << tag;
        }
    }
};

TEST_F(InvoiceReportTest, LinesReadOnceARunComeAsSoughtOnes) {
    auto deleted = [](std::string record) {
        // The first byte of a dBASE record is its deletion mark, and "*" means deleted. The record
        // is taken by value, so the change touches only this copy.
        record[0] = '*';
        return record;
    };
    // The invoices are stored out of date order. 104 and 101 share job 501, so its tasks have to
    // appear under both, and 103 has neither a job nor lines.
    Make(records::Invoice,
         {Invoice("00000104", "20250304", "000002", {{"PRODTOTAL", "   10.00"}, {"JOBNUM", "00000501"}}),
          Invoice("00000101", "20250301", "000001", {{"PRODTOTAL", "  100.00"}, {"JOBNUM", "00000501"}}),
          Invoice("00000102", "20250302", "000001", {{"PRODTOTAL", "   80.00"}, {"JOBNUM", "00000502"}}),
          Invoice("00000103", "20250303", "000002", {{"PRODTOTAL", "    5.00"}})});
    // The lines of different invoices are mixed, and one of 101 is deleted. The report must gather
    // them by invoice and keep the stored order within each, so 102 shows GLASS2 before OAK-20.
    Make(records::Invprod, {ProductLine("00000102", "GLASS2", "   4", "   20.00"),
                            ProductLine("00000101", "OAK-20", "   2", "   50.00"),
                            deleted(ProductLine("00000101", "GLASS2", "   9", "   99.00")),
                            ProductLine("00000104", "OAK-20", "   1", "   10.00"),
                            ProductLine("00000101", "GLASS2", "   3", "    1.00"),
                            ProductLine("00000102", "OAK-20", "   1", "    2.00")});
    Make(records::Invserv, {ServiceLine("00000102", "Fitting", "  1", "    3.00"),
                            ServiceLine("00000101", "Freight", "  1", "   20.00"),
                            ServiceLine("00000102", "Freight", "  2", "    4.00")});
    // Tasks come by their line number and not as stored: job 501 is stored as 03, 01, 02, 01 and
    // printed as 01, 01, 03. The deleted 02 is missing, and the two tasks numbered 01 keep their
    // stored order.
    Make(records::Task, {TaskLine("00000502", "02", "MAT", "Second mat", "   1", "    6.00"),
                         TaskLine("00000501", "03", "GLS", "Third glass", "   1", "    7.00"),
                         TaskLine("00000501", "01", "MAT", "First mat", "   1", "    8.00"),
                         deleted(TaskLine("00000501", "02", "OLD", "Deleted", "   1", "    9.00")),
                         TaskLine("00000502", "01", "MAT", "First mat", "   2", "    5.00"),
                         TaskLine("00000501", "01", "MAT", "First mat again", "   1", "    1.00")});
    testing_support::EngineMessages messages;
    OpenTables();
    InvoiceReportCriteria base;
    base.dateFrom = "01-03-2025";
    base.dateTo = "31-03-2025";
    base.check = [](int i) { return i == 1 || i == 5 || i == 8 ? 1 : 0; };
    base.showDetail = true;
    auto run = [](const InvoiceReportCriteria& criteria, std::size_t readWholeAfter) {
        const std::string path = core::DataFolder + "run.txt";
        // The limit is a static default shared by the program, so it is set just before the run
        // and put back right after it. The inner block ends the writer's life before the file is
        // read.
        core::LinesByOwner::readWholeAfterByDefault = readWholeAfter;
        {
            core::ReportWriter out;
            out.Create(path);
            salesreports::RunInvoiceReport(criteria, out, nullptr, {});
            out.Close();
        }
        core::LinesByOwner::readWholeAfterByDefault = core::LinesByOwner::kReadWholeAfter;
        return LinesOf(path);
    };
    // With a limit of 1000, which four invoices do not reach, the lines are sought invoice by
    // invoice. A limit of 0 reads them whole from the start, and 2 changes over during the run.
    // The three reports must be equal line by line.
    const std::vector<std::string> sought = run(base, 1000);
    EXPECT_EQ(run(base, 0), sought);
    EXPECT_EQ(run(base, 2), sought);
    // Cuts off the four heading lines and the three closing lines, so body[0] is sought[4].
    const std::vector<std::string> body(sought.begin() + 4, sought.end() - 3);
    auto product = [](const std::string& code, const std::string& text, const std::string& rest) {
        return kDetail + core::PadRight(code, 10) + core::PadRight(text, 33) + rest;
    };
    // The invoice lines are taken from the report itself, which pins their positions; their
    // numbers are checked after this. The detail lines are written out in full: 3 of GLASS2 at
    // $1.00 carry $0.10 GST each, which gives Ext $3.00 and Tot $3.30.
    EXPECT_EQ(
        body,
        (std::vector<std::string>{
            sought[4],
            product("OAK-20", "Oak frame 20mm",
                    "Qty  2.00  Unit Pr $50.00   GST ea $5.00  Ext $100.00  Tot $110.00"),
            product("GLASS2", "Glass 2mm", "Qty  3.00  Unit Pr $1.00   GST ea $0.10  Ext $3.00  Tot $3.30"),
            kDetail + "Freight   Qty  1.0 Unit Pr $20.00  GST ea $2.00   Ext $20.00  Tot $22.00",
            kDetail + "MAT First mat   Qty  1.00 Unit Pr $8.00  GST ea $0.80   Ext $8.00  Tot $8.80",
            kDetail + "MAT First mat again   Qty  1.00 Unit Pr $1.00  GST ea $0.10   Ext $1.00  Tot $1.10",
            kDetail + "GLS Third glass   Qty  1.00 Unit Pr $7.00  GST ea $0.70   Ext $7.00  Tot $7.70",
            "",
            sought[12],
            product("GLASS2", "Glass 2mm",
                    "Qty  4.00  Unit Pr $20.00   GST ea $2.00  Ext $80.00  Tot $88.00"),
            product("OAK-20", "Oak frame 20mm",
                    "Qty  1.00  Unit Pr $2.00   GST ea $0.20  Ext $2.00  Tot $2.20"),
            kDetail + "Fitting   Qty  1.0 Unit Pr $3.00  GST ea $0.30   Ext $3.00  Tot $3.30",
            kDetail + "Freight   Qty  2.0 Unit Pr $4.00  GST ea $0.40   Ext $8.00  Tot $8.80",
            kDetail + "MAT First mat   Qty  2.00 Unit Pr $5.00  GST ea $0.50   Ext $10.00  Tot $11.00",
            kDetail + "MAT Second mat   Qty  1.00 Unit Pr $6.00  GST ea $0.60   Ext $6.00  Tot $6.60",
            "",
            sought[20],
            "",
            sought[22],
            product("OAK-20", "Oak frame 20mm",
                    "Qty  1.00  Unit Pr $10.00   GST ea $1.00  Ext $10.00  Tot $11.00"),
            kDetail + "MAT First mat   Qty  1.00 Unit Pr $8.00  GST ea $0.80   Ext $8.00  Tot $8.80",
            kDetail + "MAT First mat again   Qty  1.00 Unit Pr $1.00  GST ea $0.10   Ext $1.00  Tot $1.10",
            kDetail + "GLS Third glass   Qty  1.00 Unit Pr $7.00  GST ea $0.70   Ext $7.00  Tot $7.70",
            "",
        }));
    // Each invoice must have exactly one line of its own, including 103, which has no details.
    // Detail lines start with "# " and spaces, so they cannot be counted here.
    for (const char* number : {"00000101", "00000102", "00000103", "00000104"})
        EXPECT_EQ(std::count_if(body.begin(), body.end(),
                                [&](const std::string& line) {
                                    return line.size() > 9 && line.compare(1, 8, number) == 0;
                                }),
                  1)
            << number;

    // The service and group filters look through the same lines.
    InvoiceReportCriteria fitting = base;
    fitting.services = "FITTING";
    InvoiceReportCriteria glass = base;
    glass.group = "  12";
    // The filter text is in capitals while the line says "Fitting", so case must not matter; only
    // 102 has it. Group 12 is found in 101 and 102 through GLASS2, hence the count of 2 in the
    // last line.
    for (const InvoiceReportCriteria& criteria : {fitting, glass}) {
        const std::vector<std::string> lines = run(criteria, 1000);
        EXPECT_EQ(run(criteria, 0), lines);
        EXPECT_EQ(lines[lines.size() - 1], criteria.group.empty() ? "# 1 1 Invoices." : "# 1 2 Invoices.");
    }
}


TEST_F(InvoiceReportTest, CommissionRates) {
    struct Case {
        std::string own1, own2, standing;
        double rate;
    };
    // The invoice's own rate is a whole part and a decimal part: "12" and ".5" give 12.5 and win
    // over the customer's 10%. A blank or "00" whole part leaves the decimals unused and falls
    // back to the customer, so "00" with "50" gives 7.5. The percent sign may be absent after the
    // number, but a text that starts with it counts as 0, as does a blank one.
    const std::vector<Case> cases = {
        {"12", ".5", " 10%", 12.5}, {"  ", ".5", " 10%", 10},  {"00", "50", "7.5%", 7.5},
        {"  ", "  ", "  10", 10},   {"  ", "  ", "%  5", 0},   {"  ", "  ", "    ", 0},
    };
    for (const Case& c : cases) {
        const std::string invoice =
            testing_support::Record(records::Invoice, {{"REPCOMM1", c.own1}, {"REPCOMM2", c.own2}});
        const std::string customer = testing_support::Record(records::Customer, {{"REPCOMM", c.standing}});
        EXPECT_DOUBLE_EQ(salesreports::CommissionRate(invoice, customer), c.rate)
            << c.own1 << c.own2 << "/" << c.standing;
    }
}


TEST_F(InvoiceReportTest, TabAmountsArePaddedNeverCutAndServicesOfCarriageEarnNothing) {
    // The first amount needs ten characters and keeps them although the width is nine. The last
    // one shows that a half cent is rounded away from zero, so -0.005 becomes -0.01, padded to
    // six.
    EXPECT_EQ(salesreports::TabMoney(1234567.89, 9), "1234567.89");
    EXPECT_EQ(salesreports::TabMoney(12.5, 9), "    12.50");
    EXPECT_EQ(salesreports::TabMoney(-0.005, 6), " -0.01");
    for (const char* service : {"Freight charge", "delivery", "Handling Fee", "FREIGHT"})
        EXPECT_FALSE(salesreports::ServiceEarnsCommission(service)) << service;
    // "Handling" and "Fee" each earn commission; only the two together are excluded. Case is
    // ignored for the excluded words.
    for (const char* service : {"Framing", "Handling", "Fee"})
        EXPECT_TRUE(salesreports::ServiceEarnsCommission(service)) << service;
    // GstRate is a fraction while the commission rate is in percent. For 90 the GST is 9 and the
    // total 99; the commission of 10 percent is taken from the nett amount and is 9, not 9.90.
    core::GstRate = 0.1;
    const auto amounts = salesreports::AmountsOf(90, 10, true);
    EXPECT_DOUBLE_EQ(amounts.total, 99);
    EXPECT_NEAR(amounts.gst, 9, 1e-9);
    EXPECT_DOUBLE_EQ(amounts.commission, 9);
    EXPECT_EQ(salesreports::AmountsOf(90, 10, false).commission, 0);
    // The rate is read from the global at each call, so a rate of 0 shows at once in the GST.
    core::GstRate = 0;
    EXPECT_EQ(salesreports::AmountsOf(90, 10, true).gst, 0);
}

} // namespace
} // namespace salesreports_tests
