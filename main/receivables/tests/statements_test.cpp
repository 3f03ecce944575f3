#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>

#include "core/report/screens/RepShow2.h"
#include "core/report/report_files.h"
#include "core/report/screens/report_lines.h"
#include "core/report/report_state.h"
#include "core/report/screens/viewer_canvas.h"
#include "main/receivables/screens/Custran.h"
#include "main/receivables/statements_run.h"
#include "platform/ui/testing/ui_driver.h"
#include "receivables_screen_fixture.h"
#include "records/adjust.h"
#include "records/config1.h"
#include "records/config2.h"
#include "records/custadd.h"
#include "records/invoice.h"
#include "records/reps.h"

namespace {

using namespace receivables_tests;
using receivables::StatementChoice;
using Lines = std::vector<std::string>;

std::string Invoice(const std::string& number, const std::string& date, const std::string& code,
                    double products, const std::string& branch = "", const std::string& kind = "0",
                    const std::string& unfinished = "0") {
    return testing_support::Record(records::Invoice, {{"INVNUM", number},
                                                      {"INVTYPE2", kind},
                                                      {"UNFINISHED", unfinished},
                                                      {"DATE", date},
                                                      {"CUSTCODE", code},
                                                      {"BRANCHCODE", branch},
                                                      {"ORDERNUM", "PO" + number.substr(6)},
                                                      {"PRODTOTAL", Money(products, 8)},
                                                      {"GST", Money(products / 10, 8)}});
}

std::string Adjustment(const std::string& number, const std::string& date, const std::string& code,
                       double total) {
    return testing_support::Record(records::Adjust, {{"CUSTCODE", code},
                                                     {"DATE", date},
                                                     {"TOTAL", Money(total)},
                                                     {"DETAILS", "Adjustment " + number.substr(6)},
                                                     {"NUMBER", number}});
}

std::string ReceiptRow(const std::string& number, const std::string& date, const std::string& code,
                       double paid) {
    return testing_support::Record(records::Receipt, {{"RECEIPTNUM", number},
                                                      {"DATE", date},
                                                      {"CUSTCODE", code},
                                                      {"PAID90", Money(0, 8)},
                                                      {"PAID60", Money(0, 8)},
                                                      {"PAID30", Money(0, 8)},
                                                      {"PAIDCUR", Money(paid, 8)},
                                                      {"DETAILS", "Cheque"},
                                                      {"REFERENCE", "R1"}});
}

// H (000001) the head office of branch B (000002); P (000003) a plain trade customer.
class Statements : public ReceivablesTest {
  protected:
    void SetUp() override {
        ReceivablesTest::SetUp();
        MakeTable(records::Customer, {CustomerRow("000001", "HEAD", "Head Office Frames", {100, 0, 0, 0},
                                                  {{"EMAIL", "h@frames.example"}}),
                                      CustomerRow("000002", "BRANCH", "Branch Frames", {0, 50, 0, 0},
                                                  {{"HEADOFFICE", "000001"}, {"EMAIL", "b@x"}}),
                                      CustomerRow("000003", "PLAIN", "Plain Trade", {0, 0, 0, 0},
                                                  {{"TRADE", "T"}, {"CUSTTYPE", "02"}, {"REPCODE", "  7"}})});
        MakeTable(records::CustAdd,
                  {testing_support::Record(
                      records::CustAdd,
                      {{"CODE", "000003"}, {"ACCEMAIL", "accounts@plain.example"}, {"EMAILSTMT", "1"}})});
        MakeTable(records::Reps);
        MakeTable(records::Adjust, {Adjustment("00000001", "20240305", "000001", -11),
                                    Adjustment("00000002", "20240310", "000001", 0),
                                    Adjustment("00000003", "20240201", "000001", 40),
                                    Adjustment("00000004", "20240310", "000002", 5)});
        MakeTable(records::Invoice, {Invoice("00000101", "20240310", "000001", 100),
                                     Invoice("00000102", "20240301", "000001", 200, "000002"),
                                     Invoice("00000103", "20240311", "000001", 1000, "", "1"),
                                     Invoice("00000104", "20240312", "000001", 1000, "", "0", "1"),
                                     Invoice("00000105", "20240401", "000001", 1000)});
        MakeTable(records::Receipt, {ReceiptRow("00000201", "20240310", "000001", 60),
                                     ReceiptRow("00000202", "20240331", "000001", 10)});
        core::OpenTable("customer", 1, "CODE", 1);
        core::TakeTag(1, "SEARCHKEY", 21);
        core::OpenTable("CustAdd", 12, "CODE", 12);
        core::OpenTable("reps", 2, "CODE", 2);
        core::OpenTable("Adjust", 3, "CODE", 3);
        core::OpenTable("invoice", 4, "CODE", 4);
        core::OpenTable("receipt", 5, "CODE", 5);
        core::DocumentKind = 0;
        choice.dateFrom = "01-03-2024";
        choice.dateTo = "31-03-2024";
    }
    Lines Run(std::optional<std::size_t> holdAfter = std::nullopt) {
        EXPECT_EQ(core::OpenReportFile(9), 0);
        receivables::WriteStatements(choice, [](const std::string&) {}, holdAfter);
        core::ReportOutput().Close();
        std::ifstream in(core::ReportFileName(9), std::ios::binary);
        Lines lines;
        std::string line;
        while (std::getline(in, line)) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            lines.push_back(line);
        }
        return lines;
    }
    static std::string Line(const std::string& date, const std::string& kind, const std::string& number,
                            double cr, double dr, bool credit, double balance, const std::string& details) {
        const std::string blank(12, ' ');
        return " " + date + kind + number + " " + (credit ? core::FormatMoney(cr, 12) : blank) +
               (credit ? blank : core::FormatMoney(dr, 12)) + core::FormatMoney(balance, 12) + " " + details;
    }
    StatementChoice choice;
};

