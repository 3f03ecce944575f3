/*
 * Drives the product lines editor through its boxes, lists and buttons, and checks what it shows
 * and what it leaves in the shared ProductLines. The fixture fills the product and supplier order
 * tables, opens them in numbered slots and empties the shared lines; a test that wants lines puts
 * them in before it opens the form, because the form reads them on opening. On closing, the form
 * leaves the edited lines in ProductLines and their number in core::ProductLineCount. A message
 * box or modal screen has to be announced to the UiDriver before the key or click that raises it.
 */
#include "main/sales/screens/InvProds.h"

#include <gtest/gtest.h>

#include <QListWidget>

#include "core/screens/screen_registry.h"
#include "main/sales/document_lines.h"
#include "platform/table/index.h"
#include "platform/ui/testing/line_list_checks.h"
#include "platform/ui/testing/ui_driver.h"
#include "platform/ui/vb.h"
#include "records/config1.h"
#include "records/sorder.h"
#include "records/sordprod.h"
#include "sales_fixture.h"

namespace sales_tests {
namespace {

using namespace sales;

using ui::testing::UiDriver;

// A line holds code, description, quantity, unit price, amount, a letter for the price level and
// the cost of the whole quantity. Here 2 at 20.00 make 40.00, and 18.80 is twice a unit cost of
// 9.40. Whole strings are compared, so the width of every column counts.
const std::string kGold2 = "MLD-GLD45 Antique Gold Moulding 45mm          2      20.00    40.00 W    18.80";
const std::string kGold5 = "MLD-GLD45 Antique Gold Moulding 45mm          5      20.00   100.00 W    47.00";
const std::string kOak1 = "MLD-OAK20 Oak Moulding 20mm Natural           1      12.00    12.00 W     4.20";
const std::string kOakMinus3 = "MLD-OAK20 Oak Moulding 20mm Natural          -3      12.00   -36.00 W   -12.60";
const std::string kGlassSale = "GLS-UV    UV Protective Glass 2mm             2#     60.00   120.00 W    64.00";

// The product lines editor over the fixture's product tables, with the supplier order tables in
// slots 17 and 18. The type-ahead list starts at the ninth character typed, so whole codes are
// typed key by key into the code box.
class InvProdsTest : public ProductTablesTest {
  protected:
    // The product and prodmore rows are put in place before the base SetUp runs, since nothing
    // below writes those two tables. The order tables are made here, after it.
    void SetUp() override {
        products_[0] = Row(records::Product, {{"GROUP", "   1"},
                                              {"CODE", "MLD-OAK20"},
                                              {"DESCRIPTIN", "Oak Moulding 20mm Natural"},
                                              {"STOCKUNIT", "m"},
                                              {"CURSTOCK", Right("10.00")},
                                              {"UNITCOST", Right("4.20")},
                                              {"WSPRICE", Right("12.00")},
                                              {"TRPRICE", Right("15.00")}});
        // QBACKORD 2.00 and ONUNFIN 3.00 make up the 5.00 committed; PENDING has a label of its
        // own. MLD-GLD45 gets no such row, which the checks for blank labels and the carton totals
        // rely on.
        prodmore_[1] = Row(records::Prodmore, {{"CODE", "MLD-OAK20"},
                                               {"QBACKORD", Right("2.00")},
                                               {"ONUNFIN", Right("3.00")},
                                               {"PENDING", Right("7.00")},
                                               {"CARTONLEN", "   120"},
                                               {"CARTONWID", "    40"},
                                               {"CARTONDEP", "    25"},
                                               {"CARTONVOL", Right("0.0125")},
                                               {"CARTONWT", "   1.5"}});
        ProductTablesTest::SetUp();
        // MLD-OAK20 and MLD-GLD45 have nine characters, so their last key sets the list off;
        // GLS-UV and NOSUCH, with six, wait until the code box is left.
        records::BusinessDetails.set(core::ConfigRecord1, "ProductListAfter", "9");
        MakeTable(records::Sorder, orders_);
        MakeTable(records::SordProd, orderLines_);
        core::OpenTable("SordProd", 17, "PROD", 17);
        core::OpenTable("Sorder", 18, "ORDERNUM", 18);
        // Tag 32 is the order the product search runs on, tag 2 the one the editor needs.
        // Selecting tag 2 last gives the state that the F4 test expects to find again after the
        // search.
        core::TakeTag(2, "GROUP", 32);
        table::d4tagSelect(core::DataHandles[2], core::TagHandles[2]);
        core::DocumentKind = 0;
        ProductLines.assign(kProductLinePlaces, std::string());
    }
    void TearDown() override {
        core::DocumentKind = 0;
        ProductLines.assign(kProductLinePlaces, std::string());
        ProductTablesTest::TearDown();
    }

