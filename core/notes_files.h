#pragma once
// Notes files: one plain text file per key in the data folder, key + ".txt" (a customer code, a
// supplier code + "S", "Q" + a quote number, "V" + an invoice number), found whatever the letter
// case of its name. A missing file and an empty note are the same thing.
#include <string>
#include <string_view>

namespace core {

// The path of the notes file of `key`: the existing file's own spelling, else DataFolder + key +
// ".txt". Empty for a key that would name no file of the data folder (a code read from a record
// holding a path separator): such a key has no notes file, and none is written or removed for it;
// the refusal is said once in the folder's log.
std::string NotesFileName(std::string_view key);

// Every byte of the file; empty when there is none.
std::string ReadNotesFile(std::string_view key);

// Whether the key has a note: a file holding more than blanks and line ends.
bool HasNotes(std::string_view key);

// Replaces the file with `bytes` as one step (a new file renamed over the old), so that a reader
// never sees half a note, through the table layer's I/O: within an update the note replaced is
// journaled. False when it cannot be written; the old file then stays.
bool WriteNotesFile(std::string_view key, std::string_view bytes);

// Removes the file, whatever its letter case. True when no file of the key is left.
bool DeleteNotesFile(std::string_view key);

} // namespace core
