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
#include "records/layout.h"

namespace data_import {
namespace {

constexpr std::string_view kWebCustomerKey = "PENCUSINP";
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

// The order of one line, or nothing when the line is refused.
std::optional<WebOrder> ReadOrder(std::string_view line) {
    const size_t website = line.find(kWebsite);
    if (website == std::string_view::npos) return std::nullopt;
    const auto fields = Fields(line.substr(0, website), 3);
    if (fields.size() < 3 || !IsRealDate(fields[1])) return std::nullopt;
    WebOrder order;
    order.date = std::string(fields[1]);
    order.orderNumber = std::string(fields[2].substr(0, kOrderNumberKept));

    std::string_view rest = line.substr(website + kWebsite.size());
    while (rest.find(',') != std::string_view::npos) {
        const size_t afterCode = rest.find(',');
        const std::string_view code = rest.substr(0, afterCode);
        rest.remove_prefix(afterCode + 1);
        const size_t afterQuantity = rest.find(',');
        if (afterQuantity == std::string_view::npos) return std::nullopt; // a triple without its price
        const std::string_view quantity = rest.substr(0, afterQuantity);
        rest.remove_prefix(afterQuantity + 1);
        const size_t afterPrice = rest.find(',');
        const std::string_view price = rest.substr(0, afterPrice);
        rest = afterPrice == std::string_view::npos ? std::string_view{} : rest.substr(afterPrice + 1);

        const std::string trimmedCode = core::Trim(code);
        const auto count = ReadWholeNumber(quantity, kQuantityDigits);
        const auto amount = ReadPlainNumber(price);
        if (static_cast<int>(trimmedCode.size()) > kCodeWidth || !count || !amount || !MoneyFits(*amount, 8))
            return std::nullopt;
        order.items.push_back({TrimPadRight(code, kCodeWidth), *count, *amount});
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
    if (core::FindRecord(kWebCustomerKey, kWebCustomerSlot) != 0) {
        outcome.kind = WebImportOutcome::NoWebCustomer;
        return outcome;
    }
    const std::string customerCode = records::Mid(core::RecordBuffer, 2, 6);

    NotFoundFile notFound;
    if (!notFound.Open()) {
        outcome.kind = WebImportOutcome::NotFoundUnwritable;
        return outcome;
    }
    ImportFileReader file;
    if (!file.Open(path)) outcome.kind = WebImportOutcome::Stopped;

    std::string line;
    while (outcome.kind == WebImportOutcome::Done) {
        const auto next = file.Read(line);
        if (next == ImportFileReader::Next::End) break;
        if (next == ImportFileReader::Next::Failed) {
            outcome.kind = WebImportOutcome::Stopped;
            break;
        }
        ++outcome.lines;
        const auto order = ReadOrder(line);
        if (!order) {
            if (!notFound.Add(line)) outcome.kind = WebImportOutcome::Stopped;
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
            continue;
        }
        if (!MoneyFits(cost, 8) || !MoneyFits(products, 8) || !MoneyFits(gst, 8) || !MoneyFits(products, 7)) {
            lock.Release();
            if (!notFound.Add(line)) outcome.kind = WebImportOutcome::Stopped;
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
    }
    file.Close();
    if (!notFound.Close() && outcome.kind == WebImportOutcome::Done) outcome.kind = WebImportOutcome::Stopped;
    return outcome;
}

} // namespace data_import
