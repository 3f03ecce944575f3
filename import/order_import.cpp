/*
 * Applies one file line of order number, product code and quantity: it writes the order line and
 * carries the change into the supplier's value and the product's quantity on order.
 * OpenOrderTables must have succeeded first, because every lookup goes by slot. ImportOrderLine
 * checks the cells, then reads the records and works out the new totals, and writes last, so a
 * refused line changes no table. Records pass through the shared core::RecordBuffer, so each is
 * copied out before the next find.
 */
#include "order_import.h"

#include <optional>
#include <string_view>

#include "core/formats.h"
#include "core/run_state.h"
#include "core/table_access.h"
#include "import/import_values.h"
#include "platform/table/table.h"
#include "records/layout.h"

namespace data_import {
namespace {

constexpr int kOrderDigits = 8;
constexpr int kCodeWidth = 9;
constexpr int kLineWidth = 60;
// Record positions.
constexpr int kOrderSupplier = 10;  // Sorder.SUPPCODE (6)
constexpr int kOrderFinished = 32;  // Sorder.FINDATE (8)
// These fields adjoin: 2 + 8 = 10 for the code, 10 + 9 = 19 for the quantity, and three amounts of
// 8 end just before the delivery date at 43. ImportOrderLine writes all five as one piece and
// depends on this.
constexpr int kLineOrder = 2;       // SordProd.ORDNUM (8), PRODCODE (9), QTY, PRICE, GSTEACH (8 each)
constexpr int kLineCode = 10;
constexpr int kLineQuantity = 19;
constexpr int kLineDelivered = 43;  // SordProd.DELIVDATE (8)
constexpr int kSupplierOnOrder = 315; // Supplier.ONORDER (10)
constexpr int kProductOnOrder = 129;  // Product.ONORDER (8)
constexpr int kProductCost = 137;     // Product.UNITCOST (8)

// Gives the record the slot stands on now, so it must be called before anything moves that slot.
long RecordNumber(int slot) {
    return table::d4recNoLow(core::Slot(slot));
}

// A copy of the line to be changed. Its number stays 0 when a new line is to be made, and
// ImportOrderLine goes by that to start from a blank record.
struct OpenLine {
    long recordNo = 0; // 0: none taken
    std::string record;
    double oldQuantity = 0;
};

// The order's first open line of the product (blank delivery date), read along ORDNUM+DELIVDATE
// while the lines are the order's.
std::optional<OpenLine> FindOpenLine(const std::string& order, const std::string& code) {
    table::Data4* lines = core::Slot(kOrderLineSlot);
    for (int rc = table::d4seek(lines, order); core::Positioned(rc); rc = table::d4skip(lines, 1)) {
        const std::string line = core::GetRecord(kOrderLineSlot);
        // The index runs on into other orders, so without this check a line of another order could
        // be taken. It also ends the loop at once if the first record reached is not this order's.
        if (records::Mid(line, kLineOrder, kOrderDigits) != order) break;
        if (records::Mid(line, kLineCode, kCodeWidth) == code &&
            core::Trim(records::Mid(line, kLineDelivered, 8)).empty())
            return OpenLine{RecordNumber(kOrderLineSlot), line, core::NumericValue(records::Mid(line, kLineQuantity, 8))};
    }
    return std::nullopt;
}

} // namespace

bool OpenOrderTables() {
    const std::pair<const char*, const char*> tables[] = {
        {"supplier", "CODE"}, {"sorder", "ORDERNUM"}, {"sordprod", "ORDNUM"}, {"product", "CODE"}};
    // The table list is indexed by slot - 1, so the slots must run from 1 in the list's order:
    // supplier, sorder, sordprod, product.
    for (int slot = kOrderSupplierSlot; slot <= kOrderProductSlot; ++slot) {
        const auto& [name, tag] = tables[slot - 1];
        core::OpenTable(name, slot, tag, slot);
        // Stops at the first table that did not open; those opened before it stay open.
        if (!core::Slot(slot)) return false;
    }
    return true;
}

// Names the order and product of a line when both are on file, in the same text that
// ImportOrderLine sets as its key in Replace mode. The quantity is not looked at, and anything
// unreadable or not found gives "".
std::string OrderLineOnFile(const std::vector<std::string>& fields) {
    if (fields.size() < 2) return {};
    const auto orderValue = ReadWholeNumber(fields[0], kOrderDigits);
    const std::string codeText = core::Trim(fields[1]);
    if (!orderValue || codeText.empty() || static_cast<int>(codeText.size()) > kCodeWidth) return {};
    const std::string order = core::ZeroPad(std::to_string(*orderValue), kOrderDigits);
    if (core::FindRecord(core::PadRight(codeText, kCodeWidth), kOrderProductSlot) != 0 ||
        core::FindRecord(order, kOrderSlot) != 0)
        return {};
    return "order " + order + " product " + codeText;
}

LineResult ImportOrderLine(const ImportOption&, std::vector<std::string>& fields, OrderMode mode, bool write) {
    if (fields.size() == 1 && fields[0].find_first_not_of(' ') == std::string::npos)
        return {LineFate::PassedOver, "blank line", {}, {}};
    DropEmptyTrailingCells(fields, 3);
    if (fields.size() < 3) return Refused("a TAB is missing: order number TAB product code TAB quantity");

    const std::string& quantityText = fields[2];
    const auto orderValue = ReadWholeNumber(fields[0], kOrderDigits);
    const std::string codeText = core::Trim(fields[1]);
    // Tested before the extra cells and the order number, so a line without a product code is
    // passed over even when those are wrong too.
    if (codeText.empty()) return {LineFate::PassedOver, "no product code, passed over", {}, {}};
    if (fields.size() > 3) return Refused("more than order number, product code and quantity");
    if (HasLineBreak(fields[0]) || HasLineBreak(fields[1]) || HasLineBreak(quantityText))
        return Refused("a cell holds a line break, which an order line cannot hold");
    // Leading zeros count as digits: "00000012" is accepted, "000000012" is refused.
    if (!orderValue) return Refused("order number is not a whole number of up to 8 digits");
    if (static_cast<int>(codeText.size()) > kCodeWidth)
        return Refused("product code longer than 9 characters");
    bool tooLarge = false;
    const auto quantity = ReadPlainNumber(quantityText, &tooLarge);
    // A number too large for a double is still a plain number, so it skips this message and is
    // refused below as not fitting.
    if (!quantity && !tooLarge) return Refused("quantity " + NotPlainNumber(quantityText));
    if (!quantity || !MoneyFits(*quantity, 8)) return Refused("quantity does not fit its 8 characters");
    // The padded form is what the tables are searched by, so "123" and "00000123" in the file mean
    // the same order.
    const std::string order = core::ZeroPad(std::to_string(*orderValue), kOrderDigits);
    const std::string code = core::PadRight(codeText, kCodeWidth);

    LineResult result;
    const std::string quantityTrimmed = core::Trim(quantityText);
    // A warning does not stop the line: 12.346 is written as 12.35 and reported.
    if (LosesDecimals(quantityTrimmed, 2))
        result.warnings.push_back("the quantity " + quantityTrimmed + " rounded to " +
                                  core::Trim(FormatMoneyFit(*quantity, 8)));
    // Judged after rounding, so 0.004 counts as a zero quantity.
    if (core::RoundCents(*quantity) <= 0)
        result.warnings.push_back(std::string(core::RoundCents(*quantity) == 0 ? "a zero" : "a negative") +
                                  " order quantity");
    // Replace mode sets the line's quantity: a second line of the same order and product replaces
    // the first. Add mode adds them up and 'New' mode makes two lines, as the modes say.
    if (mode == OrderMode::Replace) result.key = "order " + order + " product " + codeText;

    // Everything that decides the writes is read afresh under the lock, and checked before the first.
    if (core::FindRecord(code, kOrderProductSlot) != 0)
        return {LineFate::NotFound, "product not found", {}, {}};
    std::string product = core::RecordBuffer;
    const long productAt = RecordNumber(kOrderProductSlot);
    if (core::FindRecord(order, kOrderSlot) != 0) return {LineFate::NotFound, "order not found", {}, {}};
    std::string orderRecord = core::RecordBuffer;
    const long orderAt = RecordNumber(kOrderSlot);

    // The cost comes from the product record, not from the file, and a line that is taken over
    // gets the present cost too.
    const double unitCost = core::NumericValue(records::Mid(product, kProductCost, 8));
    const double gstEach = core::GstRate * unitCost;
    // The values on order are those of the line as stored: its quantity, unit cost and GST each at
    // cents, the value of a quantity rounded to the cent.
    const double storedPrice = core::RoundCents(unitCost) + core::RoundCents(gstEach);
    const auto valueOf = [&](double storedQuantity) { return core::RoundCents(storedPrice * storedQuantity); };
    const double fileQuantity = core::RoundCents(*quantity);
    double lineValue = valueOf(fileQuantity);
    double quantityToWrite = fileQuantity;
    double onOrderChange = fileQuantity;
    OpenLine taken;
    // New mode does not look for an open line, so it adds one even when the product is already on
    // the order.
    if (mode != OrderMode::New) {
        if (auto open = FindOpenLine(order, code)) {
            taken = *open;
            if (mode == OrderMode::Replace) {
                // Only the difference goes on order. At a stored price of 11.00, 8 in the file
                // replacing 5 writes 8, adds 88 - 55 = 33 to the supplier and 8 - 5 = 3 to the
                // product.
                lineValue -= valueOf(taken.oldQuantity);
                onOrderChange -= taken.oldQuantity;
            } else {
                // Here the whole file quantity is new: 8 added to 5 writes 13, while the totals
                // still grow by 88 and 8.
                quantityToWrite = taken.oldQuantity + fileQuantity;
            }
        }
    }

    const std::string supplierCode = records::Mid(orderRecord, kOrderSupplier, 6);
    // A missing supplier does not stop the line; only the supplier's total is left out. The
    // figures taken from the buffer below are then not used.
    const bool supplierFound = core::FindRecord(supplierCode, kOrderSupplierSlot) == 0;
    std::string supplier = core::RecordBuffer;
    const long supplierAt = supplierFound ? RecordNumber(kOrderSupplierSlot) : 0;
    const double supplierOnOrder = core::NumericValue(records::Mid(supplier, kSupplierOnOrder, 10)) + lineValue;
    const double productOnOrder = core::NumericValue(records::Mid(product, kProductOnOrder, 8)) + onOrderChange;
    // The sums are tested as well as the file's quantity, since two quantities that each fit can
    // add up to one that does not.
    if (!MoneyFits(quantityToWrite, 8)) return Refused("the line's quantity would not fit its 8 characters");
    if (!MoneyFits(unitCost, 8) || !MoneyFits(gstEach, 8))
        return Refused("the unit cost or its GST does not fit the line's 8 characters");
    if (supplierFound && !MoneyFits(supplierOnOrder, 10))
        return Refused("the supplier's value on order would not fit its 10 characters");
    if (!MoneyFits(productOnOrder, 8))
        return Refused("the product's quantity on order would not fit its 8 characters");

    // Without `write` the line has passed every check and lookup, so the result is the one a
    // writing call would give on the same records.
    if (!write) return result;
    // The finish date is blanked whatever it held, as the order now has a line without a delivery
    // date.
    records::Put(orderRecord, kOrderFinished, std::string(8, ' '));
    core::RecordBuffer = orderRecord;
    core::WriteRecord(kOrderSlot, orderAt);

    // A line taken over keeps what the import does not set, such as everything from the delivery
    // date on; a new one starts as blanks, which also leaves it open.
    std::string orderLine = taken.recordNo != 0 ? taken.record : std::string(kLineWidth, ' ');
    records::Put(orderLine, kLineOrder,
                 order + code + FormatMoneyFit(quantityToWrite, 8) + FormatMoneyFit(unitCost, 8) +
                     FormatMoneyFit(gstEach, 8));
    core::RecordBuffer = orderLine;
    // Record number 0 goes with the blank record, for a line that is not on file yet.
    core::WriteRecord(kOrderLineSlot, taken.recordNo);

    if (supplierFound) {
        records::Put(supplier, kSupplierOnOrder, FormatMoneyFit(supplierOnOrder, 10));
        core::RecordBuffer = supplier;
        core::WriteRecord(kOrderSupplierSlot, supplierAt);
    }
    // Put into the copy read at the start, so the other fields of the product go back as they were
    // found.
    records::Put(product, kProductOnOrder, FormatMoneyFit(productOnOrder, 8));
    core::RecordBuffer = product;
    core::WriteRecord(kOrderProductSlot, productAt);
    return result;
}

} // namespace data_import
