#pragma once
// Fixed-width texts for record fields and report columns, and the numbers read back from them.
// Texts are Windows-1252 byte strings; widths are in characters.
#include <cstdint>
#include <string>
#include <string_view>

namespace core {

// The numeric value of a text: an optional sign, digits with an optional decimal point and an
// optional exponent (e or E). Blanks, tabs and line feeds anywhere are skipped ("1 2" is 12);
// reading stops at the first character that cannot continue the number; no number gives 0, and
// so does a number beyond the range of a double.
double NumericValue(std::string_view text);

// The text without blanks at both ends; without blanks at its end.
std::string Trim(std::string_view text);
std::string TrimRight(std::string_view text);

// The text in upper case as the Windows-1252 code page has it (accented letters included).
std::string UpperCase(std::string_view text);
// The same into `out`, whose memory is reused.
void UpperCaseInto(std::string_view text, std::string& out);

// The text followed by blanks, cut to exactly width characters.
std::string PadRight(std::string_view text, int width);

// The numeric value rounded to a whole number (a half to the even neighbour) with leading zeros:
// the last width characters of "00000000" and the digits (more zeros when width asks for them).
std::string ZeroPad(std::string_view text, int width);

// The numeric value rounded as in ZeroPad, right-aligned with a sign place (blank or "-"): the
// last width characters of nine blanks and the number.
std::string RightAlignNum(std::string_view text, int width);

// The amount rounded half away from zero to cents, with two decimals, right-aligned in width;
// a longer text keeps its first width characters.
std::string FormatMoney(double amount, int width);

// The amount rounded half away from zero to four decimals, right-aligned in width. A text longer
// than width loses its leading "0" ("0.1" in 5 is ".1000"); where it would have to lose more (a
// sign, a digit, the point) it keeps its first width characters instead ("1234.5" in 8 is
// "1234.500", "-0.1234" in 6 is "-0.123").
std::string Format4Dec(double amount, int width);
// The supervisor's and the import program's form: formats the text's numeric value.
std::string Format4Dec(std::string_view amountText, int width);

// The shortest text of a number as a general number format shows it: at most 15 significant
// digits, no trailing zeros or point ("1.25", "3", "-0.5").
std::string GeneralNumber(double value);

// width blanks for 0, else the number without sign place right-aligned in width (a longer
// number keeps its first width characters, as FormatMoney does).
std::string FormatIntBlank(int value, int width);

// The amount rounded to cents: from -0.005 up 0.005 is added, below it subtracted, then the
// fraction of a cent is dropped.
double RoundCents(double amount);

// The trimmed text read digit by digit: each character adds its digit ("1".."9"; anything else
// counts 0) to ten times the value so far ("1.5" is 105). A leading "-" negates in the main
// program only. The result wraps to 16 bits when the text holds more digits than fit.
std::int16_t ParseInt(std::string_view text);

// The numeric value of the 10 (8) characters from the 1-based position of a record text.
double FieldVal10(std::string_view text, int position);
double FieldVal8(std::string_view text, int position);

// The typed amount, or with "%" that percentage of base: the number after a leading "%", else
// the number before the "%" ("10%" and "%10" on 250 are 25).
double AmountOrPercent(std::string_view text, double base);

// ParseInt of the text as two upper-case hexadecimal digits; values outside 0..255 keep their
// low eight bits.
std::string ToHex2(std::string_view text);

// The first two characters read as upper-case hexadecimal digits, as three decimal digits with
// leading zeros ("0A" is "010").
std::string FromHex2(std::string_view text);

} // namespace core
