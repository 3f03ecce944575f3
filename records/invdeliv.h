#pragma once
// Invdeliv: an invoice's delivery instruction (FLAG "0") and comment (FLAG "1"), a record only
// for a text that is not blank. A quote's (Qdeliv) have the same layout.
#include <string>

#include "layout.h"

namespace records {

inline Layout DocumentTextRecordLayout(std::string tableName) {
    return Layout(std::move(tableName), {
                                            {"INVNUM", 'C', 8},
                                            {"FLAG", 'C', 1},
                                            {"DESCRIPTN", 'C', 110},
                                        });
}

inline const Layout Invdeliv = DocumentTextRecordLayout("Invdeliv");

} // namespace records
