// The scale folder's documents, planned from the seed and then stored by the programs' saves in
// one session: financial year by financial year (jobs and quotes, invoices, receipts, purchase
// orders, supplier invoices), each save with the clock on its document's date, and the ledger
// rolled over at each year's end as the programs roll it at the first start of July.
#include "scale_folder.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>

#include "core/dates.h"
#include "core/formats.h"
#include "core/ledger_posting.h"
#include "core/run_state.h"
#include "core/stored_invoice_totals.h"
#include "core/table_access.h"
#include "core/update_lock.h"
#include "data_folder.h"
#include "demo_invoices.h"
#include "demo_job_saves.h"
#include "demo_run_state.h"
#include "main/jobs/temp_task_file.h"
#include "main/purchasing/invoice_save.h"
#include "main/purchasing/order_lines.h"
#include "main/purchasing/order_save.h"
#include "main/receivables/receipt_save.h"
#include "main/sales/invoice_slots.h"
#include "platform/table/file_io.h"
#include "records/quote.h"
#include "scale_rows.h"
#include "supervisor/balance_runs.h"

namespace tools {
namespace {

using scale::Masters;
using scale::ProductKind;
using scale::Random;

// Days since 1970-01-01 of a civil date, and back (proleptic Gregorian).
long DaysFromCivil(long y, long m, long d) {
    // The year is taken to start in March, so January and February belong to the year before and a
    // leap day is the last day of its year. 2026-02-10 is counted as in 2025.
    y -= m <= 2;
    // Division truncates toward zero, so a negative year is shifted first to land in the right
    // block of 400 years.
    const long era = (y >= 0 ? y : y - 399) / 400;
    const long yoe = y - era * 400;
    // The month term gives the days before a month counted from March: April is month 1 and (153 +
    // 2) / 5 = 31, March's length.
    const long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // A block of 400 years has 146097 days, and 719468 moves the origin from 0000-03-01 to the
    // epoch. For 1970-01-01 the era is 4 and the day in it 135080: 584388 + 135080 - 719468 = 0.
    return era * 146097 + doe - 719468;
}

// Undoes DaysFromCivil step by step and writes the date as YYYYMMDD, the form in which text order
// is date order and in which the saves get most of their dates.
std::string DateOfDay(long z) {
    z += 719468;
    const long era = (z >= 0 ? z : z - 146096) / 146097;
    const long doe = z - era * 146097;
    // The leap days are taken out before the division by 365; without that the last days of a long
    // era would run over into the next year.
    const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long mp = (5 * doy + 2) / 153;
    const long d = doy - (153 * mp + 2) / 5 + 1;
    const long m = mp + (mp < 10 ? 3 : -9);
    const long y = yoe + era * 400 + (m <= 2);
    char text[80];
    std::snprintf(text, sizeof text, "%04ld%02ld%02ld", y, m, d);
    return text;
}

// Five years of trading up to the middle of December 2026.
const long kFirstDay = DaysFromCivil(2021, 12, 16);
// Both ends are trading dates that can be drawn. They fall in the financial years 2021 and 2026,
// so the folder touches six financial years although it spans five years of time. AddSetUp writes
// this same last day into schedule.dat as text, so the two move together.
const long kLastDay = DaysFromCivil(2026, 12, 15);

// A trading day (Monday to Saturday) of the five years.
long TradingDay(Random& random) {
    // The added 1 lets the last day itself be drawn.
    long day = kFirstDay + random.below(kLastDay - kFirstDay + 1);
    // Day 0 was a Thursday, so day 3, 1970-01-04, is a Sunday and 3 + 4 divides by 7. A Sunday
    // moves on to Monday; the step back keeps a last day that is a Sunday from leaving the range.
    if ((day + 4) % 7 == 0) day = day < kLastDay ? day + 1 : day - 1; // a Sunday
    return day;
}

// The financial year (its July's year) of a day.
long FinancialYearOf(long day) {
    // Financial years start on 1 July: 2026-06-30 gives 2025 and 2026-07-01 gives 2026. The Saver
    // picks each year's documents by this number.
    const std::string date = DateOfDay(day);
    const long year = std::stol(date.substr(0, 4));
    return std::stol(date.substr(4, 2)) >= 7 ? year : year - 1;
}

// A line of any document. The product is an index into Masters::products, not a code; the price is
// a shop price on invoices, the product's cost on purchases, and left at 0 on quotes.
struct Line {
    long product = 0;
    long quantity = 1;
    double price = 0;
};

// The customer is an index into Masters::customers. The number stays empty until JobsAndQuotes has
// saved the job, and the job's invoice can be saved only after that.
struct JobPlan {
    long day = 0;
    long customer = 0;
    std::vector<std::string> tasks;
    std::string number; // as its save drew it
};

// The job is an index into Plan::jobs, or -1 for a sale without framing. The total is 0 until
// Invoices has stored the document, and Receipts pays exactly that stored amount.
struct InvoicePlan {
    long day = 0;
    long customer = -1; // -1: the cash customer
    long job = -1;
    bool unfinished = false;
    std::vector<Line> lines;
    double total = 0; // with GST, as saved
};

// A quote's lines carry products and quantities; the price is left for the save to find.
struct QuotePlan {
    long day = 0;
    long customer = 0;
    char kind = records::kTrueQuote;
    std::vector<Line> lines;
};

// The invoice is an index into Plan::invoices, through which the receipt finds its customer and
// amount.
struct ReceiptPlan {
    long day = 0;
    long invoice = 0;
};

// The number is filled in by Orders and read by SupplierInvoices, possibly in a later financial
// year.
struct OrderPlan {
    long day = 0;
    long supplier = 0;
    std::vector<Line> lines;
    std::string number;
};

// The order is an index into Plan::orders, or -1 for a purchase without one. With an order, the
// lines are a copy of all the order's lines.
struct SupplierInvoicePlan {
    long day = 0;
    long supplier = 0;
    long order = -1;
    std::vector<Line> lines;
    bool freight = false;
};

// The documents refer to each other by position, so jobs, invoices and orders must keep their
// order once something points at them. Receipts and supplier invoices may be sorted afterwards
// because nothing points at those.
struct Plan {
    std::vector<JobPlan> jobs;
    std::vector<InvoicePlan> invoices;
    std::vector<QuotePlan> quotes;
    std::vector<ReceiptPlan> receipts;
    std::vector<OrderPlan> orders;
    std::vector<SupplierInvoicePlan> supplierInvoices;
    long tasks = 0;
};

// Draws all the days first and sorts them, so that the documents planned from them come out in
// date order without being moved later.
std::vector<long> SortedDays(long count, Random& random) {
    std::vector<long> days(static_cast<size_t>(count));
    for (long& d : days) d = TradingDay(random);
    std::sort(days.begin(), days.end());
    return days;
}

// A shop price: the cost with a markup of 60 to 150 %, to 5 cents.
double PriceOf(const scale::Product& p, Random& random) {
    // Multiplying by 20 before rounding makes the steps 5 cents: a cost of 4.37 at the lowest
    // markup is 6.992, times 20 is 139.84, rounded 140, giving 7.00.
    return std::round(p.cost * (1.6 + random.unit() * 0.9) * 20) / 20;
}

// Mouldings are stocked by the metre, hence their larger quantities. The braces fix the order of
// the two draws, quantity and then price; a change of that order would give the same seed another
// folder.
Line SoldLine(const Masters& m, Random& random) {
    const long product = random.skewed(static_cast<long>(m.products.size()));
    const scale::Product& p = m.products[static_cast<size_t>(product)];
    return {product, p.kind == ProductKind::Moulding ? random.between(2, 24) : random.between(1, 6), PriceOf(p, random)};
}

// Draws a position in the kind's own list, which holds indexes into the products. The list must
// not be empty: with at least 10 groups and 40 products, the first ten products already cover
// every kind.
const std::string& CodeOfKind(const Masters& m, ProductKind kind, Random& random) {
    const auto& of = m.productsOf[static_cast<size_t>(kind)];
    return m.products[static_cast<size_t>(of[static_cast<size_t>(random.below(static_cast<long>(of.size())))])].code;
}

// Draws one framing task and returns it as record text. A moulding and a backing are always
// chosen, while a mat comes on 7 tasks in 10, glass on 85 in 100 and a special on one in five.
std::string TaskOf(const Masters& m, Random& random) {
    static const std::vector<std::string> kWhat = {"Photo",     "Certificate", "Watercolour", "Oil painting",
                                                   "Print",     "Poster",      "Jersey",      "Mirror",
                                                   "Tapestry",  "Diploma",     "Map",         "Wedding photo"};
    static const std::vector<std::string> kSpecials = {"G01", "M01", "B01", "S01", "X01"};
    FramingTask t;
    t.description = random.pick(kWhat) + ", " + (random.chance(0.5) ? "matted" : "framed");
    t.quantity = random.chance(0.8) ? 1 : static_cast<int>(random.between(2, 4));
    // Sizes move in steps of 10: the width runs from 150 to 1200 and the height from 150 to 1000.
    t.width = static_cast<int>(random.between(15, 120) * 10);
    t.height = static_cast<int>(random.between(15, 100) * 10);
    if (random.chance(0.7)) t.matt = CodeOfKind(m, ProductKind::Matt, random);
    t.moulding = CodeOfKind(m, ProductKind::Moulding, random);
    if (random.chance(0.85)) t.glass = CodeOfKind(m, ProductKind::Glass, random);
    t.backing = CodeOfKind(m, ProductKind::Backing, random);
    if (random.chance(0.2)) t.special = random.pick(kSpecials);
    return FramingTaskRecord(t);
}

// Makes every random choice about the documents before anything is stored. The Saver draws
// nothing, so the plan depends on the seed and counts alone. Adding, dropping or moving a draw
// changes everything drawn after it, and kScaleVersion has to move on with it.
Plan MakePlan(const ScaleCounts& counts, const Masters& m, Random& random) {
    Plan plan;
    const long customers = static_cast<long>(m.customers.size());
    const std::vector<long> invoiceDays = SortedDays(counts.invoices, random);
    for (long i = 0; i < counts.invoices; ++i) {
        InvoicePlan inv;
        inv.day = invoiceDays[static_cast<size_t>(i)];
        // Invoices 0, 3, 6 and so on come from framing jobs, which gives (invoices + 2) / 3 jobs,
        // the count ScaledCounts reports.
        const bool framing = i % 3 == 0;
        // A framing invoice needs a real customer because its job is saved under that customer's
        // search key. One in twenty of the others is a cash sale.
        inv.customer = !framing && random.chance(0.05) ? -1 : random.skewed(customers);
        // Unfinished invoices are found only in the last 14 days, one in five there; no receipt is
        // planned for them.
        inv.unfinished = inv.day > kLastDay - 14 && random.chance(0.2);
        // A framing invoice has its job to charge for, so it may have no product line or one; the
        // others need at least one.
        const long lines = framing ? random.below(2) : random.between(1, 5);
        for (long k = 0; k < lines; ++k) inv.lines.push_back(SoldLine(m, random));
        if (framing) {
            JobPlan job;
            // The job is taken in 0 to 10 days before its invoice, but not before the first day.
            // It can thus fall in the previous financial year, which works because the years are
            // saved in order and the job's number stays in the plan.
            job.day = std::max(kFirstDay, inv.day - random.below(11));
            job.customer = inv.customer;
            const long tasks = random.between(1, 3);
            for (long k = 0; k < tasks; ++k) job.tasks.push_back(TaskOf(m, random));
            plan.tasks += tasks;
            // Taken before the push, the size is the position the job is about to get.
            inv.job = static_cast<long>(plan.jobs.size());
            plan.jobs.push_back(std::move(job));
        }
        plan.invoices.push_back(std::move(inv));
    }
    for (long day : SortedDays(counts.quotes, random)) {
        QuotePlan q;
        q.day = day;
        q.customer = random.skewed(customers);
        const double r = random.unit();
        // One draw shares out the kinds: 60 in 100 true quotes, 15 back orders, 15 awaiting an
        // order and 10 unpaid proformas.
        q.kind = r < 0.6   ? records::kTrueQuote
                 : r < 0.75 ? records::kBackOrderQuote
                 : r < 0.9  ? records::kAwaitingOrderQuote
                            : records::kUnpaidProformaQuote;
        // A quote that commits stock is of the last year, the documents the product status
        // rebuild counts by default: the shop settles its older back orders and proformas.
        if (day < kLastDay - 365) q.kind = records::kTrueQuote;
        const long lines = random.between(1, 4);
        for (long k = 0; k < lines; ++k) {
            // A price is still drawn here and then dropped; leaving the draw out would shift all
            // later ones.
            Line line = SoldLine(m, random);
            line.price = 0; // the price the editor offers
            q.lines.push_back(line);
        }
        plan.quotes.push_back(std::move(q));
    }
    // Receipts pay finished account invoices, each at most once, up to 45 days after them.
    std::vector<bool> paid(plan.invoices.size(), false);
    // ScaledCounts holds the receipts to half the invoices at most, so that random tries keep
    // finding unpaid ones. A receipt that finds none in 1000 tries is left out, and the plan then
    // has fewer receipts than the count.
    for (long r = 0; r < counts.receipts; ++r) {
        for (int tries = 0; tries < 1000; ++tries) {
            const long i = random.below(counts.invoices);
            const InvoicePlan& inv = plan.invoices[static_cast<size_t>(i)];
            if (paid[static_cast<size_t>(i)] || inv.customer < 0 || inv.unfinished) continue;
            paid[static_cast<size_t>(i)] = true;
            // A payment that would fall after the last day is moved back to it, so no document is
            // dated beyond the folder's end.
            plan.receipts.push_back({std::min(kLastDay, inv.day + random.below(46)), i});
            break;
        }
    }
    // The saves must run in date order. A stable sort also settles the order within a day, which
    // std::sort would leave to the library, and the same seed would then not give the same folder
    // everywhere.
    std::stable_sort(plan.receipts.begin(), plan.receipts.end(),
                     [](const ReceiptPlan& a, const ReceiptPlan& b) { return a.day < b.day; });

    const long suppliers = static_cast<long>(m.suppliers.size());
    // Picks 1 to 4 lines at cost from the products this supplier supplies. A supplier without any
    // gets products from the whole list, since there would be nothing to draw from in its own.
    auto boughtLines = [&](long supplier) {
        std::vector<Line> lines;
        const auto& supplied = m.supplied[static_cast<size_t>(supplier)];
        const long count = random.between(1, 4);
        for (long k = 0; k < count; ++k) {
            const long product = supplied.empty() ? random.below(static_cast<long>(m.products.size()))
                                                  : supplied[static_cast<size_t>(random.below(static_cast<long>(supplied.size())))];
            lines.push_back({product, random.between(5, 60), m.products[static_cast<size_t>(product)].cost});
        }
        return lines;
    };
    for (long day : SortedDays(counts.orders, random)) {
        OrderPlan o;
        o.day = day;
        o.supplier = random.skewed(suppliers);
        o.lines = boughtLines(o.supplier);
        plan.orders.push_back(std::move(o));
    }
    // Nine orders in ten arrive with their invoice 3 to 30 days later, and every order of more
    // than a year before the last day: an order still open stands in the year the product status
    // rebuild counts by default. The other supplier invoices come without an order.
    for (long o = 0; o < counts.orders && static_cast<long>(plan.supplierInvoices.size()) < counts.supplierInvoices; ++o) {
        // The reference stays valid through the loop because only the supplier invoices grow here,
        // not the orders.
        const OrderPlan& order = plan.orders[static_cast<size_t>(o)];
        const long day = order.day + random.between(3, 30);
        // The chance comes first so that it is drawn for every order, old or new, and the age of
        // an order does not shift the later draws.
        const bool arrives = random.chance(0.9) || order.day <= kLastDay - 365;
        // An order whose goods would arrive after the last day stays open, like the one in ten
        // that does not arrive.
        if (!arrives || day > kLastDay) continue;
        // The order's lines are copied whole, so a delivery is complete and its invoice repeats
        // the ordered quantities and costs.
        plan.supplierInvoices.push_back({day, order.supplier, o, order.lines, random.chance(0.3)});
    }
    // Makes up the wanted count, however many orders stayed open above.
    while (static_cast<long>(plan.supplierInvoices.size()) < counts.supplierInvoices) {
        const long supplier = random.skewed(suppliers);
        plan.supplierInvoices.push_back({TradingDay(random), supplier, -1, boughtLines(supplier), random.chance(0.5)});
    }
    // The invoices made without an order were appended at the end and have to be merged in by
    // date. The order indexes inside them stay right, as the orders do not move.
    std::stable_sort(plan.supplierInvoices.begin(), plan.supplierInvoices.end(),
                     [](const SupplierInvoicePlan& a, const SupplierInvoicePlan& b) { return a.day < b.day; });
    return plan;
}

// The clock and the month of a document of `day`.
void ClockOn(long day) {
    // The clock and the two values kept from it have to change together, or a save would mix two
    // dates. The month is counted as year * 12 + month, so December 2026 is 24324, on the same
    // scale as FirstOpenMonth.
    const std::string date = DateOfDay(day);
    core::SetClockForTesting(date);
    core::Today = date;
    core::TodayMonthIndex = static_cast<std::int32_t>(std::stol(date.substr(0, 4)) * 12 + std::stol(date.substr(4, 2)));
}

// The periods as start-up sets them in the financial year from July `year`.
void FinancialYear(long year) {
    // For 2026 the year starts on 20260701, the previous one and the earliest open date are
    // 20250701, and the first open month is 2026 * 12 + 7 = 24319. It has to run before the year's
    // first save.
    core::FinYearStart = std::to_string(year) + "0701";
    core::PrevFinYearStart = std::to_string(year - 1) + "0701";
    core::EarliestOpenDate = core::PrevFinYearStart;
    core::FirstOpenMonth = static_cast<std::int32_t>(year * 12 + 7);
}

// Stores the plan one financial year at a time and writes the drawn numbers and stored totals back
// into it for the documents that follow. Each step returns an empty text on success and otherwise
// the first error, at which the whole run stops.
class Saver {
  public:
    // Everything is held by reference and must outlive the Saver. The shown string is the one
    // given to StartDemoSaves, so a message put there during a save can be noticed here.
    Saver(const Masters& m, Plan& plan, std::string& shown, const std::function<void(const std::string&)>& progress)
        : m_(m), plan_(plan), shown_(shown), progress_(progress) {}

