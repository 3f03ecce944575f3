/*
 * Runs the sales analysis over the fixture's ledger and checks the files it leaves, either line by
 * line or against golden files. A typical test changes some fields of a PlainSelection, calls
 * ProduceSalesAnalysis and reads Body; a further run writes report 11 anew, so results are read
 * before the next call. A chosen customer or product travels outside the selection, in
 * core::MasterRecord and core::WorkRecord, and core::Busy both guards against a second run and
 * carries the request to stop. The last two tests cover the automatic passes, which write files of
 * their own, and their activation as report 11.
 */
#include "main/ledger/sales_analysis.h"

#include <filesystem>

#include "core/table_access.h"
#include "platform/ui/testing/ui_driver.h"
#include "main/ledger/screens/ledger_report_runs.h"
#include "sales_analysis_fixture.h"
#include "testing/golden.h"

namespace {

using ledger_tests::PlainSelection;

// The "# 1" in front belongs to the report file; the TAB file has the same 135 underscores without
// it.
const std::string kRule = "# 1" + std::string(135, '_');
// Comes after the totals when a counted invoice has a flat discount, here the 12.50 of invoice
// 103. Tests that count body lines must allow for it: with the note three lines follow the
// products, without it two.
const std::string kFlatNote = "# 5At least one invoice in this report has a flat discount which is not "
                              "applicable to a specific product.";

class SalesAnalysis : public ledger_tests::SalesAnalysisTest {
  protected:
    // Directory and name are joined as they are, so LEDGER_GOLDEN_DIR has to end with a separator.
    std::string Golden(const std::string& name) { return std::string(LEDGER_GOLDEN_DIR) + name; }
    // The 47 blanks stand where a product line has its code and description, which keeps the
    // totals under their columns. The margin is worked out from the sums, for example 180.5 - 6 -
    // 71.65 = 102.85.
    std::string Totals(double q, double a, double d, double g, double c) {
        return std::string(47, ' ') + Amounts(q, a, d, g) + core::FormatMoney(c, 11) +
               core::FormatMoney(a - d - c, 9);
    }
    // Holds the message boxes a test announces with ExpectMsgBox before the run and confirms with
    // VerifyAllShown after it.
    ui::testing::UiDriver ui;
};

TEST_F(SalesAnalysis, StandardReportSumsEachProductOverTheCountedInvoices) {
    PlainSelection s;
    ledger::ProduceSalesAnalysis(s);
    testing_support::ExpectGoldenFile(Golden("sales_analysis_standard.fil"),
                                      folder.readFile("abreport11.fil"));
    const std::vector<std::string> lines = Report();
    // Four header lines, three products, the rule, the totals and the note on flat discounts.
    // ZNOSALE has no sale and so no line.
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_EQ(lines[0], " 7130  2 9 1532 4811 5911 7011 8111 92111031111410");
    EXPECT_EQ(lines[1], "Sales Analysis 01-03-2024 to 15-03-2024.");
    EXPECT_EQ(lines[2],
              "# 1  Invoices: Standard  Consignment  Proforma  Unfinished  Wholesale  Trade  Finished    ");
    EXPECT_EQ(lines[3], " Code         Description" + std::string(25, ' ') +
                            "Quantity  Amount ex    Nett Ex     G.S.T. Amount inc       Cost    Margin ");
    // For GLASS2, invoice 101 gives 30 less 3 and 105 gives 60: net 87, GST at 10 % 8.70, cost 3 x
    // 12 = 36. For OAK20, 101 takes 2 off and 102 takes 1, so 70 becomes 67 with GST 6.70. PINE15
    // is 5 x 4 + 0.1 x 5 = 20.50, at a cost of 5.1 x 1.5 = 7.65.
    EXPECT_EQ(Body(), (std::vector<std::string>{
                          // "10%" takes 3.00 off invoice 101's line; 105 has no discount.
                          ProductLine("GLASS2", "Glass 2mm", 3, 90, 3, 8.7, 36),
                          // "10%" and "%10" alike; the flat 12.50 and the "0" take nothing off.
                          ProductLine("OAK20", "Oak frame 20mm", 7, 70, 3, 6.7, 28),
                          ProductLine("PINE15", "Pine frame 15mm", 5.1, 20.5, 0, 2.05, 7.65),
                          kRule,
                          Totals(15.1, 180.5, 6, 17.45, 71.65),
                          kFlatNote,
                      }));
    EXPECT_EQ(core::Busy, 0);
    EXPECT_EQ(core::ReportNumber, 11);
    EXPECT_EQ(s.displayFocused, 1);
    // ZNOSALE is the last product in code order, so its description here shows that progress is
    // reported for a product even when it gets no line.
    EXPECT_EQ(s.progress.back(), core::PadRight("Never sold", 32));
    EXPECT_TRUE(std::filesystem::exists(core::PageIndexName(11)));
    // A manual run writes no TAB file.
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "SalesMonth.tab"));
}