    // An empty finish date means the order is still open. Dates are stored as yyyymmdd, so their
    // text order is their date order, and 99990909 is the one shown as BACK ORDER.
    static std::string Order(const char* number, const char* supplier, const char* due, const char* finished = "") {
        return Row(records::Sorder, {{"ORDERNUM", number}, {"SUPPCODE", supplier}, {"DUEDATE", due}, {"FINDATE", finished}});
    }
    static std::string OrderLine(const char* number, const char* code, const char* quantity,
                                 const char* received = "") {
        return Row(records::SordProd, {{"ORDNUM", number}, {"PRODCODE", code}, {"QTY", Right(quantity)}, {"DELIVDATE", received}});
    }

    void Enter(InvProds& f, const std::string& code, const std::string& quantity, const std::string& price) {
        ui.Type(f.Text1(0), code);
        ui.Type(f.Text1(1), quantity);
        ui.Type(f.Text1(2), price);
    }
    // The lines handed back, up to the first empty one.
    static std::vector<std::string> Lines() {
        return {ProductLines.begin(), ProductLines.begin() + LineCount(ProductLines)};
    }

    std::vector<std::string> orders_ = {
        Order("00000001", "FRAMEX", "20250420"),
        Order("00000002", "FRAMEX", "20250401"),
        Order("00000003", "GLAZCO", "20250301", "20250305"),
        Order("00000004", "ARTSUP", "99990909"),
        Order("00000006", "glazco", "20250315"),
        Order("00000007", "ARTSUP", "20250501"),
    };
    // Of the seven MLD-OAK20 lines, the received one, the one on a finished order and the one
    // without a header drop out. That leaves quantities 12, 10, 4 and 8 in the order of their due
    // dates, the back order last.
    std::vector<std::string> orderLines_ = {
        OrderLine("00000001", "MLD-OAK20", "10"),
        OrderLine("00000002", "MLD-OAK20", "5", "20250402"), // received
        OrderLine("00000003", "MLD-OAK20", "6"),             // on a finished order
        OrderLine("00000004", "MLD-OAK20", "8"),             // back order
        OrderLine("00000005", "MLD-OAK20", "9"),             // no order header
        OrderLine("00000006", "MLD-OAK20", "12"),
        OrderLine("00000007", "MLD-OAK20", "4"),
        OrderLine("00000007", "MLD-GLD45", "3"),
    };
    UiDriver ui;
};

// Every case starts from one gold line and makes one entry, so the expected lines tell a
// replacement from an addition: 5 of MLD-GLD45 leave a single line, while another known code gives
// two. A blank quantity and a 0 both become 1. The two refused prices, 100000.00 and -10000.00,
// each take nine characters, the sign counting like a digit.
TEST_F(InvProdsTest, AddBuildsTheLineAndReplacesTheLineOfItsCode) {
    struct Case {
        const char* name;
        std::string code, quantity, price;
        std::vector<std::string> lines;
        const char* message = nullptr;
    } cases[] = {
        {"lower-case code, blank quantity", "mld-oak20", "", "12", {kGold2, kOak1}},
        {"quantity 0", "MLD-OAK20", "0", "12.00", {kGold2, kOak1}},
        {"negative quantity", "MLD-OAK20", "-3", "12", {kGold2, kOakMinus3}},
        {"same code replaces, not adds", "MLD-GLD45", "5", "20", {kGold5}},
        {"sale price typed over keeps its mark", "GLS-UV", "2", "60", {kGold2, kGlassSale}},
        {"unknown code adds nothing, silently", "NOSUCH", "1", "5", {kGold2}},
        {"price too large", "MLD-OAK20", "1", "100000", {kGold2}, "Amount too large!"},
        {"amount too small", "MLD-OAK20", "1", "-10000", {kGold2}, "Amount too large!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ProductLines.assign(kProductLinePlaces, std::string());
        ProductLines[0] = kGold2;
        InvProds f;
        ui.Open(f);
        Enter(f, c.code, c.quantity, c.price);
        if (c.message) ui.ExpectMsgBox(c.message);
        ui.Click(f.Command2(0));
        ui.VerifyAllShown();
        EXPECT_EQ(f.Text1(2).Text(), "");
        EXPECT_TRUE(f.Text1(0).HasFocus());
        ui.PressKey(ui::vbKeyEscape);
        EXPECT_FALSE(f.IsLoaded());
        EXPECT_EQ(Lines(), c.lines);
        // The array comes back cut to its lines plus three empty places, for example 2 + 3 = 5,
        // and no longer has kProductLinePlaces entries. That is why it is assigned anew for every
        // case.
        EXPECT_EQ(ProductLines.size(), c.lines.size() + 3);
        EXPECT_EQ(core::ProductLineCount, static_cast<int>(c.lines.size()));
        EXPECT_EQ(f.EditLineIndex, 0);
    }
}

TEST_F(InvProdsTest, TheFiveHundredAndFirstLineIsRefused) {
    // The filler codes X0 to X499 all differ from the code typed below, so adding it would need a
    // 501st line.
    for (int i = 0; i < 500; ++i)
        ProductLines[static_cast<size_t>(i)] = core::PadRight("X" + std::to_string(i), 9) + " line";
    InvProds f;
    ui.Open(f);
    EXPECT_EQ(f.List1(1).List(99), "00"); // the last two digits past 99
    Enter(f, "MLD-OAK20", "1", "12");
    ui.ExpectMsgBox("Too many lines!");
    ui.Click(f.Command2(0));
    ui.VerifyAllShown();
    EXPECT_EQ(f.List1(0).ListCount(), 500);
    // Replacing a line of the full list is still allowed.
    Enter(f, "MLD-OAK20", "1", "12");
    ui.ExpectMsgBox("Too many lines!");
    ui.Click(f.Command2(0));
    ui.Click(f.Command1);
    EXPECT_EQ(LineCount(ProductLines), 500);
}

// Takes the information area through three states in one open form: a product with all its
// records, one without a prodmore row, and a code that is not in the table. Each state has to
// clear what the one before it showed, so the order of the parts matters.
TEST_F(InvProdsTest, TheProductInHandShowsItsStockCartonAndFirstFourOpenOrders) {
    InvProds f;
    ui.Open(f);
    ui.Type(f.Text1(0), "mld-oak20");
    EXPECT_TRUE(f.Text1(1).HasFocus()) << "a single match moves on to the quantity";
    EXPECT_EQ(f.Text1(0).Text(), "MLD-OAK20");
    EXPECT_EQ(f.Text1(2).Text(), "   12.00"); // the wholesale price offered
    EXPECT_EQ(core::TrimRight(f.Label1(3).Caption()), "Oak Moulding 20mm Natural");
    EXPECT_EQ(core::TrimRight(f.Label1(5).Caption()), "m");
    EXPECT_EQ(f.Label1(19).Caption(), "Code: MLD-OAK20");
    EXPECT_EQ(f.Label1(16).Caption(), "   10.00");
    // Labels 41 to 45 in turn. The fixture's row fills only two of these amounts, and the other
    // three show 0.00 rather than a blank because the row exists.
    const char* committed[] = {"    2.00", "    0.00", "    0.00", "    3.00", "    0.00"};
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(f.Label1(41 + k).Caption(), committed[k]) << k;
    EXPECT_EQ(f.Label1(20).Caption(), "    5.00") << "pending stock is not counted";
    EXPECT_EQ(f.Label1(37).Caption(), "    7.00");
    EXPECT_EQ(f.Label1(27).Caption(), "120");
    EXPECT_EQ(f.Label1(30).Caption(), "0.0125");
    EXPECT_EQ(f.Label1(31).Caption(), "1.5");
    // The due date decides the order, not the order number or the supplier, so 00000006 stands
    // before 00000001.
    EXPECT_EQ(f.Label1(22).Caption(), "glazco 00000006       12 15-03-2025");
    EXPECT_EQ(f.Label1(23).Caption(), "FRAMEX 00000001       10 20-04-2025");
    EXPECT_EQ(f.Label1(24).Caption(), "ARTSUP 00000007        4 01-05-2025");
    EXPECT_EQ(f.Label1(25).Caption(), "ARTSUP 00000004        8 BACK ORDER");
    EXPECT_EQ(f.List1(2).ListCount(), 4);

    // A product without a prodmore record: no commitments or carton, its orders still listed.
    ui.Type(f.Text1(0), "MLD-GLD45");
    ui.Focus(f.Text1(2));
    // The stock figure comes from the product row, so it shows without a prodmore row.
    EXPECT_EQ(f.Label1(16).Caption(), records::Product.get(ProductRecord("MLD-GLD45"), "CURSTOCK"));
    for (int i : {20, 37, 41, 45, 27, 30})
        EXPECT_EQ(f.Label1(i).Caption(), "") << i;
    EXPECT_EQ(f.Label1(22).Caption(), "ARTSUP 00000007        3 01-05-2025");
    EXPECT_EQ(f.Label1(23).Caption(), "");

    // A code not in the table empties the whole area without a message.
    ui.Type(f.Text1(0), "NOSUCH");
    // Six characters do not set the list off, so leaving the box does the lookup. The code stays
    // in the box, padded with blanks to nine characters.
    ui.Focus(f.Text1(1));
    for (int i : {3, 5, 16, 19, 22})
        EXPECT_EQ(f.Label1(i).Caption(), "") << i;
    EXPECT_EQ(f.Text1(0).Text(), "NOSUCH   ");
    ui.Click(f.Command1);
}

TEST_F(InvProdsTest, AClickedLineIsEditedInTheBoxesAndDeleteTakesTheLineInFocus) {
    ProductLines[0] = kGold2;
    ProductLines[1] = kOak1;
    ProductLines[2] = kGlassSale;
    InvProds f;
    ui.Open(f);
    ASSERT_EQ(f.List1(0).ListCount(), 3);
    EXPECT_EQ(f.List1(1).List(2), " 3");
    ui.Pick(f.List1(0), 1);
    EXPECT_EQ(f.EditLineIndex, 1);
    EXPECT_EQ(f.Text1(0).Text(), "MLD-OAK20");
    EXPECT_EQ(f.Text1(1).Text(), "1");
    EXPECT_EQ(f.Text1(2).Text(), "12.00");
    EXPECT_EQ(f.List1(1).ListIndex(), 1);
    EXPECT_EQ(f.Label1(20).Caption(), "    5.00");
    ui.Type(f.Text1(1), "7");
    ui.Type(f.Text1(2), "12.5");
    ui.PressKey(ui::vbKeyReturn);
    // 7 x 12.50 = 87.50 and 7 x 4.20 = 29.40. The line keeps its place in the list and the count
    // stays at 3.
    EXPECT_EQ(f.List1(0).List(1), "MLD-OAK20 Oak Moulding 20mm Natural           7      12.50    87.50 W    29.40");
    EXPECT_EQ(f.List1(0).ListCount(), 3);
    EXPECT_EQ(f.Text1(1).Text(), "1");
    EXPECT_EQ(f.Text1(0).Text(), "");

    // Two lines selected, the third in focus: only the one in focus goes.
    QListWidget* list = f.List1(0).listWidget();
    // NoUpdate moves the current row without touching the selection, so the row in focus and the
    // selected rows can differ, which is the state the delete is tested in.
    list->setCurrentRow(2, QItemSelectionModel::NoUpdate);
    list->item(0)->setSelected(true);
    list->item(1)->setSelected(true);
    ui.Click(f.Command2(1));
    ASSERT_EQ(f.List1(0).ListCount(), 2);
    EXPECT_EQ(f.List1(0).List(0), kGold2);
    EXPECT_EQ(f.List1(1).ListCount(), 2);
    // The delete has already cut the shared array to 2 + 3 places, before the form closes.
    EXPECT_EQ(ProductLines.size(), 5u);
    ui.PressKey(ui::vbKeyF2);
    EXPECT_FALSE(f.IsLoaded());
    EXPECT_EQ(core::ProductLineCount, 2);
    EXPECT_EQ(LineCount(ProductLines), 2);
}

// Of an invoice and of a quote: every click on a line loads it, the highlighted one as well, and
// a Delete leaves no line selected that the boxes do not show.
TEST_F(InvProdsTest, AClickOnTheHighlightedLineLoadsItAndDeleteLeavesNoneSelected) {
    // The kind is set before the form is opened, and each round builds its own lines and its own
    // form, because the round before has deleted a line.
    for (int kind : {0, 1}) {
        SCOPED_TRACE(kind == 0 ? "invoice" : "quote");
        core::DocumentKind = kind;
        ProductLines.assign(kProductLinePlaces, std::string());
        ProductLines[0] = kGold5;
        ProductLines[1] = kOak1;
        InvProds f;
        ui.Open(f);
        const ui::testing::ShownBoxes boxes = [&f] {
            return std::vector<std::string>{f.Text1(0).Text(), f.Text1(1).Text(), f.Text1(2).Text()};
        };
        // MAT-WHT's case: loaded with 5, 7 typed, clicked again.
        ui::testing::ExpectEveryClickLoads(ui, f.List1(0), 0, boxes, {"MLD-GLD45", "5", "20.00"},
                                           [&] { ui.Type(f.Text1(1), "7"); });
        // Added with 2 it stays highlighted, the boxes emptied: a click on it loads it.
        ui.Type(f.Text1(1), "2");
        ui.Focus(f.Text1(2));
        ui.PressKey(ui::vbKeyReturn);
        EXPECT_EQ(f.List1(0).List(0), kGold2);
        EXPECT_EQ(f.Text1(0).Text(), "");
        ASSERT_EQ(f.List1(0).ListIndex(), 0);
        ui::testing::ExpectEveryClickLoads(ui, f.List1(0), 0, boxes, {"MLD-GLD45", "2", "20.00"}, [] {});
        EXPECT_EQ(f.EditLineIndex, 0);

        // This takes the gold line away and leaves the oak line alone in both lists, which is what
        // Escape then hands back.
        ui::testing::ExpectDeleteLeavesNoneSelected(ui, f.List1(0), f.Command2(1));
        EXPECT_EQ(f.List1(1).ListCount(), 1) << "renumbered";
        ui.PressKey(ui::vbKeyEscape);
        EXPECT_EQ(Lines(), std::vector<std::string>{kOak1});
    }
}

// Kind 0 is an invoice and 1 a quote; level 0 is wholesale and 1 trade. The captions are compared
// exactly, uneven blanks included.
TEST_F(InvProdsTest, CaptionLevelLabelsAndConversionButtonFollowTheDocument) {
    struct Case {
        int kind, level;
        const char* caption;
        const char* gst;
        const char* levelLabel;
        bool convert;
    } cases[] = {
        {0, 0, "Invoice Products   F3=Customer   F4=Product", "ex GST", " W'sale ", false},
        {1, 1, "Quote  Products        F3=Customers   F4=Products", "Ex  GST", " Trade  ", true},
    };
    for (const auto& c : cases) {
        core::DocumentKind = c.kind;
        core::PriceLevel = c.level;
        InvProds f;
        ui.Open(f);
        EXPECT_EQ(f.Caption(), c.caption);
        EXPECT_EQ(f.Label1(4).Caption(), c.gst);
        EXPECT_EQ(f.Label1(6).Caption(), c.levelLabel);
        EXPECT_EQ(f.Command4.Visible(), c.convert);
        EXPECT_EQ(f.Check1(0).Value(), ui::vbChecked);
        // With no line clicked the index is -1, since 0 would be the first line. After closing,
        // the other tests find 0 here.
        EXPECT_EQ(f.EditLineIndex, -1);
        if (c.level == 1) {
            ui.Type(f.Text1(0), "MLD-OAK20");
            EXPECT_EQ(f.Text1(2).Text(), "   15.00"); // the trade price
        }
        ui.Click(f.Command1);
    }
}

// Only MLD-OAK20 has a carton: 3 x 0.0125 = 0.0375 and 3 x 1.5 = 4.5. The gold line adds nothing
// and does not stop the sum.
TEST_F(InvProdsTest, TotalVolumeAndWeightCountTheLinesWithACarton) {
    ProductLines[0] = kGold2; // no prodmore record
    ProductLines[1] = "MLD-OAK20 Oak Moulding 20mm Natural           3      12.00    36.00 W    12.60";
    InvProds f;
    ui.Open(f);
    ui.ExpectMsgBox("Total Volume =   0.0375m3\rTotal Weight =4.5kg");
    ui.Click(f.Command3);
    ui.VerifyAllShown();
    ui.Click(f.Command1);
}

TEST_F(InvProdsTest, F4TakesTheCodeTheProductSearchHandsBack) {
    // A bare screen is enough here, since the handler below plays the user's part. The entry is
    // taken out again after the search so that later tests do not find it.
    core::RegisterScreen("ProdSrch", [] { return std::make_unique<core::PlaceholderScreen>("ProdSrch"); });
    InvProds f;
    ui.Open(f);
    // The handler runs while the search is open: it sees the table on the search's tag, leaves the
    // code in core::PickedText and unloads the screen, after which the editor carries on with that
    // code.
    ui.ExpectModal("ProdSrch", [](ui::Form& search) {
        EXPECT_EQ(table::d4tagSelected(core::DataHandles[2]), core::TagHandles[32]);
        core::PickedText = "GLS-UV";
        search.Unload();
    });
    ui.PressKey(ui::vbKeyF4);
    ui.VerifyAllShown();
    core::RegisterScreen("ProdSrch", nullptr);
    EXPECT_EQ(table::d4tagSelected(core::DataHandles[2]), core::TagHandles[2]);
    EXPECT_EQ(f.Text1(0).Text(), "GLS-UV   ");
    EXPECT_EQ(core::TrimRight(f.Label1(3).Caption()), "UV Protective Glass 2mm");
    EXPECT_TRUE(f.Text1(1).HasFocus());
    ui.Click(f.Command1);
}

} // namespace
} // namespace sales_tests
