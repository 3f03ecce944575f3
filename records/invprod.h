#pragma once
// Invprod: the product lines of sales invoices. Readers take the quantity as the value of
// positions 19-24 (the number stops at the flag characters). Quote product lines (Qprod) have
// the same layout.
#include <string>

#include "layout.h"

namespace records {

inline Layout ProductLineRecordLayout(std::string tableName) {
    return Layout(std::move(tableName), {
                                            {"INVNUM", 'C', 8},
                                            {"PRODCODE", 'C', 9},
                                            {"QTY", 'C', 4},
                                            {"SPECIAL", 'C', 1},
                                            {"LINEFLAG", 'C', 1},
                                            {"PRICE", 'C', 8},
                                        });
}

inline const Layout Invprod = ProductLineRecordLayout("Invprod");

} // namespace records