    // Every document of the financial year from July `year`.
    std::string Year(long year) {
        // The order of the steps matters: an invoice needs its job's number and worksheet, a
        // receipt its invoice's stored total, and a supplier invoice its order's number. A step
        // runs only when those before it succeeded.
        FinancialYear(year);
        std::string error = JobsAndQuotes(year);
        if (error.empty()) error = Invoices(year);
        if (error.empty()) error = Receipts(year);
        if (error.empty()) error = Orders(year);
        if (error.empty()) error = SupplierInvoices(year);
        // The tables are closed after a failure too, and before the ledger is rolled over.
        core::CloseAllTables();
        return error;
    }
    long saves() const { return saves_; }

  private:
    // Works for any planned document with a day.
    template <class Doc> bool InYear(const Doc& d, long year) const { return FinancialYearOf(d.day) == year; }

    // A save fails when it returns an error or when a message was shown, even if it reported
    // success. Nothing clears the shown text here, since the first one ends the run. The count
    // includes the failed save.
    std::string Checked(std::string error, const std::string& what) {
        if (error.empty() && !shown_.empty()) error = shown_;
        ++saves_;
        return error.empty() ? error : what + ": " + error;
    }

    std::string JobsAndQuotes(long year) {
        // Each step opens its own tables, some under the same slot numbers as another step, so the
        // last step's tables have to be closed first.
        core::CloseAllTables();
        if (!OpenJobSaveTables(shown_)) return "cannot open the tables of the jobs and quotes";
        // By date, jobs before quotes on a day: the job counter draws in that order.
        struct Save {
            long day;
            long job;
            long quote;
        };
        // One list for both kinds of document: the index that does not apply is -1.
        std::vector<Save> saves;
        for (size_t j = 0; j < plan_.jobs.size(); ++j)
            if (InYear(plan_.jobs[j], year)) saves.push_back({plan_.jobs[j].day, static_cast<long>(j), -1});
        for (size_t q = 0; q < plan_.quotes.size(); ++q)
            if (InYear(plan_.quotes[q], year)) saves.push_back({plan_.quotes[q].day, -1, static_cast<long>(q)});
        // The jobs were added first and a stable sort keeps them ahead of the quotes of the same
        // day.
        std::stable_sort(saves.begin(), saves.end(), [](const Save& a, const Save& b) { return a.day < b.day; });
        for (const Save& s : saves) {
            ClockOn(s.day);
            if (s.job >= 0) {
                JobPlan& j = plan_.jobs[static_cast<size_t>(s.job)];
                // The job's second date is a week after its first.
                DemoJob job{"", m_.customers[static_cast<size_t>(j.customer)].searchKey, DateOfDay(j.day),
                            DateOfDay(j.day + 7), j.tasks};
                std::string error = Checked(SaveEnteredJob(job), "job of " + job.date);
                if (!error.empty()) return error;
                // The number is read straight after the save, before the next job replaces it.
                j.number = jobs::JobNumber;
            } else {
                const QuotePlan& q = plan_.quotes[static_cast<size_t>(s.quote)];
                DemoQuote quote;
                quote.date = DateOfDay(q.day);
                quote.customer = m_.customers[static_cast<size_t>(q.customer)].code;
                quote.kind = q.kind;
                quote.reference = "Quote for counter enquiry";
                // The price is passed empty, which leaves it to the save.
                for (const Line& l : q.lines)
                    quote.products.push_back({m_.products[static_cast<size_t>(l.product)].code, std::to_string(l.quantity), ""});
                std::string error = Checked(SaveEnteredQuote(quote), "quote of " + quote.date);
                if (!error.empty()) return error;
            }
        }
        // The day's jobs go on a worksheet at the end of the day: a job is invoiced finished only
        // once it is on one.
        std::vector<DemoWorksheet> worksheets;
        // No planned day is -1, so the first job starts a worksheet. The saves are in date order,
        // so a change of day is enough: jobs on days 10, 10 and 12 make two worksheets, of two
        // jobs and one.
        long day = -1;
        for (const Save& s : saves) {
            if (s.job < 0) continue;
            if (s.day != day) worksheets.push_back({});
            day = s.day;
            worksheets.back().jobs.push_back(plan_.jobs[static_cast<size_t>(s.job)].number);
        }
        // All the year's worksheets count as one save. They have to be run before Invoices.
        std::string error = Checked(RunEnteredWorksheets(worksheets), "worksheets");
        if (!error.empty()) return error;
        Told("jobs and quotes", saves.size(), year);
        return {};
    }

