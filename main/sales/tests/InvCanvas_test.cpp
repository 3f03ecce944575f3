/*
 * Opens the invoice preview on prepared documents and checks the drawn texts by content, page
 * position and font. A test changes the fixture's record vectors, MakeTables stores them, and Open
 * hands the document over through PickedText and CurrentPage. Positions are in twips on a page of
 * which the form shows the window from ViewTop to ViewBottom; texts outside it are not drawn, so
 * the footer needs scrolling or a taller form. ShownPage decides which lines appear. The later
 * tests cover the form's size, the buttons' effect on PrintRunEnded, and missing records.
 */
#include "main/sales/screens/InvCanvas.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QTest>

#include "core/formats.h"
#include "core/report/screens/viewer_canvas.h"
#include "core/screens/screen_registry.h"
#include "main/sales/screens/screens.h"
#include "platform/ui/app.h"
#include "platform/ui/testing/ui_driver.h"
#include "platform/ui/user_settings.h"
#include "print_fixture.h"

namespace {

using core::PadRight;
using sales_tests::Find;
using sales_tests::kLineBase;
using sales_tests::kTpl;
using sales_tests::Text;

class Preview : public sales_tests::PrintTest {
  protected:
    void SetUp() override {
        PrintTest::SetUp();
        sales::RegisterScreens();
    }
    void TearDown() override {
        // The registry is global, so the entry is taken out again before the base fixture is torn
        // down.
        core::RegisterScreen("InvCanvas", nullptr);
        PrintTest::TearDown();
    }

    // Opens the preview of `record` (the stored invoice by default) as PreviewInvoice leaves it.
    void Open(sales::InvCanvas& f, std::string record = {}) {
        // The default is read at the time of the call, so changes a test has made to documents[0]
        // are included.
        if (record.empty()) record = documents[0];
        Prepare(record);
        core::CurrentPage = 1;
        core::PickedText = record;
        ui.Open(f);
    }
    static std::vector<Text> Drawn(const sales::InvCanvas& f) { return testing_support::PreviewTexts(f); }
    static bool Has(const std::vector<Text>& texts, const std::string& text, double x, double y) {
        return testing_support::Has(texts, text, x, y);
    }

