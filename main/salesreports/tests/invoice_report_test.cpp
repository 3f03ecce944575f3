/*
 * Runs the invoice and quote report screens, and the run function behind the invoice one, on small
 * record tables and compares the files they write line by line. A test makes its tables, opens a
 * screen on them, sets boxes and texts, clicks Command1 and reads the result back with Report or
 * LinesOf. Tables have to be made before the screen that reads them is opened. The runs also share
 * globals in core, such as Busy, ReportNumber and AutoReportName, so a test that sets one by hand
 * puts it back afterwards.
 */
#include "main/salesreports/invoice_report.h"

#include <algorithm>
#include <filesystem>
#include <map>

#include "core/formats.h"
#include "core/lines_by_owner.h"
#include "core/report/report_files.h"
#include "core/run_state.h"
#include "main/salesreports/screens/sales_report_screen.h"
#include "main/salesreports/tab_rows.h"
#include "platform/print/print_dialog.h"
#include "platform/ui/testing/ui_driver.h"
#include "platform/ui/vb.h"
#include "invoice_report_fixture.h"

namespace salesreports_tests {
namespace {

using salesreports::InvoiceRep;
using salesreports::InvoiceReportCriteria;
using salesreports::InvoiceReportMode;
using ui::testing::UiDriver;

// The underline above the totals as a report line, with its "# 1" prefix. The tab files carry the
// bare run of underscores instead, so they are not compared with this constant.
const std::string kRule = "# 1" + std::string(135, '_');

// A line of the standard layout for an invoice (not the totals line).
bool IsInvoiceLine(const std::string& line) {
    // The totals line is 130 long too (99 blanks and 31 characters of amounts), so length alone
    // does not tell them apart. Its second character is blank, while an invoice line has the first
    // digit or "*" there. The length is tested first, so line[1] is not read on an empty line.
    return line.size() == 130 && line[1] != ' ';
}

// Adds the March data, the usual screen settings and a direct way into the run to the shared
// fixture. QuoteReportTest builds on it as well, so a change here reaches both reports.
class InvoiceReportTest : public InvoiceReportFixture {
  protected:
    // A: a taxable standard invoice with a product, a service and a job task; B: urgent and
    // GST-free with a 10 % discount; C: after the range.
    void MakeMarch() {
        // The amounts are chosen so that later figures can be worked out by hand. A is 100 + 20 +
        // 30 = 150.00 with GST 15.00, total 165.00; cost 60.00 leaves a margin of 90.00. B is
        // 80.00 less 10 % = 72.00 without GST. C, dated 1 April, is one day past the range, so a
        // March run totals 222.00, 15.00 and 237.00.
        Make(records::Invoice,
             {Invoice("00000101", "20250301", "000001",
                      {{"PRODTOTAL", "  100.00"}, {"SERVTOTAL", "   20.00"}, {"JOBTOTAL", "   30.00"},
                       {"GST", "   15.00"}, {"COSTTOTAL", "   60.00"}, {"REFERENCE", "Smith wedding"},
                       {"ORDERNUM", "PO-1"}, {"DEPT", "D1"}, {"REPCODE", "  1"}, {"JOBNUM", "00000501"},
                       {"FILL2", Fill2("AD", "20250301")}}),
              Invoice("00000102", "20250305", "000002",
                      {{"TAXCODE", "1"}, {"PRODTOTAL", "   80.00"}, {"DISCOUNT", "10%"}, {"GST", "    0.00"},
                       {"COSTTOTAL", "   40.00"}, {"REPCODE", "  2"}, {"FILL2", Fill2("KO", "20250305", "1")},
                       {"DISPATCHED", "1"}, {"DISPDATE", "20250306"}, {"CONPREFIX", "TNT"},
                       {"CONNOTE", "C77"}}),
              Invoice("00000103", "20250401", "000001", {{"PRODTOTAL", "   10.00"}, {"GST", "    1.00"}})});
        // Quantity times price agrees with PRODTOTAL above: 2 x 50.00 = 100.00 for A and 4 x 20.00
        // = 80.00 for B. Keep them in step, since the detail lines show these figures and the
        // invoice lines show the totals.
        Make(records::Invprod, {ProductLine("00000101", "OAK-20", "   2", "   50.00"),
                                ProductLine("00000102", "GLASS2", "   4", "   20.00")});
        Make(records::Invserv, {ServiceLine("00000101", "Freight", "  1", "   20.00")});
        // The task hangs on the job number, not the invoice number: A carries JOBNUM 00000501 and
        // so gets this line, and B has no job.
        Make(records::Task, {TaskLine("00000501", "01", "MAT", "Mat cut", "   1", "   30.00")});
    }

    // The dates and ticks are set after the screen has opened, so they replace whatever opening
    // put there. Boxes 1, 5 and 8 let standard, finished and wholesale invoices through, which
    // leaves only the date to drop an invoice of MakeMarch.
    void Open(InvoiceRep& f) {
        ui.Open(f);
        f.Text1(0).SetText("01-03-2025");
        f.Text1(1).SetText("31-03-2025");
        for (int i : {1, 5, 8})
            f.Check1(i).SetValue(ui::vbChecked);
    }

    // The invoice numbers a run over `criteria` outputs (the screen's tables open).
    static std::vector<std::string> Listed(const InvoiceReportCriteria& criteria) {
        // Skips the screen's own checks and buttons and calls the run directly, so criteria can be
        // tried one by one. An urgent invoice comes back with its "*", as in "*0000102", because
        // the text is cut from the printed line.
        const std::string path = core::DataFolder + "run.txt";
        {
            // The inner block ends the writer's life before the file is read back, so that no line
            // is still held by the writer.
            core::ReportWriter out;
            out.Create(path);
            salesreports::RunInvoiceReport(criteria, out, nullptr, {});
            out.Close();
        }
        std::vector<std::string> numbers;
        const auto lines = LinesOf(path);
        // Starts after the four heading lines that kStandardHead spells out; the size test in the
        // loop also covers a file shorter than that.
        for (size_t i = 4; i < lines.size(); ++i)
            if (IsInvoiceLine(lines[i])) numbers.push_back(lines[i].substr(1, 8));
        return numbers;
    }

