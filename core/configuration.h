#pragma once
// config1.dat of the data folder: record 1 the business details and options, record 2 the
// document layout and the credit-limit tolerances, 256 bytes each (records/config1.h). Every
// program reads it here, and the supervisor's editors write it here.
#include <optional>
#include <string>
#include <string_view>

namespace core {

inline constexpr int kConfigRecordLength = 256;

// Record `recordNo` of config1.dat (opened as file 1 and closed again; created empty when
// missing). Bytes the file does not hold read as blanks: a record the supervisor has not saved
// yet is all blank texts. Nothing when the file could not be opened (the program has ended).
std::optional<std::string> ReadConfigRecord(long recordNo);

// Writes `record` (256 bytes) as record `recordNo` of config1.dat. Records before it that the file
// does not hold yet are filled out with blanks, never left as zero bytes.
void WriteConfigRecord(long recordNo, std::string_view record);

} // namespace core
