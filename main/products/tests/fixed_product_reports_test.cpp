/*
 * Runs the product list screen's three fixed reports and compares the files they write with text
 * worked out from one set of tables. SetUp stores those tables afresh for a test, which then ticks
 * a Check1 box, clicks Command1 and reads the result. Check1(0) gives status report 200, Check1(1)
 * adjustment history 201 and Check1(3) a tab-separated information file. Message boxes and modal
 * screens are announced to the ui driver before the click that raises them. The tests share the
 * same rows, so a change in SetUp can shift the expected lines of several of them.
 */
#include <filesystem>

#include "core/report/report_files.h"
#include "main/products/screens/ProdList.h"
#include "main/products/product_fields.h"
#include "prodlist_fixture.h"

namespace products_tests {
namespace {

using products::ProdList;

// A blank FINDATE leaves the order open. A DUEDATE of 99990909 marks a back order: it sorts after
// real dates and is printed as words, not as a date.
std::string Order(const char* number, const char* due, const char* finished = "") {
    return Row(records::Sorder, {{"ORDERNUM", number},
                                 {"SUPPCODE", "000001"},
                                 {"DATE", "20250301"},
                                 {"DUEDATE", due},
                                 {"FINDATE", finished}});
}

// A blank DELIVDATE means the goods are still to come; a filled one keeps the line out of the
// outstanding orders.
std::string Line(const char* order, const char* code, const char* quantity, const char* received = "") {
    return Row(records::SordProd,
               {{"ORDNUM", order}, {"PRODCODE", code}, {"QTY", quantity}, {"DELIVDATE", received}});
}

std::string Change(const char* code, const char* date, const char* user, const char* before,
                   const char* after) {
    return Row(records::StockChg,
               {{"CODE", code}, {"DATE", date}, {"OLDSTOCK", before}, {"NEWSTOCK", after}, {"USERID", user}});
}

std::string Pad(const std::string& text, int width) {
    return core::PadRight(text, width);
}

// FR-100: nett 11 (stock 10, 3 on unfinished invoices, 4 pending), five open orders besides a
// received line, a completed order and a line whose order is gone. FR-200: a dated order and a
// back order, imported dimensions, a derived price. GL-300: no prodmore, one order without a due
// date.
class FixedReports : public ProdListTest {
  protected:
    // Nett stock is CURSTOCK less ONUNFIN and QBACKORD, plus PENDING: FR-100 has 10 - 3 + 4 = 11
    // and FR-200 has 5 - 1 = 4. Orders 00000006 and 00000007 are due on 11-03-2025, a day before
    // the earliest order that counts, so either would take the first place in the reports if its
    // received line or its completion were overlooked.
    void SetUp() override {
        ProdListTest::SetUp();
        MakeTables({
            .groups = {Group("   1", "Frames"), Group("   2", "Glass")},
            .products =
                {
                    Row(records::Product, {{"GROUP", "   1"},
                                           {"CODE", "FR-100"},
                                           {"DESCRIPTIN", "Walnut frame 30mm"},
                                           {"CURSTOCK", "   10.00"},
                                           {"WSPRICE", "    6.50"},
                                           {"U_NEXTYEAR", "20A01"}}),
                    Row(records::Product, {{"GROUP", "   1"},
                                           {"CODE", "FR-200"},
                                           {"DESCRIPTIN", "Oak frame 20mm"},
                                           {"CURSTOCK", "    5.00"},
                                           {"WSPRICE", "    0.00"},
                                           {"U_NEXTYEAR", "00A02"}}),
                    Row(records::Product, {{"GROUP", "   2"},
                                           {"CODE", "GL-300"},
                                           {"DESCRIPTIN", "Float glass 2mm"},
                                           {"CURSTOCK", "    2.50"},
                                           {"WSPRICE", "    3.00"}}),
                },
            .more =
                {
                    Row(records::Prodmore, {{"CODE", "FR-100"},
                                            {"ONUNFIN", "    3.00"},
                                            {"PENDING", "    4.00"},
                                            {"SALEWS", "    5.95"},
                                            {"RRP_FACTOR", "2"},
                                            {"DIMMANUF", "300x20"},
                                            {"ITEMWEIGHT", "1.2"},
                                            {"CARTONVOL", "0.05"},
                                            {"CARTONWT", "8"}}),
                    Row(records::Prodmore, {{"CODE", "FR-200"},
                                            {"QBACKORD", "    1.00"},
                                            {"RRP_FACTOR", "2"},
                                            {"DIMIMPORT", "200x15 import"},
                                            {"DIMMANUF", "not shown"}}),
                },
            .orderLines =
                {
                    Line("00000001", "FR-100", "    5.00"),
                    Line("00000002", "FR-100", "   12.50"),
                    Line("00000003", "FR-100", "    3.00"),
                    Line("00000004", "FR-100", "    7.00"),
                    Line("00000005", "FR-100", "    1.00"),
                    Line("00000006", "FR-100", "    9.00", "20250305"),
                    Line("00000007", "FR-100", "    9.00"),
                    Line("00000008", "FR-100", "    9.00"),
                    Line("00000010", "FR-200", "    2.00"),
                    Line("00000011", "FR-200", "    4.00"),
                    Line("00000012", "GL-300", "    6.00"),
                },
            .orders =
                {
                    Order("00000001", "20250320"),
                    Order("00000002", "20250315"),
                    Order("00000003", "99990909"),
                    Order("00000004", "20250401"),
                    Order("00000005", "20250312"),
                    Order("00000006", "20250311"),
                    Order("00000007", "20250311", "20250309"),
                    Order("00000010", "20250330"),
                    Order("00000011", "99990909"),
                    Order("00000012", ""),
                },
            .stockChanges =
                {
                    Change("FR-100", "20250228", "AB", "    7.00", "    8.00"),
                    Change("FR-100", "20250301", "AB", "    8.00", "   10.00"),
                    Change("FR-100", "20250302", "CD", "   10.00", "    9.00"),
                    Change("FR-100", "20250303", "AB", "    9.00", "   10.00"),
                    Change("FR-100", "20250304", "AB", "   10.00", "   12.00"),
                    Change("FR-200", "20250301", "CD", "    1.00", "    2.00"),
                    Change("FR-200", "20250302", "AB", "    2.00", "    3.00"),
                    Change("FR-200", "20250303", "CD", "    3.00", "    5.00"),
                },
        });
    }

