/*
 * Drives the stock screens as a user would and then reads the tables back to see what was written.
 * The tests create their tables first; screens opened directly also need OpenEditorTables to fill
 * the shared slots, and those for one product need Choose to load it. Message boxes and modal
 * forms are announced before the click that raises them, and VerifyAllShown confirms that they
 * came. Stock changes are followed in up to three places: the product record, the StockChg history
 * and the ledger amounts.
 */
#include "core/dates.h"
#include "core/tests/within_update.h"
#include "core/update_lock.h"
#include "editor_fixture.h"
#include "main/products/screens/AdjustStock.h"
#include "main/products/screens/EdStock.h"
#include "main/products/screens/ProdDim.h"
#include "main/products/screens/ProdStatus.h"
#include "main/products/stock_editing.h"
#include "platform/ui/testing/line_list_checks.h"

namespace products_tests {
namespace {

// Stands in for the product editor, so that its child screens can be opened alone. The slots and
// globals filled here are shared state, and the screens take no arguments, so the helpers must run
// before a screen is opened.
class StockScreensTest : public ProductEditorTest {
  protected:
    // The slots as the product editor leaves them for the screens it opens.
    void OpenEditorTables() {
        core::OpenTable("Product", products::kProductSlot, "CODE", products::kCodeTagSlot);
        // A second tag on the Product table already open in its slot, so this line has to follow
        // the one that opens it.
        core::TagHandles[products::kGroupTagSlot] = table::d4tag(core::DataHandles[products::kProductSlot], "GROUP");
        core::OpenTable("Prodgrp", products::kProdGrpSlot, "GROUPNUM", products::kGroupNumTagSlot);
        core::OpenTable("Genled", products::kGenledSlot, "CODE", products::kGenledSlot);
        core::OpenTable("Prodmore", products::kProdmoreSlot, "CODE", products::kProdmoreTagSlot);
        core::OpenTable("StockChg", products::kStockChgSlot, "CODE", products::kStockChgSlot);
        core::OpenTable("SordProd", products::kSordProdSlot, "PROD", products::kSordProdSlot);
        core::OpenTable("Sorder", products::kSorderSlot, "ORDERNUM", products::kSorderSlot);
    }
    // The editor's Command7 step: the product found into RecordBuffer and WorkRecord.
    void Choose(const std::string& code) {
        // FindRecord gives 0 when the product is found. It is searched by the padded code, so OAK
        // does not stop at OAKLEY.
        ASSERT_EQ(core::FindRecord(records::ProductCode(code), products::kProductSlot), 0) << code;
        core::WorkRecord = core::RecordBuffer;
    }
    // The code takes up the first nine characters of a list line; its padding is trimmed so that
    // tests can name plain codes.
    std::vector<std::string> Entries(const products::EdStock& f) {
        std::vector<std::string> codes;
        for (int i = 0; i < f.List1.ListCount(); ++i)
            codes.push_back(core::TrimRight(f.List1.List(i).substr(0, 9)));
        return codes;
    }
    // Types a figure for the selected entry and presses Enter, as down the list.
    void Figure(products::EdStock& f, const std::string& typed) {
        ui.Type(f.Text1, typed);
        ui.PressKey(ui::vbKeyReturn);
    }
};

// Sequence numbers count per product and per day. FRAME-10 gets 1, 2 and 3 on the first day, MAT-1
// starts at its own 1 in between, and FRAME-10 starts again at 1 the next day.
TEST_F(StockScreensTest, AdjustmentsAreNumberedWithinTheProductAndDay) {
    MakeTables({Item("FRAME-10", "   1", "    2.00", "   10.00"), Item("MAT-1", "   2", "    1.00", "    4.00")});
    OpenEditorTables();
    struct Step {
        const char* day;
        const char* code;
        double newStock;
        int sequence;
        const char* oldText;
        const char* newText;
    } steps[] = {
        {"20250310", "FRAME-10", 12, 1, "   10.00", "   12.00"},
        {"20250310", "MAT-1", 5, 1, "    4.00", "    5.00"},
        {"20250310", "FRAME-10", 11.5, 2, "   12.00", "   11.50"},
        {"20250310", "FRAME-10", 11.5, 3, "   11.50", "   11.50"}, // recorded though nothing changes
        {"20250311", "FRAME-10", 0, 1, "   11.50", "    0.00"},
    };
    // Differs from the user the fixture signs in, so the history must have taken the id current at
    // the time of the change.
    core::UserId = "JS";
    for (const auto& s : steps) {
        // The adjustment takes its date from this global, which is all that moves the test to the
        // next day.
        core::Today = s.day;
        EXPECT_EQ(products::AdjustProductStock(records::ProductCode(s.code), s.newStock).sequence, s.sequence)
            << s.code;
    }
    const auto changes = Stored(records::StockChg);
    ASSERT_EQ(changes.size(), 5u);
    for (size_t i = 0; i < changes.size(); ++i) {
        const auto& s = steps[i];
        // The whole record is compared: deletion flag, code, day, old stock, new stock, user and
        // sequence, then 26 blanks. A field written at the wrong position would therefore fail
        // too.
        EXPECT_EQ(changes[i], " " + records::ProductCode(s.code) + s.day + s.oldText + s.newText + "JS" +
                                  core::RightAlignNum(std::to_string(s.sequence), 2) + std::string(26, ' '))
            << i;
    }
    // The stored stock is that of the last step for each product, 0.00 and 5.00.
    EXPECT_EQ(records::Product.get(StoredProduct("FRAME-10"), "CURSTOCK"), "    0.00");
    EXPECT_EQ(records::Product.get(StoredProduct("MAT-1"), "CURSTOCK"), "    5.00");
}

// Three figures are in play: 10.00 stored, 15 typed but not saved, and 12 entered in the dialog.
// The dialog shows 15, while the history records the change from 10.00 to 12.00.
TEST_F(StockScreensTest, TheEditorAdjustsTheStockItShowsAndRecordsTheStoredOne) {
    MakeTables({Item("FRAME-10", "   1", "    2.00", "   10.00")}, {Row(records::Prodmore, {{"CODE", "FRAME-10"}})});
    products::Product f;
    ui.Open(f);
    ShowCode(f, "FRAME-10");
    // An edit of the stock box that is never saved.
    ui.Type(f.Text1(14), "15");
    // Registered before the click on Command7(2), because the handler runs while that click is
    // still being processed and the dialog is open.
    ui.ExpectModal("AdjustStock", [&](ui::Form& form) {
        auto& adjust = dynamic_cast<products::AdjustStock&>(form);
        EXPECT_EQ(adjust.Label1(2).Caption(), "15");
        ui.Type(adjust.Text1, "12");
        ui.ExpectMsgBox("Stock Updated!");
        ui.Click(adjust.Command1);
        EXPECT_FALSE(adjust.IsLoaded());
    });
    ui.Click(f.Command7(2));
    ui.VerifyAllShown();
    // The editor takes over the adjusted stock, and the unsaved 15 is gone.
    EXPECT_EQ(f.Text1(14).Text(), "12");
    EXPECT_EQ(records::Product.get(StoredProduct("FRAME-10"), "CURSTOCK"), "   12.00");
    const auto changes = Stored(records::StockChg);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(records::StockChg.get(changes[0], "OLDSTOCK"), "   10.00");
    EXPECT_EQ(records::StockChg.get(changes[0], "NEWSTOCK"), "   12.00");
    EXPECT_EQ(records::StockChg.get(changes[0], "USERID"), "AD");
    EXPECT_EQ(records::StockChg.get(changes[0], "SEQ"), " 1");
    // Posted by the next save of the product with the ledger option ticked: (12 - 10) x 2.00.
    EXPECT_DOUBLE_EQ(StockCell("2160"), 0.0);
    // Worked from the stored stock; starting from the 15 on the screen would give (12 - 15) x 2.00
    // = -6.00.
    EXPECT_DOUBLE_EQ(f.UnpostedStockValue(), 4.0);
}

// Follows a list of stock figures from listing to saving while two of the products change
// underneath it. Only lines whose figure was edited are written, and the ledger gets the
// difference from the stock stored at the time of saving, not from the stock listed.
TEST_F(StockScreensTest, StockEditorWritesEachChangedFigureOnce) {
    // This order gives the record numbers used further down: OAK 1, ASH 2, MAT 3 and GONE 4.
    MakeTables({Item("OAK", "   1", "    4.00", "   10.00"), Item("ASH", "   1", "    2.00", "    3.00"),
                Item("MAT", "   2", "    1.00", "    8.00"), Item("GONE", "   2", "    1.00", "    1.00")});
    OpenEditorTables();
    products::EdStock f;
    ui.Open(f);
    // Entry 0 selects every group and is followed by the two groups.
    ASSERT_EQ(f.Combo1.ListCount(), 3);
    EXPECT_EQ(f.Combo1.List(1), "Mouldings                         1");
    // Group 2 alone, then everything twice: the list is never cleared.
    ui.Pick(f.Combo1, 2);
    ui.Click(f.Command3);
    EXPECT_EQ(Entries(f), (std::vector<std::string>{"GONE", "MAT"}));
    ui.Pick(f.Combo1, 0);
    ui.Click(f.Command3);
    ui.Click(f.Command3);
    // A listing of everything runs by group and then by code: ASH, OAK, GONE, MAT. After the two
    // lines from group 2 alone, the first full run takes entries 2 to 5 and the second 6 to 9.
    ASSERT_EQ(Entries(f), (std::vector<std::string>{"GONE", "MAT", "ASH", "OAK", "GONE", "MAT", "ASH", "OAK", "GONE",
                                                    "MAT"}));
    EXPECT_EQ(f.List1.List(3), "OAK       " + core::PadRight("Product OAK", 32) + "        10.00");
    // Down the list: OAK 10 -> 7 (entry 3); its twin (entry 7) is left as listed.
    ui.Pick(f.List1, 3);
    EXPECT_EQ(f.Text1.Text(), "10.00");
    EXPECT_EQ(f.Label1(0).Caption(), "OAK       Product OAK                     ");
    Figure(f, "7");
    // The figure is the last eight characters: 10 for the code, 32 for the description and 5
    // blanks come before it.
    EXPECT_EQ(f.List1.List(3).substr(47), "    7.00");
    EXPECT_EQ(f.List1.ListIndex(), 4);
    // GONE is deleted and MAT's stock moved elsewhere after the listing.
    {
        // The lock lasts only to the closing brace, so it is gone before the screen saves.
        core_tests::WithinUpdate lock;
        table::d4go(core::DataHandles[products::kProductSlot], 4);
        table::d4delete(core::DataHandles[products::kProductSlot]);
    }
    // MAT was listed with 8.00 and now has 6.00 in the table, so the save below has to post from
    // 6.00.
    ChangeElsewhere(3, "CURSTOCK", "    6.00");
    Figure(f, "2");     // entry 4, GONE
    Figure(f, "abc");   // entry 5, MAT: holds no number, counts 0.00
    ui.Click(f.Check1);

    core::UserLevel = 2;
    // Comparing the whole file before and after shows that a refused save wrote nothing, whichever
    // record it might have touched.
    const std::string before = folder.readFile("Product.dbf");
    ui.ExpectMsgBox("You have No Access to this function!");
    ui.Click(f.Command1);
    ui.VerifyAllShown();
    EXPECT_EQ(folder.readFile("Product.dbf"), before);

    core::UserLevel = 1;
    ui.ExpectMsgBox("Operation completed.");
    ui.Click(f.Command1);
    ui.VerifyAllShown();
    EXPECT_TRUE(f.IsLoaded());
    // Entry 7 still lists OAK at 10.00. Since that line was not edited, it does not overwrite the
    // 7.00 saved from entry 3.
    EXPECT_EQ(records::Product.get(StoredProduct("OAK"), "CURSTOCK"), "    7.00");
    // Likewise, entries 1 and 9 still list MAT at 8.00 and leave the 0.00 from entry 5 alone.
    EXPECT_EQ(records::Product.get(StoredProduct("MAT"), "CURSTOCK"), "    0.00");
    EXPECT_EQ(records::Product.get(StoredProduct("ASH"), "CURSTOCK"), "    3.00");
    // 10 -> 7 at 4.00 and 6 -> 0 at 1.00; nothing for the deleted product.
    EXPECT_DOUBLE_EQ(StockCell("2160"), -12.00 - 6.00);
    // Both ledger amounts move by the same total and in the same direction.
    EXPECT_DOUBLE_EQ(StockCell("4910"), -18.00);

    // Saved again: the entries already saved compare equal, nothing more is written or posted.
    ChangeElsewhere(2, "CURSTOCK", "    9.00"); // ASH
    ui.ExpectMsgBox("Operation completed.");
    ui.Click(f.Command1);
    ui.VerifyAllShown();
    // The list still shows ASH at 3.00; a save that wrote unedited lines would have put that back
    // over the 9.00.
    EXPECT_EQ(records::Product.get(StoredProduct("ASH"), "CURSTOCK"), "    9.00");
    EXPECT_DOUBLE_EQ(StockCell("2160"), -18.00);
    // The save must leave the update lock closed, or later updates would find it still held.
    EXPECT_FALSE(core::IsFileOpen(core::kUpdateLockFile));
}

// Clicking a line that is already selected must load it like any other, dropping what was typed
// without Enter.
TEST_F(StockScreensTest, AClickOnTheHighlightedEntryLoadsItsFigureAgain) {
    MakeTables({Item("OAK", "   1", "    4.00", "   10.00"), Item("ASH", "   1", "    2.00", "    3.00")});
    OpenEditorTables();
    products::EdStock f;
    ui.Open(f);
    ui.Click(f.Command3);
    ASSERT_EQ(Entries(f), (std::vector<std::string>{"ASH", "OAK"}));
    // Entry 1 is OAK, so a click should bring 10.00 into the box. The last callback types 8 over
    // it, so a click that loaded nothing would leave 8 to be seen.
    ui::testing::ExpectEveryClickLoads(
        ui, f.List1, 1, [&f] { return std::vector<std::string>{f.Text1.Text()}; }, {"10.00"},
        [&] { ui.Type(f.Text1, "8"); });
    // The click also puts the cursor in the box, ready for the next figure.
    EXPECT_TRUE(f.Text1.HasFocus());
    ui.Type(f.Text1, "9");
    ui.PressKey(ui::vbKeyReturn);
    EXPECT_EQ(f.List1.List(1).substr(47), "    9.00");
}

TEST_F(StockScreensTest, DimensionsAreKeptInTheExtensionRecord) {
    // Holds fields the screen does not show as well, such as the sale price and RESERVED, so the
    // comparison after the refused save covers the entire record.
    const std::string more = Row(records::Prodmore, {{"CODE", "OAK"},
                                                     {"CARTONLEN", "40"},
                                                     {"CARTONVOL", "  0.5000"},
                                                     {"SALEWS", "    9.95"},
                                                     {"RESERVED", "keep"}});
    MakeTables({Item("OAK", "   1", "    4.00", "   10.00"), Item("ASH", "   1", "    2.00", "    3.00")}, {more});
    OpenEditorTables();

    Choose("OAK");
    core::UserLevel = 2;
    {
        products::ProdDim f;
        ui.Open(f);
        EXPECT_EQ(f.Label1(0).Caption(), "OAK      ");
        EXPECT_EQ(f.Text1(0).Text(), "40");
        EXPECT_EQ(f.Text1(3).Text(), "0.5000");
        ui.Type(f.Text1(1), "30");
        ui.Type(f.Text1(2), "25");
        ui.Click(f.Command2);
        // The volume is worked out from the three lengths, 40 x 30 x 25 = 30000, divided by a
        // million, and replaces the 0.5000 loaded from the record.
        EXPECT_EQ(f.Text1(3).Text(), "0.0300");
        ui.ExpectMsgBox("You have No Access to this function!");
        ui.Click(f.Command1);
        ui.VerifyAllShown();
        EXPECT_TRUE(f.IsLoaded());
    }
    // The refused save left no trace of the new width, depth or volume.
    EXPECT_EQ(Stored(records::Prodmore), std::vector<std::string>{more});

    core::UserLevel = 1;
    Choose("ASH");
    {
        products::ProdDim f;
        ui.Open(f);
        // ASH has no extension record yet, so the twelve boxes start empty and show nothing of
        // OAK, which was loaded before.
        for (int i = 0; i < 12; ++i)
            EXPECT_EQ(f.Text1(i).Text(), "") << i;
        const char* typed[] = {"40", "30", "25", ".03", "12.5", "SUP-ASH-1", "0.8", "600x400", "1.1",
                               "20 x 30 x 4", "22 x 32 x 4", "TIMBER"};
        // Enter walks through the boxes in index order and goes from the last one to Command1,
        // where one more Enter saves.
        for (int i = 0; i < 12; ++i) {
            ui.Type(f.Text1(i), typed[i]);
            ui.PressKey(ui::vbKeyReturn);
        }
        EXPECT_TRUE(f.Command1.HasFocus());
        ui.ExpectMsgBox("Saved ok!");
        ui.PressKey(ui::vbKeyReturn);
        ui.VerifyAllShown();
        EXPECT_FALSE(f.IsLoaded());
    }
    const auto rows = Stored(records::Prodmore);
    ASSERT_EQ(rows.size(), 2u);
    // Saving adds a record for ASH after the one for OAK. The volume typed as .03 is stored as a
    // right-aligned number with four decimals, while the other entries are kept as typed.
    EXPECT_EQ(rows[1], Row(records::Prodmore, {{"CODE", "ASH"},
                                               {"CARTONLEN", "40"},
                                               {"CARTONWID", "30"},
                                               {"CARTONDEP", "25"},
                                               {"CARTONVOL", "  0.0300"},
                                               {"CARTONWT", "12.5"},
                                               {"SUPPPROD", "SUP-ASH-1"},
                                               {"ITEMWEIGHT", "0.8"},
                                               {"GLASSDIM", "600x400"},
                                               {"FINWEIGHT", "1.1"},
                                               {"DIMIMPORT", "20 x 30 x 4"},
                                               {"DIMMANUF", "22 x 32 x 4"},
                                               {"CLASSIF", "TIMBER"}}));
}

// Sets up nine order lines of which five should be shown for OAK. The rest cover the reasons for
// leaving a line out: already received, order completed, no order header, or another product.
TEST_F(StockScreensTest, StatusShowsCommitmentsAndTheEarliestOpenOrders) {
    // The supplier code is built from the last two digits of the order number, so 00000003 belongs
    // to supplier 000003 and a line paired with the wrong order would show.
    auto order = [](const std::string& number, const std::string& due, const std::string& finished = "") {
        return Row(records::Sorder, {{"ORDERNUM", number}, {"SUPPCODE", "0000" + number.substr(6)},
                                     {"DUEDATE", due}, {"FINDATE", finished}});
    };
    auto line = [](const std::string& number, const std::string& code, const std::string& qty,
                   const std::string& received = "") {
        return Row(records::SordProd, {{"ORDNUM", number}, {"PRODCODE", code}, {"QTY", qty}, {"DELIVDATE", received}});
    };
    // OAKLEY begins with the same letters as OAK, so its line of 11.00 would appear if codes were
    // compared by their beginning only.
    MakeTables({Item("OAK", "   1", "    4.00", "   10.00"), Item("OAKLEY", "   1", "    1.00", "    1.00"),
                Item("ASH", "   1", "    2.00", "    3.00")},
               {Row(records::Prodmore, {{"CODE", "OAK"},
                                        {"QBACKORD", "    2.00"},
                                        {"QUNPAIDPRO", "    1.00"},
                                        {"QAWAITORD", "    0.00"},
                                        {"ONUNFIN", "    3.00"},
                                        {"ONPROFORMA", "    1.00"},
                                        {"PENDING", "    4.50"},
                                        {"CARTONLEN", "40"},
                                        {"CARTONVOL", "   .03"},
                                        {"CARTONWT", "12"}})});
    // Orders 6 and 7 have the earliest due dates, so they would head the list if the completed
    // order or the received line were not left out. There is no order 8, though a line refers to
    // it.
    MakeIndexedTable(records::Sorder, {order("00000001", "20250420"), order("00000002", records::kBackOrderDueDate),
                                       order("00000003", "20250315"), order("00000004", "20250401"),
                                       order("00000005", "20250501"), order("00000006", "20250301", "20250305"),
                                       order("00000007", "20250302")});
    MakeIndexedTable(records::SordProd,
                     {line("00000001", "OAK", "    5.00"), line("00000002", "OAK", "    9.00"),
                      line("00000003", "OAK", "    1.00"), line("00000004", "OAK", "    2.00"),
                      line("00000005", "OAK", "    3.00"), line("00000006", "OAK", "    7.00"),
                      line("00000007", "OAK", "    8.00", "20250303"), line("00000008", "OAK", "    6.00"),
                      line("00000003", "OAKLEY", "   11.00")});
    OpenEditorTables();

    Choose("OAK");
    {
        products::ProdStatus f;
        ui.Open(f);
        EXPECT_EQ(f.Label1(16).Caption(), "   10.00");
        EXPECT_EQ(f.Label1(41).Caption(), "    2.00");
        EXPECT_EQ(f.Label1(44).Caption(), "    3.00");
        EXPECT_EQ(f.Label1(20).Caption(), "    3.00");
        EXPECT_EQ(f.Label1(1).Caption(), "    4.50");
        EXPECT_EQ(f.Label1(27).Caption(), "40");
        // Stored as .03 and shown with four decimals, whereas the carton length and weight appear
        // as stored.
        EXPECT_EQ(f.Label1(30).Caption(), "0.0300");
        EXPECT_EQ(f.Label1(31).Caption(), "12");
        // Five open lines; the received one, the completed order's and the headless one are left out.
        EXPECT_EQ(f.List1(2).ListCount(), 5);
        // Sorted by due date and not by order number: 3, 4, 1, 5. The labels show the first four
        // lines, each with supplier, order, quantity and date as day, month and year.
        EXPECT_EQ(f.Label1(22).Caption(), "000003 00000003     1.00 15-03-2025");
        EXPECT_EQ(f.Label1(23).Caption(), "000004 00000004     2.00 01-04-2025");
        EXPECT_EQ(f.Label1(24).Caption(), "000001 00000001     5.00 20-04-2025");
        EXPECT_EQ(f.Label1(25).Caption(), "000005 00000005     3.00 01-05-2025");
        // The list lines start with the due date as year, month and day, so sorting them as text
        // is sorting by date. The back order date comes after the real ones, which leaves order 2
        // fifth and without a label.
        EXPECT_EQ(f.List1(2).List(4).substr(0, 8), records::kBackOrderDueDate);
    }
    // Without an extension record or open orders the figures stay empty.
    Choose("ASH");
    {
        products::ProdStatus f;
        ui.Open(f);
        EXPECT_EQ(f.Label1(16).Caption(), "    3.00");
        // These labels held figures for OAK; ASH has neither an extension record nor order lines,
        // so nothing may carry over.
        EXPECT_EQ(f.Label1(20).Caption(), "");
        EXPECT_EQ(f.Label1(41).Caption(), "");
        EXPECT_EQ(f.Label1(22).Caption(), "");
    }
}

// With no dated order ahead of it, the back order reaches the first label, where words take the
// place of its special due date. Supplier, order number and quantity appear as for any other
// order.
TEST_F(StockScreensTest, ABackOrderShowsAsSuch) {
    MakeTables({Item("OAK", "   1", "    4.00", "   10.00")});
    MakeIndexedTable(records::Sorder, {Row(records::Sorder, {{"ORDERNUM", "00000002"}, {"SUPPCODE", "000009"},
                                                             {"DUEDATE", records::kBackOrderDueDate}})});
    MakeIndexedTable(records::SordProd,
                     {Row(records::SordProd, {{"ORDNUM", "00000002"}, {"PRODCODE", "OAK"}, {"QTY", "    9.00"}})});
    OpenEditorTables();
    Choose("OAK");
    products::ProdStatus f;
    ui.Open(f);
    EXPECT_EQ(f.Label1(22).Caption(), "000009 00000002     9.00 BACK ORDER");
}

} // namespace
} // namespace products_tests
