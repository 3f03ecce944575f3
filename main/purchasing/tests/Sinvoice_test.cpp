/*
 * Drives the supplier invoice screen against a small set of suppliers, orders and invoices, and
 * checks what it shows, what it leaves in core's shared state and what it stores. Lines reach the
 * screen by three routes: taken from an outstanding order, loaded with a stored invoice, or
 * entered in the real SinvProd and SinvServ editors, which the fixture registers by name. Lookups
 * run when the focus leaves a box, so the tests type and then move on. Expected boxes and modals
 * are set up before the action that opens them.
 */
#include "main/purchasing/screens/Sinvoice.h"

#include <QLabel>
#include <functional>
#include <string_view>

#include "core/formats.h"
#include "core/screens/screen_registry.h"
#include "core/table_access.h"
#include "main/purchasing/screens/SinvProd.h"
#include "main/purchasing/screens/SinvServ.h"
#include "main/purchasing/order_lines.h"
#include "platform/ui/app.h"
#include "platform/ui/testing/ui_driver.h"
#include "platform/ui/vb.h"
#include "purchasing_fixture.h"
#include "records/delivery_instructions.h"
#include "records/genled.h"
#include "records/prodgrp.h"
#include "records/prodmore.h"
#include "records/product.h"
#include "records/sinvoice.h"
#include "records/sinvprod.h"
#include "records/sinvserv.h"
#include "records/sorder.h"
#include "records/sordprod.h"
#include "records/sordserv.h"
#include "records/standard_texts.h"

using purchasing_tests::SupplierRow;
using testing_support::Record;
using ui::testing::UiDriver;

