#include "journal_recovery.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "file_io.h"
#include "folder_files.h"
#include "journal_format.h"
#include "journal_shared.h"
#include "resolve_data_file.h"
#include "table_internal.h"

namespace table {
namespace {

using namespace journal_format;
using namespace journal_shared;

JournalRecovery Report(const std::string& folder, JournalRecovery::Outcome outcome, const std::string& message) {
    WriteFolderLog(folder, std::string(kJournalName) + ": " + message);
    return {outcome, message};
}

// `partly`: the rollback had put some of it back when it met what no rollback can do.
JournalRecovery SetAside(const std::string& folder, const std::string& path, const std::string& why,
                         bool partly = false) {
    const std::string aside = AsideName(folder, kJournalName);
    if (Io().rename(path.c_str(), (folder + aside).c_str()) != 0)
        return Report(folder, JournalRecovery::Failed,
                      why + "; it could not be renamed aside (" +
                          std::strerror(errno) + "), so no update can start");
    return Report(folder, JournalRecovery::SetAside,
                  why + (partly ? "; the rest not applied, kept as " : "; not applied, kept as ") + aside);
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
    // table put back whole by a rename has that counter again). Without `carryIndexes` (a rollback
    // that stopped part way) no index is taken to cover its table, which is rebuilt at its next use.
    // False on a failed write.
    bool MoveCountersOn(bool carryIndexes = true) {
        for (auto& [base, t] : tables_) {
            unsigned char head[kHeadMapBytes];
            // Not a dBASE III table (another program's file of that name): left as it is.
            if (t.fd < 0 || !ReadAt(t.fd, head, sizeof head, 0) || (head[0] & 0x07) != 0x03) continue;
            const long count = static_cast<long>(GetU32(head + 4));
            const uint64_t changes = GetU64(head + kChangesOffset);
            PutU64(head + kChangesOffset, changes + 1);
            PutU32(head + kWritesOffset, GetU32(head + kWritesOffset) + 1);
            if (carryIndexes)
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

// Whether a rollback step was refused for what the journal asks of it (a length or an offset too
// large, a name under which no plain file stands), which no later try can change; a failure of the
// system (a full disk, no rights, the server gone) may pass. A file not there is not among them: a
// share that drops out under the folder says so too, and the checks before any step (Unperformable)
// have found every file the journal needs.
bool RefusedForItsValue(int error) {
    switch (error) {
    case EFBIG:
    case EINVAL:
    case EOVERFLOW:
    case ENAMETOOLONG:
    case ELOOP:
    case EISDIR:
        return true;
    default:
        return false;
    }
}

// Undoes the records, last first, so that each file passes back through the states it went
// through. Every step may be done again: a rollback cut short is simply run again.
bool Undo(int journalFd, const std::string& folder, const std::vector<Record>& records, std::string& error,
          int& errorNumber, size_t& files) {
    HeldTables tables(folder);
    for (const Record& r : records)
        tables.Note(r.name);
    bool begun = false; // a step has begun to put something back
    auto failed = [&](const std::string& what, const std::string& name) {
        errorNumber = errno;
        error = what + " " + name + " (" + std::strerror(errno) + ")";
        // Stopped for good: what was put back is seen by every desk, no index taken as current.
        if (begun && RefusedForItsValue(errorNumber)) tables.MoveCountersOn(false);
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
        begun = true;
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

std::string RolledBackLine(const unsigned char* header) {
    const uint64_t files = GetU64(header + kFilesAt);
    return "rolled back " + Holder(header) + " that did not finish: " + std::to_string(files) +
           (files == 1 ? " file put back as it was" : " files put back as they were");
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
    const bool sound = ReadAt(fd, header, kHeaderBytes, 0) && Sealed(header) && (GetU32(header + 12) & kRolledBack);
    io.close(fd);
    if (sound)
        LogRollback(folder, path, header, true);
    else
        io.unlink(path.c_str()); // nothing owed can be read from it
}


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
            if (!PlainFileName(*name))
                return "names " + Shown(*name) + ", which is not a file of the data folder";
            if (name->size() > kLongestName)
                return "names " + Shown(*name) + ", longer than the name of a file may be";
            if (!looked.insert(*name).second) continue;
            if (const char* what = NotAPlainFileAt(folder + *name))
                return "names " + Shown(*name) + ", under which " + what + " stands, not a file";
        }
        if ((r.kind == kLength || r.kind == kImage) &&
            (r.number > kMaxOffset || r.dataLength > kMaxOffset - r.number))
            return "puts back " + Shown(r.name) + " at offset " + std::to_string(r.number) +
                   ", beyond any file";
    }
    return "";
}

// What makes a table the rollback holds unfit to hold, or empty: each table the journal names, or
// the table of an index it names, is found as the rollback finds it (HeldTables), whatever the case
// of its name, and locked as a plain file; a link or a directory under that name would stop it there
// for good.
std::string UnfitTable(const std::string& folder, const std::vector<Record>& records) {
    std::map<std::string, std::string> tables; // by the name without extension, in capitals
    for (const Record& r : records) {
        const std::string upper = Upper(r.name);
        const bool index = EndsWith(upper, ".TIX");
        if (!index && !EndsWith(upper, ".DBF")) continue;
        std::string& name = tables[upper.substr(0, upper.size() - 4)];
        if (!index) name = r.name;
        if (name.empty()) name = r.name.substr(0, r.name.size() - 4) + ".dbf";
    }
    for (const auto& [base, name] : tables) {
        const std::string path = ResolveDataFile(folder, name);
        if (const char* what = NotAPlainFileAt(path))
            return "names the table " + Shown(path.substr(folder.size())) + ", under which " + what +
                   " stands, not a file";
    }
    return "";
}

std::string Bytes(uint64_t n) {
    return std::to_string(n) + (n == 1 ? " byte" : " bytes");
}

// What the rollback could not carry out, or empty: worked out before any of it is done, following
// the files back from where they stand now through the renames it makes, last record first, as it
// undoes them. No length or image reaches further than its file could have held before the update:
// what the file holds now and what the journal itself brings back of it (an update that cut a file
// saved every byte it cut), so that a planted journal can neither stop every rollback at a length
// no file system takes nor make a file the size of the disk. Nor does one name a file that will not
// be there to take it. A name that cannot be looked at leaves it to the rollback, which then says
// why it waits.
std::string Unperformable(const std::string& folder, const std::vector<Record>& records) {
    struct File {
        uint64_t size = 0;              // now
        uint64_t brought = 0;           // bytes of the journal's images put back into it
        uint64_t furthest = 0;          // the end of its furthest image, or its longest length
        const Record* asking = nullptr; // the record asking for that
    };
    std::vector<File> files;
    std::map<std::pair<dev_t, ino_t>, size_t> byInode;  // a file under two names is one file
    std::map<std::string, std::optional<size_t>> under; // what each name holds at the record undone
    bool unsure = false;
    auto fileUnder = [&](const std::string& name) -> std::optional<size_t> {
        if (auto it = under.find(name); it != under.end()) return it->second;
        std::optional<size_t> found;
        struct stat st;
        if (Io().lstat((folder + name).c_str(), &st) == 0) {
            auto [at, added] = byInode.emplace(std::pair{st.st_dev, st.st_ino}, files.size());
            if (added) files.push_back({static_cast<uint64_t>(st.st_size)});
            found = at->second;
        } else if (errno != ENOENT) {
            unsure = true;
        }
        return under[name] = found;
    };
    for (auto r = records.rbegin(); r != records.rend() && !unsure; ++r) {
        switch (r->kind) {
        case kImage:
        case kLength: {
            const auto at = fileUnder(r->name);
            if (unsure) break;
            if (!at) return "puts back " + Shown(r->name) + ", where no file will stand then";
            File& file = files[*at];
            const uint64_t end = r->number + (r->kind == kImage ? r->dataLength : 0);
            if (r->kind == kImage) file.brought += r->dataLength;
            if (!file.asking || end > file.furthest) {
                file.furthest = end;
                file.asking = &*r;
            }
            break;
        }
        case kCreated:
            under[r->name] = std::nullopt;
            break;
        case kKeptAside: {
            // Renamed back over the name; a file kept under its own name is removed with it.
            const auto aside = fileUnder(r->second);
            if (!aside) break;
            under[r->name] = r->second == r->name ? std::nullopt : aside;
            under[r->second] = std::nullopt;
            break;
        }
        case kRenamed:
            if (fileUnder(r->name) || r->second == r->name) break;
            if (const auto from = fileUnder(r->second)) {
                under[r->name] = from;
                under[r->second] = std::nullopt;
            }
            break;
        }
    }
    if (unsure) return "";
    for (const File& file : files) {
        if (!file.asking || file.furthest <= file.size + file.brought) continue;
        const std::string could = ", more than it could have held before the update (it holds " +
                                  Bytes(file.size) + ", and the journal brings back " +
                                  std::to_string(file.brought) + ")";
        if (file.asking->kind == kLength)
            return "puts " + Shown(file.asking->name) + " back to a length of " + Bytes(file.furthest) +
                   could;
        return "puts back bytes of " + Shown(file.asking->name) + " at offset " +
               std::to_string(file.asking->number) + could;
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
            const char* what = NotAPlainFileAt(path);
            return SetAside(folder, path,
                            std::string(what ? what : "a special file") + " stands under the journal's name");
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
        !Sealed(header) || GetU32(header + 8) != kVersion)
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
    // Nothing is put back unless all of it can be.
    if (std::string unfit = UnfitTable(folder, records);
        !unfit.empty() || !(unfit = Unperformable(folder, records)).empty())
        return SetAside(folder, path, "the journal of " + Holder(header) + " " + unfit);
    std::string error;
    int errorNumber = 0;
    size_t files = 0;
    if (!Undo(fd, folder, records, error, errorNumber, files)) {
        if (RefusedForItsValue(errorNumber))
            return SetAside(folder, path,
                            "the rollback of " + Holder(header) + " stopped: " + error +
                                ", which no rollback can do",
                            true);
        return Report(folder, JournalRecovery::Failed,
                      "the rollback of " + Holder(header) + " stopped: " + error +
                          "; it is tried again before the next update");
    }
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

} // namespace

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

} // namespace table
