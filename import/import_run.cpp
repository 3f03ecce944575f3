#include "import_run.h"

#include "core/formats.h"
#include "core/table_access.h"
#include "import/import_file.h"
#include "import/order_import.h"

namespace data_import {
namespace {

constexpr size_t kFileNameLength = 12;

bool IsBlank(const std::string& line) {
    return line.find_first_not_of(' ') == std::string::npos;
}

// The option's tables in their slots; false when the program is ending instead.
bool OpenOptionTables(const ImportOption& option) {
    if (option.key == KeyKind::OrderLine) return OpenOrderTables();
    core::OpenTable(option.mainTable, kMainSlot, option.mainTag, kMainSlot);
    if (!core::Slot(kMainSlot)) return false;
    if (option.extensionTable.empty()) return true;
    core::OpenTable(option.extensionTable, kExtensionSlot, option.extensionTag, kExtensionSlot);
    return core::Slot(kExtensionSlot) != nullptr;
}

} // namespace

std::string CheckImport(int option, const std::string& pathText, int modesTicked, std::string& found) {
    const std::string path = core::Trim(pathText);
    if (path.size() < kFileNameLength ||
        core::UpperCase(path.substr(path.size() - kFileNameLength)) != Option(option).fileName)
        return "The file name entered for import does not match the name required! ";
    if (option == 7 && modesTicked > 1) return "Incompatible options specified!!";
    const auto file = FindImportFile(path);
    if (!file) return "Cannot find the input file specified!!";
    found = *file;
    return {};
}

RunOutcome RunImport(int number, const std::string& path, OrderMode mode,
                     const std::function<void(const std::string&)>& showLine) {
    const ImportOption& option = Option(number);
    RunOutcome outcome;
    if (!OpenOptionTables(option)) {
        core::CloseAllTables();
        outcome.kind = RunOutcome::Stopped;
        return outcome;
    }
    NotFoundFile notFound;
    if (!notFound.Open()) {
        core::CloseAllTables();
        outcome.kind = RunOutcome::NotFoundUnwritable;
        return outcome;
    }
    ImportFileReader file;
    if (!file.Open(path)) outcome.kind = RunOutcome::Stopped;

    std::string line;
    while (outcome.kind == RunOutcome::Complete) {
        const auto next = file.Read(line);
        if (next == ImportFileReader::Next::End) break;
        if (next == ImportFileReader::Next::Failed) {
            outcome.kind = RunOutcome::Stopped;
            break;
        }
        ++outcome.lines;
        if (outcome.lines == 1 && option.HasHeading()) continue;
        if (showLine) showLine(line);
        if (!option.HandlesBlankLines() && IsBlank(line)) continue;

        LineFate fate = LineFate::NotFound;
        LineLock lock;
        // A NUL byte means a file saved as UTF-16: nothing of it can be a key or a value.
        if (line.find('\0') == std::string::npos && option.handler) fate = option.handler(option, line, mode, lock);
        lock.Release();
        if (fate == LineFate::Stopped || (fate == LineFate::NotFound && !notFound.Add(line)))
            outcome.kind = RunOutcome::Stopped;
    }
    file.Close();
    if (!notFound.Close() && outcome.kind == RunOutcome::Complete) outcome.kind = RunOutcome::Stopped;
    core::CloseAllTables();
    return outcome;
}

} // namespace data_import
