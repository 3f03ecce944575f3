#include "journal.h"

#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

#include "change_record.h"
#include "file_io.h"
#include "folder_files.h"
#include "journal_format.h"
#include "journal_seam.h"
#include "table_internal.h"

namespace table {
namespace {

using namespace journal_format;

std::string Upper(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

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
// Calls made by the journal itself pass the seam untouched.
thread_local int inside = 0;

struct Inside {
    Inside() { ++inside; }
    ~Inside() { --inside; }
    Inside(const Inside&) = delete;
    Inside& operator=(const Inside&) = delete;
};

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

const std::string& HostName() {
    static const std::string host = [] {
        char name[kHostBytes] = "";
        ::gethostname(name, sizeof name - 1);
        return std::string(name);
    }();
    return host;
}

// The data folder's identity: its inode, the same for every workstation using it. Looked up each
// time: a folder put back from a copy under the same name is another folder.
bool FolderId(const std::string& folder, uint64_t& id) {
    struct stat st;
    if (Io().stat(folder.c_str(), &st) != 0) return false;
    id = static_cast<uint64_t>(st.st_ino);
    return true;
}

std::string Header(const Journal& j, uint32_t flags) {
    std::string h(kHeaderBytes, '\0');
    auto* p = reinterpret_cast<unsigned char*>(h.data());
    std::memcpy(p, kMagic, sizeof kMagic);
    PutU32(p + 8, kVersion);
    PutU32(p + 12, flags);
    PutU64(p + kNonceAt, j.nonce);
    PutU64(p + kFolderAt, j.folderId);
    PutU64(p + kPidAt, static_cast<uint64_t>(::getpid()));
    PutU64(p + kBegunAt, static_cast<uint64_t>(std::time(nullptr)));
    std::memcpy(p + kHostAt, HostName().data(), std::min(HostName().size(), kHostBytes - 1));
    SealHeader(p);
    return h;
}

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

// Whether `name` is a plain name of a file in the data folder: no separator, not "." or "..", no NUL
// byte. A rollback acts on no other, so that no journal reaches past the folder.
bool PlainName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

// The name of `path` in the journal's folder, or empty when the journal does not cover it: outside
// the folder or in a folder of its own within it (a run's scratch copies, cleared at the next start),
// the journal and what it keeps aside, the update lock's file, the logs.
std::string NameIn(const Journal& j, std::string_view path) {
    if (path.size() <= j.folder.size() || path.compare(0, j.folder.size(), j.folder) != 0) return "";
    std::string name(path.substr(j.folder.size()));
    if (!PlainName(name)) return "";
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

// Whether a name is taken, by a file or by anything else (a link is not followed), and by what.
bool Exists(const std::string& path, bool& exists, mode_t* mode = nullptr) {
    struct stat st;
    Inside in;
    if (Io().lstat(path.c_str(), &st) == 0) {
        if (mode) *mode = st.st_mode;
        return exists = true;
    }
    exists = false;
    return errno == ENOENT;
}

// ---- rollback

struct Record {
    Kind kind;
    std::string name, second;
    uint64_t number = 0;
    off_t dataAt = 0;
    size_t dataLength = 0;
};

JournalRecovery Report(const std::string& folder, JournalRecovery::Outcome outcome, const std::string& message) {
    WriteFolderLog(folder, std::string(kJournalName) + ": " + message);
    return {outcome, message};
}

JournalRecovery SetAside(const std::string& folder, const std::string& path, const std::string& why) {
    const std::string aside = AsideName(folder, kJournalName);
    if (Io().rename(path.c_str(), (folder + aside).c_str()) != 0)
        return Report(folder, JournalRecovery::Failed,
                      why + "; it could not be renamed aside (" +
                          std::strerror(errno) + "), so no update can start");
    return Report(folder, JournalRecovery::SetAside,
                  why + "; not applied, kept as " + aside);
}

// Reads the records after the header up to the first that does not check (the one being written
// when the holder died: its change was never made). A record longer than any the journal writes
// (an image of kStreamBytes at most, a name of 4096) does not check either: nothing read is sized
// by what a file says beyond that.
bool ReadRecords(int fd, off_t size, uint64_t nonce, std::vector<Record>& records) {
    std::string data;
    for (off_t at = kHeaderBytes; at + static_cast<off_t>(kRecordHead) <= size;) {
        unsigned char head[kRecordHead];
        if (!ReadAt(fd, head, kRecordHead, at)) return false;
        const uint32_t kind = GetU32(head), nameLength = GetU32(head + 4);
        const uint64_t dataLength = GetU64(head + 16);
        const off_t bodyAt = at + static_cast<off_t>(kRecordHead);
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
        r.dataAt = bodyAt + static_cast<off_t>(nameLength);
        r.dataLength = dataLength;
        if (kind == kKeptAside || kind == kRenamed) r.second = data.substr(nameLength);
        records.push_back(std::move(r));
        at = bodyAt + static_cast<off_t>(nameLength + dataLength);
    }
    return true;
}

// Files opened by the rollback, synced and closed before a name changes and at the end.
class OpenFiles {
  public:
    explicit OpenFiles(std::string folder) : folder_(std::move(folder)) {}
    ~OpenFiles() { CloseAll(); }
    int Get(const std::string& name) {
        if (auto it = fds_.find(name); it != fds_.end()) return it->second;
        // Not through a link planted under the name: the rollback writes only files of the folder.
        int fd = Io().open((folder_ + name).c_str(), O_RDWR | O_NOFOLLOW, 0);
        if (fd >= 0) fds_[name] = fd;
        return fd;
    }
    bool CloseAll() {
        bool ok = true;
        for (auto& [name, fd] : fds_) {
            ok = Io().fsync(fd) == 0 && ok;
            Io().close(fd);
        }
        fds_.clear();
        return ok;
    }

  private:
    std::string folder_;
    std::map<std::string, int> fds_;
};

bool EndsWith(const std::string& upper, const char* suffix) {
    const size_t n = std::strlen(suffix);
    return upper.size() > n && upper.compare(upper.size() - n, n, suffix) == 0;
}

// The tables a rollback puts back, each under its exclusive data lock from before its first byte
// goes back until its counters have moved on, as a write of ours is: no desk reads one half put
// back, nor repairs what it finds there (a record beyond the count, say) only for the rest of the
// rollback to undo half of that repair.
//
// Their counters (header bytes 16 to 27) are never put back: every process may hold pages of an
// index, a record's old image or records kept from a read, all trusted for as long as the counters
// stay as they were when it read them. The dead update moved them on, and others may have seen
// them there; put back, the next writes would bring them to those same values again over other
// contents. So they move on once more from where they stand, and every handle drops what it held.
class HeldTables {
  public:
    explicit HeldTables(std::string folder) : folder_(std::move(folder)) {}
    ~HeldTables() {
        for (auto& [base, t] : tables_)
            if (t.fd >= 0) Io().close(t.fd);
    }
    HeldTables(const HeldTables&) = delete;
    HeldTables& operator=(const HeldTables&) = delete;

    // Notes the table of a file the journal names (a table or its index file).
    void Note(const std::string& name) {
        const std::string upper = Upper(name);
        const bool index = EndsWith(upper, ".TIX");
        if (!index && !EndsWith(upper, ".DBF")) return;
        Table& t = tables_[upper.substr(0, upper.size() - 4)];
        if (!index) t.name = name;
        if (t.name.empty()) t.name = name.substr(0, name.size() - 4) + ".dbf";
    }
    // Takes every table's lock. It never waits holding one: when a lock is taken elsewhere it
    // lets go of all it holds and waits for that one alone, so that it cannot wait on a desk that
    // waits on it (a run holding one table as it opens the next). False when a lock cannot be taken.
    bool HoldAll() {
        for (;;) {
            Table* busy = nullptr;
            for (auto& [base, t] : tables_) {
                if (!Open(t)) return false;
                if (t.fd < 0 || t.held) continue;
                if (LockByte(t.fd, kDataLock, true, false)) {
                    t.held = true;
                    continue;
                }
                if (errno != EAGAIN && errno != EACCES) return false;
                busy = &t;
                break;
            }
            if (!busy) return true;
            for (auto& [base, t] : tables_)
                if (t.held) {
                    UnlockByte(t.fd, kDataLock);
                    t.held = false;
                }
            if (!LockByte(busy->fd, kDataLock, true, true)) return false;
            busy->held = true;
        }
    }
    // The file under `name` changed: a table of that name is held as the file now under it. False
    // when its lock cannot be taken.
    bool Renamed(const std::string& name) {
        const std::string upper = Upper(name);
        if (!EndsWith(upper, ".DBF")) return true;
        auto it = tables_.find(upper.substr(0, upper.size() - 4));
        if (it == tables_.end()) return true;
        if (it->second.fd >= 0) Io().close(it->second.fd);
        it->second.fd = -1;
        it->second.held = false;
        return HoldAll();
    }
    // Whether bytes [at, at + n) of `name` are a table's counters, or part of them.
    static bool HoldsCounters(const std::string& name, off_t at, size_t n) {
        return at < kWritesOffset + 4 && at + static_cast<off_t>(n) > kChangesOffset &&
               EndsWith(Upper(name), ".DBF");
    }
    // The bytes [at, at + n) of `name` as they were before the update: when they hold the table's
    // change counter, the counter its index covered then.
    void NoteOldCounters(const std::string& name, off_t at, const std::string& bytes) {
        const std::string upper = Upper(name);
        if (!EndsWith(upper, ".DBF") || at > kChangesOffset ||
            at + static_cast<off_t>(bytes.size()) < kChangesOffset + 8)
            return;
        auto it = tables_.find(upper.substr(0, upper.size() - 4));
        if (it != tables_.end())
            it->second.changesBefore =
                GetU64(reinterpret_cast<const unsigned char*>(bytes.data()) + (kChangesOffset - at));
    }
    // Moves the counters of every table on from where they stand, and with them what its index
    // says it covers, when it covered the table as it now stands: that is, the table as it stood
    // before the update, put back, at the change counter it had then (the update may have moved
    // the counter, and been killed before or after it wrote the index, which is put back too; a
    // table put back whole by a rename has that counter again). False on a failed write.
    bool MoveCountersOn() {
        for (auto& [base, t] : tables_) {
            unsigned char head[kHeadMapBytes];
            // Not a dBASE III table (another program's file of that name): left as it is.
            if (t.fd < 0 || !ReadAt(t.fd, head, sizeof head, 0) || (head[0] & 0x07) != 0x03) continue;
            const long count = static_cast<long>(GetU32(head + 4));
            const uint64_t changes = GetU64(head + kChangesOffset);
            PutU64(head + kChangesOffset, changes + 1);
            PutU32(head + kWritesOffset, GetU32(head + kWritesOffset) + 1);
            CarryIndexCover(folder_ + t.name, count, t.changesBefore.value_or(changes), changes + 1);
            if (!WriteAt(t.fd, head + kChangesOffset, kHeadMapBytes - kChangesOffset, kChangesOffset))
                return false;
        }
        return true;
    }

  private:
    struct Table {
        std::string name; // the table's file in the folder
        std::optional<uint64_t> changesBefore; // the change counter before the update, when saved
        int fd = -1; // the file under the name, -1 when there is none (or another table holds it)
        dev_t device = 0;
        ino_t inode = 0;
        bool held = false;
    };

    // Opens the file under the table's name, unless it is open. False on an error but its absence
    // (a table the update made, gone again).
    // One file under two of the names (renamed from one to the other meanwhile) is held once, by
    // the table that opened it first: a second open description of it would wait for the first's
    // lock, and the two would let each other go and wait in turn for ever.
    bool Open(Table& t) {
        if (t.fd >= 0) return true;
        const std::string path = ResolveDataFile(folder_, t.name);
        t.name = path.substr(folder_.size());
        t.fd = Io().open(path.c_str(), O_RDWR | O_NOFOLLOW, 0);
        if (t.fd < 0) return errno == ENOENT;
        struct stat st;
        if (Io().fstat(t.fd, &st) != 0) return false;
        t.device = st.st_dev;
        t.inode = st.st_ino;
        for (const auto& [base, other] : tables_)
            if (&other != &t && other.fd >= 0 && other.device == t.device && other.inode == t.inode) {
                Io().close(t.fd);
                t.fd = -1;
                break;
            }
        return true;
    }

    std::string folder_;
    std::map<std::string, Table> tables_; // by the name without extension, in capitals
};

// Undoes the records, last first, so that each file passes back through the states it went
// through. Every step may be done again: a rollback cut short is simply run again.
bool Undo(int journalFd, const std::string& folder, const std::vector<Record>& records, std::string& error,
          size_t& files) {
    HeldTables tables(folder);
    for (const Record& r : records)
        tables.Note(r.name);
    auto failed = [&](const std::string& what, const std::string& name) {
        error = what + " " + name + " (" + std::strerror(errno) + ")";
        return false;
    };
    if (!tables.HoldAll()) return failed("could not lock", "the tables to put back");
    OpenFiles open(folder);
    std::vector<std::string> touched;
    std::string data;
    bool renamed = false;
    for (auto r = records.rbegin(); r != records.rend(); ++r) {
        const std::string path = folder + r->name;
        touched.push_back(r->name);
        switch (r->kind) {
        case kImage: {
            int fd = open.Get(r->name);
            data.resize(r->dataLength);
            if (fd < 0) return failed("could not open", r->name);
            if (!ReadAt(journalFd, data.data(), data.size(), r->dataAt)) return failed("could not read", kJournalName);
            const off_t at = static_cast<off_t>(r->number);
            if (HeldTables::HoldsCounters(r->name, at, data.size())) {
                tables.NoteOldCounters(r->name, at, data);
                // All but the counters, which move on at the end.
                const off_t from = std::max(at, kChangesOffset),
                            to = std::min(at + off_t(data.size()), kWritesOffset + 4);
                const size_t after = static_cast<size_t>(to - at);
                if (!WriteAt(fd, data.data(), static_cast<size_t>(from - at), at) ||
                    !WriteAt(fd, data.data() + after, data.size() - after, to))
                    return failed("could not write", r->name);
            } else if (!WriteAt(fd, data.data(), data.size(), at)) {
                return failed("could not write", r->name);
            }
            break;
        }
        case kLength: {
            int fd = open.Get(r->name);
            if (fd < 0 || Io().ftruncate(fd, static_cast<off_t>(r->number)) != 0)
                return failed("could not cut back", r->name);
            break;
        }
        case kCreated:
            if (!open.CloseAll()) return failed("could not sync", "the files undone");
            renamed = true;
            if (Io().unlink(path.c_str()) != 0 && errno != ENOENT) return failed("could not remove", r->name);
            break;
        case kKeptAside: {
            if (!open.CloseAll()) return failed("could not sync", "the files undone");
            renamed = true;
            const std::string aside = folder + r->second;
            if (Io().rename(aside.c_str(), path.c_str()) != 0) {
                if (errno != ENOENT) return failed("could not put back", r->name);
                break;
            }
            if (!tables.Renamed(r->name)) return failed("could not lock", r->name);
            // Two links of one file: the rename left both.
            bool still = false;
            if (Exists(aside, still) && still && Io().unlink(aside.c_str()) != 0)
                return failed("could not remove", r->second);
            break;
        }
        case kRenamed: {
            if (!open.CloseAll()) return failed("could not sync", "the files undone");
            renamed = true;
            bool there = true;
            if (!Exists(path, there)) return failed("could not look for", r->name);
            if (!there && Io().rename((folder + r->second).c_str(), path.c_str()) != 0 && errno != ENOENT)
                return failed("could not rename back", r->second);
            if (!tables.Renamed(r->name) || !tables.Renamed(r->second))
                return failed("could not lock", r->name);
            break;
        }
        }
        if (r->kind == kCreated && !tables.Renamed(r->name)) return failed("could not lock", r->name);
    }
    if (!tables.MoveCountersOn()) return failed("could not write", "the tables' counters");
    if (!open.CloseAll()) return failed("could not sync", "the files undone");
    if (renamed) {
        int dir = Io().open(folder.c_str(), O_RDONLY | O_DIRECTORY, 0);
        if (dir >= 0) {
            Io().fsync(dir);
            Io().close(dir);
        }
    }
    std::sort(touched.begin(), touched.end());
    files = static_cast<size_t>(std::unique(touched.begin(), touched.end()) - touched.begin());
    return true;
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

std::string RolledBackLine(const unsigned char* header) {
    const uint64_t files = GetU64(header + kFilesAt);
    return "rolled back " + Holder(header) + " that did not finish: " + std::to_string(files) +
           (files == 1 ? " file put back as it was" : " files put back as they were");
}

std::string LogRollback(const std::string& folder, const std::string& path, const unsigned char* header, bool late);
void LogUnlogged(const std::string& folder);

// A name read from a journal as the log shows it: on one line, cut short when long.
std::string Shown(std::string_view name) {
    constexpr size_t kShownBytes = 120;
    std::string out = "\"";
    for (size_t i = 0; i < name.size() && i < kShownBytes; ++i) {
        const auto c = static_cast<unsigned char>(name[i]);
        if (c < 0x20 || c == 0x7F || c == '"' || c == '\\') {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + (name.size() > kShownBytes ? "...\"" : "\"");
}

// What makes the records unfit to apply, or empty: a name that is not a plain name of a file in the
// folder, longer than a name may be, or under which something other than a plain file stands now
// (a directory, a link: the rollback writes, renames or removes only a plain file or nothing), or
// an offset or length beyond any file. Checked before anything is undone.
std::string Unfit(const std::string& folder, const std::vector<Record>& records) {
    constexpr uint64_t kMaxOffset = static_cast<uint64_t>(std::numeric_limits<off_t>::max());
    constexpr size_t kLongestName = 255;
    std::set<std::string> looked;
    for (const Record& r : records) {
        for (const std::string* name : {&r.name, &r.second}) {
            if (name == &r.second && r.kind != kKeptAside && r.kind != kRenamed) continue;
            if (!PlainName(*name)) return "names " + Shown(*name) + ", which is not a file of the data folder";
            if (name->size() > kLongestName)
                return "names " + Shown(*name) + ", longer than the name of a file may be";
            if (!looked.insert(*name).second) continue;
            struct stat st;
            if (Io().lstat((folder + *name).c_str(), &st) == 0 && !S_ISREG(st.st_mode))
                return "names " + Shown(*name) + ", under which " +
                       (S_ISDIR(st.st_mode)   ? "a directory"
                        : S_ISLNK(st.st_mode) ? "a symbolic link"
                                              : "a special file") +
                       " stands, not a file";
        }
        if ((r.kind == kLength || r.kind == kImage) &&
            (r.number > kMaxOffset || r.dataLength > kMaxOffset - r.number))
            return "puts back " + Shown(r.name) + " at offset " + std::to_string(r.number) +
                   ", beyond any file";
    }
    return "";
}

JournalRecovery Recover(const std::string& folder) {
    Inside in;
    LogUnlogged(folder);
    const std::string path = folder + kJournalName;
    const FileOps& io = Io();
    int fd = io.open(path.c_str(), O_RDONLY, 0);
    if (fd < 0) {
        if (errno == ENOENT) return {};
        // Refused as no plain file (a link, a directory planted under the name): nothing to roll
        // back, and no update could begin beside it.
        if (errno == ELOOP || errno == EISDIR || errno == ENXIO) {
            struct stat st;
            const bool got = io.lstat(path.c_str(), &st) == 0;
            const char* what = got && S_ISLNK(st.st_mode)   ? "a symbolic link"
                               : got && S_ISDIR(st.st_mode) ? "a directory"
                                                            : "a special file";
            return SetAside(folder, path, std::string(what) + " stands under the journal's name");
        }
        return Report(folder, JournalRecovery::Failed,
                      std::string("the journal could not be opened (") + std::strerror(errno) +
                          "), so no update can start");
    }
    struct Closer {
        int fd;
        ~Closer() {
            if (fd >= 0) Io().close(fd);
        }
    } closer{fd};
    struct stat st;
    unsigned char header[kHeaderBytes];
    if (io.fstat(fd, &st) != 0)
        return Report(folder, JournalRecovery::Failed,
                      std::string("the journal could not be read (") + std::strerror(errno) + ")");
    if (st.st_size == 0) {
        // Made, and the holder died before it wrote a word: nothing was changed.
        io.unlink(path.c_str());
        return {};
    }
    uint64_t folderId = 0;
    if (st.st_size < static_cast<off_t>(kHeaderBytes) || !ReadAt(fd, header, kHeaderBytes, 0) ||
        std::memcmp(header, kMagic, sizeof kMagic) != 0 || GetU32(header + 8) != kVersion ||
        Sum(kSeed, header, kHeaderSumAt) != GetU64(header + kHeaderSumAt))
        return SetAside(folder, path, "a journal that is torn or damaged");
    if (!FolderId(folder, folderId) || GetU64(header + kFolderAt) != folderId)
        return SetAside(folder, path, "the journal of " + Holder(header) + " in another data folder");
    std::vector<Record> records;
    if (!ReadRecords(fd, st.st_size, GetU64(header + kNonceAt), records))
        return Report(folder, JournalRecovery::Failed,
                      std::string("the journal could not be read (") + std::strerror(errno) + ")");
    // Whoever can write the folder could have planted it: it acts on nothing beyond the folder.
    if (const std::string unfit = Unfit(folder, records); !unfit.empty())
        return SetAside(folder, path, "the journal of " + Holder(header) + " " + unfit);
    if (GetU32(header + 12) & kComplete) {
        // The update was committed: only what it kept aside is left to remove.
        for (const Record& r : records)
            if (r.kind == kKeptAside) io.unlink((folder + r.second).c_str());
        io.unlink(path.c_str());
        return {};
    }
    if (GetU32(header + 12) & kRolledBack) {
        // Put back by an earlier rollback that could not write its line: only the line is owed.
        LogRollback(folder, path, header, false);
        return {};
    }
    std::string error;
    size_t files = 0;
    if (!Undo(fd, folder, records, error, files))
        return Report(folder, JournalRecovery::Failed,
                      "the rollback of " + Holder(header) + " stopped: " + error +
                          "; it is tried again before the next update");
    // Marked done before its line is written: a journal whose line could not be written is kept for
    // the line alone, and never rolled back again over what later updates wrote.
    PutU32(header + 12, GetU32(header + 12) | kRolledBack);
    PutU64(header + kFilesAt, files);
    SealHeader(header);
    int writable = io.open(path.c_str(), O_WRONLY, 0);
    const bool marked = writable >= 0 && WriteAt(writable, header, kHeaderBytes, 0);
    if (writable >= 0) io.close(writable);
    if (!marked) {
        if (io.unlink(path.c_str()) != 0)
            return Report(folder, JournalRecovery::Failed,
                          "the rollback of " + Holder(header) + " is done but the journal could not be removed (" +
                              std::strerror(errno) + ")");
        return Report(folder, JournalRecovery::RolledBack, RolledBackLine(header));
    }
    return {JournalRecovery::RolledBack, LogRollback(folder, path, header, false)};
}

// The owed line of a rollback whose journal `path` is marked done: written to the log and the journal
// removed; when the log cannot take it (a full disk), the journal is kept as kUnloggedName for the
// next start, unless one is kept already (the line is then lost). What the line says.
std::string LogRollback(const std::string& folder, const std::string& path, const unsigned char* header, bool late) {
    std::string line = RolledBackLine(header);
    if (late) line += " (written late: the log could not be written then)";
    const FileOps& io = Io();
    if (WriteFolderLog(folder, std::string(kJournalName) + ": " + line)) {
        io.unlink(path.c_str());
        return line;
    }
    const std::string unlogged = folder + kUnloggedName;
    if (path == unlogged) return line;
    bool kept = true;
    if (!Exists(unlogged, kept) || kept || io.rename(path.c_str(), unlogged.c_str()) != 0) io.unlink(path.c_str());
    return line;
}

// Writes the line a rollback owes the log, kept in kUnloggedName by a rollback that met a full disk.
void LogUnlogged(const std::string& folder) {
    const std::string path = folder + kUnloggedName;
    const FileOps& io = Io();
    int fd = io.open(path.c_str(), O_RDONLY, 0);
    if (fd < 0) return;
    unsigned char header[kHeaderBytes];
    const bool sound = ReadAt(fd, header, kHeaderBytes, 0) && std::memcmp(header, kMagic, sizeof kMagic) == 0 &&
                       Sum(kSeed, header, kHeaderSumAt) == GetU64(header + kHeaderSumAt) &&
                       (GetU32(header + 12) & kRolledBack);
    io.close(fd);
    if (sound)
        LogRollback(folder, path, header, true);
    else
        io.unlink(path.c_str()); // nothing owed can be read from it
}

} // namespace

bool BeginJournal(const std::string& folder, std::string& error) {
    ForgetUpdateChanges();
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
    const std::string header = Header(*j, 0);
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
    if (!JournalFailed()) RecordUpdateChanges();
    ForgetUpdateChanges();
    std::lock_guard<std::mutex> hold(guard);
    if (!journal) return true;
    std::unique_ptr<Journal> j = std::move(journal);
    watching.store(false);
    lastBytes.store(static_cast<uint64_t>(j->end));
    Inside in;
    const FileOps& io = Io();
    auto markComplete = [&] {
        const std::string header = Header(*j, kComplete);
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
    ForgetUpdateChanges();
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
    return Recover(folder);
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

JournalRecovery RecoverJournal(const std::string& folder) {
    return Recover(folder);
}

bool JournalPresent(const std::string& folder) {
    bool exists = false;
    return Exists(folder + kJournalName, exists) && exists;
}

bool UnloggedRollbackPresent(const std::string& folder) {
    bool exists = false;
    return Exists(folder + kUnloggedName, exists) && exists;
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
