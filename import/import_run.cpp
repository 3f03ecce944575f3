#include "import_run.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/formats.h"
#include "core/run_failures.h"
#include "core/table_access.h"
#include "core/update_lock.h"
#include "import/import_file.h"
#include "import/order_import.h"

namespace data_import {
namespace {

constexpr size_t kFileNameLength = 12;

// The record's cells as they would stand unquoted, so that a quoted row ("" TAB "") is taken as
// the same row written without quotes.
std::string Unquoted(const ImportRecord& record) {
    std::string text;
    for (size_t i = 0; i < record.fields.size(); ++i)
        text.append(i == 0 ? "" : "\t").append(record.fields[i]);
    return text;
}

bool IsBlank(const std::string& line) {
    return line.find_first_not_of(' ') == std::string::npos;
}

RunCounts Counts(const RunOutcome& outcome) {
    return {outcome.applied, outcome.notFound, outcome.refused, outcome.passedOver, outcome.warnings};
}

// Lines of the first part of a run gone on are read again only for their keys; the screen is let
// repaint after every so many.
constexpr long kLinesReadAgainBetweenRepaints = 4096;

// The option's tables in their slots; false when the program is ending instead.
bool OpenOptionTables(const ImportOption& option) {
    if (option.key == KeyKind::OrderLine) return OpenOrderTables();
    core::OpenTable(option.mainTable, kMainSlot, option.mainTag, kMainSlot);
    if (!core::Slot(kMainSlot)) return false;
    if (option.extensionTable.empty()) return true;
    core::OpenTable(option.extensionTable, kExtensionSlot, option.extensionTag, kExtensionSlot);
    return core::Slot(kExtensionSlot) != nullptr;
}

// The cells of a record in the tables' code page; false, with the reason, when one cannot be.
bool TableFields(const ImportFileReader& file, const ImportRecord& record, std::vector<std::string>& fields,
                 std::string& reason) {
    fields.clear();
    for (const std::string& field : record.fields) {
        auto text = file.TableText(field, reason);
        if (!text) return false;
        fields.push_back(std::move(*text));
    }
    return true;
}

// The keys of the lines applied so far, with the line of each, so that a key applied twice is told.
// Kept as 64-bit digests in an open table: a few bytes a key, whatever their length.
class KeysSeen {
  public:
    // Notes `key` on `line`; the line it was last noted on, or 0.
    long Note(const std::string& key, long line) {
        unsigned long long digest = 0xcbf29ce484222325ULL;
        for (char c : key)
            digest = (digest ^ static_cast<unsigned char>(c)) * 0x100000001b3ULL;
        digest |= 1; // 0 marks a free slot
        if ((used_ + 1) * 2 > digests_.size()) Grow();
        size_t slot = Slot(digest);
        long earlier = 0;
        if (digests_[slot] == digest)
            earlier = lines_[slot];
        else
            ++used_;
        digests_[slot] = digest;
        lines_[slot] = static_cast<int32_t>(line);
        return earlier;
    }

  private:
    size_t Slot(unsigned long long digest) const {
        const size_t mask = digests_.size() - 1;
        size_t slot = static_cast<size_t>(digest) & mask;
        while (digests_[slot] != 0 && digests_[slot] != digest)
            slot = (slot + 1) & mask;
        return slot;
    }
    void Grow() {
        std::vector<unsigned long long> digests(std::max<size_t>(1024, digests_.size() * 2), 0);
        std::vector<int32_t> lines(digests.size(), 0);
        digests.swap(digests_);
        lines.swap(lines_);
        for (size_t i = 0; i < digests.size(); ++i)
            if (digests[i] != 0) {
                const size_t slot = Slot(digests[i]);
                digests_[slot] = digests[i];
                lines_[slot] = lines[i];
            }
    }

