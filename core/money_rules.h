#pragma once
// Money rules that more than one screen or run applies: each is written here once, so that what a
// screen shows and what a save stores cannot come to different amounts.
#include <string>

namespace core {

// The amount rounded half away from zero to whole dollars, as FormatMoney rounds cents (-2.5 is -3).
double RoundDollars(double amount);

// The amount rounded as Format4Dec rounds it: the value a four-decimal field holds.
double Round4Dec(double amount);

// The recommended retail price in whole dollars (RnDn): FormatMoney (8) of the amount plus a half,
// its first 6 characters and "00" (12.84 is "   13.00", 12.49 "   12.00").
std::string RnDn(double amount);

// The GST inside a GST-inclusive amount at `rate` (a fraction), unrounded.
double GstInside(double inclusive, double rate);

// A task's price ex GST converted to another price level by its group's trade markup (percent):
// up to trade (`priceLevel` 1) in whole dollars, halves away from zero, so that a credit task and
// the charge it cancels convert to opposite amounts; down to wholesale (0) exactly.
double TaskPriceAtLevel(double price, double tradeMarkup, int priceLevel);

} // namespace core