    // The plan already holds the invoices by date, so walking through it once per year keeps the
    // order without a sort.
    std::string Invoices(long year) {
        core::CloseAllTables();
        if (!sales::invoice_slots::OpenInvoiceTables()) return "cannot open the tables of the invoices";
        size_t count = 0;
        for (InvoicePlan& inv : plan_.invoices) {
            if (!InYear(inv, year)) continue;
            ClockOn(inv.day);
            DemoInvoice d;
            d.date = DateOfDay(inv.day);
            // This is the code of the Cash Sale row that AddCustomers writes; that row is not in
            // the customer list, hence the separate case.
            d.customer = inv.customer < 0 ? "$$$$$$" : m_.customers[static_cast<size_t>(inv.customer)].code;
            d.unfinished = inv.unfinished;
            if (inv.job >= 0) {
                // The job is dated no later than its invoice, so its number was filled in this
                // year or an earlier one. Going through a number drops the leading zeros in the
                // reference: 00000012 reads as Framing job 12.
                d.job = plan_.jobs[static_cast<size_t>(inv.job)].number;
                d.reference = "Framing job " + std::to_string(std::stol(d.job));
            } else {
                d.reference = inv.customer < 0 ? "Counter sale" : "Stock order";
            }
            for (const Line& l : inv.lines)
                d.lines.push_back({m_.products[static_cast<size_t>(l.product)].code, std::to_string(l.quantity),
                                   core::FormatMoney(l.price, 8)});
            std::string header;
            std::string error = Checked(SaveEnteredInvoice(d, shown_, header), "invoice of " + d.date);
            if (!error.empty()) return error;
            // The total is read from the header as stored, not added up from the planned lines,
            // which do not contain the framing job's charge.
            const core::StoredDocumentTotals t = core::StoredInvoiceTotals(header);
            inv.total = t.nett + t.gst;
            ++count;
        }
        Told("invoices", count, year);
        return {};
    }