// Checks that products come in code order and, within a product, invoices in number order. Invoice
// 105 shows ALPHA although it names a branch, since "Use Branch Office" is off. The totals equal
// those of the standard report but have no cost or margin column.
TEST_F(SalesAnalysis, InvoiceListLinesPerProductAndInvoice) {
    PlainSelection s;
    s.invoiceList = true;
    ledger::ProduceSalesAnalysis(s);
    EXPECT_EQ(Report()[3], " Code         Description" + std::string(25, ' ') +
                               "Quantity  Amount ex    Nett Ex     G.S.T. Amount inc   Invoice#  Customer ");
    EXPECT_EQ(Body(), (std::vector<std::string>{
                          ListLine("GLASS2", "Glass 2mm", 1, 30, 3, 2.7, "00000101", "ALPHA"),
                          ListLine("GLASS2", "Glass 2mm", 2, 60, 0, 6, "00000105", "ALPHA"),
                          ListLine("OAK20", "Oak frame 20mm", 2, 20, 2, 1.8, "00000101", "ALPHA"),
                          ListLine("OAK20", "Oak frame 20mm", 1, 10, 1, 0.9, "00000102", "BETA"),
                          // The customer of 103 is not stored.
                          ListLine("OAK20", "Oak frame 20mm", 3, 30, 0, 3, "00000103", ""),
                          ListLine("OAK20", "Oak frame 20mm", 1, 10, 0, 1, "00000106", "GAMMA"),
                          // 103's 0.1 of pine is counted but not listed.
                          ListLine("PINE15", "Pine frame 15mm", 5, 20, 0, 2, "00000104", "ALPHA"),
                          kRule,
                          std::string(47, ' ') + Amounts(15.1, 180.5, 6, 17.45),
                          kFlatNote,
                      }));

    // "Show if No Quantity": a line for every product and counted invoice.
    s.checks[10] = 1;
    ledger::ProduceSalesAnalysis(s);
    testing_support::ExpectGoldenFile(Golden("sales_analysis_list.fil"), folder.readFile("abreport11.fil"));
    const std::vector<std::string> body = Body();
    ASSERT_EQ(body.size(), 4u * 6 + 3);
    EXPECT_EQ(body[23], ListLine("ZNOSALE", "Never sold", 0, 0, 0, 0, "00000106", "GAMMA"));
    EXPECT_EQ(body[24], kRule);
}

