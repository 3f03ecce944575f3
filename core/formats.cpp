/*
 * Turns numbers into fixed-width texts and reads numbers back from such texts. Reading goes
 * through NumericValue, which filters the characters into a form std::from_chars accepts; ParseInt
 * alone follows its own digit rule. Writing rounds first, then makes the digits, then fits them to
 * the width. The functions differ in which end of an overlong text they give up: ZeroPad and
 * RightAlignNum lose the front, FormatMoney and FormatIntBlank the end. ParseInt depends on
 * RunningProgram, so a text with a leading "-" reads differently from program to program.
 */
#include "formats.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "money_rules.h"
#include "rounding.h"
#include "run_state.h"

namespace core {
namespace {

bool IsSkipped(char c) {
    return c == ' ' || c == '\t' || c == '\n';
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Shortest decimal text that reads back as the same double, never with an exponent.
std::string PlainDecimal(double value) {
    // In fixed notation a double can have 309 digits before the point or more than 300 after it;
    // 400 characters hold either.
    char buf[400];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    if (ec != std::errc()) return "0";
    return std::string(buf, end);
}

// Digits of a whole-numbered double, with "-" when it is negative.
std::string WholeDigits(double whole) {
    // Also catches negative zero, which rounding -0.3 gives and which would print as "-0".
    if (whole == 0) return "0";
    char buf[400];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, whole, std::chars_format::fixed, 0);
    if (ec != std::errc()) return "0";
    return std::string(buf, end);
}

// Whole number by round-half-even (the default rounding mode of the floating-point unit).
double RoundWhole(double value) {
    return std::nearbyint(value);
}

std::string RightAligned(std::string text, int width) {
    if (width <= 0) return {};
    if (static_cast<int>(text.size()) < width) text.insert(0, width - text.size(), ' ');
    return text;
}

// The last width characters of `fill` repeated at least `minimumFill` times, followed by text.
std::string LastOfFilled(const std::string& text, int width, char fill, int minimumFill) {
    if (width <= 0) return {};
    // The fill is at least width long, so the cut below never starts before the text. -5 in 8
    // becomes "000000-5", and 123456789 in 8 loses its first digit.
    std::string all(std::max(minimumFill, width), fill);
    all += text;
    return all.substr(all.size() - width);
}

std::string ZeroPadWhole(double value, int width) {
    return LastOfFilled(WholeDigits(RoundWhole(value)), width, '0', 8);
}

// A field that starts past the end of a short record is empty and so reads as 0; one that runs
// over the end gives the characters there are.
std::string_view Slice(std::string_view text, int position, int length) {
    if (position < 1 || static_cast<std::size_t>(position) > text.size()) return {};
    return text.substr(position - 1, length);
}

char UpperCaseChar(char c) {
    const auto u = static_cast<unsigned char>(c);
    // In Windows-1252 the accented capitals lie 32 below their small letters. 0xF7 is the division
    // sign and has no capital; 0xFF is handled below because its capital is not 32 lower.
    if ((u >= 'a' && u <= 'z') || (u >= 0xE0 && u <= 0xFE && u != 0xF7)) return static_cast<char>(u - 32);
    switch (u) {
    case 0x9A:
        return static_cast<char>(0x8A); // s caron
    case 0x9C:
        return static_cast<char>(0x8C); // oe
    case 0x9E:
        return static_cast<char>(0x8E); // z caron
    case 0xFF:
        return static_cast<char>(0x9F); // y diaeresis
    default:
        return c;
    }
}

} // namespace

// 1.125 + 0.005 is 112.99999999999999 cents in doubles: dropping the fraction there would round an
// exact half cent down.
double RoundAt(double amount, double threshold, double half, double scale) {
    // The threshold picks the direction of the half. For -0.005, FormatMoney's threshold of 0.005
    // gives -0.01, while RoundCents' -0.005 gives 0. Between the two thresholds the direction does
    // not matter: 0.003 - 0.005 is -0.002, which the truncation turns into 0.
    double r = amount >= threshold ? amount + half : amount - half;
    double scaled = r * scale;
    const double nearest = std::round(scaled);
    if (std::fabs(scaled - nearest) < 1e-6) scaled = nearest;
    r = std::trunc(scaled) / scale;
    return r == 0 ? 0.0 : r; // no "-0"
}

std::string UpperCase(std::string_view text) {
    std::string upper;
    UpperCaseInto(text, upper);
    return upper;
}

void UpperCaseInto(std::string_view text, std::string& out) {
    // Searches upper-case every record they pass: one look-up a character.
    static const std::array<char, 256> upper = [] {
        std::array<char, 256> table{};
        for (int c = 0; c < 256; ++c)
            table[static_cast<size_t>(c)] = UpperCaseChar(static_cast<char>(c));
        return table;
    }();
    out.resize(text.size());
    char* to = out.data();
    // The index must be unsigned, since accented letters are negative where char is signed.
    for (char c : text)
        *to++ = upper[static_cast<unsigned char>(c)];
}

double NumericValue(std::string_view text) {
    std::size_t i = 0;
    // Skips blanks and returns the current character without consuming it; callers advance `i`
    // themselves. The '\0' at the end is no digit, sign, point or "e", so it stops the reading.
    auto next = [&]() -> char {
        while (i < text.size() && IsSkipped(text[i]))
            ++i;
        return i < text.size() ? text[i] : '\0';
    };
    std::string number;
    char c = next();
    // A "+" is consumed but not copied, because std::from_chars accepts no leading plus sign.
    if (c == '+' || c == '-') {
        if (c == '-') number += '-';
        ++i;
    }
    bool anyDigit = false;
    for (c = next(); IsDigit(c); ++i, c = next()) {
        number += c;
        anyDigit = true;
    }
    if (c == '.') {
        number += '.';
        ++i;
        for (c = next(); IsDigit(c); ++i, c = next()) {
            number += c;
            anyDigit = true;
        }
    }
    // A lone sign or point is not a number.
    if (!anyDigit) return 0;
    if (c == 'e' || c == 'E') {
        // Taken only when digits follow; "12e" is 12.
        std::string exponent = "e";
        ++i;
        c = next();
        if (c == '+' || c == '-') {
            exponent += c;
            ++i;
        }
        bool exponentDigit = false;
        for (c = next(); IsDigit(c); ++i, c = next()) {
            exponent += c;
            exponentDigit = true;
        }
        if (exponentDigit) number += exponent;
    }
    double value = 0;
    auto [ptr, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
    (void)ptr;
    return ec == std::errc() ? value : 0;
}

std::string Trim(std::string_view text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

std::string TrimRight(std::string_view text) {
    const size_t last = text.find_last_not_of(' ');
    return last == std::string_view::npos ? std::string() : std::string(text.substr(0, last + 1));
}

std::string PadRight(std::string_view text, int width) {
    // A negative width would turn into a huge unsigned length in the calls below.
    if (width <= 0) return {};
    std::string out(text.substr(0, width));
    out.resize(width, ' ');
    return out;
}

std::string ZeroPad(std::string_view text, int width) {
    return ZeroPadWhole(NumericValue(text), width);
}

std::string RightAlignNum(std::string_view text, int width) {
    double whole = RoundWhole(NumericValue(text));
    std::string number = whole < 0 ? WholeDigits(whole) : " " + WholeDigits(whole);
    return LastOfFilled(number, width, ' ', 9);
}

std::string FormatMoney(double amount, int width) {
    const double rounded = RoundAt(amount, 0.005, 0.005, 100);
    std::string text;
    if (std::fabs(rounded) < 1e13) {
        // A whole number of cents: below 2^45 the shortest decimal of its double is the cents
        // themselves, so they are written at once, digit by digit (reports write millions).
        long long cents = std::llround(rounded * 100);
        char digits[24];
        char* at = digits + sizeof digits;
        const bool negative = cents < 0;
        if (negative) cents = -cents;
        // Digits are written from the last to the first. At least three are made, so 5 cents
        // become "5", "05", ".05" and then "0.05".
        for (int n = 0; n < 3 || cents > 0; ++n) {
            if (n == 2) *--at = '.';
            *--at = static_cast<char>('0' + cents % 10);
            cents /= 10;
        }
        if (negative) *--at = '-';
        text.assign(at, digits + sizeof digits);
    } else {
        text = PlainDecimal(rounded);
        std::size_t point = text.find('.');
        if (point == std::string::npos)
            text += ".00";
        else if (text.size() - point == 2)
            text += '0';
    }
    if (width >= 0 && static_cast<int>(text.size()) > width) return text.substr(0, width);
    return RightAligned(text, width);
}

std::string Format4Dec(double amount, int width) {
    std::string text = PlainDecimal(Round4Dec(amount));
    std::size_t point = text.find('.');
    if (point == std::string::npos) {
        // A whole number takes only as much of ".0000" as fits: 1234 in 7 has room for 3
        // characters and becomes "1234.00", and 0 in 5 becomes "0.000".
        int room = std::clamp(width - static_cast<int>(text.size()), 0, 5);
        text += std::string_view(".0000").substr(0, room);
    } else {
        std::size_t decimals = text.size() - point - 1;
        if (decimals < 4) text.append(4 - decimals, '0');
    }
    if (width <= 0) return {};
    if (static_cast<int>(text.size()) <= width) return RightAligned(text, width);
    // Cutting the front may lose only the "0" of "0.xxxx"; anything more would change the value
    // written into the field, so the end (the last decimals) goes instead.
    std::size_t cut = text.size() - width;
    if (text.compare(0, cut, "0") == 0) return text.substr(cut);
    return text.substr(0, width);
}

std::string Format4Dec(std::string_view amountText, int width) {
    return Format4Dec(NumericValue(amountText), width);
}

std::string GeneralNumber(double value) {
    char buffer[40];
    // Fifteen digits hide the binary residue of sums: 0.1 + 0.2 shows as "0.3".
    std::snprintf(buffer, sizeof buffer, "%.15g", value == 0 ? 0.0 : value); // no "-0"
    return buffer;
}

std::string FormatIntBlank(int value, int width) {
    if (width <= 0) return {};
    if (value == 0) return std::string(width, ' ');
    std::string text = std::to_string(value);
    if (static_cast<int>(text.size()) > width) return text.substr(0, width);
    return RightAligned(text, width);
}

double RoundCents(double amount) {
    return RoundAt(amount, -0.005, 0.005, 100);
}

std::int16_t ParseInt(std::string_view text) {
    std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return 0;
    text = text.substr(first, text.find_last_not_of(' ') - first + 1);
    // Unsigned arithmetic makes the wrap well defined: "70000" becomes 70000 - 65536 = 4464. The
    // "-" itself adds a 0 digit, so "-5" reaches 5 and is negated afterwards.
    std::uint16_t value = 0;
    for (char c : text)
        value = static_cast<std::uint16_t>(value * 10 + (c >= '1' && c <= '9' ? c - '0' : 0));
    // The supervisor and the import program count a leading "-" as a 0 digit.
    if (text.front() == '-' && RunningProgram == ProgramKind::Main)
        value = static_cast<std::uint16_t>(0u - value);
    return static_cast<std::int16_t>(value);
}

double FieldVal10(std::string_view text, int position) {
    return NumericValue(Slice(text, position, 10));
}
double FieldVal8(std::string_view text, int position) {
    return NumericValue(Slice(text, position, 8));
}

double AmountOrPercent(std::string_view text, double base) {
    std::size_t percent = text.find('%');
    if (percent == std::string_view::npos) return NumericValue(text);
    // Only the first "%" counts. A "%" with no number beside it gives 0, and the result is not
    // rounded.
    std::string_view number = percent == 0 ? text.substr(1) : text.substr(0, percent);
    return base * NumericValue(number) / 100;
}

std::string ToHex2(std::string_view text) {
    auto digit = [](int d) { return static_cast<char>(d < 10 ? '0' + d : 55 + d); };
    // 55 + 10 is the code of "A". For "26" the digits are 26 / 16 = 1 and 26 % 16 = 10, giving
    // "1A".
    int n = static_cast<std::uint16_t>(ParseInt(text)) & 0xFF;
    return {digit(n / 16), digit(n % 16)};
}

std::string FromHex2(std::string_view text) {
    auto digit = [&](std::size_t k) -> int {
        if (k >= text.size()) return 0;
        auto code = static_cast<unsigned char>(text[k]);
        // Codes up to 64 include the decimal digits; from "A" (65) on, subtracting 55 gives 10 and
        // up. "1A" is 1 * 16 + 10, returned as "026". A missing character counts as 0, so "F"
        // alone is "240".
        return code <= 64 ? ParseInt(text.substr(k, 1)) : code - 55;
    };
    return ZeroPadWhole(digit(0) * 16 + digit(1), 3);
}

} // namespace core