namespace {

std::string Money(double value, int width = 8) {
    return core::FormatMoney(value, width);
}

// A line without a delivery date counts as open, which is what the defaults give. GST per unit is
// a tenth of the price with four decimals, so 5.80 gives "  0.5800".
std::string OrderLine(const char* order, const char* code, double qty, double price, const char* delivered = "",
                      const char* invoice = "") {
    return Record(records::SordProd, {{"ORDNUM", order},
                                      {"PRODCODE", code},
                                      {"QTY", Money(qty)},
                                      {"PRICE", Money(price)},
                                      {"GSTEACH", core::Format4Dec(price / 10, 8)},
                                      {"DELIVDATE", delivered},
                                      {"INVNUM", invoice}});
}

// Two suppliers. Order 00000100 of ALPINE: 6 of its 10 MLD-BLK35 received by invoice A12 (the
// remaining 4 open), 2 GLS-UV and freight open. Order 00000101 of CLEARVIEW: its glass received
// in full, the order still outstanding. Invoice C77 of CLEARVIEW was received against order
// 00000099, completed since; U0000001 is ALPINE's unfinished invoice.
class SupplierInvoices : public purchasing_tests::PurchasingTest {
  protected:
    void SetUp() override {
        PurchasingTest::SetUp();
        OpenGstRates();
        Make(records::Supplier,
             {SupplierRow("000001", "ALPINE", {{"NAME", "Alpine Mouldings Pty Ltd and Sons"},
                                               {"ADDR1", "40 Factory Road"},
                                               {"ADDR3", "FOOTSCRAY"},
                                               {"PHONE1", "03 9555 0400"},
                                               {"CURRENT", Money(100, 10)},
                                               {"DAYS30", Money(10.5, 10)},
                                               {"ONORDER", Money(616, 10)}}),
              SupplierRow("000002", "CLEARVIEW", {{"NAME", "Clearview Glass"}, {"ONORDER", Money(0, 10)}})});
        Make(records::Product,
             {Record(records::Product, {{"CODE", "MLD-BLK35"}, {"DESCRIPTIN", "Black 35mm"}, {"UNITCOST", Money(5.8)}}),
              Record(records::Product, {{"CODE", "GLS-UV"}, {"DESCRIPTIN", "UV glass"}, {"UNITCOST", Money(40)}})});
        Make(records::Prodmore, {Record(records::Prodmore, {{"CODE", "MLD-BLK35"}})});
        // An order is outstanding while its FINDATE is empty: 00000099 has one and stays out of
        // the list, while 00000101 is listed although its one line has been received.
        Make(records::Sorder,
             {Record(records::Sorder, {{"ORDERNUM", "00000099"}, {"SUPPCODE", "000002"}, {"FINDATE", "20261101"}}),
              Record(records::Sorder, {{"ORDERNUM", "00000100"}, {"SUPPCODE", "000001"}, {"DUEDATE", "20261220"}}),
              Record(records::Sorder, {{"ORDERNUM", "00000101"}, {"SUPPCODE", "000002"}, {"DUEDATE", "20261224"}})});
        Make(records::SordProd, {OrderLine("00000100", "MLD-BLK35", 6, 5.8, "20261201", "A12"),
                                 OrderLine("00000100", "GLS-UV", 2, 40), OrderLine("00000100", "MLD-BLK35", 4, 5.8),
                                 OrderLine("00000101", "GLS-UV", 3, 40, "20261205", "C80")});
        Make(records::SordServ, {Record(records::SordServ, {{"ORDNUM", "00000100"},
                                                             {"DESCRIPTN", "Freight"},
                                                             {"QTY", "   1"},
                                                             {"GLCODE", "6160"},
                                                             {"PRICE", Money(50)},
                                                             {"GSTEACH", "  5.0000"},
                                                             {"ITEM", "0000"}})});
        // The totals agree with the product lines below: A12 is 6 at 5.80, 34.80 with 3.48 GST,
        // and C77 is 2 at 40.00, 80.00 with 8.00 GST. The last argument is "1" for the unfinished
        // invoice.
        Make(records::Sinvoice, {Invoice("000001", "A12", "20261201", "00000100", 34.8, 3.48, "0"),
                                 Invoice("000002", "C77", "20261102", "00000099", 80, 8, "0"),
                                 Invoice("000001", "U0000001", "20261210", "", 11.6, 1.16, "1")});
        Make(records::SinvProd, {Record(records::SinvProd, {{"INVNUM", "A12"},
                                                             {"PRODCODE", "MLD-BLK35"},
                                                             {"QTY", Money(6)},
                                                             {"PRICE", Money(5.8)},
                                                             {"GSTEACH", "  0.5800"}}),
                                 Record(records::SinvProd, {{"INVNUM", "C77"},
                                                             {"PRODCODE", "GONE"},
                                                             {"QTY", Money(2)},
                                                             {"PRICE", Money(40)},
                                                             {"GSTEACH", "  4.0000"}})});
        Make(records::SinvServ, {Record(records::SinvServ, {{"INVNUM", "C77"},
                                                             {"GLCODE", "6160"},
                                                             {"DESCRIPTN", "Crate"},
                                                             {"QTY", "   1"},
                                                             {"PRICE", Money(0)},
                                                             {"GSTEACH", "  0.0000"}})});
        Make(records::Genled, {Record(records::Genled, {{"CODE", "6160"}, {"NAME", "Freight inwards"}})});
        for (const records::Layout* layout : {&records::ProdGrp, &records::ServDes, &records::DelivIns, &records::Sdeliv})
            Make(*layout);
        // The screen asks for its editors by these names, so its buttons open the real forms as
        // modals.
        core::RegisterScreen<purchasing::SinvProd>("SinvProd");
        core::RegisterScreen<purchasing::SinvServ>("SinvServ");
    }
    void TearDown() override {
        // The registry, the document date and the caller number live outside the fixture and would
        // carry over into the next test.
        core::RegisterScreen("SinvProd", nullptr);
        core::RegisterScreen("SinvServ", nullptr);
        core::DocumentDate.clear();
        core::ProdSrchCaller = 0;
        PurchasingTest::TearDown();
    }