    // Keeps the preview at its own size, on which the window of 8000 twips used by several tests
    // depends. Declared before the driver, so it is destroyed after it.
    testing_support::PreviewsAtTheirOwnSize previewSize;
    ui::testing::UiDriver ui;
};

TEST_F(Preview, ThePageTopAndTheLinesAreDrawnWhereTheLayoutPutsThem) {
    // The vectors have to be changed before MakeTables, which fills the tables from them.
    records::Invoice.set(documents[0], "CONPREFIX", "RPF");
    records::Invoice.set(documents[0], "CONNOTE", "CN445");
    MakeTables();
    sales::InvCanvas f;
    Open(f);
    EXPECT_EQ(f.Caption(), "Invoice");
    EXPECT_EQ(f.Label1(0).Caption(), " Total Pages 1");
    EXPECT_EQ(f.Label1(1).Caption(), " Current Page 1");
    const auto drawn = Drawn(f);

    const print::FontSpec item1 = sales_tests::Font("Times New Roman", 12, true);
    // The order of drawing counts here: the title has to be the first text.
    EXPECT_EQ(drawn[0], (Text{"Tax Invoice", 60, 100, item1}));
    EXPECT_TRUE(Has(drawn, "Type: Trade", 7260, 500)) << "no blank after the price level";
    EXPECT_TRUE(Has(drawn, "Page 1/1", 7260, 1300));
    // The consignment line one row above the reference, at the order number's X.
    EXPECT_TRUE(Has(drawn, "Consignment No:RPFCN445", 7260, 900));
    // The address block at X 60, the delivery block from X 5600.
    EXPECT_EQ(Find(drawn, "INVOICE TO")->font, sales_tests::Font("Times New Roman", 10, false, true));
    EXPECT_TRUE(Has(drawn, "INVOICE TO", 60, 2000));
    EXPECT_TRUE(Has(drawn, PadRight("Harbour Galleries", 32), 60, 2200));
    EXPECT_TRUE(Has(drawn, "VIC", 60, 2800));
    EXPECT_TRUE(Find(drawn, "  3008")->x > 60) << "the postcode right behind the third line";
    EXPECT_TRUE(Has(drawn, "Zone: B", 60, 3000));
    EXPECT_TRUE(Has(drawn, "DELIVERY INFORMATION", 6200, 2000));
    EXPECT_TRUE(Has(drawn, std::string(55, 'a'), 5600, 2200));
    EXPECT_TRUE(Has(drawn, std::string(55, 'b'), 5600, 2400));
    EXPECT_TRUE(Has(drawn, "Total Inc", 9650, 3400));
    // The lines: product columns, the task's size, a service of quantity 0 as its text alone.
    EXPECT_TRUE(Has(drawn, "A12", 6000, kLineBase + kTpl));
    // Rows count from 1: two products, then the task on row 3, then the services on rows 4 and 5.
    EXPECT_TRUE(Has(drawn, "120x80", 6000, kLineBase + 2 * kTpl));
    EXPECT_TRUE(Has(drawn, "60x40", 6000, kLineBase + 3 * kTpl));
    EXPECT_TRUE(Has(drawn, core::FormatMoney(27.5, 10), 9650, kLineBase + kTpl));
    EXPECT_TRUE(Has(drawn, PadRight("Hand finished", 55), 600, kLineBase + 5 * kTpl));
    EXPECT_EQ(Find(drawn, "Oak moulding")->font, sales_tests::Font("Courier New", 9));
    // The footer waits for the scroll bar.
    EXPECT_FALSE(Find(drawn, "TOTAL  $ "));
    EXPECT_FALSE(Find(drawn, "Continued"));
    const QImage shot = ui.Screenshot(f, "InvCanvas_page1.png");
    // Line1 runs across under the drawing area.
    EXPECT_EQ(shot.pixel(400, 7800 / 15), QColor(Qt::black).rgb());
}

TEST_F(Preview, AFullPageNeedsNoContinuationAndOneMoreLineGoesOverleaf) {
    // A third product makes six rows in all: three products, one task and two services.
    productLines.push_back(ProductLine("MATWHT", "   3", "   30.00"));
    MakeTables();
    // The layout value is two characters wide, hence the leading blank for a single digit.
    SetLayout("ProductsPerPage", " 6");
    {
        sales::InvCanvas f;
        Open(f);
        EXPECT_EQ(core::PageCount, 1);
        EXPECT_FALSE(Find(Drawn(f), "Continued"));
        EXPECT_TRUE(Has(Drawn(f), PadRight("Hand finished", 55), 600, kLineBase + 6 * kTpl));
    }
    SetLayout("ProductsPerPage", " 5");
    sales::InvCanvas f;
    Open(f);
    EXPECT_EQ(f.Label1(0).Caption(), " Total Pages 2");
    // The notice takes the row after the last line, which is row 6 on a page of five.
    EXPECT_TRUE(Has(Drawn(f), "Continued Next Page ..", 2400, kLineBase + 6 * kTpl));
    EXPECT_FALSE(Find(Drawn(f), "Hand finished"));
    // Next Page shows the top of the next page whatever the scroll bar shows.
    f.VScroll1.SetValue(30);
    ui.Click(f.Command2);
    EXPECT_EQ(f.ShownPage, 2);
    // Paging puts the view back to the top of the page but leaves the bar at 30, so after paging
    // the bar does not tell where the view stands.
    EXPECT_EQ(f.ViewTop, 1);
    EXPECT_EQ(f.VScroll1.Value(), 30);
    EXPECT_EQ(f.Label1(1).Caption(), " Current Page 2");
    const auto page2 = Drawn(f);
    EXPECT_TRUE(Has(page2, "Page 2/2", 7260, 1300));
    EXPECT_TRUE(Has(page2, PadRight("Hand finished", 55), 600, kLineBase + kTpl));
    EXPECT_FALSE(Find(page2, "Oak moulding")) << "only the shown page's lines";
    EXPECT_FALSE(Find(page2, "Continued"));
    EXPECT_FALSE(Find(page2, "TOTAL  $ ")) << "paging draws no footer";
    // Next on the last page and Prev on the first change nothing.
    ui.Click(f.Command2);
    EXPECT_EQ(f.ShownPage, 2);
    EXPECT_EQ(Drawn(f), page2);
    // The first click goes back to page 1, and the second has no page left to go to.
    ui.Click(f.Command3);
    ui.Click(f.Command3);
    EXPECT_EQ(f.ShownPage, 1);
    EXPECT_TRUE(Find(Drawn(f), "Oak moulding"));
}

// 18 products and three services make 21 rows on pages of 20. The services take rows 19 and 20,
// and the third becomes row 1 of page 2; a count kept separately for each kind of line would not
// break there.
TEST_F(Preview, ProductTaskAndServiceLinesShareOneRowCount) {
    productLines.clear();
    for (int i = 0; i < 18; ++i)
        productLines.push_back(ProductLine("OAK40", "   1", "   12.50"));
    tasks.clear();
    serviceLines = {ServiceLine("First service", "  1", "    1.00"),
                    ServiceLine("Second service", "  1", "    1.00"),
                    ServiceLine("Third service", "  1", "    1.00")};
    MakeTables();
    SetLayout("ProductsPerPage", "20");
    sales::InvCanvas f;
    Open(f);
    // The window ends at page Y 8000: rows to 20 lie within it.
    const auto page1 = Drawn(f);
    EXPECT_TRUE(Has(page1, PadRight("Second service", 55), 600, kLineBase + 20 * kTpl));
    EXPECT_FALSE(Find(page1, "Third service"));
    ui.Click(f.Command2);
    EXPECT_TRUE(Has(Drawn(f), PadRight("Third service", 55), 600, kLineBase + kTpl));
}

TEST_F(Preview, ConvertedQuoteLinesShowOnlyWhenAsked) {
    UseQuote();
    // "X" marks the line as converted. Its quantity 7 appears on no other line, so the search
    // below finds this line or nothing.
    productLines.push_back(ProductLine("OAK40", "   7", "   12.50", "X"));
    MakeTables();
    for (int show : {0, 1}) {
        core::ShowConvertedLines = show;
        sales::InvCanvas f;
        Open(f);
        EXPECT_EQ(Find(Drawn(f), "   7").has_value(), show == 1);
        // The task follows the products, on row 3 after two and on row 4 when the converted line
        // is shown. A hidden line must not leave an empty row.
        EXPECT_EQ(Find(Drawn(f), "FRAMED")->y, kLineBase + (show == 1 ? 4 : 3) * kTpl);
        EXPECT_EQ(Drawn(f)[0].text, "Quote");
        EXPECT_EQ(f.Caption(), "Quote");
    }
}

TEST_F(Preview, AServiceLineTakesTradeRoundedGstOnTradeDocuments) {
    serviceLines = {ServiceLine("Framing labour", " 10", "    9.99")};
    MakeTables();
    // Ten at 9.99 with 10% GST. Trade rounds each unit first: 10.989 becomes 10.99, times 10 is
    // 109.90. Otherwise the tax goes on the line total: 99.90 becomes 109.89.
    for (const char* trade : {"1", "0"}) {
        std::string record = documents[0];
        records::Invoice.set(record, "TRADE", trade);
        sales::InvCanvas f;
        Open(f, record);
        const std::string expected = trade[0] == '1' ? "    109.90" : "    109.89";
        EXPECT_TRUE(Has(Drawn(f), expected, 9650, kLineBase + 4 * kTpl)) << "TRADE " << trade;
        EXPECT_TRUE(Has(Drawn(f), " 10", 100, kLineBase + 4 * kTpl));
    }
}

TEST_F(Preview, TheTypeItemOfQuotesAndInvoices) {
    MakeTables();
    // The first value is the document kind, 1 for a quote and 0 for an invoice, and it changes
    // what the rest mean: with "0" and "1" a quote reads UnPaid Proforma, an invoice W'sale
    // Consignment. On a quote, a last value of "3" or a blank also gives Back Order.
    const TypeItemCase cases[] = {
        {1, "1", "0", "Type: Back Order"},
        {1, "0", "3", "Type: Back Order"},
        {1, "0", " ", "Type: Back Order"},
        {1, "0", "1", "Type: UnPaid Proforma"},
        {1, "0", "2", "Type: Awaiting Order Number"},
        {1, "0", "4", "Type: Quote"},
        {0, "1", "2", "Type: Trade Proforma"},
        {0, "0", "1", "Type: W'sale Consignment"},
    };
    for (const TypeItemCase& c : cases) {
        SCOPED_TRACE(c.expected);
        std::string record = TypeItemDocument(c);
        // Set on each document, quotes included, so a missing consignment line comes from the
        // document kind and not from an empty field.
        records::Invoice.set(record, "CONNOTE", "CN445");
        sales::InvCanvas f;
        Open(f, record);
        EXPECT_EQ(Find(Drawn(f), "Type: ")->text, c.expected);
        EXPECT_EQ(Find(Drawn(f), "Consignment No:").has_value(), c.documentKind == 0) << "never on a quote";
    }
}

TEST_F(Preview, ScrollingDownShowsTheFooter) {
    deliveries = {Delivery("1", "A comment")};
    records::Invoice.set(documents[0], "DEPOSIT", "   50.00");
    records::Invoice.set(documents[0], "DISCOUNT", "   15.00");
    MakeTables();
    sales::InvCanvas f;
    Open(f);
    // Row 12 is still inside the unscrolled window, so the discount line is checked before the bar
    // moves.
    EXPECT_TRUE(Has(Drawn(f), "Less  Discount  ..", 2400, kLineBase + 12 * kTpl));
    f.VScroll1.SetValue(100);
    // The bar values in this test fit (value - 1) * 80: 100 gives 7920, 50 gives 3920 and 14 gives
    // 1040. The window's bottom is 8000 further down.
    EXPECT_EQ(f.ViewTop, 7920);
    EXPECT_EQ(f.ViewBottom, 15920);
    const auto drawn = Drawn(f);
    // Page-top items above the window and lines above it are left out; the footer is drawn.
    EXPECT_FALSE(Find(drawn, "Tax Invoice"));
    EXPECT_FALSE(Find(drawn, "Oak moulding"));
    // The footer starts at page Y 9000, beyond the first window's end at 8000, and its groups
    // follow in rows of kTpl.
    EXPECT_TRUE(Has(drawn, PadRight("A comment", 110), 10, 9000));
    EXPECT_TRUE(Has(drawn, std::string(220, '_'), 10, 9000 + 2 * kTpl));
    EXPECT_TRUE(Has(drawn, "Note: Invoice Total includes GST  of  $15.00", 10, 9000 + 4 * kTpl));
    EXPECT_TRUE(Has(drawn, "TOTAL  $ ", 8500, 9000 + 4 * kTpl));
    EXPECT_TRUE(Has(drawn, "150.00", 9650, 9000 + 4 * kTpl)) << "165 less the discount of 15";
    EXPECT_TRUE(Find(drawn, "E&OE" + std::string(20, ' ') +
                                "Account Details  BSB: 063000    Account No.: 1234 5678"));
    EXPECT_TRUE(Find(drawn, "Terms:" + PadRight("30 Days EOM", 16) + std::string(20, ' ') + "AD20240114"));
    // The deposit is reported in a note but not taken off: the total above stays at 150.
    EXPECT_EQ(Find(drawn, "Note:  Deposit")->text,
              "Note:  Deposit of   $   50.00   has been paid.   Thank you.");
    EXPECT_EQ(Find(drawn, "Note:  Deposit")->x, 1000);
    EXPECT_EQ(Find(drawn, "TOTAL  $ ")->font.name, "Times New Roman");

    // Each drawing starts afresh: without bank details the line holds "E&OE" alone.
    records::BusinessDetails.set(core::ConfigRecord1, "ShowBankDetails", "0");
    f.VScroll1.SetValue(50);
    // This window runs from 3920 to 11920 and so still takes in the footer from 9000 on.
    EXPECT_EQ(f.ViewTop, 3920);
    EXPECT_EQ(Find(Drawn(f), "E&OE")->text, "E&OE");
    EXPECT_FALSE(Find(Drawn(f), "Account Details"));
    // A window reaching no further than the comments leaves the later groups out.
    f.VScroll1.SetValue(14);
    // The comment at 9000 lies just inside 9040, while the total, four rows further down, does
    // not.
    EXPECT_EQ(f.ViewBottom, 9040);
    EXPECT_TRUE(Find(Drawn(f), "A comment"));
    EXPECT_FALSE(Find(Drawn(f), "TOTAL  $ "));
}

// A user who never sized the previews gets them at the screen's working area, as the report
// viewer opens: the page shows down to its totals without a scroll, the buttons along the bottom.
// A size the user gives is kept for the next preview.
TEST_F(Preview, OpensAtTheWorkingAreaWithTheTotalsInViewAndKeepsTheUsersSize) {
    // An empty setting stands for a user who has never sized a preview.
    ui::SetUserSetting("DocumentPreviewSize", "");
    MakeTables();
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    {
        sales::InvCanvas f;
        Open(f);
        // The margins of 20 and 50 pixels leave room for window frames, whose size depends on the
        // platform.
        EXPECT_GE(f.frameGeometry().width(), area.width() - 20);
        EXPECT_GE(f.frameGeometry().height(), area.height() - 50);
        EXPECT_LE(f.frameGeometry().height(), area.height());
        // The view follows the drawing area's real height and reaches 200 twips past it. Texts in
        // that strip count as drawn although they lie below the visible edge.
        EXPECT_EQ(f.ViewBottom, f.Page.widget()->height() * ui::kTwipsPerPixel + 200);
        const auto total = Find(Drawn(f), "TOTAL  $ ");
        ASSERT_TRUE(total) << "the totals are in view at once";
        // Being drawn is not enough because of that strip: the whole total row has to end above
        // the edge of the drawing area.
        EXPECT_LT(total->y + kTpl, f.Page.widget()->height() * ui::kTwipsPerPixel);
        EXPECT_TRUE(Find(Drawn(f), "Tax Invoice"));
        for (ui::CommandButton* b : {&f.Command2, &f.Command4})
            EXPECT_GT(b->widget()->y() + b->widget()->height(), f.height() - 40)
                << "buttons along the bottom";
        EXPECT_LE(f.VScroll1.widget()->geometry().bottom(), f.Command4.widget()->y());
        // The user makes it smaller: the page is drawn again for the new size, which is kept.
        f.resize(800, 600);
        // The resize reaches the form as an event, so events have to run before the new size is
        // stored and the page redrawn.
        ui::DoEvents();
        EXPECT_EQ(ui::UserSetting("DocumentPreviewSize"), "800x600");
        EXPECT_EQ(f.ViewBottom, f.Page.widget()->height() * ui::kTwipsPerPixel + 200);
        EXPECT_FALSE(Find(Drawn(f), "TOTAL  $ ")) << "below the window now";
        ui.Click(f.Command1);
    }
    sales::InvCanvas again;
    Open(again);
    // A second form proves that the size comes from the stored setting and not from the first
    // form.
    EXPECT_EQ(again.size(), QSize(800, 600));
    ui.Click(again.Command1);
}

TEST_F(Preview, ExitEndsTheRunAndNextGoesOn) {
    MakeTables();
    // PreviewInvoice opens the form itself, so the fixture's Open is not used and the document is
    // prepared here.
    Prepare(documents[0]);
    // Cleared first, so that the value checked afterwards comes from the button that was clicked.
    core::PrintRunEnded = false;
    ui.ExpectModal("InvCanvas", [this](ui::Form& form) {
        auto& f = dynamic_cast<sales::InvCanvas&>(form);
        EXPECT_EQ(f.ShownPage, 1);
        EXPECT_TRUE(Find(Drawn(f), "Tax Invoice"));
        ui.Click(f.Command1);
        EXPECT_FALSE(f.IsLoaded());
    });
    sales::PreviewInvoice(documents[0]);
    // Command1 closes the preview and lets the run go on to the next document; Command4 closes it
    // and ends the run.
    EXPECT_FALSE(core::PrintRunEnded);
    ui.ExpectModal("InvCanvas", [this](ui::Form& form) {
        auto& f = dynamic_cast<sales::InvCanvas&>(form);
        ui.Click(f.Command4);
        EXPECT_FALSE(f.IsLoaded());
    });
    sales::PreviewInvoice(documents[0]);
    EXPECT_TRUE(core::PrintRunEnded);
    // Esc, also once the page was clicked, is "E&xit".
    for (const bool clicked : {false, true}) {
        // The runs before left this at true, which would hide an Escape that does nothing.
        core::PrintRunEnded = false;
        ui.ExpectModal("InvCanvas", [&](ui::Form& form) {
            auto& f = dynamic_cast<sales::InvCanvas&>(form);
            if (clicked) {
                // A click can move the keyboard focus into the page, and Escape must still reach
                // the form from there.
                QTest::mouseClick(f.Page.widget(), Qt::LeftButton);
                ui::DoEvents();
            }
            ui.PressKey(ui::vbKeyEscape);
            EXPECT_FALSE(f.IsLoaded());
        });
        sales::PreviewInvoice(documents[0]);
        EXPECT_TRUE(core::PrintRunEnded) << (clicked ? "after a click into the page" : "");
    }
}

// The invoice and its lines stay while the customers and products they refer to are gone. What the
// lines hold themselves is still drawn; what would be looked up is left out.
TEST_F(Preview, MissingRecordsDrawBlanksWithoutMessages) {
    customers.clear();
    products.clear();
    prodmores.clear();
    MakeTables();
    sales::InvCanvas f;
    Open(f);
    const auto drawn = Drawn(f);
    EXPECT_FALSE(Find(drawn, "Zone: "));
    EXPECT_FALSE(Find(drawn, "Oak moulding"));
    EXPECT_FALSE(Find(drawn, "A12"));
    // The product code comes from the line itself, so it appears even without a product record.
    EXPECT_TRUE(Has(drawn, "OAK40    ", 700, kLineBase + kTpl));
    EXPECT_TRUE(Has(drawn, "60x40", 6000, kLineBase + 3 * kTpl)) << "the task's own size";
    // A failed lookup has to leave a blank customer, or the details of one read earlier could be
    // printed on this invoice.
    EXPECT_EQ(core::MasterRecord, records::Customer.blankRecord());
}

} // namespace