// The lines come to each product in the order of the product tag (code, invoice number, record),
// however they lie in the file: an invoice's lines stored apart, invoices stored out of order and
// a deleted line (which the tag keeps out) all count as the tag gives them.
TEST_F(SalesAnalysis, LinesStoredOutOfOrderCountAsTheTagOrdersThem) {
    // The tables are open from SetUp, so they are closed before the invoice lines are replaced and
    // opened again afterwards.
    core::CloseAllTables();
    std::string deleted = ledger_tests::SalesLine("00000102", "OAK20", "4", 10);
    // An asterisk in the first byte marks a dBASE record as deleted. If this line were counted,
    // OAK20 would come to 12.50 instead of 8.50.
    deleted[0] = '*';
    Make(records::Invprod, {
                               ledger_tests::SalesLine("00000106", "OAK20", "1", 10),
                               ledger_tests::SalesLine("00000105", "GLASS2", "2", 30),
                               ledger_tests::SalesLine("00000101", "OAK20", "2", 10),
                               deleted,
                               ledger_tests::SalesLine("00000104", "PINE15", "5", 4),
                               ledger_tests::SalesLine("00000103", "PINE15", "0.1", 5),
                               ledger_tests::SalesLine("00000103", "OAK20", "3", 10),
                               ledger_tests::SalesLine("00000102", "OAK20", "1", 10),
                               ledger_tests::SalesLine("00000101", "GLASS2", "1", 30),
                               ledger_tests::SalesLine("00000110", "GLASS2", "1", 30),
                               ledger_tests::SalesLine("00000101", "OAK20", "1.5", 12),
                           });
    ledger::OpenSalesAnalysisTables();
    PlainSelection s;
    ledger::ProduceSalesAnalysis(s);
    // The lines are spelled out here, so column positions are checked without the help of
    // ProductLine. For OAK20 the quantity is 2 + 1.5 + 1 + 3 + 1 = 8.5 and the amount 20 + 18 + 10
    // + 30 + 10 = 88. Ten per cent of 101's 38 and of 102's 10 makes 4.80, leaving 83.20 net, 8.32
    // GST and, after a cost of 34, a margin of 49.20.
    EXPECT_EQ(Body(), (std::vector<std::string>{
        " GLASS2       Glass 2mm                               3.00      90.00      87.00       8.70      95.70      36.00    51.00",
        " OAK20        Oak frame 20mm                          8.50      88.00      83.20       8.32      91.52      34.00    49.20",
        " PINE15       Pine frame 15mm                         5.10      20.50      20.50       2.05      22.55       7.65    12.85",
        kRule,
        "                                                     16.60     198.50     190.70      19.07     209.77      77.65   113.05",
        kFlatNote,
    }));
    s.invoiceList = true;
    ledger::ProduceSalesAnalysis(s);
    // Invoice 101 has two OAK20 lines, stored third and last in the file. They must merge into one
    // list line of 3.50 and 38.00, because the list has a line per product and invoice and not per
    // stored line.
    EXPECT_EQ(Body(), (std::vector<std::string>{
        " GLASS2       Glass 2mm                               1.00      30.00      27.00       2.70      29.70  00000101 ALPHA     ",
        " GLASS2       Glass 2mm                               2.00      60.00      60.00       6.00      66.00  00000105 ALPHA     ",
        " OAK20        Oak frame 20mm                          3.50      38.00      34.20       3.42      37.62  00000101 ALPHA     ",
        " OAK20        Oak frame 20mm                          1.00      10.00       9.00       0.90       9.90  00000102 BETA      ",
        " OAK20        Oak frame 20mm                          3.00      30.00      30.00       3.00      33.00  00000103           ",
        " OAK20        Oak frame 20mm                          1.00      10.00      10.00       1.00      11.00  00000106 GAMMA     ",
        " PINE15       Pine frame 15mm                         5.00      20.00      20.00       2.00      22.00  00000104 ALPHA     ",
        kRule,
        "                                                     16.60     198.50     190.70      19.07     209.77",
        kFlatNote,
    }));
    // Box 10 adds a zero line wherever a product is not on a counted invoice, and it also brings
    // out the 0.10 of PINE15 on invoice 103. The totals must stay the same as in the run before.
    s.checks[10] = 1;
    ledger::ProduceSalesAnalysis(s);
    const std::vector<std::string> body = Body();
    EXPECT_EQ(body, (std::vector<std::string>{
        " GLASS2       Glass 2mm                               1.00      30.00      27.00       2.70      29.70  00000101 ALPHA     ",
        " GLASS2       Glass 2mm                               0.00       0.00       0.00       0.00       0.00  00000102 BETA      ",
        " GLASS2       Glass 2mm                               0.00       0.00       0.00       0.00       0.00  00000103           ",
        " GLASS2       Glass 2mm                               0.00       0.00       0.00       0.00       0.00  00000104 ALPHA     ",
        " GLASS2       Glass 2mm                               2.00      60.00      60.00       6.00      66.00  00000105 ALPHA     ",
        " GLASS2       Glass 2mm                               0.00       0.00       0.00       0.00       0.00  00000106 GAMMA     ",
        " OAK20        Oak frame 20mm                          3.50      38.00      34.20       3.42      37.62  00000101 ALPHA     ",
        " OAK20        Oak frame 20mm                          1.00      10.00       9.00       0.90       9.90  00000102 BETA      ",
        " OAK20        Oak frame 20mm                          3.00      30.00      30.00       3.00      33.00  00000103           ",
        " OAK20        Oak frame 20mm                          0.00       0.00       0.00       0.00       0.00  00000104 ALPHA     ",
        " OAK20        Oak frame 20mm                          0.00       0.00       0.00       0.00       0.00  00000105 ALPHA     ",
        " OAK20        Oak frame 20mm                          1.00      10.00      10.00       1.00      11.00  00000106 GAMMA     ",
        " PINE15       Pine frame 15mm                         0.00       0.00       0.00       0.00       0.00  00000101 ALPHA     ",
        " PINE15       Pine frame 15mm                         0.00       0.00       0.00       0.00       0.00  00000102 BETA      ",
        " PINE15       Pine frame 15mm                         0.10       0.50       0.50       0.05       0.55  00000103           ",
        " PINE15       Pine frame 15mm                         5.00      20.00      20.00       2.00      22.00  00000104 ALPHA     ",
        " PINE15       Pine frame 15mm                         0.00       0.00       0.00       0.00       0.00  00000105 ALPHA     ",
        " PINE15       Pine frame 15mm                         0.00       0.00       0.00       0.00       0.00  00000106 GAMMA     ",
        " ZNOSALE      Never sold                              0.00       0.00       0.00       0.00       0.00  00000101 ALPHA     ",
        " ZNOSALE      Never sold                              0.00       0.00       0.00       0.00       0.00  00000102 BETA      ",
        " ZNOSALE      Never sold                              0.00       0.00       0.00       0.00       0.00  00000103           ",
        " ZNOSALE      Never sold                              0.00       0.00       0.00       0.00       0.00  00000104 ALPHA     ",
        " ZNOSALE      Never sold                              0.00       0.00       0.00       0.00       0.00  00000105 ALPHA     ",
        " ZNOSALE      Never sold                              0.00       0.00       0.00       0.00       0.00  00000106 GAMMA     ",
        kRule,
        "                                                     16.60     198.50     190.70      19.07     209.77",
        kFlatNote,
    }));
}

