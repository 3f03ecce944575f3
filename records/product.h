#pragma once
// Product: one record per product, keyed by its upper-case code. Quantities and money are
// FormatMoney texts of 8 characters; the index catalogue keys on GROUP, CODE, DESCRIPTIN, JOBTASK
// and U_NEXTYEAR, so those stay whole fields and their parts are named by position below.
#include <string>
#include <string_view>

#include "layout.h"

namespace records {

inline const Layout Product("Product", {
                                           {"GROUP", 'C', 4},
                                           {"CODE", 'C', 9},
                                           {"DESCRIPTIN", 'C', 32},
                                           {"PRODTYPE", 'C', 1},
                                           {"JOBTASK", 'C', 10},
                                           {"PRODINFO", 'C', 55},
                                           {"STOCKUNIT", 'C', 3},
                                           {"CURSTOCK", 'C', 8},
                                           {"BRAND", 'C', 5},
                                           {"ONORDER", 'C', 8},
                                           {"UNITCOST", 'C', 8},
                                           {"WSPRICE", 'C', 8},
                                           {"TRPRICE", 'C', 8},
                                           {"WASTEPCT", 'C', 4},
                                           {"WIDTHMM", 'C', 5},
                                           {"INVENTORY", 'C', 1},
                                           {"PRICELIST", 'C', 1},
                                           {"U_CURYEAR", 'C', 8},
                                           {"U_NEXTYEAR", 'C', 8},
                                           {"COSTTYPE", 'C', 1},
                                           {"REALCOST", 'C', 8},
                                       });

inline constexpr int kProductCodeLength = 9;

// A run of characters inside a field: 1-based position in the record text and length.
struct Span {
    int position;
    int length;
};

// Inside JOBTASK: the template job's number and its task number as two hexadecimal digits.
inline constexpr Span kProductJob{48, 8};
inline constexpr Span kProductTask{56, 2};
// Inside U_NEXTYEAR: "2" exclusive / "0" general, "1" exclude commission, the pick-face code,
// and three characters no screen changes.
inline constexpr Span kProductExclusive{180, 1};
inline constexpr Span kProductExcludeCommission{181, 1};
inline constexpr Span kProductPickLocation{182, 3};
inline constexpr Span kProductReserved{185, 3};

// The characters of the span (fewer at the end of a short record).
std::string Mid(std::string_view record, Span span);
// Puts `value` into the span, cut or padded with blanks on the right; a short record is padded.
void SetMid(std::string& record, Span span, std::string_view value);

// The product code of a typed text: filled with blanks or cut to 9 characters, upper case.
std::string ProductCode(std::string_view typed);
// True when each of the 9 characters is a blank, one of , - . / ? @, a digit or A-Z, and not
// every one is a blank.
bool IsValidProductCode(std::string_view code);

// INVENTORY and PRICELIST: "Y" or "N", a blank reading as "Y".
char InventoryFlag(std::string_view product);
char PriceListFlag(std::string_view product);
// COSTTYPE: '1' protected cost price; anything else reads as '0', standard.
char CostType(std::string_view product);

} // namespace records