    // As a fixture member the driver outlives the screens, which are locals of the test bodies and
    // are destroyed first.
    UiDriver ui;
};

// The four lines that open a standard report: a line of layout numbers, the title with the period,
// the kinds ticked, and the column headings. The first line differs for the alternative layout, so
// it is compared along with the rest. The title holds the dates of Open, and a test with another
// period has to replace element 1.
const std::string kStandardHead[] = {
    " 7131  2 8 11 8 2032 53 2 5613 7020 92 8100101101012011",
    "Invoice Report from 01-03-2025 to 31-03-2025.",
    "# 1  Invoices: Standard        Wholesale      Finished    ",
    " Inv Num  Date     Customer                         Tp Order No.     Reference             Job Num    Nett ex"
    "    GST     Total  ",
};

TEST_F(InvoiceReportTest, StandardReportWithDetailUserAndConNoteLines) {
    MakeMarch();
    InvoiceRep f;
    Open(f);
    // Boxes 11 and 17 bring in the user, con note and detail lines. Without them an invoice takes
    // just its own line and a blank one, as the line count in ReadingOrders shows.
    f.Check1(11).SetValue(ui::vbChecked);
    f.Check1(17).SetValue(ui::vbChecked);
    ui.Click(f.Command1);
    std::vector<std::string> expected(std::begin(kStandardHead), std::end(kStandardHead));
    // Detail lines follow in the order products, services, job tasks. GST each is a tenth of the
    // unit price for A (50.00 gives 5.00) and 0.00 for B. B's product line shows 80.00 before the
    // discount, while its invoice line shows 72.00 after it. The con note line is there even for
    // A, which has no con note.
    const std::vector<std::string> body = {
        " 00000101 01-03-25 Acme Framing                     SF PO-1          Smith wedding         00000501"
        "    150.00     15.00     165.00",
        "#10   User : AD  Date 01-03-2025",
        "#10   Con Note :                Dispatch Date           ",
        kDetail + "OAK-20    Oak frame 20mm                   Qty  2.00  Unit Pr $50.00   GST ea $5.00  Ext $100.00"
                  "  Tot $110.00",
        kDetail + "Freight   Qty  1.0 Unit Pr $20.00  GST ea $2.00   Ext $20.00  Tot $22.00",
        kDetail + "MAT Mat cut   Qty  1.00 Unit Pr $30.00  GST ea $3.00   Ext $30.00  Tot $33.00",
        "",
        // Urgent: "*" for the first digit; GST-free: no GST each.
        " *0000102 05-03-25 Brush & Easel Gallery            SF                                             "
        "     72.00      0.00      72.00",
        "#10   User : KO  Date 05-03-2025",
        "#10   Con Note : TNTC77         Dispatch Date 06-03-2025",
        kDetail + "GLASS2    Glass 2mm                        Qty  4.00  Unit Pr $20.00   GST ea $0.00  Ext $80.00"
                  "  Tot $80.00",
        "",
        kRule,
        std::string(99, ' ') + "    222.00     15.00     237.00",
        "# 1 2 Invoices.",
    };
    expected.insert(expected.end(), body.begin(), body.end());
    EXPECT_EQ(Report(1), expected);
    // The run has to clear Busy when it ends, because Command1 does nothing while it is set.
    EXPECT_EQ(core::Busy, 0);
    EXPECT_EQ(core::ReportNumber, 1);
    // The period is left in the globals as year, month, day: "01-03-2025" typed on the screen
    // becomes "20250301", the form the records use for their dates.
    EXPECT_EQ(core::PeriodFrom, "20250301");
    EXPECT_EQ(core::PeriodTo, "20250331");
    EXPECT_TRUE(f.Label1(11).Visible());
    // The label ends on the last invoice inside the range, by number and record date; 00000103 of
    // 1 April does not get there.
    EXPECT_EQ(f.Label1(11).Caption(), "00000102 20250305");
    EXPECT_TRUE(f.Command2.HasFocus());
}

// A run over many invoices reads each line table and the tasks once, in record order, instead of
// seeking every invoice's lines: the lines come as the seeks gave them (each invoice's in record
// order, a job's tasks by task number), however they lie in the files. Lines stored apart and out
// of invoice order, a deleted line and a deleted task (the tags keep them out), a task number
// twice, an invoice without lines, two invoices of one job; the service and group filters too.
TEST_F(InvoiceReportTest, AlternativeAndRepCommissionLayouts) {
    MakeMarch();
    InvoiceRep f;
    Open(f);
    // With box 23 clear there is no blank line after an invoice, which gives the nine lines
    // expected below: four of heading, two invoices, the underline, the totals and the count.
    f.Check1(23).SetValue(ui::vbUnchecked);
    f.Option1(4).SetValue(true);
    ui.Click(f.Command1);
    auto lines = Report(1);
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(lines[0], " 7128  2 8 11 8 2032 53 2 5810 6810 7810 89 8 97101071011711");
    EXPECT_EQ(lines[1], "Alternative Invoice Report from 01-03-2025 to 31-03-2025.");
    // The amounts run gross, discount, cost, margin, nett, GST, total. Margin is nett less cost:
    // 150.00 - 60.00 = 90.00 for A, and for B 80.00 - 8.00 = 72.00 nett, less 40.00 = 32.00.
    EXPECT_EQ(lines[4], " 00000101 01-03-25 Acme Framing                     SF     150.00      0.00     60.00"
                        "     90.00    150.00     15.00     165.00");
    EXPECT_EQ(lines[5], " *0000102 05-03-25 Brush & Easel Gallery            SF      80.00      8.00     40.00"
                        "     32.00     72.00      0.00      72.00");
    // Each column is the sum of the two lines above, for example margin 90.00 + 32.00 = 122.00.
    // The 55 blanks put the first sum under the gross column.
    EXPECT_EQ(lines[7], std::string(55, ' ') + "    230.00      8.00    100.00    122.00    222.00     15.00"
                                               "     237.00");

    // The rep commission layout: the customer's 10 % for A, 7.5 % for B.
    f.Option1(3).SetValue(true);
    // The second run on the same open screen replaces report 1 and does not add to it, so nine
    // lines are expected again.
    ui.Click(f.Command1);
    lines = Report(1);
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(lines[1], "Rep Commissions from 01-03-2025 to 31-03-2025.");
    EXPECT_EQ(lines[3], " Inv Num  Date     SearchKey  Customer                    Tp RCd ReCo Commision Dept   Job Num"
                        "    Nett ex      GST    Total  ");
    // Commission is worked on the nett amount without GST: 10 % of 150.00 is 15.00, and 7.5 % of
    // 72.00 is 5.40. The totals line below adds them to 20.40.
    EXPECT_EQ(lines[4], " 00000101 01-03-25 ACME       Acme Framing                SF   1   10     15.00 D1     00000501"
                        "     150.00     15.00     165.00");
    EXPECT_EQ(lines[5], " *0000102 05-03-25 BRUSH      Brush & Easel Gallery       SF   2  7.5      5.40               "
                        "       72.00      0.00      72.00");
    EXPECT_EQ(lines[7], std::string(70, ' ') + "    20.40" + std::string(17, ' ') + "    222.00     15.00     237.00");
}

// An empty range is not an error: the headings, the underline, zero totals and a count of 0 are
// still written, so whoever reads the file finds the same frame.
TEST_F(InvoiceReportTest, NoInvoiceInTheRangeStillClosesTheReport) {
    MakeMarch();
    InvoiceRep f;
    Open(f);
    f.Text1(0).SetText("01-01-2020");
    f.Text1(1).SetText("31-01-2020");
    ui.Click(f.Command1);
    std::vector<std::string> expected(std::begin(kStandardHead), std::end(kStandardHead));
    expected[1] = "Invoice Report from 01-01-2020 to 31-01-2020.";
    expected.insert(expected.end(), {kRule, std::string(99, ' ') + "      0.00      0.00       0.00", "# 1 0 Invoices."});
    EXPECT_EQ(Report(1), expected);
}

// Several checks can fail at once, but one message is shown, that of the last failing check. Row 3
// has no last number, which alone would give "Need Invoice Number!" as in row 1, yet the later
// conflict of the two orders is what appears. Row 4 adds a customer, and that message wins over
// the conflict.
TEST_F(InvoiceReportTest, ChecksComeInOrderAndTheLastFailingOneIsShown) {
    MakeMarch();
    struct Case {
        bool numberRange, customerOrder;
        std::string last, dateTo, customer, message;
    };
    const std::vector<Case> cases = {
        {true, false, "00000000", "31-03-2025", "", "Need Invoice Number!"},
        {false, false, "00000000", "", "", "You must specify a Valid Date!"},
        {true, true, "00000000", "", "", "Cannot be in Invoice Numnber order and Customer + Date order at the same time!"},
        {true, true, "00000020", "", "ACME", "Cannot select specific customer if report in Customer + Date Order"},
        {false, true, "", "31-03-2025", "ACME", "Cannot select specific customer if report in Customer + Date Order"},
    };
    for (const Case& c : cases) {
        InvoiceRep f;
        Open(f);
        f.Check1(0).SetValue(c.numberRange ? 1 : 0);
        f.Check1(16).SetValue(c.customerOrder ? 1 : 0);
        f.Text1(3).SetText(c.last);
        f.Text1(1).SetText(c.dateTo);
        f.PickListState = 3;
        f.Text1(4).SetText(c.customer);
        f.PickListState = 0;
        ui.ExpectMsgBox(c.message);
        ui.Click(f.Command1);
        ui.VerifyAllShown();
        EXPECT_EQ(core::Busy, 0) << c.message;
        // A refused run must leave no report lines. Nothing at all and a single empty line both
        // count as no report here.
        EXPECT_TRUE(Report(1).empty() || Report(1) == std::vector<std::string>{""}) << c.message;
        ui.Click(f.Command3);
    }
}

TEST_F(InvoiceReportTest, ReadingOrders) {
    MakeMarch();
    InvoiceRep f;
    Open(f);
    // A number range ignores the dates.
    f.Check1(0).SetValue(ui::vbChecked);
    // Invoice 00000103 is dated 1 April and the screen still holds the March dates, so its
    // presence shows that the number range has taken over. Both ends of the range are included.
    f.Text1(2).SetText("00000102");
    f.Text1(3).SetText("00000103");
    ui.Click(f.Command1);
    auto lines = Report(1);
    EXPECT_EQ(lines[1], "Invoice Report from 00000102 to 00000103.");
    // Four heading lines, two invoices each followed by a blank line, then underline, totals and
    // count make 11. That puts the invoices at 4 and 6.
    ASSERT_EQ(lines.size(), 11u);
    EXPECT_EQ(lines[4].substr(1, 8), "*0000102");
    EXPECT_EQ(lines[6].substr(1, 8), "00000103");
    EXPECT_EQ(lines[10], "# 1 2 Invoices.");

    // Customer + date: customers in search-key order (ACME, ACORN, BRUSH), each its invoices.
    Make(records::Invoice, {Invoice("00000201", "20250310", "000002"), Invoice("00000202", "20250302", "000001"),
                            Invoice("00000203", "20250320", "000001"), Invoice("00000204", "20250401", "000001"),
                            Invoice("00000205", "20250311", "000003")});
    // A new screen is opened because the invoice table has just been made again; box 23 is cleared
    // on it so that no blank lines stand between the invoices.
    InvoiceRep g;
    Open(g);
    g.Check1(16).SetValue(ui::vbChecked);
    g.Check1(23).SetValue(ui::vbUnchecked);
    ui.Click(g.Command1);
    std::vector<std::string> numbers;
    for (const std::string& line : Report(1))
        if (IsInvoiceLine(line)) numbers.push_back(line.substr(1, 8));
    // Customer 000001 (ACME) comes first with 2 March before 20 March, then 000003 (ACORN), then
    // 000002 (BRUSH). The order is thus neither by invoice number nor by customer code. 00000204
    // is ACME's too but falls on 1 April and is dropped.
    EXPECT_EQ(numbers, (std::vector<std::string>{"00000202", "00000203", "00000205", "00000201"}));
    EXPECT_FALSE(core::PrintRunEnded);
}

// Each case runs one invoice that passes the base criteria and changes the invoice, the criteria
// or both, so a wrong result points to one filter. The "plain" row proves that the base drops
// nothing by itself.
TEST_F(InvoiceReportTest, EachFilterDropsItsInvoice) {
    InvoiceRep f;
    Open(f);
    // The kinds and states ticked: standard, finished, wholesale.
    std::map<int, int> ticks = {{1, 1}, {5, 1}, {8, 1}};
    InvoiceReportCriteria base;
    base.dateFrom = "01-03-2025";
    base.dateTo = "31-03-2025";
    // Holds ticks by reference, so a case that changes ticks after the criteria were copied from
    // base is still seen by the run. A box that is not in the map counts as clear, and asking for
    // it adds no entry.
    base.check = [&ticks](int i) { return ticks.count(i) ? ticks[i] : 0; };
    struct Case {
        std::string name;
        Fields fields;
        std::function<void(InvoiceReportCriteria&)> criteria;
        bool kept;
    };
    // Some rows sit right on a limit. A dispatch on 20250310 is kept by a window starting that
    // day, and post code 4000 by a range ending there, while 4001 as the lower end drops it. The
    // reference is looked for inside the text with its case respected, the service text in any
    // case. Product and group codes are given padded with blanks, as "OAK-20   " and "   1".
    const std::vector<Case> cases = {
        {"plain", {}, {}, true},
        {"consignment", {{"INVTYPE2", "1"}}, {}, false},
        {"unfinished", {{"UNFINISHED", "1"}}, {}, false},
        {"odd state digit", {{"UNFINISHED", "7"}}, {}, true},
        {"trade", {{"TRADE", "1"}}, {}, false},
        {"odd price digit", {{"TRADE", "5"}}, {}, true},
        {"reference same case", {{"REFERENCE", "the Smith wedding"}}, [](auto& c) { c.reference = "Smith"; }, true},
        {"reference other case", {{"REFERENCE", "the smith wedding"}}, [](auto& c) { c.reference = "Smith"; }, false},
        {"dispatched in window", {{"DISPATCHED", "1"}, {"DISPDATE", "20250310"}},
         [](auto& c) { c.dispatchWindow = true, c.dispatchFrom = "20250310", c.dispatchTo = "20250312"; }, true},
        {"dispatched after window", {{"DISPATCHED", "1"}, {"DISPDATE", "20250313"}},
         [](auto& c) { c.dispatchWindow = true, c.dispatchFrom = "20250310", c.dispatchTo = "20250312"; }, false},
        {"not dispatched", {}, [](auto& c) { c.dispatchWindow = true, c.dispatchTo = "20991231"; }, false},
        {"no job under job only", {}, [&](auto&) { ticks[9] = 1; }, false},
        {"job under no job only", {{"JOBNUM", "00000501"}}, [&](auto&) { ticks[12] = 1; }, false},
        {"branch under its own code", {{"BRANCHCODE", "000003"}},
         [](auto& c) { c.branchName = true, c.customerCode = "000003"; }, true},
        {"branch under the account", {{"BRANCHCODE", "000003"}},
         [](auto& c) { c.branchName = false, c.customerCode = "000001"; }, true},
        {"branch not under the account with branch name", {{"BRANCHCODE", "000003"}},
         [](auto& c) { c.branchName = true, c.customerCode = "000001"; }, false},
        {"post code in range", {}, [](auto& c) { c.postFrom = "3000", c.postTo = "4000"; }, true},
        {"post code out of range", {}, [](auto& c) { c.postFrom = "4001", c.postTo = "4999"; }, false},
        {"type wanted", {}, [](auto& c) { c.typeFilter = true, c.types[1] = true; }, true},
        {"type not wanted", {}, [](auto& c) { c.typeFilter = true, c.types[2] = true; }, false},
        {"type 0 under a type filter", {{"CUSTCODE", "000003"}}, [](auto& c) { c.typeFilter = true, c.types[1] = true; },
         false},
        {"services any case", {}, [](auto& c) { c.services = "FREIGHT"; }, true},
        {"services absent", {}, [](auto& c) { c.services = "FITTING"; }, false},
        {"rep", {{"REPCODE", "  2"}}, [](auto& c) { c.rep = "  1"; }, false},
        {"product on it", {}, [](auto& c) { c.productCode = "OAK-20   "; }, true},
        {"product not on it", {}, [](auto& c) { c.productCode = "GLASS2   "; }, false},
        {"group on it", {}, [](auto& c) { c.group = "   1"; }, true},
        {"group not on it", {}, [](auto& c) { c.group = "  12"; }, false},
        {"urgent only", {}, [&](auto&) { ticks[18] = 1; }, false},
        {"e-mail of 4", {{"EMAIL", "a@bc"}}, [](auto& c) { c.printInvoices = c.asPdf = true; }, false},
    };
    for (const Case& c : cases) {
        // Some cases tick box 9, 12 or 18 through the shared map. Without this reset such a tick
        // would stay on and drop the invoices of the rows after it.
        ticks = {{1, 1}, {5, 1}, {8, 1}};
        Make(records::Invoice, {Invoice("00000101", "20250301", "000001", c.fields)});
        Make(records::Invprod, {ProductLine("00000101", "OAK-20", "   2", "   50.00")});
        Make(records::Invserv, {ServiceLine("00000101", "Freight charge", "  1", "   20.00")});
        InvoiceRep g;
        Open(g); // reopens the tables just made
        InvoiceReportCriteria criteria = base;
        // Rows with {} hold an empty function, and calling that would throw, so it is tested
        // first.
        if (c.criteria) c.criteria(criteria);
        if (criteria.printInvoices) {
            // Printing lists nothing: count the invoices that reach the output stage instead.
            const std::string path = core::DataFolder + "run.txt";
            core::ReportWriter out;
            out.Create(path);
            const auto totals = salesreports::RunInvoiceReport(criteria, out, nullptr, {});
            // The total stays zero when the invoice is dropped before the output stage, and so
            // stands in for the listing that printing does not give.
            EXPECT_EQ(totals.ReportTotals[1] != 0, c.kept) << c.name;
        } else {
            EXPECT_EQ(Listed(criteria).size(), c.kept ? 1u : 0u) << c.name;
        }
        ui.Click(g.Command3);
    }
}

TEST_F(InvoiceReportTest, ProductCountLineAndTheDisplayOfReportOne) {
    MakeMarch();
    InvoiceRep f;
    Open(f);
    // Typing "oak" and moving on to another field settles on the product code "OAK-20   ", which
    // the last line of the report then names. The product also acts as a filter: only invoice
    // 00000101 has it, with a quantity of 2, so the report counts one invoice and 2 of the
    // product.
    ui.Type(f.Text1(8), "oak");
    ui.Focus(f.Text1(5));
    ui.Click(f.Command1);
    auto lines = Report(1);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "# 1 2 of product OAK-20   ");
    EXPECT_EQ(lines[lines.size() - 2], "# 1 1 Invoices.");

