/*
 * Checks the product list screen from its field descriptors up to the finished files. Two plain
 * tests cover the descriptors and the column layout computed from them; the rest open the screen
 * over small tables, choose fields and limits, press Command1 and read back ADreport20.fil or the
 * TAB file. One fixture holds products with prices, stock values and a missing group for checking
 * figures, the other holds four products whose codes show what a filter kept. Message boxes are
 * registered before the click that raises them, so a run without its expected box fails at
 * VerifyAllShown.
 */
#include "main/products/screens/ProdList.h"

#include <QTimer>
#include <filesystem>
#include <functional>

#include "core/report/column_report.h"
#include "core/report/report_files.h"
#include "core/screens/screen_registry.h"
#include "main/products/product_fields.h"
#include "prodlist_fixture.h"

namespace products_tests {
namespace {

using products::ProdList;

// The expected table runs in the same order as kProductFields and is compared by index, so a field
// added, removed or moved there needs the same change here. The order matters beyond this test:
// the screen tests choose fields by these indexes, for example 15 for the stock value.
TEST(ProductFields, TheFortyFiveDescriptorsParseAsListed) {
    struct Expected {
        const char* name;
        int position, length, width;
        const char* mark; // marker and argument, "" for a plain field
    } expected[45] = {
        {"Grp Cd", 2, 4, 6, ""},
        {"Prod Code", 6, 9, 9, ""},
        {"Description", 15, 32, 32, ""},
        {"Job-Task", 48, 10, 10, ""},
        {"Product Info", 58, 55, 55, ""},
        {"Curr Stk", 0, 8, 8, ">1"},
        {"Pending", 0, 8, 8, ">9"},
        {"On Quote", 0, 8, 8, ">2"},
        {"On Unfin", 0, 8, 8, ">3"},
        {"On Prfma", 0, 8, 8, ">4"},
        {"Nett Stk", 0, 8, 8, ">5"},
        {"On Order", 129, 8, 8, ""},
        {"Curr Yr", 172, 8, 8, ""},
        {"Unit Cost", 137, 8, 9, ""},
        {"Real Cost", 189, 8, 9, ""},
        {"Stock Val", 0, 0, 10, "#"},
        {"WS  Pr Pt", 145, 8, 8, ""},
        {"Trd Pr Pt", 153, 8, 8, ""},
        {"SALE Pri", 196, 8, 8, "<9"},
        {"SALE Tra", 204, 8, 8, "<a"},
        {"RRP F", 212, 4, 6, "<b"},
        {"RRP", 216, 8, 8, "<c"},
        {"W'Sale Ex", 0, 0, 9, "+1"},
        {"Trade  Ex", 0, 0, 9, "+2"},
        {"Trade  Inc", 0, 0, 10, "+3"},
        {"W'sale Inc", 0, 0, 10, "+4"},
        {"Group Name", 6, 30, 30, "&"},
        {"C Len", 75, 6, 6, "@1"},
        {"C Wid", 81, 6, 6, "@2"},
        {"C Dep", 87, 6, 6, "@3"},
        {"C Volume", 93, 8, 8, ">6"},
        {"C Weight", 101, 8, 8, ">7"},
        {"P.Loc", 182, 3, 5, ""},
        {"$US Price", 11, 8, 8, "<1"},
        {"Barcode", 19, 16, 16, "<2"},
        {"Supp Prod Code", 107, 14, 14, "<3"},
        {"Item Weight kg", 121, 10, 10, "<4"},
        {"Glass Dim Metr", 131, 10, 10, "<5"},
        {"Category 3", 141, 10, 10, "<6"},
        {"Prod Dim Import", 151, 16, 16, "<7"},
        {"Prod Dim Manuf", 167, 16, 16, "<8"},
        {"Studio Descrptn", 11, 60, 60, "!1"},
        {"Customer Desc", 71, 60, 60, "!2"},
        {"BRAND", 124, 5, 5, ""},
        {"Classif", 224, 8, 8, "<d"},
    };
    for (size_t i = 0; i < 45; ++i) {
        SCOPED_TRACE(products::kProductFields[i]);
        const core::FieldDescriptor d = products::ProductField(products::kProductFields[i]);
        const Expected& e = expected[i];
        EXPECT_EQ(d.name, e.name);
        EXPECT_EQ(d.position, e.position);
        EXPECT_EQ(d.length, e.length);
        EXPECT_EQ(d.width, e.width);
        // The marker and its argument are joined into one text for comparing. "Stock Val" and
        // "Group Name" have a marker without an argument, so the argument is added only when there
        // is one.
        std::string mark;
        if (d.marker) mark += d.marker;
        if (d.marker && d.argument) mark += d.argument;
        EXPECT_EQ(mark, e.mark);
    }
}

TEST(ProductFields, ColumnsGiveTheLayoutLineFontAndPageWidth) {
    // One column of 32 starts at position 2, and one blank after it gives the end 2 + 32 + 1 = 35.
    // The layout line reads font 9, page width 35 + 2 = 37, then position 2 and length 32.
    const auto one = core::LayOutColumns({products::ProductField("Description     (15,32,32)")});
    EXPECT_EQ(one.layoutLine, " 9 37  232");
    EXPECT_EQ(one.end, 35);

    std::vector<core::FieldDescriptor> all;
    for (auto d : products::kProductFields)
        all.push_back(products::ProductField(d));
    // With all the fields the last column starts at 628 and is 8 wide, so the end is 628 + 8 + 1 =
    // 637 and the page width 639. The line takes 2 characters for the font, 3 for the page width
    // and 5 for each column, 3 for its position and 2 for its length.
    const auto every = core::LayOutColumns(all);
    EXPECT_EQ(every.end, 637);
    EXPECT_EQ(every.fontSize, 7);
    EXPECT_EQ(every.pageWidth, 639);
    EXPECT_EQ(every.layoutLine.substr(0, 15), " 7639  2 6  9 9");
    EXPECT_EQ(every.layoutLine.size(), 5u + 45 * 5);
    EXPECT_EQ(every.layoutLine.substr(every.layoutLine.size() - 5), "628 8");

    // The font steps down where E + 1 reaches 80 and 115.
    struct Case {
        // For a single column E is 2 + width + 1. A width of 75 gives E + 1 = 79 and keeps font 9,
        // while 76 gives 80 and steps down to 8; 110 gives 114 and stays at 8, while 111 gives 115
        // and steps down to 7.
        int width, font;
    } cases[] = {{75, 9}, {76, 8}, {110, 8}, {111, 7}};
    for (const auto& c : cases) {
        core::FieldDescriptor d;
        d.width = c.width;
        EXPECT_EQ(core::LayOutColumns({d}).fontSize, c.font) << c.width;
    }
}

// Puts blanks before the digits up to the width: "2.00" in 8 becomes four blanks and the figure.
// The digits must not be longer than the width.
std::string Money(const char* digits, int width = 8) {
    return core::PadRight("", width - static_cast<int>(std::string(digits).size())) + digits;
}

// The separator follows each value, the last one included, as in the files compared. Report lines
// also begin with a blank, so their first column is at position 2; TAB lines do not.
std::string JoinColumns(const std::vector<std::string>& values, const std::string& separator,
                        bool leadingBlank) {
    std::string line = leadingBlank ? " " : "";
    for (const auto& v : values)
        line += v + separator;
    return line;
}

// Three products that differ in where their prices come from: OAK-20 has a SALE price and a group
// markup, MAT-WHT has its own trade price point, and GLS-2MM belongs to a group that does not
// exist. The missing group makes each full run raise one message box, which the tests must expect.
class ProdListReport : public ProdListTest {
  protected:
    void SetUp() override {
        ProdListTest::SetUp();
        // The products are given in another order than their codes, so the code order of the
        // report has to come from the index and not from the order of the rows.
        MakeTables({
            .groups = {Row(records::ProdGrp,
                           {{"GROUPNUM", "   1"}, {"DESCRIPTN", "Mouldings"}, {"TRMARKUP", "25"}}),
                       Group("   2", "Mat Boards")},
            .products =
                {
                    Row(records::Product, {{"GROUP", "   1"},
                                           {"CODE", "OAK-20"},
                                           {"DESCRIPTIN", "Oak moulding 20mm"},
                                           {"CURSTOCK", "   10.00"},
                                           {"UNITCOST", "    4.20"},
                                           {"WSPRICE", "   45.67"},
                                           {"TRPRICE", "    0.00"}}),
                    Row(records::Product, {{"GROUP", "   2"},
                                           {"CODE", "MAT-WHT"},
                                           {"DESCRIPTIN", "Mat board white"},
                                           {"CURSTOCK", "    5.00"},
                                           {"UNITCOST", "    6.50"},
                                           {"WSPRICE", "   14.00"},
                                           {"TRPRICE", "   18.00"}}),
                    Row(records::Product, {{"GROUP", "   9"},
                                           {"CODE", "GLS-2MM"},
                                           {"DESCRIPTIN", "Picture glass 2mm"},
                                           {"CURSTOCK", "    2.00"},
                                           {"UNITCOST", "   11.00"},
                                           {"WSPRICE", "    0.00"},
                                           {"TRPRICE", "    0.00"}}),
                },
            .more = {Row(records::Prodmore, {{"CODE", "OAK-20"},
                                             {"SALEWS", "   39.95"},
                                             {"SALETR", "    0.00"},
                                             {"RRP_FACTOR", "1"},
                                             {"CARTONWT", "12.5"}})},
            .product3 = {Row(records::Product3, {{"CODE", "OAK-20"}, {"STUDIODESC", "Studio oak"}})},
        });
    }

