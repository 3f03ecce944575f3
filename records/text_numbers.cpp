/*
 * Looks a table name up in a fixed list and returns a copy of its field names, so a caller may
 * change the result freely.
 */
#include "text_numbers.h"

#include <algorithm>
#include <cctype>

namespace records {

std::vector<std::string> TextNumberFields(std::string_view table) {
    struct Entry {
        const char* table;
        std::vector<std::string> fields;
    };
    // Built once, on the first call. The names must be in upper case, as the name sought is raised
    // before the exact comparison.
    static const Entry entries[] = {
        {"CUSTOMER",
         {"CURRENT", "DAYS30", "DAYS60", "DAYS90", "LMCURRENT", "LMDAYS30", "LMDAYS60", "LMDAYS90", "ONCONSIGN"}},
        {"SUPPLIER", {"CURRENT", "DAYS30", "DAYS60", "DAYS90"}},
        {"PRODUCT", {"CURSTOCK", "ONORDER", "UNITCOST", "WSPRICE", "TRPRICE"}},
        {"PRODMORE",
         {"USPRICE", "QBACKORD", "QUNPAIDPRO", "QAWAITORD", "ONUNFIN", "ONPROFORMA", "PENDING", "SALEWS", "SALETR",
          "RRP"}},
        {"STOCKCHG", {"OLDSTOCK", "NEWSTOCK"}},
    };
    std::string upper(table);
    // The character goes in as unsigned because toupper is undefined for negative values other
    // than EOF.
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    for (const Entry& e : entries)
        if (upper == e.table) return e.fields;
    return {};
}

} // namespace records