    std::vector<unsigned long long> digests_;
    std::vector<int32_t> lines_;
    size_t used_ = 0;
};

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
                     const std::function<void(const std::string&)>& showLine, const AskAboutEarlierRun& ask,
                     const AskAboutRunningImport& busy, const WhileWaiting& waiting) {
    const ImportOption& option = Option(number);
    RunOutcome outcome;
    ImportFileReader file;
    const auto identity = OpenRunFile(file, path, '\t', outcome);
    if (!identity) return outcome;
    // Each line is handled under the update lock, kept across lines until the screen's events are
    // due: its writes, what is said of it and the file's progress are one update.
    LeftOutLines leftOut(file.encoding() != ImportFileReader::Encoding::Windows1252);
    RunProgress progress;
    const RunProgress::Start start =
        progress.Begin(*identity, number, mode, ask, busy, leftOut, waiting, &file);
    if (!Began(start, outcome)) return outcome;
    const long startAfter = start.startAfter;
    mode = start.mode;
    outcome.applied = start.counts[0];
    outcome.notFound = start.counts[1];
    outcome.refused = start.counts[2];
    outcome.passedOver = start.counts[3];
    outcome.warnings = start.counts[4];
    outcome.wentOn = WentOnNote(start);
    if (!OpenOptionTables(option)) {
        core::CloseAllTables();
        outcome.kind = RunOutcome::Stopped;
        return outcome;
    }

    KeysSeen keys;
    ImportRecord record;
    // A line whose writes cannot all be made is undone with its hold; the run stops after the last
    // line kept.
    const auto stop = [&](std::string cause, bool undo = true) {
        if (undo)
            progress.Undo();
        else
            progress.Release();
        outcome.kind = RunOutcome::Stopped;
        outcome.lines = progress.Kept();
        outcome.cause = std::move(cause);
    };
    std::vector<std::string> fields;
    std::string reason;
    while (outcome.kind == RunOutcome::Complete) {
        const auto next = file.Read(record);
        if (next == ImportFileReader::Next::End) break;
        if (next == ImportFileReader::Next::Failed) {
            stop(file.ReadFailure(), false);
            break;
        }
        outcome.lines = record.lastLine;
        const bool heading = record.firstLine == 1 && option.HasHeading();
        const std::string unquoted = Unquoted(record);
        if (record.lastLine <= startAfter) {
            // The first part: what it applied is in the tables; its keys are learnt again, so that
            // a key applied twice in the file is told across the two parts.
            if (showLine && record.lastLine % kLinesReadAgainBetweenRepaints == 0)
                showLine(ProgressText(record.firstLine, file.lines(), record.text));
            if (heading || (!option.HandlesBlankLines() && IsBlank(unquoted))) continue;
            if (!TableFields(file, record, fields, reason)) continue;
            const LineResult result = option.handler(option, fields, mode, false);
            if (result.fate == LineFate::Applied && !result.key.empty()) keys.Note(result.key, record.firstLine);
            continue;
        }
        progress.Yield();
        const auto text = file.TableText(record.text, reason);
        if (showLine) showLine(ProgressText(record.firstLine, file.lines(), text ? *text : record.text));
        if (!heading && !option.HandlesBlankLines() && IsBlank(unquoted)) continue;
        if (!progress.Take()) {
            stop({});
            break;
        }

        LineResult result;
        if (heading) {
            // Not imported; a heading that names a key on file is more likely the first line of data.
            const std::string key = TableFields(file, record, fields, reason) ? KeyOnFile(option, fields) : "";
            result.fate = LineFate::PassedOver;
            if (!key.empty())
                result.warnings.push_back("the first line, taken as the heading, holds " + key +
                                          ", which is on file: it was not imported");
        } else if (std::string control = ControlCharacterReason(record.text); !control.empty()) {
            result = Refused(std::move(control));
        } else if (TableFields(file, record, fields, reason)) {
            result = option.handler(option, fields, mode, true);
        } else {
            result = Refused(reason);
        }
        if (result.fate == LineFate::Applied && !result.key.empty())
            if (const long earlier = keys.Note(result.key, record.firstLine); earlier > 0)
                result.warnings.push_back(result.key + " also on line " + std::to_string(earlier) +
                                          ": the later value kept");
        bool written = true;
        if (heading) {
            for (const std::string& warning : result.warnings)
                written = written && leftOut.Note(record.firstLine, "warning: " + warning, record.text);
            outcome.warnings += static_cast<long>(result.warnings.size());
        } else {
            switch (result.fate) {
            case LineFate::Applied:
                ++outcome.applied;
                for (const std::string& warning : result.warnings)
                    written = written && leftOut.Note(record.firstLine, "warning: " + warning, record.text);
                outcome.warnings += static_cast<long>(result.warnings.size());
                break;
            case LineFate::NotFound:
                ++outcome.notFound;
                written = leftOut.Copy(record.firstLine, result.reason, record.text);
                break;
            case LineFate::Refused:
                ++outcome.refused;
                written = leftOut.Copy(record.firstLine, result.reason, record.text);
                break;
            case LineFate::PassedOver:
                // A line of blanks and TABs holds nothing to tell about.
                if (unquoted.find_first_not_of(" \t") == std::string::npos) break;
                ++outcome.passedOver;
                written = leftOut.Note(record.firstLine, result.reason, record.text);
                break;
            }
        }
        if (!written)
            stop(std::string(LeftOutLines::kNotFoundName) + " could not be written" +
                 core::WriteFailureCause());
        else if (!progress.Done(record.lastLine, Counts(outcome)))
            stop(std::string(RunProgress::kFileName) + " could not be written" + core::WriteFailureCause());
    }
    if (outcome.kind == RunOutcome::Complete) {
        if (!progress.Take())
            stop({});
        else if (!progress.Done(outcome.lines, Counts(outcome), true))
            stop(std::string(RunProgress::kFileName) + " could not be written" + core::WriteFailureCause());
    }
    progress.Release();
    file.Close();
    if (!leftOut.Close() && outcome.kind == RunOutcome::Complete)
        stop(std::string(LeftOutLines::kNotFoundName) + " could not be written" + core::WriteFailureCause());
    core::CloseAllTables();
    return outcome;
}

std::string ProgressText(long line, long lines, std::string_view text) {
    std::string shown = "Line " + std::to_string(line) + " of " + std::to_string(lines) + ": ";
    shown.reserve(shown.size() + text.size());
    // A quoted cell's line breaks would make the label taller.
    for (char c : text)
        shown += c == '\r' || c == '\n' ? ' ' : c;
    return shown;
}

std::string EndMessage(const RunOutcome& outcome) {
    switch (outcome.kind) {
    case RunOutcome::Complete:
        break;
    case RunOutcome::Unreadable:
        return UnreadableMessage(outcome.cause);
    case RunOutcome::NotText:
        return outcome.cause;
    case RunOutcome::Cancelled:
        return {};
    case RunOutcome::NotFoundUnwritable:
        return "Could Not Open " + outcome.unwritable;
    case RunOutcome::Stopped:
        return StoppedMessage(outcome.lines, outcome.cause);
    }
    std::string message = "Operation Complete! " + Counted(outcome.applied, "line applied", "lines applied");
    if (outcome.notFound > 0) message += ", " + std::to_string(outcome.notFound) + " not found";
    if (outcome.refused > 0) message += ", " + std::to_string(outcome.refused) + " refused";
    if (outcome.passedOver > 0) message += ", " + std::to_string(outcome.passedOver) + " passed over";
    if (outcome.warnings > 0) message += ", " + Counted(outcome.warnings, "warning", "warnings");
    return message + SeeLeftOut(outcome.notFound + outcome.refused, outcome.passedOver + outcome.warnings) +
           outcome.wentOn;
}

} // namespace data_import
