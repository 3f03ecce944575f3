#include "product_status.h"

#include <algorithm>
#include <array>
#include <optional>
#include <set>
#include <unordered_map>
#include <unordered_set>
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

// What the counting rules read of a record: a quote's or invoice's product line, its header, a
// purchase order line and its order. A reader gives them from the table's records (one product
// chosen) or from what a run over every product keeps of them.
struct ProductLine {
    std::string_view code, flag, number, quantity;
};
struct DocumentHeader {
    std::string_view number, date, unfinished, kind;
};
struct OrderLine {
    std::string_view code, delivered, number, quantity;
};
struct OrderHeader {
    std::string_view date, finished;
};
enum class Documents { Quotes, Invoices };

// Calls `each` with every document number that has lines of the product (PROD tag: code, then
// number) and the quantity of those lines. Converted quote lines ("X") are passed over when
// `skipConverted`.
template <class Reader, class Each>
void ProductLines(Reader& reader, Documents side, const std::string& code, bool skipConverted, Each each) {
    std::string number; // the document of the lines summed so far; empty before the first
    double quantity = 0;
    reader.Lines(side, code, [&](const ProductLine& line) {
        if (line.code != code) return false;
        if (skipConverted && line.flag == "X") return true;
        if (line.number != number) {
            if (!number.empty()) each(number, quantity);
            number = line.number;
            quantity = 0;
        }
        quantity += core::NumericValue(line.quantity);
        return true;
    });
    if (!number.empty()) each(number, quantity);
}

// The document of that number when it is dated from `start` on. Numbers are drawn from a counter,
// so one seek finds the only document that can bear it.
template <class Reader>
std::optional<DocumentHeader> DocumentFrom(Reader& reader, Documents side, const std::string& number,
                                           const std::string& start) {
    const auto header = reader.Document(side, number);
    if (!header || header->number != number || header->date < start) return std::nullopt;
    return header;
}

// The product's quantities on the documents dated from `start` on. The work follows the product's
// own lines, each document looked up by its number, so that it grows with the product's lines and
// not with every document of the period.
template <class Reader> Quantities CountCommitments(Reader& reader, const std::string& code, const std::string& start) {
    Quantities q{};
    ProductLines(reader, Documents::Quotes, code, true, [&](const std::string& number, double quantity) {
        const auto quote = DocumentFrom(reader, Documents::Quotes, number, start);
        if (!quote || quote->unfinished == "1") return;
        const int kind = core::ParseInt(quote->kind);
        if (kind >= 0 && kind < 4) q[static_cast<size_t>(kind)] += quantity;
    });
    ProductLines(reader, Documents::Invoices, code, false, [&](const std::string& number, double quantity) {
        const auto invoice = DocumentFrom(reader, Documents::Invoices, number, start);
        if (!invoice) return;
        if (invoice->unfinished == "1")
            q[3] += quantity;
        else if (invoice->kind == "2")
            q[4] += quantity;
    });
    return q;
}

// The product's quantity on order: its lines not yet received on orders dated after `start` and
// not finished.
template <class Reader> double CountOnOrder(Reader& reader, const std::string& code, const std::string& start) {
    double quantity = 0;
    reader.OrderLines(code + std::string(8, ' '), [&](const OrderLine& line) {
        if (line.code != code) return false;
        if (!core::Trim(line.delivered).empty()) return true;
        const auto order = reader.Order(line.number);
        if (order && order->date > start && core::Trim(order->finished).empty())
            quantity += core::NumericValue(line.quantity);
        return true;
    });
    return quantity;
}

