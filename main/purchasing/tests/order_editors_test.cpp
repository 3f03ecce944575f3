/*
 * Drives the product and service line editors of purchase orders and supplier invoices as a user
 * would, by typing, clicking and pressing keys, and checks the list rows and what the editor hands
 * back. Lines go in through core::ProductLines and core::ServiceLines, which an editor reads when
 * it opens and fills again when it closes. SetUp writes and opens the tables that the lookups use
 * and empties both vectors, and TearDown empties them again, since they are globals shared by the
 * tests. The invoice editors are used through references to the order editors, so two tests run
 * the same steps over both kinds.
 */
#include <memory>
#include <string_view>

#include "core/formats.h"
#include "core/gst_rates.h"
#include "core/table_access.h"
#include "main/purchasing/screens/OrdProds.h"
#include "main/purchasing/screens/OrdServs.h"
#include "main/purchasing/screens/SinvProd.h"
#include "main/purchasing/screens/SinvServ.h"
#include "main/purchasing/order_lines.h"
#include "platform/ui/testing/line_list_checks.h"
#include "platform/ui/testing/ui_driver.h"
#include "platform/ui/vb.h"
#include "purchasing_fixture.h"
#include "records/genled.h"
#include "records/prodgrp.h"
#include "records/prodmore.h"
#include "records/product.h"
#include "records/standard_texts.h"

using testing_support::Record;
using ui::testing::UiDriver;

namespace {

// The order screen's tables as the line editors find them, gst.dat at 10 % open for the run and
// an order dated in December 2026.
class OrderEditors : public purchasing_tests::PurchasingTest {
  protected:
    void SetUp() override {
        PurchasingTest::SetUp();
        OpenGstRates();
        Make(records::Product, {Product("MLD-BLK35", "Black 35mm moulding", "2.50"),
                                Product("GLS-UV", "UV glass 2mm", "40.00")});
        // The moulding has a carton record and the glass has none, so the volume and weight check
        // can tell a line with cartons from one without.
        Make(records::Prodmore,
             {Record(records::Prodmore, {{"CODE", "MLD-BLK35"},
                                         {"CARTONLEN", "   300"},
                                         {"CARTONWID", "    20"},
                                         {"CARTONDEP", "    10"},
                                         {"CARTONVOL", "  0.0600"},
                                         {"CARTONWT", "   4.5"}})});
        Make(records::ProdGrp);
        Make(records::ServDes, {Record(records::ServDes, {{"DESCRIPTN", "Freight"}}),
                                Record(records::ServDes, {{"DESCRIPTN", "Courier"}})});
        // A mix of accounts from which the service editors offer four: 2001, 5010, 6160 and 9999.
        // The others are here to be left out of the combo box.
        Make(records::Genled, {Account("1010", "Opening balances"), Account("2000", "Assets"),
                               Account("2001", "Cash at bank"), Account("3110", "GST collected"),
                               Account("5000", "Cost of sales"), Account("5010", "Purchases"),
                               Account("6160", "Freight inwards"), Account("9999", "Sundries")});
        // Each table is opened in a fixed numbered area. Product must be open in area 2 before the
        // next step can take its second index there.
        core::OpenTable("Product", 2, "CODE", 2);
        ASSERT_TRUE(core::TakeTag(2, "GROUP", 32));
        core::OpenTable("ProdGrp", 3, "GROUPNUM", 3);
        core::OpenTable("ServDes", 5, "DESC", 5);
        core::OpenTable("genled", 15, "CODE", 15);
        core::OpenTable("prodmore", 16, "CODE", 16);
        core::DocumentDate = "20261214";
        // The tests assign lines by index, so both vectors must already have their full number of
        // places, with an empty string meaning no line.
        core::ProductLines.assign(core::kProductLinePlaces, std::string());
        core::ServiceLines.assign(core::kServiceLinePlaces, std::string());
    }
    void TearDown() override {
        // The date and the lines are globals and would otherwise reach the next test.
        core::DocumentDate.clear();
        core::ProductLines.assign(core::kProductLinePlaces, std::string());
        core::ServiceLines.assign(core::kServiceLinePlaces, std::string());
        PurchasingTest::TearDown();
    }

