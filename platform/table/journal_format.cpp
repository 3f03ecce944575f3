/*
 * Builds the sealed header of a rollback journal, checks one read back, and parses the records
 * that follow it. Recovery tests the header with Sealed first, then hands its nonce to
 * ReadRecords, because that nonce seeds every record's checksum. Holder words the same header for
 * the log. Records come back in file order, and the rollback walks them from the last.
 */
#include "journal_format.h"

#include <unistd.h>

#include <algorithm>
#include <ctime>

#include "file_io.h"

namespace table::journal_format {
namespace {

const std::string& HostName() {
    static const std::string host = [] {
        // Zero-filled, and gethostname is given one byte less, so a name cut short still ends in a
        // zero.
        char name[kHostBytes] = "";
        ::gethostname(name, sizeof name - 1);
        return std::string(name);
    }();
    return host;
}

} // namespace

std::string Header(uint64_t nonce, uint64_t folderId, uint32_t flags) {
    std::string h(kHeaderBytes, '\0');
    auto* p = reinterpret_cast<unsigned char*>(h.data());
    std::memcpy(p, kMagic, sizeof kMagic);
    PutU32(p + 8, kVersion);
    PutU32(p + 12, flags);
    PutU64(p + kNonceAt, nonce);
    PutU64(p + kFolderAt, folderId);
    PutU64(p + kPidAt, static_cast<uint64_t>(::getpid()));
    PutU64(p + kBegunAt, static_cast<uint64_t>(std::time(nullptr)));
    // At most 63 bytes are copied into the zero-filled field, so a zero always ends the name.
    std::memcpy(p + kHostAt, HostName().data(), std::min(HostName().size(), kHostBytes - 1));
    // Must come last: the checksum covers all 248 bytes before it, so a field set later would
    // break the seal.
    SealHeader(p);
    return h;
}

bool Sealed(const unsigned char* header) {
    return std::memcmp(header, kMagic, sizeof kMagic) == 0 &&
           Sum(kSeed, header, kHeaderSumAt) == GetU64(header + kHeaderSumAt);
}

std::string Holder(const unsigned char* header) {
    const char* host = reinterpret_cast<const char*>(header + kHostAt);
    char begun[32] = "";
    std::time_t at = static_cast<std::time_t>(GetU64(header + kBegunAt));
    std::tm local;
    localtime_r(&at, &local);
    std::strftime(begun, sizeof begun, "%Y-%m-%d %H:%M:%S", &local);
    std::string hostName(host, strnlen(host, kHostBytes));
    for (char& c : hostName)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?'; // one line in the log
    return "an update begun " + std::string(begun) + " on " + hostName +
           " (process " + std::to_string(GetU64(header + kPidAt)) + ")";
}

// The record being written when the holder died does not check: its change was never made. A record
// longer than any the journal writes (an image of kStreamBytes at most, a name of 4096) does not
// check either: nothing read is sized by what a file says beyond that.
bool ReadRecords(int fd, off_t size, uint64_t nonce, std::vector<Record>& records) {
    std::string data;
    for (off_t at = kHeaderBytes; at + static_cast<off_t>(kRecordHead) <= size;) {
        unsigned char head[kRecordHead];
        if (!ReadAt(fd, head, kRecordHead, at)) return false;
        const uint32_t kind = GetU32(head), nameLength = GetU32(head + 4);
        const uint64_t dataLength = GetU64(head + 16);
        const off_t bodyAt = at + static_cast<off_t>(kRecordHead);
        // The order matters: dataLength is held to the bytes left before it is subtracted from
        // them. With size 1000, bodyAt 900 and dataLength 60, a name of up to 40 bytes fits.
        if (kind < kLength || kind > kRenamed || nameLength == 0 || nameLength > 4096 ||
            dataLength > kStreamBytes || dataLength > static_cast<uint64_t>(size - bodyAt) ||
            nameLength > size - bodyAt - off_t(dataLength))
            break;
        data.resize(nameLength + dataLength);
        if (!ReadAt(fd, data.data(), data.size(), bodyAt)) return false;
        if (Sum(Sum(Sum(nonce, head, 24), data.data(), nameLength), data.data() + nameLength, dataLength) !=
            GetU64(head + 24))
            break;
        Record r;
        r.kind = static_cast<Kind>(kind);
        r.name = data.substr(0, nameLength);
        r.number = GetU64(head + 8);
        // Only the data's place is kept, not the image itself; the rollback reads it again from
        // the journal.
        r.dataAt = bodyAt + static_cast<off_t>(nameLength);
        r.dataLength = dataLength;
        if (kind == kKeptAside || kind == kRenamed) r.second = data.substr(nameLength);
        records.push_back(std::move(r));
        // A record at 256 with an 8-byte name and 100 bytes of data puts the next at 256 + 32 +
        // 108 = 396.
        at = bodyAt + static_cast<off_t>(nameLength + dataLength);
    }
    return true;
}

} // namespace table::journal_format
