#pragma once
// Numbered files: small files of the data folder opened under a number for one use and closed
// again (file 1 scratch, 2 a page index, 3 number.dat, 6 gst.dat for the whole run, 10 the
// update lock). Opening a number that is already open is a programming error.
#include <cstdint>
#include <string>
#include <string_view>

namespace core {

// Opens the fixed-record file `name` of the data folder (".dat" added when the name has no ".",
// matched whatever its letter case, created empty when missing) for shared random access in
// records of `recordLength` bytes as file `number`. Returns (length + 1) / recordLength, whole
// records and a nearly whole last one. A file that cannot be opened shows "Could Not Open " and
// its name and ends the program (0 under a test's interception).
std::int32_t OpenDataFile(std::string_view name, int number, int recordLength);

// Opens `path` for shared random access as file `number`, created when missing; false when it
// cannot be opened.
bool OpenRandomFile(int number, const std::string& path, int recordLength);

enum class ExclusiveOpen { Held, HeldElsewhere, Failed };
// Opens `path` for output as file `number`, created or emptied, with no sharing: an exclusive
// lock on the open file that the OS drops when the file is closed or the process dies. The file
// stays closed unless the result is Held. Its records are `recordLength` bytes.
ExclusiveOpen OpenExclusiveFile(int number, const std::string& path, int recordLength = 1);

bool IsFileOpen(int number);

// Record `recordNo` (from 1) of file `number`, recordLength bytes; bytes beyond the end of the
// file read as zero bytes.
std::string ReadFileRecord(int number, long recordNo);
// The same for a record of text fields: bytes beyond the end of the file read as blanks, so a
// record no one has saved yet is all blank fields.
std::string ReadTextRecord(int number, long recordNo);
// Writes `bytes` (at most the record length) at record `recordNo`; the file grows as needed.
void WriteFileRecord(int number, long recordNo, std::string_view bytes);
// A record holding a 32-bit signed integer, little-endian.
std::int32_t ReadFileLong(int number, long recordNo);
void WriteFileLong(int number, long recordNo, std::int32_t value);
// The file's length in bytes, as it is now on disk.
long FileLength(int number);

// Closing a number that is not open does nothing.
void CloseFile(int number);
// Closes, as they stand, the files opened after file `number` (while it is open): those an update
// that is given up left open (file 10's), its writes undone.
void CloseFilesOpenedAfter(int number);
void CloseAllFiles();

} // namespace core