    // Prod Code, Curr Stk, Stock Val, SALE Pri, RRP F, RRP, Trade Inc, Group Name, C Weight,
    // Studio Descrptn.
    void ChooseGoldenFields(ProdList& f) { ChooseFields(f, {1, 5, 15, 18, 20, 21, 24, 26, 31, 41}); }

    // The expected values in code order, shared by the report and the TAB test. The stock values
    // are 2 x 11.00, 5 x 6.50 and 10 x 4.20. With 10% GST the trade price is 11.00 to 12.10, 18.00
    // to 19.80, and for OAK-20 39.95 x 1.25 = 49.94 to 54.93.
    static std::vector<std::vector<std::string>> GoldenValues() {
        const std::string noName(30, ' ');
        return {
            // No group 9: prices from the cost alone; no prodmore, no Product3.
            {"GLS-2MM  ", Money("2.00"), Money("22.00", 10), Money("0.00"), "      ", Money("0.00"),
             Money("12.10", 10), noName, "        ", std::string(60, ' ')},
            {"MAT-WHT  ", Money("5.00"), Money("32.50", 10), Money("0.00"), "      ", Money("0.00"),
             Money("19.80", 10), core::PadRight("Mat Boards", 30), "        ", std::string(60, ' ')},
            // The SALE price 39.95 sells, trade 25% above it; the RRP comes from the price point:
            // 45.67 + 0.50 cut to dollars.
            {"OAK-20   ", Money("10.00"), Money("42.00", 10), Money("39.95"), "1     ", Money("46.00"),
             Money("54.93", 10), core::PadRight("Mouldings", 30), "12.5    ",
             core::PadRight("Studio oak", 60)},
        };
    }
};

// Runs the same choices twice on one open screen, first as the standard report and then as a TAB
// file, to show that both carry the same figures and that the first run leaves nothing behind that
// changes the second.
TEST_F(ProdListReport, StandardReportAndTabFileFromOneFixture) {
    ProdList f;
    ui.Open(f);
    EXPECT_EQ(core::ReportNumber, 20);
    EXPECT_EQ(core::CustSrchCaller, 1);
    EXPECT_EQ(core::ProdSrchCaller, 1);
    ASSERT_EQ(f.List1(0).ListCount(), 45);
    // The two groups of the table follow an entry for any group at index 0, which is selected on
    // opening. Group 1 is therefore at index 1.
    ASSERT_EQ(f.List1(1).ListCount(), 3);
    EXPECT_EQ(f.List1(1).List(1), "   1 Mouldings                     ");
    EXPECT_TRUE(f.List1(1).Selected(0));
    EXPECT_EQ(f.Text1(18).Text(), "ProdLst");
    ChooseGoldenFields(f);

    ui.ExpectMsgBox("Product Group for Product Code GLS-2MM   was Not Found!");
    ui.Click(f.Command1);
    ui.VerifyAllShown();
    EXPECT_EQ(core::Busy, 0);
    EXPECT_EQ(core::ReportFontSize, 7);
    EXPECT_TRUE(f.Command2.HasFocus());
    EXPECT_FALSE(f.Label1(12).Visible());
    const std::string headings =
        JoinColumns({"Prod Code", "Curr Stk", "Stock Val ", "SALE Pri", "RRP F ", "RRP     ", "Trade  Inc",
                     core::PadRight("Group Name", 30), "C Weight", core::PadRight("Studio Descrptn", 60)},
                    " ", true);
    // The layout line gives font 7 and page width 171, then the ten columns from 2 and 9 to 108
    // and 60. The last one ends at 108 + 60 + 1 = 169, and 2 more make the 171.
    std::vector<std::string> expected = {
        " 7171  2 9 12 8 2110 32 8 41 6 48 8 5710 6830 99 810860",
        "Product List Report",
        "# 1ProdLst",
        headings,
    };
    for (const auto& values : GoldenValues())
        expected.push_back(JoinColumns(values, " ", true));
    expected.push_back("# 1" + std::string(180, '_'));
    // 22.00 + 32.50 + 42.00 = 96.50, the sum of the stock value column above.
    expected.push_back("# 5Stock Value Total      96.50 ");
    expected.push_back("# 5Number = 3");
    EXPECT_EQ(Lines("ADreport20.fil"), expected);
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "ADreport20.idx"));