TEST(StyledReportLine, BuildsTheLineTheReportReaderTakesForStyledText) {
    EXPECT_EQ(core::StyledReportLine(true, true, 14, 6, "Acme"), "`bi1406Acme");
    EXPECT_EQ(core::StyledReportLine(false, false, 8, 15, "x"), "`  0815x");
    EXPECT_EQ(core::LineDirectiveOf(core::StyledReportLine(true, false, 14, 30, "STATEMENT")),
              core::LineDirective::StyledLine);
}

TEST_F(Statements, TheHeadOfficesListingMergesItsTransactionsByDate) {
    choice.mode = StatementChoice::Mode::One;
    choice.firstKey = "HEAD      ";
    const Lines lines = Run();
    const Lines expected = {
        " 8 94  210 13 3 17 8 2612 3812 5012 6233",
        "STATEMENT 01-03-2024 to 31-03-2024.",
        "# 1   ",
        core::PadRight(" Date       Typ Number           Cr           Dr      Balance    Order Num", 94),
        "",
        "`  1006Period from 01-03-2024 to 31-03-2024",
        "",
        "`b 1015" + core::PadRight("Head Office Frames", 32) + "          Code:000001",
        core::PadRight(" Date       Typ Number           Cr           Dr      Balance    Order Num", 94),
        " Br Forward" + std::string(38, ' ') + core::FormatMoney(40, 12),
        Line("01-03-2024", " INV ", "00000102", 0, 220, false, 260, core::PadRight("PO02", 32)),
        Line("05-03-2024", " ADJ ", "00000001", 11, 0, true, 249, core::PadRight("Adjustment 01", 32)),
        Line("10-03-2024", " ADJ ", "00000002", 0, 0, false, 249, core::PadRight("Adjustment 02", 32)),
        Line("10-03-2024", " INV ", "00000101", 0, 110, false, 359, core::PadRight("PO01", 32)),
        Line("10-03-2024", " REC ", "00000201", 60, 0, true, 299, core::PadRight("Cheque", 26) + "    R1"),
        Line("31-03-2024", " REC ", "00000202", 10, 0, true, 289, core::PadRight("Cheque", 26) + "    R1"),
        "# 1" + std::string(135, '_'),
    };
    EXPECT_EQ(lines, expected) << "a one-customer run ends without a directive";
}