    // Pays each planned invoice in full, with the amount its save left in the plan.
    std::string Receipts(long year) {
        core::CloseAllTables();
        core::OpenTable("customer", 1, "CODE", 1);
        core::OpenTable("receipt", 3, "CODE", 3);
        core::OpenTable("genled", 15, "CODE", 15);
        if (!core::TakeTag(1, "SEARCHKEY", 21) || !core::TakeTag(3, "RECEIPTNUM", 23))
            return "cannot open the tables of the receipts";
        static const char* kDetails[] = {"Payment, thank you", "Counter payment", "Direct deposit", "Payment on account"};
        size_t count = 0;
        for (const ReceiptPlan& r : plan_.receipts) {
            if (!InYear(r, year)) continue;
            // A receipt is dated on or after its invoice, so the invoice has been stored by now.
            const InvoicePlan& inv = plan_.invoices[static_cast<size_t>(r.invoice)];
            // An invoice that came to nothing has nothing to pay; its receipt is skipped and not
            // counted.
            if (inv.total <= 0) continue;
            ClockOn(r.day);
            receivables::ReceiptEntry e;
            e.searchKey = m_.customers[static_cast<size_t>(inv.customer)].searchKey;
            // The entry takes its date in display form, unlike the YYYYMMDD dates of the orders.
            e.date = core::DateToDisplay(DateOfDay(r.day));
            // The whole amount goes into the fourth place and the other three stay empty.
            // Formatting pads it to ten characters, so it is trimmed.
            e.amounts = {"", "", "", core::Trim(core::FormatMoney(inv.total, 10))};
            // Text and type follow from the invoice's position, without a random draw: invoice 6
            // gives 6 % 4 = 2, Direct deposit, and being even, type 0.
            e.details = kDetails[r.invoice % 4];
            e.type = r.invoice % 2 == 0 ? 0 : 4;
            const receivables::ReceiptSaveResult saved = receivables::SaveReceipt(e);
            std::string error = Checked(saved.saved ? "" : saved.message, "receipt of " + e.date);
            if (!error.empty()) return error;
            ++count;
        }
        Told("receipts", count, year);
        return {};
    }

