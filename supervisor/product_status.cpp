#include "product_status.h"

#include <array>
#include <optional>
#include <set>
#include <vector>

#include "core/dates.h"
#include "core/formats.h"
#include "core/numbered_files.h"
#include "core/run_state.h"
#include "core/table_access.h"
#include "core/update_lock.h"
#include "platform/table/table.h"
#include "records/invoice.h"
#include "records/invprod.h"
#include "records/prodmore.h"
#include "records/product.h"
#include "records/quote.h"
#include "records/sorder.h"
#include "records/sordprod.h"
#include "supervisor/run_tables.h"

namespace supervisor {
namespace {

constexpr int kProductSlot = 3;
constexpr int kInvoiceSlot = 4;
constexpr int kQuoteSlot = 5;
constexpr int kInvprodSlot = 6;
constexpr int kQprodSlot = 7;
constexpr int kProdmoreSlot = 8;
constexpr int kSordProdSlot = 17;
constexpr int kSorderSlot = 18;

using Quantities = std::array<double, records::kCommitmentCounters>;

// The quantity of a product line: its QTY with the two flag characters after it, which never
// continue the number.
double LineQuantity(const std::string& line) {
    return core::NumericValue(records::Mid(line, records::Invprod.field("QTY").position, 6));
}

// Calls `each` with every document number that has lines of the product in slot `lineSlot` (PROD
// tag: code, then number) and the quantity of those lines. Converted quote lines ("X") are passed
// over when `skipConverted`.
template <class Each> void ProductLines(int lineSlot, const std::string& code, bool skipConverted, Each each) {
    const auto& l = records::Invprod;
    table::Data4* d = core::Slot(lineSlot);
    std::string number; // the document of the lines summed so far; empty before the first
    double quantity = 0;
    for (int result = table::d4seek(d, code); core::Positioned(result); result = table::d4skip(d, 1)) {
        const std::string line = core::GetRecord(lineSlot);
        if (l.get(line, "PRODCODE") != code) break;
        if (skipConverted && l.get(line, "LINEFLAG") == "X") continue;
        const std::string lineNumber = l.get(line, "INVNUM");
        if (lineNumber != number) {
            if (!number.empty()) each(number, quantity);
            number = lineNumber;
            quantity = 0;
        }
        quantity += LineQuantity(line);
    }
    if (!number.empty()) each(number, quantity);
}

// The document of that number in `slot` (INVNUM tag) when it is dated from `start` on. Numbers are
// drawn from a counter, so one seek finds the only document that can bear it.
std::optional<std::string> DocumentFrom(int slot, const std::string& number, const std::string& start) {
    const auto& h = records::Invoice; // the quote header keeps INVNUM and DATE where the invoice does
    if (table::d4seek(core::Slot(slot), number) != 0) return std::nullopt;
    std::string header = core::GetRecord(slot);
    if (h.get(header, "INVNUM") != number || h.get(header, "DATE") < start) return std::nullopt;
    return header;
}

// The product's quantities on the documents dated from `start` on. The work follows the product's
// own lines, each document looked up by its number, so that it grows with the product's lines and
// not with every document of the period.
Quantities CountCommitments(const std::string& code, const std::string& start) {
    Quantities q{};
    const auto& h = records::Quote;
    ProductLines(kQprodSlot, code, true, [&](const std::string& number, double quantity) {
        const auto quote = DocumentFrom(kQuoteSlot, number, start);
        if (!quote || h.get(*quote, "UNFINISHED") == "1") return;
        const int kind = core::ParseInt(h.get(*quote, "INVTYPE2"));
        if (kind >= 0 && kind < 4) q[static_cast<size_t>(kind)] += quantity;
    });
    const auto& i = records::Invoice;
    ProductLines(kInvprodSlot, code, false, [&](const std::string& number, double quantity) {
        const auto invoice = DocumentFrom(kInvoiceSlot, number, start);
        if (!invoice) return;
        if (i.get(*invoice, "UNFINISHED") == "1")
            q[3] += quantity;
        else if (i.get(*invoice, "INVTYPE2") == "2")
            q[4] += quantity;
    });
    return q;
}

void WriteCommitments(const std::string& code, const Quantities& q) {
    long recordNo = 0;
    std::string record;
    if (core::FindRecord(code, kProdmoreSlot) == 0) {
        record = core::RecordBuffer;
        recordNo = table::d4recNoLow(core::Slot(kProdmoreSlot));
    } else {
        record = std::string(256, ' ');
        records::Put(record, 2, core::PadRight(code, 9));
    }
    for (size_t k = 0; k < q.size(); ++k)
        records::Put(record, records::kFirstCommitmentPosition + 8 * static_cast<int>(k), core::FormatMoney(q[k], 8));
    core::RecordBuffer = record;
    core::WriteRecord(kProdmoreSlot, recordNo);
}

double CountOnOrder(const std::string& code, const std::string& start) {
    const auto& l = records::SordProd;
    const auto& o = records::Sorder;
    table::Data4* lines = core::Slot(kSordProdSlot);
    double quantity = 0;
    for (int result = table::d4seek(lines, code + std::string(8, ' ')); core::Positioned(result);
         result = table::d4skip(lines, 1)) {
        const std::string line = core::GetRecord(kSordProdSlot);
        if (l.get(line, "PRODCODE") != code) break;
        if (!core::Trim(l.get(line, "DELIVDATE")).empty()) continue;
        if (core::FindRecord(l.get(line, "ORDNUM"), kSorderSlot) != 0) continue;
        const std::string order = core::RecordBuffer;
        if (o.get(order, "DATE") > start && core::Trim(o.get(order, "FINDATE")).empty())
            quantity += core::FieldVal8(line, l.field("QTY").position);
    }
    return quantity;
}

// The tables of a part held in memory for a run over every product (run_tables.h).
struct HeldProducts {
    // CODE, DESCRIPTIN, ONORDER.
    KeptFields productFields{records::Product, std::vector<std::string_view>{"CODE", "DESCRIPTIN", "ONORDER"}};
    RunTable products{kProductSlot, "Product", productFields.Keeper()};

