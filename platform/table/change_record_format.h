#pragma once
// The bytes of a data folder's change record, written by the noting of an update's writes
// (change_record.cpp) and read back by the following of updates (change_record_follow.cpp): a
// header, then entries one after another, each led by its length and a checksum of the rest, so
// that one cut short or half written (a reader meets the writer's append) is known.
#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "change_record.h"

namespace table::change_record_format {

inline constexpr char kMagic[8] = {'C', 'O', 'R', 'V', 'A', 'C', 'H', 'G'};
inline constexpr uint32_t kVersion = 1;
inline constexpr off_t kHeaderBytes = 16;
// length, checksum, from, to, flags + name length + 2 spare, two stamps of three 8-byte fields,
// the count of records.
inline constexpr size_t kEntryHead = 4 + 4 + 4 + 4 + 4 + 6 * 8 + 4;
// An update that wrote more records of a table than this notes the table as changed anywhere.
inline constexpr size_t kMostRecords = 16384;
inline constexpr size_t kLongestEntry = kEntryHead + 255 + 4 * kMostRecords;

enum Flag : uint8_t { kAnything = 1, kBeforeUnknown = 2, kAfterUnknown = 4 };

// A table's name as entries hold it: upper case.
std::string Upper(std::string_view s);

FileStamp StampOf(const struct stat& st);

// An entry as written; `flags` beside what ChangeEntry says.
struct Entry {
    ChangeEntry e;
    uint8_t flags = 0;
};

std::string Encode(const Entry& x);

enum class Parsed { Entry, Short, Bad };

// The entry at `p` (`n` bytes available): its length in `used`.
Parsed Decode(const unsigned char* p, size_t n, Entry& x, size_t& used);

// The record's header, as a new record begins.
std::string Header();
// Whether the kHeaderBytes at `p` are the header of a record of ours.
bool IsOurHeader(const unsigned char* p);

} // namespace table::change_record_format
