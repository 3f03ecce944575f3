#include "newest_records.h"

#include "platform/table/table.h"
#include "table_access.h"

namespace core {

std::vector<NumberedRecord> NewestRecords(int slot, std::string_view code, std::string_view after,
                                          int codePosition, int count) {
    std::vector<NumberedRecord> records;
    table::Data4* data = Slot(slot);
    if (!data) return records;
    // Not found leaves the table after the place, where the steps back begin; an error reads nothing.
    if (table::d4seek(data, std::string(code) + std::string(after)) < 0) return records;
    while (count <= 0 || static_cast<int>(records.size()) < count) {
        if (table::d4skip(data, -1) != table::r4success) break;
        std::string r = GetRecord(slot);
        if (r.compare(static_cast<size_t>(codePosition - 1), code.size(), code) != 0) break;
        records.push_back({table::d4recNoLow(data), std::move(r)});
    }
    return records;
}

} // namespace core