    static std::string Invoice(const char* supplier, const char* number, const char* date, const char* order,
                               double ex, double gst, const char* unfinished) {
        return Record(records::Sinvoice, {{"SUPPCODE", supplier},
                                          {"INVNUM", number},
                                          {"DATE", date},
                                          {"ORDNUM", order},
                                          {"TOTALEX", Money(ex)},
                                          {"GST", Money(gst)},
                                          {"UNFINISHED", unfinished},
                                          {"DETAIL", "As delivered"}});
    }

    static std::vector<std::string> Rows(const ui::ListBox& list) {
        std::vector<std::string> rows;
        for (int i = 0; i < list.ListCount(); ++i)
            rows.push_back(list.List(i));
        return rows;
    }

    void TypeNumber(purchasing::Sinvoice& f, const std::string& number) {
        // The number is looked up when its box loses the focus, so typing alone loads nothing.
        ui.Type(f.Text1(0), number);
        ui.Focus(f.Text1(3));
    }

    UiDriver ui;
};

// Order number, key padded to ten, name cut or padded to 25 characters, then the due date, with a
// blank between them. Alpine's longer name loses "and Sons" here.
const std::string kAlpineRow = "00000100 ALPINE     Alpine Mouldings Pty Ltd  20261220";
const std::string kClearviewRow = "00000101 CLEARVIEW  Clearview Glass           20261224";

TEST_F(SupplierInvoices, OpensOnEveryOutstandingOrderAndListsASuppliersOwn) {
    // Set to something other than 0, so that opening the screen can be seen to reset it.
    core::PriceLevel = 2;
    purchasing::Sinvoice f;
    ui.Open(f);
    EXPECT_EQ(f.Caption(), "Supplier Invoice    <F1>=Help   <F3>=Supplier Search");
    EXPECT_EQ(core::SupplierNotes, 1);
    EXPECT_EQ(core::SuppSrchCaller, 1);
    EXPECT_EQ(core::ProdSrchCaller, 1);
    EXPECT_EQ(core::PriceLevel, 0);
    // LoadedOrderRow is 0 while no invoice is loaded. With one loaded it is the list row of its
    // order plus one, or -1 if that order is not in the list; further down A12 gives 1 for row 0.
    EXPECT_EQ(f.LoadedOrderRow, 0);
    EXPECT_EQ(Rows(f.List1(2)), (std::vector<std::string>{kAlpineRow, kClearviewRow}));

    ui.Type(f.Text1(1), "alpine");
    ui.Focus(f.Text1(2));
    EXPECT_EQ(f.Text1(1).Text(), "ALPINE    ");
    EXPECT_EQ(f.Label1(19).Caption(), "000001");
    // The name is cut at 30 characters here, against 25 in the order list. The balance below it is
    // 100.00 current plus 10.50 from the 30-day column.
    EXPECT_EQ(f.Label1(16).Caption(), "Alpine Mouldings Pty Ltd and S");
    EXPECT_EQ(f.Label1(21).Caption(), "40 Factory Road FOOTSCRAY");
    EXPECT_EQ(f.Label1(24).Caption(), "Balance $    110.50");
    EXPECT_EQ(f.Label1(26).Caption(), "On Order 616.00");
    EXPECT_EQ(Rows(f.List1(2)), std::vector<std::string>{kAlpineRow});
    // 12.76 is 11.60 plus 1.16 GST. A12 is Alpine's too, but finished, so it has no row here.
    EXPECT_EQ(Rows(f.List1(3)), std::vector<std::string>{"U0000001 10-12-2026 " + std::string(8, ' ') + "       12.76"});

    // A key that finds nobody: every order again, and the line buttons refuse.
    ui.Type(f.Text1(1), "nobody");
    ui.Focus(f.Text1(2));
    EXPECT_EQ(f.Label1(16).Caption(), "Not selected");
    EXPECT_EQ(f.Label1(19).Caption(), "");
    EXPECT_EQ(f.List1(2).ListCount(), 2);
    // The date is given so that the missing supplier alone causes the refusal, which also sends
    // the focus back to the supplier box.
    ui.Type(f.Text1(2), "14-12-2026");
    ui.ExpectMsgBox("Need Supplier/date first!");
    ui.Click(f.Command1);
    ui.VerifyAllShown();
    EXPECT_TRUE(f.Text1(1).HasFocus());
    ui.Click(f.Command5);
    EXPECT_EQ(core::SupplierNotes, 0);
    EXPECT_EQ(core::SuppSrchCaller, 0);
    EXPECT_EQ(core::Slot(4), nullptr);
}

TEST_F(SupplierInvoices, TakingAnOrderGivesItsOpenLinesOnly) {
    purchasing::Sinvoice f;
    ui.Open(f);
    ui.Pick(f.List1(2), 0);
    EXPECT_EQ(f.Label1(1).Caption(), "20-12-2026");
    // Apart from its caption, not "Due Date20-12-2026".
    ui::DoEvents();
    // The caption is found by its text among the form's labels. The events run just before let Qt
    // place the widgets, so that their positions can be measured.
    const QLabel* dueCaption = nullptr;
    for (const QLabel* label : f.findChildren<QLabel*>())
        if (label->text() == "Due Date") dueCaption = label;
    ASSERT_NE(dueCaption, nullptr);
    const QWidget* due = f.Label1(1).widget();
    // Both positions are mapped to the form, since labels with different parents would otherwise
    // not compare. The date has to begin at least 6 pixels past the end of the caption's text,
    // whose width comes from the font and not from the widget.
    EXPECT_GE(due->mapTo(&f, QPoint(0, 0)).x(), dueCaption->mapTo(&f, QPoint(0, 0)).x() +
                                                    dueCaption->fontMetrics().horizontalAdvance("Due Date") +
                                                    6);
    EXPECT_EQ(f.Text1(1).Text(), "ALPINE    ");
    EXPECT_EQ(f.Label1(19).Caption(), "000001");
    // The order has just a due date, the 20th, so the 14th is not taken from it. The box shows the
    // day first, core::DocumentDate the year first.
    EXPECT_EQ(core::DocumentDate, "20261214");
    EXPECT_EQ(f.Text1(2).Text(), "14-12-2026");
    ASSERT_EQ(f.List1(0).ListCount(), 2);
    EXPECT_EQ(f.List1(0).List(0), purchasing::BuildOrderProductLine("GLS-UV", "UV glass", 2, 40, 4));
    EXPECT_EQ(f.List1(0).List(1), purchasing::BuildOrderProductLine("MLD-BLK35", "Black 35mm", 4, 5.8, 0.58))
        << "the remainder of a short delivery";
    ASSERT_EQ(f.List1(1).ListCount(), 1);
    // The line keeps its GST per unit to four places and the order's item behind it; the list
    // shows the GST in cents, not run together with the item as "5.00000000".
    EXPECT_EQ(core::ServiceLines[0],
              purchasing::BuildOrderServiceLine("Freight", "1", "6160", 50, 5) + "0000");
    EXPECT_EQ(f.List1(1).List(0),
              core::PadRight("Freight", 55) + "    1 6160    50.00    50.00    55.00     5.00");
    // These count the lines that came from an order, so they stay 0 for an invoice loaded by its
    // number even though it has lines.
    EXPECT_EQ(f.TakenProductCount, 2);
    EXPECT_EQ(f.TakenServiceCount, 1);
    // 2 glass at 40.00 and 4 mouldings at 5.80 are 103.20; GST of 8.00 and 2.32 makes 113.52.
    // Freight adds 50.00 and its 5.00 GST, which gives 153.20 and 168.52.
    EXPECT_EQ(f.Label1(27).Caption(), "  Total $103.20 Ex");
    EXPECT_EQ(f.Label1(28).Caption(), "  Total $50.00 ex");
    EXPECT_EQ(f.Label1(13).Caption(), "  103.20");
    EXPECT_EQ(f.Label1(15).Caption(), "  113.52");
    EXPECT_EQ(f.Label1(22).Caption(), "   50.00");
    EXPECT_EQ(f.Label1(25).Caption(), "   55.00");
    EXPECT_EQ(f.Label1(29).Caption(), "  153.20");
    EXPECT_EQ(f.Label1(30).Caption(), "  168.52");

    // Another order replaces the lines: its glass was received in full.
    ui.Pick(f.List1(2), 1);
    EXPECT_EQ(f.Label1(19).Caption(), "000002");
    EXPECT_EQ(f.List1(0).ListCount(), 0);
    EXPECT_EQ(f.List1(1).ListCount(), 0);
    EXPECT_EQ(f.TakenProductCount, 0);
    EXPECT_EQ(f.TakenServiceCount, 0);
    EXPECT_EQ(f.Label1(27).Caption(), "  Total $0.00 Ex");
    EXPECT_EQ(f.Label1(30).Caption(), "    0.00");
    ui.Click(f.Command5);
}

TEST_F(SupplierInvoices, AStoredNumberLoadsItsInvoiceWithItsSupplier) {
    purchasing::Sinvoice f;
    ui.Open(f);
    ui.Type(f.Text1(1), "alpine");
    TypeNumber(f, "A12");
    EXPECT_EQ(f.Text1(0).Text(), "A12     ");
    // Alpine's own list has its order in row 0, hence 1. The list is disabled while the invoice is
    // loaded, so no other order can be picked over its lines.
    EXPECT_EQ(f.LoadedOrderRow, 1);
    EXPECT_EQ(f.List1(2).ListIndex(), 0);
    EXPECT_FALSE(f.List1(2).Enabled());
    EXPECT_EQ(f.Label1(1).Caption(), "20-12-2026");
    EXPECT_EQ(f.Text1(2).Text(), "01-12-2026");
    EXPECT_EQ(f.Text1(3).Text(), "As delivered");
    EXPECT_EQ(f.List1(0).ListCount(), 1);
    EXPECT_EQ(core::LineScratchB[0], purchasing::BuildOrderProductLine("MLD-BLK35", "Black 35mm", 6, 5.8, 0.58));
    EXPECT_EQ(f.TakenProductCount, 0) << "no order was taken";

    // Another supplier's number loads that invoice and supplier; its order was completed since,
    // and its product is gone.
    TypeNumber(f, "C77");
    EXPECT_EQ(f.Label1(19).Caption(), "000002");
    EXPECT_EQ(f.Text1(1).Text(), "CLEARVIEW");
    EXPECT_EQ(f.Text1(0).Text(), "C77     ");
    // Order 00000099 is finished and has no row to select. The -1 tells this case from 0, where no
    // invoice is loaded at all.
    EXPECT_EQ(f.LoadedOrderRow, -1);
    EXPECT_EQ(f.List1(2).ListIndex(), -1);
    EXPECT_FALSE(f.List1(2).Enabled());
    ASSERT_EQ(f.List1(0).ListCount(), 1);
    // The first 43 characters hold code and description. With no product row for GONE, blanks
    // follow the code, and the line is still listed and counted: 2 at 40.00 plus 8.00 GST is the
    // 88.00 below, the crate being priced at 0.00.
    EXPECT_EQ(f.List1(0).List(0).substr(0, 43), core::PadRight("GONE", 43)) << "blank description";
    EXPECT_EQ(core::LineScratchC[0].substr(0, 5), "Crate");
    EXPECT_EQ(f.Label1(30).Caption(), "   88.00");

    // A number nobody bears: the order list back and nothing loaded.
    TypeNumber(f, "NEW1");
    EXPECT_EQ(f.LoadedOrderRow, 0);
    EXPECT_TRUE(f.List1(2).Enabled());
    EXPECT_EQ(f.List1(2).ListCount(), 2);
    EXPECT_EQ(f.List1(0).ListCount(), 0);
    // An empty first entry means no lines, so the ones from C77 cannot slip into the new invoice.
    EXPECT_EQ(core::ProductLines[0], "");
    ui.Click(f.Command5);
}

TEST_F(SupplierInvoices, PickingAnUnfinishedInvoiceLoadsItForCompletion) {
    purchasing::Sinvoice f;
    ui.Open(f);
    TypeNumber(f, "INV900");
    ui.Type(f.Text1(1), "ALPINE");
    ui.Focus(f.Text1(2));
    // Ticked beforehand so that the pick has something to clear: loading the unfinished invoice
    // takes this tick off and sets Check1(2) instead.
    ui.Click(f.Check1(0));
    ASSERT_EQ(f.List1(3).ListCount(), 1);
    ui.Pick(f.List1(3), 0);
    EXPECT_EQ(f.Label1(33).Caption(), "U0000001");
    EXPECT_EQ(f.Check1(0).Value(), ui::vbUnchecked);
    EXPECT_EQ(f.Check1(2).Value(), ui::vbChecked);
    EXPECT_EQ(f.Text1(0).Text(), "INV900  ") << "the supplier's number stays";
    EXPECT_EQ(f.Text1(2).Text(), "10-12-2026");
    // This is -1 and not 0 because an invoice is loaded, though one without an order.
    EXPECT_EQ(f.LoadedOrderRow, -1);
    ui.Click(f.Command5);
}

TEST_F(SupplierInvoices, TheLineEditorsWorkOnTheScreensLines) {
    purchasing::Sinvoice f;
    ui.Open(f);
    ui.Type(f.Text1(1), "alpine");
    ui.Type(f.Text1(2), "14-12-2026");
    ui.Focus(f.Text1(3));
    // The handler runs while the F2 press below is still waiting for the modal, so it has to close
    // the editor itself, here with a second F2. The cast holds because SinvProd is the form
    // registered under that name.
    ui.ExpectModal("SinvProd", [this](ui::Form& form) {
        auto& e = static_cast<purchasing::SinvProd&>(form);
        ui.Type(e.Text1(0), "gls-uv");
        // No price is typed: the product's unit cost of 40.00 is used, and 2 of them give the
        // 80.00 checked below.
        ui.Type(e.Text1(1), "2");
        ui.Focus(e.Text1(3));
        ui.PressKey(ui::vbKeyReturn);
        ui.PressKey(ui::vbKeyF2);
    });
    ui.PressKey(ui::vbKeyF2);
    ui.VerifyAllShown();
    ASSERT_EQ(f.List1(0).ListCount(), 1);
    EXPECT_EQ(f.Label1(27).Caption(), "  Total $80.00 Ex");
    ui.ExpectModal("SinvServ", [this](ui::Form& form) {
        auto& e = static_cast<purchasing::SinvServ&>(form);
        ui.Type(e.Text1(0), "Crate");
        // No quantity is typed either, and the total of 12.00 shows the price counted once.
        // Together with the glass that makes 92.00.
        ui.Type(e.Text1(2), "12");
        ui.Focus(e.Text1(3));
        ui.PressKey(ui::vbKeyReturn);
        ui.PressKey(ui::vbKeyEscape);
    });
    ui.Click(f.Command2);
    ui.VerifyAllShown();
    EXPECT_EQ(f.Label1(28).Caption(), "  Total $12.00 ex");
    EXPECT_EQ(f.Label1(29).Caption(), "   92.00");
    ui.Click(f.Command5);
}

TEST_F(SupplierInvoices, TheProductSearchReadsProdmoreAndTheOrdersComeBack) {
    std::string seenInSlot16;
    // Stands in for the product search and looks into slot 16 at the moment the search would open.
    // FindRecord returns 0 for a code it finds and leaves the row in core::RecordBuffer, whose
    // length then tells which table the slot held. If the search is not asked for or the code is
    // not found, the string stays empty and the width check fails.
    const core::ScreenOpener previous = core::SetScreenOpener([&](std::string_view name) {
        if (name != "ProdSrch") return;
        if (core::FindRecord("MLD-BLK35", 16) == 0) seenInSlot16 = core::RecordBuffer;
    });
    purchasing::Sinvoice f;
    ui.Open(f);
    ui.PressKey(ui::vbKeyF4);
    // Put back as soon as the key has been handled, because the lambda refers to a string local to
    // this test.
    core::SetScreenOpener(previous);
    EXPECT_EQ(seenInSlot16.size(), static_cast<size_t>(records::Prodmore.recordWidth()));
    ui.Pick(f.List1(2), 0);
    EXPECT_EQ(f.List1(0).ListCount(), 2) << "the order lines are in slot 16 again";
    ui.Click(f.Command5);
}

TEST_F(SupplierInvoices, SavingStoresTheEditedLinesAndEmptiesTheScreen) {
    purchasing::Sinvoice f;
    ui.Open(f);
    // An unfinished invoice with nobody chosen: the number drawn stays in the box.
    ui.Click(f.Check1(0));
    ui.ExpectMsgBox("No Supplier selected!");
    ui.Click(f.Command4);
    ui.VerifyAllShown();
    EXPECT_EQ(f.Text1(0).Text(), "U0000002");
    ui.Click(f.Check1(0));

    TypeNumber(f, "A12");
    ui.Type(f.Text1(2), "14-12-2026");
    ui.Focus(f.Text1(3));
    ui.ExpectModal("SinvProd", [this](ui::Form& form) {
        auto& e = static_cast<purchasing::SinvProd&>(form);
        // All four boxes are filled, with 41.00 in place of the product's 40.00, so the stored
        // line shows whether typed values win over looked-up ones.
        ui.Type(e.Text1(0), "GLS-UV");
        ui.Type(e.Text1(1), "3");
        ui.Type(e.Text1(2), "41");
        ui.Type(e.Text1(3), "4.1");
        ui.Click(e.Command2(0));
        ui.Click(e.Command1);
    });
    ui.Click(f.Command1);
    ui.ExpectMsgBox("Re-Establish Order?", ui::vbNo);
    ui.ExpectMsgBox("Supplier Invoice saved!");
    ui.Click(f.Command4);
    ui.VerifyAllShown();

    const auto lines = Stored(records::SinvProd);
    // Rows with a mark in the first character are no longer live and are skipped. The number is
    // compared padded to its eight-character field.
    std::vector<std::string> live;
    for (const std::string& r : lines)
        if (r[0] == ' ' && records::SinvProd.get(r, "INVNUM") == "A12     ") live.push_back(r);
    EXPECT_EQ(live, (std::vector<std::string>{" A12     MLD-BLK35    6.00    5.80  0.5800",
                                              " A12     GLS-UV       3.00   41.00  4.1000"}));
    // A12 keeps its place as the first header row. The 34.80 it had plus 3 glass at 41.00, 123.00,
    // is 157.80, and after the no to re-establishing the order it still names order 00000100.
    const std::string header = Stored(records::Sinvoice)[0];
    EXPECT_EQ(records::Sinvoice.get(header, "DATE"), "20261214");
    EXPECT_EQ(records::Sinvoice.get(header, "TOTALEX"), "  157.80");
    EXPECT_EQ(records::Sinvoice.get(header, "ORDNUM"), "00000100");

    // The screen is empty again, with every outstanding order.
    EXPECT_EQ(f.Text1(0).Text(), "");
    EXPECT_EQ(f.Text1(1).Text(), "");
    EXPECT_EQ(f.Label1(19).Caption(), "");
    EXPECT_EQ(f.Label1(30).Caption(), "");
    EXPECT_EQ(f.List1(0).ListCount(), 0);
    EXPECT_EQ(f.List1(2).ListCount(), 2);
    EXPECT_TRUE(f.List1(2).Enabled());
    // The shared lines and the scratch copy both have to be emptied, or the next invoice would
    // start with A12's lines.
    EXPECT_EQ(core::ProductLines[0], "");
    EXPECT_EQ(core::LineScratchB[0], "");
    EXPECT_TRUE(f.Text1(0).HasFocus());
    ui.Click(f.Command5);
}

} // namespace