// The counting rules' reads from the tables' records, for the one chosen product.
class TableReader {
  public:
    template <class Visit> void Lines(Documents side, const std::string& key, Visit visit) {
        const auto& l = records::Invprod; // the quote lines keep these where the invoice lines do
        const int slot = side == Documents::Quotes ? kQprodSlot : kInvprodSlot;
        table::Data4* d = core::Slot(slot);
        for (int result = table::d4seek(d, key); core::Positioned(result); result = table::d4skip(d, 1)) {
            const std::string line = core::GetRecord(slot);
            // The quantity is QTY with the two flag characters after it, which never continue the number.
            if (!visit(ProductLine{FieldOf(line, l, "PRODCODE"), FieldOf(line, l, "LINEFLAG"), FieldOf(line, l, "INVNUM"),
                                   Span(line, l.field("QTY").position, 6)}))
                break;
        }
    }
    std::optional<DocumentHeader> Document(Documents side, const std::string& number) {
        const auto& h = records::Invoice; // the quote header keeps these where the invoice does
        const int slot = side == Documents::Quotes ? kQuoteSlot : kInvoiceSlot;
        if (table::d4seek(core::Slot(slot), number) != 0) return std::nullopt;
        header_ = core::GetRecord(slot);
        return DocumentHeader{FieldOf(header_, h, "INVNUM"), FieldOf(header_, h, "DATE"), FieldOf(header_, h, "UNFINISHED"),
                              FieldOf(header_, h, "INVTYPE2")};
    }
    template <class Visit> void OrderLines(const std::string& key, Visit visit) {
        const auto& l = records::SordProd;
        table::Data4* lines = core::Slot(kSordProdSlot);
        for (int result = table::d4seek(lines, key); core::Positioned(result); result = table::d4skip(lines, 1)) {
            const std::string line = core::GetRecord(kSordProdSlot);
            if (!visit(OrderLine{FieldOf(line, l, "PRODCODE"), FieldOf(line, l, "DELIVDATE"), FieldOf(line, l, "ORDNUM"),
                                 FieldOf(line, l, "QTY")}))
                break;
        }
    }
    std::optional<OrderHeader> Order(std::string_view number) {
        if (core::FindRecord(number, kSorderSlot) != 0) return std::nullopt;
        header_ = core::RecordBuffer;
        return OrderHeader{FieldOf(header_, records::Sorder, "DATE"), FieldOf(header_, records::Sorder, "FINDATE")};
    }

  private:
    static std::string_view Span(std::string_view record, int position, int length) {
        const size_t from = std::min(record.size(), static_cast<size_t>(position - 1));
        return record.substr(from, static_cast<size_t>(length));
    }
    static std::string_view FieldOf(std::string_view record, const records::Layout& layout, std::string_view name) {
        const auto& f = layout.field(name);
        return Span(record, f.position, f.length);
    }
    std::string header_; // the header last found, which the views given of it read
};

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