    // The codes of report 200's product lines.
    std::vector<std::string> StatusCodes() {
        std::vector<std::string> codes;
        const auto lines = Lines("ADreport200.fil");
        // Four heading lines come before the products and the count line ends the file. Writing
        // the limit as i + 1 < size, not i < size - 1, keeps an empty file from wrapping the
        // unsigned size round to a huge number.
        for (size_t i = 4; i + 1 < lines.size(); ++i)
            codes.push_back(core::TrimRight(lines[i].substr(1, 9)));
        return codes;
    }
};

// FR-100 has five outstanding orders and room for three: those of 12, 15 and 20 March are shown,
// while 1 April and the back order drop out. FR-200 has just two, so its back order is visible in
// second place.
TEST_F(FixedReports, ProductStatusReport) {
    ProdList f;
    ui.Open(f);
    ui.Click(f.Check1(0));
    ui.Click(f.Command1);
    ui.VerifyAllShown();
    EXPECT_EQ(core::ReportNumber, 200);
    EXPECT_EQ(core::ReportFontSize, 7);
    EXPECT_EQ(core::Busy, 0);
    // Command2 displays the finished report, so the focus moves on to it. The information file has
    // no such viewer step, and its test finds the focus still on Command1.
    EXPECT_TRUE(f.Command2.HasFocus());
    EXPECT_FALSE(f.Label1(12).Visible());
    const std::vector<std::string> expected = {
        " 7124  2 9 1332 46 8 55 8 64 8 7410 85 5 9010101 510610117 5",
        "Product Status Report 10-03-2025",
        std::string(73, ' ') + "Ord 1            Ord 2            Ord 3",
        " Code        Description                     Curr Stk Pending  Nett Stk  Due        Qty   Due       "
        " Qty "
        "  Due        Qty",
        // The three earliest of five; 12.50 shows its whole part.
        " FR-100     " + Pad("Walnut frame 30mm", 32) + "    10.00     4.00    11.00  " +
            "12-03-2025 1    15-03-2025 12   20-03-2025 5    ",
        " FR-200     " + Pad("Oak frame 20mm", 32) + "     5.00     0.00     4.00  " +
            Pad("30-03-2025 2    Back Ordrd 4", 48),
        // No prodmore; an order without a due date.
        " GL-300     " + Pad("Float glass 2mm", 32) + "     2.50     0.00     2.50  " +
            Pad("           6", 48),
        "# 5Number = 3",
    };
    EXPECT_EQ(Lines("ADreport200.fil"), expected);
    // The code takes 12 characters, the description 32, the three stock figures with their gap 29
    // and the orders 3 x 16 = 48, which makes 121. Shorter order lists are padded to the same 48.
    EXPECT_EQ(Lines("ADreport200.fil")[4].size(), 121u);
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "ADreport200.idx"));
}

