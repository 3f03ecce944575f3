#pragma once
// The supervisor's saves of the configuration: the starting document numbers of number.dat, the
// business details and tolerances of config1.dat record 1 and 2, and the document layout of
// record 2.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace supervisor {

// number.dat as the starting numbers editor reads it: its file number and record length.
inline constexpr int kNumberFile = 3;
inline constexpr int kCounterLength = 4;
inline constexpr int kStartingNumbers = 7;

// Writes the seven counters (records 1 to 7 of number.dat, each the last number issued) under
// the update lock, so that no main program draws a number meanwhile. A counter the user left as
// the form showed it (`shown`) is written as number.dat holds it now: a number another desk drew
// since is never issued again. `counters` then holds the seven as written. False when number.dat
// could not be opened (the program has then been ended).
bool WriteStartingCounters(std::array<std::int32_t, kStartingNumbers>& counters,
                           const std::array<std::int32_t, kStartingNumbers>& shown);

// The business configuration editor's save: `record1` as record 1 of config1.dat and the two
// tolerances into record 2. Waits for the update lock and reads both records afresh under it: only
// the fields of record 1 in which `record1` differs from `loaded1` (the record as the editor showed
// it), and a tolerance typed over what was shown, take the editor's value; the rest keep what the
// file holds now (a layout, or a field another desk saved meanwhile; a field both changed holds
// this save's), the reserved bytes as the file holds them. ConfigRecord1 and ConfigRecord2 hold
// what was written.
struct Tolerance {
    std::string_view shown, typed;
};
void SaveBusinessConfiguration(const std::string& loaded1, const std::string& record1,
                               Tolerance overLimitSmall, Tolerance overLimitLarge);

// The document layout editor's save: the fields in which `record2` differs from `loaded2` (record 2
// as the editor showed it) written into record 2 of config1.dat as it stands under the update lock,
// each heading item's print flag, column and line a field of its own; the rest, its reserved bytes
// and the credit-limit tolerances, as the file holds them then.
// ConfigRecord2 holds what was written.
void SaveDocumentLayout(const std::string& loaded2, const std::string& record2);

} // namespace supervisor
