#pragma once
// The standard texts the document editors offer for picking: delivery instructions (FLAG "0")
// and comments (FLAG "1") in DelivIns, two lines of 55 characters each in DESCRIPTN; service
// descriptions in ServDes. Both are listed along their DESC tag, by the first 30 characters of
// the text (within one flag for DelivIns).
#include "layout.h"

namespace records {

inline const Layout DelivIns("DelivIns", {
                                             {"FLAG", 'C', 1},
                                             {"DESCRIPTN", 'C', 110},
                                         });

inline const Layout ServDes("ServDes", {
                                           {"DESCRIPTN", 'C', 55},
                                       });

inline constexpr char kDeliveryInstructionFlag = '0';
inline constexpr char kCommentFlag = '1';
inline constexpr int kStandardTextLineWidth = 55;

} // namespace records
