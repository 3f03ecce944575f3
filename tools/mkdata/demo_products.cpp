// Demo product groups, products with their extension records, and the stock adjustments of a
// stocktake, saved as the product screen's "Adjust Current Stock" saves them.
#include <algorithm>

#include "core/table_access.h"
#include "demo_invoices.h"
#include "demo_rows.h"
#include "demo_run_state.h"
#include "main/products/product_slots.h"
#include "main/products/stock_editing.h"
#include "records/prodgrp.h"
#include "records/prodmore.h"
#include "records/product.h"
#include "records/product3.h"

namespace tools {
namespace {

// A number text right-aligned in `width`, as the money and quantity fields hold it.
std::string Right(const std::string& text, int width = 8) {
    // Pads on the left: "4.20" in width 8 gets four spaces. The size is cast to int before the
    // subtraction, as an unsigned difference would wrap round for a text longer than the width.
    // With max such a text gets no padding and comes back whole, not cut.
    return std::string(static_cast<size_t>(std::max(0, width - static_cast<int>(text.size()))), ' ') + text;
}

// One row of the product list, held as plain texts because the records store text. Numbers are
// written here without padding; ProductDemoData aligns the group, stock, cost and prices with
// Right and passes waste and width on as they are.
struct DemoProduct {
    // Unpadded, so "1" here becomes "   1" in the record, the same text as GROUPNUM in the group
    // table.
    const char* group;
    const char* code;
    const char* description;
    const char* unit;
    const char* stock;
    const char* cost;
    const char* wholesale; // "0.00": derived from the cost and the group's markup
    const char* trade;
    const char* waste;
    // Empty for the mat boards, which leaves their WIDTHMM without a figure.
    const char* width;
    // Stored behind two zeros in U_NEXTYEAR: "A01" is written as "00A01".
    const char* pickFace;
};

// Other demo steps build on these rows. The stock adjustments start from the 112.00 metres of
// MLD-OAK20, and the demo purchase order buys MLD-BLK35 and MAT-BLK at the unit costs given here,
// 5.80 and 8.10. A product added here also needs its own Prodmore record below, because those are
// written out by hand and not made from this list.
const DemoProduct kProducts[] = {
    {"1", "MLD-OAK20", "Oak Moulding 20mm Natural", "mtr", "112.00", "4.20", "0.00", "0.00", "10", "20", "A01"},
    {"1", "MLD-BLK35", "Black Gloss Moulding 35mm", "mtr", "85.50", "5.80", "12.50", "15.00", "10", "35", "A02"},
    {"1", "MLD-GLD45", "Antique Gold Moulding 45mm", "mtr", "40.00", "9.40", "0.00", "0.00", "12", "45", "A03"},
    {"2", "MAT-WHT", "Mat Board Snow White 1.4mm", "ea", "60.00", "6.50", "14.00", "0.00", "5", "", "B01"},
    {"2", "MAT-BLK", "Mat Board Black Core 1.4mm", "ea", "25.00", "8.10", "0.00", "0.00", "5", "", "B02"},
    {"3", "GLS-2MM", "Picture Glass 2mm 1200x900", "ea", "30.00", "11.00", "0.00", "0.00", "8", "2", "C01"},
    {"3", "GLS-UV", "UV Protective Glass 2mm", "ea", "12.00", "32.00", "58.00", "69.00", "8", "2", "C02"},
    {"4", "BCK-MDF3", "MDF Backing Board 3mm", "ea", "45.00", "3.60", "0.00", "0.00", "5", "3", "D01"},
    {"6666", "OLD-PINE", "Pine Moulding 15mm (discontinued)", "mtr", "0.00", "2.10", "0.00", "0.00", "10", "15", "Z01"},
    {"6666", "OLD-SLV", "Silver Slip 10mm (discontinued)", "mtr", "3.00", "3.30", "0.00", "0.00", "10", "10", "Z02"},
};

} // namespace

// Builds four tables: groups, products, extension records and descriptions. They are tied together
// by text alone, GROUPNUM to GROUP and CODE to CODE, and nothing here checks the links, so a
// mistyped code would go unnoticed. All ten products have a Prodmore record, but just four have a
// Product3 one. The stock adjustments are left to SaveDemoStockAdjustments, which needs these rows
// in the folder first.
DemoData ProductDemoData() {
    DemoData data;
    // The group numbers are typed already right-aligned to four characters, "   1" to "   4" and
    // "6666". They have to match what Right(p.group, 4) gives for the products, spaces included,
    // or the two tables would hold different texts for the same group.
    data.tables.push_back({&records::ProdGrp,
                           {
                               DemoRecord(records::ProdGrp, {{"GROUPNUM", "   1"},
                                                             {"DESCRIPTN", "Mouldings"},
                                                             {"TRMARKUP", "25"},
                                                             {"WSMARKUP", "60"},
                                                             {"TRCOMM", "5"},
                                                             {"WSCOMM", "3"}}),
                               DemoRecord(records::ProdGrp, {{"GROUPNUM", "   2"},
                                                             {"DESCRIPTN", "Mat Boards"},
                                                             {"TRMARKUP", "30"},
                                                             {"WSMARKUP", "80"},
                                                             {"TRCOMM", "5"},
                                                             {"WSCOMM", "3"}}),
                               DemoRecord(records::ProdGrp, {{"GROUPNUM", "   3"},
                                                             {"DESCRIPTN", "Glass"},
                                                             {"TRMARKUP", "25"},
                                                             {"WSMARKUP", "70"},
                                                             {"TRCOMM", "4"},
                                                             {"WSCOMM", "2"}}),
                               DemoRecord(records::ProdGrp, {{"GROUPNUM", "   4"},
                                                             {"DESCRIPTN", "Backing Boards"},
                                                             {"TRMARKUP", "20"},
                                                             {"WSMARKUP", "50"},
                                                             {"TRCOMM", "4"},
                                                             {"WSCOMM", "2"}}),
                               // Discontinued lines, cleared out by the supervisor's group 6666 run.
                               DemoRecord(records::ProdGrp, {{"GROUPNUM", "6666"},
                                                             {"DESCRIPTN", "Discontinued"},
                                                             {"TRMARKUP", "10"},
                                                             {"WSMARKUP", "20"},
                                                             {"TRCOMM", "0"},
                                                             {"WSCOMM", "0"}}),
                           }});

    // Filled from kProducts in a loop, unlike the other three tables, since the products differ in
    // the listed columns and share the remaining values.
    DemoTable products{&records::Product, {}};
    for (const auto& p : kProducts) {
        // The type, cost type, inventory and price list flags are the same for each product, the
        // discontinued ones included. ONORDER starts at 0.00 because the quantities on order come
        // from the purchase order save; a figure typed here would be counted on top of them.
        std::string rec = DemoRecord(records::Product, {{"GROUP", Right(p.group, 4)},
                                                        {"CODE", p.code},
                                                        {"DESCRIPTIN", p.description},
                                                        {"PRODTYPE", "0"},
                                                        {"STOCKUNIT", p.unit},
                                                        {"CURSTOCK", Right(p.stock)},
                                                        {"ONORDER", Right("0.00")},
                                                        {"UNITCOST", Right(p.cost)},
                                                        {"WSPRICE", Right(p.wholesale)},
                                                        {"TRPRICE", Right(p.trade)},
                                                        {"WASTEPCT", p.waste},
                                                        {"WIDTHMM", p.width},
                                                        {"INVENTORY", "Y"},
                                                        {"PRICELIST", "Y"},
                                                        {"U_NEXTYEAR", std::string("00") + p.pickFace},
                                                        {"COSTTYPE", "0"}});
        products.rows.push_back(rec);
    }
    // The rows are moved out, so the local table must not be read after this line.
    data.tables.push_back(std::move(products));

    // Every product has its extension record, as the product screen's save leaves it; the
    // commitments start at nothing and the demo quotes' and invoices' saves add their lines.
    data.tables.push_back(
        {&records::Prodmore,
         {
             DemoRecord(records::Prodmore, {{"CODE", "MLD-OAK20"},
                                            {"QBACKORD", Right("0.00")},
                                            {"PENDING", Right("0.00")},
                                            {"MOULDDEPTH", Right("18", 5)},
                                            {"RRP_FACTOR", "2.2"},
                                            {"SUPPPROD", "OK20-NAT"}}),
             DemoRecord(records::Prodmore, {{"CODE", "MLD-BLK35"},
                                            {"SALEWS", Right("10.95")},
                                            {"SALETR", Right("13.50")},
                                            {"PENDING", Right("30.00")},
                                            {"MOULDDEPTH", Right("25", 5)},
                                            {"RRP_FACTOR", "2.0"}}),
             DemoRecord(records::Prodmore, {{"CODE", "MLD-GLD45"}}),
             DemoRecord(records::Prodmore, {{"CODE", "MAT-WHT"},
                                            {"BARCODE", "9312345000017"},
                                            {"RRP_FACTOR", "1.8"}}),
             DemoRecord(records::Prodmore, {{"CODE", "MAT-BLK"}, {"BARCODE", "9312345000024"}}),
             DemoRecord(records::Prodmore, {{"CODE", "GLS-2MM"},
                                            {"CARTONLEN", "125"},
                                            {"CARTONWID", "95"},
                                            {"CARTONDEP", "20"},
                                            {"CARTONVOL", Right("0.2375")},
                                            {"CARTONWT", "38"},
                                            {"GLASSDIM", "1200x900"}}),
             DemoRecord(records::Prodmore, {{"CODE", "GLS-UV"}, {"RRP_FACTOR", "1.6"}}),
             DemoRecord(records::Prodmore, {{"CODE", "BCK-MDF3"}, {"ITEMWEIGHT", "2.1"}}),
             DemoRecord(records::Prodmore, {{"CODE", "OLD-PINE"}}),
             DemoRecord(records::Prodmore, {{"CODE", "OLD-SLV"}}),
         }});

    // Studio and customer descriptions of a few products, for the product list's columns.
    data.tables.push_back(
        {&records::Product3,
         {
             DemoRecord(records::Product3, {{"CODE", "MLD-OAK20"},
                                            {"STUDIODESC", "Oak 20mm natural, flat profile, takes stain"},
                                            {"CUSTDESC", "Natural oak frame, 20mm flat"}}),
             DemoRecord(records::Product3,
                        {{"CODE", "MLD-GLD45"},
                         {"STUDIODESC", "Antique gold 45mm, swept edge, handle with gloves"},
                         {"CUSTDESC", "Antique gold frame, 45mm"}}),
             DemoRecord(records::Product3, {{"CODE", "GLS-UV"},
                                            {"STUDIODESC", "UV glass 2mm, coated side towards the art"},
                                            {"CUSTDESC", "Conservation glass with UV protection"}}),
             DemoRecord(records::Product3, {{"CODE", "OLD-PINE"},
                                            {"STUDIODESC", "Pine 15mm, last of the old stock"},
                                            {"CUSTDESC", "Pine frame, 15mm"}}),
         }});
    return data;
}

// Takes one product through two counts with the program's own adjustment code, so that product
// stock and change records come from the same logic. It needs the tables of ProductDemoData in the
// folder at the prefix. The text variable handed to StartDemoSaves must live as long as the saves
// run: whatever turns up in it is taken as a sign of failure.
bool SaveDemoStockAdjustments(const std::string& prefix, std::string& error) {
    RunStateKept kept;
    std::string shown;
    StartDemoSaves(prefix, shown);
    // The slots come from the product code's own constants, because AdjustProductStock is given no
    // table and has to find both in the slots it expects.
    core::OpenTable("Product", products::kProductSlot, "CODE", products::kCodeTagSlot);
    core::OpenTable("StockChg", products::kStockChgSlot, "CODE", products::kStockChgSlot);
    // OpenTable's outcome is read from the slots: an empty one means that its table did not open.
    // Both are tested before the first adjustment, so a missing StockChg cannot leave the stock
    // half done.
    if (!core::Slot(products::kProductSlot) || !core::Slot(products::kStockChgSlot)) {
        error = "cannot open the tables of the demo stock adjustments";
        return false;
    }
    // The March 2025 stocktake found six more metres of oak, then two more.
    core::Today = "20250303";
    // Each figure is the whole stock counted, not the difference. From the 112.00 in kProducts,
    // 118.0 is a change of +6 and 120.0 then one of +2. The order matters: the other way round the
    // changes would be +8 and -2. If the starting stock is edited, these two figures and the
    // differences they stand for need a fresh look.
    for (double counted : {118.0, 120.0}) {
        // A sequence of 0 counts as a failed save. The call stands left of the ||, so the message
        // text is looked at after the adjustment has run, and a message fails the step even when a
        // sequence number came back.
        if (products::AdjustProductStock("MLD-OAK20", counted).sequence == 0 || !shown.empty()) {
            error = "cannot save the demo stock adjustment of MLD-OAK20: " + shown;
            return false;
        }
    }
    // Closes both tables before success is reported, so that the next step can use the same slots
    // for its own.
    core::CloseAllTables();
    return true;
}

} // namespace tools
