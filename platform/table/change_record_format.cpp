/*
 * Turns entries of the change record into bytes and back. Encode writes a fixed head, the table's
 * name and four bytes a record number, then fills in the length and checksum, which depend on the
 * rest. Decode tests both before it reads any other field, and tells an entry not yet complete
 * from a damaged one. The two share one layout by offsets, so a change to either needs the same in
 * the other.
 */
#include "change_record_format.h"

#include <cstring>

#include "table_internal.h"

namespace table {

namespace change_record_format {

namespace {

// 64-bit FNV-1a, its upper half then folded into the lower by xor so that the whole hash counts in
// the 32 bits kept.
uint32_t Check(const unsigned char* p, size_t n) {
    uint64_t h = 0xcbf29ce484222325ull;
    for (size_t i = 0; i < n; ++i)
        h = (h ^ p[i]) * 0x100000001b3ull;
    return static_cast<uint32_t>(h ^ (h >> 32));
}

void Put64(std::string& out, long long v) {
    unsigned char b[8];
    PutU64(b, static_cast<uint64_t>(v));
    out.append(reinterpret_cast<char*>(b), 8);
}
void Put32(std::string& out, uint32_t v) {
    unsigned char b[4];
    PutU32(b, v);
    out.append(reinterpret_cast<char*>(b), 4);
}

} // namespace

std::string Upper(std::string_view s) {
    std::string u(s);
    for (char& c : u)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return u;
}

FileStamp StampOf(const struct stat& st) {
    return FileStamp{static_cast<long long>(st.st_size), static_cast<long long>(st.st_mtim.tv_sec),
                     static_cast<long>(st.st_mtim.tv_nsec)};
}

std::string Encode(const Entry& x) {
    // Room for the length and checksum, which are known only once the rest stands.
    std::string out(8, '\0');
    Put32(out, x.e.from);
    Put32(out, x.e.to);
    // The name's length is held in one byte, so 255 is the most it can tell.
    const std::string name = x.e.table.substr(0, 255);
    out.push_back(static_cast<char>(x.flags));
    out.push_back(static_cast<char>(name.size()));
    out.append(2, '\0');
    for (const FileStamp* s : {&x.e.before, &x.e.after}) {
        Put64(out, s->size);
        Put64(out, s->seconds);
        Put64(out, s->nanoseconds);
    }
    Put32(out, static_cast<uint32_t>(x.e.recNos.size()));
    out += name;
    for (long r : x.e.recNos)
        Put32(out, static_cast<uint32_t>(r));
    auto* p = reinterpret_cast<unsigned char*>(out.data());
    PutU32(p, static_cast<uint32_t>(out.size()));
    PutU32(p + 4, Check(p + 8, out.size() - 8));
    return out;
}

Parsed Decode(const unsigned char* p, size_t n, Entry& x, size_t& used) {
    if (n < kEntryHead) return Parsed::Short;
    const size_t length = GetU32(p);
    // Tested before the wait for more bytes: a damaged length taken as Short would leave ReadOn
    // waiting at this entry. The lower bound also keeps length - 8 from wrapping below zero.
    if (length < kEntryHead || length > kLongestEntry) return Parsed::Bad;
    if (length > n) return Parsed::Short;
    if (GetU32(p + 4) != Check(p + 8, length - 8)) return Parsed::Bad;
    x.e.from = GetU32(p + 8);
    x.e.to = GetU32(p + 12);
    x.flags = p[16];
    const size_t nameLength = p[17];
    const unsigned char* s = p + 20;
    for (FileStamp* st : {&x.e.before, &x.e.after}) {
        st->size = static_cast<long long>(GetU64(s));
        st->seconds = static_cast<long long>(GetU64(s + 8));
        st->nanoseconds = static_cast<long>(GetU64(s + 16));
        s += 24;
    }
    const size_t records = GetU32(s);
    // Name and records must fill the length exactly: with the head of 72 bytes, a 9-byte name and
    // two records, 72 + 9 + 8 = 89.
    if (kEntryHead + nameLength + 4 * records != length) return Parsed::Bad;
    x.e.table.assign(reinterpret_cast<const char*>(p + kEntryHead), nameLength);
    x.e.anything = (x.flags & kAnything) != 0;
    x.e.recNos.resize(records);
    const unsigned char* r = p + kEntryHead + nameLength;
    for (size_t i = 0; i < records; ++i)
        x.e.recNos[i] = static_cast<long>(GetU32(r + 4 * i));
    used = length;
    return Parsed::Entry;
}

std::string Header() {
    std::string header(kMagic, sizeof kMagic);
    Put32(header, kVersion);
    Put32(header, 0);
    return header;
}

bool IsOurHeader(const unsigned char* p) {
    return std::memcmp(p, kMagic, sizeof kMagic) == 0 && GetU32(p + 8) == kVersion;
}

} // namespace change_record_format

using namespace change_record_format;

std::vector<ChangeEntry> ParseChangeRecord(std::string_view bytes) {
    std::vector<ChangeEntry> all;
    if (bytes.size() < static_cast<size_t>(kHeaderBytes) ||
        std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0)
        return all;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    for (size_t at = kHeaderBytes; at < bytes.size();) {
        Entry x;
        size_t used = 0;
        // The next entry is found only by this one's length, so reading ends at the first that is
        // short or bad; those before it are kept.
        if (Decode(p + at, bytes.size() - at, x, used) != Parsed::Entry) break;
        all.push_back(std::move(x.e));
        at += used;
    }
    return all;
}

std::string ChangeRecordBytes(const std::vector<ChangeEntry>& entries) {
    std::string bytes = Header();
    for (const ChangeEntry& e : entries)
        bytes += Encode(Entry{e, static_cast<uint8_t>(e.anything ? kAnything : 0)});
    return bytes;
}

} // namespace table
