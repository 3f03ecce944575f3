#include "import_run.h"

#include <filesystem>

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
    LeftOutLines leftOut;
    outcome.unwritable = leftOut.Open(std::filesystem::path(path).filename().string());
    if (!outcome.unwritable.empty()) {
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
        std::string reason;
        const auto text = file.TableText(line, reason);
        if (showLine) showLine(text ? *text : line);
        if (!option.HandlesBlankLines() && IsBlank(line)) continue;

        LineResult result;
        if (line.find('\0') != std::string::npos) {
            result = Refused("a NUL byte: the file was saved as UTF-16, which cannot be read");
        } else if (text) {
            LineLock lock;
            result = option.handler(option, *text, mode, lock);
        } else {
            result = Refused(reason);
        }
        bool written = true;
        switch (result.fate) {
        case LineFate::Applied:
            ++outcome.applied;
            break;
        case LineFate::NotFound:
            ++outcome.notFound;
            written = leftOut.Copy(outcome.lines, result.reason, line);
            break;
        case LineFate::Refused:
            ++outcome.refused;
            written = leftOut.Copy(outcome.lines, result.reason, line);
            break;
        case LineFate::PassedOver:
            // A line of blanks and TABs holds nothing to tell about.
            if (line.find_first_not_of(" \t") == std::string::npos) break;
            ++outcome.passedOver;
            written = leftOut.Note(outcome.lines, result.reason, line);
            break;
        case LineFate::Stopped:
            written = false;
            break;
        }
        if (!written) outcome.kind = RunOutcome::Stopped;
    }
    file.Close();
    if (!leftOut.Close() && outcome.kind == RunOutcome::Complete) outcome.kind = RunOutcome::Stopped;
    core::CloseAllTables();
    return outcome;
}

std::string EndMessage(const RunOutcome& outcome) {
    switch (outcome.kind) {
    case RunOutcome::Complete:
        break;
    case RunOutcome::NotFoundUnwritable:
        return "Could Not Open " + outcome.unwritable;
    case RunOutcome::Stopped:
        return "Import stopped after line " + std::to_string(outcome.lines) + "!";
    }
    std::string message = "Operation Complete! " + Counted(outcome.applied, "line applied", "lines applied");
    if (outcome.notFound > 0) message += ", " + std::to_string(outcome.notFound) + " not found";
    if (outcome.refused > 0) message += ", " + std::to_string(outcome.refused) + " refused";
    if (outcome.passedOver > 0) message += ", " + std::to_string(outcome.passedOver) + " passed over";
    return message + SeeLeftOut(outcome.notFound + outcome.refused, outcome.passedOver);
}

} // namespace data_import
