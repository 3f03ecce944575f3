#include "sales_analysis.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <deque>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

#include "core/dates.h"
#include "core/formats.h"
#include "core/gst_rates.h"
#include "core/held_tags.h"
#include "core/message_answers.h"
#include "core/purge_cut_offs.h"
#include "core/report/auto_report.h"
#include "core/report/report_files.h"
#include "core/report/report_state.h"
#include "core/report/tab_export.h"
#include "core/run_state.h"
#include "core/screen_seams.h"
#include "core/sought_records.h"
#include "core/table_access.h"
#include "platform/table/table.h"
#include "records/invprod.h"
#include "records/layout.h"

namespace ledger {
namespace {

using records::Mid;
using namespace sales_analysis_slots;

// Quantity, amount ex, discount, G.S.T. and cost, summed unrounded.
struct Amounts {
    double q = 0, a = 0, d = 0, g = 0, c = 0;
    void Add(const Amounts& other) {
        q += other.q;
        a += other.a;
        d += other.d;
        g += other.g;
        c += other.c;
    }
};

const char* const kTerminated = "# 5Uaer terminated!";
constexpr size_t kNoPlace = static_cast<size_t>(-1);

bool BeginsWithAll(const std::string& label) {
    return label.rfind('>', 0) == 0;
}

bool IsBlank(std::string_view text) {
    return text.find_first_not_of(' ') == std::string_view::npos;
}

// The amount columns of a line from quantity to G.S.T. inclusive.
void AppendSoldColumns(std::string& line, const Amounts& t) {
    for (double amount : {t.q, t.a, t.a - t.d, t.g, t.a - t.d + t.g})
        line += core::FormatMoney(amount, 11);
}

std::string SoldColumns(const Amounts& t) {
    std::string columns;
    AppendSoldColumns(columns, t);
    return columns;
}

std::string CostColumns(const Amounts& t) {
    return core::FormatMoney(t.c, 11) + core::FormatMoney(t.a - t.d - t.c, 9);
}

// The seven amounts of a TAB line, each with `before` and `after` it.
std::string TabAmounts(const Amounts& t, const char* before, const char* after) {
    using core::FormatMoney;
    std::string amounts;
    for (const std::string& amount :
         {FormatMoney(t.q, 11), FormatMoney(t.a, 11), FormatMoney(t.a - t.d, 11), FormatMoney(t.g, 11),
          FormatMoney(t.a - t.d + t.g, 11), FormatMoney(t.c, 11), FormatMoney(t.a - t.d - t.c, 9)})
        amounts += before + amount + after;
    return amounts;
}

// An invoice of the run with the fields its filter reads, in few bytes: a long run keeps every
// invoice of its period.
class InvoiceHeader {
  public:
    explicit InvoiceHeader(std::string_view record)
        : kind(core::ParseInt(Mid(record, 12, 1))), state(record.size() > 12 ? record[12] : ' '),
          trade(record.size() > 10 ? record[10] : ' '), job(core::NumericValue(Mid(record, 135, 8)) != 0) {
        std::size_t at = 0;
        for (std::size_t i = 0; i < kParts; ++i) {
            const std::string part = Mid(record, kPositions[i], kWidths[i]);
            part.copy(text_.data() + at, part.size());
            sizes_[i] = static_cast<std::uint8_t>(part.size());
            at += static_cast<std::size_t>(kWidths[i]);
        }
    }
    std::string_view number() const { return Part(0); }
    std::string_view date() const { return Part(1); }
    std::string_view customer() const { return Part(2); }
    std::string_view branch() const { return Part(3); }
    std::string_view rep() const { return Part(4); }
    std::string_view discount() const { return Part(5); }

    int kind;
    char state, trade;
    bool job;