    // The handler is registered before the click, since the viewer is modal and the click does not
    // return until the handler has unloaded it.
    ui.ExpectModal("RepShow2", [](ui::Form& viewer) {
        EXPECT_EQ(core::ReportNumber, 1);
        viewer.Unload();
    });
    ui.Click(f.Command2);
    ui.VerifyAllShown();

    // While a run is going on another produce does nothing.
    std::filesystem::remove(core::ReportFileName(1));
    // Setting Busy by hand plays the part of a run in progress. The report file was removed first,
    // so its absence afterwards proves that the click wrote nothing. Busy goes back to 0 at once
    // because it is a global that later runs look at.
    core::Busy = 1;
    ui.Click(f.Command1);
    core::Busy = 0;
    EXPECT_FALSE(std::filesystem::exists(core::ReportFileName(1)));
}

// --- Exports: RepCom.tab and the period files ------------------------------------------------

std::string Tabbed(const std::vector<std::string>& fields) {
    return salesreports::TabRow(fields);
}

TEST_F(InvoiceReportTest, RepComTabHasARowPerLineThenTheTotals) {
    MakeMarch();
    // An invoice without lines gives only its empty line; a discount typed as an amount is not
    // spread over the product lines.
    Make(records::Invoice,
         {Invoice("00000101", "20250301", "000001",
                  {{"PRODTOTAL", "  100.00"}, {"SERVTOTAL", "   20.00"}, {"JOBTOTAL", "   30.00"}, {"GST", "   15.00"},
                   {"REFERENCE", "Smith wedding"}, {"DEPT", "D1"}, {"REPCODE", "  1"}, {"JOBNUM", "00000501"},
                   {"DISCOUNT", "5.00"}, {"FILL2", Fill2("AD", "20250301")}}),
          Invoice("00000102", "20250305", "000002",
                  {{"TAXCODE", "1"}, {"PRODTOTAL", "   80.00"}, {"DISCOUNT", "10%"}, {"REPCODE", "  2"},
                   {"FILL2", Fill2("KO", "20250305", "1")}, {"DISPATCHED", "1"}, {"DISPDATE", "20250306"}}),
          Invoice("00000104", "20250310", "000001")});
    Make(records::Invdeliv, {testing_support::Record(records::Invdeliv, {{"INVNUM", "00000102"}, {"FLAG", "0"},
                                                                         {"DESCRIPTN", "  Leave at the back door "}})});
    InvoiceRep f;
    Open(f);
    f.Option1(3).SetValue(true);
    f.Check1(15).SetValue(ui::vbChecked);
    ui.ExpectMsgBox("RepCom.tab file has been created in your data directory!");
    ui.Click(f.Command1);
    ui.VerifyAllShown();
    // This test does not tick box 11; producing the tab file leaves it ticked, as the rows are
    // made from the invoice's lines.
    EXPECT_EQ(f.Check1(11).Value(), ui::vbChecked);
    EXPECT_EQ(core::Busy, 0);

    // The eleven cells that each row of an invoice repeats, up to the department. The rate stands
    // here as a fraction, 0.1 and 0.075, where the printed layout shows 10 and 7.5.
    const std::vector<std::string> a = {" 00000101", "01-03-25", "ACME      ", "Acme Framing", "4000      ", "AD",
                                        "01-03-2025", "  1", "0.1", core::PadRight("Smith wedding", 30), "D1    "};
    const std::vector<std::string> b = {" *0000102", "05-03-25",  "BRUSH     ",       "Brush & Easel Gallery",
                                        "4100      ", "KO",       "05-03-2025",       "  2",
                                        "0.075",     std::string(30, ' '), std::string(6, ' ')};
    // Takes the shared cells by value, so adding a row's own cells leaves a and b unchanged for
    // the next row.
    auto with = [](std::vector<std::string> part, std::initializer_list<std::string> more) {
        part.insert(part.end(), more);
        return Tabbed(part);
    };
    // A product row adds eleven cells; service and task rows stop after the commission. Commission
    // goes by line: 10.00 for the product, 0.00 for the service, 3.00 for the task, and 5.40 on
    // B's 80.00 less 10 % = 72.00. That makes 18.40, against 20.40 in the printed layout, where
    // the service's 20.00 earns 2.00 too. Fifteen tabs bring the totals under "Nett ex", the
    // sixteenth column.
    const std::vector<std::string> expected = {
        "",
        "Rep Commissions from 01-03-2025 to 31-03-2025.",
        "# 1  Invoices: Standard        Wholesale      Finished    ",
        "Inv Num\tDate\tSearchKey\tCustomer\tPostCode\tUser\tDate\tRCd\tReCo\tReference\tDept\tPcode\tDescroption\t"
        "Services\tQty\tNett ex\tGST\tTotal\tCommission\tProd Grp\tDelivery Instructions\tDispatch Date",
        with(a, {"OAK-20   ", core::PadRight("Oak frame 20mm", 32), "", "   2  ", "   100.00", "    10.00", "   110.00",
                 "   10.00", "   1", "", std::string(10, ' ')}),
        with(a, {"", "", core::PadRight("Freight", 55), "  1", "    20.00", "     2.00", "    22.00", "    0.00"}),
        with(a, {"MAT      ", core::PadRight("Mat cut", 32), "", "   1", "    30.00", "     3.00", "    33.00",
                 "    3.00"}),
        "",
        with(b, {"GLASS2   ", core::PadRight("Glass 2mm", 32), "", "   4  ", "    72.00", "     0.00", "    72.00",
                 "    5.40", "  12", "Leave at the back door", "06-03-2025"}),
        "",
        "",
        std::string(210, '_'),
        std::string(15, '\t') + "222.00\t15.00\t237.00\t18.40",
    };
    EXPECT_EQ(LinesOf(core::DataFolder + "RepCom.tab"), expected);
    ASSERT_GE(expected.size(), 4u);
    // Twenty-two headings need 21 tabs, which matches the eleven shared cells and the eleven more
    // of a full product row.
    EXPECT_EQ(std::count(expected[3].begin(), expected[3].end(), '\t'), 21);

    // "Print Invoices": the underline and a totals row of zeros only, also when the printing
    // is cancelled.
    f.Check1(7).SetValue(ui::vbChecked);
    f.Option1(1).SetValue(true);
    // Returning no choice cancels the dialog. The run then reports the printer problem but still
    // goes on to finish the tab file and announce it. The two lines expected below also show that
    // the rows of the first run are gone.
    ui.ExpectPrintDialog([](const print::PrintChoice&) { return std::nullopt; });
    ui.ExpectMsgBox("Printer Problem");
    ui.ExpectMsgBox("RepCom.tab file has been created in your data directory!");
    ui.Click(f.Command1);
    ui.VerifyAllShown();
    EXPECT_EQ(LinesOf(core::DataFolder + "RepCom.tab"),
              (std::vector<std::string>{std::string(210, '_'), std::string(15, '\t') + "0.00\t0.00\t0.00\t0.00"}));
}

TEST_F(InvoiceReportTest, PassesWriteTheirPeriodFilesOnlyWhenAsked) {
    InvoiceRep f;
    Open(f);
    // Pass 3 with no invoices: the heading and the underline.
    core::AutoReportName = "3";
    ui.Click(f.Command1);
    EXPECT_EQ(LinesOf(core::DataFolder + "InvCalYear.tab"),
              (std::vector<std::string>{"Inv Num\tDate\tCustomer\tTp\tOrder No.\tReference\tJob Num\tNett ex\tGST\tTotal  ",
                                        std::string(135, '_')}));
    EXPECT_EQ(LinesOf(core::AutoReportFileName("3")).size(), 7u);
    EXPECT_TRUE(std::filesystem::exists(core::AutoPageIndexName("3")));
    EXPECT_FALSE(std::filesystem::exists(core::ReportFileName(1)));

    // Pass 1, alternative: a row per invoice and the totals row.
    MakeMarch();
    // Opened after MakeMarch so that it works on the tables just made; the first screen was opened
    // before there were any invoices.
    InvoiceRep g;
    Open(g);
    g.Option1(4).SetValue(true);
    core::AutoReportName = "1";
    ui.Click(g.Command1);
    // The invoice numbers lose the leading blank of the printed line, but "*" for an urgent one
    // stays. Four tabs before the totals skip number, date, customer and type, so that 230.00
    // falls under "Gross Ex".
    const std::vector<std::string> expected = {
        "Inv Num\tDate\tCustomer\tTp\tGross Ex\tDisc't Ex\tCost Ex\tMargin\tNett ex\tGST\tTotal",
        Tabbed({"00000101", "01-03-25", core::PadRight("Acme Framing", 32), "SF", "   150.00", "     0.00", "    60.00",
                "    90.00", "   150.00", "    15.00", "     165.00"}),
        Tabbed({"*0000102", "05-03-25", core::PadRight("Brush & Easel Gallery", 32), "SF", "    80.00", "     8.00",
                "    40.00", "    32.00", "    72.00", "     0.00", "      72.00"}),
        std::string(135, '_'),
        "\t\t\t\t" + Tabbed({"   230.00", "     8.00", "   100.00", "   122.00", "   222.00", "    15.00", "     237.00"}),
    };
    EXPECT_EQ(LinesOf(core::DataFolder + "InvMonth.tab"), expected);

    // "Create TAB delim files" clear: the file of the last run stays as it was.
    const std::string before = folder.readFile("InvMonth.tab");
    // AutoReportName is still "1", so this run would go to InvMonth.tab again if the box did not
    // hold it back.
    g.Check1(14).SetValue(ui::vbUnchecked);
    g.Option1(2).SetValue(true);
    ui.Click(g.Command1);
    EXPECT_EQ(folder.readFile("InvMonth.tab"), before);
    // The name is a global; left set, it would turn the next click on Command1 in another test
    // into a pass and leave report 1 unwritten.
    core::AutoReportName.clear();
}

// --- The quote report ----------------------------------------------------------------------------

class QuoteReportTest : public InvoiceReportTest {
  protected:
    // The first quote is urgent and open: 100.00 + 40.00 = 140.00 and GST 14.00. Its GLASS2 line
    // is flagged as converted, and its 20.00 is not part of PRODTOTAL. The second has UNFINISHED
    // "1", which counts as converted for a quote, and has neither lines nor a user. The third is
    // of kind 3 and stays out although its date fits.
    void MakeQuotes() {
        Make(records::Quote,
             {Quote("00001234", "20250302", "000001",
                    {{"TRADE", "1"}, {"PRODTOTAL", "  100.00"}, {"SERVTOTAL", "   40.00"}, {"GST", "   14.00"},
                     {"REFERENCE", "Gallery wall"}, {"FILL2", Fill2("RT", "20250302", "1")}}),
              Quote("00001235", "20250303", "000002",
                    {{"INVTYPE2", " "}, {"UNFINISHED", "1"}, {"PRODTOTAL", "   50.00"}, {"GST", "    5.00"}}),
              Quote("00001236", "20250304", "000001", {{"INVTYPE2", "3"}, {"PRODTOTAL", "   10.00"}})});
        Make(records::Qprod,
             {testing_support::Record(records::Qprod, {{"INVNUM", "00001234"}, {"PRODCODE", "OAK-20"},
                                                       {"QTY", "   2"}, {"PRICE", "   50.00"}}),
              testing_support::Record(records::Qprod, {{"INVNUM", "00001234"}, {"PRODCODE", "GLASS2"},
                                                       {"QTY", "   1"}, {"LINEFLAG", "X"}, {"PRICE", "   20.00"}})});
        Make(records::Qserv, {testing_support::Record(records::Qserv, {{"INVNUM", "00001234"},
                                                                       {"DESCRIPTN", "Fitting"},
                                                                       {"QTY", "  2"},
                                                                       {"PRICE", "   20.00"}})});
    }
    // Ticks enough boxes for both listable quotes of MakeQuotes to come through, with their user
    // and detail lines. The tests then clear single boxes to drop something.
    void OpenQuotes(salesreports::QuoteRep& q) {
        ui.Open(q);
        q.Text1(0).SetText("01-03-2025");
        q.Text1(1).SetText("31-03-2025");
        for (int i : {1, 2, 3, 4, 8, 11, 6, 12})
            q.Check1(i).SetValue(ui::vbChecked);
    }
    // Builds the 99 characters before the amounts, with the order number (13) and job number (8)
    // left blank. The caller passes the three amounts already laid out in 31 characters, which
    // gives 130 in all, the width of an invoice line.
    static std::string QuoteLine(const std::string& number, const std::string& date, const std::string& name,
                                 const std::string& type, const std::string& reference, const std::string& amounts) {
        return " " + number + " " + date + " " + core::PadRight(name, 32) + " " + type + " " + std::string(13, ' ') +
               " " + core::PadRight(reference, 20) + "  " + std::string(8, ' ') + amounts;
    }
};

TEST_F(QuoteReportTest, DateRangeWithDetailUserLinesAndConvertedLines) {
    MakeQuotes();
    salesreports::QuoteRep q;
    OpenQuotes(q);
    ui.Click(q.Command1);
    const std::string oak = kDetail + "OAK-20    " + core::PadRight("Oak frame 20mm", 32) +
                            " Qty  2.00  Unit Pr $50.00   GST ea $5.00  Ext $100.00  Tot $110.00";
    const std::string glass = kDetail + "GLASS2    " + core::PadRight("Glass 2mm", 32) +
                              " Qty  1.00  Unit Pr $20.00   GST ea $2.00  Ext $20.00  Tot $22.00";
    const std::string fitting = kDetail + "Fitting   Qty  2.0 Unit Pr $20.00  GST ea $2.00   Ext $40.00  Tot $44.00";
    // The second quote has no lines and no user, so it shows an empty user line and then the blank
    // one. Nett adds up to 140.00 + 50.00 = 190.00; kind 3 with its 10.00 is neither listed nor
    // added.
    std::vector<std::string> expected = {
        " 7131  2 8 11 8 2032 53 2 5613 7020 92 8100101101012011",
        "Quote Report from 01-03-2025 to 31-03-2025.",
        "# 1  Quotes: Converted to Invoice  Not Converted to Invoice  BOR QUO ",
        " Quo Num  Date     Customer                         Tp Order No.     Reference             Job Num    Nett ex"
        "    GST     Total  ",
        QuoteLine("*0001234", "02-03-25", "Acme Framing", "Tr", "Gallery wall", "    140.00     14.00     154.00"),
        "#10   User : RT  Date 02-03-2025",
        oak,
        fitting,
        "",
        QuoteLine("00001235", "03-03-25", "Brush & Easel Gallery", "Ws", "", "     50.00      5.00      55.00"),
        "#10   User :     Date           ",
        "",
        kRule,
        std::string(99, ' ') + "    190.00     19.00     209.00",
        "# 1 2 Quotes.",
    };
    EXPECT_EQ(Report(2), expected);
    EXPECT_EQ(core::ReportNumber, 2);
    EXPECT_EQ(core::PeriodTo, "20250331");
    EXPECT_TRUE(q.Command2.HasFocus());

    // "Show Converted Products": the converted line shows too.
    q.Check1(19).SetValue(ui::vbChecked);
    ui.Click(q.Command1);
    // Index 7 lies just after the oak line, so the glass line goes between the products and the
    // service. The totals stay the same, as the amounts come from the quote and not from the lines
    // shown.
    expected.insert(expected.begin() + 7, glass);
    EXPECT_EQ(Report(2), expected);

    // "Converted to Invoice" alone shows converted lines and drops the open quote.
    q.Check1(19).SetValue(ui::vbUnchecked);
    q.Check1(2).SetValue(ui::vbUnchecked);
    ui.Click(q.Command1);
    const auto lines = Report(2);
    // Four heading lines, the quote with its user line and blank line, and the three closing lines
    // make 10.
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_EQ(lines[4].substr(1, 8), "00001235");
    // Box 19 was cleared above, so it is the choice of converted quotes alone that switches the
    // converted lines on.
    EXPECT_EQ(core::ShowConvertedLines, 1);

    // No kind ticked: no quote.
    for (int i : {8, 9, 10, 11})
        q.Check1(i).SetValue(ui::vbUnchecked);
    ui.Click(q.Command1);
    EXPECT_EQ(Report(2).back(), "# 1 0 Quotes.");

    ui.ExpectModal("RepShow2", [](ui::Form& viewer) {
        EXPECT_EQ(core::ReportNumber, 2);
        viewer.Unload();
    });
    ui.Click(q.Command2);
    ui.VerifyAllShown();
}

// Goes through the screen, unlike the invoice filter test, so the fields, the type list and the
// chosen customer are tried together with the rules. The last line of the report gives the result:
// one quote kept or none.
TEST_F(QuoteReportTest, SelectionRules) {
    struct Case {
        std::string name;
        Fields fields;
        std::function<void(salesreports::QuoteRep&)> set;
        bool kept;
    };
    const std::vector<Case> cases = {
        {"blank kind needs BackOrder", {{"INVTYPE2", " "}}, [](auto& q) { q.Check1(8).SetValue(0); }, false},
        {"kind 3 never", {{"INVTYPE2", "3"}}, {}, false},
        {"reference ABC in XABCY", {{"REFERENCE", "XABCY"}}, [](auto& q) { q.Text1(5).SetText("ABC"); }, true},
        {"reference ABC not in abc", {{"REFERENCE", "abc"}}, [](auto& q) { q.Text1(5).SetText("ABC"); }, false},
        {"services freight", {}, [](auto& q) { q.Text1(9).SetText("freight"); }, true},
        {"services fitting", {}, [](auto& q) { q.Text1(9).SetText("fitting"); }, false},
        {"type 0 under a type filter", {{"CUSTCODE", "000003"}},
         [](auto& q) { q.List1.SetSelected(0, false), q.List1.SetSelected(1, true); }, false},
        {"type 1 wanted", {}, [](auto& q) { q.List1.SetSelected(0, false), q.List1.SetSelected(1, true); }, true},
        {"branch office", {{"BRANCHCODE", "000003"}},
         [](auto& q) {
             // MasterRecord and the caption are set by hand in place of picking a customer. With
             // box 5 ticked the quote is found under its branch code 000003; in the next row, with
             // the box not ticked by the case, it is found under its account 000001.
             q.Check1(5).SetValue(1);
             core::MasterRecord = testing_support::Record(records::Customer, {{"CODE", "000003"}});
             q.Label1(16).SetCaption("Acorn Prints Branch");
         },
         true},
        {"branch under the account without branch office", {{"BRANCHCODE", "000003"}},
         [](auto& q) {
             core::MasterRecord = testing_support::Record(records::Customer, {{"CODE", "000001"}});
             q.Label1(16).SetCaption("Acme Framing");
         },
         true},
    };
    for (const Case& c : cases) {
        // Each case starts from the design values, not from what the last one left saved.
        std::filesystem::remove(folder.prefix() + "config2.dat");
        Make(records::Quote, {Quote("00000050", "20250310", "000001", c.fields)});
        Make(records::Qserv, {testing_support::Record(records::Qserv, {{"INVNUM", "00000050"},
                                                                       {"DESCRIPTN", "Freight to the depot"}})});
        salesreports::QuoteRep q;
        OpenQuotes(q);
        // Applied after OpenQuotes so that the case has the last word over the usual ticks. Rows
        // with {} have nothing to call.
        if (c.set) c.set(q);
        ui.Click(q.Command1);
        EXPECT_EQ(Report(2).back(), c.kept ? "# 1 1 Quotes." : "# 1 0 Quotes.") << c.name;
        ui.Click(q.Command3);
    }

    // The quantity of the chosen product counts only for the quotes kept.
    Make(records::Quote, {Quote("00000050", "20250310", "000001"), Quote("00000051", "20250311", "000002")});
    // The quantities differ so that the sum tells which quotes were counted: 3 is right, while 8
    // would mean that the quote dropped by the type filter was added too.
    Make(records::Qprod,
         {testing_support::Record(records::Qprod, {{"INVNUM", "00000050"}, {"PRODCODE", "OAK-20"}, {"QTY", "   3"}}),
          testing_support::Record(records::Qprod, {{"INVNUM", "00000051"}, {"PRODCODE", "OAK-20"}, {"QTY", "   5"}})});
    std::filesystem::remove(folder.prefix() + "config2.dat");
    salesreports::QuoteRep q;
    OpenQuotes(q);
    ui.Type(q.Text1(8), "oak");
    ui.Focus(q.Text1(5));
    q.List1.SetSelected(0, false);
    q.List1.SetSelected(1, true); // drops the second customer's quote
    ui.Click(q.Command1);
    const auto lines = Report(2);
    EXPECT_EQ(lines.back(), "# 1 3 of product OAK-20   ");
}

// Quotes 10 and 11 are dated 2020 and 2030, outside the dates on the screen, and still count,
// whereas 9 and 13 have fitting dates but lie just outside the numbers. So 10, 11 and 12 give
// three.
TEST_F(QuoteReportTest, NumberRangeAndChecks) {
    Make(records::Quote, {Quote("00000009", "20250301", "000001"), Quote("00000010", "20200101", "000001"),
                          Quote("00000011", "20300101", "000001"), Quote("00000012", "20250301", "000001"),
                          Quote("00000013", "20250301", "000001")});
    salesreports::QuoteRep q;
    OpenQuotes(q);
    q.Check1(0).SetValue(ui::vbChecked);
    // Short numbers are filled up with zeros once the field is left, "10" to "00000010", as the
    // title shows. Moving the focus to Text1(5) makes the second number field be left as well.
    ui.Type(q.Text1(2), "10");
    ui.Type(q.Text1(3), "12");
    ui.Focus(q.Text1(5));
    ui.Click(q.Command1);
    const auto lines = Report(2);
    EXPECT_EQ(lines[1], "Quote Report from 00000010 to 00000012.");
    EXPECT_EQ(lines.back(), "# 1 3 Quotes.");

    struct Case {
        bool numberRange;
        std::string last, dateTo, message;
    };
    // The same screen serves both rows, so each row sets all three fields. "00000000" counts as no
    // number at all, and the date is asked for when the number range is off.
    for (const Case& c : std::vector<Case>{{true, "00000000", "31-03-2025", "Need Quote Number!"},
                                           {false, "", "", "You must specify a Valid Date!"}}) {
        q.Check1(0).SetValue(c.numberRange ? 1 : 0);
        q.Text1(3).SetText(c.last);
        q.Text1(1).SetText(c.dateTo);
        ui.ExpectMsgBox(c.message);
        ui.Click(q.Command1);
        ui.VerifyAllShown();
        // A refused run has to leave Busy clear as well, or the next click on Command1 would do
        // nothing.
        EXPECT_EQ(core::Busy, 0);
    }
}

} // namespace
} // namespace salesreports_tests