    // Turns planned lines into the text lines that orders and supplier invoices share. The last
    // amount is a tenth of the unit price, rounded to cents: for 12.34, round(123.4) / 100 = 1.23.
    std::vector<std::string> OrderLines(const std::vector<Line>& lines) const {
        std::vector<std::string> out;
        for (const Line& l : lines) {
            const scale::Product& p = m_.products[static_cast<size_t>(l.product)];
            out.push_back(purchasing::BuildOrderProductLine(p.code, p.description, static_cast<double>(l.quantity),
                                                            l.price, std::round(l.price * 10) / 100));
        }
        return out;
    }

    std::string Orders(long year) {
        core::CloseAllTables();
        core::OpenTable("Supplier", 1, "CODE", 1);
        core::OpenTable("Product", 2, "CODE", 2);
        core::OpenTable("Sorder", 4, "ORDERNUM", 4);
        core::OpenTable("Sordprod", 6, "ORDNUM", 6);
        core::OpenTable("Sordserv", 7, "ORDNUM", 7);
        if (!core::TakeTag(1, "SEARCHKEY", 21) || !core::TakeTag(4, "FINDATE", 14))
            return "cannot open the tables of the purchase orders";
        size_t count = 0;
        for (OrderPlan& o : plan_.orders) {
            if (!InYear(o, year)) continue;
            ClockOn(o.day);
            purchasing::OrderEntry e;
            e.orderBox = "00000000";
            e.supplierCode = m_.suppliers[static_cast<size_t>(o.supplier)].code;
            e.documentDate = DateOfDay(o.day);
            // The due date is two weeks after the order.
            e.dueBox = core::DateToDisplay(DateOfDay(o.day + 14));
            e.productLines = OrderLines(o.lines);
            const purchasing::OrderResult saved = purchasing::SavePurchaseOrder(e);
            std::string error = Checked(saved.done ? "" : saved.message, "purchase order of " + e.documentDate);
            if (!error.empty()) return error;
            // Kept for the supplier invoice, which names the order by this number.
            o.number = saved.number;
            ++count;
        }
        Told("purchase orders", count, year);
        return {};
    }

