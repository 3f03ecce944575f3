/*
 * Drives the supplier order screen through typed text, keys, clicks and list picks, then compares
 * its captions and lists, the shared line buffers in core and the stored rows with worked figures.
 * PurchaseOrders replaces the application's screen opener with a lookup in standIns, so a test
 * decides what a line editor leaves in core::ProductLines and core::ServiceLines.
 * LoadedPurchaseOrder builds on it with one order already in the tables. A message box or modal
 * has to be expected before the action that raises it, and VerifyAllShown afterwards settles
 * whether it appeared.
 */
#include "main/purchasing/screens/PurchaseOrd.h"

#include <algorithm>
#include <map>
#include <string_view>

#include "core/formats.h"
#include "core/gst_rates.h"
#include "core/screens/screen_registry.h"
#include "core/table_access.h"
#include "main/purchasing/screens/OrdProds.h"
#include "main/purchasing/screens/OrdServs.h"
#include "main/purchasing/order_lines.h"
#include "main/purchasing/order_save.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/testing/ui_driver.h"
#include "platform/ui/vb.h"
#include "order_fixture.h"
#include "records/delivery_instructions.h"
#include "records/genled.h"
#include "records/prodgrp.h"
#include "records/prodmore.h"
#include "records/product.h"
#include "records/sorder.h"
#include "records/sordprod.h"
#include "records/sordserv.h"
#include "records/standard_texts.h"

using purchasing_tests::SupplierRow;
using testing_support::Record;
using ui::testing::UiDriver;

namespace {

using namespace purchasing_tests;

class PurchaseOrders : public PurchaseOrderTest {
  protected:
    void SetUp() override {
        PurchaseOrderTest::SetUp();
        // The lambda holds this fixture's address, and the opener it displaces is kept for
        // TearDown. The map uses the default string comparison, so the view is copied into a
        // std::string for the lookup.
        previousOpener = core::SetScreenOpener([this](std::string_view name) {
            if (auto it = standIns.find(std::string(name)); it != standIns.end()) it->second();
        });
    }
    void TearDown() override {
        // Put back before the base fixture goes: left in place, the opener would call into a
        // fixture that no longer exists when a later test opens a screen.
        core::SetScreenOpener(previousOpener);
        PurchaseOrderTest::TearDown();
    }

    // Types the order's supplier and dates on the screen.
    void EnterHeading(purchasing::PurchaseOrd& f) {
        ui.Type(f.Text1(0), "0");
        ui.PressKey(ui::vbKeyReturn);
        ui.Type(f.Text1(1), "alpine");
        ui.PressKey(ui::vbKeyReturn);
        ui.Type(f.Text1(2), "14-12-2026");
        ui.Type(f.Text1(3), "24-12-2026");
        ui.Focus(f.Text1(1));
    }

