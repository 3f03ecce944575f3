/*
 * Turns number text from an import file into values, and values into fixed-width field text, so
 * that a value its field would alter can be refused. A caller reads with ReadPlainNumber or
 * ReadWholeNumber, takes the wording of a refusal from NotPlainNumber, and runs the matching fit
 * check before it writes. The money check leans on FormatMoneyFit cutting silently: it formats,
 * parses the result and compares. No state is kept between calls.
 */
#include "import_values.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <vector>

#include "core/formats.h"
#include "core/money_rules.h"

namespace data_import {
namespace {

// Half a step is the tolerance: the noise of binary fractions passes, a lost digit does not. At a
// step of 0.01, 12.35 must come back within 0.005.
bool ReadsBackAs(const std::string& written, double value, double step) {
    return std::fabs(core::NumericValue(written) - value) < step / 2;
}

std::string_view WithoutBlanksAround(std::string_view text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

} // namespace

std::string TrimPadRight(std::string_view text, int width) {
    const size_t first = text.find_first_not_of(' ');
    return core::PadRight(first == std::string_view::npos ? std::string_view{} : text.substr(first), width);
}

// The cut drops the leading characters, so a number too wide loses its highest digits:
// "1234567.50" in 8 gives "34567.50". A width of zero or less returns before the cast, which would
// turn a negative width into a huge one.
std::string RightAligned(std::string_view text, int width) {
    if (width <= 0) return {};
    const auto w = static_cast<size_t>(width);
    if (text.size() >= w) return std::string(text.substr(text.size() - w));
    return std::string(w - text.size(), ' ') + std::string(text);
}

std::string FormatMoneyFit(double amount, int width) {
    double cents = core::RoundCents(amount);
    if (cents == 0) cents = 0; // no "-0"
    // The largest double has 309 digits before the point, so sign, point and cents fit as well.
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%.2f", cents);
    // For a finite amount the point just printed stops the stripping loop: "100.00" becomes "100."
    // and keeps the zeros of the number itself.
    std::string text = buffer;
    // Plain decimal text first: no trailing zeros, no point for a whole number.
    while (text.back() == '0')
        text.pop_back();
    if (text.back() == '.') text.pop_back();
    // A whole number gets decimals only where there is room, so they never push out its digits: 12
    // gives "12.00" in width 8, "12.0" in 4 and "12" in 2. A single decimal, as in 12.5, gets its
    // zero back whatever the width.
    const size_t point = text.find('.');
    if (point == std::string::npos) {
        const int room = width - static_cast<int>(text.size());
        if (room > 0) text += std::string(".00").substr(0, static_cast<size_t>(std::min(room, 3)));
    } else if (text.size() - point == 2) {
        text += '0';
    }
    return RightAligned(text, width);
}

std::string PlainDecimalText(double value) {
    return core::GeneralNumber(value);
}

namespace {

bool AllDigits(std::string_view t) {
    // An empty text does not count as digits, which is what rejects "12," and ",5" in the tests
    // below.
    return !t.empty() && t.find_first_not_of("0123456789") == std::string_view::npos;
}

// Digits in groups of three after a first group of one to three, each group after `separator`.
bool Grouped(std::string_view whole, char separator) {
    const size_t first = whole.find(separator);
    if (first == std::string_view::npos || first == 0 || first > 3 || !AllDigits(whole.substr(0, first)))
        return false;
    // Each step covers a separator and its three digits, so the last group must end where the text
    // ends: "1,234,567" is checked at 1 and 5, and "1,23" fails at 1.
    for (size_t at = first; at < whole.size(); at += 4)
        if (whole[at] != separator || at + 4 > whole.size() || !AllDigits(whole.substr(at + 1, 3)))
            return false;
    return true;
}

bool IsCurrencySign(char c) {
    // $, and in Windows-1252 the euro, pound and yen signs.
    return c == '$' || c == '\x80' || c == '\xA3' || c == '\xA5';
}

std::string_view WithoutSign(std::string_view text) {
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) text.remove_prefix(1);
    return text;
}

} // namespace

// Only words a refusal, for text that ReadPlainNumber has turned down. "$1,234.50" loses its $,
// matches the grouped form, and is reported as having a currency sign and a thousands separator.
std::string NotPlainNumber(std::string_view text) {
    constexpr auto npos = std::string_view::npos;
    const std::string_view number = WithoutBlanksAround(text);
    // A currency sign before or after the number, a sign on either side of it.
    std::string_view rest = WithoutSign(number);
    bool currency = false;
    if (!rest.empty() && IsCurrencySign(rest.front())) {
        currency = true;
        // A sign may also follow the currency sign, as in "$-5"; the one in "-$5" is already gone.
        rest = WithoutSign(WithoutBlanksAround(rest.substr(1)));
    } else if (!rest.empty() && IsCurrencySign(rest.back())) {
        currency = true;
        rest = WithoutBlanksAround(rest.substr(0, rest.size() - 1));
    }
    // What stands where a plain number would: a thousands separator (1,234.50), a decimal comma
    // (12,5 or 1.234,50), or a plain number after all.
    const size_t point = rest.find('.');
    const std::string_view whole = rest.substr(0, point);
    // A comma that fits both readings counts as a thousands separator: "1,234" is grouped, while
    // "12,5" is not and goes on to the decimal comma test.
    const bool thousands = (point == npos || AllDigits(rest.substr(point + 1))) && Grouped(whole, ',');
    const size_t comma = rest.rfind(',');
    const bool decimalComma = !thousands && comma != npos && AllDigits(rest.substr(comma + 1)) &&
                              (AllDigits(rest.substr(0, comma)) || Grouped(rest.substr(0, comma), '.'));
    // Needed for "$12", where the currency sign is all that is wrong.
    const bool plain = !thousands && !decimalComma && !rest.empty() &&
                       rest.find_first_not_of("0123456789.") == npos && ReadPlainNumber(rest).has_value();
    std::vector<std::string> found;
    if (currency && (thousands || decimalComma || plain)) found.push_back("a currency sign");
    if (thousands) found.push_back("a thousands separator");
    if (decimalComma) found.push_back("a decimal comma");
    if (found.empty()) return "is not a plain number";
    // Two entries are the most there can be, since decimalComma requires that thousands is false.
    std::string why = std::string(number) + " is not a plain number: it has " + found[0];
    if (found.size() > 1) why += " and " + found[1];
    return why;
}

std::optional<double> ReadPlainNumber(std::string_view text, bool* tooLarge) {
    if (tooLarge) *tooLarge = false;
    text = WithoutBlanksAround(text);
    size_t i = 0;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
    int digits = 0;
    int points = 0;
    // Lets through digits and one point only, so forms from_chars would accept by itself, such as
    // "1e5" or "inf", are refused here. A second point fails the count and falls to the refusal.
    for (; i < text.size(); ++i) {
        if (text[i] >= '0' && text[i] <= '9')
            ++digits;
        else if (text[i] == '.' && ++points == 1)
            continue;
        else
            return std::nullopt;
    }
    if (digits == 0) return std::nullopt;
    // Read here rather than by NumericValue, which gives 0 for a number beyond a double's range:
    // such a number is refused, never written as 0.
    const bool negative = text.front() == '-';
    // from_chars does not accept a plus sign, so either sign is removed and a minus is applied to
    // the result.
    if (text.front() == '-' || text.front() == '+') text.remove_prefix(1);
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error == std::errc::result_out_of_range) {
        // Out of range covers both ends. A digit other than 0 before the point means too large;
        // "0." followed by 400 zeros and a 1 is too small instead.
        const std::string_view whole = text.substr(0, text.find('.'));
        if (whole.find_first_not_of('0') != std::string_view::npos) {
            if (tooLarge) *tooLarge = true;
            return std::nullopt;
        }
        value = 0; // below a double's smallest step: nothing at any width
    } else if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return negative ? -value : value;
}

