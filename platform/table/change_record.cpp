#include "change_record.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <map>
#include <mutex>
#include <unordered_map>

#include "file_io.h"
#include "folder_files.h"
#include "journal.h"
#include "table_internal.h"

namespace table {

namespace {

// The record: a header, then entries one after another, each led by its length and a checksum of
// the rest, so that one cut short or half written (a reader meets the writer's append) is known.
constexpr char kMagic[8] = {'C', 'O', 'R', 'V', 'A', 'C', 'H', 'G'};
constexpr uint32_t kVersion = 1;
constexpr off_t kHeaderBytes = 16;
// length, checksum, from, to, flags + name length + 2 spare, two stamps of three 8-byte fields,
// the count of records.
constexpr size_t kEntryHead = 4 + 4 + 4 + 4 + 4 + 6 * 8 + 4;
// An update that wrote more records of a table than this notes the table as changed anywhere.
constexpr size_t kMostRecords = 16384;
constexpr size_t kLongestEntry = kEntryHead + 255 + 4 * kMostRecords;
// Entries a process keeps of one table.
constexpr size_t kEntriesKept = 4096;

enum Flag : uint8_t { kAnything = 1, kBeforeUnknown = 2, kAfterUnknown = 4 };

std::string Upper(std::string_view s) {
    std::string u(s);
    for (char& c : u)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return u;
}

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

FileStamp StampOf(const struct stat& st) {
    return FileStamp{static_cast<long long>(st.st_size), static_cast<long long>(st.st_mtim.tv_sec),
                     static_cast<long>(st.st_mtim.tv_nsec)};
}

// An entry as written; `flags` beside what ChangeEntry says.
struct Entry {
    ChangeEntry e;
    uint8_t flags = 0;
};

std::string Encode(const Entry& x) {
    std::string out(8, '\0');
    Put32(out, x.e.from);
    Put32(out, x.e.to);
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

enum class Parsed { Entry, Short, Bad };

// The entry at `p` (`n` bytes available): its length in `used`.
Parsed Decode(const unsigned char* p, size_t n, Entry& x, size_t& used) {
    if (n < kEntryHead) return Parsed::Short;
    const size_t length = GetU32(p);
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

// ---- what the open update noted

// The writes of one table in the update from `from` to `to`, one after another; a write that does
// not start where the last ended (one made outside any update) begins a new note.
struct Note {
    std::string path;
    Entry x;
};

struct Noted {
    std::string folder;
    std::vector<Note> notes;
};

std::mutex notedGuard;
Noted noted;
thread_local const NotedRecords* innermost = nullptr;

// Counts the updates begun, committed or given up (ForgetUpdateChanges).
uint64_t updatesBegunOrEnded = 0;

// Writes of this process no update noted, by table file.
std::mutex unnotedGuard;
std::map<std::pair<dev_t, ino_t>, uint64_t> unnoted;
// The table's counter, file stamp and unnoted writes when this process last built its index file.
struct Built {
    uint32_t writes;
    FileStamp stamp;
    uint64_t unnoted;
};
std::map<std::pair<dev_t, ino_t>, Built> built;

// The name of the table `d` in the open update's folder, or empty.
std::string NameInUpdate(const Data4* d, std::string& folder) {
    folder = JournalFolder();
    if (folder.empty() || d->path.size() <= folder.size() || d->path.compare(0, folder.size(), folder) != 0)
        return "";
    std::string name = d->path.substr(folder.size());
    if (name.find('/') != std::string::npos) return "";
    return Upper(name);
}

// The notes kept are those of one data folder's update: another folder's start empties them.
// Called with notedGuard held.
void NotesOfFolder(const std::string& folder) {
    if (noted.folder == folder) return;
    noted.folder = folder;
    noted.notes.clear();
}

Note* LastNote(const std::string& name) {
    for (auto it = noted.notes.rbegin(); it != noted.notes.rend(); ++it)
        if (it->x.e.table == name) return &*it;
    return nullptr;
}

// A note of `name`'s writes from its counter `at`, appended to the update's notes.
Note& NewNote(Data4* d, const std::string& name, uint32_t at) {
    Note n;
    n.path = d->path;
    n.x.e.table = name;
    n.x.e.from = n.x.e.to = at;
    noted.notes.push_back(std::move(n));
    return noted.notes.back();
}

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
                         std::memcmp(head, kMagic, sizeof kMagic) != 0 || GetU32(head + 8) != kVersion))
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
        if (std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0 ||
            GetU32(reinterpret_cast<const unsigned char*>(bytes.data()) + 8) != kVersion)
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

// Sets the folder's record aside as no record of ours (`why`), with a line in the folder's log, so
// that a new one can begin. False when it cannot be.
bool SetRecordAside(const std::string& folder, const std::string& why) {
    const std::string aside = AsideName(folder, kChangeRecordName);
    if (Io().rename((folder + kChangeRecordName).c_str(), (folder + aside).c_str()) != 0) {
        WriteFolderLog(folder, std::string(kChangeRecordName) + ": " + why + "; it could not be set aside (" +
                                   std::strerror(errno) + "): tables are read whole");
        return false;
    }
    WriteFolderLog(folder, std::string(kChangeRecordName) + ": " + why + "; set aside as " + aside +
                               ", and a new one begun");
    return true;
}

// Why the record open as `fd`, as `st` says it stands, is none of ours, or empty: longer than its
// bound (its length is all that is looked at), or a header of something else.
std::string NotOurs(int fd, const struct stat& st) {
    if (st.st_size > static_cast<off_t>(kMostChangeRecordBytes))
        return std::to_string(st.st_size) + " bytes, more than a change record ever holds";
    unsigned char header[kHeaderBytes];
    if (st.st_size < kHeaderBytes) return "";
    if (!ReadAt(fd, header, sizeof header, 0)) return "";
    if (std::memcmp(header, kMagic, sizeof kMagic) == 0 && GetU32(header + 8) == kVersion) return "";
    return "not a change record of this system";
}

// The folder's record open for writing, as `st` says it stands, made when there is none. Whatever
// stands under its name that is no record of ours (a link or a directory, which the open refuses;
// another file; a file beyond its bound) is set aside first, and a new record begun. -1 when none
// can be opened.
int RecordForWriting(const std::string& folder, struct stat& st) {
    const FileOps& io = Io();
    const std::string path = folder + kChangeRecordName;
    for (int attempt = 0; attempt < 2; ++attempt) {
        const int fd = io.open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        std::string why;
        if (fd < 0) {
            if (errno != ELOOP && errno != EISDIR && errno != ENXIO) return -1;
            why = "no plain file stands under its name";
        } else if (io.fstat(fd, &st) != 0) {
            io.close(fd);
            return -1;
        } else if (why = NotOurs(fd, st); why.empty()) {
            return fd;
        } else {
            io.close(fd);
        }
        if (attempt > 0 || !SetRecordAside(folder, why)) return -1;
    }
    return -1;
}

std::atomic<SettleClock> settleClock{nullptr};

} // namespace

long long TimeOf(long long seconds, long nanoseconds) {
    return seconds * 1'000'000'000 + nanoseconds;
}

long long SettleNow() {
    if (const SettleClock clock = settleClock.load(std::memory_order_relaxed)) return clock();
    struct timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    return TimeOf(ts.tv_sec, ts.tv_nsec);
}

bool Settled(long long time) {
    return SettleNow() - time >= kSettleNanoseconds;
}

void SetSettleClock(SettleClock clock) {
    settleClock.store(clock, std::memory_order_relaxed);
}

NotedRecords::NotedRecords(const long* recNos, size_t n) : recNos_(recNos), n_(n), outer_(innermost) {
    innermost = this;
}

NotedRecords::~NotedRecords() {
    innermost = outer_;
}

void BeforeCountedWrite(Data4* d) {
    if (!JournalOpen()) return;
    std::string folder;
    const std::string name = NameInUpdate(d, folder);
    if (name.empty()) return;
    std::lock_guard<std::mutex> hold(notedGuard);
    NotesOfFolder(folder);
    const Note* last = LastNote(name);
    if (last && last->x.e.to == d->writes) return;
    // The table's first write in the update, or the first after a write no update noted.
    Note& n = NewNote(d, name, d->writes);
    struct stat st;
    if (Io().fstat(d->fd, &st) == 0)
        n.x.e.before = StampOf(st);
    else
        n.x.flags |= kBeforeUnknown;
}

void CountedWrite(Data4* d, uint32_t writesBefore, uint32_t steps) {
    if (steps == 0) return;
    std::string folder;
    const std::string name = JournalOpen() ? NameInUpdate(d, folder) : std::string();
    if (name.empty()) {
        std::lock_guard<std::mutex> hold(unnotedGuard);
        ++unnoted[{d->device, d->inode}];
        return;
    }
    std::lock_guard<std::mutex> hold(notedGuard);
    NotesOfFolder(folder);
    Note* n = LastNote(name);
    if (!n || n->x.e.to != writesBefore) {
        n = &NewNote(d, name, writesBefore);
        n->x.flags |= kBeforeUnknown;
    }
    n->x.e.to = writesBefore + steps;
    const NotedRecords* r = innermost;
    if (!r || n->x.e.recNos.size() + r->n_ > kMostRecords) {
        n->x.flags |= kAnything;
        n->x.e.recNos.clear();
    } else if (!(n->x.flags & kAnything)) {
        n->x.e.recNos.insert(n->x.e.recNos.end(), r->recNos_, r->recNos_ + r->n_);
    }
}

namespace {

// The update begun or given up: what it noted is forgotten.
void ForgetUpdateChanges() {
    std::lock_guard<std::mutex> hold(notedGuard);
    noted.notes.clear();
    ++updatesBegunOrEnded;
}

} // namespace

uint64_t OpenUpdateSerial() {
    if (!JournalOpen()) return 0;
    std::lock_guard<std::mutex> hold(notedGuard);
    return updatesBegunOrEnded;
}

namespace {

// The update is being committed, its journal still open: its entries are appended to the record
// of its folder, each table stamped as it stands now. A failure leaves no entry of the update,
// which whoever follows its tables takes as a reason to read them whole.
void RecordUpdateChanges() {
    Noted taken;
    {
        std::lock_guard<std::mutex> hold(notedGuard);
        std::swap(taken, noted);
    }
    if (taken.notes.empty() || JournalFolder() != taken.folder) return;
    const FileOps& io = Io();
    std::string batch;
    for (Note& n : taken.notes) {
        if (n.x.e.to == n.x.e.from) continue;
        std::sort(n.x.e.recNos.begin(), n.x.e.recNos.end());
        n.x.e.recNos.erase(std::unique(n.x.e.recNos.begin(), n.x.e.recNos.end()), n.x.e.recNos.end());
        // Only the table's last note ends as the file stands now.
        const bool last = std::none_of(&n + 1, taken.notes.data() + taken.notes.size(),
                                       [&](const Note& o) { return o.x.e.table == n.x.e.table; });
        struct stat st;
        if (last && io.stat(n.path.c_str(), &st) == 0)
            n.x.e.after = StampOf(st);
        else
            n.x.flags |= kAfterUnknown;
        batch += Encode(n.x);
    }
    if (batch.empty()) return;

    // Kept open from one update to the next; opened again when the name no longer leads to it.
    static std::mutex fileGuard;
    static std::string openFolder;
    static int fd = -1;
    std::lock_guard<std::mutex> hold(fileGuard);
    struct stat st;
    if (fd >= 0 && (openFolder != taken.folder || io.fstat(fd, &st) != 0 || st.st_nlink == 0 ||
                    st.st_size > static_cast<off_t>(kMostChangeRecordBytes))) {
        io.close(fd);
        fd = -1;
    }
    if (fd < 0) {
        fd = RecordForWriting(taken.folder, st);
        if (fd < 0) return;
        openFolder = taken.folder;
    }
    off_t end = st.st_size;
    if (end < kHeaderBytes) {
        std::string header(kMagic, sizeof kMagic);
        Put32(header, kVersion);
        Put32(header, 0);
        if (!WriteAt(fd, header.data(), header.size(), 0)) return;
        end = kHeaderBytes;
    }
    if (static_cast<size_t>(end) + batch.size() > kChangeRecordBytes) {
        // The newer half of the entries moved to the front, the rest cut off.
        std::string bytes(static_cast<size_t>(end - kHeaderBytes), '\0');
        if (!ReadAt(fd, bytes.data(), bytes.size(), kHeaderBytes)) return;
        std::vector<size_t> starts;
        const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
        for (size_t at = 0; at < bytes.size();) {
            Entry x;
            size_t used = 0;
            if (Decode(p + at, bytes.size() - at, x, used) != Parsed::Entry) break;
            starts.push_back(at);
            at += used;
        }
        size_t keepFrom = bytes.size();
        for (auto s = starts.rbegin(); s != starts.rend(); ++s) {
            if (bytes.size() - *s + batch.size() > kChangeRecordBytes / 2) break;
            keepFrom = *s;
        }
        // Entries past the last sound one are not kept.
        size_t soundEnd = 0;
        for (size_t s : starts) {
            Entry x;
            size_t used = 0;
            Decode(p + s, bytes.size() - s, x, used);
            soundEnd = s + used;
        }
        keepFrom = std::min(keepFrom, soundEnd);
        const std::string kept = bytes.substr(keepFrom, soundEnd - keepFrom);
        if (!kept.empty() && !WriteAt(fd, kept.data(), kept.size(), kHeaderBytes)) return;
        end = kHeaderBytes + static_cast<off_t>(kept.size());
        if (io.ftruncate(fd, end) != 0) return;
    }
    WriteAt(fd, batch.data(), batch.size(), end);
}

} // namespace

namespace {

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

// The journal tells the record when an update begins, is committed or is given up.
[[maybe_unused]] const bool hooked = [] {
    SetUpdateHook({ForgetUpdateChanges, RecordUpdateChanges});
    return true;
}();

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

namespace {

// Where the open update of ours began writing the table `d`, when it did: its counter `to` and the
// file's stamp `toStamp` then (`inOpenUpdate`). Else `to` and `toStamp` stay as given. False when
// the update's notes of the table do not follow one another to the counter now.
bool OpenUpdateStart(const Data4* d, uint32_t& to, FileStamp& toStamp, bool& inOpenUpdate) {
    inOpenUpdate = false;
    std::string folder, name;
    if (!JournalOpen() || (name = NameInUpdate(d, folder)).empty()) return true;
    std::lock_guard<std::mutex> hold(notedGuard);
    if (noted.folder != folder) return true;
    const Note* first = nullptr;
    uint32_t at = 0;
    for (const Note& n : noted.notes) {
        if (n.x.e.table != name) continue;
        if ((n.x.flags & kBeforeUnknown) || (first && n.x.e.from != at)) return false;
        if (!first) first = &n;
        at = n.x.e.to;
    }
    if (!first) return true;
    if (at != d->writes) return false;
    inOpenUpdate = true;
    to = first->x.e.from;
    toStamp = first->x.e.before;
    return true;
}

} // namespace

bool UpdatesOnlySince(const Data4* d, uint32_t from, const FileStamp& fromStamp, const FileStamp& stamp,
                      long long& endedAt, bool& inOpenUpdate) {
    endedAt = 0;
    uint32_t to = d->writes;
    FileStamp toStamp = stamp;
    if (!OpenUpdateStart(d, to, toStamp, inOpenUpdate)) return false;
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
    if (!OpenUpdateStart(d, to, toStamp, inOpenUpdate)) return -1;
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

void NoteIndexBuilt(const Data4* d) {
    struct stat st;
    if (Io().fstat(d->fd, &st) != 0) return;
    std::lock_guard<std::mutex> hold(unnotedGuard);
    built[{d->device, d->inode}] = {d->writes, StampOf(st), unnoted[{d->device, d->inode}]};
}

bool IndexBuiltAt(const Data4* d, uint32_t& writes, FileStamp& stamp, uint64_t& unnotedThen) {
    std::lock_guard<std::mutex> hold(unnotedGuard);
    const auto it = built.find({d->device, d->inode});
    if (it == built.end()) return false;
    writes = it->second.writes;
    stamp = it->second.stamp;
    unnotedThen = it->second.unnoted;
    return true;
}

uint64_t UnnotedWrites(const Data4* d) {
    std::lock_guard<std::mutex> hold(unnotedGuard);
    const auto it = unnoted.find({d->device, d->inode});
    return it == unnoted.end() ? 0 : it->second;
}

FileStamp StampOfFile(const struct stat& st) {
    return StampOf(st);
}

bool WithinTable(const std::vector<long>& recNos, long count) {
    return std::all_of(recNos.begin(), recNos.end(), [count](long r) { return r >= 1 && r <= count; });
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

std::vector<ChangeEntry> ParseChangeRecord(std::string_view bytes) {
    std::vector<ChangeEntry> all;
    if (bytes.size() < static_cast<size_t>(kHeaderBytes) ||
        std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0)
        return all;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    for (size_t at = kHeaderBytes; at < bytes.size();) {
        Entry x;
        size_t used = 0;
        if (Decode(p + at, bytes.size() - at, x, used) != Parsed::Entry) break;
        all.push_back(std::move(x.e));
        at += used;
    }
    return all;
}

std::string ChangeRecordBytes(const std::vector<ChangeEntry>& entries) {
    std::string bytes(kMagic, sizeof kMagic);
    Put32(bytes, kVersion);
    Put32(bytes, 0);
    for (const ChangeEntry& e : entries)
        bytes += Encode(Entry{e, static_cast<uint8_t>(e.anything ? kAnything : 0)});
    return bytes;
}

void ForgetChangeRecords() {
    {
        std::lock_guard<std::mutex> hold(readGuard);
        for (auto& [folder, f] : Folders())
            if (f.fd >= 0) Io().close(f.fd);
        Folders().clear();
    }
    std::lock_guard<std::mutex> hold(unnotedGuard);
    built.clear();
}

} // namespace table