    static std::string Product(const char* code, const char* description, const char* cost) {
        // The cost is turned into a number and back into eight characters, so "2.50" is stored
        // right-aligned as "    2.50", the text the price box later shows.
        return Record(records::Product, {{"CODE", code},
                                         {"DESCRIPTIN", description},
                                         {"STOCKUNIT", "m"},
                                         {"UNITCOST", core::FormatMoney(core::NumericValue(cost), 8)}});
    }
    static std::string Account(const char* code, const char* name) {
        return Record(records::Genled, {{"CODE", code}, {"NAME", name}});
    }

    // Types a code, leaves the box and adds the line with the given quantity.
    void AddProduct(purchasing::OrdProds& f, const std::string& code, const std::string& quantity) {
        ui.Type(f.Text1(0), code);
        ui.Type(f.Text1(1), quantity);
        // Leaving the code box looks the product up, and Return in the GST box adds the line, so
        // the focus has to pass to box 3 before the key.
        ui.Focus(f.Text1(3));
        ui.PressKey(ui::vbKeyReturn);
    }

    UiDriver ui;
};

// Boxes 0 to 3 are code, quantity, unit price and GST per unit. In an order's product list the
// code identifies the line, so adding a code again overwrites its row, and closing the editor
// writes the rows back to core::ProductLines.
TEST_F(OrderEditors, ProductLinesAreAddedReplacedByCodeAndHandedBack) {
    core::ProductLines[0] = purchasing::BuildOrderProductLine("GLS-UV", "UV glass 2mm", 3, 40, 4);
    purchasing::OrdProds f;
    ui.Open(f);
    EXPECT_EQ(f.Label1(4).Caption(), "ex GST");
    ASSERT_EQ(f.List1.ListCount(), 1);

    ui.Type(f.Text1(0), "mld-blk35");
    ui.Focus(f.Text1(1));
    EXPECT_EQ(f.Text1(0).Text(), "MLD-BLK35");
    EXPECT_EQ(f.Label1(3).Caption(), core::PadRight("Black 35mm moulding", 32));
    EXPECT_EQ(f.Label1(5).Caption(), "m  ");
    EXPECT_EQ(f.Text1(2).Text(), "    2.50");
    // GST is worked out from the price found: 10 % of 2.50 is 0.25.
    EXPECT_EQ(f.Text1(3).Text(), "0.25");
    EXPECT_EQ(f.Label1(27).Caption(), "300");
    EXPECT_EQ(f.Label1(30).Caption(), "0.0600");
    // A quantity of 0 is taken as 1, which is why the new row below starts with 1.00.
    ui.Type(f.Text1(1), "0");
    ui.Focus(f.Text1(3));
    ui.PressKey(ui::vbKeyReturn);
    ASSERT_EQ(f.List1.ListCount(), 2);
    // The amounts start at position 43: eight characters of quantity, then nine each for price,
    // total without GST, total with GST and GST per unit. Here 1 x 2.50 gives 2.50, and 2.75 with
    // the 0.25 GST.
    EXPECT_EQ(f.List1.List(1).substr(43), "    1.00     2.50     2.50     2.75   0.2500");
    EXPECT_EQ(f.Text1(1).Text(), "1");
    EXPECT_TRUE(f.Text1(0).HasFocus());
    EXPECT_EQ(f.Label1(3).Caption(), "");

    // The same code again replaces its line; quantities are not summed.
    AddProduct(f, "MLD-BLK35", "2.5");
    ASSERT_EQ(f.List1.ListCount(), 2);
    EXPECT_EQ(f.List1.List(1).substr(43, 8), "    2.50");
    // An unknown code twice: one line with a blank code and description.
    ui.ExpectMsgBox("Amount too large!");
    AddProduct(f, "NOSUCH", "100000");
    ui.VerifyAllShown();
    EXPECT_EQ(f.Label1(3).Caption(), "Product Not Found/Selected");
    AddProduct(f, "NOSUCH", "3");
    // Both unknown codes are stored as blanks, so the second counts as the same code and replaces
    // the row of 3.00 with 4.00.
    AddProduct(f, "NOSUCH2", "4");
    ASSERT_EQ(f.List1.ListCount(), 3);
    EXPECT_EQ(f.List1.List(2).substr(0, 51), std::string(43, ' ') + "    4.00");

    // A click puts a line back into the boxes; "&Delete" removes the selected line.
    ui.Pick(f.List1, 1);
    EXPECT_EQ(f.Text1(0).Text(), "MLD-BLK35");
    EXPECT_EQ(f.Text1(1).Text(), "2.50");
    EXPECT_EQ(f.Text1(3).Text(), "0.2500");
    ui.Pick(f.List1, 2);
    ui.Click(f.Command2(1));
    ASSERT_EQ(f.List1.ListCount(), 2);

    // 2.50 counts 2 whole cartons; the glass has none.
    ui.ExpectMsgBox("Total Volume =   0.1200m3\rTotal Weight =9kg");
    ui.Click(f.Command3);
    ui.VerifyAllShown();
    ui.PressKey(ui::vbKeyEscape);
    EXPECT_FALSE(f.IsLoaded());
    // An order's editor hands back its lines followed by five empty places: two lines make seven.
    // The next test shows the same rule with no lines at all.
    ASSERT_EQ(core::ProductLines.size(), 7u);
    EXPECT_EQ(core::ProductLines[0].substr(0, 9), "GLS-UV   ");
    EXPECT_EQ(core::ProductLines[1].substr(0, 9), "MLD-BLK35");
    EXPECT_EQ(core::ProductLines[2], "");
}

TEST_F(OrderEditors, ClosingWithNoLinesLeavesFiveEmptyPlaces) {
    purchasing::OrdProds f;
    ui.Open(f);
    ui.PressKey(ui::vbKeyF2);
    EXPECT_FALSE(f.IsLoaded());
    EXPECT_EQ(core::ProductLines, std::vector<std::string>(5));
}

// Boxes 0 to 3 are description, quantity, unit price and GST per unit, and the combo box holds the
// account. List1(0) offers the saved descriptions and List1(1) holds the lines. Picking a line
// makes the next add replace it; without a picked line an add appends.
TEST_F(OrderEditors, ServiceLinesAreBookedToOfferedAccountsAndReplacedInPlace) {
    core::ServiceLines[0] = purchasing::BuildOrderServiceLine("Pallet hire", "1", "2001", 15, 1.5) + "0000";
    core::ServiceLines[1] = purchasing::BuildOrderServiceLine("Insurance", "1", "9999", 8, 0.8) + "0001";
    purchasing::OrdServs f;
    ui.Open(f);
    std::vector<std::string> accounts;
    for (int i = 0; i < f.Combo1.ListCount(); ++i)
        accounts.push_back(f.Combo1.List(i).substr(0, 4));
    EXPECT_EQ(accounts, (std::vector<std::string>{"2001", "5010", "6160", "9999"}));
    // Account 6160 is preselected although it is not the first entry, so a service added without
    // touching the combo box is booked there.
    EXPECT_EQ(f.Combo1.Text().substr(0, 4), "6160");
    ASSERT_EQ(f.List1(0).ListCount(), 2);
    // Freight was written first, so Courier at the top shows that the list follows the description
    // index and not the order of the records.
    EXPECT_EQ(f.List1(0).List(0), core::PadRight("Courier", 55)) << "in description order";

    // A saved service, 2 x 10 with GST from the price.
    ui.Pick(f.List1(0), 1);
    EXPECT_TRUE(f.Text1(1).HasFocus());
    ui.TypeKeys("2");
    ui.PressKey(ui::vbKeyReturn);
    ui.TypeKeys("10");
    ui.PressKey(ui::vbKeyReturn);
    EXPECT_EQ(f.Text1(3).Text(), "1");
    ui.PressKey(ui::vbKeyReturn);
    ASSERT_EQ(f.List1(1).ListCount(), 3);
    // A row is 55 characters of description, a blank, four of quantity, a blank and the four-digit
    // account, then the amounts. 2 x 10.00 is 20.00, and with 1.00 GST each 22.00.
    EXPECT_EQ(f.List1(1).List(2), core::PadRight("Freight", 55) + "    2 6160    10.00    20.00    22.00   1.0000");
    EXPECT_EQ(f.Text1(1).Text(), "1");

    // The first stored line picked, its price changed: replaced in place, booked to its own account.
    ui.Pick(f.List1(1), 0);
    EXPECT_EQ(f.Text1(2).Text(), "15.00");
    EXPECT_EQ(f.Combo1.Text().substr(0, 4), "2001");
    // Changing the price also changes the GST by the time the line is added: 10 % of 16 is 1.60,
    // where the stored line had 1.50, so the total becomes 17.60.
    ui.Type(f.Text1(2), "16");
    ui.Click(f.Command3(0));
    ASSERT_EQ(f.List1(1).ListCount(), 3);
    EXPECT_EQ(f.List1(1).List(0), core::PadRight("Pallet hire", 55) + "    1 2001    16.00    16.00    17.60   1.6000");
    EXPECT_EQ(f.List1(1).List(1).substr(0, 9), "Insurance");

    // Picked, then deleted: the next add appends.
    ui.Pick(f.List1(1), 1);
    ui.Click(f.Command3(1));
    ui.Type(f.Text1(0), "Crate");
    ui.Click(f.Command3(0));
    ASSERT_EQ(f.List1(1).ListCount(), 3);
    EXPECT_EQ(f.List1(1).List(2).substr(0, 5), "Crate");
    ui.Click(f.Command2);
    // Unlike the order's product lines, the services come back in the full fixed number of places,
    // with empty strings after the last line.
    EXPECT_EQ(core::ServiceLines.size(), core::kServiceLinePlaces);
    EXPECT_EQ(core::ServiceLines[0].substr(0, 11), "Pallet hire");
    EXPECT_EQ(core::ServiceLines[2].substr(0, 5), "Crate");
    EXPECT_EQ(core::ServiceLines[3], "");
}

TEST_F(OrderEditors, SaveServiceAppendsTheDescriptionToTheSavedServices) {
    purchasing::OrdServs f;
    ui.Open(f);
    ui.ExpectMsgBox("Nothing to Save!");
    // F2 saves the description here, whereas in the product editor it closes the screen. With an
    // empty description box there is nothing to store and a message says so.
    ui.PressKey(ui::vbKeyF2);
    ui.VerifyAllShown();
    ui.Type(f.Text1(0), "  Afterhours delivery");
    ui.Click(f.Command1);
    ui.Click(f.Command1);
    ASSERT_EQ(f.List1(0).ListCount(), 4);
    EXPECT_EQ(f.List1(0).List(0), core::PadRight("Afterhours delivery", 55));
    const auto stored = Stored(records::ServDes);
    ASSERT_EQ(stored.size(), 4u);
    // The stored record has one character in front of the 55 of the description. New records go to
    // the end of the table, while the list beside it shows them in description order.
    EXPECT_EQ(stored[2], " " + core::PadRight("Afterhours delivery", 55));
    EXPECT_EQ(stored[3], stored[2]) << "a description saved twice is kept twice";
    ui.Click(f.Command2);
}

// The invoice editor shares the boxes and row layout of the order editor but never matches a new
// line with an existing one, so the same product may stand on several rows. It also takes negative
// quantities.
TEST_F(OrderEditors, InvoiceProductLinesAreAlwaysAppended) {
    purchasing::SinvProd f;
    ui.Open(f);
    EXPECT_EQ(f.Caption(), "Supplier Invoice  Products   F3=Supplier   F4=Product");
    EXPECT_EQ(f.Label1(7).Caption(),
              "Prod Code  Description                               Qty  Unit Pr  Total ex Total inc");
    EXPECT_FALSE(f.Command3.Visible()) << "no carton figures on an invoice";

    ui.Type(f.Text1(0), "gls-uv");
    ui.Focus(f.Text1(1));
    EXPECT_EQ(f.Label1(3).Caption(), core::PadRight("UV glass 2mm", 32));
    EXPECT_EQ(f.Text1(2).Text(), "   40.00");
    EXPECT_EQ(f.Text1(3).Text(), "4");
    // An emptied quantity counts as 1, and the GST follows the typed price instead of the
    // product's cost: 10 % of 12.50 is 1.25.
    ui.Type(f.Text1(1), "");
    ui.Type(f.Text1(2), "12.50");
    ui.Focus(f.Text1(3));
    EXPECT_EQ(f.Text1(3).Text(), "1.25");
    ui.PressKey(ui::vbKeyReturn);
    ASSERT_EQ(f.List1.ListCount(), 1);
    EXPECT_EQ(f.List1.List(0), purchasing::BuildOrderProductLine("GLS-UV", "UV glass 2mm", 1, 12.5, 1.25));
    // Position 78 is 43 + 8 + 3 x 9, the start of the GST column, which has four decimals.
    EXPECT_EQ(f.List1.List(0).substr(78), "   1.2500");

    // 2 x 10.00 with GST 1 each; a negative quantity is taken as typed.
    ui.Type(f.Text1(0), "MLD-BLK35");
    ui.Type(f.Text1(1), "2");
    ui.Type(f.Text1(2), "10");
    ui.Type(f.Text1(3), "1");
    ui.Click(f.Command2(0));
    EXPECT_EQ(f.List1.List(1).substr(43), "    2.00    10.00    20.00    22.00   1.0000");
    ui.Type(f.Text1(0), "MLD-BLK35");
    ui.Type(f.Text1(1), "-1.5");
    ui.Type(f.Text1(2), "10");
    ui.Type(f.Text1(3), "1");
    ui.Click(f.Command2(0));
    // The sign carries through the totals: -1.5 x 10.00 is -15.00 and -1.5 x 11.00 is -16.50,
    // while price and GST per unit stay positive.
    EXPECT_EQ(f.List1.List(2).substr(43), "   -1.50    10.00   -15.00   -16.50   1.0000");

    // A clicked line added again is a second equal line; an unknown code keeps the boxes' amounts.
    ui.Pick(f.List1, 1);
    ui.Click(f.Command2(0));
    ASSERT_EQ(f.List1.ListCount(), 4);
    EXPECT_EQ(f.List1.List(3), f.List1.List(1));
    // The price is typed before the code, so the lookup that fails on leaving the code box has
    // something to overwrite; the 7 must survive it.
    ui.Type(f.Text1(2), "7");
    ui.Type(f.Text1(0), "nosuch");
    ui.Focus(f.Text1(1));
    EXPECT_EQ(f.Label1(3).Caption(), "Product Not Found/Selected");
    EXPECT_EQ(f.Label1(5).Caption(), "");
    EXPECT_EQ(f.Text1(2).Text(), "7");
    ui.ExpectMsgBox("Amount too large!");
    ui.Type(f.Text1(2), "100000");
    ui.Click(f.Command2(0));
    ui.VerifyAllShown();
    EXPECT_EQ(f.List1.ListCount(), 4);

    // F4 with nothing picked leaves the boxes.
    core::PickedText = "stale";
    ui.ExpectModal("ProdSrch", [](ui::Form& search) { search.Unload(); });
    ui.PressKey(ui::vbKeyF4);
    ui.VerifyAllShown();
    EXPECT_EQ(f.Text1(0).Text(), "NOSUCH   ");
    ui.PressKey(ui::vbKeyF2);
    // An invoice's product lines come back in the full fixed number of places, unlike the order's,
    // which has five empty places after its last line.
    EXPECT_EQ(core::ProductLines.size(), core::kProductLinePlaces);
    EXPECT_EQ(core::ProductLines[3].substr(0, 9), "MLD-BLK35");
    EXPECT_EQ(core::ProductLines[4], "");
}

// Every click on a line loads it, the highlighted one as well; a line is changed by loading it,
// deleting it (the boxes keep it) and adding it again, which puts it at the end: in the order's
// editor and in the supplier invoice's.
TEST_F(OrderEditors, ALineIsChangedByLoadDeleteAndAdd) {
    const std::string glass = purchasing::BuildOrderProductLine("GLS-UV", "UV glass 2mm", 3, 40, 4);
    const std::string moulding = purchasing::BuildOrderProductLine("MLD-BLK35", "Black 35mm moulding", 2, 2.5, 0.25);
    for (bool invoice : {false, true}) {
        SCOPED_TRACE(invoice ? "supplier invoice" : "order");
        core::ProductLines.assign(core::kProductLinePlaces, std::string());
        core::ProductLines[0] = moulding;
        core::ProductLines[1] = glass;
        std::unique_ptr<purchasing::OrdProds> editor;
        if (invoice)
            editor = std::make_unique<purchasing::SinvProd>();
        else
            editor = std::make_unique<purchasing::OrdProds>();
        // The steps below see the base type alone, so one body of checks covers both editors.
        purchasing::OrdProds& f = *editor;
        ui.Open(f);
        // The description caption is padded to a fixed width, so its trailing blanks are cut
        // before comparing; the boxes are compared as they stand.
        auto boxes = [&f] {
            return std::vector<std::string>{f.Text1(0).Text(), f.Text1(1).Text(), f.Text1(2).Text(),
                                            f.Text1(3).Text(), core::TrimRight(f.Label1(3).Caption())};
        };
        const std::vector<std::string> mouldingBoxes{"MLD-BLK35", "2.00", "2.50", "0.2500", "Black 35mm moulding"};

        ui.Pick(f.List1, 0);
        EXPECT_EQ(boxes(), mouldingBoxes);
        // Changes the quantity and empties the code so that the boxes no longer match the row. Row
        // 0 stays selected meanwhile, so the next click changes no selection and must still load
        // the line.
        ui.Type(f.Text1(1), "5");
        ui.Focus(f.Text1(0));
        ui.Type(f.Text1(0), "");
        ASSERT_EQ(f.List1.ListIndex(), 0);
        // The highlighted line clicked again is loaded again.
        ui.Pick(f.List1, 0);
        EXPECT_EQ(boxes(), mouldingBoxes);

        // Load, change the quantity, Delete, Add: one line, at the end, with the new quantity.
        ui.Type(f.Text1(1), "12");
        // Delete takes the row out and clears the selection but leaves the boxes filled. They are
        // the sole copy of the line until Add puts it back, so a Delete that emptied them would
        // lose it.
        ui.Click(f.Command2(1));
        ASSERT_EQ(f.List1.ListCount(), 1);
        EXPECT_EQ(f.List1.List(0), glass);
        EXPECT_EQ(f.List1.ListIndex(), -1);
        ui.Click(f.Command2(1));
        ASSERT_EQ(f.List1.ListCount(), 1) << "a second Delete finds no line selected";
        EXPECT_EQ(boxes(),
                  (std::vector<std::string>{"MLD-BLK35", "12", "2.50", "0.2500", "Black 35mm moulding"}));
        ui.Click(f.Command2(0));
        ASSERT_EQ(f.List1.ListCount(), 2);
        EXPECT_EQ(f.List1.List(0), glass);
        EXPECT_EQ(f.List1.List(1),
                  purchasing::BuildOrderProductLine("MLD-BLK35", "Black 35mm moulding", 12, 2.5, 0.25));

        ui.Pick(f.List1, 0);
        EXPECT_EQ(boxes(), (std::vector<std::string>{"GLS-UV   ", "3.00", "40.00", "4.0000", "UV glass 2mm"}));
        ui.PressKey(ui::vbKeyEscape);
        EXPECT_EQ(core::ProductLines[0], glass);
        // The moulding started at place 0 and comes back at place 1 with its new quantity, because
        // the re-added line goes to the end.
        EXPECT_EQ(core::ProductLines[1].substr(43, 8), "   12.00");
        EXPECT_EQ(core::ProductLines[2], "");
    }
}

// The order's and the supplier invoice's service line editors: every click on a line loads it,
// the highlighted one as well, and a Delete leaves no line selected that the boxes do not show.
TEST_F(OrderEditors, AClickOnTheHighlightedServiceLineLoadsItAndDeleteLeavesNoneSelected) {
    const std::string freight = purchasing::BuildOrderServiceLine("Freight", "1", "6160", 50, 5);
    const std::string crate = purchasing::BuildOrderServiceLine("Crate", "2", "5010", 12, 1.2);
    const std::string pallet = purchasing::BuildOrderServiceLine("Pallet", "1", "6160", 30, 3);
    for (bool invoice : {false, true}) {
        SCOPED_TRACE(invoice ? "supplier invoice" : "order");
        core::ServiceLines.assign(core::kServiceLinePlaces, std::string());
        core::ServiceLines[0] = freight;
        core::ServiceLines[1] = crate;
        core::ServiceLines[2] = pallet;
        std::unique_ptr<purchasing::OrdServs> editor;
        if (invoice)
            editor = std::make_unique<purchasing::SinvServ>();
        else
            editor = std::make_unique<purchasing::OrdServs>();
        purchasing::OrdServs& f = *editor;
        ui.Open(f);
        const ui::testing::ShownBoxes boxes = [&f] {
            return std::vector<std::string>{f.Text1(0).Text(), f.Text1(1).Text(), f.Text1(2).Text(),
                                            f.Text1(3).Text(), f.Combo1.Text().substr(0, 4)};
        };
        // The callback puts other values in the boxes, a quantity of 7 and the first account, so
        // that reloading the line shows: 2 and 5010 have to come back.
        ui::testing::ExpectEveryClickLoads(ui, f.List1(1), 1, boxes,
                                           {"Crate", "2", "12.00", "1.2000", "5010"}, [&] {
                                               ui.Type(f.Text1(1), "7");
                                               ui.Pick(f.Combo1, 0);
                                           });
        // Replaced in place, it stays highlighted with the boxes emptied: a click on it loads it.
        ui.Type(f.Text1(2), "13");
        ui.Click(f.Command3(0));
        EXPECT_EQ(f.List1(1).List(1), purchasing::BuildOrderServiceLine("Crate", "2", "5010", 13, 1.3));
        EXPECT_EQ(f.Text1(0).Text(), "");
        ASSERT_EQ(f.List1(1).ListIndex(), 1);
        ui::testing::ExpectEveryClickLoads(ui, f.List1(1), 1, boxes,
                                           {"Crate", "2", "13.00", "1.3000", "5010"},
                                           [&] { ui.Type(f.Text1(0), "Crate and pallet"); });
        EXPECT_EQ(f.EditLineIndex, 1);

        ui::testing::ExpectDeleteLeavesNoneSelected(ui, f.List1(1), f.Command3(1));
        ui.Click(f.Command2);
        // Crate, the middle line, is the one deleted, so Pallet moves up and the place behind it
        // is empty.
        EXPECT_EQ(core::ServiceLines[0], freight);
        EXPECT_EQ(core::ServiceLines[1], pallet);
        EXPECT_EQ(core::ServiceLines[2], "");
    }
}

TEST_F(OrderEditors, AnInvoiceHoldsFiveHundredProductLines) {
    const std::string line = purchasing::BuildOrderProductLine("GLS-UV", "UV glass 2mm", 1, 40, 4);
    // Fills places 0 to 498 directly. One add through the screen then reaches 500 lines, and the
    // next is refused with the list unchanged.
    for (size_t i = 0; i < 499; ++i)
        core::ProductLines[i] = line;
    purchasing::SinvProd f;
    ui.Open(f);
    ui.Type(f.Text1(0), "GLS-UV");
    ui.Focus(f.Text1(1));
    ui.Click(f.Command2(0));
    ASSERT_EQ(f.List1.ListCount(), 500);
    ui.ExpectMsgBox("Too many lines!");
    ui.Click(f.Command2(0));
    ui.VerifyAllShown();
    EXPECT_EQ(f.List1.ListCount(), 500);
    ui.PressKey(ui::vbKeyEscape);
    EXPECT_EQ(core::ProductLines[499], line);
    // Reads the place after the last line, so the vector must have more than 500 places even when
    // the invoice is full.
    EXPECT_EQ(core::ProductLines[500], "");
}

TEST_F(OrderEditors, InvoiceServiceLinesAreEditedInPlaceAndTheDescriptionsSaved) {
    purchasing::SinvServ f;
    ui.Open(f);
    EXPECT_EQ(f.Caption(), "Supplier Invoice Services");
    std::vector<std::string> accounts;
    for (int i = 0; i < f.Combo1.ListCount(); ++i)
        accounts.push_back(f.Combo1.List(i).substr(0, 4));
    EXPECT_EQ(accounts, (std::vector<std::string>{"2001", "5010", "6160", "9999"}));
    EXPECT_EQ(f.Combo1.Text(), "6160 " + core::PadRight("Freight inwards", 32));

    ui.Type(f.Text1(0), "Freight");
    ui.Type(f.Text1(1), "3");
    ui.Type(f.Text1(2), "10");
    ui.Type(f.Text1(3), "1");
    ui.Focus(f.Text1(3));
    ui.PressKey(ui::vbKeyReturn);
    ASSERT_EQ(f.List1(1).ListCount(), 1);
    // 3 x 10.00 is 30.00 and 3 x 11.00 is 33.00. The account is the preselected 6160, since the
    // combo box was not touched.
    EXPECT_EQ(f.List1(1).List(0), core::PadRight("Freight", 55) + "    3 6160    10.00    30.00    33.00   1.0000");
    EXPECT_TRUE(f.Text1(0).HasFocus());
    EXPECT_EQ(f.Text1(1).Text(), "1");

    // Edited in place, then a second add appends; quantity 0 reads 1 when left.
    ui.Pick(f.List1(1), 0);
    EXPECT_EQ(f.EditLineIndex, 0);
    // Picks the first account, 2001, for the loaded line. The row then shows both changes in its
    // nine characters from position 56, quantity and account.
    ui.Pick(f.Combo1, 0);
    ui.Type(f.Text1(1), "0");
    ui.Focus(f.Text1(2));
    EXPECT_EQ(f.Text1(1).Text(), "1");
    ui.Click(f.Command3(0));
    ASSERT_EQ(f.List1(1).ListCount(), 1);
    EXPECT_EQ(f.List1(1).List(0).substr(56, 9), "   1 2001");
    // The replacement above ended the edit, so this add makes a second row instead of overwriting
    // the first again.
    ui.Type(f.Text1(0), "Pallet");
    ui.Click(f.Command3(0));
    ASSERT_EQ(f.List1(1).ListCount(), 2);

    // A saved description, with its leading blanks gone; an empty one is refused.
    ui.Type(f.Text1(0), "   Afterhours delivery");
    ui.Click(f.Command1);
    EXPECT_EQ(Stored(records::ServDes).back(), " " + core::PadRight("Afterhours delivery", 55));
    EXPECT_EQ(f.List1(0).List(0), core::PadRight("Afterhours delivery", 55));
    ui.Type(f.Text1(0), "  ");
    ui.ExpectMsgBox("Nothing to Save!");
    ui.PressKey(ui::vbKeyF2);
    ui.VerifyAllShown();
    // Two descriptions from SetUp and the one saved here; the refused blank one left no record.
    EXPECT_EQ(Stored(records::ServDes).size(), 3u);
    ui.Click(f.Command2);
    EXPECT_EQ(f.EditLineIndex, 0);
    EXPECT_EQ(core::ServiceLines[1].substr(0, 6), "Pallet");
}

} // namespace