    UiDriver ui;
    std::map<std::string, std::function<void()>> standIns;
    core::ScreenOpener previousOpener;
};

// One order goes through its whole life, with the on-order figures checked after each stage. Ten
// black mouldings at 5.80 are 58.00 and two glass at 40.00 are 80.00, giving 138.00; with freight
// of 50.00 that is 188.00, and a tenth for GST makes 206.80.
TEST_F(PurchaseOrders, ARaisedOrderIsStoredChangedAndDeletedWithItsValuesOnOrder) {
    purchasing::PurchaseOrd f;
    ui.Open(f);
    EXPECT_EQ(f.Label1(3).Caption(), "00000105") << "the next number shows at open";
    // A blank number is shown as eight zeros and starts a new order. The caption stays at 00000105
    // because entering the box uses no number up.
    ui.Type(f.Text1(0), "");
    ui.PressKey(ui::vbKeyReturn);
    EXPECT_EQ(f.Text1(0).Text(), "00000000");
    EXPECT_EQ(f.Label1(3).Caption(), "00000105");
    ui.Type(f.Text1(1), "alpine");
    ui.PressKey(ui::vbKeyReturn);
    EXPECT_EQ(f.Label1(19).Caption(), "000001");
    EXPECT_EQ(f.Label1(16).Caption(), core::PadRight("Alpine Mouldings", 30));
    EXPECT_EQ(core::TrimRight(f.Combo1(2).Text()), "Rear loading dock");
    // An impossible date leaves the order without one.
    ui.Type(f.Text1(2), "31-02-2026");
    ui.ExpectMsgBox("Need Supplier/date first!");
    ui.Click(f.Command1);
    ui.VerifyAllShown();
    ui.Type(f.Text1(2), "14-12-2026");
    ui.Type(f.Text1(3), "24-12-2026");
    ui.PressKey(ui::vbKeyReturn);
    EXPECT_EQ(core::DocumentDate, "20261214");
    standIns["OrdProds"] = [] { core::ProductLines = {kBlack, kGlass, ""}; };
    standIns["OrdServs"] = [] { core::ServiceLines = {kFreight, ""}; };
    ui.Click(f.Command1);
    ui.Click(f.Command2);
    EXPECT_EQ(f.List1(0).ListCount(), 2);
    EXPECT_EQ(f.Label1(27).Caption(), "  Total $138.00 Ex");
    EXPECT_EQ(f.Label1(29).Caption(), "  188.00");
    EXPECT_EQ(f.Label1(30).Caption(), "  206.80");

    ui.ExpectMsgBox("Order Saved");
    ui.Click(f.Command4);
    ui.VerifyAllShown();
    // The row opens with the blank mark of a live record, then number, supplier code, date and due
    // date without separators. Eight blanks follow, then the delivery text padded to 110
    // characters.
    EXPECT_EQ(Stored(records::Sorder),
              std::vector<std::string>{" 00000105000001202612142026122" + std::string("4") + std::string(8, ' ') +
                                       core::PadRight("Rear loading dock", 110) + " "});
    EXPECT_EQ(Stored(records::SordProd)[0], " 00000105MLD-BLK35   10.00    5.80  0.5800" + std::string(18, ' '));
    EXPECT_EQ(Stored(records::SordServ)[0],
              " 00000105" + core::PadRight("Freight", 55) + "   16160   50.00  5.0000" + std::string(16, ' ') + "0000");
    // The supplier counts the order's value with GST, the product counts pieces. The black
    // moulding had 4 on order beforehand, so 4 + 10 gives 14.00, while the glass goes from nothing
    // to 2.00.
    EXPECT_EQ(Field(records::Supplier, 0, "ONORDER"), "    206.80");
    EXPECT_EQ(Field(records::Product, 0, "ONORDER"), "   14.00");
    EXPECT_EQ(Field(records::Product, 1, "ONORDER"), "    2.00");
    EXPECT_EQ(f.Text1(0).Text(), "");
    EXPECT_EQ(f.Label1(3).Caption(), "00000106") << "the next number, not the one just used";
    ASSERT_EQ(f.List1(2).ListCount(), 1);
    EXPECT_EQ(f.List1(2).List(0), "00000105 ALPINE     Alpine Mouldings          20261224");

    // Loaded from the outstanding list, its black moulding removed, saved again.
    ui.Pick(f.List1(2), 0);
    EXPECT_EQ(f.Text1(0).Text(), "00000105");
    EXPECT_EQ(f.Text1(2).Text(), "14-12-2026");
    // Loading also leaves the lines in the scratch buffers, product lines in B and service lines
    // in C. The service line's text takes 101 characters and its item number follows, so
    // substr(101) is the item alone.
    EXPECT_EQ(core::LineScratchB[1], core::ProductLines[1]);
    EXPECT_EQ(core::LineScratchC[0].substr(101), "0000");
    ui.Focus(f.Text1(2));
    ui.Focus(f.Text1(3));
    standIns["OrdProds"] = [] { core::ProductLines = {kGlass, ""}; };
    ui.Click(f.Command1);
    ui.ExpectMsgBox("Order Saved");
    ui.Click(f.Command4);
    ui.VerifyAllShown();
    // The second save must count just the difference: 206.80 less 63.80 for the black moulding is
    // 143.00, and the product falls from 14 to the 4 it had before. Adding the new lines without
    // taking off the old would give 349.80.
    EXPECT_EQ(Field(records::Supplier, 0, "ONORDER"), "    143.00");
    EXPECT_EQ(Field(records::Product, 0, "ONORDER"), "    4.00");
    EXPECT_EQ(Field(records::Product, 1, "ONORDER"), "    2.00");

    // Deleted: everything back where it started.
    ui.Type(f.Text1(0), "105");
    ui.PressKey(ui::vbKeyReturn);
    ui.ExpectMsgBox("Proceed to delete Order 00000105?", ui::vbYes);
    ui.ExpectMsgBox("Order Number 00000105 deleted!");
    ui.Click(f.Command3);
    ui.VerifyAllShown();
    EXPECT_EQ(Field(records::Supplier, 0, "ONORDER"), "      0.00");
    EXPECT_EQ(Field(records::Product, 1, "ONORDER"), "    0.00");
    EXPECT_EQ(f.List1(2).ListCount(), 0);
    ui.Click(f.Command5);
    EXPECT_FALSE(f.IsLoaded());
    EXPECT_EQ(core::SuppSrchCaller, 0);
}

TEST_F(PurchaseOrders, ChecksAndTheClosingQuestion) {
    purchasing::PurchaseOrd f;
    ui.Open(f);
    // Nothing typed: the last failing check speaks.
    ui.ExpectMsgBox("No Supplier selected!");
    ui.Click(f.Command4);
    ui.VerifyAllShown();
    // Level 4 is refused both saving and deleting. The heading is filled in first, or the supplier
    // check would speak in place of the access check.
    core::UserLevel = 4;
    EnterHeading(f);
    ui.ExpectMsgBox("You have No Access to this function!");
    ui.Click(f.Command4);
    ui.ExpectMsgBox("You have No Access to this function!");
    ui.Click(f.Command3);
    ui.VerifyAllShown();
    core::UserLevel = 1;
    // The lookup runs on Return, so the box can still be expected after the typing. An unknown
    // number leaves the focus in the number box and "x" in core::MasterRecord.
    ui.Type(f.Text1(0), "777");
    ui.ExpectMsgBox("Order Not found!");
    ui.PressKey(ui::vbKeyReturn);
    ui.VerifyAllShown();
    EXPECT_EQ(core::MasterRecord, "x");
    EXPECT_TRUE(f.Text1(0).HasFocus());

    // A total asks before closing; none closes at once.
    EnterHeading(f);
    standIns["OrdProds"] = [] { core::ProductLines = {kGlass, ""}; };
    ui.Click(f.Command1);
    ui.ExpectMsgBox("Order total $   88.00.  Are you sure you wish to Exit?", ui::vbNo);
    ui.PressKey(ui::vbKeyEscape);
    ui.VerifyAllShown();
    EXPECT_TRUE(f.IsLoaded());
    // A blank number empties the order and its total of 88.00, so the close button has nothing to
    // ask and no box is expected.
    ui.Type(f.Text1(0), "");
    ui.PressKey(ui::vbKeyReturn);
    ui.Click(f.Command5);
    EXPECT_FALSE(f.IsLoaded());
}

TEST_F(PurchaseOrders, AnOrderWithMoreOpenLinesThanTheEditorsAddIsLoadedWholeAndSavedAgain) {
    // Order 00000200 as the import can leave it: 520 open product lines and a received one, and
    // 105 open service lines; the supplier and the product count every open line.
    Make(records::Sorder, {Record(records::Sorder, {{"ORDERNUM", "00000200"},
                                                    {"SUPPCODE", "000001"},
                                                    {"DATE", "20261201"},
                                                    {"DUEDATE", "20261224"}})});
    // The received line goes first, with a delivery date and an invoice number. Its 3 pieces count
    // in neither the 520 listed lines nor the on-order figures, and saving must leave the row
    // alone.
    std::vector<std::string> products{Record(records::SordProd, {{"ORDNUM", "00000200"},
                                                                 {"PRODCODE", "MLD-BLK35"},
                                                                 {"QTY", "    3.00"},
                                                                 {"PRICE", "    1.00"},
                                                                 {"GSTEACH", "  0.1000"},
                                                                 {"DELIVDATE", "20261210"},
                                                                 {"INVNUM", "INV-1   "}})};
    for (int i = 0; i < 520; ++i)
        products.push_back(Record(records::SordProd, {{"ORDNUM", "00000200"},
                                                      {"PRODCODE", "MLD-BLK35"},
                                                      {"QTY", "    1.00"},
                                                      {"PRICE", "    1.00"},
                                                      {"GSTEACH", "  0.1000"}}));
    Make(records::SordProd, products);
    std::vector<std::string> services;
    for (int i = 0; i < 105; ++i)
        services.push_back(purchasing::OrderServiceRecord(kFreight, "00000200", i));
    Make(records::SordServ, services);
    // 6347.00 is 520 product lines at 1.10 with GST, 572.00, plus 105 freight lines at 55.00,
    // 5775.00. The received line would add 3.30 and is left out.
    Make(records::Supplier,
         {SupplierRow("000001", "ALPINE", {{"NAME", "Alpine Mouldings"}, {"ONORDER", "   6347.00"}})});
    Make(records::Product,
         {Record(records::Product,
                 {{"CODE", "MLD-BLK35"}, {"DESCRIPTIN", "Black 35mm"}, {"ONORDER", "  520.00"}})});
    // An open row is live, marked by a blank first character, and has no delivery date. Stored
    // still returns rows that a save has replaced, so a plain row count would be too high.
    auto openLines = [this](const records::Layout& layout) {
        const auto rows = Stored(layout);
        return std::count_if(rows.begin(), rows.end(), [&](const std::string& r) {
            return r[0] == ' ' && core::Trim(layout.get(r, "DELIVDATE")).empty();
        });
    };

    purchasing::PurchaseOrd f;
    ui.Open(f);
    ui.Type(f.Text1(0), "200");
    ui.PressKey(ui::vbKeyReturn);
    EXPECT_EQ(f.List1(0).ListCount(), 520);
    EXPECT_EQ(f.List1(1).ListCount(), 105);
    EXPECT_EQ(f.Label1(30).Caption(), " 6347.00");
    ui.Focus(f.Text1(2));
    ui.Focus(f.Text1(3));

    // Through both line editors and back: no line is dropped on the way.
    standIns["OrdProds"] = [] {
        // The real editor runs here, so the shared lines pass through its own opening and closing
        // code. It can live on the stack because ShowModal returns once the form has closed, which
        // the handler expected below does at once.
        purchasing::OrdProds editor;
        ui::ShowModal(editor);
    };
    standIns["OrdServs"] = [] {
        purchasing::OrdServs editor;
        ui::ShowModal(editor);
    };
    ui.ExpectModal("OrdProds", [](ui::Form& editor) { editor.Unload(); });
    ui.Click(f.Command1);
    ui.ExpectModal("OrdServs", [](ui::Form& editor) { editor.Unload(); });
    ui.Click(f.Command2);
    ui.VerifyAllShown();
    EXPECT_EQ(f.List1(0).ListCount(), 520);
    EXPECT_EQ(f.List1(1).ListCount(), 105);

    ui.ExpectMsgBox("Order Saved");
    ui.Click(f.Command4);
    ui.VerifyAllShown();
    EXPECT_EQ(openLines(records::SordProd), 520);
    EXPECT_EQ(openLines(records::SordServ), 105);
    // The save writes its service lines behind the 105 old rows, so index 209, which is 105 + 104,
    // is the last new one and bears item 0104.
    EXPECT_EQ(Field(records::SordServ, 209, "ITEM"), "0104");
    EXPECT_EQ(Field(records::Supplier, 0, "ONORDER"), "   6347.00");
    EXPECT_EQ(Field(records::Product, 0, "ONORDER"), "  520.00");
    EXPECT_EQ(Field(records::SordProd, 0, "DELIVDATE"), "20261210") << "the received line stays";
}

} // namespace

