#include "web_quotes.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
#include <string_view>

#include "core/document_counters.h"
#include "core/formats.h"
#include "core/gst_rates.h"
#include "core/run_failures.h"
#include "core/run_state.h"
#include "core/stored_invoice_totals.h"
#include "core/table_access.h"
#include "core/update_lock.h"
#include "import/import_file.h"
#include "import/import_options.h"
#include "import/import_progress.h"
#include "import/import_values.h"
#include "records/customer.h"
#include "records/layout.h"

namespace data_import {
namespace {

// The field after which the products follow.
constexpr std::string_view kWebsite = "WEBSITE";
constexpr size_t kFieldsBeforeWebsite = 3;
constexpr int kQuoteCounter = 8;
constexpr int kQuoteWidth = 240;
constexpr int kLineWidth = 32;
constexpr int kCodeWidth = 9;
constexpr int kQuantityDigits = 4;
constexpr int kOrderNumberKept = 13;
constexpr int kOrderNumberField = 10;
// Product record positions read.
constexpr int kUnitCost = 137;
constexpr int kWholesalePrice = 145;
constexpr int kTradePrice = 153;

struct Item {
    std::string code; // text 9
    long quantity = 0;
    double price = 0;
    std::vector<std::string> warnings; // said when the product is in the quote added
};

struct WebOrder {
    std::string date;
    std::string orderNumber; // at most 13 characters
    std::vector<Item> items;
    std::vector<std::string> warnings; // of the quote, when it is added
};

bool IsRealDate(std::string_view date) {
    if (date.size() != 8 || date.find_first_not_of("0123456789") != std::string_view::npos) return false;
    const int year = std::stoi(std::string(date.substr(0, 4)));
    const int month = std::stoi(std::string(date.substr(4, 2)));
    const int day = std::stoi(std::string(date.substr(6, 2)));
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (year < 1 || month < 1 || month > 12 || day < 1) return false;
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return day <= kDays[month - 1] + (month == 2 && leap ? 1 : 0);
}

// The order of one line, from its cells, or nothing when the line is refused (`refusal` says why).
std::optional<WebOrder> ReadOrder(std::vector<std::string>& fields, std::string& refusal) {
    const auto refuse = [&](std::string why) -> std::optional<WebOrder> {
        refusal = std::move(why);
        return std::nullopt;
    };
    auto website =
        std::find(fields.begin() + static_cast<long>(std::min(fields.size(), kFieldsBeforeWebsite)),
                  fields.end(), kWebsite);
    if (website == fields.end()) {
        const bool early = std::find(fields.begin(), fields.end(), kWebsite) != fields.end();
        return refuse(early ? "fewer than three fields before WEBSITE"
                            : "no WEBSITE field with products after it");
    }
    if (HasLineBreak(fields[1]) || HasLineBreak(fields[2]))
        return refuse("the date or order number holds a line break");
    if (!IsRealDate(fields[1])) return refuse("the date is not a real date written yyyymmdd");
    WebOrder order;
    order.date = fields[1];
    order.orderNumber = fields[2].substr(0, kOrderNumberKept);
    if (core::TrimRight(fields[2]).size() > kOrderNumberKept)
        order.warnings.push_back("the order number cut to its " + std::to_string(kOrderNumberKept) +
                                 " characters");

    // Code, quantity and price to the end of the line, empty cells after the last price allowed. A
    // count that is not a whole number of triples means a comma inside a value ("1,234.50"): read
    // as triples, it would shift every value after it.
    const size_t first = static_cast<size_t>(website - fields.begin()) + 1;
    DropEmptyTrailingCells(fields, first);
    const std::vector<std::string> products(fields.begin() + static_cast<long>(first), fields.end());
    if (products.empty()) return refuse("no product after WEBSITE");
    if (products.size() % 3 != 0)
        return refuse("the fields after WEBSITE are not whole triples of code, quantity and price"
                      " (a comma inside a number?)");
    for (size_t i = 0; i < products.size(); i += 3) {
        const std::string product = "product " + std::to_string(i / 3 + 1) + ": ";
        const std::string trimmedCode = core::Trim(products[i]);
        const auto count = ReadWholeNumber(products[i + 1], kQuantityDigits);
        bool tooLarge = false;
        const auto amount = ReadPlainNumber(products[i + 2], &tooLarge);
        if (HasLineBreak(products[i]) || HasLineBreak(products[i + 1]) || HasLineBreak(products[i + 2]))
            return refuse(product + "a line break in its code, quantity or price");
        if (static_cast<int>(trimmedCode.size()) > kCodeWidth)
            return refuse(product + "code longer than 9 characters");
        if (!count) return refuse(product + "quantity is not a whole number of up to 4 digits");
        if (!amount && !tooLarge) return refuse(product + "price " + NotPlainNumber(products[i + 2]));
        if (!amount || !MoneyFits(*amount, 8)) return refuse(product + "price does not fit its 8 characters");
        const std::string price = core::Trim(products[i + 2]);
        Item item{TrimPadRight(products[i], kCodeWidth), *count, *amount, {}};
        if (*count == 0) item.warnings.push_back(product + "a zero quantity");
        if (LosesDecimals(price, 2))
            item.warnings.push_back(product + "price " + price + " rounded to " +
                                    core::Trim(FormatMoneyFit(*amount, 8)));
        if (*amount < 0) item.warnings.push_back(product + "price " + price + " is a negative price");
        order.items.push_back(std::move(item));
    }
    return order;
}

// The counter's next quote number that no quote has yet; under the update lock. A number is drawn
// only for a line that gives a quote, so none is lost to a line whose products are all unknown.
std::string QuoteNumber() {
    std::string number;
    do {
        number = core::NextNumber(kQuoteCounter, 1);
    } while (!number.empty() && core::FindRecord(number, kWebQuoteSlot) == 0);
    return number;
}

// The order of a line read from the file, or nothing when the line is refused (`refusal` says why):
// its text free of control characters, each cell text of the table, the cells an order.
std::optional<WebOrder> ReadLineOrder(ImportFileReader& file, const ImportRecord& line,
                                      std::string& refusal) {
    refusal = ControlCharacterReason(line.text);
    std::vector<std::string> fields;
    for (const std::string& field : line.fields) {
        if (!refusal.empty()) break;
        auto text = file.TableText(field, refusal);
        if (!text) break;
        fields.push_back(std::move(*text));
    }
    if (!refusal.empty() || fields.size() != line.fields.size()) return std::nullopt;
    return ReadOrder(fields, refusal);
}

// An order's products the product table knows, priced as the quote stores them.
struct PricedQuote {
    std::vector<std::string> listed; // each quote line from its code: code, quantity, price
    std::vector<const Item*> found;
    double cost = 0, products = 0, gst = 0;
    bool trade = false; // the prices nearer the first known product's trade price than its wholesale
};

PricedQuote PriceOrder(const WebOrder& order) {
    PricedQuote q;
    bool tradeChosen = false;
    for (const Item& item : order.items) {
        if (core::FindRecord(item.code, kWebProductSlot) != 0) continue;
        const std::string& product = core::RecordBuffer;
        if (!tradeChosen) {
            const double wholesale = core::NumericValue(records::Mid(product, kWholesalePrice, 8));
            const double tradePrice = core::NumericValue(records::Mid(product, kTradePrice, 8));
            q.trade = std::fabs(item.price - tradePrice) < std::fabs(item.price - wholesale);
            tradeChosen = true;
        }
        // The line keeps its price to the cent: the quote's totals are those of its lines.
        const double price = core::RoundCents(item.price);
        const double quantity = static_cast<double>(item.quantity);
        q.products += quantity * price;
        q.cost += quantity * core::NumericValue(records::Mid(product, kUnitCost, 8));
        q.listed.push_back(item.code + RightAligned(std::to_string(item.quantity), 4) + "  " +
                           FormatMoneyFit(price, 8));
        q.found.push_back(&item);
    }
    q.products = core::DocumentNett(q.products, 0, 0, 0, 0);
    q.gst = core::DocumentGst(q.products, core::GstRate);
    return q;
}

bool TotalsFit(const PricedQuote& q) {
    return MoneyFits(q.cost, 8) && MoneyFits(q.products, 8) && MoneyFits(q.gst, 8) &&
           MoneyFits(q.products, 7);
}

// The quote `number` of the web customer and its lines, appended under the update lock.
void WriteQuote(const std::string& number, const std::string& customerCode, const WebOrder& order,
                const PricedQuote& q) {
    std::string header(kQuoteWidth, ' ');
    records::Put(header, 2, number + "00400");
    if (q.trade) records::Put(header, 11, "1");
    records::Put(header, 16, order.date);
    records::Put(header, 24, customerCode);
    records::Put(header, 39, TrimPadRight("WEBSITE", 30));
    records::Put(header, 71, TrimPadRight(order.orderNumber.substr(0, kOrderNumberField), kOrderNumberField));
    if (order.orderNumber.size() > static_cast<size_t>(kOrderNumberField))
        records::Put(header, 181, TrimPadRight(order.orderNumber.substr(kOrderNumberField), 3));
    records::Put(header, 103, FormatMoneyFit(q.cost, 8));
    records::Put(header, 111, FormatMoneyFit(q.products, 8));
    records::Put(header, 127, FormatMoneyFit(q.gst, 8));
    records::Put(header, 229, FormatMoneyFit(q.products, 7));
    core::RecordBuffer = header;
    core::WriteRecord(kWebQuoteSlot, 0);
    for (const std::string& entry : q.listed) {
        std::string record(kLineWidth, ' ');
        records::Put(record, 2, number);
        records::Put(record, 10, entry);
        core::RecordBuffer = record;
        core::WriteRecord(kWebQuoteLineSlot, 0);
    }
}

// The warnings said of an added quote: the order's, then those of its products that were found.
std::vector<std::string> QuoteWarnings(const WebOrder& order, const PricedQuote& q) {
    std::vector<std::string> warnings = order.warnings;
    for (const Item* item : q.found)
        warnings.insert(warnings.end(), item->warnings.begin(), item->warnings.end());
    return warnings;
}

} // namespace

bool OpenWebQuoteTables() {
    const std::pair<const char*, const char*> tables[] = {
        {"Customer", "SEARCHKEY"}, {"Product", "CODE"}, {"Quote", "INVNUM"}, {"Qprod", "INVNUM"}};
    const int slots[] = {kWebCustomerSlot, kWebProductSlot, kWebQuoteSlot, kWebQuoteLineSlot};
    for (size_t i = 0; i < std::size(slots); ++i) {
        core::OpenTable(tables[i].first, slots[i], tables[i].second, slots[i]);
        if (!core::Slot(slots[i])) return false;
    }
    return true;
}

WebImportOutcome ImportWebQuotes(const std::string& pathText,
                                 const std::function<void(const std::vector<std::string>&)>& showLines,
                                 const AskAboutEarlierRun& ask, const AskAboutRunningImport& busy,
                                 const WhileWaiting& waiting) {
    WebImportOutcome outcome;
    const std::string path = core::Trim(pathText);
    std::error_code error;
    if (path.empty() || !std::filesystem::is_regular_file(path, error)) {
        outcome.kind = WebImportOutcome::NoFile;
        return outcome;
    }
    core::GetGstRateFile(core::Today);
    if (core::FindRecord(records::kWebCustomerSearchKey, kWebCustomerSlot) != 0) {
        outcome.kind = WebImportOutcome::NoWebCustomer;
        return outcome;
    }
    const std::string customerCode = records::Mid(core::RecordBuffer, 2, 6);

    ImportFileReader file;
    const auto identity = OpenRunFile(file, path, ',', outcome);
    if (!identity) return outcome;
    // Each line is handled under the update lock, kept across lines until the screen's events are
    // due: its quote, what is said of it and the file's progress are one update.
    LeftOutLines leftOut(file.encoding() != ImportFileReader::Encoding::Windows1252);
    RunProgress progress;
    const RunProgress::Start start =
        progress.Begin(*identity, 0, OrderMode::Replace, ask, busy, leftOut, waiting, &file);
    if (!Began(start, outcome)) return outcome;
    const long startAfter = start.startAfter;
    outcome.quotesAdded = static_cast<int>(start.counts[0]);
    outcome.notFound = start.counts[1];
    outcome.refused = start.counts[2];
    outcome.productsLeftOut = start.counts[3];
    outcome.warnings = start.counts[4];
    outcome.wentOn = WentOnNote(start);
    const auto counts = [&]() -> RunCounts {
        return {outcome.quotesAdded, outcome.notFound, outcome.refused, outcome.productsLeftOut, outcome.warnings};
    };

    ImportRecord line;
    // A line whose writes cannot all be made is undone with its hold; the run stops after the last
    // line kept.
    const auto stop = [&](std::string cause, bool undo = true) {
        if (outcome.kind != WebImportOutcome::Done) return;
        if (undo)
            progress.Undo();
        else
            progress.Release();
        outcome.kind = WebImportOutcome::Stopped;
        outcome.lines = progress.Kept();
        outcome.cause = std::move(cause);
    };
    // Left out whole: a refused line, or one whose products are all unknown.
    const auto leaveOut = [&](long& count, std::string_view reason) {
        ++count;
        if (outcome.kind == WebImportOutcome::Done && !leftOut.Copy(line.firstLine, reason, line.text))
            stop(std::string(LeftOutLines::kNotFoundName) + " could not be written" +
                 core::WriteFailureCause());
    };
    const auto note = [&](std::string_view reason) {
        if (outcome.kind == WebImportOutcome::Done && !leftOut.Note(line.firstLine, reason, line.text))
            stop(std::string(LeftOutLines::kReasonsName) + " could not be written" +
                 core::WriteFailureCause());
    };
    while (outcome.kind == WebImportOutcome::Done) {
        const auto next = file.Read(line);
        if (next == ImportFileReader::Next::End) break;
        if (next == ImportFileReader::Next::Failed) {
            stop(file.ReadFailure(), false);
            break;
        }
        outcome.lines = line.lastLine;
        if (line.lastLine <= startAfter) continue;
        // A quoted row of empty cells is the same row unquoted.
        if (std::all_of(line.fields.begin(), line.fields.end(),
                        [](const std::string& f) { return f.find_first_not_of(' ') == std::string::npos; }) &&
            line.fields.size() == 1)
            continue;
        if (!progress.Take()) {
            stop({});
            break;
        }

        std::string refusal;
        const auto order = ReadLineOrder(file, line, refusal);
        std::vector<std::string> listed;
        if (!order) {
            leaveOut(outcome.refused, refusal);
        } else {
            PricedQuote quote = PriceOrder(*order);
            std::string number;
            if (quote.listed.empty()) {
                leaveOut(outcome.notFound, "no product of the line is known");
            } else if (!TotalsFit(quote)) {
                leaveOut(outcome.refused, "the quote's totals do not fit their fields");
            } else if ((number = QuoteNumber()).empty()) {
                stop({});
                break;
            } else {
                WriteQuote(number, customerCode, *order, quote);
                ++outcome.quotesAdded;
                if (const size_t unknown = order->items.size() - quote.listed.size(); unknown > 0) {
                    outcome.productsLeftOut += static_cast<long>(unknown);
                    note("quote " + number + " added without its " +
                         Counted(static_cast<long>(unknown), "unknown product", "unknown products"));
                }
                const std::vector<std::string> warnings = QuoteWarnings(*order, quote);
                for (const std::string& warning : warnings)
                    note("warning: " + warning);
                outcome.warnings += static_cast<long>(warnings.size());
                listed = std::move(quote.listed);
            }
        }
        if (outcome.kind == WebImportOutcome::Done && !progress.Done(line.lastLine, counts()))
            stop(std::string(RunProgress::kFileName) + " could not be written" + core::WriteFailureCause());
        if (outcome.kind != WebImportOutcome::Done) break;
        // The screen repaints only once the lock is let go.
        progress.Yield();
        if (showLines && order) showLines(listed);
    }
    if (outcome.kind == WebImportOutcome::Done) {
        if (!progress.Take())
            stop({});
        else if (!progress.Done(outcome.lines, counts(), true))
            stop(std::string(RunProgress::kFileName) + " could not be written" + core::WriteFailureCause());
    }
    progress.Release();
    file.Close();
    if (!leftOut.Close() && outcome.kind == WebImportOutcome::Done)
        stop(std::string(LeftOutLines::kNotFoundName) + " could not be written" + core::WriteFailureCause());
    return outcome;
}

std::string EndMessage(const WebImportOutcome& outcome) {
    switch (outcome.kind) {
    case WebImportOutcome::Done:
        break;
    case WebImportOutcome::NoFile:
        return "No file selected!";
    case WebImportOutcome::NoWebCustomer:
        return "No Web customer!";
    case WebImportOutcome::Unreadable:
        return UnreadableMessage(outcome.cause);
    case WebImportOutcome::NotText:
        return outcome.cause;
    case WebImportOutcome::Cancelled:
        return {};
    case WebImportOutcome::NotFoundUnwritable:
        return "Could Not Open " + outcome.unwritable;
    case WebImportOutcome::Stopped:
        return StoppedMessage(outcome.lines, outcome.cause);
    }
    std::string message = "File Imported! " + std::to_string(outcome.quotesAdded) + " Quotes added!";
    std::vector<std::string> leftOut;
    if (outcome.notFound > 0) leftOut.push_back(Counted(outcome.notFound, "line", "lines") + " not found");
    if (outcome.refused > 0) leftOut.push_back(Counted(outcome.refused, "line", "lines") + " refused");
    if (outcome.productsLeftOut > 0)
        leftOut.push_back(Counted(outcome.productsLeftOut, "unknown product", "unknown products") +
                          " left out");
    if (outcome.warnings > 0) leftOut.push_back(Counted(outcome.warnings, "warning", "warnings"));
    for (size_t i = 0; i < leftOut.size(); ++i)
        message += (i == 0 ? " " : ", ") + leftOut[i];
    return message +
           SeeLeftOut(outcome.notFound + outcome.refused, outcome.productsLeftOut + outcome.warnings) +
           outcome.wentOn;
}

} // namespace data_import