// The order number column reaches the page's edge: a receipt's details and reference, an
// adjustment's details and an invoice's order number are shown whole from where the order
// numbers begin, under the heading "Order Num" in its place.
TEST_F(Statements, TheViewerShowsEveryReferenceWholeUnderOrderNum) {
    choice.mode = StatementChoice::Mode::One;
    choice.firstKey = "HEAD      ";
    core::CloseTable(5, {5});
    MakeTable(records::Receipt,
              {testing_support::Record(records::Receipt, {{"RECEIPTNUM", "00000201"},
                                                          {"DATE", "20240310"},
                                                          {"CUSTCODE", "000001"},
                                                          {"PAIDCUR", Money(60, 8)},
                                                          {"DETAILS", "Cheque 004711 Westpac Hobart"},
                                                          {"REFERENCE", "R1"}})});
    core::OpenTable("receipt", 5, "CODE", 5);
    Run();
    core::ReportNumber = 9;
    core::ReportFontSize = 8;
    core::IndexReportFile();
    ui::testing::UiDriver ui;
    core::RepShow2 viewer;
    ui.Open(viewer);
    const int c = core::CharacterCell(static_cast<int>(viewer.Canvas().printableWidth()), 94);
    auto at = [&](const std::string& text) {
        for (const print::DrawCall& call : viewer.Canvas().Page())
            if (call.text == text) return static_cast<int>(call.x / c);
        return -1;
    };
    EXPECT_EQ(at("Order Num" + std::string(20, ' ')), 66);
    EXPECT_EQ(at(core::PadRight("Cheque 004711 Westpac Hobart", 26) + "    R1"), 63);
    EXPECT_EQ(at(core::PadRight("Adjustment 01", 32)), 63);
    EXPECT_EQ(at(core::PadRight("PO01", 32)), 63);
    ui.Click(viewer.Command8);
}

TEST_F(Statements, BranchesTakeTheirInvoicesOnlyUnderUseBranchOffice) {
    choice.mode = StatementChoice::Mode::One;
    choice.firstKey = "BRANCH    ";
    Lines lines = Run();
    ASSERT_EQ(lines.size(), 12u);
    EXPECT_EQ(lines[9], " Br Forward" + std::string(38, ' ') + core::FormatMoney(0, 12));
    EXPECT_EQ(lines[10].substr(0, 25), " 10-03-2024 ADJ 00000004 ") << "no invoice without the option";
    choice.useBranch = true;
    lines = Run();
    ASSERT_EQ(lines.size(), 13u);
    EXPECT_EQ(lines[10].substr(0, 25), " 01-03-2024 INV 00000102 ");
    EXPECT_EQ(lines[11].substr(49, 12), core::FormatMoney(225, 12));
    // ... and the head office no longer lists it.
    choice.firstKey = "HEAD      ";
    lines = Run();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.find("00000102") != std::string::npos; }),
              0);
}

// The customers a run lists, by the code in their bold name line.
std::vector<std::string> ListedCodes(const Lines& lines) {
    std::vector<std::string> codes;
    for (const std::string& l : lines)
        if (l.rfind("`b 1015", 0) == 0) codes.push_back(l.substr(l.size() - 6));
    return codes;
}