// Past a few thousand customers the run reads the customer table whole instead of seeking each
// code: every invoice still shows and is filtered by the record a seek on its code finds (the
// first live one of a code stored twice, none for a deleted or missing code).
TEST_F(SalesAnalysis, ManyCustomersShowTheRecordsASeekFinds) {
    core::CloseAllTables();
    // Has to stay above the point at which the run switches to reading the table whole. Below it
    // the test could still pass, but it would exercise just the seeks.
    constexpr int kCustomers = 2100;
    // Pads to six digits, so 7 becomes "000007". The number must not have more than six, or the
    // unsigned subtraction would wrap round.
    auto code = [](int i) {
        const std::string digits = std::to_string(i);
        return std::string(6 - digits.size(), '0') + digits;
    };
    // Takes the record by value, so the mark goes on the copy that is returned.
    auto deleted = [](std::string record) {
        record[0] = '*';
        return record;
    };
    std::vector<std::string> customers;
    std::vector<std::string> invoices, lines;
    // Adds an invoice with a single OAK20 line and returns its number. The numbers rise with each
    // call, "10000010" and then "10000020", so the order of the calls is also the order of the
    // report's lines. The date lies inside the default selection.
    auto invoice = [&](const std::string& customer) {
        const std::string number = "1" + code(static_cast<int>(invoices.size()) + 1).substr(0, 6) + "0";
        invoices.push_back(ledger_tests::SalesInvoice({number, "20240301", customer}));
        lines.push_back(ledger_tests::SalesLine(number, "OAK20", "1", 10));
        return number;
    };
    // What the report should show for one invoice: its number, the customer's search key (empty
    // when no live record is found), and whether it remains when type 1 alone is ticked.
    struct Expected {
        std::string number, key;
        bool typeOne;
    };
    std::vector<Expected> expected;
    // Stored last and first: codes 7 and 9 have a second record, 9's first deleted, 11's only one.
    customers.push_back(ledger_tests::SalesCustomer(code(kCustomers), "LAST", "Last", "01"));
    // The deleted record lies ahead of the live one for code 9 and differs in both key and type.
    // Taking it by mistake would show DELETED9 and would also let the invoice into the type 1
    // pass.
    customers.push_back(deleted(ledger_tests::SalesCustomer(code(9), "DELETED9", "Gone", "01")));
    // Codes divisible by 3 get type "02" and the others "01", so the type filter has something to
    // drop throughout the table. Code 11 would be type 1 by this rule, but its one record is
    // deleted.
    for (int i = 1; i < kCustomers; ++i) {
        const bool typeOne = i % 3 != 0;
        if (i == 11)
            customers.push_back(deleted(ledger_tests::SalesCustomer(code(i), "DELETED11", "Gone", "01")));
        else
            customers.push_back(ledger_tests::SalesCustomer(code(i), "K" + code(i), "Customer", typeOne ? "01" : "02"));
    }
    // The first record for code 7 has type "01" and this later one "02". If a later record
    // replaced the first, the key would be wrong and the invoice would vanish from the type 1
    // pass.
    customers.push_back(ledger_tests::SalesCustomer(code(7), "SECOND7", "Again", "02"));
    // Invoices are made from the highest code down, so invoice order runs against code order. Code
    // 2100 needs its own test for the type, because it is divisible by 3 and yet was stored as
    // "01".
    for (int i = kCustomers; i >= 1; --i) {
        const bool typeOne = i == kCustomers || (i != 11 && i % 3 != 0);
        const std::string number = invoice(code(i));
        expected.push_back({number, i == kCustomers ? "LAST" : i == 11 ? "" : "K" + code(i), typeOne});
    }
    // No customer has this code. The invoice must show with a blank key when all types are ticked
    // and drop out when type 1 is asked for.
    expected.push_back({invoice("999999"), "", false});
    Make(records::Customer, customers);
    Make(records::Invoice, invoices);
    Make(records::Invprod, lines);
    ledger::OpenSalesAnalysisTables();

    PlainSelection s;
    s.invoiceList = true;
    for (bool onlyTypeOne : {false, true}) {
        SCOPED_TRACE(onlyTypeOne);
        // The first round ticks entry 0, all types; the second ticks entry 1 alone.
        s.types = {!onlyTypeOne, onlyTypeOne, false, false};
        ledger::ProduceSalesAnalysis(s);
        std::vector<std::string> want;
        for (const Expected& e : expected)
            if (!onlyTypeOne || e.typeOne) want.push_back(ListLine("OAK20", "Oak frame 20mm", 1, 10, 0, 1, e.number, e.key));
        std::vector<std::string> body = Body();
        // The rule and the totals are the two extra lines; there is no note, as none of these
        // invoices has a discount. The size is asserted before the tail is cut off, so surplus
        // lines can't be hidden by the resize.
        ASSERT_EQ(body.size(), want.size() + 2);
        body.resize(want.size());
        EXPECT_EQ(body, want);
    }
}