    // The same products as a TAB file named by the heading box.
    ui.Click(f.Option2(1));
    // The group is looked up again in the second run, so the same box appears again and needs an
    // expectation of its own.
    ui.ExpectMsgBox("Product Group for Product Code GLS-2MM   was Not Found!");
    ui.Click(f.Command1);
    ui.VerifyAllShown();
    std::vector<std::string> tab = {
        JoinColumns({"Prod Code", "Curr Stk", "Stock Val ", "SALE Pri", "RRP F ", "RRP     ", "Trade  Inc",
                     core::PadRight("Group Name", 30), "C Weight", core::PadRight("Studio Descrptn", 60)},
                    "\t", false)};
    for (auto values : GoldenValues()) {
        // Plain fields lose their trailing blanks; "RRP F" and "C Weight" keep their stored width.
        values[0] = core::TrimRight(values[0]);
        // "RRP F" is printed 6 wide but stored in 4 characters, and the TAB file carries the
        // stored text: "1" and three blanks.
        values[4] = values[4].substr(0, 4);
        values[8] = values[8].substr(0, 6);
        tab.push_back(JoinColumns(values, "\t", false));
    }
    tab.push_back(std::string(180, '_'));
    tab.push_back("Stock Value Total      96.50");
    tab.push_back("  Number = 3");
    EXPECT_EQ(Lines("ProdLst.tab"), tab);
    EXPECT_EQ(core::ReportNumber, 20);
    EXPECT_EQ(core::Busy, 0);
}