    std::string ProgressOf(std::string_view kept) const {
        return std::string(productFields.Get(kept, 0)) + " " + std::string(productFields.Get(kept, 1));
    }
};

// A quote's or invoice's header: INVNUM, DATE, UNFINISHED, INVTYPE2 (where both keep them).
const KeptFields& DocumentFields() {
    static const KeptFields fields(records::Invoice, std::vector<std::string_view>{"INVNUM", "DATE", "UNFINISHED", "INVTYPE2"});
    return fields;
}
// A product line: PRODCODE, LINEFLAG, INVNUM and the quantity's six characters.
const KeptFields& LineFields() {
    const auto& l = records::Invprod;
    static const KeptFields fields(
        l, std::vector<KeptFields::Span>{{l.field("PRODCODE").position, l.field("PRODCODE").length},
                                         {l.field("LINEFLAG").position, l.field("LINEFLAG").length},
                                         {l.field("INVNUM").position, l.field("INVNUM").length},
                                         {l.field("QTY").position, 6}});
    return fields;
}
// A prodmore record: its code and the commitment counters.
const KeptFields& ProdmoreFields() {
    static const KeptFields fields(
        records::Prodmore, std::vector<KeptFields::Span>{{2, 9}, {records::kFirstCommitmentPosition, 8 * records::kCommitmentCounters}});
    return fields;
}

// The status quantities' tables, held.
struct HeldCommitments {
    RunTable invoices{kInvoiceSlot, "Invoice", DocumentFields().Keeper()};
    RunTable quotes{kQuoteSlot, "Quote", DocumentFields().Keeper()};
    RunTable invoiceLines{kInvprodSlot, "Invprod", LineFields().Keeper()};
    RunTable quoteLines{kQprodSlot, "Qprod", LineFields().Keeper()};
    RunTable prodmore{kProdmoreSlot, "prodmore", ProdmoreFields().Keeper()};
    // Products whose prodmore record this run wrote: found afresh if met again.
    std::set<std::string> written;
};

// ProductLines over held lines.
template <class Each> void HeldProductLines(const RunTable& lines, const std::string& code, bool skipConverted, Each each) {
    const KeptFields& f = LineFields();
    std::string number;
    double quantity = 0;
    for (size_t at = lines.Seek(code); at < lines.size(); ++at) {
        const std::string_view line = lines.Kept(at);
        if (f.Get(line, 0) != code) break;
        if (skipConverted && f.Get(line, 1) == "X") continue;
        const std::string_view lineNumber = f.Get(line, 2);
        if (lineNumber != number) {
            if (!number.empty()) each(number, quantity);
            number = lineNumber;
            quantity = 0;
        }
        quantity += core::NumericValue(f.Get(line, 3));
    }
    if (!number.empty()) each(number, quantity);
}

// DocumentFrom over held headers: INVNUM, DATE, UNFINISHED, INVTYPE2 of the document.
std::optional<std::string_view> HeldDocumentFrom(const RunTable& documents, const std::string& number,
                                                 const std::string& start) {
    const size_t at = documents.Seek(number);
    if (!documents.Begins(at, number)) return std::nullopt;
    const std::string_view header = documents.Kept(at);
    const KeptFields& f = DocumentFields();
    if (f.Get(header, 0) != number || f.Get(header, 1) < start) return std::nullopt;
    return header;
}

// CountCommitments over held tables.
Quantities HeldCommitmentsOf(const HeldCommitments& held, const std::string& code, const std::string& start) {
    Quantities q{};
    const KeptFields& f = DocumentFields();
    HeldProductLines(held.quoteLines, code, true, [&](const std::string& number, double quantity) {
        const auto quote = HeldDocumentFrom(held.quotes, number, start);
        if (!quote || f.Get(*quote, 2) == "1") return;
        const int kind = core::ParseInt(f.Get(*quote, 3));
        if (kind >= 0 && kind < 4) q[static_cast<size_t>(kind)] += quantity;
    });
    HeldProductLines(held.invoiceLines, code, false, [&](const std::string& number, double quantity) {
        const auto invoice = HeldDocumentFrom(held.invoices, number, start);
        if (!invoice) return;
        if (f.Get(*invoice, 2) == "1")
            q[3] += quantity;
        else if (f.Get(*invoice, 3) == "2")
            q[4] += quantity;
    });
    return q;
}

std::string CommitmentTexts(const Quantities& q) {
    std::string texts;
    for (double quantity : q)
        texts += core::FormatMoney(quantity, 8);
    return texts;
}

// WriteCommitments from the held prodmore: written only when the counters differ from those stored.
// False when the program has ended.
bool WriteHeldCommitments(HeldCommitments& held, const std::string& code, const Quantities& q) {
    if (held.written.count(code)) {
        WriteCommitments(code, q);
        return core::Slot(kProdmoreSlot) != nullptr && held.prodmore.Restamp();
    }
    const size_t at = held.prodmore.Seek(code);
    if (held.prodmore.Begins(at, code) && ProdmoreFields().Get(held.prodmore.Kept(at), 1) == CommitmentTexts(q))
        return true;
    held.written.insert(code);
    WriteCommitments(code, q);
    return core::Slot(kProdmoreSlot) != nullptr && held.prodmore.Restamp();
}

// The stock on order's tables, held: the lines' PRODCODE, DELIVDATE, ORDNUM and QTY, the orders'
// DATE and FINDATE.
struct HeldOrders {
    KeptFields lineFields{records::SordProd, std::vector<std::string_view>{"PRODCODE", "DELIVDATE", "ORDNUM", "QTY"}};
    KeptFields orderFields{records::Sorder, std::vector<std::string_view>{"DATE", "FINDATE"}};
    RunTable lines{kSordProdSlot, "SordProd", lineFields.Keeper()};
    RunTable orders{kSorderSlot, "Sorder", orderFields.Keeper()};
};

// CountOnOrder over held tables.
double HeldOnOrder(const HeldOrders& held, const std::string& code, const std::string& start) {
    const KeptFields& l = held.lineFields;
    double quantity = 0;
    for (size_t at = held.lines.Seek(code + std::string(8, ' ')); at < held.lines.size(); ++at) {
        const std::string_view line = held.lines.Kept(at);
        if (l.Get(line, 0) != code) break;
        if (!core::Trim(l.Get(line, 1)).empty()) continue;
        const std::string_view number = l.Get(line, 2);
        const size_t found = held.orders.Seek(number);
        if (number.empty() || !held.orders.Begins(found, number)) continue;
        const std::string_view order = held.orders.Kept(found);
        if (held.orderFields.Get(order, 0) > start && core::Trim(held.orderFields.Get(order, 1)).empty())
            quantity += core::NumericValue(l.Get(line, 3));
    }
    return quantity;
}

// One part over the chosen product or every product: `work` runs under the update lock (kept across
// products until the screen's events are due) with the product table standing on the product's
// record, read afresh.
template <class Work>
void ForEachProduct(std::string_view chosenCode, const std::function<void(const std::string&)>& progress, Work work) {
    const auto& p = records::Product;
    table::Data4* products = core::Slot(kProductSlot);
    int result = chosenCode.empty() ? table::d4top(products) : core::FindRecord(chosenCode, kProductSlot);
    core::RunUpdateHold hold;
    while (result == 0) {
        const long recordNo = table::d4recNoLow(products);
        const std::string shown = core::GetRecord(kProductSlot);
        hold.Yield();
        if (progress) progress(p.get(shown, "CODE") + " " + p.get(shown, "DESCRIPTIN"));
        hold.Take();
        if (table::d4go(products, recordNo) == 0 && core::GetRecord(kProductSlot)[0] != '*')
            work(recordNo, core::GetRecord(kProductSlot));
        if (!core::Slot(kProductSlot) || !chosenCode.empty()) return;
        table::d4go(products, recordNo);
        result = table::d4skip(products, 1);
    }
}

bool OpenRunTables(bool stockOnOrder) {
    const struct {
        const char* name;
        int slot;
        const char* tag;
    } tables[] = {{"Product", kProductSlot, "CODE"},    {"Invoice", kInvoiceSlot, "INVNUM"},
                  {"Quote", kQuoteSlot, "INVNUM"},        {"Invprod", kInvprodSlot, "PROD"},
                  {"Qprod", kQprodSlot, "PROD"},        {"prodmore", kProdmoreSlot, "CODE"},
                  {"SordProd", kSordProdSlot, "PROD"}, {"Sorder", kSorderSlot, "ORDERNUM"}};
    for (const auto& t : tables) {
        if (t.slot == kSordProdSlot && !stockOnOrder) break;
        core::OpenTable(t.name, t.slot, t.tag, t.slot);
        if (!core::Slot(t.slot)) return false;
    }
    return true;
}

} // namespace

ProductStatusParts ProductStatusPartsOf(bool adjustStockOnOrder, bool onlyStockOnOrder) {
    if (onlyStockOnOrder) return {false, true};
    return {true, adjustStockOnOrder};
}

void RebuildProductStatus(std::string_view chosenCode, int daysBack, ProductStatusParts parts,
                          const std::function<void(const std::string&)>& progress) {
    if (!OpenRunTables(parts.stockOnOrder)) return;
    core::Today = core::SystemDate();
    const std::string start = core::AddDays(core::Today, -daysBack);
    const auto& p = records::Product;
    if (parts.statusQuantities && !chosenCode.empty())
        ForEachProduct(chosenCode, progress, [&](long, const std::string& product) {
            const std::string code = p.get(product, "CODE");
            WriteCommitments(code, CountCommitments(code, start));
        });
    HeldProducts held;
    // A product's progress, when the hold may be let go.
    auto showWith = [&](core::RunUpdateHold& hold) {
        return [&](std::string_view kept) {
            hold.Yield();
            if (progress) progress(held.ProgressOf(kept));
        };
    };
    if (parts.statusQuantities && chosenCode.empty()) {
        HeldCommitments commitments;
        core::RunUpdateHold hold;
        WalkHeld(
            held.products,
            {&held.products, &commitments.invoices, &commitments.quotes, &commitments.invoiceLines,
             &commitments.quoteLines, &commitments.prodmore},
            hold,
            showWith(hold),
            [&](size_t at) {
                const std::string_view kept = held.products.Kept(at);
                if (held.productFields.Deleted(kept)) return true;
                const std::string code(held.productFields.Get(kept, 0));
                return WriteHeldCommitments(commitments, code, HeldCommitmentsOf(commitments, code, start));
            });
    }
    if (parts.stockOnOrder && core::Slot(kProductSlot) && !chosenCode.empty())
        ForEachProduct(chosenCode, progress, [&](long recordNo, std::string product) {
            p.set(product, "ONORDER", core::FormatMoney(CountOnOrder(p.get(product, "CODE"), start), 8));
            core::RecordBuffer = product;
            core::WriteRecord(kProductSlot, recordNo);
        });
    if (parts.stockOnOrder && core::Slot(kProductSlot) && chosenCode.empty()) {
        HeldOrders orders;
        core::RunUpdateHold hold;
        WalkHeld(
            held.products, {&held.products, &orders.lines, &orders.orders}, hold,
            showWith(hold),
            [&](size_t at) {
                const std::string_view kept = held.products.Kept(at);
                if (held.productFields.Deleted(kept)) return true;
                const std::string onOrder =
                    core::FormatMoney(HeldOnOrder(orders, std::string(held.productFields.Get(kept, 0)), start), 8);
                if (held.productFields.Get(kept, 2) == onOrder) return true;
                const long recordNo = held.products.RecordNo(at);
                if (table::d4go(core::Slot(kProductSlot), recordNo) != 0) return true;
                std::string product = core::GetRecord(kProductSlot);
                p.set(product, "ONORDER", onOrder);
                core::RecordBuffer = product;
                core::WriteRecord(kProductSlot, recordNo);
                return core::Slot(kProductSlot) != nullptr && held.products.Restamp();
            });
    }
    if (parts.stockOnOrder && core::Slot(kProductSlot)) {
        core::CloseTable(kSordProdSlot);
        core::CloseTable(kSorderSlot);
    }
    for (int slot = kProductSlot; slot <= kProdmoreSlot; ++slot)
        core::CloseTable(slot);
}

} // namespace supervisor
