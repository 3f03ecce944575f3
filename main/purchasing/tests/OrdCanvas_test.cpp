/*
 * Opens the order preview over small tables built for each test and checks what it draws as pieces
 * of text with a position and font. A test first alters the fixture's suppliers and lines, then
 * builds the tables, then changes the layout if it needs to, and only then opens the form, which
 * is driven by its buttons and scroll bar. The order to show reaches the form through the shared
 * PickedText, and Exit reports back through the shared PrintRunEnded.
 */
#include "main/purchasing/screens/OrdCanvas.h"

#include <gtest/gtest.h>

#include "core/formats.h"
#include "core/report/screens/viewer_canvas.h"
#include "core/screens/screen_registry.h"
#include "main/purchasing/screens/screens.h"
#include "order_print_fixture.h"
#include "platform/ui/testing/ui_driver.h"

namespace {

using core::PadRight;
using purchasing_tests::Find;
using purchasing_tests::Font;
using purchasing_tests::kTpl;
using purchasing_tests::RowY;
using purchasing_tests::Text;

class OrderPreview : public purchasing_tests::OrderPrintTest {
  protected:
    // Opens the preview of `order` (the stored order by default) as PreviewOrder leaves it.
    void Open(purchasing::OrdCanvas& f, std::string order = {}) {
        if (order.empty()) order = orders[0];
        Prepare(order);
        // Both globals are set before the form opens, as it takes its order record from
        // PickedText.
        core::CurrentPage = 1;
        core::PickedText = order;
        ui.Open(f);
    }
    static std::vector<Text> Drawn(const purchasing::OrdCanvas& f) { return testing_support::PreviewTexts(f); }
    static bool Has(const std::vector<Text>& texts, const std::string& text, double x, double y) {
        return testing_support::Has(texts, text, x, y);
    }

