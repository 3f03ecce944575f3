// Demo rows of the purchasing tables: four suppliers (mouldings, glass, freight and an inactive
// one), a standing delivery instruction and a supplier note; and the demo order 00003305 to
// supplier 000001, saved by the purchase order save, which puts its lines on order.
#include "core/dates.h"
#include "core/table_access.h"
#include "demo_invoices.h"
#include "demo_rows.h"
#include "demo_run_state.h"
#include "main/purchasing/order_lines.h"
#include "main/purchasing/order_save.h"
#include "records/delivery_instructions.h"
#include "records/supplier.h"

namespace tools {
namespace {

// Texts for one supplier record, copied unpadded into the fields of the same meaning. Street goes
// to ADDR1 and suburb to ADDR3; ADDR2 is not set and stays blank.
struct DemoSupplier {
    const char* code;
    const char* searchKey;
    const char* name;
    const char* street;
    const char* suburb;
    const char* postcode;
    const char* phone;
    const char* email;
    const char* abn;
    const char* terms;
    const char* contact;
    // "X" marks an inactive supplier; an empty text is an active one.
    const char* inactive;
};

// Codes and search keys are used elsewhere: the demo payments look for CLEARVIEW, the demo
// expenses name SWIFTFRT and HERITAGE, and the order below goes to 000001. HERITAGE has to stay in
// the list although it is inactive.
constexpr DemoSupplier kSuppliers[] = {
    {"000001", "ALPINEMOUL", "Alpine Mouldings Pty Ltd", "40 Factory Road", "FOOTSCRAY", "3011", "03 9555 0400",
     "orders@alpinemouldings.com.au", "51 824 753 556", "30 days EOM", "Greg Marsh", ""},
    {"000002", "CLEARVIEW", "Clearview Glass & Mirror", "7 Kiln Street", "ALTONA", "3018", "03 9555 0720",
     "sales@clearviewglass.com.au", "33 102 417 038", "14 days", "Sandra Lee", ""},
    {"000003", "SWIFTFRT", "Swift Freight Lines", "2 Depot Drive", "MELBOURNE", "3000", "1300 555 118",
     "bookings@swiftfreight.com.au", "86 604 118 220", "7 days", "Dispatch desk", ""},
    {"000004", "HERITAGE", "Heritage Frames Supply", "88 Old Mill Road", "BALLARAT", "3350", "03 5333 0188", "",
     "", "Cash", "Bill Harris", "X"},
};

} // namespace

DemoData PurchasingDemoData() {
    DemoData demo;
    DemoTable suppliers{&records::Supplier, {}};
    // The balances are typed out at ten characters, six spaces and "0.00", wider than the eight of
    // the product money fields.
    for (const DemoSupplier& s : kSuppliers)
        suppliers.rows.push_back(DemoRecord(records::Supplier, {
                                                                   {"CODE", s.code},
                                                                   {"SEARCHKEY", s.searchKey},
                                                                   {"NAME", s.name},
                                                                   {"ADDR1", s.street},
                                                                   {"ADDR3", s.suburb},
                                                                   {"POSTCODE", s.postcode},
                                                                   {"PHONE1", s.phone},
                                                                   {"EMAIL", s.email},
                                                                   {"ABN", s.abn},
                                                                   {"TERMS", s.terms},
                                                                   {"CONTACT", s.contact},
                                                                   {"CURRENT", "      0.00"},
                                                                   {"DAYS30", "      0.00"},
                                                                   {"DAYS60", "      0.00"},
                                                                   {"DAYS90", "      0.00"},
                                                                   {"ONORDER", "      0.00"},
                                                                   {"INACTIVE", s.inactive},
                                                               }));
    demo.tables.push_back(std::move(suppliers));
    demo.tables.push_back(
        {&records::Sdeliv,
         {DemoRecord(records::Sdeliv,
                     {{"SUPPCODE", "000001"},
                      {"DESCRIPTN", "Deliver to the rear loading dock, Mon-Fri 7 am to 3 pm. Call ahead for pallets."}})}});
    // The file name is the supplier code followed by "S.txt", so it must change along with the
    // code 000001.
    demo.files.push_back({"000001S.txt", "Minimum order 300.00 ex GST; freight free above 1000.00.\r\n"
                                         "Ask Greg about the new walnut range."});
    return demo;
}

// Needs the demo suppliers and products in the folder, since the order names both by code. Today
// is set before the order is built because the document date is taken from it.
bool SaveDemoPurchaseOrders(const std::string& prefix, std::string& error) {
    RunStateKept kept;
    std::string shown;
    StartDemoSaves(prefix, shown);
    // Early in November: 60 metres of MLD-BLK35, 20 black-core mat boards and the freight.
    core::Today = "20261102";
    core::OpenTable("Supplier", 1, "CODE", 1);
    core::OpenTable("Product", 2, "CODE", 2);
    core::OpenTable("Sorder", 4, "ORDERNUM", 4);
    core::OpenTable("Sordprod", 6, "ORDNUM", 6);
    core::OpenTable("Sordserv", 7, "ORDNUM", 7);
    // The save needs suppliers by search key and orders by FINDATE besides the orders opened
    // above, so a missing tag ends the step before anything is written.
    if (!core::TakeTag(1, "SEARCHKEY", 21) || !core::TakeTag(4, "FINDATE", 14)) {
        error = "cannot open the tables of the demo purchase order";
        return false;
    }
    purchasing::OrderEntry order;
    // The box holds zeros and the number comes from the save, which is expected to answer
    // 00003305.
    order.orderBox = "00000000";
    order.supplierCode = "000001";
    order.documentDate = core::Today;
    // The due date is given in display form while the document date stays yyyymmdd; the two fields
    // take different formats.
    order.dueBox = core::DateToDisplay("20261116");
    order.delivery = "Deliver to the rear loading dock before 10 am";
    // The last figure is the tax at a tenth of the price: 0.58 on 5.8 and 0.81 on 8.1. Before tax
    // the lines come to 60 x 5.8 = 348.00 and 20 x 8.1 = 162.00.
    order.productLines = {
        purchasing::BuildOrderProductLine("MLD-BLK35", "Black Gloss Moulding 35mm", 60, 5.8, 0.58),
        purchasing::BuildOrderProductLine("MAT-BLK", "Mat Board Black Core 1.4mm", 20, 8.1, 0.81)};
    // The freight is charged to ledger account 6160, with 5 of tax on 50.
    order.serviceLines = {purchasing::BuildOrderServiceLine("Freight to the workshop", "1", "6160", 50, 5)};
    const purchasing::OrderResult saved = purchasing::SavePurchaseOrder(order);
    // The number is checked too, as the demo counts on it. If the folder's numbering stands
    // elsewhere, this returns false although the order has been saved.
    if (!saved.done || !shown.empty() || saved.number != "00003305") {
        // A shown message comes first, then a wrong number, such as "saved as 00003306", and last
        // the save's own message.
        error = "cannot save the demo purchase order: " +
                (!shown.empty() ? shown : saved.done ? "saved as " + saved.number : saved.message);
        return false;
    }
    core::CloseAllTables();
    return true;
}

} // namespace tools
