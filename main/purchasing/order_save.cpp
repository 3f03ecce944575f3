/*
 * Writes and deletes purchase orders while keeping two running figures in step: the supplier's
 * ONORDER in money and each product's ONORDER in quantity. A save checks the entry, takes the
 * update lock, takes back the stored order's open lines, then writes the header and the new lines
 * and adds their effect again, so changed and unchanged lines follow one path. A delete uses the
 * same reversal without the rewrite. Records travel through the shared core::RecordBuffer, so one
 * that is needed after another lookup is copied first.
 */
#include "order_save.h"

#include "core/dates.h"
#include "core/document_counters.h"
#include "core/formats.h"
#include "core/message_answers.h"
#include "core/numbered_files.h"
#include "core/run_state.h"
#include "core/screen_seams.h"
#include "core/table_access.h"
#include "core/update_lock.h"
#include "order_lines.h"
#include "platform/table/table.h"
#include "purchasing_slots.h"
#include "records/product.h"
#include "records/sorder.h"
#include "records/sordprod.h"
#include "records/sordserv.h"
#include "records/supplier.h"

namespace purchasing {
namespace {

constexpr int kOrderCounter = 4;
// A UserLevel of 3 may still save and delete; 4 is refused.
constexpr int kHighestSavingLevel = 3;
constexpr const char* kNoAccess = "You have No Access to this function!";

using records::Mid;

// The open records of an order in a line table, with their record numbers, in tag order.
struct OpenLine {
    std::string record;
    long recordNo;
};
// Seeks the order's first line and walks on while positions 2 to 9 still hold its number, so the
// slot's selected tag must run by order number. Lines with a DELIVDATE are passed over. The result
// holds copies, so callers can delete the records without disturbing the walk.
std::vector<OpenLine> OpenLines(int slot, const records::Layout& layout, const std::string& number) {
    std::vector<OpenLine> lines;
    table::Data4* d = core::Slot(slot);
    for (int rc = table::d4seek(d, number); core::Positioned(rc); rc = table::d4skip(d, 1)) {
        const std::string record = core::GetRecord(slot);
        if (Mid(record, 2, 8) != number) break;
        if (core::Trim(layout.get(record, "DELIVDATE")).empty())
            lines.push_back({record, table::d4recNoLow(d)});
    }
    return lines;
}

// Adds `amount` to the money field of the record found by `key` in `slot`; not below 0 when
// `floorAtZero`. A record not found changes nothing.
void AddToField(int slot, const std::string& key, const records::Layout& layout, const char* field, double amount,
                int width, bool floorAtZero) {
    if (core::Trim(key).empty() || core::FindRecord(key, slot) != 0) return;
    std::string record = core::RecordBuffer;
    // Read while the slot still stands on the found record; writing with this number replaces that
    // record.
    const long recordNo = table::d4recNoLow(core::Slot(slot));
    double value = core::NumericValue(layout.get(record, field)) + amount;
    // A stock of 3 lowered by 5 becomes 0 with the floor and -2 without it.
    if (floorAtZero && value < 0) value = 0;
    layout.set(record, field, core::FormatMoney(value, width));
    // WriteRecord takes its data from the shared buffer, so the edited copy goes back there first.
    core::RecordBuffer = record;
    core::WriteRecord(slot, recordNo);
}

// core::DeleteRecord is given only the slot, so the table is moved to the record first; when that
// move fails, nothing is deleted.
void DeleteRecord(int slot, long recordNo) {
    table::Data4* d = core::Slot(slot);
    if (table::d4go(d, recordNo) == 0) core::DeleteRecord(slot);
}

// Takes back the stored order's open lines: each is deleted and its product's stock on order
// lowered by its quantity (not below 0); the supplier of the header gives back the total with GST
// of the lines deleted.
void ReverseExistOrd(const std::string& header) {
    // AddToField looks up by code, so both tables are put on their code tags before the loops.
    core::SelectTag(kSupplierSlot, kCodeTagSlot);
    core::SelectTag(kProductSlot, kProductCodeTagSlot);
    const std::string number = records::Sorder.get(header, "ORDERNUM");
    double amount = 0;
    for (const OpenLine& line : OpenLines(kSordProdSlot, records::SordProd, number)) {
        amount += ProductLineTotalInc(OrderProductLine(line.record, ""));
        DeleteRecord(kSordProdSlot, line.recordNo);
        AddToField(kProductSlot, records::SordProd.get(line.record, "PRODCODE"), records::Product, "ONORDER",
                   -core::NumericValue(records::SordProd.get(line.record, "QTY")), 8, true);
    }
    for (const OpenLine& line : OpenLines(kSordServSlot, records::SordServ, number)) {
        amount += ServiceLineTotalInc(OrderServiceLine(line.record));
        DeleteRecord(kSordServSlot, line.recordNo);
    }
    // The supplier comes from the header passed in, so callers must pass it as stored, before
    // another supplier code is written into it. Otherwise the wrong supplier would be lowered.
    AddToField(kSupplierSlot, records::Sorder.get(header, "SUPPCODE"), records::Supplier, "ONORDER", -amount, 10,
               false);
}

// True when the stored open lines are those the screen loaded.
bool SameOpenLines(const std::string& number, const OrderEntry& entry) {
    const std::vector<OpenLine> products = OpenLines(kSordProdSlot, records::SordProd, number);
    const std::vector<OpenLine> services = OpenLines(kSordServSlot, records::SordServ, number);
    // Comparing the sizes first keeps the indexes below in range, and catches a line added or
    // received meanwhile.
    if (products.size() != entry.loadedProductLines.size() || services.size() != entry.loadedServiceLines.size())
        return false;
    // Products are compared as records and services as screen lines. Both go place by place, so
    // the loaded lists must still be in tag order.
    for (size_t i = 0; i < products.size(); ++i)
        if (OrderProductRecord(entry.loadedProductLines[i], number) != products[i].record) return false;
    for (size_t i = 0; i < services.size(); ++i)
        if (OrderServiceLine(services[i].record) != entry.loadedServiceLines[i]) return false;
    return true;
}

// The header of `number` in Sorder with its record number, or record number 0.
OpenLine FindHeader(const std::string& number) {
    // Sorder also has a FINDATE tag, so the order number tag is selected before the lookup.
    core::SelectTag(kSorderSlot, kSorderSlot);
    if (core::FindRecord(number, kSorderSlot) != 0) return {std::string(), 0};
    return {core::RecordBuffer, table::d4recNoLow(core::Slot(kSorderSlot))};
}

// Each return after the lock is held must pass here, or the lock file stays open and the hourglass
// stays up.
void Unlock() {
    core::SetMousePointer(core::vbDefault);
    core::CloseFile(core::kUpdateLockFile);
}

// Later checks overwrite earlier messages: level 4 with supplier code 0 reports the supplier, not
// the access. The result is empty only when no check failed. The order number is looked up only
// once the others have passed, and a zero or blank box skips it as a new order.
std::string SaveFault(const OrderEntry& entry) {
    std::string fault;
    if (entry.documentDate.empty()) fault = "You must specify a Valid Date!";
    if (core::Trim(core::DateToKey(entry.dueBox)).empty()) fault = "No Due date entered!";
    if (core::UserLevel > kHighestSavingLevel) fault = kNoAccess;
    if (core::NumericValue(entry.supplierCode) == 0) {
        fault = "No Supplier selected!";
    } else {
        core::SelectTag(kSupplierSlot, kCodeTagSlot);
        if (core::FindRecord(entry.supplierCode, kSupplierSlot) != 0) fault = "No Supplier Selected!";
    }
    if (fault.empty() && core::NumericValue(entry.orderBox) != 0 &&
        FindHeader(core::ZeroPad(entry.orderBox, 8)).recordNo == 0)
        fault = "The Order number specified does NOT exist!\rLeave the Order number blank to create a new Order.";
    return fault;
}

} // namespace

// {"a", "", "b"} gives {"a"}: what follows a gap is dropped.
std::vector<std::string> LinesOf(const std::vector<std::string>& lines) {
    std::vector<std::string> result;
    for (const std::string& line : lines) {
        if (line.empty()) break;
        result.push_back(line);
    }
    return result;
}

OrderResult SavePurchaseOrder(const OrderEntry& entry) {
    OrderResult result;
    // Checked before locking, so a refused entry does not hold up other desks.
    result.message = SaveFault(entry);
    if (!result.message.empty()) return result;

    core::SetMousePointer(core::vbHourglass);
    core::LockUpdates();
    if (!core::IsFileOpen(core::kUpdateLockFile)) return result; // the program has ended

    std::string header;
    long headerNo = 0;
    std::string number;
    if (core::NumericValue(entry.orderBox) != 0) {
        number = core::ZeroPad(entry.orderBox, 8);
        const OpenLine stored = FindHeader(number);
        // Another desk may have received, completed or deleted the order since it was loaded.
        if (stored.recordNo == 0 || !core::Trim(records::Sorder.get(stored.record, "FINDATE")).empty() ||
            !SameOpenLines(number, entry)) {
            Unlock();
            result.message = "Order has been changed by another user! Load it again.";
            return result;
        }
        header = stored.record;
        headerNo = stored.recordNo;
        // Runs while the header still has the stored supplier. If the entry names another one, the
        // old supplier gives back the old total and the new one receives the new total below.
        ReverseExistOrd(header);
    } else {
        core::SelectTag(kSorderSlot, kSorderSlot);
        // FindRecord returns 0 for a number already in use, so numbers are drawn until one is
        // free.
        do {
            number = core::NextNumber(kOrderCounter, 1);
        } while (core::FindRecord(number, kSorderSlot) == 0);
        header = records::Sorder.blankRecord();
    }

    const records::Layout& o = records::Sorder;
    o.set(header, "ORDERNUM", number);
    o.set(header, "SUPPCODE", entry.supplierCode);
    o.set(header, "DATE", entry.documentDate);
    o.set(header, "DUEDATE", core::DateToKey(entry.dueBox));
    o.set(header, "DELIVINFO", entry.delivery);
    // Saving without any open line completes the order: FINDATE takes the order date, and a later
    // save of it is refused by the check above.
    if (entry.productLines.empty() && entry.serviceLines.empty()) o.set(header, "FINDATE", entry.documentDate);
    core::RecordBuffer = header;
    // headerNo is 0 for a new order, which adds a record; a stored order is rewritten in its own
    // place.
    core::WriteRecord(kSorderSlot, headerNo);

    double total = 0;
    for (const std::string& line : entry.productLines) {
        core::RecordBuffer = OrderProductRecord(line, number);
        core::WriteRecord(kSordProdSlot, 0);
        total += ProductLineTotalInc(line);
    }
    for (size_t i = 0; i < entry.serviceLines.size(); ++i) {
        // The line's position, counted from 0, is stored with it.
        core::RecordBuffer = OrderServiceRecord(entry.serviceLines[i], number, static_cast<int>(i));
        core::WriteRecord(kSordServSlot, 0);
        total += ServiceLineTotalInc(entry.serviceLines[i]);
    }
    // The supplier and the products as they stand now, after the reversal.
    core::SelectTag(kSupplierSlot, kCodeTagSlot);
    AddToField(kSupplierSlot, entry.supplierCode, records::Supplier, "ONORDER", total, 10, false);
    core::SelectTag(kProductSlot, kProductCodeTagSlot);
    // With 20 on order, a stored quantity of 5 and a new one of 8, the reversal leaves 15 and this
    // step makes it 23. Positions 1 to 9 of a line hold the product code, 44 to 51 the quantity.
    for (const std::string& line : entry.productLines)
        AddToField(kProductSlot, Mid(line, 1, 9), records::Product, "ONORDER", core::NumericValue(Mid(line, 44, 8)),
                   8, false);
    Unlock();

    result.done = true;
    result.number = number;
    result.message = "Order Saved";
    return result;
}

OrderResult DeletePurchaseOrder(const std::string& orderBox, const core::Answers& answers) {
    OrderResult result;
    if (core::UserLevel > kHighestSavingLevel) {
        result.message = kNoAccess;
        return result;
    }
    const std::string number = core::ZeroPad(orderBox, 8);
    if (FindHeader(number).recordNo == 0) {
        result.message = "No valid order selected!";
        return result;
    }
    if (!answers.Yes("Proceed to delete Order " + number + "?")) return result;

    core::SetMousePointer(core::vbHourglass);
    core::LockUpdates();
    if (!core::IsFileOpen(core::kUpdateLockFile)) return result; // the program has ended
    // Looked up again because the order may have gone while the question was open and no lock was
    // held.
    const OpenLine stored = FindHeader(number);
    if (stored.recordNo == 0) {
        Unlock();
        result.message = "No valid order selected!";
        return result;
    }
    DeleteRecord(kSorderSlot, stored.recordNo);
    core::SelectTag(kSupplierSlot, kCodeTagSlot);
    // Works from the copy in stored, so it still has the number and supplier after the header
    // record is deleted.
    ReverseExistOrd(stored.record);
    Unlock();
    result.done = true;
    result.number = number;
    result.message = "Order Number " + number + " deleted!";
    return result;
}

} // namespace purchasing