TEST_F(FixedReports, ProductInformationFile) {
    // Cleared first, so that the 20 found below must come from this screen and not from an earlier
    // test.
    core::ReportNumber = 0;
    ProdList f;
    ui.Open(f);
    ui.Click(f.Check1(3));
    ui.ExpectMsgBox("Pre Defined Prod Info Report.tab file created");
    ui.Click(f.Command1);
    ui.VerifyAllShown();
    EXPECT_EQ(core::ReportNumber, 20); // as the screen left it
    EXPECT_EQ(core::Busy, 0);
    EXPECT_TRUE(f.Command1.HasFocus());
    const std::string t = "\t";
    // An order takes 20 characters here: a date of 10, a tab, a quantity of 8 and a tab. Three
    // make 60 and stay whole, while shorter lists are filled up to 48: FR-200 has 20 + 15 = 35,
    // since BkOrd is five characters shorter than a date, and GL-300 has 20 with a blank date.
    const std::vector<std::string> expected = {
        "Pre Defined Product Info Report 10-03-2025",
        "Code \t Description\tWS price\tRR price\tSALE Pri\tPrd Dim\tItem kg\tVol m3\t Wt kg\tNett Stk\t Ord "
        "1  Due\t"
        "Qty 1\tOrd 2 Due\tQty 2\tOrd 3 Due\tQty 3",
        // 6.50 x 2 + 0.50 = 13.50, to the even 14; three orders make 60 characters, not cut.
        "FR-100   " + t + Pad("Walnut frame 30mm", 32) + t + "     6.50" + t + "    14.00" + t + "     5.95" +
            t + Pad("300x20", 16) + t + Pad("1.2", 10) + t + Pad("0.05", 8) + t + Pad("8", 6) + t +
            "    11.00" + t + "12-03-2025\t    1.00\t15-03-2025\t   12.50\t20-03-2025\t    5.00\t",
        // A derived price point gives 0.00 and so does its RRP; imported dimensions come first.
        "FR-200   " + t + Pad("Oak frame 20mm", 32) + t + "     0.00" + t + "     0.00" + t + "     0.00" +
            t + Pad("200x15 import", 16) + t + Pad("", 10) + t + Pad("", 8) + t + Pad("", 6) + t +
            "     4.00" + t + Pad("30-03-2025\t    2.00\tBkOrd\t    4.00\t", 48),
        "GL-300   " + t + Pad("Float glass 2mm", 32) + t + "     3.00" + t + "     0.00" + t + "     0.00" +
            t + Pad("", 16) + t + Pad("", 10) + t + Pad("", 8) + t + Pad("", 6) + t + "     2.50" + t +
            Pad("          \t    6.00\t", 48),
        "# 5Number = 3",
    };
    EXPECT_EQ(Lines("Pre Defined Prod Info Report.tab"), expected);
}