  private:
    static constexpr std::size_t kParts = 6;
    static constexpr int kPositions[kParts] = {2, 16, 24, 30, 36, 95};
    static constexpr int kWidths[kParts] = {8, 8, 6, 6, 3, 8};
    std::string_view Part(std::size_t i) const {
        std::size_t at = 0;
        for (std::size_t j = 0; j < i; ++j)
            at += static_cast<std::size_t>(kWidths[j]);
        return {text_.data() + at, sizes_[i]};
    }
    std::array<char, 39> text_{};
    std::array<std::uint8_t, kParts> sizes_{};
};

// Up to 8 characters of a code or number as one integer, for maps a run asks hundreds of thousands
// of times. Texts of one width pack apart; a shorter one (from a record cut short) is filled with
// NULs, which the fields of a stored record do not hold.
std::uint64_t Packed(std::string_view text) {
    std::uint64_t packed = 0;
    std::memcpy(&packed, text.data(), std::min(text.size(), sizeof packed));
    return packed;
}

// A product's sales: the places in the run's invoice list of the invoices with lines of it, in
// list order, each with its lines in their stored order.
using ProductSales = std::vector<std::pair<size_t, std::span<const std::string_view>>>;

std::string KindsLine(const SalesAnalysisSelection& s) {
    static const std::pair<int, const char*> kWords[] = {
        {1, "Standard"},  {2, "Consignment"}, {3, "Proforma"}, {4, "Unfinished"},
        {5, "Wholesale"}, {6, "Trade"},       {8, "Finished"}, {9, "Job#"}};
    std::string line = "# 1  Invoices: ";
    for (const auto& [box, word] : kWords)
        line += std::string(s.Check(box) == 1 ? word : "") + "  ";
    return line;
}

class SalesAnalysisRun {
  public:
    SalesAnalysisRun(SalesAnalysisSelection& s, core::ReportWriter& out, core::TabExport* tab)
        : s_(s), out_(out), tab_(tab) {}
    void Run();

  private:
    void ReadInvoices();
    // Every live product line, in record order, kept by product in the order of the product tag.
    void ReadEveryLine();
    ProductSales SalesOf(const std::string& code);
    // The invoice filter; `customerCode` is the customer the invoice counts under.
    bool Passes(const InvoiceHeader& invoice, std::string_view& customerCode);
    // What the run reads of the customer record of a code (blanks when there is none), looked up
    // once a run.
    struct CustomerFacts {
        bool blank = true;
        int type = 0;
        std::string listed; // the 10 characters a list line shows
    };
    const CustomerFacts& Customer(std::string_view code);
    void AddLines(std::span<const std::string_view> lines, const InvoiceHeader& invoice, Amounts& amounts);
    void Tab(const std::string& line) {
        if (tab_) tab_->Writer().PrintLine(line);
    }

