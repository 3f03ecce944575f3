#pragma once
// Invserv: the service lines of sales invoices, read back in the order they were appended. The
// stored-invoice load stops at a record whose LINEFLAG is "1"; the save writes "0". Quote
// service lines (Qserv) have the same layout.
#include <string>

#include "layout.h"

namespace records {

inline Layout ServiceLineRecordLayout(std::string tableName) {
    return Layout(std::move(tableName), {
                                            {"INVNUM", 'C', 8},
                                            {"LINEFLAG", 'C', 1},
                                            {"DESCRIPTN", 'C', 55},
                                            {"QTY", 'C', 3},
                                            {"PRICE", 'C', 8},
                                        });
}

inline const Layout Invserv = ServiceLineRecordLayout("Invserv");

} // namespace records