// A run over many customers reads the transaction tables once and holds them instead of seeking
// them customer by customer: held from the first customer, from the second, or never, every
// listing and statement has the same lines. The tables add to the fixture's records stored out of
// date order, deleted records (the tags leave them out), a blank date, records either side of the
// period's start and the branch's own records; PLAIN has none.
TEST_F(Statements, HeldTablesGiveTheLinesOfSeeksCustomerByCustomer) {
    auto deleted = [](std::string r) {
        r[0] = '*';
        return r;
    };
    core::CloseTable(3);
    core::CloseTable(4);
    core::CloseTable(5);
    MakeTable(records::Adjust, {Adjustment("00000001", "20240305", "000001", -11),
                                deleted(Adjustment("00000009", "20240305", "000001", 99)),
                                Adjustment("00000002", "20240310", "000001", 0),
                                Adjustment("00000003", "20240201", "000001", 40),
                                Adjustment("00000004", "20240310", "000002", 5),
                                Adjustment("00000005", "        ", "000002", 2.5),
                                Adjustment("00000006", "20240229", "000002", 1.25)});
    MakeTable(records::Invoice, {Invoice("00000105", "20240401", "000001", 1000),
                                 Invoice("00000101", "20240310", "000001", 100),
                                 Invoice("00000102", "20240301", "000001", 200, "000002"),
                                 deleted(Invoice("00000106", "20240302", "000001", 7000)),
                                 Invoice("00000103", "20240311", "000001", 1000, "", "1"),
                                 Invoice("00000104", "20240312", "000001", 1000, "", "0", "1"),
                                 Invoice("00000107", "20240228", "000001", 30, "000002"),
                                 Invoice("00000108", "20240310", "000001", 3),
                                 Invoice("00000109", "20240331", "000002", 44)});
    MakeTable(records::Receipt, {ReceiptRow("00000202", "20240331", "000001", 10),
                                 ReceiptRow("00000201", "20240310", "000001", 60),
                                 deleted(ReceiptRow("00000203", "20240315", "000002", 600)),
                                 ReceiptRow("00000204", "20240115", "000002", 8),
                                 ReceiptRow("00000205", "20240310", "000001", 6)});
    core::OpenTable("Adjust", 3, "CODE", 3);
    core::OpenTable("invoice", 4, "CODE", 4);
    core::OpenTable("receipt", 5, "CODE", 5);

    const struct {
        const char* what;
        std::function<void(StatementChoice&)> set;
    } cases[] = {
        {"every customer", [](StatementChoice&) {}},
        {"under the branch office", [](StatementChoice& c) { c.useBranch = true; }},
        {"as statements",
         [](StatementChoice& c) {
             c.statement = c.remittance = c.ageAnalysis = true;
             c.useBranch = true;
         }},
        {"a range by name",
         [](StatementChoice& c) {
             c.mode = StatementChoice::Mode::Range;
             c.firstKey = "BRANCH    ";
             c.lastKey = "PLAIN     ";
         }},
        {"a period after the first records",
         [](StatementChoice& c) {
             c.dateFrom = "10-03-2024";
             c.dateTo = "15-03-2024";
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        choice = StatementChoice{};
        choice.dateFrom = "01-03-2024";
        choice.dateTo = "31-03-2024";
        c.set(choice);
        const Lines sought = Run(SIZE_MAX);
        ASSERT_EQ(std::count_if(sought.begin(), sought.end(),
                                [](const std::string& l) { return l.find("          Code:00000") != std::string::npos; }),
                  3);
        EXPECT_EQ(Run(0), sought);
        EXPECT_EQ(Run(1), sought);
    }
    // Not an empty comparison: the branch brings its records before the period forward, and under
    // the branch office the head office's invoice naming it too.
    auto broughtForward = [this](double amount) {
        const Lines lines = Run(0);
        return std::count(lines.begin(), lines.end(), " Br Forward" + std::string(38, ' ') + core::FormatMoney(amount, 12));
    };
    choice = StatementChoice{};
    choice.dateFrom = "01-03-2024";
    choice.dateTo = "31-03-2024";
    EXPECT_EQ(broughtForward(2.5 + 1.25 - 8), 1);
    choice.useBranch = true;
    EXPECT_EQ(broughtForward(2.5 + 1.25 + 33 - 8), 1);
}

TEST_F(Statements, RangesRunInTheirOrderAndAPeriodStartingAfterItsEndListsNothing) {
    choice.mode = StatementChoice::Mode::Range;
    choice.firstKey = "BRANCH    ";
    choice.lastKey = "HEAD      ";
    EXPECT_EQ(ListedCodes(Run()), (std::vector<std::string>{"000002", "000001"})) << "by name";
    choice.byCode = true;
    choice.firstCode = "000002";
    choice.lastKey = "PLAIN     ";
    EXPECT_EQ(ListedCodes(Run()), (std::vector<std::string>{"000002", "000003"})) << "by code";
    // A last customer before the first: on to the end of the table.
    choice.firstCode = "000002";
    choice.lastKey = "HEAD      ";
    choice.byCode = false;
    choice.firstKey = "HEAD      ";
    choice.lastKey = "BRANCH    ";
    EXPECT_EQ(ListedCodes(Run()), (std::vector<std::string>{"000001", "000003"}));
    choice.mode = StatementChoice::Mode::All;
    EXPECT_EQ(ListedCodes(Run()), (std::vector<std::string>{"000002", "000001", "000003"}));

    choice.mode = StatementChoice::Mode::One;
    choice.firstKey = "HEAD      ";
    choice.dateFrom = "11-03-2024";
    choice.dateTo = "01-03-2024";
    const Lines lines = Run();
    ASSERT_EQ(lines.size(), 11u);
    // Before 11-03: the February adjustment, both March invoices and the three adjustments and
    // the receipt up to the 10th.
    EXPECT_EQ(lines[9], " Br Forward" + std::string(38, ' ') + core::FormatMoney(299, 12));
    EXPECT_EQ(lines[10], "# 1" + std::string(135, '_'));
}

TEST_F(Statements, TheTestsLeaveCustomersOut) {
    const std::string head =
        CustomerRow("000001", "HEAD", "H", {0, 50, 0, 0}, {{"EMAIL", "h@frames.example"}});
    const std::string branch = CustomerRow("000002", "BRANCH", "B", {0, 0, 0, 0}, {{"HEADOFFICE", "000001"}});
    const std::string plain = CustomerRow("000003", "PLAIN", "P", {-5, 0, 0, 0},
                                          {{"TRADE", "T"}, {"CUSTTYPE", "02"}, {"REPCODE", "  7"}});
    struct Case {
        const char* what;
        std::function<void(StatementChoice&)> set;
        bool head, branch, plain;
    } cases[] = {
        {"nothing", [](StatementChoice&) {}, true, true, true},
        {"trade only", [](StatementChoice& c) { c.tradeOnly = true; }, false, false, true},
        {"wholesale only", [](StatementChoice& c) { c.wholesaleOnly = true; }, true, true, false},
        {"type 2",
         [](StatementChoice& c) {
             c.lists.anyType = false;
             c.lists.typeSelected = {false, false, true};
         },
         false, false, true},
        {"type 1 only",
         [](StatementChoice& c) {
             c.lists.anyType = false;
             c.lists.typeSelected = {false, true};
         },
         false, false, false},
        {"rep 7",
         [](StatementChoice& c) {
             c.lists.anyRep = false;
             c.lists.repsSelected = {7};
         },
         false, false, true},
        {"current or older", [](StatementChoice& c) { c.ageOption = 1; }, false, false, true},
        {"30 days or older", [](StatementChoice& c) { c.ageOption = 2; }, true, false, true},
        {"90 days or older", [](StatementChoice& c) { c.ageOption = 4; }, true, false, true},
        {"minimum 0", [](StatementChoice& c) { c.minimumCheck = true; }, true, true, false},
        {"no branches", [](StatementChoice& c) { c.noBranches = true; }, true, false, true},
        {"pdf", [](StatementChoice& c) { c.pdf = true; }, true, false, false},
        {"pdf, ticked only", [](StatementChoice& c) { c.pdf = c.emailTickedOnly = true; }, false, false,
         true},
        {"pdf, either", [](StatementChoice& c) { c.pdf = c.eitherEmail = true; }, true, false, true},
    };
    for (const Case& c : cases) {
        StatementChoice ch;
        c.set(ch);
        EXPECT_EQ(receivables::StatementSelects(ch, head), c.head) << c.what;
        EXPECT_EQ(receivables::StatementSelects(ch, branch), c.branch) << c.what;
        EXPECT_EQ(receivables::StatementSelects(ch, plain), c.plain) << c.what;
    }
    StatementChoice ch;
    ch.pdf = ch.accountEmailOnly = true;
    EXPECT_TRUE(receivables::StatementSelects(ch, plain));
    EXPECT_EQ(core::EmailAddress, "accounts@plain.example");
    std::string longAddress = head;
    records::SetCustomerEmail(longAddress, "accounts.dept@harbour-framing-company.com.au");
    ch = {};
    ch.pdf = true;
    EXPECT_TRUE(receivables::StatementSelects(ch, longAddress));
    EXPECT_EQ(core::EmailAddress, "accounts.dept@harbour-framing-company.com.au") << "EMAIL and EMAIL2";
}

TEST_F(Statements, AStatementAsPdfCarriesItsLinesForEachSelectedCustomer) {
    core::ConfigRecord1 = records::BusinessDetails.blankRecord();
    records::BusinessDetails.set(core::ConfigRecord1, "BusinessName", "Acme Frames");
    choice.statement = choice.pdf = choice.remittance = true;
    choice.emailText = "Hello";
    const Lines lines = Run();
    // Only the head office has a usable address.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "PDFinstructions"), 1);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "EndDoc"), 1);
    EXPECT_EQ(lines[5], "#_ email h@frames.example _#");
    EXPECT_EQ(lines[4 + 31], "`bi1406" + core::PadRight("Acme Frames", 32))
        << "the letterhead after the block";
    EXPECT_EQ(lines.back(), "EndDoc");
    EXPECT_EQ(lines[lines.size() - 2], "`b 1210Balance Owing  $289.00" + std::string(50, ' ') +
                                           "Amount Remitted $...................");
}

TEST_F(Statements, APickIntoTheLastCustomerBoxEndsTheRangeThere) {
    core::CloseAllTables();
    // A second "HEAD" key, so that typing it offers a list to pick from.
    MakeTable(records::Customer,
              {CustomerRow("000001", "HEAD", "Head Office Frames", {100, 0, 0, 0}),
               CustomerRow("000002", "BRANCH", "Branch Frames", {0, 50, 0, 0}, {{"HEADOFFICE", "000001"}}),
               CustomerRow("000003", "PLAIN", "Plain Trade"),
               CustomerRow("000004", "HEADLAND", "Headland Gallery", {0, 0, 0, 0})});
    ui::testing::UiDriver ui;
    receivables::Custran f;
    ui.Open(f);
    ui.Type(f.Text1(0), "B"); // the one match is taken at once
    EXPECT_EQ(f.Text1(0).Text(), "BRANCH    ");
    ui.Type(f.Text1(4), "HEAD");
    ASSERT_TRUE(f.List2(1).Visible());
    ASSERT_EQ(f.List2(1).ListCount(), 2);
    EXPECT_FALSE(f.List2(0).Visible());
    ui.Pick(f.List2(1), 0);
    EXPECT_EQ(f.Text1(4).Text(), "HEAD      ");
    EXPECT_EQ(f.Label1(5).Caption(), "000001 " + core::PadRight("Head Office Frames", 32));
    EXPECT_EQ(f.Label1(38).Caption(), "000002 " + core::PadRight("Branch Frames", 32)) << "the first box's";
    EXPECT_FALSE(f.List2(1).Visible());
    EXPECT_TRUE(f.Text1(1).HasFocus());

    ui.Type(f.Text1(1), "1/3/24");
    ui.Type(f.Text1(2), "31/3/24");
    ui.Click(f.Option3(1));
    ui.Click(f.Command1);
    EXPECT_EQ(ListedCodes(folder.readLines("abreport9.fil")), (std::vector<std::string>{"000002", "000001"}))
        << "by name from BRANCH, stopping after HEAD";

    // Ctrl and a letter take the list's entry of that letter.
    ui.Type(f.Text1(4), "HEAD");
    ASSERT_TRUE(f.List2(1).Visible());
    ui.PressKey(ui::vbKeyControl);
    ui.PressKey(ui::vbKeyB);
    EXPECT_EQ(f.Text1(4).Text(), "HEADLAND  ");
    EXPECT_EQ(f.Label1(5).Caption(), "000004 " + core::PadRight("Headland Gallery", 32));
    ui.Click(f.Command1);
    EXPECT_EQ(ListedCodes(folder.readLines("abreport9.fil")),
              (std::vector<std::string>{"000002", "000001", "000004"}));
    ui.Click(f.Command3);
}

// "&Display Report" shows the screen's own report: before one was produced it says so and opens
// nothing, leaving the user's other reports as they were; once produced, the viewer shows a
// balance of 0.00 as the figure it is.
TEST_F(Statements, DisplayTakesItsOwnReportAndShowsANoughtBalance) {
    core::CloseAllTables();
    core::ReportNumber = 7;
    folder.writeFile("abreport7.fil", " 8 90\r\nJobs\r\n\r\n\r\n");
    ui::testing::UiDriver ui;
    receivables::Custran f;
    ui.Open(f);
    for (int output : {2, 1}) {
        ui.Click(f.Option1(output));
        ui.ExpectMsgBox("You must produce a report before it can be printed!!");
        ui.Click(f.Command2);
        ui.VerifyAllShown();
    }
    EXPECT_EQ(folder.readFile("abreport7.fil"), " 8 90\r\nJobs\r\n\r\n\r\n");
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "abreport9.fil"));

    ui.Click(f.Option1(2));
    ui.Type(f.Text1(0), "B");
    ui.Type(f.Text1(1), "1/3/24");
    ui.Type(f.Text1(2), "31/3/24");
    ui.Click(f.Command1);
    const Lines lines = folder.readLines("abreport9.fil");
    ASSERT_TRUE(std::find(lines.begin(), lines.end(), " Br Forward" + std::string(38, ' ') + core::FormatMoney(0, 12)) !=
                lines.end());
    ui.ExpectModal("RepShow2", [&ui](ui::Form& form) {
        auto& viewer = static_cast<core::RepShow2&>(form);
        const int c = core::CharacterCell(static_cast<int>(viewer.Canvas().printableWidth()), 94);
        int noughtAt = -1;
        for (const print::DrawCall& call : viewer.Canvas().Page())
            if (call.text == "0.00") noughtAt = static_cast<int>(call.x / c);
        // Drawn right-aligned to the end of the Balance column (positions 50-61).
        EXPECT_GE(noughtAt, 58);
        EXPECT_LE(noughtAt, 61);
        ui.Click(viewer.Command8);
    });
    ui.Click(f.Command2);
    ui.VerifyAllShown();
    ui.Click(f.Command3);
}