    testing_support::PreviewsAtTheirOwnSize previewSize;
    ui::testing::UiDriver ui;
};

TEST_F(OrderPreview, ThePageTopAndTheRowsStandAsOnPaperWithThePreviewsDifferences) {
    serviceLines.push_back(ServiceLine("Half day fitting", " 1.5", "   10.00", "  1.0000", "0002"));
    MakeTables();
    purchasing::OrdCanvas f;
    Open(f);
    EXPECT_EQ(f.Caption(), "Order");
    EXPECT_EQ(f.Command1.Caption(), "N&ext Order");
    EXPECT_EQ(f.Label1(0).Caption(), " Total Pages 1");
    EXPECT_EQ(f.Label1(1).Caption(), " Current Page 1");
    const auto drawn = Drawn(f);
    EXPECT_EQ(drawn[0], (Text{"ORDER", 60, 100, Font("Times New Roman", 12, true)}));
    EXPECT_TRUE(Has(drawn, "Due Date: 09-09-9999", 7260, 500));
    EXPECT_TRUE(Has(drawn, "Page 1/1", 7260, 1300));
    // The supplier block at X 60; its third line blank, the postcode starts that row.
    EXPECT_EQ(*Find(drawn, "ORDER TO"), (Text{"ORDER TO", 60, 2000, Font("Times New Roman", 10, false, true)}));
    EXPECT_TRUE(Has(drawn, PadRight("Acme Mouldings Pty Ltd", 30), 60, 2200));
    EXPECT_TRUE(Has(drawn, "Dandenong", 60, 2600));
    EXPECT_TRUE(Has(drawn, "  3175      ", 60, 2800));
    EXPECT_TRUE(Has(drawn, "DELIVERY INFORMATION", 6200, 2000));
    EXPECT_TRUE(Has(drawn, PadRight("Leave at the rear dock", 55), 6200, 2400));
    EXPECT_TRUE(Has(drawn, "Total Inc", 10000, 3400));
    // The heads' rule on the next text line of the 9-point heads (the screen font's height).
    const auto rule = Find(drawn, std::string(250, '_'));
    // Asserted because the lines below read through it; they check bounds only, between the heads
    // at 3400 and the first row.
    ASSERT_TRUE(rule);
    EXPECT_EQ(rule->x, 10);
    EXPECT_GT(rule->y, 3400);
    EXPECT_LT(rule->y, RowY(1));
    EXPECT_TRUE(Has(drawn, PadRight("Kiln dried, 3m lengths", 55), 1000, RowY(2)));
    EXPECT_TRUE(Has(drawn, PadRight("Hand finishing note", 55), 1000, RowY(6)));
    // A quantity of 1.5 is drawn and valued as 2.
    EXPECT_TRUE(Has(drawn, "     2", 100, RowY(7)));
    // Two at 10.00 make 20, and two at 10.00 plus 1.00 tax make 22; taking 1.5 as it stands would
    // give 15 and 16.50.
    EXPECT_TRUE(Has(drawn, core::FormatMoney(20, 10), 8500, RowY(7)));
    EXPECT_TRUE(Has(drawn, core::FormatMoney(22, 10), 10000, RowY(7)));
    EXPECT_EQ(Find(drawn, "   10.00")->font, Font("Courier New", 9));
    // The totals wait for the scroll bar.
    EXPECT_FALSE(Find(drawn, "Note:"));
    ui.Screenshot(f, "OrdCanvas_page1.png");
}

TEST_F(OrderPreview, APostcodeFollowsOnlyADrawnAddressLine) {
    suppliers[0] = purchasing_tests::SupplierRow("000101", "ACME", {{"NAME", "Acme"}, {"POSTCODE", "3175"}});
    suppliers[1] = purchasing_tests::SupplierRow(
        "000102", "GLASSCO", {{"NAME", "Glassco"}, {"ADDR1", "1 Pane St"}, {"ADDR3", "VIC"}, {"POSTCODE", "3168"}});
    // Belongs to the second supplier, so opening it instead of the default order shows the other
    // address.
    orders.push_back(Order("00000044", "000102", "20240312", "20240401"));
    MakeTables();
    {
        purchasing::OrdCanvas f;
        Open(f);
        EXPECT_FALSE(Find(Drawn(f), "  3175")) << "no address line, no postcode";
    }
    purchasing::OrdCanvas f;
    Open(f, orders[1]);
    const auto drawn = Drawn(f);
    // Address lines keep their rows, 200 apart from the name at 2200, even when one is blank. This
    // supplier has no second line, so the third still stands at 2200 + 3 x 200 = 2800, and the
    // postcode follows on that row.
    EXPECT_TRUE(Has(drawn, "VIC", 60, 2800));
    // The exact X depends on the drawn width of VIC, so only its side is checked.
    EXPECT_GT(Find(drawn, "  3168")->x, 60) << "right behind the third line";
    EXPECT_EQ(Find(drawn, "  3168")->y, 2800);
    EXPECT_FALSE(Find(drawn, "DELIVERY")) << "no delivery text";
}

// Each product takes two rows, its figures and its description, so ten rows hold five: the fifth
// stands on rows 9 and 10, the continuation note on row 11, and the sixth starts page 2 on rows 1
// and 2.
TEST_F(OrderPreview, SixProductsAtTenRowsAPageGoOverleafAndNextPageReachesThem) {
    productLines.clear();
    for (int i = 1; i <= 6; ++i)
        productLines.push_back(
            ProductLine("OAK40", "    " + std::to_string(i) + ".00", "   12.50", "  1.2500"));
    serviceLines.clear();
    MakeTables();
    SetLayout("ProductsPerPage", "10");
    purchasing::OrdCanvas f;
    Open(f);
    EXPECT_EQ(f.Label1(0).Caption(), " Total Pages 2");
    const auto page1 = Drawn(f);
    EXPECT_TRUE(Has(page1, "    5.00", 100, RowY(9)));
    EXPECT_TRUE(Has(page1, PadRight("Kiln dried, 3m lengths", 55), 1000, RowY(10)));
    EXPECT_TRUE(Has(page1, "Continued Next Page ..", 2400, RowY(11)));
    EXPECT_FALSE(Find(page1, "    6.00"));

    ui.Click(f.Command2);
    EXPECT_EQ(f.ShownPage, 2);
    EXPECT_EQ(f.Label1(1).Caption(), " Current Page 2");
    const auto page2 = Drawn(f);
    EXPECT_TRUE(Has(page2, "Page 2/2", 7260, 1300));
    EXPECT_TRUE(Has(page2, "    6.00", 100, RowY(1)));
    EXPECT_TRUE(Has(page2, PadRight("Kiln dried, 3m lengths", 55), 1000, RowY(2)));
    EXPECT_FALSE(Find(page2, "    1.00"));
    EXPECT_FALSE(Find(page2, "Continued"));
    // "Next Page" on the last page and "Prev Page" on the first do nothing.
    ui.Click(f.Command2);
    EXPECT_EQ(Drawn(f), page2);
    ui.Click(f.Command3);
    ui.Click(f.Command3);
    EXPECT_EQ(f.ShownPage, 1);
    EXPECT_EQ(Drawn(f), page1);
}

TEST_F(OrderPreview, TheScrollBarMovesTheWindowDownThePageAndShowsTheTotals) {
    MakeTables();
    SetLayout("TotalsY", "9000");
    purchasing::OrdCanvas f;
    Open(f);
    f.VScroll1.SetValue(100);
    EXPECT_EQ(f.ViewTop, 7920);
    EXPECT_EQ(f.ViewBottom, 15920);
    const auto drawn = Drawn(f);
    for (const Text& t : drawn)
        EXPECT_GT(t.y, 7920) << t << " lies above the window";
    EXPECT_TRUE(Has(drawn, std::string(250, '_'), 10, 9000));
    EXPECT_TRUE(Has(drawn, "Note: Order Total includes GST  of  $23.00", 10, 9000 + 2 * kTpl));
    EXPECT_TRUE(Has(drawn, "TOTAL  $", 8500, 9000 + 2 * kTpl));
    EXPECT_TRUE(Has(drawn, core::FormatMoney(253, 11), 9900, 9000 + 2 * kTpl));
    EXPECT_TRUE(Has(drawn, std::string(250, '_'), 10, 9000 + 3 * kTpl));

    // Window 1440-9440: the lower heading items, the rows and the totals down to the note.
    f.VScroll1.SetValue(19);
    // 1440 + 8000 = 9440, so the total at 9400 just fits and the rule at 9600 does not.
    EXPECT_EQ(f.ViewTop, 1440);
    const auto middle = Drawn(f);
    EXPECT_FALSE(Find(middle, "Page 1/1")) << "at 1300, above the window";
    EXPECT_TRUE(Has(middle, "FACSIMILE: " + PadRight("03 9555 0101", 14), 60, 1500));
    EXPECT_TRUE(Has(middle, "   10.00", 100, RowY(1)));
    EXPECT_TRUE(Has(middle, "TOTAL  $", 8500, 9400));
    int rules = 0;
    for (const Text& t : middle)
        rules += t.text == std::string(250, '_');
    EXPECT_EQ(rules, 2) << "the heads' rule and the first totals rule; the last one at 9600 is below";
}

// Both buttons close the form; they differ in PrintRunEnded, which decides whether a run of
// several orders goes on to the next one.
TEST_F(OrderPreview, ExitEndsTheRunAndNextOrderLetsItGoOn) {
    MakeTables();
    {
        purchasing::OrdCanvas f;
        Open(f);
        ui.Click(f.Command1);
        EXPECT_FALSE(f.IsLoaded());
        EXPECT_FALSE(core::PrintRunEnded);
    }
    purchasing::OrdCanvas f;
    Open(f);
    ui.Click(f.Command4);
    EXPECT_FALSE(f.IsLoaded());
    EXPECT_TRUE(core::PrintRunEnded);
}

} // namespace
