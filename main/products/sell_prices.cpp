#include "sell_prices.h"

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "core/formats.h"
#include "core/gst_rates.h"
#include "core/run_state.h"
#include "core/table_access.h"
#include "core/screen_seams.h"
#include "records/config1.h"
#include "records/prodgrp.h"
#include "records/prodmore.h"
#include "records/product.h"

namespace products {
namespace {

// Below or at this, a SALE price does not apply, a stored wholesale price carries no GST and a
// trade price point gives way to the derived trade price.
constexpr double kLeastPrice = 0.2;

int RoundingCode(std::string_view field) {
    return core::ParseInt(records::BusinessDetails.get(core::ConfigRecord1, field));
}

// FindRecord without disturbing RecordBuffer: the caller may still hold the product there. The
// record when found.
std::optional<std::string> LookUp(std::string_view key, int slot) {
    std::string kept = std::move(core::RecordBuffer);
    const bool found = core::FindRecord(key, slot) == 0;
    std::string record = std::move(core::RecordBuffer);
    core::RecordBuffer = std::move(kept);
    if (!found) return std::nullopt;
    return record;
}

} // namespace

double RoundSellPrice(int code, double price) {
    // In whole billionths, the decimal amount the binary one stands for (0.29 x 1.5 is 0.435, not
    // 0.43499999...), so that an exact half rounds up as FormatMoney shows it; then the half unit
    // added and the rest cut off toward zero, as integers.
    constexpr std::int64_t kScale = 1'000'000'000;
    std::int64_t unit = 0;
    switch (code) {
    case 0:
        unit = kScale / 100;
        break;
    case 1:
        unit = kScale / 10;
        break;
    case 2:
        unit = kScale;
        break;
    default:
        return price;
    }
    const std::int64_t amount = std::llround(price * static_cast<double>(kScale));
    const std::int64_t units = (amount + unit / 2) / unit;
    return static_cast<double>(units) / static_cast<double>(kScale / unit);
}

SellPrices CalcSellPrices(std::string_view product, std::string_view date) {
    using core::NumericValue;
    SellPrices prices;
    double saleWholesale = 0.0;
    double saleTrade = 0.0;

    std::string record;
    if (product.size() == static_cast<size_t>(records::kProductCodeLength)) {
        core::FindRecord(product, kProductSlot);
        record = core::RecordBuffer;
    } else {
        record = std::string(product);
    }
    core::WorkRecord = record;
    const std::string code = records::Product.get(record, "CODE");

    if (const std::optional<std::string> more = LookUp(code, kProdmoreSlot)) {
        const double ws = NumericValue(records::Prodmore.get(*more, "SALEWS"));
        const double tr = NumericValue(records::Prodmore.get(*more, "SALETR"));
        if (ws > kLeastPrice) {
            saleWholesale = ws;
            prices.SalePriceUsed[0] = 1;
        }
        if (tr > kLeastPrice) {
            saleTrade = tr;
            prices.SalePriceUsed[1] = 1;
        }
    }

    std::string group;
    if (std::optional<std::string> found = LookUp(records::Product.get(record, "GROUP"), kProdGrpSlot)) {
        group = std::move(*found);
    } else {
        core::Tell("Product Group for Product Code " + code + " was Not Found!");
        group = records::ProdGrp.blankRecord();
    }
    const double tradeMarkup = NumericValue(records::ProdGrp.get(group, "TRMARKUP")) / 100;
    const double wholesaleMarkup = NumericValue(records::ProdGrp.get(group, "WSMARKUP")) / 100;
    const int roundWholesale = RoundingCode("RoundWholesale");
    const int roundRetail = RoundingCode("RoundRetail");
    core::GetGstRate(date);
    prices.ProductCost = NumericValue(records::Product.get(record, "UNITCOST"));

    const double pricePoint = NumericValue(records::Product.get(record, "WSPRICE"));
    double w1 = prices.SalePriceUsed[0] == 1 ? saleWholesale : pricePoint;
    double w2 = 0.0;
    double w3 = 0.0;
    double w4 = pricePoint;
    if (w1 > kLeastPrice) {
        w3 = w1 * core::GstRate;
        w2 = w1 + w3;
    } else if (w1 == 0 && prices.SalePriceUsed[0] == 0) {
        w1 = RoundSellPrice(roundWholesale, (1 + wholesaleMarkup) * prices.ProductCost);
        w3 = w1 * core::GstRate;
        w2 = w1 + w3;
        if (w4 == 0) w4 = w1;
    }

    double t1 =
        prices.SalePriceUsed[1] == 1 ? saleTrade : NumericValue(records::Product.get(record, "TRPRICE"));
    if (t1 <= kLeastPrice) t1 = RoundSellPrice(roundRetail, (1 + tradeMarkup) * w1);
    const double t3 = t1 * core::GstRate;
    const double t2 = t1 + t3;

    prices.WholesalePrices = {0.0, w1, w2, w3, w4};
    prices.TradePrices = {0.0, t1, t2, t3};
    return prices;
}

} // namespace products