void WriteOnOrder(long recordNo, std::string product, const std::string& onOrder) {
    records::Product.set(product, "ONORDER", onOrder);
    core::RecordBuffer = std::move(product);
    core::WriteRecord(kProductSlot, recordNo);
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

// The status quantities' tables, held, and the counting rules' reads from them.
struct HeldCommitments {
    RunTable invoices{kInvoiceSlot, "Invoice", DocumentFields().Keeper()};
    RunTable quotes{kQuoteSlot, "Quote", DocumentFields().Keeper()};
    RunTable invoiceLines{kInvprodSlot, "Invprod", LineFields().Keeper()};
    RunTable quoteLines{kQprodSlot, "Qprod", LineFields().Keeper()};
    RunTable prodmore{kProdmoreSlot, "prodmore", ProdmoreFields().Keeper()};
    // Products whose prodmore record this run wrote: found afresh if met again.
    std::set<std::string> written;

    template <class Visit> void Lines(Documents side, const std::string& key, Visit visit) const {
        const RunTable& lines = side == Documents::Quotes ? quoteLines : invoiceLines;
        const KeptFields& f = LineFields();
        for (size_t at = lines.Seek(key); at < lines.size(); ++at) {
            const std::string_view line = lines.Kept(at);
            if (!visit(ProductLine{f.Get(line, 0), f.Get(line, 1), f.Get(line, 2), f.Get(line, 3)})) break;
        }
    }
    std::optional<DocumentHeader> Document(Documents side, const std::string& number) const {
        const RunTable& documents = side == Documents::Quotes ? quotes : invoices;
        const size_t at = documents.Seek(number);
        if (!documents.Begins(at, number)) return std::nullopt;
        const std::string_view header = documents.Kept(at);
        const KeptFields& f = DocumentFields();
        return DocumentHeader{f.Get(header, 0), f.Get(header, 1), f.Get(header, 2), f.Get(header, 3)};
    }
};

std::string CommitmentTexts(const Quantities& q) {
    std::string texts;
    for (double quantity : q)
        texts += core::FormatMoney(quantity, 8);
    return texts;
}

// WriteCommitments from the held prodmore: written only when the counters differ from those stored,
// into a record the held prodmore has by the writes kept for the hold (`writes`), else at once (the
// writes kept made first). False when the program has ended.
bool WriteHeldCommitments(HeldCommitments& held, QueuedWrites& writes, const std::string& code, const Quantities& q) {
    auto now = [&] {
        if (!writes.Flush()) return false;
        WriteCommitments(code, q);
        held.prodmore.Wrote();
        return core::Slot(kProdmoreSlot) != nullptr;
    };
    if (held.written.count(code)) return now();
    const size_t at = held.prodmore.Seek(code);
    const std::string texts = CommitmentTexts(q);
    const bool found = held.prodmore.Begins(at, code);
    if (found && ProdmoreFields().Get(held.prodmore.Kept(at), 1) == texts) return true;
    held.written.insert(code);
    if (!found) return now();
    return writes.Put(held.prodmore.RecordNo(at), records::kFirstCommitmentPosition, texts);
}

// The stock on order's tables, held (the lines' PRODCODE, DELIVDATE, ORDNUM and QTY, the orders'
// DATE and FINDATE), and the counting rules' reads from them.
struct HeldOrders {
    KeptFields lineFields{records::SordProd, std::vector<std::string_view>{"PRODCODE", "DELIVDATE", "ORDNUM", "QTY"}};
    KeptFields orderFields{records::Sorder, std::vector<std::string_view>{"DATE", "FINDATE", "ORDERNUM"}};
    RunTable lines{kSordProdSlot, "SordProd", lineFields.Keeper()};
    RunTable orders{kSorderSlot, "Sorder", orderFields.Keeper()};

    template <class Visit> void OrderLines(const std::string& key, Visit visit) const {
        for (size_t at = lines.Seek(key); at < lines.size(); ++at) {
            const std::string_view line = lines.Kept(at);
            if (!visit(OrderLine{lineFields.Get(line, 0), lineFields.Get(line, 1), lineFields.Get(line, 2),
                                 lineFields.Get(line, 3)}))
                break;
        }
    }
    std::optional<OrderHeader> Order(std::string_view number) const {
        const size_t found = orders.Seek(number);
        if (number.empty() || !orders.Begins(found, number)) return std::nullopt;
        const std::string_view order = orders.Kept(found);
        return OrderHeader{orderFields.Get(order, 0), orderFields.Get(order, 1)};
    }
};

std::string_view TrimmedView(std::string_view text) {
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}
std::string Trimmed(std::string_view text) {
    return std::string(TrimmedView(text));
}

// What a walk over every product works out for each product, worked out ahead of the walk's holds
// from the tables read before the lock is taken, so that no desk waits for the working. Under the
// lock (Of) only a product that other desks' saves touched since is worked out again: its record,
// a line of its code, or the header of a document (an order) that one of its lines names.
template <class Result> class WorkedAhead {
  public:
    // A table of lines by product (the product's code kept first) and the table of the documents
    // they belong to; `number` is the document's number in a line's kept fields and in a document's.
    struct Side {
        RunTable* lines;
        const KeptFields* lineFields;
        std::size_t lineNumber;
        RunTable* documents;
        const KeptFields* documentFields;
        std::size_t documentNumber;
    };
    WorkedAhead(RunTable& products, const KeptFields& productFields, std::vector<Side> sides,
                std::function<Result(const std::string& code)> workOut)
        : products_(products), productFields_(productFields), sides_(std::move(sides)), workOut_(std::move(workOut)),
          pending_(sides_.size()) {}

    // What other desks write from now on noted, once the tables are read.
    void Watch() {
        for (std::size_t i = 0; i < sides_.size(); ++i) {
            const Side& side = sides_[i];
            side.lines->OnTouched([this, &side](std::string_view was, std::string_view now) {
                for (std::string_view kept : {was, now})
                    if (!kept.empty()) touched_.insert(Trimmed(side.lineFields->Get(kept, 0)));
            });
            side.documents->OnTouched([this, &side, i](std::string_view was, std::string_view now) {
                for (std::string_view kept : {was, now})
                    if (!kept.empty()) pending_[i].push_back(Trimmed(side.documentFields->Get(kept, side.documentNumber)));
            });
        }
    }

    // Every product worked out again, with the lock let go, when a table was read whole since.
    void WorkOutAgain() {
        if (!wholeReads_.empty() && !ReadWholeSince()) return;
        results_.clear();
        results_.reserve(products_.size());
        for (std::size_t at = 0; at < products_.size(); ++at) {
            const std::string_view kept = products_.Kept(at);
            if (productFields_.Deleted(kept)) continue;
            Worked& w = results_[products_.RecordNo(at)];
            w.kept.assign(kept);
            w.result = workOut_(std::string(productFields_.Get(kept, 0)));
        }
        touched_.clear();
        for (auto& pending : pending_)
            pending.clear();
        wholeReads_.clear();
        for (const Side& side : sides_) {
            wholeReads_.push_back(side.lines->wholeReads());
            wholeReads_.push_back(side.documents->wholeReads());
        }
    }

    // The product at `at` of the walk's held products, as its tables stand now.
    Result Of(std::size_t at) {
        const std::string_view kept = products_.Kept(at);
        const std::string code(productFields_.Get(kept, 0));
        NotePending();
        const auto it = results_.find(products_.RecordNo(at));
        if (it != results_.end() && it->second.kept == kept && !touched_.count(Trimmed(code)) && !ReadWholeSince())
            return it->second.result;
        return workOut_(code);
    }

  private:
    // The documents touched, by the products of the lines that name them.
    void NotePending() {
        for (std::size_t i = 0; i < sides_.size(); ++i) {
            if (pending_[i].empty()) continue;
            const Side& side = sides_[i];
            side.lines->EachKept([&](std::string_view line) {
                const std::string_view number = TrimmedView(side.lineFields->Get(line, side.lineNumber));
                if (std::find(pending_[i].begin(), pending_[i].end(), number) != pending_[i].end())
                    touched_.insert(Trimmed(side.lineFields->Get(line, 0)));
            });
            pending_[i].clear();
        }
    }
    bool ReadWholeSince() const {
        for (std::size_t i = 0; i < sides_.size(); ++i)
            if (sides_[i].lines->wholeReads() != wholeReads_[2 * i] ||
                sides_[i].documents->wholeReads() != wholeReads_[2 * i + 1])
                return true;
        return false;
    }

    struct Worked {
        std::string kept;
        Result result;
    };
    RunTable& products_;
    const KeptFields& productFields_;
    std::vector<Side> sides_;
    std::function<Result(const std::string& code)> workOut_;
    std::unordered_map<long, Worked> results_;
    std::unordered_set<std::string> touched_;          // product codes, without their blanks
    std::vector<std::vector<std::string>> pending_;    // each side's documents touched, not yet looked for
    std::vector<std::size_t> wholeReads_;
};

// One part over the chosen product or every product: `work` runs under the update lock (kept across
// products until a desk waits for it) with the product table standing on the product's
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
        result = table::d4go(products, recordNo);
        if (result == table::r4success) result = table::d4skip(products, 1);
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
    TableReader tables;
    if (parts.statusQuantities && !chosenCode.empty())
        ForEachProduct(chosenCode, progress, [&](long, const std::string& product) {
            const std::string code = p.get(product, "CODE");
            WriteCommitments(code, CountCommitments(tables, code, start));
        });
    HeldProducts held;
    // A product's progress, when the hold may be let go.
    auto showWith = [&](core::RunUpdateHold& hold) {
        return [&](std::string_view kept) {
            hold.Yield();
            if (progress) progress(held.ProgressOf(kept));
        };
    };
    // The tables of both parts over every product read at once, without the lock, and every product
    // worked out for both before either walk.
    HeldCommitments commitments;
    const std::vector<RunTable*> commitmentTables = {&held.products,          &commitments.invoices,
                                                     &commitments.quotes,      &commitments.invoiceLines,
                                                     &commitments.quoteLines,  &commitments.prodmore};
    WorkedAhead<Quantities> commitmentsAhead(
        held.products, held.productFields,
        {{&commitments.invoiceLines, &LineFields(), 2, &commitments.invoices, &DocumentFields(), 0},
         {&commitments.quoteLines, &LineFields(), 2, &commitments.quotes, &DocumentFields(), 0}},
        [&](const std::string& code) { return CountCommitments(commitments, code, start); });
    HeldOrders orders;
    const std::vector<RunTable*> orderTables = {&held.products, &orders.lines, &orders.orders};
    WorkedAhead<double> ordersAhead(held.products, held.productFields,
                                    {{&orders.lines, &orders.lineFields, 2, &orders.orders, &orders.orderFields, 2}},
                                    [&](const std::string& code) { return CountOnOrder(orders, code, start); });
    const bool everyCommitment = parts.statusQuantities && chosenCode.empty();
    const bool everyOnOrder = parts.stockOnOrder && chosenCode.empty();
    bool read = true;
    if (everyCommitment || everyOnOrder) {
        std::vector<RunTable*> both;
        if (everyCommitment) both = commitmentTables;
        if (everyOnOrder) both.insert(both.end(), orderTables.begin() + (everyCommitment ? 1 : 0), orderTables.end());
        read = ReadStamped(both);
    }
    if (read) {
        if (everyCommitment) {
            commitmentsAhead.Watch();
            commitmentsAhead.WorkOutAgain();
        }
        if (everyOnOrder) {
            ordersAhead.Watch();
            ordersAhead.WorkOutAgain();
        }
    }
    if (read && everyCommitment) {
        auto& ahead = commitmentsAhead;
        QueuedWrites writes(kProdmoreSlot, commitments.prodmore);
        core::RunUpdateHold hold;
        const bool walked = WalkHeld(
            held.products, commitmentTables, hold, showWith(hold),
            [&](size_t at) {
                const std::string_view kept = held.products.Kept(at);
                if (held.productFields.Deleted(kept)) return true;
                const std::string code(held.productFields.Get(kept, 0));
                return WriteHeldCommitments(commitments, writes, code, ahead.Of(at));
            },
            [&] { return writes.Flush(); }, [&] { ahead.WorkOutAgain(); });
        // The last writes, under the walk's last hold (a write that fails ends the program).
        if (walked && hold.Held()) writes.Flush();
    }
    if (parts.stockOnOrder && core::Slot(kProductSlot) && !chosenCode.empty())
        ForEachProduct(chosenCode, progress, [&](long recordNo, std::string product) {
            WriteOnOrder(recordNo, product, core::FormatMoney(CountOnOrder(tables, p.get(product, "CODE"), start), 8));
        });
    if (read && everyOnOrder && core::Slot(kProductSlot)) {
        auto& ahead = ordersAhead;
        QueuedWrites writes(kProductSlot, held.products);
        const auto& onOrderField = p.field("ONORDER");
        core::RunUpdateHold hold;
        const bool walked = WalkHeld(
            held.products, orderTables, hold, showWith(hold),
            [&](size_t at) {
                const std::string_view kept = held.products.Kept(at);
                if (held.productFields.Deleted(kept)) return true;
                std::string onOrder = core::FormatMoney(ahead.Of(at), 8);
                if (held.productFields.Get(kept, 2) == onOrder) return true;
                onOrder.resize(static_cast<size_t>(onOrderField.length), ' ');
                return writes.Put(held.products.RecordNo(at), onOrderField.position, onOrder);
            },
            [&] { return writes.Flush(); }, [&] { ahead.WorkOutAgain(); });
        if (walked && hold.Held()) writes.Flush();
    }
    if (parts.stockOnOrder && core::Slot(kProductSlot)) {
        core::CloseTable(kSordProdSlot);
        core::CloseTable(kSorderSlot);
    }
    for (int slot = kProductSlot; slot <= kProdmoreSlot; ++slot)
        core::CloseTable(slot);
}

} // namespace supervisor