TEST_F(ProdListReport, WithoutStockValueTheTotalLineIsEmpty) {
    ProdList f;
    ui.Open(f);
    ui.Type(f.Text1(18), "Codes only");
    ChooseFields(f, {1});
    ui.ExpectMsgBox("Product Group for Product Code GLS-2MM   was Not Found!");
    ui.Click(f.Command1);
    const auto lines = Lines("ADreport20.fil");
    // Four heading lines, three products, the rule, the total line and the count make ten. The
    // total line stays in the file as an empty line when no stock value is chosen, so the count
    // keeps its place at the end.
    ASSERT_EQ(lines.size(), 10u);
    // One column of 9 at position 2: the end is 2 + 9 + 1 = 12 and the page width 14.
    EXPECT_EQ(lines[0], " 9 14  2 9");
    EXPECT_EQ(lines[2], "# 1Codes only");
    EXPECT_EQ(lines[4], " GLS-2MM   ");
    EXPECT_EQ(lines[8], "");
    EXPECT_EQ(lines[9], "# 5Number = 3");
}

// Goes through the reasons for which a run is turned down: no field, a report file in use, and a
// TAB file name that is blank or holds a path. After each of them Busy must be 0 again, or the
// screen would stay locked.
TEST_F(ProdListReport, RefusalsWriteNothing) {
    folder.writeFile("ADreport20.fil", "earlier report\r\n");
    ProdList f;
    ui.Open(f);
    // No field chosen: the report file is left empty.
    ui.ExpectMsgBox("No fields  selected!");
    ui.Click(f.Command1);
    ui.VerifyAllShown();
    EXPECT_EQ(folder.readFile("ADreport20.fil"), "");
    EXPECT_EQ(core::Busy, 0);

    ChooseFields(f, {1});
    {
        // The same user showing the report on another workstation.
        folder.writeFile("ADreport20.fil", "being shown\r\n");
        // While this reader is open the report file cannot be taken over for writing, so its text
        // must survive the run. The block ends the hold before the TAB cases begin.
        core::ReportReader shownElsewhere;
        ASSERT_TRUE(shownElsewhere.Open(core::ReportFileName(20)));
        ui.ExpectMsgBox("Report is being produced by another user!");
        ui.Click(f.Command1);
        ui.VerifyAllShown();
        EXPECT_EQ(folder.readFile("ADreport20.fil"), "being shown\r\n");
        EXPECT_EQ(core::Busy, 0);
    }

    ui.Click(f.Option2(1));
    // A null message stands for the "Cannot create file" text, which is put together in the loop
    // because it contains the data folder and the heading as typed.
    struct Case {
        const char* heading;
        const char* message;
    } cases[] = {
        {"   ", "No Filename specified!"},
        {"..\\x", nullptr},
        {"../x", nullptr},
        {"sub/x", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.heading);
        ui.Type(f.Text1(18), c.heading);
        ui.ExpectMsgBox(c.message ? std::string(c.message)
                                  : "Cannot create file " + core::DataFolder + c.heading + ".tab");
        ui.Click(f.Command1);
        ui.VerifyAllShown();
        EXPECT_EQ(core::Busy, 0);
    }
    // A heading of "../x" that was followed as a path would leave x.tab in the folder above, so
    // that folder is checked as well as the test folder itself.
    EXPECT_FALSE(std::filesystem::exists(folder.path().parent_path() / "x.tab"));
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
        EXPECT_NE(entry.path().extension(), ".tab") << entry.path();
}

