// Writing an update's journal: what a change of a file of the data folder would lose, saved before
// the change is made, through the I/O seam (journal_seam.h) and the table layer's mapped writes.
#include "journal.h"

#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <unordered_map>
#include <utility>
#include <vector>

#include "file_io.h"
#include "journal_format.h"
#include "journal_seam.h"
#include "journal_shared.h"
#include "resolve_data_file.h"
#include "table_internal.h"

namespace table {
namespace {

using namespace journal_format;
using namespace journal_shared;

// Ranges of a file already saved, start -> end, disjoint and not touching.
using Ranges = std::map<off_t, off_t>;

std::vector<std::pair<off_t, off_t>> Gaps(const Ranges& saved, off_t a, off_t b) {
    std::vector<std::pair<off_t, off_t>> gaps;
    auto it = saved.upper_bound(a);
    if (it != saved.begin()) a = std::max(a, std::prev(it)->second);
    for (; a < b; ++it) {
        if (it == saved.end() || it->first >= b) {
            gaps.emplace_back(a, b);
            break;
        }
        if (it->first > a) gaps.emplace_back(a, it->first);
        a = std::max(a, it->second);
    }
    return gaps;
}

void AddRange(Ranges& saved, off_t a, off_t b) {
    auto it = saved.upper_bound(a);
    if (it != saved.begin() && std::prev(it)->second >= a) {
        --it;
        a = it->first;
        b = std::max(b, it->second);
        it = saved.erase(it);
    }
    while (it != saved.end() && it->first <= b) {
        b = std::max(b, it->second);
        it = saved.erase(it);
    }
    saved[a] = b;
}

struct FileState {
    // Made or replaced by this update: the rollback removes it or puts the old one back whole, so
    // nothing of it is saved.
    bool isNew = false;
    bool lengthSaved = false;
    off_t length = 0; // before the update
    Ranges saved;
};

struct Journal {
    std::string folder, path;
    int fd = -1;
    uint64_t nonce = 0;
    uint64_t folderId = 0;
    off_t end = kHeaderBytes;
    bool synced = false;
    int failedErrno = 0; // non-zero: a change could not be saved; every later one is refused
    std::vector<std::string> asides;
    std::unordered_map<std::string, FileState> files; // by name in the folder
};

struct Followed {
    std::string path;
    int flags = 0;
};

std::mutex guard;
std::unordered_map<int, Followed> followed; // descriptors open for writing
std::unique_ptr<Journal> journal;
std::atomic<bool> watching{false};
std::atomic<uint64_t> lastBytes{0};

// Given by the change record, before any update can begin.
UpdateHook hook;

void Tell(void (*hooked)()) {
    if (hooked) hooked();
}

bool Watching() {
    return watching.load(std::memory_order_relaxed) && inside == 0;
}

// A child forked while an update is open is another process: the update is not its own.
void ForgetInChild() {
    watching.store(false);
    journal.release(); // its descriptor and memory belong to the parent's update
}
[[maybe_unused]] const bool forkHandled = [] {
    pthread_atfork(nullptr, nullptr, ForgetInChild);
    return true;
}();

bool Refuse(const Journal& j) {
    errno = j.failedErrno;
    return false;
}

bool Fail(Journal& j, int error) {
    j.failedErrno = error ? error : EIO;
    return Refuse(j);
}

// Appends records; the first of an update are synced, with the header, before any change is made.
bool Write(Journal& j, const std::string& records) {
    if (j.failedErrno) return Refuse(j);
    Inside in;
    if (!WriteAt(j.fd, records.data(), records.size(), j.end)) return Fail(j, errno);
    j.end += static_cast<off_t>(records.size());
    if (!j.synced) {
        if (Io().fsync(j.fd) != 0) return Fail(j, errno);
        j.synced = true;
    }
    return true;
}

// The name of `path` in the journal's folder, or empty when the journal does not cover it: outside
// the folder or in a folder of its own within it (a run's scratch copies, cleared at the next start),
// the journal and what it keeps aside, the update lock's file, the logs.
std::string NameIn(const Journal& j, std::string_view path) {
    if (path.size() <= j.folder.size() || path.compare(0, j.folder.size(), j.folder) != 0) return "";
    std::string name(path.substr(j.folder.size()));
    if (!PlainFileName(name)) return "";
    const std::string upper = Upper(name);
    static const std::string journalName = Upper(kJournalName);
    if (upper.rfind(journalName, 0) == 0 || upper == "UPDATE.TST" ||
        (upper.size() > 4 && upper.compare(upper.size() - 4, 4, ".LOG") == 0))
        return "";
    return name;
}

std::string NameOf(const Journal& j, int fd, int* flags = nullptr) {
    auto it = followed.find(fd);
    if (it == followed.end()) return "";
    if (flags) *flags = it->second.flags;
    return NameIn(j, it->second.path);
}

constexpr off_t kToEnd = std::numeric_limits<off_t>::max() / 2;

// Saves what changes of `ranges` of `name`, open as `fd`, would lose: the file's length at its
// first change, and the bytes below that length not saved yet, taken from each range's `current`
// when the caller has them, else read from the file. The ranges do not overlap.
bool SaveBefore(Journal& j, const std::string& name, int fd, const std::vector<BytesBefore>& ranges) {
    if (j.failedErrno) return Refuse(j);
    FileState& f = j.files[name];
    if (f.isNew) return true;
    std::string out;
    if (!f.lengthSaved) {
        struct stat st;
        Inside in;
        if (Io().fstat(fd, &st) != 0) return Fail(j, errno);
        f.length = st.st_size;
        AddRecord(out, j.nonce, kLength, name, static_cast<uint64_t>(f.length), nullptr, 0);
    }
    std::vector<std::pair<off_t, off_t>> saving;
    std::string bytes;
    for (const BytesBefore& r : ranges) {
        const auto* current = static_cast<const unsigned char*>(r.current);
        const off_t offset = r.offset;
        const auto gaps = Gaps(f.saved, offset, std::min(offset + static_cast<off_t>(r.length), f.length));
        for (auto [a, b] : gaps)
            for (off_t at = a; at < b; at += static_cast<off_t>(kStreamBytes)) {
                const size_t n =
                    static_cast<size_t>(std::min<off_t>(b - at, static_cast<off_t>(kStreamBytes)));
                if (current) {
                    AddRecord(out, j.nonce, kImage, name, static_cast<uint64_t>(at),
                              reinterpret_cast<const char*>(current + (at - offset)), n);
                } else {
                    bytes.resize(n);
                    Inside in;
                    ssize_t got = ReadUpTo(fd, bytes.data(), n, at);
                    if (got < 0 && errno == EBADF) {
                        // Open for writing only: read through a descriptor of our own.
                        int reader = Io().open((j.folder + name).c_str(), O_RDONLY, 0);
                        got = reader < 0 ? -1 : ReadUpTo(reader, bytes.data(), n, at);
                        if (reader >= 0) Io().close(reader);
                    }
                    if (got < 0) return Fail(j, errno);
                    AddRecord(out, j.nonce, kImage, name, static_cast<uint64_t>(at), bytes.data(),
                              static_cast<size_t>(got));
                }
                if (out.size() >= kStreamBytes) {
                    if (!Write(j, out)) return false;
                    out.clear();
                }
            }
        saving.insert(saving.end(), gaps.begin(), gaps.end());
    }
    if (!out.empty() && !Write(j, out)) return false;
    f.lengthSaved = true;
    for (auto [a, b] : saving)
        AddRange(f.saved, a, b);
    return true;
}

bool SaveBefore(Journal& j, const std::string& name, int fd, off_t offset, off_t length,
                const unsigned char* current) {
    return SaveBefore(j, name, fd, {BytesBefore{offset, static_cast<size_t>(length), current}});
}

// The descriptors open on `from` follow the file to `to`.
void FollowRename(const std::string& from, const std::string& to) {
    for (auto& [fd, f] : followed)
        if (f.path == from) f.path = to;
}

// Keeps the file `name` (at `path`, there before the update or saved so far) under a name of the
// journal's: a second link when `byLink` (the name is about to be taken by a rename and must never
// be missing), else by renaming it (it is being removed).
bool KeepAside(Journal& j, const std::string& name, const std::string& path, bool byLink) {
    char suffix[40];
    std::snprintf(suffix, sizeof suffix, "-%08x-%zu", static_cast<unsigned>(j.nonce), j.asides.size() + 1);
    const std::string asideName = std::string(kJournalName) + suffix;
    const std::string asidePath = j.folder + asideName;
    std::string out;
    AddRecord(out, j.nonce, kKeptAside, name, 0, asideName.data(), asideName.size());
    if (!Write(j, out)) return false;
    Inside in;
    // Without hard links the file itself moves aside, and the name is free for a moment.
    if ((!byLink || Io().link(path.c_str(), asidePath.c_str()) != 0) &&
        Io().rename(path.c_str(), asidePath.c_str()) != 0)
        return false; // nothing was kept: the rollback finds no file under the name and skips it
    j.asides.push_back(asideName);
    j.files[asideName] = j.files[name];
    FollowRename(path, asidePath);
    return true;
}

} // namespace

void SetUpdateHook(const UpdateHook& given) {
    hook = given;
}

bool BeginJournal(const std::string& folder, std::string& error) {
    Tell(hook.forget);
    std::lock_guard<std::mutex> hold(guard);
    Inside in;
    if (journal) {
        error = "an update is already open";
        errno = EBUSY;
        return false;
    }
    auto j = std::make_unique<Journal>();
    j->folder = folder;
    j->path = folder + kJournalName;
    static std::mt19937_64 random{(uint64_t(std::random_device{}()) << 32) ^ std::random_device{}() ^
                                  static_cast<uint64_t>(::getpid())};
    j->nonce = random() | 1;
    if (!FolderId(folder, j->folderId)) {
        error = std::strerror(errno);
        return false;
    }
    const FileOps& io = Io();
    j->fd = io.open(j->path.c_str(), O_RDWR | O_CREAT | O_EXCL, 0666);
    if (j->fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    const std::string header = Header(j->nonce, j->folderId, 0);
    if (!WriteAt(j->fd, header.data(), header.size(), 0)) {
        int saved = errno;
        io.close(j->fd);
        io.unlink(j->path.c_str());
        errno = saved;
        error = std::strerror(errno);
        return false;
    }
    journal = std::move(j);
    watching.store(true);
    return true;
}

bool JournalOpen() {
    std::lock_guard<std::mutex> hold(guard);
    return journal != nullptr;
}

std::string JournalFolder() {
    std::lock_guard<std::mutex> hold(guard);
    return journal ? journal->folder : std::string();
}

bool JournalFailed() {
    std::lock_guard<std::mutex> hold(guard);
    return journal && journal->failedErrno != 0;
}

void FailJournal(int error) {
    std::lock_guard<std::mutex> hold(guard);
    if (journal && !journal->failedErrno) journal->failedErrno = error ? error : EIO;
}

bool CommitJournal() {
    if (!FlushGatheredAppends()) {
        AbandonJournal();
        return false;
    }
    // The update's change record is written as one of its changes, under its journal.
    if (!JournalFailed()) Tell(hook.record);
    Tell(hook.forget);
    std::lock_guard<std::mutex> hold(guard);
    if (!journal) return true;
    std::unique_ptr<Journal> j = std::move(journal);
    watching.store(false);
    lastBytes.store(static_cast<uint64_t>(j->end));
    Inside in;
    const FileOps& io = Io();
    auto markComplete = [&] {
        const std::string header = Header(j->nonce, j->folderId, kComplete);
        return WriteAt(j->fd, header.data(), header.size(), 0);
    };
    bool marked = false;
    if (!j->asides.empty()) {
        // Marked first: a program killed while it removes what was kept aside leaves a journal that is
        // only cleared up, never rolled back.
        marked = markComplete();
        if (marked)
            for (const std::string& aside : j->asides)
                io.unlink((j->folder + aside).c_str());
    }
    bool ok = io.unlink(j->path.c_str()) == 0 || marked || markComplete() || io.ftruncate(j->fd, 0) == 0;
    io.close(j->fd);
    return ok;
}

JournalRecovery AbandonJournal() {
    DropGatheredAppends();
    Tell(hook.forget);
    std::string folder;
    {
        std::lock_guard<std::mutex> hold(guard);
        if (!journal) return {};
        std::unique_ptr<Journal> j = std::move(journal);
        watching.store(false);
        Inside in;
        Io().close(j->fd);
        folder = j->folder;
    }
    return RecoverJournal(folder);
}

uint64_t LastJournalBytes() {
    return lastBytes.load();
}

bool BeforeMappedChange(int fd, off_t offset, size_t length, const void* current) {
    if (!Watching()) return true;
    std::lock_guard<std::mutex> hold(guard);
    if (!journal) return true;
    const std::string name = NameOf(*journal, fd);
    if (name.empty()) return true;
    return SaveBefore(*journal, name, fd, offset, static_cast<off_t>(length),
                      static_cast<const unsigned char*>(current));
}

bool BeforeMappedChanges(int fd, const std::vector<BytesBefore>& ranges) {
    if (!Watching() || ranges.empty()) return true;
    std::lock_guard<std::mutex> hold(guard);
    if (!journal) return true;
    const std::string name = NameOf(*journal, fd);
    if (name.empty()) return true;
    return SaveBefore(*journal, name, fd, ranges);
}

bool WriteOverUnchanged(int fd, const void* bytes, size_t length, off_t offset) {
    // Past the seam: what the write changes is saved already, and the rest stays as it was.
    Inside in;
    return WriteAt(fd, bytes, length, offset);
}

// ---- the seam

namespace seam {

bool BeforeOpen(const char* path, int flags) {
    if (!Watching() || (flags & (O_CREAT | O_TRUNC)) == 0) return true;
    std::lock_guard<std::mutex> hold(guard);
    if (!journal) return true;
    Journal& j = *journal;
    const std::string name = NameIn(j, path);
    if (name.empty()) return true;
    if (j.failedErrno) return Refuse(j);
    auto known = j.files.find(name);
    if (known != j.files.end() && known->second.isNew) return true;
    if (known == j.files.end()) {
        bool exists = false;
        mode_t mode = 0;
        if (!Exists(path, exists, &mode)) return false;
        // A link or a directory: the open refuses it, and nothing is to be saved.
        if (exists && !S_ISREG(mode)) return true;
        if (!exists) {
            if ((flags & O_CREAT) == 0) return true; // the open fails by itself
            std::string out;
            AddRecord(out, j.nonce, kCreated, name, 0, nullptr, 0);
            if (!Write(j, out)) return false;
            j.files[name].isNew = true;
            return true;
        }
    }
    if ((flags & O_TRUNC) == 0) return true;
    // Emptied by the open: everything it holds is saved first.
    int fd;
    {
        Inside in;
        fd = Io().open(path, O_RDONLY, 0);
    }
    if (fd < 0) return false;
    bool ok = SaveBefore(j, name, fd, 0, kToEnd, nullptr);
    Inside in;
    Io().close(fd);
    return ok;
}

void Opened(int fd, const char* path, int flags) {
    if (inside) return;
    std::lock_guard<std::mutex> hold(guard);
    if ((flags & O_ACCMODE) == O_RDONLY)
        followed.erase(fd);
    else
        followed[fd] = Followed{path, flags};
}

void Closing(int fd) {
    if (inside) return;
    std::lock_guard<std::mutex> hold(guard);
    followed.erase(fd);
}

bool BeforeWrite(int fd, off_t offset, size_t length) {
    if (!Watching()) return true;
    std::lock_guard<std::mutex> hold(guard);
    if (!journal) return true;
    int flags = 0;
    const std::string name = NameOf(*journal, fd, &flags);
    if (name.empty()) return true;
    // Appending whatever the offset: only the length is saved.
    if (flags & O_APPEND) length = 0;
    return SaveBefore(*journal, name, fd, offset, static_cast<off_t>(length), nullptr);
}

bool BeforeTruncate(int fd, off_t length) {
    if (!Watching()) return true;
    std::lock_guard<std::mutex> hold(guard);
    if (!journal) return true;
    const std::string name = NameOf(*journal, fd);
    return name.empty() || SaveBefore(*journal, name, fd, length, kToEnd, nullptr);
}

bool BeforeRename(const char* from, const char* to) {
    if (!Watching()) return true;
    std::lock_guard<std::mutex> hold(guard);
    if (!journal) return true;
    Journal& j = *journal;
    const std::string fromName = NameIn(j, from), toName = NameIn(j, to);
    if (fromName.empty() && toName.empty()) return true;
    if (j.failedErrno) return Refuse(j);
    auto isNew = [&](const std::string& name) {
        auto it = j.files.find(name);
        return it != j.files.end() && it->second.isNew;
    };
    if (!toName.empty() && !isNew(toName)) {
        // The file under the new name: kept aside when it was there, else noted as made. A
        // directory there is refused: no file of the folder replaces it, nor is it moved aside.
        bool exists = false;
        mode_t mode = 0;
        if (!Exists(to, exists, &mode)) return false;
        if (exists && !S_ISREG(mode) && !S_ISLNK(mode)) {
            Inside in;
            return Replaceable(to);
        }
        // A link under the name goes with the rename, as itself; no rollback puts it back.
        if (exists && S_ISREG(mode)) {
            if (!KeepAside(j, toName, to, true)) return false;
        } else {
            std::string out;
            AddRecord(out, j.nonce, kCreated, toName, 0, nullptr, 0);
            if (!Write(j, out)) return false;
        }
    }
    if (!fromName.empty() && !isNew(fromName)) {
        if (toName.empty()) return KeepAside(j, fromName, from, true); // moved out of the folder
        std::string out;
        AddRecord(out, j.nonce, kRenamed, fromName, 0, toName.data(), toName.size());
        return Write(j, out);
    }
    return true;
}

void Renamed(const char* from, const char* to) {
    if (inside) return;
    std::lock_guard<std::mutex> hold(guard);
    // Descriptors still on the replaced file (no journal kept it aside) name nothing now.
    for (auto& [fd, f] : followed)
        if (f.path == to) f.path.clear();
    FollowRename(from, to);
    if (!journal || !watching.load()) return;
    Journal& j = *journal;
    const std::string fromName = NameIn(j, from), toName = NameIn(j, to);
    // The file keeps what was saved of it under its new name; one that came from outside the folder
    // is new to it. A file not yet seen is one that was there, saved from its first change on.
    FileState moved;
    moved.isNew = fromName.empty();
    if (auto it = j.files.find(fromName); it != j.files.end()) {
        moved = std::move(it->second);
        j.files.erase(it);
    }
    if (!toName.empty()) j.files[toName] = std::move(moved);
}

bool KeptAside(const char* path, int& rc) {
    if (!Watching()) return false;
    std::lock_guard<std::mutex> hold(guard);
    if (!journal) return false;
    Journal& j = *journal;
    const std::string name = NameIn(j, path);
    if (name.empty()) return false;
    if (auto it = j.files.find(name); it != j.files.end() && it->second.isNew) return false;
    // Only a plain file is kept aside: a directory is not removed by an unlink, and a link goes as
    // itself, for good.
    bool exists = false;
    mode_t mode = 0;
    if (!Exists(path, exists, &mode) || !S_ISREG(mode)) return false;
    rc = j.failedErrno ? (Refuse(j), -1) : KeepAside(j, name, path, false) ? 0 : -1;
    if (rc == 0) j.files.erase(name);
    return true;
}

void Removed(const char* path) {
    if (inside) return;
    std::lock_guard<std::mutex> hold(guard);
    for (auto& [fd, f] : followed)
        if (f.path == path) f.path.clear();
    if (!journal) return;
    if (const std::string name = NameIn(*journal, path); !name.empty()) journal->files.erase(name);
}

} // namespace seam
} // namespace table