    std::string SupplierInvoices(long year) {
        core::CloseAllTables();
        if (!purchasing::OpenSupplierInvoiceTables()) return "cannot open the tables of the supplier invoices";
        size_t count = 0;
        for (const SupplierInvoicePlan& s : plan_.supplierInvoices) {
            if (!InYear(s, year)) continue;
            ClockOn(s.day);
            purchasing::SupplierInvoiceEntry e;
            // The counter belongs to the Saver and runs on through all the years, so no number
            // comes twice. The first is S0000001.
            e.numberBox = "S" + core::ZeroPad(std::to_string(++supplierInvoiceNumber_), 7);
            e.supplierCode = m_.suppliers[static_cast<size_t>(s.supplier)].code;
            e.documentDate = DateOfDay(s.day);
            e.productLines = OrderLines(s.lines);
            // The order was dated at least three days earlier and so has its number. All of its
            // lines are marked as taken, since the plan copied them whole.
            if (s.order >= 0) {
                e.selectedOrder = plan_.orders[static_cast<size_t>(s.order)].number;
                e.takenProductCount = static_cast<int>(s.lines.size());
                e.detail = "Order " + e.selectedOrder;
            } else {
                e.detail = "Stock purchase";
            }
            if (s.freight) e.serviceLines = {purchasing::BuildOrderServiceLine("Freight to the workshop", "1", "6160", 40, 4)};
            // The totals are worked out after the freight line is in, so that the entry's totals
            // agree with its lines.
            const purchasing::LineTotals t = purchasing::TotalsOfLines(e.productLines, e.serviceLines);
            e.totalEx = core::FormatMoney(t.Ex(), 8);
            e.totalInc = core::FormatMoney(t.Inc(), 8);
            // No one is there to answer, so any question the save asks gets a no.
            const purchasing::SupplierInvoiceResult r =
                purchasing::SaveSupplierInvoice(e, NoToEveryQuestion());
            std::string error = Checked(r.done ? "" : r.message, "supplier invoice of " + e.documentDate);
            if (!error.empty()) return error;
            ++count;
        }
        Told("supplier invoices", count, year);
        return {};
    }