// Invoice 104 is both consignment and unfinished, so clearing either box removes its 5 PINE15 at
// 4.00. The totals drop from 15.1 to 10.1 and from 180.50 to 160.50. What is left of PINE15 is the
// 0.1 on invoice 103, which gets a line just when box 10 is ticked.
TEST_F(SalesAnalysis, KindsStatesAndTheQuantityOfATenth) {
    struct Case {
        const char* what;
        std::map<int, int> changes;
        std::vector<std::string> pine; // the pine line, when written
        double totalQuantity, totalAmount;
    };
    const std::vector<std::string> pine51 = {
        ProductLine("PINE15", "Pine frame 15mm", 5.1, 20.5, 0, 2.05, 7.65)};
    const std::vector<std::string> pineTenth = {
        ProductLine("PINE15", "Pine frame 15mm", 0.1, 0.5, 0, 0.05, 0.15)};
    const Case cases[] = {
        {"consignment and unfinished", {}, pine51, 15.1, 180.5},
        // The consignment unfinished invoice needs both boxes; a tenth is no line, but counts.
        {"no consignment", {{2, 0}}, {}, 10.1, 160.5},
        {"no unfinished", {{4, 0}}, {}, 10.1, 160.5},
        {"no unfinished, show if no quantity", {{4, 0}, {10, 1}}, pineTenth, 10.1, 160.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlainSelection s;
        // The changes go over the default ticks, so a case lists just the boxes in which it
        // differs.
        for (const auto& [box, value] : c.changes)
            s.checks[box] = value;
        ledger::ProduceSalesAnalysis(s);
        std::vector<std::string> pine;
        for (const std::string& line : Body())
            if (line.rfind(" PINE15", 0) == 0) pine.push_back(line);
        EXPECT_EQ(pine, c.pine);
        const std::vector<std::string> body = Body();
        // The totals are the last line but one, because invoice 103 is counted in all four cases
        // and adds the note after them. Columns 47 to 68 hold the quantity and the amount, 11
        // characters each.
        EXPECT_EQ(body[body.size() - 2].substr(47, 22),
                  core::FormatMoney(c.totalQuantity, 11) + core::FormatMoney(c.totalAmount, 11));
    }
}

TEST_F(SalesAnalysis, CustomerTypesBranchOfficeAndAChosenCustomer) {
    PlainSelection s;
    s.invoiceList = true;
    // Type 3 only: Beta (type "00"), the missing customer and Gamma (type 1) are left out.
    s.types = {false, false, false, true};
    ledger::ProduceSalesAnalysis(s);
    std::vector<std::string> invoices;
    // Picks out the invoice lines: the rule and the note begin with "#", and the totals line is 47
    // + 55 = 102 characters long, too short to pass the length test.
    for (const std::string& line : Body())
        if (line.size() > 104 && line[0] == ' ') invoices.push_back(line.substr(104));
    // The order is by product first: GLASS2 on 101 and 105, OAK20 on 101, PINE15 on 104.
    EXPECT_EQ(invoices, (std::vector<std::string>{"00000101 ALPHA     ", "00000105 ALPHA     ",
                                                  "00000101 ALPHA     ", "00000104 ALPHA     "}));

    // "Use Branch Office": 105 is the branch's.
    s.checks[7] = 1;
    // The branch is itself of type "03", so invoice 105 passes the type filter under its branch as
    // well and keeps its place as the second GLASS2 line, now with the key NORTH.
    ledger::ProduceSalesAnalysis(s);
    EXPECT_EQ(core::CustomerCodeColumn, 30);
    EXPECT_EQ(Body()[1].substr(104), "00000105 NORTH     ");

    // The branch chosen: its invoice alone, and only through "Use Branch Office".
    core::FindRecord("000003", 1);
    // The run takes the chosen customer from MasterRecord, so the record found by its code is
    // copied there, and the label must not begin with ">".
    core::MasterRecord = core::RecordBuffer;
    s.customerLabel = core::PadRight("Beta North Branch", 32);
    s.types = {true, false, false, false};
    ledger::ProduceSalesAnalysis(s);
    // One product line, the rule and the totals.
    EXPECT_EQ(Body().size(), 3u);
    EXPECT_EQ(Body()[0].substr(104), "00000105 NORTH     ");
    s.checks[7] = 0;
    ledger::ProduceSalesAnalysis(s);
    // With the box cleared, invoices are matched by their customer code, and none carries 000003.
    // The report is then just the rule and a line of zero totals.
    EXPECT_EQ(Body().size(), 2u);
    EXPECT_EQ(Body()[1], std::string(47, ' ') + Amounts(0, 0, 0, 0));

    // A label beginning with ">" clears the choice.
    s.customerLabel = "> All customers";
    ledger::ProduceSalesAnalysis(s);
    EXPECT_EQ(core::MasterRecord, "");
    // Back to the seven list lines of the full selection, with the rule, the totals and the note.
    EXPECT_EQ(Body().size(), 10u);
}

TEST_F(SalesAnalysis, RepJobAndPriceLevelFilters) {
    PlainSelection s;
    // Index and entry are set together, as the screen would have them. Invoice 101 is the one with
    // rep 5, so GLASS2 and OAK20 show its amounts alone, and the title names the rep ahead of the
    // dates.
    s.repIndex = 1;
    s.repEntry = "  5 " + core::PadRight("Sam Carter", 25);
    ledger::ProduceSalesAnalysis(s);
    EXPECT_EQ(Report()[1], "Sales Analysis  for   5 Sam Carter               01-03-2024 to 15-03-2024.");
    EXPECT_EQ(Body()[0], ProductLine("GLASS2", "Glass 2mm", 1, 30, 3, 2.7, 12));
    EXPECT_EQ(Body()[1], ProductLine("OAK20", "Oak frame 20mm", 2, 20, 2, 1.8, 8));

    // A fresh selection drops the rep filter, which would otherwise carry over into this run.
    s = PlainSelection();
    // Box 9 limits the run to invoices with a job number, which leaves 106. It also adds "Job#" to
    // the list of kinds in the header.
    s.checks[9] = 1;
    ledger::ProduceSalesAnalysis(s);
    EXPECT_EQ(
        Report()[2],
        "# 1  Invoices: Standard  Consignment  Proforma  Unfinished  Wholesale  Trade  Finished  Job#  ");
    EXPECT_EQ(Body()[0], ProductLine("OAK20", "Oak frame 20mm", 1, 10, 0, 1, 4));

    // Trade invoices only: 102.
    s = PlainSelection();
    // With wholesale off and trade still on, 102 alone is left: 10 less 10 % is 9, with GST of
    // 0.90.
    s.checks[5] = 0;
    ledger::ProduceSalesAnalysis(s);
    EXPECT_EQ(Body()[0], ProductLine("OAK20", "Oak frame 20mm", 1, 10, 1, 0.9, 4));
    EXPECT_EQ(Body().size(), 3u) << "no flat discount among them";
}

TEST_F(SalesAnalysis, ProductGroupAndOrderChoices) {
    // Collects the product codes from columns 1 to 9. Totals lines are skipped because they have a
    // blank in column 1, the rule and the note because they start with "#". The length is tested
    // before column 1 is read.
    auto codes = [this] {
        std::vector<std::string> found;
        for (const std::string& line : Body())
            if (line.rfind(" ", 0) == 0 && line.size() > 10 && line[1] != ' ')
                found.push_back(core::Trim(line.substr(1, 9)));
        return found;
    };
    PlainSelection s;
    // Without this ZNOSALE would have no line, and its place in the order could not be checked.
    s.checks[10] = 1;
    // In group order the products of group 1 come before those of group 12, so GLASS2 moves behind
    // PINE15.
    s.codeOrder = false;
    ledger::ProduceSalesAnalysis(s);
    EXPECT_EQ(codes(), (std::vector<std::string>{"OAK20", "PINE15", "GLASS2", "ZNOSALE"}));

    // A chosen group, in code order all the same.
    s.codeOrder = true;
    // The index counts from 1 for the stored groups, 0 being all of them, so 2 is the group Glass.
    s.groupIndex = 2;
    s.groupEntry = "  12 Glass";
    ledger::ProduceSalesAnalysis(s);
    EXPECT_EQ(codes(), (std::vector<std::string>{"GLASS2", "ZNOSALE"}));

    // A chosen product forces code order and stops at the next product.
    s.codeOrder = false;
    core::SelectTag(2, 2);
    // The key is padded to the nine characters of a product code. FindRecord returns 0 when it
    // finds the record, which is then in RecordBuffer; the next line keeps a copy as the chosen
    // product.
    ASSERT_EQ(core::FindRecord("PINE15   ", 2), 0);
    core::WorkRecord = core::RecordBuffer;
    s.productLabel = core::PadRight("Pine frame 15mm", 32);
    ledger::ProduceSalesAnalysis(s);
    EXPECT_EQ(codes(), (std::vector<std::string>{"PINE15"}));

    // One no longer stored as it was looked up gives no line.
    records::Put(core::WorkRecord, 15, "Pine frame renamed");
    ledger::ProduceSalesAnalysis(s);
    EXPECT_EQ(codes(), std::vector<std::string>{});
}

// The dates or the last number are checked before the report file is claimed: the two cases that
// are both held and incomplete must show the message about the missing entry, not the one about
// the other user. A last number of zeros, "0" or "00000000", counts as missing.
TEST_F(SalesAnalysis, ManualRunChecksInTheirOrder) {
    struct Case {
        const char* what;
        bool range;
        std::string from, to, lastNumber;
        bool held;
        std::string message;
    };
    const Case cases[] = {
        {"no end date", false, "01-03-2024", "", "", false, "You must specify a Valid Date!"},
        {"range without a last number", true, "", "", "00000000", false, "Need Invoice Number!"},
        {"range with one, no dates", true, "", "", "00000104", false, ""},
        {"held", false, "01-03-2024", "15-03-2024", "", true, "Report is being produced by another user!"},
        {"held, no end date", false, "01-03-2024", "", "", true, "You must specify a Valid Date!"},
        {"held, no last number", true, "", "", "0", true, "Need Invoice Number!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Declared inside the loop, so that a lock from one case does not reach the next.
        core::ReportWriter other;
        if (c.held) {
            // Takes report 11 as another user would. The line "kept" shows later that the refused
            // run has not touched the file.
            ASSERT_TRUE(other.CreateLocked(core::ReportFileName(11)));
            other.PrintLine("kept");
        }
        PlainSelection s;
        s.checks[0] = c.range ? 1 : 0;
        // The first invoice number is the same in all cases and matters just when box 0 is ticked.
        // The dates may then be empty, as in the third case.
        s.boxes = {c.from, c.to, "00000101", c.lastNumber, "", ""};
        if (!c.message.empty()) ui.ExpectMsgBox(c.message);
        ledger::ProduceSalesAnalysis(s);
        ui.VerifyAllShown();
        other.Close();
        // Busy must be released and the output closed whether the run was refused or went through;
        // otherwise the next one could not start.
        EXPECT_EQ(core::Busy, 0);
        EXPECT_FALSE(core::ReportOutput().IsOpen());
        if (!c.message.empty()) {
            // No progress text means that the run was refused before it reached a product.
            EXPECT_EQ(s.progress.size(), 0u);
            if (c.held) {
                EXPECT_EQ(Report(), std::vector<std::string>{"kept"});
            }
        } else {
            // With a number range the title gives the invoice numbers in place of the dates.
            // Invoice 105 lies past 104, so GLASS2 has just the one piece from 101.
            EXPECT_EQ(Report()[1], "Sales Analysis 00000101 to 00000104.");
            EXPECT_EQ(Body()[0], ProductLine("GLASS2", "Glass 2mm", 1, 30, 3, 2.7, 12));
        }
    }
}

TEST_F(SalesAnalysis, AnEmptyStartDateCountsEveryInvoiceUpToTheEnd) {
    PlainSelection s;
    // The title then has nothing between "Analysis" and "to" but the two blanks.
    s.boxes[0] = "";
    s.productLabel = "Oak frame 20mm";
    core::SelectTag(2, 2);
    ASSERT_EQ(core::FindRecord("OAK20    ", 2), 0);
    core::WorkRecord = core::RecordBuffer;
    ledger::ProduceSalesAnalysis(s);
    EXPECT_EQ(Report()[1], "Sales Analysis  to 15-03-2024.");
    // 7 in March, 4 in August and 7 in June 2023; not the 9 of 16 March.
    EXPECT_EQ(Body()[0], ProductLine("OAK20", "Oak frame 20mm", 18, 180, 3, 17.7, 72));
}

// The flag must have no effect on the amounts, so GLASS2 still carries 8.70 of GST on 87, and the
// run must leave the flag as it found it.
TEST_F(SalesAnalysis, GstFreeLeftOnByAnEarlierScreenIsNoGstFreeRun) {
    core::GstFree = 1;
    PlainSelection s;
    ledger::ProduceSalesAnalysis(s);
    EXPECT_EQ(Body()[0], ProductLine("GLASS2", "Glass 2mm", 3, 90, 3, 8.7, 36));
    EXPECT_EQ(core::GstFree, 1);
}

TEST_F(SalesAnalysis, ACloseDuringTheRunStopsItAfterTheProductsDone) {
    PlainSelection s;
    int products = 0;
    // Asks for the stop when the third product, PINE15, is announced. Empty texts are not counted,
    // since they name no product.
    s.onProgress = [&](const std::string& text) {
        if (!text.empty() && ++products == 3) core::Busy = -1;
    };
    ledger::ProduceSalesAnalysis(s);
    // PINE15 is missing, and the totals cover just the two lines above: 3 + 7 = 10 pieces and 90 +
    // 70 = 160. The rule, the totals, the note and the page index are still written, so the
    // shortened report can be displayed.
    EXPECT_EQ(Body(), (std::vector<std::string>{
                          ProductLine("GLASS2", "Glass 2mm", 3, 90, 3, 8.7, 36),
                          ProductLine("OAK20", "Oak frame 20mm", 7, 70, 3, 6.7, 28),
                          "# 5Uaer terminated!",
                          kRule,
                          Totals(10, 160, 6, 15.4, 64),
                          kFlatNote,
                      }));
    EXPECT_EQ(core::Busy, 0);
    EXPECT_TRUE(std::filesystem::exists(core::PageIndexName(11)));
}

TEST_F(SalesAnalysis, AutoReportWritesBothPassesWithTheirTabFilesAndActivateTakesThem) {
    PlainSelection s;
    // These settings all differ from what the automatic report needs, so the checks below show
    // that it puts them back itself and does not depend on what the screen held.
    s.invoiceList = true;
    s.customerLabel = "Alpha Framing";
    s.productLabel = "Oak frame 20mm";
    s.types = {false, true, false, true};
    s.groupIndex = 1;
    s.repIndex = 1;
    s.checks = {{0, 1}, {2, 1}, {3, 1}, {4, 1}, {6, 1}, {9, 1}, {10, 1}, {14, 1}};
    ledger::AutoReportSalesAnalysis(s);
    EXPECT_EQ(core::AutoReportName, "");
    // The boxes keep the dates of the second pass, which runs from the start of the financial
    // year, 1 July 2023, to today.
    EXPECT_EQ(s.boxes[0], "01-07-2023");
    EXPECT_EQ(s.boxes[1], "15-03-2024");
    EXPECT_EQ(s.customerLabel, ">All customers   ");
    EXPECT_EQ(s.productLabel, ">All products   ");
    EXPECT_TRUE(s.types[0]);
    EXPECT_FALSE(s.invoiceList);
    EXPECT_EQ(s.groupIndex + s.repIndex, 0);
    // The whole map is compared, so a box set that is not listed here fails the test too. Branch
    // office (7) ends up ticked, although the default selection has it off.
    EXPECT_EQ(s.checks, (std::map<int, int>{{0, 0},
                                            {1, 1},
                                            {2, 0},
                                            {3, 0},
                                            {4, 0},
                                            {5, 1},
                                            {6, 0},
                                            {7, 1},
                                            {8, 1},
                                            {9, 0},
                                            {10, 0},
                                            {14, 1}}));
    // The passes write to their own .auto files; report 11 comes into being only when one of them
    // is activated.
    EXPECT_FALSE(std::filesystem::exists(core::ReportFileName(11)));

    // The month goes to number 11 and the financial year to number 12.
    const std::string month = folder.readFile("abreport11.auto"), year = folder.readFile("abreport12.auto");
    testing_support::ExpectGoldenFile(Golden("sales_analysis_month.auto"), month);
    testing_support::ExpectGoldenFile(Golden("sales_analysis_year.auto"), year);
    testing_support::ExpectGoldenFile(Golden("SalesMonth.tab"), folder.readFile("SalesMonth.tab"));
    testing_support::ExpectGoldenFile(Golden("SalesFinYear.tab"), folder.readFile("SalesFinYear.tab"));
    EXPECT_EQ(folder.readLines("abreport11.auto")[1], "Sales Analysis 01-03-2024 to 15-03-2024.");
    EXPECT_EQ(folder.readLines("abreport12.auto")[1], "Sales Analysis 01-07-2023 to 15-03-2024.");
    // Boxes 1, 5 and 8 are ticked, and the kinds switched off leave blanks in the header line.
    EXPECT_EQ(folder.readLines("abreport11.auto")[2],
              "# 1  Invoices: Standard        Wholesale    Finished    ");
    const std::vector<std::string> tab = folder.readLines("SalesMonth.tab");
    EXPECT_EQ(tab[0], "Code\tDescription\tQuantity\tAmount ex\tNett Ex\tG.S.T\tAmount inc\tCost\tMargin");
    EXPECT_EQ(tab[tab.size() - 2], std::string(135, '_'));
    const std::string idxMonth = folder.readFile("abreport11.idxA");
    EXPECT_EQ(idxMonth.size(), 4u);

    // The passes were never made on another day's clock: each starts where its period does.
    core::Today = "20240701";
    ledger::AutoReportSalesAnalysis(s);
    EXPECT_EQ(folder.readLines("abreport12.auto")[1], "Sales Analysis 01-07-2024 to 01-07-2024.");
    EXPECT_EQ(folder.readLines("abreport11.auto")[1], "Sales Analysis 01-07-2024 to 01-07-2024.");
    EXPECT_EQ(folder.readLines("SalesFinYear.tab")[1].substr(0, 9), "GLASS2   ");

    // Activating copies the stored pass and its page index over report 11: first the year from
    // number 12, then the month from number 11.
    ledger::ActivateSalesAnalysis(s, 2);
    EXPECT_EQ(folder.readFile("abreport11.fil"), folder.readFile("abreport12.auto"));
    EXPECT_EQ(folder.readFile("abreport11.idx"), folder.readFile("abreport12.idxA"));
    ledger::ActivateSalesAnalysis(s, 1);
    EXPECT_EQ(folder.readFile("abreport11.fil"), folder.readFile("abreport11.auto"));
    // Two automatic reports of two passes each give four, and the two activations add two.
    EXPECT_EQ(s.displayFocused, 4 + 2);
}

TEST_F(SalesAnalysis, ActivatingAPassNeverProducedLeavesReport11) {
    PlainSelection s;
    ledger::ProduceSalesAnalysis(s);
    const std::string report = folder.readFile("abreport11.fil");
    // The reason comes back as the return value, and report 11 from the run above must survive the
    // failed attempt.
    EXPECT_EQ(ledger::ActivateSalesAnalysis(s, 2), "AutoReport 12 has not been produced!");
    EXPECT_EQ(folder.readFile("abreport11.fil"), report);

    // Nothing while a run is going on.
    core::Busy = 1;
    ledger::ActivateSalesAnalysis(s, 2);
    ledger::ProduceSalesAnalysis(s);
    ledger::AutoReportSalesAnalysis(s);
    EXPECT_EQ(core::AutoReportName, "");
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "abreport11.auto"));
    // Busy is a global, so it is put back here to keep a later test from being refused.
    core::Busy = 0;
}

} // namespace
