#pragma once
// The name a report's PDF file is proposed under, made from the report's own header.
#include <array>
#include <string>
#include <string_view>

namespace core {

// `header` holds the report's four header lines (layout, title, two heading lines). The name is
// the title's words in lower case joined by hyphens ("&" read as "and", a number's leading zeros
// dropped), then the period the title gives or, failing it, a heading line: "yyyy-mm" for one
// whole month ("01-12-2026 to 31-12-2026", "December 2026/2027" of a financial year from July),
// "yyyy-mm-to-yyyy-mm" for whole months, "yyyy-mm-dd-to-yyyy-mm-dd" for other days, "yyyy-mm-dd"
// for one date; a report with none is dated `today` (yyyymmdd). The words that lead into a date
// ("from", "to", "at", "date", "for") go with it: " Profit & Loss Account" for December 2026 is
// "profit-and-loss-account-2026-12.pdf". A report without a title is "report" and its number.
std::string ReportPdfName(const std::array<std::string, 4>& header, int reportNumber, std::string_view today);

} // namespace core