// A close asked for during a run does not close the screen but stops the list. The run still
// finishes its file with the rule, the total line and the number of products written up to then.
TEST_F(ProdListReport, ClosingMidRunEndsTheListWithTheCountSoFar) {
    ProdList f;
    ui.Open(f);
    ChooseFields(f, {1});
    ui.Focus(f.Command1);
    // Seen by the run at its first pause for window events, after the first product.
    QTimer::singleShot(0, &f, [&] { ui.CloseWindow(f); });
    ui.ExpectMsgBox("Product Group for Product Code GLS-2MM   was Not Found!");
    ui.PressKey(ui::vbKeyReturn);
    ui.VerifyAllShown();
    EXPECT_TRUE(f.IsLoaded());
    EXPECT_EQ(core::Busy, 0);
    const auto lines = Lines("ADreport20.fil");
    // Four heading lines, one product, the termination line, the rule, the empty total line and
    // the count make nine.
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(lines[4], " GLS-2MM   ");
    EXPECT_EQ(lines[5], "# 2User terminated!");
    EXPECT_EQ(lines[8], "# 5Number = 1");
    // Idle again, the screen closes.
    ui.PressKey(ui::vbKeyEscape);
    EXPECT_FALSE(f.IsLoaded());
    // Closing the screen also gives back the product table in slot 2.
    EXPECT_EQ(core::DataHandles[2], nullptr);
}