bool LosesDecimals(std::string_view text, int decimals) {
    const size_t point = text.find('.');
    if (point == std::string_view::npos) return false;
    // With 2 decimals, "12.345" has its point at 2, so the search starts at 5 and finds the 5;
    // "12.340" finds only a 0 there and loses nothing.
    const size_t kept = point + 1 + static_cast<size_t>(decimals);
    return kept < text.size() && text.find_first_of("123456789", kept) != std::string_view::npos;
}

std::optional<long> ReadWholeNumber(std::string_view text, int maxDigits) {
    text = WithoutBlanksAround(text);
    // Blanks are off by now, so only the digits count, leading zeros included. A limit of 9 or
    // less also keeps the sum below within a long.
    if (text.empty() || static_cast<int>(text.size()) > maxDigits) return std::nullopt;
    long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

bool MoneyFits(double amount, int width) {
    // Tests the very text that would be written, cut included: in width 8, 12345.5 gives
    // "12345.50" and fits, while 123456.5 gives "23456.50" and does not.
    return std::isfinite(amount) &&
           ReadsBackAs(FormatMoneyFit(amount, width), core::RoundCents(amount), 0.01);
}

bool FourDecimalsFit(double amount, int width) {
    if (!std::isfinite(amount)) return false;
    return ReadsBackAs(core::Format4Dec(amount, width), core::Round4Dec(amount), 0.0001);
}

bool PlainDecimalFits(double value, int width) {
    if (!std::isfinite(value)) return false;
    const std::string text = PlainDecimalText(value);
    // PlainDecimalText takes no width and is not cut, so its length is tested here. Exponent form
    // is refused however short it is.
    return static_cast<int>(text.size()) <= width && text.find('e') == std::string::npos &&
           ReadsBackAs(text, value, 1e-9);
}

} // namespace data_import
