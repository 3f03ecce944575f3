/*
 * Finds, opens and walks the supervisor's transaction tables, the walk using the slot and CODE tag
 * that the opening set up.
 */
#include "transaction_tables.h"

#include <filesystem>

#include "core/run_state.h"
#include "core/table_access.h"
#include "platform/table/table.h"
#include "records/layout.h"

namespace supervisor {

bool TableInDataFolder(std::string_view name) {
    std::error_code ec;
    // Passing `ec` turns a file system error into false instead of an exception.
    return std::filesystem::is_regular_file(table::ResolveDataFile(core::DataFolder, std::string(name) + ".dbf"), ec);
}

bool OpenTransactionTable(std::string_view name, int slot) {
    core::OpenTable(name, slot, "CODE", slot);
    return core::Slot(slot) != nullptr;
}

void ForEachOfAccount(int slot, int codePosition, std::string_view code,
                      const std::function<void(const std::string& record)>& each) {
    table::Data4* d = core::Slot(slot);
    if (!d) return;
    for (int result = table::d4seek(d, std::string(code) + " "); core::Positioned(result);
         result = table::d4skip(d, 1)) {
        const std::string record = core::GetRecord(slot);
        if (records::Mid(record, codePosition, 6) != code) break;
        // `each` must not move this table's position, since the next skip starts from it.
        each(record);
    }
}

} // namespace supervisor
