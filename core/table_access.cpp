#include "table_access.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "core/message_answers.h"
#include "core/refusals.h"
#include "numbered_files.h"
#include "platform/table/index.h"
#include "platform/table/resolve_data_file.h"
#include "platform/table/table.h"
#include "program_end.h"
#include "run_failures.h"
#include "run_state.h"
#include "screen_seams.h"
#include "update_lock.h"

namespace core {
namespace {

// The name each slot was opened under, for the message of a failed write.
std::array<std::string, kTableSlots>& SlotNames() {
    static std::array<std::string, kTableSlots> names;
    return names;
}

void CheckTableSlot(int slot) {
    if (slot < 0 || slot > LastTableSlot())
        ProgrammingError("table slot " + std::to_string(slot) + " out of range");
}

table::Data4* SlotTable(int slot) {
    CheckTableSlot(slot);
    return DataHandles[static_cast<size_t>(slot)];
}

long closedCount = 0;

// The screen load or control's run (ScreenLoadUnderWay, ControlRunUnderWay) in which each table
// slot and tag slot was last filled.
std::array<long, kTableSlots> slotLoads{};
std::array<long, kTagSlots> tagLoads{};

// The nearer of the screen load and the control's run under way, or 0.
long OpenerUnderWay() {
    return std::max(ScreenLoadUnderWay(), ControlRunUnderWay());
}

// A table another workstation's run holds deny-write is no damage: the run ends in a moment. A
// screen being opened, or a button's (a control's) run, is given up, with the tables it opened, and
// the program goes on; an update it began is undone first and the lock let go, so that the message
// says nothing was saved and no other desk waits meanwhile. Anywhere else (or under an update begun
// outside the load or run) the program ends as for any table it cannot open.
void RefuseHeldTable(std::string_view name) {
    std::string message = "Could Not Open " + std::string(name) +
                          " now: a maintenance run (pack, index rebuild or purge) holds the tables. "
                          "Please try again in a moment.";
    const long opener = OpenerUnderWay();
    const UpdateGivenUp update = opener == 0 ? UpdateGivenUp::Kept : GiveUpUpdate(opener);
    if (update == UpdateGivenUp::Kept) {
        EndAfterFailure(message);
        return;
    }
    if (update == UpdateGivenUp::Undone) message += " " + std::string(kNothingWasSaved);
    // The work given up may have shown the hourglass and opened a file: nothing is under way any more.
    SetMousePointer(vbDefault);
    CloseFilesOpenedWithin(opener);
    Tell(message);
    for (size_t s = 0; s < slotLoads.size(); ++s)
        if (slotLoads[s] == opener && DataHandles[s]) {
            table::d4close(DataHandles[s]);
            DataHandles[s] = nullptr;
            IndexHandles[s] = nullptr;
        }
    for (size_t t = 0; t < tagLoads.size(); ++t)
        if (tagLoads[t] == opener) TagHandles[t] = nullptr;
    if (opener == ScreenLoadUnderWay()) throw core::LoadRefused{};
    throw core::RunRefused{};
}

void SetLastResult(int result) {
    LastResult = static_cast<std::int16_t>(result);
}

void EndAfterWriteFailure(int slot) {
    EndAfterFailure(CouldNotWriteTo(SlotNames()[static_cast<size_t>(slot)]));
}

// OpenTable; with `quietWhenHeld` a table another handle holds against the open is neither told nor
// opened: false.
bool OpenInto(std::string_view name, int slot, std::string_view tagName, int tagSlot, bool quietWhenHeld) {
    CheckTableSlot(slot);
    if (tagSlot < 0 || tagSlot > LastTagSlot())
        ProgrammingError("tag slot " + std::to_string(tagSlot) + " out of range");
    static bool cleanupRegistered = false;
    if (!cleanupRegistered) {
        AtProgramEnd([] { CloseAllTables(); });
        cleanupRegistered = true;
    }
    auto s = static_cast<size_t>(slot);
    std::string path = DataFolder + std::string(name);
    SlotNames()[s] = std::string(name);
    DataHandles[s] = table::d4open(CodeBaseHandle, path);
    if (!DataHandles[s] && table::code4openHeld(CodeBaseHandle)) {
        IndexHandles[s] = nullptr;
        if (!quietWhenHeld) RefuseHeldTable(name);
        return false;
    }
    slotLoads[s] = OpenerUnderWay();
    if (!DataHandles[s]) {
        // What stands under the name, or the system's reason (no rights, no such file), tells the
        // user what to mend.
        const int reason = table::code4openErrno(CodeBaseHandle);
        const std::string problem = table::code4openProblem(CodeBaseHandle);
        EndAfterFailure(
            "Could Not Open " + std::string(name) +
            (!problem.empty()
                 ? " (" + problem + ")"
                 : FileFailureCause(table::ResolveDataFile(DataFolder, std::string(name) + ".dbf"), reason)));
        return false;
    }
    IndexHandles[s] = table::i4open(DataHandles[s], path);
    if (!IndexHandles[s]) {
        // A rebuild cannot help while a link or a directory stands under the index's name.
        const std::string cause =
            FileFailureCause(table::ResolveDataFile(DataFolder, std::string(name) + table::kIndexExtension));
        EndAfterFailure(
            "Could Not Open Index for " + std::string(name) +
            (cause.starts_with(": ") ? cause + "." : ".  ReBuild Indexes from Supervisor Module!"));
        return false;
    }
    auto t = static_cast<size_t>(tagSlot);
    TagHandles[t] = table::d4tag(DataHandles[s], tagName);
    tagLoads[t] = slotLoads[s];
    if (!TagHandles[t]) {
        EndAfterFailure("Incorrect Tag Name for " + std::string(name));
        return false;
    }
    SetLastResult(table::d4tagSelect(DataHandles[s], TagHandles[t]));
    return true;
}

} // namespace

void OpenTable(std::string_view name, int slot, std::string_view tagName, int tagSlot) {
    OpenInto(name, slot, tagName, tagSlot, false);
}

bool OpenTableUnlessHeld(std::string_view name, int slot, std::string_view tagName, int tagSlot) {
    return OpenInto(name, slot, tagName, tagSlot, true);
}

bool TakeTag(int slot, std::string_view tagName, int tagSlot) {
    if (tagSlot < 0 || tagSlot > LastTagSlot())
        ProgrammingError("tag slot " + std::to_string(tagSlot) + " out of range");
    auto t = static_cast<size_t>(tagSlot);
    TagHandles[t] = table::d4tag(SlotTable(slot), tagName);
    tagLoads[t] = OpenerUnderWay();
    if (TagHandles[t]) return true;
    EndAfterFailure("Incorrect Tag Name for " + SlotNames()[static_cast<size_t>(slot)]);
    return false;
}

table::Data4* Slot(int slot) {
    return DataHandles[static_cast<size_t>(slot)];
}

bool Positioned(int result) {
    return result == table::r4success || result == table::r4after;
}

void SelectTag(int slot, int tagSlot) {
    LastResult = static_cast<std::int16_t>(
        table::d4tagSelect(DataHandles[static_cast<size_t>(slot)], TagHandles[static_cast<size_t>(tagSlot)]));
}

void CloseAllTables() {
    SetLastResult(table::code4close(CodeBaseHandle));
    ++closedCount;
    DataHandles.fill(nullptr);
    IndexHandles.fill(nullptr);
    TagHandles.fill(nullptr);
}

void CloseTable(int slot, std::initializer_list<int> tagSlots) {
    table::Data4* d = SlotTable(slot);
    if (!d) return;
    SetLastResult(table::d4close(d));
    const auto s = static_cast<size_t>(slot);
    DataHandles[s] = nullptr;
    IndexHandles[s] = nullptr;
    if (slot <= LastTagSlot()) TagHandles[s] = nullptr;
    for (int tagSlot : tagSlots)
        TagHandles[static_cast<size_t>(tagSlot)] = nullptr;
}

long AllTablesClosedCount() {
    return closedCount;
}

std::int16_t FindRecord(std::string_view key, int slot) {
    table::Data4* d = SlotTable(slot);
    SetLastResult(1);
    if (!key.empty()) SetLastResult(table::d4seek(d, key));
    if (LastResult != 0)
        RecordBuffer.assign(static_cast<size_t>(std::max(table::d4recWidth_v(d), 0)), ' ');
    else
        RecordBuffer = GetRecord(slot);
    return LastResult;
}

std::string GetRecord(int slot) {
    // The whole record, also past a NUL byte in it.
    return table::d4recordLow(SlotTable(slot));
}

void WriteRecord(int slot, long recordNo) {
    table::Data4* d = SlotTable(slot);
    if (!d) ProgrammingError("write to table slot " + std::to_string(slot) + ", which holds no table");
    RecordBuffer.resize(static_cast<size_t>(std::max(table::d4recWidth_v(d), 0)), ' ');
    // Every step is checked: a write the table did not take must not pass for a saved document.
    auto failed = [&](int result) {
        SetLastResult(result);
        if (result >= 0) return false;
        EndAfterWriteFailure(slot);
        return true;
    };
    if (recordNo != 0) {
        table::d4recordLow(d) = RecordBuffer;
        // The write leaves the handle standing on the record, which keeps a skip scan going from it.
        if (failed(table::d4writeVB(d, recordNo))) return;
    } else {
        if (failed(table::d4appendStart(d, 0))) return;
        table::d4recordLow(d) = RecordBuffer;
        if (failed(table::d4append(d))) return;
    }
    SetLastResult(table::d4unlock(d));
}

void DeleteRecord(int slot, long recordNo) {
    table::Data4* d = SlotTable(slot);
    if (!d) ProgrammingError("delete from table slot " + std::to_string(slot) + ", which holds no table");
    int result = recordNo != 0 ? table::d4go(d, recordNo) : table::r4success;
    if (result >= 0) result = table::d4delete(d);
    SetLastResult(result);
    if (result < 0) EndAfterWriteFailure(slot);
}

void DeleteRecords(int slot, const std::vector<long>& recordNos) {
    table::Data4* d = SlotTable(slot);
    if (!d) ProgrammingError("delete from table slot " + std::to_string(slot) + ", which holds no table");
    const int result = table::d4deleteRecords(d, recordNos);
    SetLastResult(result);
    if (result < 0) EndAfterWriteFailure(slot);
}

void RewriteRecords(int slot, const std::vector<long>& recordNos,
                    const std::function<void(long recordNo, std::string& record)>& change, std::vector<long>* written) {
    table::Data4* d = SlotTable(slot);
    if (!d) ProgrammingError("write to table slot " + std::to_string(slot) + ", which holds no table");
    const int result = table::d4rewriteRecords(d, recordNos, change, written);
    SetLastResult(result);
    if (result < 0) EndAfterWriteFailure(slot);
}

} // namespace core