namespace {

// Order 00003306 of Alpine, saved a few minutes before with its own delivery instruction and a
// product line; Clearview has a standing delivery instruction of its own too.
class LoadedPurchaseOrder : public PurchaseOrders {
  protected:
    // The supplier's 88.00 on order matches the single glass line, 2 at 40.00 plus GST. The two
    // standing instructions differ from each other and from kStored, so a test can tell whose text
    // is in the box.
    void SetUp() override {
        PurchaseOrders::SetUp();
        Make(records::Sdeliv,
             {Record(records::Sdeliv, {{"SUPPCODE", "000001"}, {"DESCRIPTN", "Rear loading dock"}}),
              Record(records::Sdeliv, {{"SUPPCODE", "000002"}, {"DESCRIPTN", "Side gate"}})});
        Make(records::Sorder, {Record(records::Sorder, {{"ORDERNUM", "00003306"},
                                                        {"SUPPCODE", "000001"},
                                                        {"DATE", "20261214"},
                                                        {"DUEDATE", "20261224"},
                                                        {"DELIVINFO", kStored}})});
        Make(records::SordProd, {purchasing::OrderProductRecord(kGlass, "00003306")});
        Make(records::Supplier,
             {SupplierRow("000001", "ALPINE", {{"NAME", "Alpine Mouldings"}, {"ONORDER", "     88.00"}}),
              SupplierRow("000002", "CLEARVIEW", {{"NAME", "Clearview Glass"}})});
    }

