// The product list's three fixed reports: product status (report 200), inventory adjustment
// history (report 201) and the pre-defined product information TAB file.
#include <algorithm>
#include <cmath>

#include "core/dates.h"
#include "core/formats.h"
#include "core/report/report_files.h"
#include "core/report/report_state.h"
#include "core/run_state.h"
#include "core/screen_seams.h"
#include "core/table_access.h"
#include "main/products/product_fields.h"
#include "main/products/product_slots.h"
#include "main/products/screens/ProdList.h"
#include "main/products/stock_figures.h"
#include "platform/table/resolve_data_file.h"
#include "platform/table/table.h"
#include "platform/text/list_order.h"
#include "platform/ui/app.h"
#include "platform/ui/vb.h"
#include "records/prodmore.h"
#include "records/product.h"
#include "records/sorder.h"
#include "records/sordprod.h"
#include "records/stockchg.h"

namespace products {
namespace {

// Each report reads the screen's selection, has ReadProducts hand over one product record at a
// time, and prints through the shared report writer. The status and product information reports
// get their orders from CollectOrders, whose sorted texts begin with the due date, and from
// OrderText, which cuts that date off again. core::Busy, the hourglass and the progress label are
// set while a report runs and must be put back at its end: EndReportFile does this for reports 200
// and 201, PreDefined2 for itself. Lookups share core::RecordBuffer, so whatever is still needed
// from it is copied out before the next one.
constexpr int kProgressLabel = 12;
constexpr int kStockChgListSlot = 20;
// Room for three orders of the status report at 16 characters each: ten for the date, one blank
// and five for the quantity.
constexpr int kOrderTextWidth = 48;
constexpr const char* kTab = "\t";
constexpr const char* kInfoFileName = "Pre Defined Prod Info Report.tab";

// A due date as the reports show it: the back-order text for "99990909", else dd-mm-yyyy
// (10 blanks when blank).
std::string DueText(const std::string& due, const char* backOrder) {
    return due == records::kBackOrderDueDate ? backOrder : core::DateToDisplay(due);
}

// The product's prodmore record, or "" when it has none.
std::string ExtensionOf(const std::string& code) {
    // The result is a copy, so it stays valid when a later lookup refills the buffer.
    return core::FindRecord(code, kProdmoreSlot) == 0 ? core::RecordBuffer : std::string();
}

// Current stock less what quotes and invoices hold, plus pending stock.
double NettWithPending(const std::string& product, const std::string& more) {
    return NettStock(product, more) + core::FieldVal8(more, records::Prodmore.field("PENDING").position);
}

// The first `count` orders (all with -1) from their ninth character, joined.
std::string OrderText(const std::vector<std::string>& orders, int count) {
    std::string text;
    // A negative count switches the limit off. The eight characters dropped from each text are the
    // due date that CollectOrders put in front for sorting, so every entry must be at least that
    // long.
    for (size_t i = 0; i < orders.size() && (count < 0 || static_cast<int>(i) < count); ++i)
        text += orders[i].substr(8);
    return text;
}

} // namespace

// Gathers the open orders for one product: order lines without a delivery date whose order exists
// and has no finish date. `entry` words the part after the due date, which lets each report choose
// its own layout. The result is empty when the order line table has no handle, and RecordBuffer is
// overwritten along the way.
std::vector<std::string>
ProdList::CollectOrders(const std::string& code,
                        const std::function<std::string(const std::string&, const std::string&)>& entry) {
    std::vector<std::string> orders;
    table::Data4* lines = core::DataHandles[kSordProdSlot];
    if (!lines) return orders;
    // Blanks sort before digits and letters, so this lands at the start of the product's lines.
    // r4after, meaning no exact match but positioned on the next key, is therefore as good a start
    // as r4success.
    int rc = table::d4seek(lines, code + std::string(8, ' '));
    for (; rc == table::r4success || rc == table::r4after; rc = table::d4skip(lines, 1)) {
        const std::string line = core::GetRecord(kSordProdSlot);
        // The first line of another product ends the walk, which relies on the selected tag
        // keeping a product's lines together. It also covers a seek that landed beyond a product
        // without lines.
        if (records::SordProd.get(line, "PRODCODE") != code) break;
        if (!core::Trim(records::SordProd.get(line, "DELIVDATE")).empty()) continue;
        // A line whose order cannot be found is passed over, since the checks below read that
        // order from RecordBuffer.
        if (core::FindRecord(records::SordProd.get(line, "ORDNUM"), kSorderSlot) != 0) continue;
        if (!core::Trim(records::Sorder.get(core::RecordBuffer, "FINDATE")).empty()) continue;
        const std::string due = records::Sorder.get(core::RecordBuffer, "DUEDATE");
        // The stored due date leads the text so that sorting the texts sorts the orders by date,
        // with back orders at "99990909" behind ordinary dates.
        orders.push_back(due + entry(due, records::SordProd.get(line, "QTY")));
    }
    // Stable, so orders that compare equal keep the sequence in which the table gave them.
    std::stable_sort(orders.begin(), orders.end(), text::ListOrderLess);
    return orders;
}

// Common ending of reports 200 and 201, to be called once the last line is printed. The count line
// has to go out before Close, and the file is indexed only after it.
void ProdList::EndReportFile(long listed) {
    core::ReportWriter& out = core::ReportOutput();
    out.PrintLine("# 5Number = " + std::to_string(listed));
    // The outcome is kept until the pointer, label and Busy are restored, so the error message
    // appears over a screen that is usable again.
    const bool written = out.Close();
    ui::SetMousePointer(ui::vbArrow);
    core::IndexReportFile();
    Command2.SetFocus();
    Label1(kProgressLabel).SetVisible(false);
    core::Busy = 0;
    // A report cut short by a full disk must not pass for a whole one.
    if (!written) core::MsgBox("Report Error!");
}

// Prints one line per selected product with its stock figures and open orders. The file is opened
// before the screen is changed, so a refusal can return with nothing to undo.
void ProdList::ProdStatusRep() {
    core::ReportNumber = 200;
    if (core::OpenReportFile(core::ReportNumber) != 0) {
        core::MsgBox(core::ReportFileRefusal());
        return;
    }
    const ProductSelection selection = Selection(false, true);
    Label1(kProgressLabel).SetVisible(true);
    core::ReportFontSize = 7;
    core::Busy = 1;
    ui::SetMousePointer(ui::vbHourglass);
    core::ReportWriter& out = core::ReportOutput();
    out.PrintLine(" 7124  2 9 1332 46 8 55 8 64 8 7410 85 5 9010101 510610117 5");
    out.PrintLine("Product Status Report " + core::DateToDisplay(core::Today));
    // The 73 blanks set "Ord 1" above the first "Due" of the next line: 45 characters lead up to
    // "Curr Stk" and 28 more to "Due".
    out.PrintLine(std::string(73, ' ') + "Ord 1            Ord 2            Ord 3");
    out.PrintLine(" Code        Description" + std::string(21, ' ') +
                  "Curr Stk Pending  Nett Stk  Due        Qty   Due        Qty   Due        Qty");

    long listed = 0;
    ReadProducts(selection, true, out, [&](const std::string& product) {
        const std::string code = records::Product.get(product, "CODE");
        const std::vector<std::string> orders =
            CollectOrders(code, [](const std::string& due, const std::string& quantity) {
                // Quantities are cut down to whole units: 12.75 prints as 12, and floor would take
                // -0.5 to -1.
                const auto whole = static_cast<long long>(std::floor(core::NumericValue(quantity)));
                return DueText(due, "Back Ordrd") + " " + core::PadRight(std::to_string(whole), 5);
            });
        const std::string more = ExtensionOf(code);
        const double current = core::FieldVal8(product, records::Product.field("CURSTOCK").position);
        const double pending = core::FieldVal8(more, records::Prodmore.field("PENDING").position);
        out.PrintLine(" " + code + "  " + records::Product.get(product, "DESCRIPTIN") +
                      core::FormatMoney(current, 9) + core::FormatMoney(pending, 9) +
                      core::FormatMoney(NettWithPending(product, more), 9) + "  " +
                      core::PadRight(OrderText(orders, -1), kOrderTextWidth));
        ++listed;
    });
    EndReportFile(listed);
}

// Lists the stock changes from the first date to the last, both included, product by product.
// Boxes 20 and 21 give the dates; box 22 limits the list to one user, or to none in particular
// when blank.
void ProdList::InventoryAdjustReport() {
    core::ReportNumber = 201;
    const std::string from = Text1(20).Text();
    const std::string to = Text1(21).Text();
    // The dates are looked at before the report file is opened, so that a missing date leaves the
    // last report as it was; the message is the same either way.
    if (core::Trim(from).empty() || core::Trim(to).empty()) {
        core::MsgBox("Dates needed for this report!");
        return;
    }
    if (core::OpenReportFile(core::ReportNumber) != 0) {
        core::MsgBox(core::ReportFileRefusal());
        return;
    }
    const std::string user = Text1(22).Text();
    const bool oneUser = !core::Trim(user).empty();
    const ProductSelection selection = Selection(false, false);
    Label1(kProgressLabel).SetVisible(true);
    // The key form serves both as the second part of the seek key and for comparing with the
    // stored DATE as text.
    const std::string fromKey = core::DateToKey(from);
    const std::string toKey = core::DateToKey(to);
    core::ReportFontSize = 8;
    core::Busy = 1;
    ui::SetMousePointer(ui::vbHourglass);
    core::ReportWriter& out = core::ReportOutput();
    out.PrintLine(" 8 84  210 13 9 2432 57 8 66 8 77 2");
    out.PrintLine("Inventory Adjustment Report from " + from + " to " + to + ".");
    out.PrintLine("");
    out.PrintLine(" Date       Code           Description" + std::string(18, ' ') + "Orig Stk  Stk Now   ID");

    table::Data4* changes = core::DataHandles[kStockChgListSlot];
    long listed = 0;
    ReadProducts(selection, true, out, [&](const std::string& product) {
        // Without the table the report still comes out, with its headings and a count of 0.
        if (!changes) return;
        const std::string code = records::Product.get(product, "CODE");
        const std::string description = records::Product.get(product, "DESCRIPTIN");
        // Starts at the product's first change on or after the from date: with changes on the 3rd
        // and the 9th, a from date of the 5th lands on the 9th through r4after.
        int rc = table::d4seek(changes, code + fromKey);
        for (; rc == table::r4success || rc == table::r4after; rc = table::d4skip(changes, 1)) {
            const std::string change = core::GetRecord(kStockChgListSlot);
            const std::string date = records::StockChg.get(change, "DATE");
            // Changes of one product come in date order, so the first date past the end finishes
            // this product; a change on the end date itself is still listed.
            if (records::StockChg.get(change, "CODE") != code || date > toKey) break;
            // Skips rather than stops, because changes by the wanted user may follow.
            if (oneUser && records::StockChg.get(change, "USERID") != user) continue;
            out.PrintLine(" " + core::DateToDisplay(date) + " " + code + "  " + description + " " +
                          records::StockChg.get(change, "OLDSTOCK") + " " +
                          records::StockChg.get(change, "NEWSTOCK") + "   " +
                          records::StockChg.get(change, "USERID"));
            // Counts changes, not products as the other two reports do.
            ++listed;
        }
    });
    EndReportFile(listed);
}

// Writes a tab-separated file under a fixed name in the data folder. It is not a numbered report,
// so it does its own closing and does not call EndReportFile, which would index it.
void ProdList::PreDefined2() {
    core::ReportWriter& out = core::ReportOutput();
    if (!out.Create(table::ResolveDataFile(core::DataFolder, kInfoFileName))) {
        core::MsgBox("Cannot create file " + core::DataFolder + kInfoFileName);
        return;
    }
    const ProductSelection selection = Selection(false, true);
    Label1(kProgressLabel).SetVisible(true);
    core::Busy = 1;
    ui::SetMousePointer(ui::vbHourglass);
    out.PrintLine("Pre Defined Product Info Report " + core::DateToDisplay(core::Today));
    std::string headings;
    // Sixteen headings in the order of the fields printed below, where each of the three orders
    // fills two columns. Change both together.
    for (const char* heading :
         {"Code ", " Description", "WS price", "RR price", "SALE Pri", "Prd Dim", "Item kg", "Vol m3",
          " Wt kg", "Nett Stk", " Ord 1  Due", "Qty 1", "Ord 2 Due", "Qty 2", "Ord 3 Due", "Qty 3"})
        headings += (headings.empty() ? "" : kTab) + std::string(heading);
    out.PrintLine(headings);

    long listed = 0;
    ReadProducts(selection, true, out, [&](const std::string& product) {
        const std::string code = records::Product.get(product, "CODE");
        const std::vector<std::string> dueOrders =
            CollectOrders(code, [](const std::string& due, const std::string& quantity) {
                // The closing tab lets OrderText join the entries without a separator of its own.
                return DueText(due, "BkOrd") + kTab + quantity + kTab;
            });
        std::string more = ExtensionOf(code);
        // A blank record stands in, so products without an extension are still listed and the
        // named fields can be read as usual.
        if (more.empty()) more = records::Prodmore.blankRecord();
        auto field = [&more](const char* name) { return records::Prodmore.get(more, name); };
        const double pricePoint = core::FieldVal8(product, records::Product.field("WSPRICE").position);
        const long long rrp = InfoRrp(pricePoint, core::NumericValue(field("RRP_FACTOR")));
        // The import dimensions win; the manufacturing ones are used only when those are blank.
        const std::string dimensions =
            core::Trim(field("DIMIMPORT")).empty() ? field("DIMMANUF") : field("DIMIMPORT");
        // Three orders at most, to match the headings; a fourth would run past the last column.
        std::string orders = OrderText(dueOrders, 3);
        if (orders.size() < kOrderTextWidth) orders = core::PadRight(orders, kOrderTextWidth);
        out.PrintLine(code + kTab + records::Product.get(product, "DESCRIPTIN") + kTab +
                      core::FormatMoney(pricePoint, 9) + kTab +
                      core::FormatMoney(static_cast<double>(rrp), 9) + kTab +
                      core::FormatMoney(core::NumericValue(field("SALEWS")), 9) + kTab + dimensions + kTab +
                      field("ITEMWEIGHT") + kTab + field("CARTONVOL") + kTab + field("CARTONWT") + kTab +
                      core::FormatMoney(NettWithPending(product, more), 9) + kTab + orders);
        ++listed;
    });
    out.PrintLine("# 5Number = " + std::to_string(listed));
    const bool written = out.Close();
    ui::SetMousePointer(ui::vbArrow);
    core::MsgBox(written ? std::string(kInfoFileName) + " file created" : std::string("Report Error!"));
    Command1.SetFocus();
    Label1(kProgressLabel).SetVisible(false);
    core::Busy = 0;
}

} // namespace products
