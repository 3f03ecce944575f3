/*
 * Rounds amounts, takes the GST out of a price and converts task prices between levels, each from
 * its arguments alone.
 */
#include "money_rules.h"

#include "formats.h"
#include "rounding.h"

namespace core {

double RoundDollars(double amount) {
    return RoundAt(amount, 0, 0.5, 1);
}

double Round4Dec(double amount) {
    return RoundAt(amount, 0.00005, 0.00005, 10000);
}

std::string RnDn(double amount) {
    return FormatMoney(amount + 0.5, 8).substr(0, 6) + "00";
}

// At rate 0.1, 110 gives 110 - 110 / 1.1 = 10.
double GstInside(double inclusive, double rate) {
    return inclusive - inclusive / (1 + rate);
}

double TaskPriceAtLevel(double price, double tradeMarkup, int priceLevel) {
    const double factor = 1 + tradeMarkup / 100;
    return priceLevel == 1 ? RoundDollars(price * factor) : price / factor;
}

} // namespace core