    // Reports the table calls made since the last report, divided by the documents saved. The
    // worksheets' calls are thus spread over the jobs and quotes. The year 2021 is written as
    // 2021-22.
    void Told(const char* what, size_t count, long year) {
        const table::IoCallCounts calls = table::IoCalls();
        const double made = static_cast<double>((calls - calls_).Total());
        // Moved on before the early return, so that the calls of a step with nothing to report are
        // not charged to the next.
        calls_ = calls;
        if (!progress_ || count == 0) return;
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
        char at[80];
        std::snprintf(at, sizeof at, "%7.1f s  %6.1f calls a save  ", seconds, made / static_cast<double>(count));
        progress_(at + std::to_string(count) + " " + what + " of " + std::to_string(year) + "-" +
                  std::to_string((year + 1) % 100));
    }

    const Masters& m_;
    Plan& plan_;
    std::string& shown_;
    const std::function<void(const std::string&)>& progress_;
    long saves_ = 0;
    // Counted up before use, so 0 means none has been numbered yet.
    long supplierInvoiceNumber_ = 0;
    const std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
    table::IoCallCounts calls_ = table::IoCalls(); // at the last progress line
};

// The supervisor's balance rebuild run once at the end, as a shop runs it: the saves put every
// amount in the current bucket, the run ages the balances by month against the last day. An
// account listed in its check list has a total its documents do not add up to.
std::string RebuildBalances(long& listed) {
    core::CloseAllTables();
    // The supervisor program holds no task file, GST periods or formulas open.
    if (!jobs::TaskFileName.empty()) jobs::RemoveTaskFile();
    core::CloseAllFiles();
    // The ageing is measured from the clock, which the last save may have left on an earlier day.
    ClockOn(kLastDay);
    // The balance runs belong to another program, so the program kind is changed for them and put
    // back afterwards.
    const core::ProgramKind program = core::RunningProgram;
    core::RunningProgram = core::ProgramKind::Supervisor;
    // The supplier table is in slot 2 here and in slot 1 during the orders, another reason for
    // closing everything first.
    core::OpenTable("customer", 1, "CODE", 1);
    core::OpenTable("Supplier", 2, "CODE", 2);
    supervisor::BalanceRunHooks hooks;
    // Each line for the check list adds one to the caller's count; a listed account is not an
    // error by itself.
    hooks.checkLine = [&listed](const std::string&) { ++listed; };
    std::string error = supervisor::RecomputeCustomerBalances("", true, hooks);
    if (error.empty()) error = supervisor::RecomputeSupplierBalances(hooks);
    core::CloseAllTables();
    core::RunningProgram = program;
    return error.empty() ? error : "balance rebuild: " + error;
}

// At a fraction of 0.01 the 200 groups would be 2, and the floor of 10 is used; the 5000 products
// become 50.
long Scaled(long full, double fraction, long floor) {
    return std::max(floor, static_cast<long>(std::llround(static_cast<double>(full) * fraction)));
}

} // namespace

// At 0.01 this gives 500 customers, 10 groups, 50 products, 20 suppliers and 1000 invoices. The
// floors of 10 groups and 40 products are what MakePlan relies on to find a product of every kind.
ScaleCounts ScaledCounts(double fraction) {
    ScaleCounts c;
    c.customers = Scaled(50000, fraction, 20);
    c.groups = Scaled(200, fraction, 10);
    c.products = Scaled(5000, fraction, 40);
    c.suppliers = Scaled(2000, fraction, 5);
    c.invoices = Scaled(100000, fraction, 12);
    // Every third invoice rounded up, to match the choice in MakePlan: 1000 invoices have 334
    // jobs.
    c.jobs = (c.invoices + 2) / 3;
    c.quotes = Scaled(20000, fraction, 2);
    // Each receipt needs an invoice of its own, and cash and unfinished ones do not qualify, so
    // half the invoices is the limit.
    c.receipts = std::min(Scaled(30000, fraction, 2), c.invoices / 2);
    c.orders = Scaled(10000, fraction, 2);
    c.supplierInvoices = Scaled(10000, fraction, 2);
    return c;
}

// Plans everything in memory, writes the master rows, stores the documents year by year and then
// ages the balances. Each stage needs the one before it, and an error ends the work with its text
// in the result.
ScaleResult MakeScaleFolder(const ScaleOptions& options) {
    const auto started = std::chrono::steady_clock::now();
    ScaleResult result;
    // Written as a negated range so that a fraction that is not a number is refused too.
    if (!(options.fraction > 0 && options.fraction <= 1)) {
        result.error = "the fraction must be above 0 and at most 1";
        return result;
    }
    result.counts = ScaledCounts(options.fraction);
    // One generator serves the master rows and then the plan, so a change in the drawing of
    // customers or products also changes the documents.
    Random random(options.seed);
    const Masters masters = scale::MakeMasters(result.counts, random);
    Plan plan = MakePlan(result.counts, masters, random);
    result.tasks = plan.tasks;
    if (options.progress) options.progress("planned; writing the tables");

    DataFolderOptions folder;
    folder.folder = options.folder;
    folder.overwrite = options.overwrite;
    // The folder options point at the rows without copying them, so the masters have to live until
    // the folder is written.
    folder.rows = &masters.rows;
    const DataFolderResult created = CreateDataFolder(folder);
    if (!created.ok) {
        result.error = created.error;
        return result;
    }
    const std::string prefix = options.folder.back() == '/' ? options.folder : options.folder + "/";

    // Time and calls are measured from here, leaving out the planning and the writing of the
    // master rows.
    const auto savesStarted = std::chrono::steady_clock::now();
    const table::IoCallCounts callsBefore = table::IoCalls();
    {
        // The two keepers are declared first and so destroyed last in this block, after the Saver
        // is gone and the clock has been reset.
        RunStateKept kept;
        TaskStateKept taskState;
        std::string shown;
        StartDemoSaves(prefix, shown);
        // The years run from 2021 to 2026, six passes with five rollovers between them.
        const long firstYear = FinancialYearOf(kFirstDay);
        const long lastYear = FinancialYearOf(kLastDay);
        Saver saver(masters, plan, shown, options.progress);
        try {
            for (long year = firstYear; year <= lastYear && result.error.empty(); ++year) {
                result.error = saver.Year(year);
                // The last year is not rolled over, as it is still running on the last day, and a
                // failed year stops before the rollover.
                if (result.error.empty() && year < lastYear) {
                    // As a desk's start rolls the ledger over: within an update.
                    core::UpdateLockHold lock;
                    core::YearEndRollover();
                }
            }
        } catch (const core::UnansweredQuestion& unanswered) {
            result.error = std::string("documents: ") + unanswered.what();
        }
        core::CloseAllTables();
        // Taken before the balance rebuild, so saves, calls and their seconds do not include it.
        result.saves = saver.saves();
        result.calls = (table::IoCalls() - callsBefore).Total();
        result.savesSeconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - savesStarted).count();
        if (options.progress) options.progress("rebuilding the balances");
        if (result.error.empty()) result.error = RebuildBalances(result.unbalanced);
        core::SetClockForTesting("");
    }
    const auto ended = std::chrono::steady_clock::now();
    result.seconds = std::chrono::duration<double>(ended - started).count();
    result.ok = result.error.empty();
    // The parts join into one sentence, such as: cannot save the scale invoice of 20230105,
    // followed by the save's own message. The early returns above keep their text as it is.
    if (!result.ok) result.error = "cannot save the scale " + result.error;
    return result;
}

} // namespace tools