    SalesAnalysisSelection& s_;
    core::ReportWriter& out_;
    core::TabExport* tab_;
    bool invoiceList_ = false;
    bool numberRange_ = false;
    std::string numberFrom_, numberTo_;
    std::string rep_;
    bool chosenCustomer_ = false;
    std::string customerCode_;
    bool flatDiscount_ = false;
    Amounts totals_;
    // The customers looked up, each once a run: most of a long run's invoices name a customer met
    // before, and past a few thousand the customer table is read whole. The list lines find
    // theirs by place.
    std::unordered_map<std::uint64_t, CustomerFacts> customers_;
    core::SoughtRecords soughtCustomers_{kCustomer, core::CustomerCodeKey};
    std::vector<const CustomerFacts*> customerAt_;
    // A list line, built in the same buffer line after line.
    std::string line_;
    // The invoices of the period or the number range, read once for the whole run (every
    // product walks the same list), and their places by number: the first and last place of a
    // number, and from each place the next of the same number.
    std::vector<InvoiceHeader> invoices_;
    std::unordered_map<std::uint64_t, std::pair<size_t, size_t>> places_;
    std::vector<size_t> samePlace_;
    // By place: the customer code an invoice that passes the filter counts under; empty when it
    // does not pass.
    std::vector<std::string_view> counted_;
    // With every product (or a group) the lines are read once in record order and held in the
    // tag's order, not sought product by product along the tag: one read per run of records
    // instead of one per line.
    std::optional<core::HeldTag> linesByProduct_;
    // The lines of one product sought along the tag (none when held), and the lines as views for
    // SalesOf.
    std::deque<std::string> soughtLines_;
    std::vector<std::string_view> soughtViews_;
};

void SalesAnalysisRun::Run() {
    invoiceList_ = s_.InvoiceList();
    numberRange_ = core::AutoReportName.empty() && s_.Check(0) == 1;
    core::CustomerCodeColumn = s_.Check(7) == 1 ? 30 : 24;
    core::SelectTag(kCustomer, kCustomer);
    s_.Progress("");
    if (s_.RepIndex() > 0) rep_ = s_.RepEntry().substr(0, 3);

    numberFrom_ = s_.Box(2);
    numberTo_ = s_.Box(3);
    const std::string start = numberRange_ ? numberFrom_ : s_.Box(0);
    const std::string end = numberRange_ ? numberTo_ : s_.Box(1);
    out_.PrintLine(" 7130  2 9 1532 4811 5911 7011 8111 92111031111410");
    out_.PrintLine("Sales Analysis " + (rep_.empty() ? std::string() : " for " + s_.RepEntry()) + start +
                   " to " + end + ".");
    out_.PrintLine(KindsLine(s_));
    out_.PrintLine(" Code         Description" + std::string(25, ' ') +
                   (invoiceList_
                        ? "Quantity  Amount ex    Nett Ex     G.S.T. Amount inc   Invoice#  Customer "
                        : "Quantity  Amount ex    Nett Ex     G.S.T. Amount inc       Cost    Margin "));
    if (BeginsWithAll(s_.CustomerLabel())) core::MasterRecord.clear();
    if (BeginsWithAll(s_.ProductLabel())) core::WorkRecord.clear();
    chosenCustomer_ = !BeginsWithAll(s_.CustomerLabel());
    customerCode_ = Mid(core::MasterRecord, 2, 6);
    core::ReportFontSize = 7;
    if (numberRange_) {
        core::SelectTag(kInvoice, kInvoice);
    } else {
        core::PeriodFrom = core::DateToKey(s_.Box(0));
        core::PeriodTo = core::DateToKey(s_.Box(1));
        core::SelectTag(kInvoice, kInvoiceDateTag);
        for (const std::string& line :
             core::PurgedPeriodLines({core::PurgedDocuments::Customer}, core::PeriodFrom))
            out_.PrintLine(line);
    }
    Tab("Code\tDescription\tQuantity\tAmount ex\tNett Ex\tG.S.T\tAmount inc\tCost\tMargin");

    const bool chosenProduct = !BeginsWithAll(s_.ProductLabel());
    const std::string group = !chosenProduct && s_.GroupIndex() > 0 ? s_.GroupEntry().substr(0, 4) : "";
    core::SelectTag(kProduct,
                    chosenProduct || (group.empty() && s_.ProductCodeOrder()) ? kProduct : kProductGroupTag);
    table::Data4* products = core::Slot(kProduct);
    ReadInvoices();
    if (!chosenProduct) ReadEveryLine();
    // Whether an invoice passes the filter does not depend on the product: tested once a run, not
    // once for every product.
    counted_.reserve(invoices_.size());
    customerAt_.assign(invoices_.size(), nullptr);
    for (const InvoiceHeader& invoice : invoices_) {
        std::string_view customerCode;
        counted_.push_back(Passes(invoice, customerCode) ? customerCode : std::string_view());
    }
    int rc = chosenProduct    ? table::d4seek(products, Mid(core::WorkRecord, 6, 9))
             : !group.empty() ? table::d4seek(products, group)
                              : table::d4top(products);
    for (; core::Positioned(rc); rc = table::d4skip(products, 1)) {
        const std::string product = core::GetRecord(kProduct);
        if (chosenProduct && product != core::WorkRecord) break;
        if (!group.empty() && Mid(product, 2, 4) != group) break;
        Amounts own;
        const double unitCost = core::FieldVal8(product, 137);
        const std::string code = Mid(product, 6, 9);
        const std::string description = core::PadRight(Mid(product, 15, 32), 32);
        s_.Progress(Mid(product, 15, 32));
        if (core::Busy == -1) {
            out_.PrintLine(kTerminated);
            break;
        }
        const ProductSales sales = SalesOf(code);
        auto listLine = [&](size_t place) {
            const CustomerFacts*& customer = customerAt_[place];
            if (!customer) customer = &Customer(counted_[place]);
            line_.assign(" ").append(code).append("    ").append(description).append(" ");
            AppendSoldColumns(line_, own);
            line_.append("  ").append(invoices_[place].number()).append(" ").append(customer->listed);
            out_.PrintLine(line_);
        };
        if (invoiceList_ && s_.Check(10) == 1) {
            // A line for every invoice that passes, sold or not.
            auto sold = sales.begin();
            for (size_t place = 0; place < invoices_.size(); ++place) {
                if (counted_[place].empty()) continue;
                own = {};
                while (sold != sales.end() && sold->first < place)
                    ++sold;
                if (sold != sales.end() && sold->first == place) AddLines(sold->second, invoices_[place], own);
                listLine(place);
                totals_.Add(own);
            }
            continue;
        }
        // Only the invoices with lines of the product add anything, in list order; an invoice met
        // twice under the tag counts with its first lines.
        size_t last = invoices_.size();
        for (const auto& [place, lines] : sales) {
            if (place == last) continue;
            last = place;
            if (counted_[place].empty()) continue;
            if (invoiceList_) own = {};
            AddLines(lines, invoices_[place], own);
            if (!invoiceList_) continue;
            if (own.q > 0.1) listLine(place);
            totals_.Add(own);
        }
        if (invoiceList_) continue;
        own.c = own.q * unitCost;
        if (own.q > 0.1 || s_.Check(10) == 1) {
            out_.PrintLine(" " + code + "    " + description + " " + SoldColumns(own) + CostColumns(own));
            Tab(code + "\t" + description + TabAmounts(own, "\t", ""));
        }
        totals_.Add(own);
    }

    out_.PrintLine("# 1" + std::string(135, '_'));
    Tab(std::string(135, '_'));
    out_.PrintLine(std::string(47, ' ') + SoldColumns(totals_) + (invoiceList_ ? "" : CostColumns(totals_)));
    Tab("\t\t" + TabAmounts(totals_, "", "\t"));
    if (flatDiscount_)
        out_.PrintLine("# 5At least one invoice in this report has a flat discount which is not applicable "
                       "to a specific product.");
}

bool SalesAnalysisRun::Passes(const InvoiceHeader& invoice, std::string_view& customerCode) {
    if (invoice.kind < 0 || invoice.kind > 2 || s_.Check(invoice.kind + 1) != 1) return false;
    if ((invoice.state == '1' && s_.Check(4) != 1) || (invoice.state == '0' && s_.Check(8) != 1))
        return false;
    if (!rep_.empty() && invoice.rep() != rep_) return false;
    if ((invoice.trade == '0' && s_.Check(5) != 1) || (invoice.trade == '1' && s_.Check(6) != 1))
        return false;
    if (s_.Check(9) == 1 && !invoice.job) return false;
    customerCode = s_.Check(7) == 1 && !IsBlank(invoice.branch()) ? invoice.branch() : invoice.customer();
    if (chosenCustomer_) return customerCode == customerCode_;
    if (s_.TypeSelected(0)) return true;
    const CustomerFacts& customer = Customer(customerCode);
    if (customer.blank) return false;
    const int type = customer.type;
    return type >= 1 && type <= 99 && type < s_.TypeCount() && s_.TypeSelected(type);
}

const SalesAnalysisRun::CustomerFacts& SalesAnalysisRun::Customer(std::string_view code) {
    auto [found, first] = customers_.try_emplace(Packed(code));
    if (first) {
        const std::string& record = soughtCustomers_.Find(std::string(code));
        found->second.blank = IsBlank(record);
        found->second.type = core::ParseInt(Mid(record, 281, 2));
        found->second.listed = Mid(record, 8, 10);
    }
    return found->second;
}

void SalesAnalysisRun::ReadInvoices() {
    table::Data4* table = core::Slot(kInvoice);
    if (table) invoices_.reserve(static_cast<size_t>(std::max(table::d4recCount(table), 0L)));
    for (int rc = table::d4seek(table, numberRange_ ? numberFrom_ : core::PeriodFrom); core::Positioned(rc);
         rc = table::d4skip(table, 1)) {
        InvoiceHeader invoice(table::d4recordLow(table));
        if (numberRange_ ? invoice.number() > numberTo_ : invoice.date() > core::PeriodTo) break;
        const size_t place = invoices_.size();
        samePlace_.push_back(kNoPlace);
        const auto [at, first] = places_.try_emplace(Packed(invoice.number()), place, place);
        if (!first) {
            samePlace_[at->second.second] = place;
            at->second.second = place;
        }
        invoices_.push_back(std::move(invoice));
    }
}

void SalesAnalysisRun::ReadEveryLine() {
    // The tag orders a product's lines by invoice number, equal ones in record order.
    linesByProduct_.emplace(kInvprod);
}

ProductSales SalesAnalysisRun::SalesOf(const std::string& code) {
    soughtLines_.clear();
    soughtViews_.clear();
    if (linesByProduct_ && linesByProduct_->held()) {
        const core::HeldTag& held = *linesByProduct_;
        for (std::size_t at = held.Seek(code); at < held.size() && held.Record(at).substr(9, 9) == code; ++at)
            soughtViews_.push_back(held.Record(at));
    } else {
        table::Data4* table = core::Slot(kInvprod);
        for (int rc = table::d4seek(table, code); core::Positioned(rc); rc = table::d4skip(table, 1)) {
            std::string line = core::GetRecord(kInvprod);
            if (Mid(line, 10, 9) != code) break;
            soughtLines_.push_back(std::move(line));
        }
        soughtViews_.assign(soughtLines_.begin(), soughtLines_.end());
    }
    const std::span<const std::string_view> lines = soughtViews_;
    // The lines of one invoice stand together under the tag, in their stored order.
    ProductSales sales;
    for (size_t first = 0; first < lines.size();) {
        const std::string_view number = lines[first].substr(1, 8);
        size_t end = first + 1;
        while (end < lines.size() && lines[end].substr(1, 8) == number)
            ++end;
        if (const auto found = places_.find(Packed(number)); found != places_.end())
            for (size_t place = found->second.first; place != kNoPlace; place = samePlace_[place])
                sales.push_back({place, lines.subspan(first, end - first)});
        first = end;
    }
    std::sort(sales.begin(), sales.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    return sales;
}

void SalesAnalysisRun::AddLines(std::span<const std::string_view> lines, const InvoiceHeader& invoice,
                                Amounts& amounts) {
    const bool percent = invoice.discount().find('%') != std::string_view::npos;
    for (std::string_view line : lines) {
        core::GetGstRate(invoice.date());
        const double q = core::NumericValue(Mid(line, 19, 4));
        const double a = q * core::FieldVal8(line, 25);
        double d = 0;
        if (percent)
            d = core::AmountOrPercent(invoice.discount(), a);
        else if (core::NumericValue(invoice.discount()) != 0)
            flatDiscount_ = true;
        amounts.q += q;
        amounts.a += a;
        amounts.g += (a - d) * core::GstRate;
        amounts.d += d;
    }
}

} // namespace

void OpenSalesAnalysisTables() {
    struct Opened {
        const char* name;
        int slot;
        const char* tag;
    };
    static constexpr Opened kTables[] = {
        {"customer", kCustomer, "CODE"}, {"Product", kProduct, "CODE"},     {"Invoice", kInvoice, "INVNUM"},
        {"Invprod", kInvprod, "PROD"},   {"ProdGrp", kProdGrp, "GROUPNUM"}, {"reps", kReps, "CODE"},
    };
    for (const Opened& t : kTables) {
        core::OpenTable(t.name, t.slot, t.tag, t.slot);
        if (!core::Slot(t.slot)) return; // the program has ended
    }
    if (!core::TakeTag(kCustomer, "SEARCHKEY", kSearchKeyTag)) return;
    if (!core::TakeTag(kProduct, "GROUP", kProductGroupTag)) return;
    core::TakeTag(kInvoice, "DATE", kInvoiceDateTag);
}

void WriteSalesAnalysis(SalesAnalysisSelection& selection, core::ReportWriter& out, core::TabExport* tab) {
    SalesAnalysisRun run(selection, out, tab);
    run.Run();
}

std::string ActivateSalesAnalysis(SalesAnalysisSelection& selection, int n) {
    if (core::Busy != 0) return {};
    const std::string message = core::CopyAutoReport(n == 1 ? "11" : "12", kSalesAnalysisReport);
    selection.FocusDisplay();
    return message;
}

} // namespace ledger
