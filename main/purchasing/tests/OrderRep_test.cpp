/*
 * Runs the supplier orders report from its screen: a test fills the boxes, clicks Command1 and
 * looks at what comes out, which is the file of report 33, a preview for each order, or pages on a
 * test printer device. The fixture adds three orders and their lines to the stored one; they must
 * be settled before MakeTables writes them, and the screen is opened after that. Much of the state
 * is process-wide, such as the report number, the caller numbers and the configuration record, so
 * it is set or cleared around each test.
 */
#include "main/purchasing/screens/OrderRep.h"

#include <gtest/gtest.h>

#include "core/formats.h"
#include "core/lines_by_owner.h"
#include "core/report/report_files.h"
#include "core/screens/screen_registry.h"
#include "main/purchasing/screens/OrdCanvas.h"
#include "main/purchasing/screens/screens.h"
#include "order_print_fixture.h"
#include "platform/print/print_dialog.h"
#include "platform/ui/testing/ui_driver.h"
#include "records/config2.h"
#include "records/prodgrp.h"
#include "records/prodmore.h"
#include "testing/golden.h"

namespace {

using purchasing::OrderRep;

class OrderRepTest : public purchasing_tests::OrderPrintTest {
  protected:
    void SetUp() override {
        OrderPrintTest::SetUp();
        purchasing::RegisterScreens();
        core::ReportNumber = 0;
        // No pick list opens for the few letters the tests type.
        records::BusinessDetails.set(core::ConfigRecord1, "ProductListAfter", "9");
        records::BusinessDetails.set(core::ConfigRecord1, "CustomerListAfter", "9");
        // March 2024: a completed order with an open line, an incomplete one, the back order;
        // April's order lies outside.
        orders = {
            Order("00000040", "000102", "20240301", "20240315", "", "20240320"),
            Order("00000041", "000101", "20240305", ""),
            orders[0],
            Order("00000043", "000102", "20240401", "20240415"),
        };
        // The last argument names the owning order. Order 40 gets a line already invoiced and one
        // still open, so it shows both kinds.
        productLines.push_back(ProductLine("OAK40", "    4.00", "   12.50", "  1.2500", "20240320", "INV-9",
                                           "00000040"));
        productLines.push_back(ProductLine("OAK40", "    2.00", "   12.50", "  1.2500", "", "", "00000040"));
        productLines.push_back(ProductLine("GLASS2", "    5.00", "   40.00", "  4.0000", "", "", "00000041"));
        productLines.push_back(ProductLine("OAK40", "    7.00", "   12.50", "  1.2500", "", "", "00000043"));
        serviceLines.push_back(ServiceLine("Courier", "   2", "   15.00", "  1.5000", "0000", "00000041"));
        serviceLines.push_back(ServiceLine("Storage", "   1", "    5.00", "  0.5000", "0000", "00000043", "6999"));
    }
    void TearDown() override {
        // Closed and reset before the base class tears down its own part, since these globals
        // outlive the test and would reach the next one.
        core::ReportOutput().Close();
        core::RegisterScreen("OrdCanvas", nullptr);
        core::ReportNumber = 0;
        core::SuppSrchCaller = core::ProdSrchCaller = 0;
        OrderPrintTest::TearDown();
    }
    // Adds the product group and stock tables, empty, to those of the base class, and closes
    // everything so that the screen starts with no table open.
    void MakeTables() {
        OrderPrintTest::MakeTables();
        core_tests::MakeCatalogueTable(folder.prefix(), records::ProdGrp, {});
        core_tests::MakeCatalogueTable(folder.prefix(), records::Prodmore, {});
        core::CloseAllTables();
    }
    void Open(OrderRep& f) { ui.Open(f); }
    // The boxes of a March run over both statuses with every line shown.
    void MarchRun(OrderRep& f) {
        // Check1(0) stays clear, which makes the run go by date instead of number; 1 and 2 tick
        // the incomplete and the completed orders.
        ui.Type(f.Text1(0), "01-03-2024");
        ui.Type(f.Text1(1), "31-03-2024");
        for (int i : {1, 2, 4, 5, 6})
            f.Check1(i).SetValue(ui::vbChecked);
    }
    std::string Report() { return folder.readFile("abreport33.fil"); }
    static void ExpectGolden(const std::string& name, const std::string& actual) {
        testing_support::ExpectGoldenFile(PURCHASING_GOLDEN_DIR + name, actual);
    }
    ui::testing::UiDriver ui;
};

// The screen stays open for the whole test and a click on a box toggles it, so each part starts
// from the ticks the one before left.
TEST_F(OrderRepTest, TheReportListsOrdersWithTheirLinesByDateOrNumber) {
    MakeTables();
    OrderRep f;
    Open(f);
    EXPECT_EQ(f.Caption(), "Supplier Orders Report");
    EXPECT_EQ(core::ReportNumber, 33);
    MarchRun(f);
    ui.Click(f.Command1);
    EXPECT_EQ(core::Busy, 0);
    ExpectGolden("orders_march.fil", Report());
    // The lines read once for the run instead of sought order by order come in the same order.
    core::LinesByOwner::readWholeAfterByDefault = 0;
    // The threshold of 0 has the lines read whole from the start; the same golden file proves that
    // both ways give the same report.
    ui.Click(f.Command1);
    core::LinesByOwner::readWholeAfterByDefault = core::LinesByOwner::kReadWholeAfter;
    ExpectGolden("orders_march.fil", Report());

    // Number mode, incomplete orders holding OAK40: only the back order, its services, and the
    // quantity total.
    ui.Click(f.Check1(0));
    ui.Type(f.Text1(2), "40");
    ui.Type(f.Text1(3), "43");
    ui.Click(f.Check1(2));
    ui.Click(f.Check1(6));
    ui.Type(f.Text1(5), "oak40");
    ui.Click(f.Command1);
    // The typed code comes back in capitals and filled to nine characters, the length of a product
    // code.
    EXPECT_EQ(f.Text1(5).Text(), "OAK40    ");
    EXPECT_EQ(f.Label1(7).Caption(), core::PadRight("Oak moulding 40mm", 32));
    ExpectGolden("orders_oak40.fil", Report());

    // Products not shown: every order of the range, no quantity total.
    ui.Click(f.Check1(4));
    // 4 and 5 go off and 2 comes back on, so completed orders count again, and the product code
    // still in its box no longer narrows the list.
    ui.Click(f.Check1(5));
    ui.Click(f.Check1(2));
    ui.Click(f.Command1);
    ExpectGolden("orders_no_products.fil", Report());

    // Neither status: no order.
    ui.Click(f.Check1(1));
    ui.Click(f.Check1(2));
    ui.Click(f.Command1);
    const std::string none = Report();
    EXPECT_NE(none.find("# 1  Orders:     \r\n"), std::string::npos) << none;
    EXPECT_NE(none.find("# 1 0 Orders.\r\n"), std::string::npos);
}

// Glassco has an order in March, 40, and one in April, 43, so only one is left in the date range.
TEST_F(OrderRepTest, ASupplierKeyKeepsThatSuppliersOrders) {
    MakeTables();
    OrderRep f;
    Open(f);
    MarchRun(f);
    ui.Type(f.Text1(4), "glassco");
    ui.Click(f.Command1);
    EXPECT_EQ(f.Text1(4).Text(), "GLASSCO   ");
    EXPECT_EQ(f.Label1(16).Caption(), core::PadRight("Glassco Wholesale", 30));
    const std::string report = Report();
    EXPECT_NE(report.find(" 00000040 "), std::string::npos);
    EXPECT_EQ(report.find(" 00000041 "), std::string::npos);
    EXPECT_NE(report.find("# 1 1 Orders."), std::string::npos);

    // A key nobody has: all suppliers.
    ui.Type(f.Text1(4), "nobody");
    ui.Click(f.Command1);
    EXPECT_EQ(f.Label1(16).Caption(), "All suppliers");
    // A key not found widens the run to all suppliers instead of stopping it: orders 40, 41 and
    // 42.
    EXPECT_NE(Report().find("# 1 3 Orders."), std::string::npos);
}

TEST_F(OrderRepTest, ChecksShowTheLastFailingMessage) {
    MakeTables();
    OrderRep f;
    Open(f);
    // In the second and fourth cases the report file is locked as well, yet the message shown is
    // the one about the box.
    struct Case {
        bool numberRange;
        const char* numberTo;
        const char* dateTo;
        bool otherDesk;
        const char* message;
    } cases[] = {
        {true, "", "31-03-2024", false, "Need Order Number!"},
        {true, "0", "31-03-2024", true, "Need Order Number!"},
        {false, "43", "", false, "You must specify a Valid Date!"},
        {false, "43", "", true, "You must specify a Valid Date!"},
        {false, "43", "31-03-2024", true, "Report is being produced by another user!"},
    };
    for (const Case& c : cases) {
        // One form serves all the cases, so every box a case depends on is set afresh.
        f.Check1(0).SetValue(c.numberRange ? ui::vbChecked : ui::vbUnchecked);
        f.Text1(3).SetText(c.numberTo);
        f.Text1(1).SetText(c.dateTo);
        core::ReportWriter elsewhere;
        if (c.otherDesk) {
            ASSERT_TRUE(elsewhere.CreateLocked(core::ReportFileName(33)));
        }
        ui.ExpectMsgBox(c.message);
        ui.Click(f.Command1);
        ui.VerifyAllShown();
        EXPECT_EQ(core::Busy, 0) << c.message;
    }
}

TEST_F(OrderRepTest, PrintModeOnTheScreenPreviewsEachOrderUntilExit) {
    MakeTables();
    OrderRep f;
    Open(f);
    MarchRun(f);
    ui.Click(f.Check1(7));
    std::vector<std::string> shown;
    // The two answers are queued before the click, because the run shows the previews inside it.
    // The first goes on to the next order and the second exits, so order 42, also in the range, is
    // not shown.
    ui.ExpectModal("OrdCanvas", [&](ui::Form& form) {
        auto& canvas = static_cast<purchasing::OrdCanvas&>(form);
        // The order number stands in characters 2 to 9 of the record.
        shown.push_back(core::PickedText.substr(1, 8));
        EXPECT_EQ(core::Busy, 1);
        EXPECT_EQ(canvas.Label1(0).Caption(), " Total Pages 1");
        canvas.Command1.SetValue(true);
    });
    ui.ExpectModal("OrdCanvas", [&](ui::Form& form) {
        shown.push_back(core::PickedText.substr(1, 8));
        // Order 41 has five GLASS2 at 40.00 plus 4.00 and two Courier at 15.00 plus 1.50: 220 + 33
        // = 253.
        EXPECT_EQ(static_cast<purchasing::OrdCanvas&>(form).Totals().total, 5 * 44.0 + 2 * 16.5)
            << "the totals of the order shown";
        static_cast<purchasing::OrdCanvas&>(form).Command4.SetValue(true);
    });
    ui.Click(f.Command1);
    ui.VerifyAllShown();
    EXPECT_EQ(shown, (std::vector<std::string>{"00000040", "00000041"})) << "E&xit ends the run";
    // The run clears the flag that Exit set, so that it does not carry over into the next run.
    EXPECT_FALSE(core::PrintRunEnded);
    EXPECT_EQ(core::Busy, 0);
    EXPECT_EQ(Report(), "") << "print mode leaves report 33 empty";
}

TEST_F(OrderRepTest, PrintModeOnThePrinterAsksOnceAndStopsOnCancel) {
    MakeTables();
    OrderRep f;
    Open(f);
    ui.Click(f.Check1(0));
    ui.Type(f.Text1(2), "41");
    ui.Type(f.Text1(3), "42");
    for (int i : {1, 2})
        f.Check1(i).SetValue(ui::vbChecked);
    ui.Click(f.Check1(7));
    ui.Click(f.Option1(1));
    // Expected once for two orders: the choice made for the first holds for the whole run.
    ui.ExpectPrintDialog([this](const print::PrintChoice& offered) {
        print::PrintChoice choice = offered;
        choice.copies = 1;
        choice.device = device;
        return std::optional(choice);
    });
    ui.Click(f.Command1);
    ui.VerifyAllShown();
    EXPECT_EQ(device->jobCount(), 2) << "one dialog, an order a job";
    const auto pages = PrintedPages();
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(Find(pages[0], "Order No.")->text, "Order No.: 00000041");
    EXPECT_EQ(Find(pages[1], "Order No.")->text, "Order No.: 00000042");
    EXPECT_EQ(core::Busy, 0);

    device->clear();
    ui.ExpectPrintDialog([](const print::PrintChoice&) { return std::nullopt; });
    ui.ExpectMsgBox("Printer Problem");
    ui.Click(f.Command1);
    ui.VerifyAllShown();
    EXPECT_TRUE(device->calls().empty()) << "no order printed after a cancel";
    EXPECT_EQ(core::Busy, 0);
}

TEST_F(OrderRepTest, NumberBoxesAndTheTypeAheadPicks) {
    // Overrides the nine of SetUp, so that the lists open for the few letters typed below.
    records::BusinessDetails.set(core::ConfigRecord1, "CustomerListAfter", "1");
    records::BusinessDetails.set(core::ConfigRecord1, "ProductListAfter", "1");
    // Gives ac two matches, ACME and ACORN, so that a pick of index 1 is not simply the first.
    suppliers.push_back(purchasing_tests::SupplierRow("000103", "ACORN", {{"NAME", "Acorn Frames"}}));
    products.push_back(Product("OAK60", "Oak moulding 60mm", ""));
    MakeTables();
    OrderRep f;
    Open(f);

    // Order numbers are zero-padded, a nought as well: it is a number of the range.
    ui.Type(f.Text1(2), "0");
    ui.Type(f.Text1(3), "7");
    ui.Type(f.Text1(4), "ac");
    EXPECT_EQ(f.Text1(2).Text(), "00000000");
    EXPECT_EQ(f.Text1(3).Text(), "00000007");

    // A click on the second supplier takes its whole search key and name, and moves on.
    ASSERT_TRUE(f.List2.Visible());
    ASSERT_EQ(f.List2.ListCount(), 2);
    ui.Pick(f.List2, 1);
    EXPECT_EQ(f.Text1(4).Text(), "ACORN     ");
    EXPECT_EQ(f.Label1(16).Caption(), core::PadRight("Acorn Frames", 30));
    EXPECT_FALSE(f.List2.Visible());
    EXPECT_TRUE(f.Command1.HasFocus());
    EXPECT_EQ(f.PickListState, 0);

    // The product list gives the nine characters of a code.
    ui.Type(f.Text1(5), "oak");
    ASSERT_TRUE(f.List3.Visible());
    ASSERT_EQ(f.List3.ListCount(), 2);
    ui.Pick(f.List3, 1);
    EXPECT_EQ(f.Text1(5).Text(), "OAK60    ");
    EXPECT_EQ(f.Label1(7).Caption(), core::PadRight("Oak moulding 60mm", 32));
    EXPECT_FALSE(f.List3.Visible());
    EXPECT_TRUE(f.Command1.HasFocus());
}

TEST_F(OrderRepTest, OptionsAreKeptInRecordFiveOfConfig2) {
    MakeTables();
    {
        OrderRep f;
        Open(f);
        // Typed short to show that it is stored and shown again as 01-03-2024.
        ui.Type(f.Text1(0), "1-3-24");
        ui.Type(f.Text1(1), "31-03-2024");
        ui.Type(f.Text1(2), "40");
        ui.Type(f.Text1(3), "43");
        ui.Type(f.Text1(4), "acme");
        ui.Type(f.Text1(5), "oak40");
        for (int i : {0, 2, 5, 7})
            ui.Click(f.Check1(i));
        ui.Click(f.Command3);
        EXPECT_FALSE(f.IsLoaded());
    }
    const std::string stored = folder.readFile("config2.dat");
    // Records are 128 characters and the options are the fifth, so the file ends at 640 and the
    // four records before it are blanks.
    ASSERT_EQ(stored.size(), 5 * 128u);
    EXPECT_EQ(stored.substr(0, 4 * 128), std::string(4 * 128, ' '));
    // The fields fill 10 + 10 + 8 + 8 + 10 + 9 = 55 characters, and after 44 blanks the ticks
    // start at character 100: 101 for Check1 0 to 2, a blank for 3, and 010 for 4 to 6.
    EXPECT_EQ(stored.substr(4 * 128), "01-03-202431-03-20240000004000000043ACME      OAK40    " + std::string(44, ' ') +
                                          "101" + " " + "010" + std::string(22, ' '));

    OrderRep again;
    Open(again);
    EXPECT_EQ(again.Text1(0).Text(), "01-03-2024");
    EXPECT_EQ(again.Text1(3).Text(), "00000043");
    // Read back without the blanks it was stored with; the names beside the boxes are looked up
    // again on opening.
    EXPECT_EQ(again.Text1(4).Text(), "ACME");
    EXPECT_EQ(again.Text1(5).Text(), "OAK40");
    EXPECT_EQ(again.Label1(16).Caption(), core::PadRight("Acme Mouldings Pty Ltd", 30));
    EXPECT_EQ(again.Label1(7).Caption(), core::PadRight("Oak moulding 40mm", 32));
    EXPECT_EQ(core::MasterRecord.substr(1, 6), "000101");
    // Indexed by control number; -1 fills the place of Check1(3), which the loop skips.
    const int checks[] = {1, 0, 1, -1, 0, 1, 0, 0};
    for (int i : {0, 1, 2, 4, 5, 6})
        EXPECT_EQ(again.Check1(i).Value(), checks[i]) << i;
    EXPECT_EQ(again.Check1(7).Value(), ui::vbUnchecked) << "print mode is not kept";
    EXPECT_FALSE(again.List2.Visible());
    EXPECT_FALSE(again.List3.Visible());
}

} // namespace