TEST(InfoRrp, NearestWholeNumberWithHalvesToEven) {
    struct Case {
        double pricePoint, factor;
        long long rrp;
    } cases[] = {
        {6.50, 2, 14}, {6.00, 2, 12}, {10.00, 1.25, 13}, {10.10, 1, 11}, {0, 2, 0}, {45000, 1, 45000},
    };
    for (const auto& c : cases)
        EXPECT_EQ(products::InfoRrp(c.pricePoint, c.factor), c.rrp) << c.pricePoint << " x " << c.factor;
}

TEST_F(FixedReports, InventoryAdjustmentHistory) {
    ProdList f;
    ui.Open(f);
    ui.Click(f.Check1(1));
    // The two dates are typed in different styles on purpose: the heading must show both as
    // dd-mm-yyyy with a four-digit year.
    ui.Type(f.Text1(20), "1/3/25");
    ui.Type(f.Text1(21), "3-3-2025");
    // "Exclusive" does not restrict this report: FR-200 is not exclusive.
    ui.Click(f.Option4(0));
    ui.Click(f.Command1);
    ui.VerifyAllShown();
    EXPECT_EQ(core::ReportNumber, 201);
    EXPECT_EQ(core::ReportFontSize, 8);
    auto lines = Lines("ADreport201.fil");
    // Four heading lines, six entries and the count line. FR-100 also has entries on 28 February
    // and 4 March, one day outside the range at either end, which must not appear.
    ASSERT_EQ(lines.size(), 11u);
    EXPECT_EQ(lines[0], " 8 84  210 13 9 2432 57 8 66 8 77 2");
    EXPECT_EQ(lines[1], "Inventory Adjustment Report from 01-03-2025 to 03-03-2025.");
    EXPECT_EQ(lines[2], "");
    EXPECT_EQ(lines[3], " Date       Code           Description                  Orig Stk  Stk Now   ID");
    // The "to" day is in, the day after is not; two products with three entries each count 6.
    EXPECT_EQ(lines[4], " 01-03-2025 FR-100     " + Pad("Walnut frame 30mm", 32) + "     8.00    10.00   AB");
    // The date and code take 23 characters, the description 32, and the two stock figures with the
    // user 23, together 78.
    EXPECT_EQ(lines[4].size(), 78u);
    EXPECT_EQ(lines[6].substr(0, 22), " 03-03-2025 FR-100    ");
    EXPECT_EQ(lines[9].substr(0, 22), " 03-03-2025 FR-200    ");
    EXPECT_EQ(lines[10], "# 5Number = 6");

    // One user's entries only.
    ui.Type(f.Text1(22), "AB");
    ui.Click(f.Command1);
    lines = Lines("ADreport201.fil");
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[4].substr(0, 22), " 01-03-2025 FR-100    ");
    EXPECT_EQ(lines[5].substr(0, 22), " 03-03-2025 FR-100    ");
    EXPECT_EQ(lines[6], " 02-03-2025 FR-200     " + Pad("Oak frame 20mm", 32) + "     2.00     3.00   AB");
    EXPECT_EQ(lines[7], "# 5Number = 3");
}

TEST_F(FixedReports, SelectionOfTheFixedReports) {
    ProdList f;
    ui.Open(f);
    ui.Click(f.Check1(0));
    // One group alone comes in code order whatever the order chosen.
    ToggleGroups(f, {0, 1});
    ui.Click(f.Option1(2));
    ui.Click(f.Command1);
    EXPECT_EQ(StatusCodes(), (std::vector<std::string>{"FR-100", "FR-200"}));
    // With "Any Group" the order chosen holds; the fixed reports leave the pick-face range and
    // "Only Products on Sale" alone.
    ToggleGroups(f, {0});
    ui.Type(f.Text1(17), "X");
    ui.Click(f.Check1(2));
    ui.Click(f.Command1);
    // Exactly the reverse of code order, so a report that ignored Option1(2) would fail here.
    EXPECT_EQ(StatusCodes(), (std::vector<std::string>{"GL-300", "FR-200", "FR-100"}));
    // No group chosen: the header and a count of 0.
    ToggleGroups(f, {0, 1});
    ui.Click(f.Command1);
    const auto lines = Lines("ADreport200.fil");
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[4], "# 5Number = 0");
}

