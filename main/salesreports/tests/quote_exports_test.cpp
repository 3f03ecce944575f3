// The quote report's exports: RepComQ.tab and the calendar-year file of the automatic pass.
#include <algorithm>
#include <filesystem>

#include "core/formats.h"
#include "core/report/report_files.h"
#include "core/run_state.h"
#include "main/salesreports/screens/sales_report_screen.h"
#include "platform/ui/testing/ui_driver.h"
#include "platform/ui/vb.h"
#include "sales_report_fixture.h"

namespace salesreports_tests {
namespace {

using salesreports::QuoteRep;

// A tab goes before each field but the first, so n fields give n - 1 tabs and an empty field still
// holds its column. An empty list gives an empty string.
std::string Tabbed(const std::vector<std::string>& fields) {
    std::string row;
    for (size_t i = 0; i < fields.size(); ++i)
        row += (i ? "\t" : "") + fields[i];
    return row;
}

// The first list is taken by value, so the shared start of a quote's rows can be joined again for
// each row without being changed.
std::vector<std::string> Joined(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The price follows from the code: OAK-20 costs 50.00 and any other code 20.00, so the expected
// amounts of product rows start from quantity times one of these. A flag of "X" marks the line as
// converted; the default blank does not.
std::string QuoteLine(const std::string& number, const std::string& code, const std::string& qty,
                      const std::string& flag = " ") {
    return testing_support::Record(records::Qprod, {{"INVNUM", number},
                                                    {"PRODCODE", code},
                                                    {"QTY", qty},
                                                    {"LINEFLAG", flag},
                                                    {"PRICE", code == "OAK-20" ? "   50.00" : "   20.00"}});
}

// A service line carries no product code. Its text decides whether it earns commission, so the
// caller gives both text and price.
std::string QuoteService(const std::string& number, const std::string& text, const std::string& qty,
                         const std::string& price) {
    return testing_support::Record(records::Qserv,
                                   {{"INVNUM", number}, {"DESCRIPTN", text}, {"QTY", qty}, {"PRICE", price}});
}

// Fixture with one known customer and two products. The customer's 5% is the commission rate of a
// quote that has no REPCOMM1 and REPCOMM2 of its own.
class QuoteExportsTest : public SalesReportTest {
  protected:
    // The base step resets the shared run state first. MakeTables then leaves the quote, line,
    // service and task tables empty, and each test makes again the ones it needs.
    void SetUp() override {
        SalesReportTest::SetUp();
        MakeTables({Customer("000001", "ACME", "Acme Framing", {{"ADDR4", "4000"}, {"REPCOMM", "  5%"}})}, {},
                   {}, {Product("OAK-20", "Oak frame 20mm", "   1"), Product("GLASS2", "Glass 2mm", "  12")});
    }

    // The period takes in all the quote dates used here, 2 to 4 March. Boxes 6 and 16 are left
    // alone on purpose: 16 is the export choice, which each test ticks itself, and 6 is one the
    // export has to tick on its own.
    void OpenQuotes(QuoteRep& q) {
        ui.Open(q);
        q.Text1(0).SetText("01-03-2025");
        q.Text1(1).SetText("31-03-2025");
        for (int i : {1, 2, 3, 4, 8, 11})
            q.Check1(i).SetValue(ui::vbChecked);
    }

    // Belongs to the fixture, so it outlives the forms, which are locals of the test bodies.
    ui::testing::UiDriver ui;
};

// Follows two quotes through the export. GST is a tenth of a row's net amount and commission is
// the net amount times the rate: two OAK-20 at 50.00 make 100.00, less 10 % is 90.00, which gives
// 9.00 GST and, at 0.05, a commission of 4.50.
TEST_F(QuoteExportsTest, RepComQHasARowPerLineOfEachQuoteThenTheTotals) {
    // An urgent quote with a 10 % discount, two product lines (one converted), a service and a
    // job of three tasks; a quote of a missing customer with its own rate and an amount discount.
    Make(records::Quote, {Quote("00001234", "20250302", "000001",
                                {{"REPCODE", "  1"},
                                 {"REFERENCE", "Gallery wall"},
                                 {"DEPT", "D1"},
                                 {"DISCOUNT", "10%"},
                                 {"JOBNUM", "00000501"},
                                 {"FILL2", Fill2("RT", "20250301", "1")}}),
                          Quote("00001240", "20250303", "000009",
                                {{"DISCOUNT", "   25.00"}, {"REPCOMM1", " 7"}, {"REPCOMM2", ".5"}})});
    // The two GLASS2 lines differ only in their flag, so the single GLASS2 row expected shows that
    // the flag, not the code, drops a line.
    Make(records::Qprod,
         {QuoteLine("00001234", "OAK-20", "   2"), QuoteLine("00001234", "GLASS2", "   1", "X"),
          QuoteLine("00001234", "GLASS2", "   1")});
    // The first three texts vary in case and ending yet earn nothing, while "Fitting" at the
    // quote's own rate earns 20.00 times 0.075, or 1.50.
    Make(records::Qserv, {QuoteService("00001234", "Freight charge", "  1", "   15.00"),
                          QuoteService("00001240", "Delivery", "  1", "   10.00"),
                          QuoteService("00001240", "HANDLING FEE extra", "  1", "    5.00"),
                          QuoteService("00001240", "Fitting", "  1", "   20.00")});
    // Tasks hang on the quote's JOBNUM, not on its number. Their prices are not discounted: "Mat
    // cut" stays at 30.00 although the quote has 10 % off.
    Make(records::Task, {TaskLine("00000501", "01", "MAT", "Mat cut", "   1", "   30.00"),
                         TaskLine("00000501", "02", "FIT", "Fitting frame", "   2", "   10.00"),
                         TaskLine("00000501", "03", "GLZ", "Glazing", "   1", "    5.00")});
    QuoteRep q;
    OpenQuotes(q);
    q.Check1(16).SetValue(ui::vbChecked);
    // The expectation has to be set before the click, because the message box comes up while the
    // click is still being handled.
    ui.ExpectMsgBox("RepComQ.tab file has been created in your data directory!");
    ui.Click(q.Command1);
    ui.VerifyAllShown();
    EXPECT_EQ(q.Check1(6).Value(), 1) << "the rows are the detail";

    // The eleven fields that open each row of the first quote. The urgent mark in FILL2 puts a
    // star over the first digit of the number, "RT" and 01-03-2025 are FILL2's user and entry
    // date, and 5% appears as 0.05.
    const std::vector<std::string> acme = {
        " *0001234", "02-03-25",   "ACME      ", "Acme Framing", "4000      ",
        "RT",        "01-03-2025", "  1",        "0.05",         core::PadRight("Gallery wall", 30),
        "D1    "};
    // Customer 000009 is not in the table: key and post code become ten blanks, but the name is
    // empty. The rate joins " 7" and ".5" into 7.5 %, written 0.075.
    const std::vector<std::string> missing = {" 00001240",
                                              "03-03-25",
                                              std::string(10, ' '),
                                              "",
                                              std::string(10, ' '),
                                              "  ",
                                              std::string(10, ' '),
                                              "   ",
                                              "0.075",
                                              std::string(30, ' '),
                                              std::string(6, ' ')};
    // Fields 12 to 15 of a product row, with the Services column left empty. Quantities of product
    // rows end in two blanks, unlike those of service and task rows.
    auto product = [](const std::string& code, const std::string& name, const std::string& qty) {
        return std::vector<std::string>{core::PadRight(code, 9), core::PadRight(name, 32), "", qty};
    };
    // A service leaves Pcode and description empty and puts its text, padded to 55, in the
    // Services column.
    auto service = [](const std::string& text, const std::string& qty) {
        return std::vector<std::string>{"", "", core::PadRight(text, 55), qty};
    };
    auto task = [](const std::string& code, const std::string& text, const std::string& qty) {
        return std::vector<std::string>{core::PadRight(code, 9), core::PadRight(text, 32), "", qty};
    };
    // The last four columns: 11 shared, 4 for the line and 4 amounts make the 19 of the heading.
    auto amounts = [](const char* nett, const char* gst, const char* total, const char* commission) {
        return std::vector<std::string>{nett, gst, total, commission};
    };
    // The nine net amounts add up to 178.00 for the first quote and 35.00 for the second, so
    // 213.00; the commissions are 8.15 and 1.50, so 9.65. The amount discount of 25.00 does not
    // lower the total either. Fifteen tabs bring the sums under "Nett ex".
    const std::vector<std::string> expected = {
        "",
        "Rep Commissions from 01-03-2025 to 31-03-2025.",
        "# 1  Quotes: Converted to Invoice  Not Converted to Invoice  BOR QUO ",
        "Quote "
        "#\tDate\tSearchKey\tCustomer\tPostCode\tUser\tDate\tRCd\tReCo\tReference\tDept\tPcode\tDescroption\t"
        "Services\tQty\tNett ex\tGST\tTotal\tCommission",
        // The percentage lowers the product rows only; the converted line is left out.
        Tabbed(Joined(Joined(acme, product("OAK-20", "Oak frame 20mm", "   2  ")),
                      amounts("    90.00", "     9.00", "    99.00", "    4.50"))),
        Tabbed(Joined(Joined(acme, product("GLASS2", "Glass 2mm", "   1  ")),
                      amounts("    18.00", "     1.80", "    19.80", "    0.90"))),
        Tabbed(Joined(Joined(acme, service("Freight charge", "  1")),
                      amounts("    15.00", "     1.50", "    16.50", "    0.00"))),
        Tabbed(Joined(Joined(acme, task("MAT", "Mat cut", "   1")),
                      amounts("    30.00", "     3.00", "    33.00", "    1.50"))),
        Tabbed(Joined(Joined(acme, task("FIT", "Fitting frame", "   2")),
                      amounts("    20.00", "     2.00", "    22.00", "    1.00"))),
        Tabbed(Joined(Joined(acme, task("GLZ", "Glazing", "   1")),
                      amounts("     5.00", "     0.50", "     5.50", "    0.25"))),
        "",
        // An amount discount changes no row; carriage earns no commission.
        Tabbed(Joined(Joined(missing, service("Delivery", "  1")),
                      amounts("    10.00", "     1.00", "    11.00", "    0.00"))),
        Tabbed(Joined(Joined(missing, service("HANDLING FEE extra", "  1")),
                      amounts("     5.00", "     0.50", "     5.50", "    0.00"))),
        Tabbed(Joined(Joined(missing, service("Fitting", "  1")),
                      amounts("    20.00", "     2.00", "    22.00", "    1.50"))),
        "",
        std::string(210, '_'),
        std::string(15, '\t') + "213.00\t21.30\t234.30\t9.65",
    };
    EXPECT_EQ(LinesOf(core::DataFolder + "RepComQ.tab"), expected);
    // Checks the expected text itself, from the column heads at 3 to the last row at 13. The
    // closing blank, rule and totals are left out, as they have other tab counts.
    for (size_t i = 3; i + 3 < expected.size(); ++i) {
        if (expected[i].empty()) continue;
        EXPECT_EQ(std::count(expected[i].begin(), expected[i].end(), '\t'), 18) << i;
    }
    EXPECT_FALSE(std::filesystem::exists(core::ReportFileName(2))) << "report 2 untouched";
    EXPECT_FALSE(std::filesystem::exists(core::PageIndexName(2)));
    EXPECT_EQ(core::Busy, 0);
}

TEST_F(QuoteExportsTest, RepComQThatCannotBeWrittenIsTheRunsMessage) {
    Make(records::Quote, {Quote("00001234", "20250302", "000001")});
    // A directory under the file's name makes opening it for writing fail.
    std::filesystem::create_directory(core::DataFolder + "RepComQ.tab");
    QuoteRep q;
    OpenQuotes(q);
    q.Check1(16).SetValue(ui::vbChecked);
    ui.ExpectMsgBox("RepComQ.tab could not be created!");
    ui.Click(q.Command1);
    ui.VerifyAllShown();
    // The run has to give up its busy mark on failure too, or the screen would still count as
    // running.
    EXPECT_EQ(core::Busy, 0);
}

TEST_F(QuoteExportsTest, ThePassWritesQuoteCalYrBesideItsReport) {
    Make(records::Quote,
         {Quote("00001234", "20250302", "000001",
                {{"TRADE", "1"},
                 {"PRODTOTAL", "  100.00"},
                 {"GST", "   10.00"},
                 {"REFERENCE", "Gallery wall"},
                 {"ORDERNUM", "PO-77"},
                 {"JOBNUM", "00000501"},
                 {"FILL2", Fill2("RT", "20250301", "1")}}),
          Quote("00001235", "20250303", "000001", {{"PRODTOTAL", "   50.00"}, {"GST", "    5.00"}})});
    QuoteRep q;
    OpenQuotes(q);
    // The export choice plays no part in a pass.
    q.Check1(16).SetValue(ui::vbChecked);
    // A name here turns the same click into an automatic pass. It is cleared right after the
    // click, so it lasts for that one run.
    core::AutoReportName = "4";
    ui.Click(q.Command1);
    core::AutoReportName.clear();
    // No quote lines are made in this test: the amounts come from PRODTOTAL and GST, 100.00 +
    // 10.00 = 110.00. TRADE "1" shows as "Tr" and the builder's default "0" as "Ws". Seven tabs
    // put the totals under "Nett ex".
    const std::vector<std::string> expected = {
        "Quo Num\tDate\tCustomer\tTp\tOrder No.\tReference\tJob Num\tNett ex\tGST\tTotal  ",
        Tabbed({"*0001234", "02-03-25", core::PadRight("Acme Framing", 32), "Tr", core::PadRight("PO-77", 13),
                core::PadRight("Gallery wall", 30), "00000501", "    100.00", "     10.00", "     110.00"}),
        Tabbed({"00001235", "03-03-25", core::PadRight("Acme Framing", 32), "Ws", std::string(13, ' '),
                std::string(30, ' '), std::string(8, ' '), "     50.00", "      5.00", "      55.00"}),
        std::string(135, '_'),
        std::string(7, '\t') + "    150.00\t     15.00\t    165.00\t",
    };
    EXPECT_EQ(LinesOf(core::DataFolder + "QuoteCalYr.tab"), expected);
    const auto pass = LinesOf(core::AutoReportFileName("4"));
    // An assertion that stops the test, since the next checks index into the lines.
    ASSERT_EQ(pass.size(), 9u) << "a report: header, two quotes, underline, totals, count";
    EXPECT_EQ(pass[1], "Quote Report from 01-03-2025 to 31-03-2025.");
    EXPECT_EQ(pass.back(), "# 1 2 Quotes.");
    EXPECT_TRUE(std::filesystem::exists(core::AutoPageIndexName("4")));
    EXPECT_FALSE(std::filesystem::exists(core::DataFolder + "RepComQ.tab"));
    // The pass writes its report under its own name and does not make the screen's report 2.
    EXPECT_FALSE(std::filesystem::exists(core::ReportFileName(2)));

    // "Create TAB delim files" clear: the file stays as it was.
    const std::string before = folder.readFile("QuoteCalYr.tab");
    // A different quote, so that writing the file again would change its text and be noticed.
    Make(records::Quote, {Quote("00001236", "20250304", "000001")});
    q.Check1(14).SetValue(ui::vbUnchecked);
    core::AutoReportName = "4";
    ui.Click(q.Command1);
    core::AutoReportName.clear();
    EXPECT_EQ(folder.readFile("QuoteCalYr.tab"), before);
}

} // namespace
} // namespace salesreports_tests
