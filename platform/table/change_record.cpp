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

#include "change_record_format.h"
#include "change_record_shared.h"
#include "file_io.h"
#include "folder_files.h"
#include "journal.h"
#include "table_internal.h"

// The noting of an update's writes, and its entries written into the folder's record at its
// commit; the following of them is change_record_follow.cpp.

namespace table {

using namespace change_record_format;

namespace {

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
    if (IsOurHeader(header)) return "";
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
        const std::string header = Header();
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

// The journal tells the record when an update begins, is committed or is given up.
[[maybe_unused]] const bool hooked = [] {
    SetUpdateHook({ForgetUpdateChanges, RecordUpdateChanges});
    return true;
}();

} // namespace

namespace change_record_shared {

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

} // namespace change_record_shared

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

void ForgetChangeRecords() {
    change_record_shared::ForgetRecordsRead();
    std::lock_guard<std::mutex> hold(unnotedGuard);
    built.clear();
}

} // namespace table