TEST_F(FixedReports, RefusalsWriteNothing) {
    ProdList f;
    ui.Open(f);
    // The status report wins over the adjustment history; both refuse a report in use.
    folder.writeFile("ADreport200.fil", "shown elsewhere\r\n");
    folder.writeFile("ADreport201.fil", "shown elsewhere\r\n");
    {
        // While these readers are open the reports count as in use. The block closes them before
        // the files are read back.
        core::ReportReader status, history;
        ASSERT_TRUE(status.Open(core::ReportFileName(200)));
        ASSERT_TRUE(history.Open(core::ReportFileName(201)));
        ui.Click(f.Check1(0));
        ui.Click(f.Check1(1));
        // Both reports are in use but one message is expected: the status report is refused and
        // the history is not tried after it.
        ui.ExpectMsgBox("Report is being produced by another user!");
        ui.Click(f.Command1);
        ui.VerifyAllShown();
        EXPECT_EQ(core::Busy, 0);
        // Unticks the status report, so the runs that follow are for the history alone.
        ui.Click(f.Check1(0));
        // A missing date wins over the report in use.
        ui.ExpectMsgBox("Dates needed for this report!");
        ui.Click(f.Command1);
        ui.Type(f.Text1(20), "1/3/25");
        // The box is checked when the click on Command1 takes the focus away, so by the time the
        // report starts it is empty and counts as a missing date.
        ui.Type(f.Text1(21), "31/2/25"); // no such day: the box empties when left
        ui.ExpectMsgBox("Dates needed for this report!");
        ui.Click(f.Command1);
        EXPECT_EQ(f.Text1(21).Text(), "");
        ui.Type(f.Text1(21), "3/3/25");
        ui.ExpectMsgBox("Report is being produced by another user!");
        ui.Click(f.Command1);
        ui.VerifyAllShown();
        EXPECT_EQ(core::Busy, 0);
    }
    EXPECT_EQ(folder.readFile("ADreport200.fil"), "shown elsewhere\r\n");
    EXPECT_EQ(folder.readFile("ADreport201.fil"), "shown elsewhere\r\n");

    // An information file that cannot be written.
    std::filesystem::create_directory(folder.path() / "Pre Defined Prod Info Report.tab");
    // Unticks the history, which would otherwise still be asked for along with the information
    // file.
    ui.Click(f.Check1(1));
    ui.Click(f.Check1(3));
    ui.ExpectMsgBox("Cannot create file " + folder.prefix() + "Pre Defined Prod Info Report.tab");
    ui.Click(f.Command1);
    ui.VerifyAllShown();
    // Busy must be back at 0 after a failed run too, not just after a finished one.
    EXPECT_EQ(core::Busy, 0);
}

TEST_F(FixedReports, TickedStatusAndHistoryRunTheStatusReportAndDisplayShowsIt) {
    ProdList f;
    ui.Open(f);
    ui.Click(f.Check1(0));
    ui.Click(f.Check1(1));
    ui.Click(f.Command1);
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "ADreport200.fil"));
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "ADreport201.fil"));
    int shown = 0;
    // The number is read while the viewer is up, as that is what tells it which report to show.
    // The handler has to unload the viewer, because the click on Command2 does not return while a
    // modal form is open.
    ui.ExpectModal("RepShow2", [&](ui::Form& viewer) {
        shown = core::ReportNumber;
        viewer.Unload();
    });
    ui.Click(f.Command2);
    ui.VerifyAllShown();
    EXPECT_EQ(shown, 200);
}

} // namespace
} // namespace products_tests
