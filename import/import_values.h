#pragma once
// The value forms of the import program and the checks that keep a value out of a field it does
// not fit: a number is written only when its text is a plain number and the text written reads
// back as that number.
#include <optional>
#include <string>
#include <string_view>

namespace data_import {

// The text without its leading blanks, padded with blanks or cut to `width`.
std::string TrimPadRight(std::string_view text, int width);

// The amount rounded half away from zero to cents as plain decimal text, completed towards two
// decimals by as much of ".00" as the width leaves room for, right-aligned in `width`; a longer
// text keeps its rightmost characters.
std::string FormatMoneyFit(double amount, int width);

// The number written without thousands separators, trailing zeros or a point for a whole number.
std::string PlainDecimalText(double value);

// `text` right-aligned in `width` characters; a longer text keeps its rightmost characters.
std::string RightAligned(std::string_view text, int width);

// The value of a plain number: blanks around it, an optional sign, digits with at most one decimal
// point and at least one digit. Anything else ("1,234.50", "$12", "N/A", "") gives nothing, and
// so does a plain number too large for a double (a 400-digit price), which sets `tooLarge`.
std::optional<double> ReadPlainNumber(std::string_view text, bool* tooLarge = nullptr);

// Why `text` is refused as a number: "is not a plain number", or, for a number written with
// thousands separators ("1,234.50", the #,##0.00 format), that it has one.
std::string NotPlainNumber(std::string_view text);

// Whether the plain number `text` has a digit other than 0 past its `decimals`th decimal place:
// written with that many decimals, it is rounded.
bool LosesDecimals(std::string_view text, int decimals);

// A whole number of 1 to `maxDigits` digits (blanks around allowed, no sign, no point).
std::optional<long> ReadWholeNumber(std::string_view text, int maxDigits);

// The written text reads back as the value: money at cents, Format4Dec at four decimals, and a
// plain decimal text that fits the width whole.
bool MoneyFits(double amount, int width);
bool FourDecimalsFit(double amount, int width);
bool PlainDecimalFits(double value, int width);

} // namespace data_import