TEST_F(Statements, TheScreenKeepsItsSettingsAndRefusesToCloseWhileRunning) {
    core::CloseAllTables();
    folder.writeFile("ctype.dat", core::PadRight("Framers", 20) + core::PadRight("Galleries", 20));
    ui::testing::UiDriver ui;
    {
        receivables::Custran f;
        ui.Open(f);
        EXPECT_EQ(f.List1(2).ListCount(), 3);
        EXPECT_TRUE(f.List1(2).Selected(0));
        // Nothing kept yet: each option group on its first option.
        for (int i = 0; i <= 4; ++i)
            EXPECT_EQ(f.Option2(i).Value(), i == 0) << "Option2(" << i << ")";
        EXPECT_TRUE(f.Option3(0).Value());
        EXPECT_FALSE(f.Option3(1).Value());
        ui.Type(f.Text1(0), "HEAD");
        ui.Type(f.Text1(1), "1/3/24");
        ui.Type(f.Text1(2), "31/3/24");
        ui.Type(f.Text1(5), "250");
        ui.Click(f.Check1(7));
        ui.Click(f.Option2(2));
        ui.Click(f.Option3(1));
        ui.Screenshot(f, "/tmp/custran.png");
        ui.Click(f.Command1);
        EXPECT_EQ(folder.readLines("abreport9.fil").back(), "`b 1210Balance Owing  $289.00" +
                                                                std::string(50, ' ') +
                                                                "Amount Remitted $...................");
        ui.Click(f.Check1(3));
        core::Busy = 1;
        ui.CloseWindow(f);
        EXPECT_TRUE(f.IsLoaded());
        core::Busy = 0;
        ui.Click(f.Command3);
    }
    const std::string s = folder.readFile("config2.dat").substr(7 * 128, 128);
    EXPECT_EQ(s.substr(0, 40), "HEAD      01-03-202431-03-2024          ");
    EXPECT_EQ(s.substr(49, 11), "000 0001000") << "Check1(3) is not kept";
    EXPECT_EQ(s.substr(69, 5), "00100");
    EXPECT_EQ(s.substr(76, 2), "01");
    EXPECT_EQ(s.substr(79, 14), "          250 ");
    receivables::Custran again;
    ui.Open(again);
    EXPECT_EQ(again.Text1(1).Text(), "01-03-2024");
    EXPECT_TRUE(again.Option2(2).Value());
    EXPECT_TRUE(again.Option3(1).Value());
    EXPECT_FALSE(ui::Ticked(again.Check1(3)));
    EXPECT_TRUE(ui::Ticked(again.Check1(7)));
    EXPECT_EQ(again.Text1(5).Text(), "250 ");
    ui.Click(again.Command3);
}

} // namespace
