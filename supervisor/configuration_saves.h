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
// the update lock, so that no main program draws a number meanwhile. False when number.dat could
// not be opened (the program has then been ended).
bool WriteStartingCounters(const std::array<std::int32_t, kStartingNumbers>& counters);

// Writes `record1` as record 1 of config1.dat (its reserved bytes as the file holds them) and the
// two tolerances into record 2, leaving the rest of record 2 as it is. Waits for the update lock
// and reads both records afresh under it, so that a layout saved meanwhile on another desk stays.
// ConfigRecord1 and ConfigRecord2 hold what was written.
void SaveBusinessConfiguration(const std::string& record1, std::string_view overLimitSmall,
                               std::string_view overLimitLarge);

// Writes the layout fields of `record2` into record 2 of config1.dat, leaving its reserved bytes
// and the credit-limit tolerances as the file holds them under the update lock. ConfigRecord2 holds
// what was written.
void SaveDocumentLayout(const std::string& record2);

} // namespace supervisor
