#pragma once
// Table access through table slots and the shared record buffer: every screen opens its tables
// with OpenTable and reads and writes records with FindRecord, GetRecord and WriteRecord. The
// screens call the table library directly for everything else (tags, skip, top, delete, close).
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace table {
struct Data4;
}

namespace core {

// Opens DataFolder + `name` into table slot `slot` with its index, finds tag `tagName` into tag
// slot `tagSlot` and selects it. A slot in use is simply overwritten; its table stays open until
// all tables are closed. Returns only on success: a missing table, index or tag is reported and
// ends the program (under a test's interception of the end it returns with the tables closed). A
// table another desk's run holds deny-write is told; a screen's load or a control's run under way
// is then given up (core::LoadRefused, core::RunRefused) with the tables it opened, and the program goes
// on. An update the load or run began is undone first and the lock let go (core::GiveUpUpdate), the
// message saying that nothing was saved; under an update begun outside it the program ends.
void OpenTable(std::string_view name, int slot, std::string_view tagName, int tagSlot);

// As OpenTable, but a table another handle holds against the open (deny-write; or, opened
// deny-write, open at another desk at all) is neither told nor opened: false, and the program goes
// on. Any other failure is reported and ends the program as OpenTable does.
bool OpenTableUnlessHeld(std::string_view name, int slot, std::string_view tagName, int tagSlot);

// Finds another tag of the table in `slot` into tag slot `tagSlot`, without selecting it. False
// after a missing tag was reported as OpenTable reports it (the program has then ended).
bool TakeTag(int slot, std::string_view tagName, int tagSlot);

// The table open in `slot`, null when none.
table::Data4* Slot(int slot);

// A seek or skip left the table on a record: the one sought, or the first after the key.
bool Positioned(int result);

// Selects the tag of tag slot `tagSlot` for the table in `slot`; LastResult is the outcome.
void SelectTag(int slot, int tagSlot);

// Closes every open table (what a screen does when it unloads) and forgets the slots' handles, so
// that none of them is used after its table was closed.
void CloseAllTables();

// Closes the table of `slot` alone and forgets its handles: the table, its index, the tag of the
// tag slot of the same number and the tags of `tagSlots`. A slot holding no table is left as it is.
void CloseTable(int slot, std::initializer_list<int> tagSlots = {});

// How often CloseAllTables has run: a handle kept from before the count changed names no open
// table any more.
long AllTablesClosedCount();

// Seeks `key` along the slot's selected tag. 0: found, RecordBuffer holds the record (a key that
// begins a stored key finds it). Otherwise (not found, end of file, or an empty key, which gives
// 1 without seeking) RecordBuffer holds blanks of the record width. The result is also left in
// LastResult.
std::int16_t FindRecord(std::string_view key, int slot);

// The current record of the slot's table, exactly the record width, deletion flag first.
std::string GetRecord(int slot);

// Writes RecordBuffer (padded with blanks or cut to the record width, position 1 included) over
// record `recordNo` and stands on it, or appends it when `recordNo` is 0 and stands on the new
// record; then releases the record lock. A write that fails is reported and ends the program.
void WriteRecord(int slot, long recordNo);

// Deletes record `recordNo` of the slot's table, or the record it stands on when `recordNo` is 0.
// A deletion that fails (the record not reached, its mark not written) is reported and ends the
// program as a failed write does: a record still there must not pass for deleted.
void DeleteRecord(int slot, long recordNo = 0);
// Deletes the records `recordNos` of the slot's table as DeleteRecord would one after another, in
// one write of the table (table::d4deleteRecords); a failure ends the program likewise.
void DeleteRecords(int slot, const std::vector<long>& recordNos);
// Rewrites the records `recordNos` of the slot's table in one write of the table
// (table::d4rewriteRecords): `change` gets each as it stands under the table's lock, and those it
// changed are written; their numbers go into `written` when given. A failure ends the program as a
// failed write does.
void RewriteRecords(int slot, const std::vector<long>& recordNos,
                    const std::function<void(long recordNo, std::string& record)>& change,
                    std::vector<long>* written = nullptr);

} // namespace core
