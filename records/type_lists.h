#pragma once
// The names of the customer types (ctype.dat) and the address types (AddressT.dat): fixed
// records without a deletion flag, record n the name of type n, left-aligned and filled with
// blanks. A customer holds its customer type as the two-digit n and its address type as the
// letter of code 64 + n, which is why address types stop at 26.
#include "layout.h"

namespace records {

inline const Layout CustomerType("Ctype", {{"NAME", 'C', 20}}, false);
inline const Layout AddressType("AddressT", {{"NAME", 'C', 10}}, false);

inline constexpr int kLastAddressType = 26;

} // namespace records
