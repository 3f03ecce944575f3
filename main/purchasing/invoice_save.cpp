#include "invoice_save.h"

#include <algorithm>
#include <utility>

#include "core/ageing.h"
#include "core/formats.h"
#include "core/ledger_posting.h"
#include "core/message_answers.h"
#include "core/numbered_files.h"
#include "core/run_state.h"
#include "core/screen_seams.h"
#include "core/table_access.h"
#include "core/update_lock.h"
#include "core/user_rights.h"
#include "invoice_lines.h"
#include "order_lines.h"
#include "order_save.h"
#include "platform/table/table.h"
#include "purchasing_slots.h"
#include "records/prodmore.h"
#include "records/product.h"
#include "records/sinvoice.h"
#include "records/sinvprod.h"
#include "records/sinvserv.h"
#include "records/sorder.h"
#include "records/sordprod.h"
#include "records/sordserv.h"
#include "records/supplier.h"

namespace purchasing {
namespace {

constexpr int kHighestSavingLevel = 3;

using records::Mid;

// A record read along a tag, with its record number (0: none).
struct Found {
    std::string record;
    long recordNo = 0;
};

Found FindIn(int slot, int tagSlot, const std::string& key) {
    core::SelectTag(slot, tagSlot);
    if (core::FindRecord(key, slot) != 0) return {};
    return {core::RecordBuffer, table::d4recNoLow(core::Slot(slot))};
}

void Rewrite(int slot, const Found& found) {
    core::RecordBuffer = found.record;
    core::WriteRecord(slot, found.recordNo);
}

void Append(int slot, const std::string& record) {
    core::RecordBuffer = record;
    core::WriteRecord(slot, 0);
}

void DeleteAt(int slot, long recordNo) {
    table::Data4* d = core::Slot(slot);
    if (table::d4go(d, recordNo) == 0) core::DeleteRecord(slot);
}

// The records of `key` in a table whose selected tag starts with it, with their record numbers.
std::vector<Found> RecordsOf(int slot, int tagSlot, const std::string& key) {
    std::vector<Found> found;
    core::SelectTag(slot, tagSlot);
    table::Data4* d = core::Slot(slot);
    for (int rc = table::d4seek(d, key); core::Positioned(rc); rc = table::d4skip(d, 1)) {
        const std::string record = core::GetRecord(slot);
        if (Mid(record, 2, static_cast<int>(key.size())) != key) break;
        found.push_back({record, table::d4recNoLow(d)});
    }
    return found;
}

double Value(const records::Layout& layout, const std::string& record, const char* field) {
    return core::NumericValue(layout.get(record, field));
}

bool FitsEight(double amount) {
    const double cents = core::NumericValue(core::FormatMoney(amount, 12));
    return cents >= -9999.99 && cents <= 99999.99;
}

// The invoice's totals as the screen shows them: ex GST and the GST.
struct Amounts {
    double ex = 0;
    double gst = 0;
};
Amounts EnteredAmounts(const SupplierInvoiceEntry& entry) {
    const double ex = core::NumericValue(entry.totalEx);
    return {ex, core::NumericValue(entry.totalInc) - ex};
}

// Every amount the save stores in 8 characters fits there.
bool AmountsFit(const SupplierInvoiceEntry& entry) {
    const Amounts a = EnteredAmounts(entry);
    if (!FitsEight(a.ex) || !FitsEight(a.gst)) return false;
    for (const std::string& line : entry.productLines)
        for (int position : {52, 61, 70})
            if (!FitsEight(core::NumericValue(Mid(line, position, 9)))) return false;
    for (const std::string& line : entry.serviceLines)
        for (int position : {66, 75, 84})
            if (!FitsEight(core::NumericValue(Mid(line, position, 9)))) return false;
    return true;
}

void Unlock() {
    core::SetMousePointer(core::vbDefault);
    core::CloseFile(core::kUpdateLockFile);
}

// Adds `amount` to a money field of the record found by `key`, not below 0 when `floorAtZero`.
void AddTo(int slot, int tagSlot, const std::string& key, const records::Layout& layout, const char* field,
           double amount, int width, bool floorAtZero) {
    Found found = FindIn(slot, tagSlot, key);
    if (found.recordNo == 0) return;
    double value = Value(layout, found.record, field) + amount;
    if (floorAtZero && value < 0) value = 0;
    layout.set(found.record, field, core::FormatMoney(value, width));
    Rewrite(slot, found);
}

// The supplier of `code`, read afresh, as MasterRecord for the ageing; false when missing.
bool TakeSupplier(const std::string& code) {
    const Found supplier = FindIn(kSupplierSlot, kCodeTagSlot, code);
    core::MasterRecord = supplier.record;
    return supplier.recordNo != 0;
}

// The totals ex and inc GST of a stored invoice's lines, as the lines made of them show them.
struct Totals {
    double ex = 0;
    double inc = 0;
};
Totals GetSinvTotsO(const std::vector<Found>& products, const std::vector<Found>& services) {
    std::vector<std::string> productLines, serviceLines;
    for (const Found& p : products)
        productLines.push_back(InvoiceProductLine(p.record, ""));
    for (const Found& s : services)
        serviceLines.push_back(InvoiceServiceLine(s.record));
    const LineTotals lines = TotalsOfLines(productLines, serviceLines);
    return {core::NumericValue(core::FormatMoney(lines.Ex(), 8)), core::NumericValue(core::FormatMoney(lines.Inc(), 8))};
}

// Opens again the lines of order `order` that invoice `number` received: their quantities go back
// on order and the order is outstanding again.
void ReopenOrder(const std::string& order, const std::string& number) {
    for (const Found& line : RecordsOf(kInvoiceSordProdSlot, kInvoiceSordProdSlot, order)) {
        if (records::SordProd.get(line.record, "INVNUM") != number) continue;
        Found reopened = line;
        records::SordProd.set(reopened.record, "DELIVDATE", "");
        records::SordProd.set(reopened.record, "INVNUM", "");
        Rewrite(kInvoiceSordProdSlot, reopened);
        AddTo(kProductSlot, kProductCodeTagSlot, records::SordProd.get(line.record, "PRODCODE"), records::Product,
              "ONORDER", Value(records::SordProd, line.record, "QTY"), 8, false);
    }
    for (const Found& line : RecordsOf(kInvoiceSordServSlot, kInvoiceSordServSlot, order)) {
        if (records::SordServ.get(line.record, "INVNUM") != number) continue;
        Found reopened = line;
        records::SordServ.set(reopened.record, "DELIVDATE", "");
        records::SordServ.set(reopened.record, "INVNUM", "");
        Rewrite(kInvoiceSordServSlot, reopened);
    }
    Found header = FindIn(kInvoiceSorderSlot, kInvoiceOrderNumberTagSlot, order);
    if (header.recordNo != 0) {
        records::Sorder.set(header.record, "FINDATE", "");
        Rewrite(kInvoiceSorderSlot, header);
    }
}

// Undoes what the stored invoice `stored` did, from what is stored now: its supplier's balance
// (and value on order when `orderAffected`), its stock or pending stock, its stock value, service
// and purchase postings, all at the invoice's own date; its lines are deleted, its header left to
// the caller. With `reopen` the order lines it received are opened again. `codes` receives the
// product code of each of its product lines.
void ReverseExistSinv(const std::string& stored, bool orderAffected, bool reopen,
                      std::vector<std::string>& codes) {
    const records::Layout& s = records::Sinvoice;
    const bool pendingS = s.get(stored, "PENDING") == "P";
    const std::string number = s.get(stored, "INVNUM");
    const std::string date = s.get(stored, "DATE");
    const std::string order = s.get(stored, "ORDNUM");
    const std::vector<Found> products = RecordsOf(kSinvProdSlot, kSinvProdSlot, number);
    const std::vector<Found> services = RecordsOf(kSinvServSlot, kSinvServSlot, number);
    const Totals totals = GetSinvTotsO(products, services);

    if (TakeSupplier(s.get(stored, "SUPPCODE"))) {
        core::UpdateAgeing(-totals.inc, date, core::kSupplierParty);
        if (orderAffected && !core::Trim(order).empty())
            AddTo(kSupplierSlot, kCodeTagSlot, s.get(stored, "SUPPCODE"), records::Supplier, "ONORDER", totals.inc,
                  10, false);
    }
    if (reopen) ReopenOrder(order, number);

    double stockValue = 0;
    for (const Found& line : products) {
        DeleteAt(kSinvProdSlot, line.recordNo);
        const double q = Value(records::SinvProd, line.record, "QTY");
        const std::string code = records::SinvProd.get(line.record, "PRODCODE");
        codes.push_back(code);
        // The value the save added: the stored price, not the product's cost now, for every line
        // stored with a code (the save received it), also when its product was deleted since.
        if (!core::Trim(code).empty()) stockValue += Value(records::SinvProd, line.record, "PRICE") * q;
        Found product = FindIn(kProductSlot, kProductCodeTagSlot, code);
        if (product.recordNo == 0) continue;
        if (!pendingS) {
            records::Product.set(product.record, "CURSTOCK",
                                 core::FormatMoney(Value(records::Product, product.record, "CURSTOCK") - q, 8));
            Rewrite(kProductSlot, product);
        }
        if (pendingS)
            AddTo(kInvoiceProdmoreSlot, kInvoiceProdmoreSlot, code, records::Prodmore, "PENDING", -q, 8, true);
    }
    double serviceAmounts = 0;
    for (const Found& line : services) {
        const records::Layout& v = records::SinvServ;
        const double amount = Value(v, line.record, "QTY") * Value(v, line.record, "PRICE");
        const std::string account = v.get(line.record, "GLCODE");
        core::PostToLedger(account, date, kGenledSlot, -core::AccountSign(account) * amount);
        serviceAmounts += amount;
        DeleteAt(kSinvServSlot, line.recordNo);
    }
    core::PostToLedger("5020", date, kGenledSlot, -(totals.ex - serviceAmounts));
    core::PostToLedger("3110", date, kGenledSlot, -totals.inc);
    core::PostToLedger("3120", date, kGenledSlot, totals.inc - totals.ex);
    if (stockValue != 0) core::PostStandardPairs(0, 0, -stockValue, date, kGenledSlot);
}

// The order lines the unfinished invoice `from` received now carry the number it is completed under.
void RenameReceipts(const std::string& order, const std::string& from, const std::string& to) {
    for (auto [slot, layout] : {std::pair{kInvoiceSordProdSlot, &records::SordProd},
                                std::pair{kInvoiceSordServSlot, &records::SordServ}}) {
        for (Found line : RecordsOf(slot, slot, order)) {
            if (layout->get(line.record, "INVNUM") != from) continue;
            layout->set(line.record, "INVNUM", to);
            Rewrite(slot, line);
        }
    }
}

// Counts the open lines of an order in a line table.
int OpenLineCount(int slot, const records::Layout& layout, const std::string& order) {
    int count = 0;
    for (const Found& line : RecordsOf(slot, slot, order))
        if (core::Trim(layout.get(line.record, "DELIVDATE")).empty()) ++count;
    return count;
}

// Receives the product lines into stock (or pending stock), matching each to the first open line
// of its product on order `order` (none when empty). Returns F's product part: false when
// something shows the order incomplete.
bool ReceiveProducts(const SupplierInvoiceEntry& entry, const std::string& order, const std::string& number,
                     int takenProducts) {
    bool complete = true;
    int matched = 0;
    for (const std::string& line : entry.productLines) {
        const std::string code = Mid(line, 1, 9);
        Found product = FindIn(kProductSlot, kProductCodeTagSlot, code);
        if (product.recordNo == 0) continue;
        const double q = core::NumericValue(Mid(line, 44, 8));
        Found match;
        double ordered = 0;
        if (!order.empty()) {
            for (const Found& open : RecordsOf(kInvoiceSordProdSlot, kInvoiceSordProdSlot, order)) {
                if (!core::Trim(records::SordProd.get(open.record, "DELIVDATE")).empty() ||
                    records::SordProd.get(open.record, "PRODCODE") != code)
                    continue;
                match = open;
                ++matched;
                ordered = Value(records::SordProd, open.record, "QTY");
                break;
            }
        }
        const records::Layout& p = records::Product;
        product = FindIn(kProductSlot, kProductCodeTagSlot, code);
        if (match.recordNo != 0) {
            const double onOrder = Value(p, product.record, "ONORDER") - (entry.completeOrder ? ordered : q);
            p.set(product.record, "ONORDER", core::FormatMoney(std::max(0.0, onOrder), 8));
        }
        if (!entry.pending) p.set(product.record, "CURSTOCK", core::FormatMoney(Value(p, product.record, "CURSTOCK") + q, 8));
        Rewrite(kProductSlot, product);
        if (entry.pending) {
            if (FindIn(kInvoiceProdmoreSlot, kInvoiceProdmoreSlot, code).recordNo == 0) {
                std::string more = records::Prodmore.blankRecord();
                records::Prodmore.set(more, "CODE", code);
                Append(kInvoiceProdmoreSlot, more);
            }
            AddTo(kInvoiceProdmoreSlot, kInvoiceProdmoreSlot, code, records::Prodmore, "PENDING", q, 8, false);
        }
        if (match.recordNo == 0) continue;
        const std::string original = match.record;
        records::SordProd.set(match.record, "QTY", core::FormatMoney(q, 8));
        records::SordProd.set(match.record, "DELIVDATE", entry.documentDate);
        records::SordProd.set(match.record, "INVNUM", number);
        Rewrite(kInvoiceSordProdSlot, match);
        // A short delivery leaves the rest open, unless the order is marked complete.
        if (q < ordered && !entry.completeOrder) {
            complete = false;
            std::string rest = original;
            records::SordProd.set(rest, "QTY", core::FormatMoney(ordered - q, 8));
            Append(kInvoiceSordProdSlot, rest);
        }
    }
    if (matched < takenProducts) complete = false;
    return complete;
}

// Receives the service lines against the open service lines of `order`: F's service part.
bool ReceiveServices(const SupplierInvoiceEntry& entry, const std::string& order, const std::string& number,
                     int takenServices) {
    if (entry.serviceLines.empty()) return takenServices == 0;
    std::vector<Found> open;
    for (const Found& line : RecordsOf(kInvoiceSordServSlot, kInvoiceSordServSlot, order))
        if (core::Trim(records::SordServ.get(line.record, "DELIVDATE")).empty()) open.push_back(line);
    std::vector<bool> used(open.size(), false);
    std::vector<bool> matched(open.size(), false);
    bool complete = true;
    const records::Layout& v = records::SordServ;
    for (const std::string& line : entry.serviceLines) {
        const int q = core::ParseInt(Mid(line, 57, 4));
        for (size_t i = 0; i < open.size(); ++i) {
            if (matched[i] || v.get(open[i].record, "DESCRIPTN") != Mid(line, 1, 55) ||
                v.get(open[i].record, "GLCODE") != Mid(line, 62, 4))
                continue;
            matched[i] = true;
            const int ordered = core::ParseInt(v.get(open[i].record, "QTY"));
            Found received = open[i];
            v.set(received.record, "QTY", core::RightAlignNum(std::to_string(q), 4));
            v.set(received.record, "DELIVDATE", entry.documentDate);
            v.set(received.record, "INVNUM", number);
            Rewrite(kInvoiceSordServSlot, received);
            if (q < ordered && !entry.completeOrder) {
                complete = false;
                std::string rest = open[i].record;
                v.set(rest, "QTY", core::RightAlignNum(std::to_string(ordered - q), 4));
                Append(kInvoiceSordServSlot, rest);
            } else {
                used[i] = true;
            }
            break;
        }
    }
    if (static_cast<int>(entry.serviceLines.size()) < takenServices) complete = false;
    return complete && std::all_of(used.begin(), used.end(), [](bool u) { return u; });
}

// The picked unfinished invoice is to be completed under `number`, another number than its own.
bool CompletedUnderAnotherNumber(const SupplierInvoiceEntry& entry, const std::string& number) {
    return entry.completeUnfinished && !core::Trim(entry.pickedUnfinished).empty() &&
           InvoiceNumberKey(number) != entry.pickedUnfinished && !core::Trim(number).empty();
}

// What the checks read of the tables and the run state; a blank unfinished invoice's number is
// drawn on the way.
SupplierInvoiceCheckFacts ReadCheckFacts(const SupplierInvoiceEntry& entry) {
    SupplierInvoiceCheckFacts f;
    f.earliestOpenDate = core::EarliestOpenDate;
    f.userLevel = core::UserLevel;
    f.number = entry.numberBox;
    const bool blank = core::Trim(entry.numberBox).empty();
    if (entry.unfinished && blank) f.number = NextUnfinishedNumber(kSinvoiceSlot, kSinvoiceNumberTagSlot);
    if ((entry.unfinished && !blank && entry.numberBox[0] == 'U') || CompletedUnderAnotherNumber(entry, f.number))
        f.numberStored = FindIn(kSinvoiceSlot, kSinvoiceNumberTagSlot, InvoiceNumberKey(f.number)).recordNo != 0;
    if (core::NumericValue(entry.supplierCode) != 0)
        f.supplierStored = FindIn(kSupplierSlot, kCodeTagSlot, entry.supplierCode).recordNo != 0;
    return f;
}

// The invoices the save goes over, read under the lock.
struct StoredVersions {
    Found stored;            // the invoice of the number (none for a number drawn)
    Found unfinished;        // the unfinished invoice being completed
    bool completion = false; // an unfinished invoice is being completed
};

// Under the lock, against what other desks saved since the checks: an unfinished number drawn
// and taken meanwhile is drawn again into `number`, and a number another stored invoice has taken
// since is refused. A refusal, or empty.
std::string CheckUnderLock(const SupplierInvoiceEntry& entry, bool drawn, std::string& number, StoredVersions& v) {
    if (drawn && FindIn(kSinvoiceSlot, kSinvoiceNumberTagSlot, number).recordNo != 0)
        number = NextUnfinishedNumber(kSinvoiceSlot, kSinvoiceNumberTagSlot);
    v.stored = drawn ? Found{} : FindIn(kSinvoiceSlot, kSinvoiceNumberTagSlot, number);
    v.completion = entry.completeUnfinished && !core::Trim(entry.pickedUnfinished).empty();
    if (!v.completion) return {};
    v.unfinished = FindIn(kSinvoiceSlot, kSinvoiceNumberTagSlot, InvoiceNumberKey(entry.pickedUnfinished));
    if (v.stored.recordNo != 0 && v.stored.recordNo != v.unfinished.recordNo)
        return "Invoice number " + number + " already exists!";
    return {};
}

// What giving back the stored versions leaves the save to write.
struct Reversal {
    std::string order;          // the order the invoice is received against
    long headerNo = 0;          // the header record written over; 0: appended
    bool orderMoves = true;     // false: a stored invoice's order is left alone
    bool storedReversed = false; // the invoice of the number (not the unfinished one) was given back
    std::vector<std::string> storedCodes; // the product codes of the lines given back
};

// Gives back what the stored versions did: the unfinished invoice being completed (the receipts
// of its order renamed to `number`) and the invoice of the number (its order re-established when
// `reestablish`, else left alone).
Reversal ReverseStoredVersions(const StoredVersions& v, const SupplierInvoiceEntry& entry, const std::string& number,
                               bool reestablish) {
    Reversal r;
    r.order = entry.selectedOrder;
    if (v.completion && v.unfinished.recordNo != 0) {
        r.order = core::Trim(records::Sinvoice.get(v.unfinished.record, "ORDNUM"));
        r.headerNo = v.unfinished.recordNo;
        ReverseExistSinv(v.unfinished.record, true, false, r.storedCodes);
        if (!r.order.empty()) RenameReceipts(r.order, records::Sinvoice.get(v.unfinished.record, "INVNUM"), number);
    }
    if (v.stored.recordNo != 0 && v.stored.recordNo != v.unfinished.recordNo) {
        r.order = core::Trim(records::Sinvoice.get(v.stored.record, "ORDNUM"));
        r.headerNo = v.stored.recordNo;
        r.orderMoves = r.order.empty() || reestablish;
        ReverseExistSinv(v.stored.record, r.orderMoves, reestablish && !r.order.empty(), r.storedCodes);
        r.storedReversed = true;
    }
    return r;
}

// The header of invoice `number` as the entry makes it, received against `order`.
std::string BuildHeader(const SupplierInvoiceEntry& entry, const std::string& number, const std::string& order) {
    const Amounts a = EnteredAmounts(entry);
    const records::Layout& s = records::Sinvoice;
    std::string header = s.blankRecord();
    s.set(header, "SUPPCODE", entry.supplierCode);
    s.set(header, "INVNUM", number);
    s.set(header, "DATE", entry.documentDate);
    s.set(header, "ORDNUM", order);
    s.set(header, "TOTALEX", core::FormatMoney(a.ex, 8));
    s.set(header, "GST", core::FormatMoney(a.gst, 8));
    s.set(header, "UNFINISHED", entry.unfinished ? "1" : "0");
    s.set(header, "DETAIL", entry.detail);
    if (entry.pending) s.set(header, "PENDING", "P");
    return header;
}

// The header over record `headerNo` (0: appended) and the lines of invoice `number`.
void WriteInvoice(const std::string& header, long headerNo, const SupplierInvoiceEntry& entry,
                  const std::vector<std::string>& productLines, const std::string& number) {
    Rewrite(kSinvoiceSlot, {header, headerNo});
    for (const std::string& line : productLines)
        Append(kSinvProdSlot, InvoiceProductRecord(line, number));
    for (const std::string& line : entry.serviceLines)
        Append(kSinvServSlot, InvoiceServiceRecord(line, number));
}

// Each product takes the price it was bought at as its cost (a protected cost as its real cost,
// and as its unit cost only while that is 0). The value the lines add to stock. `stored` receives
// the product lines as they are stored: a line whose code no product has is stored without the
// code, as the line editor adds such a line (one taken from an order whose product is gone), so
// that it says it moved no stock; but a line of the stored version being saved again (`storedCodes`,
// each code once) keeps what it holds, and counts as it did and as the ledger rebuild counts it.
double TakeCosts(const SupplierInvoiceEntry& entry, std::vector<std::string> storedCodes,
                 std::vector<std::string>& stored) {
    double stockValue = 0;
    stored = entry.productLines;
    for (std::string& line : stored) {
        const std::string code = Mid(line, 1, 9);
        const double p = core::NumericValue(Mid(line, 53, 8));
        const double value = p * core::NumericValue(Mid(line, 44, 8));
        Found product = FindIn(kProductSlot, kProductCodeTagSlot, code);
        if (product.recordNo == 0) {
            const auto kept = std::find(storedCodes.begin(), storedCodes.end(), code);
            if (!core::Trim(code).empty() && kept != storedCodes.end()) {
                storedCodes.erase(kept);
                stockValue += value;
            } else {
                line.replace(0, std::min<size_t>(line.size(), 9), std::min<size_t>(line.size(), 9), ' ');
            }
            continue;
        }
        const std::string price = core::FormatMoney(p, 8);
        const records::Layout& pl = records::Product;
        if (pl.get(product.record, "COSTTYPE") == "1") {
            pl.set(product.record, "REALCOST", price);
            if (Value(pl, product.record, "UNITCOST") == 0) pl.set(product.record, "UNITCOST", price);
        } else {
            pl.set(product.record, "UNITCOST", price);
        }
        Rewrite(kProductSlot, product);
        stockValue += value;
    }
    return stockValue;
}

// The supplier, as it stands after the reversal, is owed the invoice, and has it no longer on
// order when `fromOrder`.
void AgeSupplier(const SupplierInvoiceEntry& entry, bool fromOrder) {
    const Amounts a = EnteredAmounts(entry);
    if (!TakeSupplier(entry.supplierCode)) return;
    core::UpdateAgeing(a.ex + a.gst, entry.documentDate, core::kSupplierParty);
    if (fromOrder)
        AddTo(kSupplierSlot, kCodeTagSlot, entry.supplierCode, records::Supplier, "ONORDER", -(a.ex + a.gst), 10, true);
}

// The ledger postings of the invoice at its date: the creditors, the GST, the stock value, each
// service to its account and the rest to purchases.
void PostInvoice(const SupplierInvoiceEntry& entry, double stockValue) {
    const Amounts a = EnteredAmounts(entry);
    const std::string& d = entry.documentDate;
    core::PostToLedger("3110", d, kGenledSlot, a.ex + a.gst);
    if (a.gst != 0) core::PostToLedger("3120", d, kGenledSlot, -a.gst);
    core::PostStandardPairs(0, 0, stockValue, d, kGenledSlot);
    double serviceAmounts = 0;
    for (const std::string& line : entry.serviceLines) {
        const double amount = core::NumericValue(Mid(line, 57, 4)) * core::NumericValue(Mid(line, 67, 8));
        const std::string account = Mid(line, 62, 4);
        core::PostToLedger(account, d, kGenledSlot, core::AccountSign(account) * amount);
        serviceAmounts += amount;
    }
    core::PostToLedger("5020", d, kGenledSlot, a.ex - serviceAmounts);
}

// The goods into stock (or pending stock) and, against `order` (none when empty), the order's
// lines received: the order is finished when marked complete or when what it had open came in
// full. `recount`: a stored invoice re-establishes its order, whose open lines are counted afresh.
void ReceiveGoods(const SupplierInvoiceEntry& entry, const std::string& order, const std::string& number,
                  bool recount) {
    int takenProducts = entry.takenProductCount;
    int takenServices = entry.takenServiceCount;
    if (recount && !order.empty()) {
        takenProducts = OpenLineCount(kInvoiceSordProdSlot, records::SordProd, order);
        takenServices = OpenLineCount(kInvoiceSordServSlot, records::SordServ, order);
    }
    bool productsComplete = true;
    if (!entry.productLines.empty() || order.empty())
        productsComplete = ReceiveProducts(entry, order, number, takenProducts);
    else if (takenProducts > 0)
        productsComplete = false;
    if (!order.empty()) {
        const bool servicesComplete = ReceiveServices(entry, order, number, takenServices);
        if (entry.completeOrder || (productsComplete && servicesComplete)) {
            Found header = FindIn(kInvoiceSorderSlot, kInvoiceOrderNumberTagSlot, order);
            if (header.recordNo != 0) {
                records::Sorder.set(header.record, "FINDATE", entry.documentDate);
                Rewrite(kInvoiceSorderSlot, header);
            }
        }
    }
}

struct Opened {
    const char* name;
    int slot;
    const char* tag;
};
constexpr Opened kTables[] = {
    {"Supplier", kSupplierSlot, "Code"},
    {"Product", kProductSlot, "CODE"},
    {"Prodgrp", kProdGrpSlot, "GroupNum"},
    {"Prodmore", kInvoiceProdmoreSlot, "CODE"},
    {"Sinvoice", kSinvoiceSlot, "SUPPCODE"},
    {"servdes", kServDesSlot, "DESC"},
    {"Sinvprod", kSinvProdSlot, "INVNUM"},
    {"Sinvserv", kSinvServSlot, "INVNUM"},
    {"Sorder", kInvoiceSorderSlot, "FINDATE"},
    {"Sordprod", kInvoiceSordProdSlot, "ORDNUM"},
    {"Sordserv", kInvoiceSordServSlot, "ORDNUM"},
    {"DelivIns", kDelivInsSlot, "DESC"},
    {"SDeliv", kSupplierDeliverySlot, "CODE"},
    {"genled", kGenledSlot, "CODE"},
};

} // namespace

bool OpenSupplierInvoiceTables() {
    for (const Opened& t : kTables) {
        core::OpenTable(t.name, t.slot, t.tag, t.slot);
        if (!core::Slot(t.slot)) return false;
        if (t.slot == kSupplierSlot && !core::TakeTag(kSupplierSlot, "SEARCHKEY", kSearchKeyTagSlot)) return false;
        if (t.slot == kProductSlot && !core::TakeTag(kProductSlot, "GROUP", kProductGroupTagSlot)) return false;
        if (t.slot == kSinvoiceSlot && !core::TakeTag(kSinvoiceSlot, "INVNUM", kSinvoiceNumberTagSlot)) return false;
        if (t.slot == kInvoiceSorderSlot &&
            !core::TakeTag(kInvoiceSorderSlot, "ORDERNUM", kInvoiceOrderNumberTagSlot))
            return false;
    }
    return true;
}

std::string SupplierInvoiceRefusal(const SupplierInvoiceEntry& e, const SupplierInvoiceCheckFacts& f) {
    if (core::NumericValue(e.supplierCode) == 0) return "No Supplier selected!";
    if (!f.supplierStored) return "No Supplier Selected!";
    if (CompletedUnderAnotherNumber(e, f.number) && f.numberStored)
        return "Invoice number " + InvoiceNumberKey(f.number) + " already exists!";
    if (!AmountsFit(e)) return "Amount too large!";
    const bool blank = core::Trim(e.numberBox).empty();
    if (e.unfinished && !blank && e.numberBox[0] != 'U') return "Unfinished Invoice Numbers MUST start with 'U'!";
    if (e.unfinished && !blank && !f.numberStored) return "Invoice number does Not Exist!";
    if (!e.unfinished && blank) return "No Invoice Number entered!";
    if (f.userLevel > kHighestSavingLevel) return "You have No Access to this function!";
    if (!e.documentDate.empty() && e.documentDate < f.earliestOpenDate) return "Closed Period!";
    if (e.documentDate.empty()) return "You must specify a Valid Date!";
    return {};
}

SupplierInvoiceResult SaveSupplierInvoice(const SupplierInvoiceEntry& entry, const core::Answers& answers) {
    SupplierInvoiceResult result;
    const SupplierInvoiceCheckFacts facts = ReadCheckFacts(entry);
    // A number drawn stays in the box whatever the checks find.
    result.numberBox = facts.number;
    result.message = SupplierInvoiceRefusal(entry, facts);
    if (!result.message.empty()) return result;

    std::string number = InvoiceNumberKey(result.numberBox);
    const Found seen = FindIn(kSinvoiceSlot, kSinvoiceNumberTagSlot, number);
    bool reestablish = false;
    if (seen.recordNo != 0 && core::NumericValue(records::Sinvoice.get(seen.record, "ORDNUM")) != 0)
        reestablish = answers.Yes("Re-Establish Order?");
    const bool deletion = seen.recordNo != 0 && EnteredAmounts(entry).ex == 0;

    core::SetMousePointer(core::vbHourglass);
    core::LockUpdates();
    if (!core::IsFileOpen(core::kUpdateLockFile)) return result; // the program has ended
    StoredVersions stored;
    const bool drawn = entry.unfinished && core::Trim(entry.numberBox).empty();
    result.message = CheckUnderLock(entry, drawn, number, stored);
    if (drawn) result.numberBox = number;
    if (!result.message.empty()) {
        Unlock();
        return result;
    }

    const Reversal reversal = ReverseStoredVersions(stored, entry, number, reestablish);
    if (deletion && reversal.storedReversed) {
        DeleteAt(kSinvoiceSlot, stored.stored.recordNo);
        Unlock();
        result.done = result.deleted = true;
        result.message = "Supplier Invoice deleted!";
        return result;
    }

    std::vector<std::string> productLines;
    const double stockValue = TakeCosts(entry, reversal.storedCodes, productLines);
    WriteInvoice(BuildHeader(entry, number, reversal.order), reversal.headerNo, entry, productLines, number);
    AgeSupplier(entry, !reversal.order.empty() && reversal.orderMoves);
    PostInvoice(entry, stockValue);
    // The order's lines were received by the unfinished invoice already; an order left alone is
    // not matched.
    const std::string receiving = stored.completion || !reversal.orderMoves ? std::string() : reversal.order;
    ReceiveGoods(entry, receiving, number, stored.stored.recordNo != 0 && reestablish);
    core::SelectTag(kInvoiceSorderSlot, kInvoiceSorderSlot);
    Unlock();
    result.done = true;
    result.numberBox = number;
    result.message = "Supplier Invoice saved!";
    return result;
}

std::string MovePendingStock(const std::string& numberBox, bool& done) {
    done = false;
    const std::string number = InvoiceNumberKey(numberBox);
    auto refusal = [&]() -> std::string {
        if (core::Trim(numberBox).empty()) return "A supplier Invoice number is required to identify relevant products!";
        const Found header = FindIn(kSinvoiceSlot, kSinvoiceNumberTagSlot, number);
        if (header.recordNo == 0) return "Invoice could not be found!";
        if (records::Sinvoice.get(header.record, "PENDING") != "P")
            return "This is not an invoice marked as 'Pending'!";
        return std::string();
    };
    std::string message = refusal();
    if (!message.empty()) return message;
    if (!core::UserMay(core::UserAction::Save)) return std::string();

    core::SetMousePointer(core::vbHourglass);
    core::LockUpdates();
    if (!core::IsFileOpen(core::kUpdateLockFile)) return std::string();
    // Another desk may have moved it meanwhile.
    message = refusal();
    if (!message.empty()) {
        Unlock();
        return message;
    }
    Found header = FindIn(kSinvoiceSlot, kSinvoiceNumberTagSlot, number);
    records::Sinvoice.set(header.record, "PENDING", "");
    Rewrite(kSinvoiceSlot, header);
    for (const Found& line : RecordsOf(kSinvProdSlot, kSinvProdSlot, number)) {
        const double q = Value(records::SinvProd, line.record, "QTY");
        const std::string code = records::SinvProd.get(line.record, "PRODCODE");
        AddTo(kProductSlot, kProductCodeTagSlot, code, records::Product, "CURSTOCK", q, 8, false);
        AddTo(kInvoiceProdmoreSlot, kInvoiceProdmoreSlot, code, records::Prodmore, "PENDING", -q, 8, true);
    }
    Unlock();
    done = true;
    return "Pending Stock moved to Current Stock.";
}

} // namespace purchasing
