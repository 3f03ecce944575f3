#include "web_quotes.h"

#include <cmath>
#include <filesystem>
#include <optional>
#include <string_view>

#include "core/document_counters.h"
#include "core/formats.h"
#include "core/gst_rates.h"
#include "core/run_state.h"
#include "core/table_access.h"
#include "import/import_file.h"
#include "import/import_options.h"
#include "import/import_values.h"
#include "records/customer.h"
#include "records/layout.h"

namespace data_import {
namespace {

// The field "WEBSITE" with the commas around it; the products follow it.
constexpr std::string_view kWebsite = ",WEBSITE,";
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
};

struct WebOrder {
    std::string date;
    std::string orderNumber; // at most 13 characters
    std::vector<Item> items;
};

// The first `count` comma-separated fields of the line (every one for npos); at least one.
std::vector<std::string_view> Fields(std::string_view line, size_t count) {
    std::vector<std::string_view> fields;
    while (fields.size() < count) {
        const size_t comma = line.find(',');
        fields.push_back(line.substr(0, comma));
        if (comma == std::string_view::npos) break;
        line.remove_prefix(comma + 1);
    }
    return fields;
}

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

// The order of one line, or nothing when the line is refused (`refusal` says why).
std::optional<WebOrder> ReadOrder(std::string_view line, std::string& refusal) {
    const auto refuse = [&](std::string why) -> std::optional<WebOrder> {
        refusal = std::move(why);
        return std::nullopt;
    };
    const size_t website = line.find(kWebsite);
    if (website == std::string_view::npos) return refuse("no WEBSITE field with products after it");
    const auto fields = Fields(line.substr(0, website), 3);
    if (fields.size() < 3) return refuse("fewer than three fields before WEBSITE");
    if (!IsRealDate(fields[1])) return refuse("the date is not a real date written yyyymmdd");
    WebOrder order;
    order.date = std::string(fields[1]);
    order.orderNumber = std::string(fields[2].substr(0, kOrderNumberKept));

    // Code, quantity and price to the end of the line, a comma after the last price allowed. A
    // count that is not a whole number of triples means a comma inside a value ("1,234.50"): read
    // as triples, it would shift every value after it.
    std::vector<std::string_view> products =
        Fields(line.substr(website + kWebsite.size()), std::string_view::npos);
    if (products.back().empty()) products.pop_back();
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
        if (static_cast<int>(trimmedCode.size()) > kCodeWidth)
            return refuse(product + "code longer than 9 characters");
        if (!count) return refuse(product + "quantity is not a whole number of up to 4 digits");
        if (!amount && !tooLarge) return refuse(product + "price is not a plain number");
        if (!amount || !MoneyFits(*amount, 8)) return refuse(product + "price does not fit its 8 characters");
        order.items.push_back({TrimPadRight(products[i], kCodeWidth), *count, *amount});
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
                                 const std::function<void(const std::vector<std::string>&)>& showLines) {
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

    LeftOutLines leftOut;
    outcome.unwritable = leftOut.Open(std::filesystem::path(path).filename().string());
    if (!outcome.unwritable.empty()) {
        outcome.kind = WebImportOutcome::NotFoundUnwritable;
        return outcome;
    }
    ImportFileReader file;
    if (!file.Open(path)) outcome.kind = WebImportOutcome::Stopped;

    std::string line;
    // Left out whole: a refused line, or one whose products are all unknown.
    const auto leaveOut = [&](long& count, std::string_view reason) {
        ++count;
        if (!leftOut.Copy(outcome.lines, reason, line)) outcome.kind = WebImportOutcome::Stopped;
    };
    while (outcome.kind == WebImportOutcome::Done) {
        const auto next = file.Read(line);
        if (next == ImportFileReader::Next::End) break;
        if (next == ImportFileReader::Next::Failed) {
            outcome.kind = WebImportOutcome::Stopped;
            break;
        }
        ++outcome.lines;
        if (line.find_first_not_of(' ') == std::string::npos) continue;
        std::string refusal;
        const auto text = file.TableText(line, refusal);
        const auto order = text ? ReadOrder(*text, refusal) : std::nullopt;
        if (!order) {
            leaveOut(outcome.refused, refusal);
            continue;
        }

        LineLock lock;
        if (!lock.Take()) {
            outcome.kind = WebImportOutcome::Stopped;
            break;
        }
        std::vector<std::string> listed;
        double cost = 0, products = 0, gst = 0;
        bool tradeChosen = false, trade = false;
        for (const Item& item : order->items) {
            if (core::FindRecord(item.code, kWebProductSlot) != 0) continue;
            const std::string& product = core::RecordBuffer;
            if (!tradeChosen) {
                const double wholesale = core::NumericValue(records::Mid(product, kWholesalePrice, 8));
                const double tradePrice = core::NumericValue(records::Mid(product, kTradePrice, 8));
                trade = std::fabs(item.price - tradePrice) < std::fabs(item.price - wholesale);
                tradeChosen = true;
            }
            const double quantity = static_cast<double>(item.quantity);
            products += quantity * item.price;
            cost += quantity * core::NumericValue(records::Mid(product, kUnitCost, 8));
            gst += quantity * item.price * core::GstRate;
            listed.push_back(item.code + RightAligned(std::to_string(item.quantity), 4) + "  " +
                             FormatMoneyFit(item.price, 8));
        }
        if (listed.empty()) {
            lock.Release();
            if (showLines) showLines(listed);
            leaveOut(outcome.notFound, "no product of the line is known");
            continue;
        }
        if (!MoneyFits(cost, 8) || !MoneyFits(products, 8) || !MoneyFits(gst, 8) || !MoneyFits(products, 7)) {
            lock.Release();
            leaveOut(outcome.refused, "the quote's totals do not fit their fields");
            continue;
        }
        const std::string number = QuoteNumber();
        if (number.empty()) {
            outcome.kind = WebImportOutcome::Stopped;
            break;
        }

        std::string header(kQuoteWidth, ' ');
        records::Put(header, 2, number + "00400");
        if (trade) records::Put(header, 11, "1");
        records::Put(header, 16, order->date);
        records::Put(header, 24, customerCode);
        records::Put(header, 39, TrimPadRight("WEBSITE", 30));
        records::Put(header, 71, TrimPadRight(order->orderNumber.substr(0, kOrderNumberField), kOrderNumberField));
        if (order->orderNumber.size() > static_cast<size_t>(kOrderNumberField))
            records::Put(header, 181, TrimPadRight(order->orderNumber.substr(kOrderNumberField), 3));
        records::Put(header, 103, FormatMoneyFit(cost, 8));
        records::Put(header, 111, FormatMoneyFit(products, 8));
        records::Put(header, 127, FormatMoneyFit(gst, 8));
        records::Put(header, 229, FormatMoneyFit(products, 7));
        core::RecordBuffer = header;
        core::WriteRecord(kWebQuoteSlot, 0);
        for (const std::string& entry : listed) {
            std::string record(kLineWidth, ' ');
            records::Put(record, 2, number);
            records::Put(record, 10, entry);
            core::RecordBuffer = record;
            core::WriteRecord(kWebQuoteLineSlot, 0);
        }
        ++outcome.quotesAdded;
        // The screen may repaint only once the lock is let go.
        lock.Release();
        if (showLines) showLines(listed);
        if (const size_t unknown = order->items.size() - listed.size(); unknown > 0) {
            outcome.productsLeftOut += static_cast<long>(unknown);
            const std::string reason =
                "quote " + number + " added without its " +
                Counted(static_cast<long>(unknown), "unknown product", "unknown products");
            if (!leftOut.Note(outcome.lines, reason, line)) outcome.kind = WebImportOutcome::Stopped;
        }
    }
    file.Close();
    if (!leftOut.Close() && outcome.kind == WebImportOutcome::Done) outcome.kind = WebImportOutcome::Stopped;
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
    case WebImportOutcome::NotFoundUnwritable:
        return "Could Not Open " + outcome.unwritable;
    case WebImportOutcome::Stopped:
        return "Import stopped after line " + std::to_string(outcome.lines) + "!";
    }
    std::string message = "File Imported! " + std::to_string(outcome.quotesAdded) + " Quotes added!";
    std::vector<std::string> leftOut;
    if (outcome.notFound > 0) leftOut.push_back(Counted(outcome.notFound, "line", "lines") + " not found");
    if (outcome.refused > 0) leftOut.push_back(Counted(outcome.refused, "line", "lines") + " refused");
    if (outcome.productsLeftOut > 0)
        leftOut.push_back(Counted(outcome.productsLeftOut, "unknown product", "unknown products") +
                          " left out");
    for (size_t i = 0; i < leftOut.size(); ++i)
        message += (i == 0 ? " " : ", ") + leftOut[i];
    return message + SeeLeftOut(outcome.notFound + outcome.refused, outcome.productsLeftOut);
}

} // namespace data_import
