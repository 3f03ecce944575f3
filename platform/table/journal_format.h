#pragma once
// The bytes of a rollback journal, written by the journal itself (journal.cpp) and by what makes
// journals to test its reader, read back by its recovery (journal_recovery.cpp): the header, then
// records, each a head (kind, name length, a number, data length, checksum) followed by the name and
// the data.
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "table_internal.h"

namespace table::journal_format {

// The header: magic, version, flags, the update's random number (which seeds every checksum, so that
// nothing of another journal passes for this one's), the data folder's identity (its inode), the
// holder's process and host, when it began, and the header's checksum.
inline constexpr char kMagic[8] = {'C', 'V', 'J', 'R', 'N', 'L', '\r', '\n'};
inline constexpr uint32_t kVersion = 1;
inline constexpr size_t kHeaderBytes = 256;
inline constexpr size_t kNonceAt = 16, kFolderAt = 24, kPidAt = 32, kBegunAt = 40, kHostAt = 48, kHostBytes = 64;
inline constexpr size_t kHeaderSumAt = kHeaderBytes - 8;
inline constexpr uint32_t kComplete = 1; // flag: the update was committed; only what it kept aside remains
// Flag: the rollback is done and only its line of the log is owed; the header then counts the files
// it put back.
inline constexpr uint32_t kRolledBack = 2;
inline constexpr size_t kFilesAt = kHostAt + kHostBytes;
inline constexpr size_t kRecordHead = 32;
inline constexpr uint64_t kSeed = 0x6a09e667f3bcc908ULL;

enum Kind : uint32_t {
    kLength = 1,    // the file's length before the update: the rollback cuts it back to it
    kImage = 2,     // bytes at an offset as they were
    kCreated = 3,   // the file was not there: the rollback removes it
    kKeptAside = 4, // the file was kept aside under the data's name: the rollback renames it back
    kRenamed = 5,   // the file was renamed to the data's name: the rollback renames it back
};

inline uint64_t Sum(uint64_t h, const void* data, size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (; n >= 8; p += 8, n -= 8) {
        uint64_t w;
        std::memcpy(&w, p, 8);
        h = (h ^ w) * 0x100000001b3ULL;
        h ^= h >> 31;
    }
    uint64_t w = uint64_t(n) << 56;
    if (n > 0) std::memcpy(&w, p, n); // an empty image may have no bytes at all
    h = (h ^ w) * 0x9E3779B97F4A7C15ULL;
    return h ^ (h >> 29);
}

// Seals a header of kHeaderBytes: its checksum over the rest.
inline void SealHeader(unsigned char* header) {
    PutU64(header + kHeaderSumAt, Sum(kSeed, header, kHeaderSumAt));
}

inline void AddRecord(std::string& out, uint64_t nonce, Kind kind, std::string_view name, uint64_t number,
                      const char* data, size_t n) {
    unsigned char head[kRecordHead];
    PutU32(head, kind);
    PutU32(head + 4, static_cast<uint32_t>(name.size()));
    PutU64(head + 8, number);
    PutU64(head + 16, n);
    PutU64(head + 24, Sum(Sum(Sum(nonce, head, 24), name.data(), name.size()), data, n));
    out.append(reinterpret_cast<const char*>(head), kRecordHead);
    out += name;
    out.append(data, n);
}

// ---- writing (journal_format.cpp)

// The header of the update numbered `nonce` in the folder `folderId`, held by this process on this
// host, begun now.
std::string Header(uint64_t nonce, uint64_t folderId, uint32_t flags);

// ---- reading (journal_format.cpp)

// Whether `header` (kHeaderBytes) begins with the magic and its checksum holds.
bool Sealed(const unsigned char* header);
// Who held the update whose header this is, and when it began, for the log.
std::string Holder(const unsigned char* header);

struct Record {
    Kind kind;
    std::string name, second;
    uint64_t number = 0;
    off_t dataAt = 0;
    size_t dataLength = 0;
};
// Reads the records of the journal open as `fd` (`size` bytes, the update numbered `nonce`) after
// the header up to the first that does not check. False on a failed read.
bool ReadRecords(int fd, off_t size, uint64_t nonce, std::vector<Record>& records);

} // namespace table::journal_format
