#pragma once
// Cdeliv and Sdeliv: the standing delivery instruction of a customer or of a supplier, one layout
// under two names. A record whose code is "000000" is free; a line break in the text is stored
// as CR LF.
#include <string>

#include "layout.h"

namespace records {

inline Layout DeliveryInstructionLayout(std::string tableName, std::string codeField) {
    return Layout(std::move(tableName), {
                                            {std::move(codeField), 'C', 6},
                                            {"DESCRIPTN", 'C', 110},
                                            {"FILL118", 'C', 1},
                                        });
}

inline const Layout Cdeliv = DeliveryInstructionLayout("Cdeliv", "CUSTCODE");
inline const Layout Sdeliv = DeliveryInstructionLayout("Sdeliv", "SUPPCODE");

inline constexpr int kDeliveryCodePosition = 2;
inline constexpr int kDeliveryTextPosition = 8;
inline constexpr int kDeliveryTextWidth = 110;

} // namespace records
