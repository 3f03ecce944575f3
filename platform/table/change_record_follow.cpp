// The following of updates by the folder's record: a process reads on what was appended to it and
// chains each table's entries from a counter and stamp to the table as it stands; the noting and
// writing of the entries is change_record.cpp.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <unordered_map>

#include "change_record.h"
#include "change_record_format.h"
#include "change_record_shared.h"
#include "file_io.h"
#include "table_internal.h"

namespace table {

using namespace change_record_format;

namespace {

// Entries a process keeps of one table.
constexpr size_t kEntriesKept = 4096;

// ---- what a process read of each folder's record

struct FolderRecord {
    int fd = -1;
    off_t at = 0; // where reading goes on
    std::unordered_map<std::string, std::vector<Entry>> byTable;
    std::vector<char> piece; // kept for the next read
};

std::mutex readGuard;
std::unordered_map<std::string, FolderRecord>& Folders() {
    static std::unordered_map<std::string, FolderRecord> folders;
    return folders;
}

bool SameEntry(const Entry& a, const Entry& b) {
    return a.e.from == b.e.from && a.e.to == b.e.to && a.flags == b.flags && a.e.before == b.e.before &&
           a.e.after == b.e.after && a.e.recNos == b.e.recNos;
}

void Add(FolderRecord& f, Entry&& x) {
    std::vector<Entry>& list = f.byTable[x.e.table];
    for (auto it = list.rbegin(); it != list.rend() && it - list.rbegin() < 64; ++it)
        if (SameEntry(*it, x)) return;
    if (list.size() >= kEntriesKept)
        list.erase(list.begin(), list.begin() + static_cast<long>(kEntriesKept / 4));
    list.push_back(std::move(x));
}

// Reads what was appended to the folder's record since the last read. False when the record
// cannot be read from where reading went on (damaged there, made shorter by the drop of its older
// half, or longer than a record of ours can be, which is not read at all): the caller reads it
// again from its start.
bool ReadOn(const std::string& folder, FolderRecord& f) {
    const FileOps& io = Io();
    const std::string path = folder + kChangeRecordName;
    const bool wasOpen = f.fd >= 0;
    if (!wasOpen) {
        f.fd = io.open(path.c_str(), O_RDONLY | O_CLOEXEC, 0);
        if (f.fd < 0) return true; // no record yet: nothing to follow by
        f.at = 0;
    }
    // Its length first: nothing is read of a record beyond its bound, whatever it says.
    struct stat st;
    if (io.fstat(f.fd, &st) != 0 || st.st_size > static_cast<off_t>(kMostChangeRecordBytes)) return false;
    std::string bytes;
    std::vector<char>& piece = f.piece;
    piece.resize(kChangeRecordBytes + kLongestEntry);
    const off_t from = f.at;
    // Kept open from an earlier read (a process that reads it from one update to the next, as the
    // index checks do): removed, set aside, made shorter or written over since, what it holds past
    // where reading went on is not the record's any more.
    if (wasOpen) {
        struct stat named;
        if (st.st_nlink == 0 || st.st_size < from || io.stat(path.c_str(), &named) != 0 ||
            named.st_ino != st.st_ino || named.st_dev != st.st_dev)
            return false;
        unsigned char head[kHeaderBytes];
        if (from > 0 && (!ReadAt(f.fd, head, sizeof head, 0) ||
                         !IsOurHeader(head)))
            return false;
    }
    for (;;) {
        const ssize_t got =
            ReadUpTo(f.fd, piece.data(), piece.size(), from + static_cast<off_t>(bytes.size()));
        if (got < 0) return false;
        bytes.append(piece.data(), static_cast<size_t>(got));
        if (static_cast<size_t>(got) < piece.size()) break;
        // Grown past its bound since: read no further.
        if (bytes.size() > kMostChangeRecordBytes) return false;
    }
    size_t at = 0;
    if (from == 0) {
        if (bytes.size() < static_cast<size_t>(kHeaderBytes)) return true;
        if (!IsOurHeader(reinterpret_cast<const unsigned char*>(bytes.data())))
            return true; // not a record of ours: nothing to follow by
        at = kHeaderBytes;
    }
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    bool sound = true;
    while (at < bytes.size()) {
        Entry x;
        size_t used = 0;
        const Parsed r = Decode(p + at, bytes.size() - at, x, used);
        if (r == Parsed::Short) break;
        if (r == Parsed::Bad) {
            sound = false;
            break;
        }
        Add(f, std::move(x));
        at += used;
    }
    f.at = from + static_cast<off_t>(at);
    return sound;
}

// Starts reading the folder's record again from its beginning (what was read of it stays).
void ReadAgain(const std::string& folder, FolderRecord& f) {
    if (f.fd >= 0) Io().close(f.fd);
    f.fd = -1;
    f.at = 0;
    ReadOn(folder, f);
}

// `anyWrite`: an entry that names no records (a pack, an index made anew) is followed too.
bool Chain(const FolderRecord& f, const std::string& name, uint32_t from, const FileStamp& fromStamp,
           uint32_t to, const FileStamp& toStamp, std::vector<long>& recNos, long long& endedAt,
           bool anyWrite = false) {
    const auto it = f.byTable.find(name);
    if (it == f.byTable.end()) return false;
    const std::vector<Entry>& list = it->second;
    recNos.clear();
    endedAt = 0;
    uint32_t at = from;
    FileStamp stamp = fromStamp;
    bool known = true;
    while (at != to) {
        const Entry* next = nullptr;
        for (auto e = list.rbegin(); e != list.rend(); ++e)
            if (e->e.from == at && !(e->flags & kBeforeUnknown) && e->e.before == stamp) {
                next = &*e;
                break;
            }
        if (!known || !next || (next->e.anything && !anyWrite)) return false;
        const uint32_t step = next->e.to - next->e.from;
        if (step == 0 || step > to - at) return false;
        recNos.insert(recNos.end(), next->e.recNos.begin(), next->e.recNos.end());
        // (A file time of 0 counted as 1: 0 stands for none.)
        endedAt = EarlierUnsettled(endedAt, std::max<long long>(1, TimeOf(next->e.after)));
        at = next->e.to;
        stamp = next->e.after;
        known = !(next->flags & kAfterUnknown);
    }
    if (!known || !(stamp == toStamp)) return false;
    std::sort(recNos.begin(), recNos.end());
    recNos.erase(std::unique(recNos.begin(), recNos.end()), recNos.end());
    return true;
}

// The update that had written the table `name` as far as its counter `from`, the file then stamped
// `fromStamp`, when that stamp was taken in the middle of it (without the update lock): the one
// entry whose counters span `from` past its start, the file's time within its own. Counters only
// ever move on (a rollback moves them on too), so no other update of the table's file passed
// through `from`. False when there is none: `from` then stood between updates, or after a write
// of no update.
bool UpdateUnderway(const FolderRecord& f, const std::string& name, uint32_t from, const FileStamp& fromStamp,
                    const Entry*& underway) {
    const auto it = f.byTable.find(name);
    if (it == f.byTable.end()) return false;
    const long long time = TimeOf(fromStamp);
    for (auto e = it->second.rbegin(); e != it->second.rend(); ++e) {
        const uint32_t into = from - e->e.from;
        if (into == 0 || into > e->e.to - e->e.from) continue;
        // At the update's end as it left the file: between updates, which Chain follows.
        if (into == e->e.to - e->e.from && !(e->flags & kAfterUnknown) && e->e.after == fromStamp)
            return false;
        if ((e->flags & (kBeforeUnknown | kAfterUnknown)) || time < TimeOf(e->e.before) ||
            time > TimeOf(e->e.after))
            return false;
        underway = &*e;
        return true;
    }
    return false;
}

} // namespace

bool ChangesSince(const std::string& path, uint32_t from, const FileStamp& fromStamp, uint32_t to,
                  const FileStamp& toStamp, std::vector<long>& recNos, long long& endedAt,
                  bool fromAnyMoment) {
    if (from == to && !fromAnyMoment) return false; // the file changed and no update of ours wrote it
    std::string folder, name;
    SplitPath(path, folder, name);
    name = Upper(name);
    std::lock_guard<std::mutex> hold(readGuard);
    FolderRecord& f = Folders()[folder];
    // From `from` itself, or from the start of the update `from` was taken in: every record that
    // update wrote is then among those read again, those it wrote before the stamp with the rest.
    auto follow = [&] {
        if (from != to && Chain(f, name, from, fromStamp, to, toStamp, recNos, endedAt)) return true;
        const Entry* underway = nullptr;
        return fromAnyMoment && UpdateUnderway(f, name, from, fromStamp, underway) &&
               Chain(f, name, underway->e.from, underway->e.before, to, toStamp, recNos, endedAt);
    };
    if (!follow()) {
        if (!ReadOn(folder, f)) ReadAgain(folder, f);
        if (!follow()) return false;
    }
    // Followed from an update that ended a tick ago or more: a write of another program in that
    // tick, or during the updates, would be missed for good.
    return !Settled(endedAt);
}

bool UpdatesOnlySince(const Data4* d, uint32_t from, const FileStamp& fromStamp, const FileStamp& stamp,
                      long long& endedAt, bool& inOpenUpdate) {
    endedAt = 0;
    uint32_t to = d->writes;
    FileStamp toStamp = stamp;
    if (!change_record_shared::OpenUpdateStart(d, to, toStamp, inOpenUpdate)) return false;
    if (from == to) return fromStamp == toStamp;
    std::string folder, name;
    SplitPath(d->path, folder, name);
    name = Upper(name);
    std::vector<long> recNos;
    std::lock_guard<std::mutex> hold(readGuard);
    FolderRecord& f = Folders()[folder];
    if (Chain(f, name, from, fromStamp, to, toStamp, recNos, endedAt, true)) return true;
    if (!ReadOn(folder, f)) ReadAgain(folder, f);
    return Chain(f, name, from, fromStamp, to, toStamp, recNos, endedAt, true);
}

int LeftByUpdates(const Data4* d, const FileStamp& stamp) {
    uint32_t to = d->writes;
    FileStamp toStamp = stamp;
    bool inOpenUpdate = false;
    if (!change_record_shared::OpenUpdateStart(d, to, toStamp, inOpenUpdate)) return -1;
    std::string folder, name;
    SplitPath(d->path, folder, name);
    name = Upper(name);
    std::lock_guard<std::mutex> hold(readGuard);
    FolderRecord& f = Folders()[folder];
    // The last entry of the table: 1 when it ends as the table stands, -1 elsewhere, 0 none.
    auto last = [&] {
        const auto it = f.byTable.find(name);
        if (it == f.byTable.end() || it->second.empty()) return 0;
        const Entry& e = it->second.back();
        return e.e.to == to && !(e.flags & kAfterUnknown) && e.e.after == toStamp ? 1 : -1;
    };
    if (last() == 1) return 1;
    if (!ReadOn(folder, f)) ReadAgain(folder, f);
    return last();
}

bool LastWrittenByUpdate(const std::string& path, uint32_t writes, const FileStamp& stamp) {
    std::string folder, name;
    SplitPath(path, folder, name);
    name = Upper(name);
    std::lock_guard<std::mutex> hold(readGuard);
    FolderRecord& f = Folders()[folder];
    auto endsHere = [&] {
        const auto it = f.byTable.find(name);
        if (it == f.byTable.end()) return false;
        for (auto e = it->second.rbegin(); e != it->second.rend(); ++e)
            if (e->e.to == writes) return !(e->flags & kAfterUnknown) && e->e.after == stamp;
        return false;
    };
    if (endsHere()) return true;
    if (!ReadOn(folder, f)) ReadAgain(folder, f);
    return endsHere();
}

std::vector<ChangeEntry> ReadChangeRecord(const std::string& folder) {
    std::string bytes;
    const int fd = Io().open((folder + kChangeRecordName).c_str(), O_RDONLY | O_CLOEXEC, 0);
    if (fd < 0) return {};
    std::vector<char> piece(1 << 16);
    for (;;) {
        const ssize_t got = ReadUpTo(fd, piece.data(), piece.size(), static_cast<off_t>(bytes.size()));
        if (got <= 0) break;
        bytes.append(piece.data(), static_cast<size_t>(got));
        if (bytes.size() > kMostChangeRecordBytes) {
            bytes.clear(); // none of ours
            break;
        }
    }
    Io().close(fd);
    return ParseChangeRecord(bytes);
}

namespace change_record_shared {

void ForgetRecordsRead() {
    std::lock_guard<std::mutex> hold(readGuard);
    for (auto& [folder, f] : Folders())
        if (f.fd >= 0) Io().close(f.fd);
    Folders().clear();
}

} // namespace change_record_shared

} // namespace table