    // Loads the order by its number: the focus goes on to the supplier box.
    void Load(purchasing::PurchaseOrd& f, const std::string& number = "3306") {
        // The check below puts four zeros in front, so the number passed has to have four digits.
        // A failing ASSERT here ends this helper alone; the calling test goes on.
        ui.Type(f.Text1(0), number);
        ui.PressKey(ui::vbKeyReturn);
        ASSERT_EQ(f.Text1(0).Text(), "0000" + number);
        ASSERT_TRUE(f.Text1(1).HasFocus());
    }

    static constexpr const char* kStored = "Deliver to the rear loading dock before 10 am";
};

TEST_F(LoadedPurchaseOrder, IsReadyForItsLinesAsLoaded) {
    purchasing::PurchaseOrd f;
    ui.Open(f);
    Load(f);
    EXPECT_EQ(f.Label1(30).Caption(), "   88.00");
    int opened = 0;
    standIns["OrdProds"] = [&] {
        ++opened;
        EXPECT_EQ(core::DocumentDate, "20261214") << "the line editors price at the order's date";
        core::ProductLines = {kGlass, kBlack, ""};
    };
    standIns["OrdServs"] = [&] { ++opened; };
    ui.Click(f.Command1);
    ui.Click(f.Command2);
    ui.VerifyAllShown();
    EXPECT_EQ(opened, 2);
    EXPECT_EQ(f.List1(0).ListCount(), 2);

    // Saved as it stands, without visiting the date boxes: stored with its own date.
    ui.ExpectMsgBox("Order Saved");
    ui.Click(f.Command4);
    ui.VerifyAllShown();
    const auto headers = Stored(records::Sorder);
    ASSERT_EQ(headers.size(), 1u);
    EXPECT_EQ(records::Sorder.get(headers[0], "DATE"), "20261214");
    EXPECT_EQ(core::TrimRight(records::Sorder.get(headers[0], "DELIVINFO")), kStored);
    // 88.00 for the glass plus 63.80 for ten black mouldings at 5.80 with GST is 151.80.
    EXPECT_EQ(Field(records::Supplier, 0, "ONORDER"), "    151.80");

    // After the save the screen is a new order again: no date, so no lines without one.
    ui.Type(f.Text1(0), "");
    ui.PressKey(ui::vbKeyReturn);
    EXPECT_EQ(core::DocumentDate, "");
    ui.ExpectMsgBox("Need Supplier/date first!");
    ui.Click(f.Command1);
    ui.VerifyAllShown();
}

// The standard delivery text fills the box only for a supplier newly chosen while the box holds
// nothing typed or stored.
TEST_F(LoadedPurchaseOrder, TheStandardDeliveryTextNeverReplacesWhatWasTypedOrStored) {
    // The steps run in the order of the fields: number, first supplier, typed text, last supplier.
    // In typed, "" and nullptr differ: the one empties the box, the other leaves it alone.
    struct Case {
        const char* what;
        const char* number;   // "" for a new order
        const char* first;    // the supplier chosen before anything is typed, or nullptr
        const char* typed;    // then typed into the box, or nullptr
        const char* supplier; // then typed into the supplier box; nullptr only passes through it
        const char* shown;
    };
    // An untouched fill gives way to the next supplier's text, so "Side gate" replaces Alpine's.
    // An emptied box is free for a newly chosen supplier too, but passing through the supplier box
    // without a new choice leaves it empty.
    const Case cases[] = {
        {"new order, nothing typed", "", nullptr, nullptr, "alpine", "Rear loading dock"},
        {"new order, typed first", "", nullptr, "Call before delivery", "alpine", "Call before delivery"},
        {"new order, emptied after the fill", "", "alpine", "", nullptr, ""},
        {"new order, another supplier after the fill", "", "alpine", nullptr, "clearview", "Side gate"},
        {"new order, typed over the fill", "", "alpine", "Call before delivery", "clearview",
         "Call before delivery"},
        {"loaded order, left unchanged", "3306", nullptr, nullptr, nullptr, kStored},
        {"loaded order, another supplier", "3306", nullptr, nullptr, "clearview", kStored},
        {"loaded order, emptied, another supplier", "3306", nullptr, "", "clearview", "Side gate"},
    };
    auto chooseSupplier = [this](purchasing::PurchaseOrd& f, const char* key) {
        ui.Type(f.Text1(1), key);
        ui.PressKey(ui::vbKeyReturn);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        purchasing::PurchaseOrd f;
        ui.Open(f);
        if (*c.number) {
            Load(f, c.number);
        } else {
            ui.Type(f.Text1(0), "");
            ui.PressKey(ui::vbKeyReturn);
        }
        if (c.first) chooseSupplier(f, c.first);
        if (c.typed) {
            // SetText puts the text in without keystrokes, so the focus is moved there first for
            // the screen to see the box entered and later left.
            ui.Focus(f.Combo1(2));
            f.Combo1(2).SetText(c.typed);
        }
        if (c.supplier) {
            chooseSupplier(f, c.supplier);
        } else {
            // Goes through the supplier box by Tab with its key unchanged, which must not count as
            // choosing a supplier.
            ui.Focus(f.Text1(1));
            ui.PressKey(ui::vbKeyTab);
        }
        ui.VerifyAllShown();
        EXPECT_EQ(core::TrimRight(f.Combo1(2).Text()), c.shown);
        // A new order again, with no total to ask about on closing.
        ui.Type(f.Text1(0), "");
        ui.PressKey(ui::vbKeyReturn);
        ui.Click(f.Command5);
        ASSERT_FALSE(f.IsLoaded());
    }

    // The loaded order saved after one Tab out of the supplier box keeps its own instruction.
    purchasing::PurchaseOrd f;
    ui.Open(f);
    Load(f);
    ui.PressKey(ui::vbKeyTab);
    ui.ExpectMsgBox("Order Saved");
    ui.Click(f.Command4);
    ui.VerifyAllShown();
    EXPECT_EQ(core::TrimRight(records::Sorder.get(Stored(records::Sorder)[0], "DELIVINFO")), kStored);
}

} // namespace