TEST_F(ProdListReport, DisplayShowsTheViewerOrThePrinter) {
    ProdList f;
    ui.Open(f);
    ChooseFields(f, {1});
    ui.ExpectMsgBox("Product Group for Product Code GLS-2MM   was Not Found!");
    ui.Click(f.Command1);
    ui.ExpectModal("RepShow2", [](ui::Form& viewer) { viewer.Unload(); });
    ui.Click(f.Command2);
    ui.VerifyAllShown();
    // Option1(4) sends the finished report to the printer form instead of the viewer. The report
    // is not produced again, so no group message is expected this time.
    ui.Click(f.Option1(4));
    ui.ExpectModal("Printing", [](ui::Form& printer) { printer.Unload(); });
    ui.Click(f.Command2);
    ui.VerifyAllShown();
    EXPECT_EQ(core::ReportNumber, 20);
}

TEST_F(ProdListReport, KeysMoveNormaliseAndOpenTheSearches) {
    std::vector<std::string> opened;
    // Opening a screen is replaced by noting its name, so the searches can be checked without
    // their windows. The function refers to a local variable of this test, so the previous one
    // must be put back before the test ends.
    auto previous = core::SetScreenOpener([&](std::string_view name) { opened.emplace_back(name); });
    ProdList f;
    ui.Open(f);
    // Leaving a box brings its text into the form stored in the table: groups are right-aligned in
    // 4, codes put in capitals and padded to 9, job numbers filled with zeros to 8 and tasks to 2.
    // A date that does not exist, such as 31 February, empties its box. The search text in box 16
    // keeps its trailing blank, since a blank can be part of what is looked for.
    struct Case {
        int box;
        const char* typed;
        const char* left; // the box's text once left
    } cases[] = {
        {0, "12", "  12"},         {1, "7", "   7"},
        {2, "mat-w", "MAT-W    "}, {4, "oak", "OAK                             "},
        {6, "123", "00000123"},    {8, "9", "09"},
        {12, "-5", "-5"},          {16, "oak ", "OAK "},
        {17, "a1", "a1"},          {20, "1/2/25", "01-02-2025"},
        {21, "31-2-25", ""},       {3, "  ", "  "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        ui.Type(f.Text1(c.box), c.typed);
        // Box 22 serves as somewhere else to go: moving the focus there is what sets off the
        // rewriting of the box just typed in.
        ui.Focus(f.Text1(22));
        EXPECT_EQ(f.Text1(c.box).Text(), c.left);
    }
    // Enter: box to box through 15, 17 to 19, 19 to "&Produce Report".
    const std::pair<int, int> moves[] = {{0, 1}, {9, 10}, {15, 16}, {17, 19}};
    for (const auto& [from, to] : moves) {
        ui.Focus(f.Text1(from));
        ui.PressKey(ui::vbKeyReturn);
        EXPECT_TRUE(f.Text1(to).HasFocus()) << from;
    }
    ui.Focus(f.Text1(19));
    ui.PressKey(ui::vbKeyReturn);
    EXPECT_TRUE(f.Command1.HasFocus());

    ui.PressKey(ui::vbKeyF3);
    ui.PressKey(ui::vbKeyF4);
    EXPECT_EQ(opened, (std::vector<std::string>{"CustSrch", "ProdSrch"}));
    // Command4 chooses all the fields at once, matching the 45 entries of the descriptor table.
    ui.Click(f.Command4);
    EXPECT_EQ(f.List1(0).SelCount(), 45);
    ui.Click(f.Command3);
    EXPECT_FALSE(f.IsLoaded());
    // The screen sets this mark to 1 when it opens and must clear it on closing.
    EXPECT_EQ(core::ProdSrchCaller, 0);
    core::SetScreenOpener(std::move(previous));
}

// Products for the filters: groups 1, 2, 3; tasks stored in hexadecimal.
class ProdListFilters : public ProdListTest {
  protected:
    void SetUp() override {
        ProdListTest::SetUp();
        // JOBTASK holds the job in 8 characters and the task in 2, so "000010000A" is job 1000 and
        // task 0A. The trade price and the unit cost are the same for all four products because no
        // case here filters on them.
        auto product = [](const char* group, const char* code, const char* description, const char* stock,
                          const char* ws, const char* jobTask, const char* nextYear, const char* inventory,
                          const char* info = "") {
            return Row(records::Product, {{"GROUP", group},
                                          {"CODE", code},
                                          {"DESCRIPTIN", description},
                                          {"CURSTOCK", stock},
                                          {"WSPRICE", ws},
                                          {"TRPRICE", "    0.00"},
                                          {"UNITCOST", "    1.00"},
                                          {"JOBTASK", jobTask},
                                          {"U_NEXTYEAR", nextYear},
                                          {"INVENTORY", inventory},
                                          {"PRODINFO", info}});
        };
        // The values sit on the edges of the filters. Stock runs from -10 to 10 with B2 exactly on
        // the limit of -5, and D4 has blanks for its job, task and inventory flag, where a blank
        // flag counts as inventory. C3 alone has a SALE price and also has no location, which
        // sorts first in pick-face order.
        MakeTables({
            .groups = {Group("   1", "Alpha"), Group("   2", "Beta"), Group("   3", "Gamma")},
            .products =
                {
                    product("   1", "A1", "Alder frame", "   10.00", "   10.00", "0000100009", "00A01", "Y"),
                    product("   2", "B2", "Birch frame", "   -5.00", "   20.00", "000010000A", "20B01", "N",
                            "Solid oak veneer"),
                    product("   1", "C3", "Cedar frame", "  -10.00", "   30.00", "0000200010", "00   ", "Y"),
                    product("   3", "D4", "Aspen frame", "    0.00", "    0.00", "          ", "00C01", " "),
                },
            .more = {Row(records::Prodmore, {{"CODE", "C3"}, {"SALEWS", "    5.00"}})},
        });
    }

    // The codes of the report's product lines.
    std::vector<std::string> Listed() {
        // Product lines start after the four heading lines and end at the rule, which begins with
        // "# 1". The code is cut from index 1, behind the leading blank, so the caller must have
        // chosen the code as its first field.
        std::vector<std::string> codes;
        const auto lines = Lines("ADreport20.fil");
        for (size_t i = 4; i < lines.size() && lines[i].rfind("# 1", 0) != 0; ++i)
            codes.push_back(core::TrimRight(lines[i].substr(1, 9)));
        // Each use also checks that the count in the last line agrees with the lines found,
        // including a count of 0 when nothing is selected.
        EXPECT_EQ(lines.back(), "# 5Number = " + std::to_string(codes.size()));
        return codes;
    }
};

// Each case opens a new screen, sets its choices, runs the report and compares the codes in the
// order they were written, so the order options are tested along with the filters. The groups all
// exist, so no message box is expected.
TEST_F(ProdListFilters, TheScreensChoicesSelectAndOrderTheProducts) {
    using Codes = std::vector<std::string>;
    struct Case {
        const char* name;
        std::function<void(ProdList&, ui::testing::UiDriver&)> choose;
        Codes codes;
    } cases[] = {
        {"everything in code order", [](ProdList&, auto&) {}, {"A1", "B2", "C3", "D4"}},
        {"Any Group with a group: the order option decides",
         [this](ProdList& f, auto& ui) {
             // The entry for any group stays selected beside group 2, and it wins: all four
             // products come, sorted by description as Alder, Aspen, Birch, Cedar.
             ToggleGroups(f, {2});
             ui.Click(f.Option1(2));
         },
         {"A1", "D4", "B2", "C3"}},
        {"two groups, description order",
         [this](ProdList& f, auto& ui) {
             // Toggling entry 0 takes any group off, then groups 1 and 3 are added. B2 of group 2
             // drops out and the others come by description.
             ToggleGroups(f, {0, 1, 3});
             ui.Click(f.Option1(2));
         },
         {"A1", "D4", "C3"}},
        {"no group chosen", [this](ProdList& f, auto&) { ToggleGroups(f, {0}); }, {}},
        {"one group alone comes in code order",
         [this](ProdList& f, auto& ui) {
             ToggleGroups(f, {0, 1});
             ui.Click(f.Option1(2));
         },
         {"A1", "C3"}},
        {"pick-face order", [](ProdList& f, auto& ui) { ui.Click(f.Option1(5)); }, {"C3", "A1", "B2", "D4"}},
        {"containing text anywhere in the record",
         [](ProdList& f, auto& ui) { ui.Type(f.Text1(16), "oak"); },
         {"B2"}},
        {"stock from -5", [](ProdList& f, auto& ui) { ui.Type(f.Text1(12), "-5"); }, {"A1", "B2", "D4"}},
        {"stock from 0 is no limit",
         [](ProdList& f, auto& ui) { ui.Type(f.Text1(12), "0"); },
         {"A1", "B2", "C3", "D4"}},
        {"stock up to -5", [](ProdList& f, auto& ui) { ui.Type(f.Text1(13), "-5"); }, {"B2", "C3"}},
        {"task 10 to 15 against hexadecimal tasks",
         [](ProdList& f, auto& ui) {
             // The limits are typed in decimal while the stored tasks are hexadecimal: 0A is 10
             // and inside the range, 09 is below it, and 10 is 16 and above it. Comparing the
             // texts would wrongly take in C3.
             ui.Type(f.Text1(8), "10");
             ui.Type(f.Text1(9), "15");
         },
         {"B2"}},
        {"job range",
         [](ProdList& f, auto& ui) {
             // Both limits are filled up to 00001000, the job of A1 and B2. Equal limits select
             // exactly that one job.
             ui.Type(f.Text1(6), "1000");
             ui.Type(f.Text1(7), "1000");
         },
         {"A1", "B2"}},
        {"group range",
         [](ProdList& f, auto& ui) {
             // Both ends are included: group 2 brings B2 and group 3 brings D4.
             ui.Type(f.Text1(0), "2");
             ui.Type(f.Text1(1), "3");
         },
         {"B2", "D4"}},
        {"code range",
         [](ProdList& f, auto& ui) {
             // The limits become capitals padded with blanks. "C3" sorts after "C" and a blank, so
             // an upper limit of "c" leaves it out.
             ui.Type(f.Text1(2), "b");
             ui.Type(f.Text1(3), "c");
         },
         {"B2"}},
        {"wholesale price point bounds",
         [](ProdList& f, auto& ui) {
             ui.Type(f.Text1(10), "15");
             ui.Type(f.Text1(11), "25");
         },
         {"B2"}},
        {"inventory only", [](ProdList& f, auto& ui) { ui.Click(f.Option3(0)); }, {"A1", "C3", "D4"}},
        {"non inventory only", [](ProdList& f, auto& ui) { ui.Click(f.Option3(1)); }, {"B2"}},
        {"exclusive only", [](ProdList& f, auto& ui) { ui.Click(f.Option4(0)); }, {"B2"}},
        {"general only", [](ProdList& f, auto& ui) { ui.Click(f.Option4(1)); }, {"A1", "C3", "D4"}},
        {"only products on sale", [](ProdList& f, auto& ui) { ui.Click(f.Check1(2)); }, {"C3"}},
        {"pick-face range",
         [](ProdList& f, auto& ui) {
             // The To end is included, so B01 stays in. The blank location of C3 sorts before "A"
             // and C01 of D4 after "B01".
             ui.Type(f.Text1(17), "A");
             ui.Type(f.Text1(19), "B01");
         },
         {"A1", "B2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ProdList f;
        ui.Open(f);
        // The code is the one field chosen, since Listed reads the code from the start of each
        // line.
        ChooseFields(f, {1});
        c.choose(f, ui);
        ui.Click(f.Command1);
        ui.VerifyAllShown();
        EXPECT_EQ(Listed(), c.codes);
        // The screen is closed before the next case opens its own, so that no choice or open table
        // carries over.
        ui.Click(f.Command3);
    }
}

} // namespace
} // namespace products_tests
