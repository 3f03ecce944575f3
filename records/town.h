#pragma once
// town: towns and their postcodes, read only. It is in no index catalogue: the data-folder
// creator builds its index, and no rebuild touches it.
#include <vector>

#include "layout.h"
#include "platform/table/index.h"

namespace records {

inline const Layout Town("town", {
                                     {"TOWN", 'C', 34},
                                     {"PCODE", 'C', 4},
                                 });

// The tags of its index file: TOWN by town name, PCODE by postcode.
inline std::vector<table::TagInfo> TownTags() {
    return {{"TOWN", "TOWN", ".NOT.DELETED()", 0, 0}, {"PCODE", "PCODE", ".NOT.DELETED()", 0, 0}};
}

} // namespace records
