#pragma once
// Codes of new master records (customers, suppliers): 6 digits with leading zeros, drawn by saves
// that hold the update lock.
#include <string>

namespace records {
class Layout;
}

namespace core {

// The code of a new record of the table in `slot`, whose CODE field the tag of `codeTagSlot`
// orders (that tag is selected): the last code plus 1 (000001 for an empty table); past 999999
// the first code from 000001 up that no record holds. Empty when every code is taken.
std::string NextRecordCode(int slot, int codeTagSlot, const records::Layout& layout);

} // namespace core
