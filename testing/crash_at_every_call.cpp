/*
 * Checks that a table update is all or nothing by running it in a forked child that dies before
 * its Nth file call, for N = 1, 2, 3 and on, until a run reaches its end. After each kill the
 * caller's restart runs in the parent, and the folder must then match either the finished update
 * or the state before it. Wrappers installed as the table library's file operations count the
 * calls, so work that bypasses them is not a kill point. The comparison ignores log files and
 * forgives certain counters, file times and a kept index check.
 */
#include "crash_at_every_call.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdint>
#include <fstream>
#include <sstream>

#include "platform/table/change_record.h"
#include "platform/table/file_io.h"
#include "platform/table/index_internal.h"

namespace testing_support {
namespace {

// Exit code that tells a planned kill from an ordinary end. An update returning this value itself
// would be taken for killed.
constexpr int kKilled = 86;

// Calls left until the kill; 0 means no kill. The child sets both counters after the fork, so the
// parent's copies stay as they are.
long countdown = 0;
long made = 0;

// With a countdown of 3, two calls go through and the third ends the process. `_exit` runs no
// destructors and flushes no streams, so nothing gets tidied up on the way out.
void Tick() {
    ++made;
    if (countdown > 0 && --countdown == 0) ::_exit(kKilled);
}

// The default calls, the Nth of them ending the process before it is made.
table::FileOps Killing() {
    using table::DefaultFileOps;
    table::FileOps ops;
    // The comma operator runs the tick first and then returns the real call's result. An operation
    // added to the table library's set needs a wrapper here too, or it is neither counted nor
    // killed.
    ops.open = [](const char* p, int f, mode_t m) { return Tick(), DefaultFileOps().open(p, f, m); };
    ops.close = [](int fd) { return Tick(), DefaultFileOps().close(fd); };
    ops.pread = [](int fd, void* b, size_t n, off_t at) { return Tick(), DefaultFileOps().pread(fd, b, n, at); };
    ops.pwrite = [](int fd, const void* b, size_t n, off_t at) {
        return Tick(), DefaultFileOps().pwrite(fd, b, n, at);
    };
    ops.lock = [](int fd, int cmd, struct flock* l) { return Tick(), DefaultFileOps().lock(fd, cmd, l); };
    ops.ftruncate = [](int fd, off_t n) { return Tick(), DefaultFileOps().ftruncate(fd, n); };
    ops.rename = [](const char* a, const char* b) { return Tick(), DefaultFileOps().rename(a, b); };
    // A kill loses nothing the page cache holds: syncing would only make the runs slow.
    ops.fsync = [](int) { return Tick(), 0; };
    ops.fstat = [](int fd, struct stat* st) { return Tick(), DefaultFileOps().fstat(fd, st); };
    ops.unlink = [](const char* p) { return Tick(), DefaultFileOps().unlink(p); };
    ops.mmap = [](void* a, size_t n, int prot, int flags, int fd, off_t at) {
        return Tick(), DefaultFileOps().mmap(a, n, prot, flags, fd, at);
    };
    ops.munmap = [](void* a, size_t n) { return Tick(), DefaultFileOps().munmap(a, n); };
    ops.fstatfs = [](int fd, struct statfs* st) { return Tick(), DefaultFileOps().fstatfs(fd, st); };
    ops.stat = [](const char* p, struct stat* st) { return Tick(), DefaultFileOps().stat(p, st); };
    ops.link = [](const char* a, const char* b) { return Tick(), DefaultFileOps().link(a, b); };
    ops.lstat = [](const char* p, struct stat* st) { return Tick(), DefaultFileOps().lstat(p, st); };
    return ops;
}

bool IsLog(const std::string& name) {
    return name.size() > 4 && (name.compare(name.size() - 4, 4, ".log") == 0 ||
                                name.compare(name.size() - 4, 4, ".LOG") == 0);
}

} // namespace

// Takes the regular files directly in the folder, whole and keyed by name; subfolders and logs are
// left out.
FolderBytes ReadFolder(const std::filesystem::path& folder) {
    FolderBytes files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        const std::string name = entry.path().filename().string();
        if (IsLog(name)) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        files[name] = bytes.str();
    }
    return files;
}

// Removes files that the snapshot lacks, then rewrites those that are missing or changed. Logs
// stay, so they gather entries over the runs.
void RestoreFolder(const std::filesystem::path& folder, const FolderBytes& files) {
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file() && !IsLog(name) && !files.count(name)) std::filesystem::remove(entry.path());
    }
    const FolderBytes now = ReadFolder(folder);
    for (const auto& [name, bytes] : files) {
        // Reading is cheaper than writing: only what changed is written back.
        if (auto it = now.find(name); it != now.end() && it->second == bytes) continue;
        std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
}

namespace {

// Header offsets of the tables' change and write counters, and of the change counter an index
// file says it covers its table at.
constexpr size_t kChangesAt = 16, kWritesAt = 24, kCountersEnd = 28, kCoveredChangesAt = 48;

// Reads `n` bytes, lowest first, by starting from the last: bytes 02 01 give 1, then 1 * 256 + 2 =
// 258. The caller must have checked that the string reaches `at + n`.
uint64_t Little(const std::string& bytes, size_t at, size_t n) {
    uint64_t v = 0;
    for (size_t i = n; i-- > 0;)
        v = v << 8 | static_cast<unsigned char>(bytes[at + i]);
    return v;
}

std::string Upper(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// `extension` must be given in capitals with its dot, four characters in total.
bool HasExtension(const std::string& name, const char* extension) {
    return name.size() > 4 && Upper(name.substr(name.size() - 4)) == extension;
}

// The bytes of the table file of the same name as the index file `name` in `files`, or null.
const std::string* TableOf(const FolderBytes& files, const std::string& name) {
    // Compared in capitals, so cust.tix finds CUST.DBF. Callers have already checked the
    // extension, so there are four characters to cut.
    const std::string base = Upper(name.substr(0, name.size() - 4));
    for (const auto& [file, bytes] : files)
        if (HasExtension(file, ".DBF") && Upper(file.substr(0, file.size() - 4)) == base &&
            bytes.size() >= kCountersEnd)
            return &bytes;
    return nullptr;
}

// An index file without the check of the index against its table that its header keeps for
// other programs: whichever read comes first once a table's time has settled writes it, so that it
// is there or not by the clock, and it decides no answer.
std::string WithoutKeptCheck(const std::string& name, std::string bytes) {
    // Blanked with zeros rather than cut out, so the offsets behind it stay valid for the
    // comparison.
    if (HasExtension(name, ".TIX") && bytes.size() >= table::kCheckAt + table::kCheckBytes)
        bytes.replace(table::kCheckAt, table::kCheckBytes, table::kCheckBytes, '\0');
    return bytes;
}

// Whether `was` and `is` of file `name` differ only where a rollback moves counters on.
bool OnlyCountersMovedOn(const std::string& name, const std::string& was, const std::string& is,
                         const FolderBytes& expected, const FolderBytes& now) {
    if (was.size() != is.size()) return false;
    size_t from = 0, to = 0;
    if (HasExtension(name, ".DBF") && was.size() >= kCountersEnd) {
        from = kChangesAt;
        to = kCountersEnd;
        // A counter may stand still or rise but not fall: a rollback that set it back could give a
        // later change a number already used.
        if (Little(is, kChangesAt, 8) < Little(was, kChangesAt, 8) ||
            Little(is, kWritesAt, 4) < Little(was, kWritesAt, 4))
            return false;
    } else if (HasExtension(name, ".TIX") && was.size() >= kCoveredChangesAt + 8) {
        from = kCoveredChangesAt;
        to = from + 8;
        const std::string* tableWas = TableOf(expected, name);
        const std::string* tableIs = TableOf(now, name);
        const uint64_t covered = Little(was, from, 8);
        // The index may follow its table: if both said 7 before and both say 9 now, that is
        // accepted. An index still at 7 passes as well, but one at 8 beside a table at 9 does not.
        const bool carried = tableWas && tableIs && covered == Little(*tableWas, kChangesAt, 8) &&
                             Little(is, from, 8) == Little(*tableIs, kChangesAt, 8);
        if (!carried && Little(is, from, 8) != covered) return false;
    } else {
        return false;
    }
    // Outside the counter range the bytes must be equal, apart from the kept check of an index
    // file.
    const std::string wasBytes = WithoutKeptCheck(name, was), isBytes = WithoutKeptCheck(name, is);
    return wasBytes.compare(0, from, isBytes, 0, from) == 0 &&
           wasBytes.compare(to, std::string::npos, isBytes, to) == 0;
}

// The change record's entries without the file times they hold (which differ from run to run):
// the tables, counters and records each update names.
std::string Entries(const std::string& bytes) {
    // A line reads like "CUST 5..7 3 9": table, counter range, record numbers. A star follows the
    // range when the entry's `anything` is set.
    std::string out;
    for (const table::ChangeEntry& e : table::ParseChangeRecord(bytes)) {
        out += e.table + " " + std::to_string(e.from) + ".." + std::to_string(e.to) + (e.anything ? " *" : "");
        for (long r : e.recNos)
            out += " " + std::to_string(r);
        out += "\n";
    }
    return out;
}

bool SameBytes(const std::string& name, const std::string& was, const std::string& is) {
    if (was == is || WithoutKeptCheck(name, was) == WithoutKeptCheck(name, is)) return true;
    return Upper(name) == Upper(table::kChangeRecordName) && Entries(was) == Entries(is);
}

} // namespace

// Empty when the folders match. The arguments are not interchangeable: counters may only have
// moved on from `expected` to `now`.
std::string FolderDifferences(const FolderBytes& expected, const FolderBytes& now) {
    std::string out;
    for (const auto& [name, bytes] : expected) {
        auto it = now.find(name);
        if (it == now.end()) {
            out += name + ": missing\n";
        } else if (!SameBytes(name, bytes, it->second) && !OnlyCountersMovedOn(name, bytes, it->second, expected, now)) {
            // When one file is the beginning of the other, this stops at the shorter one's length.
            size_t at = 0;
            while (at < bytes.size() && at < it->second.size() && bytes[at] == it->second[at])
                ++at;
            out += name + ": differs from byte " + std::to_string(at) + " (" + std::to_string(bytes.size()) +
                   " bytes before, " + std::to_string(it->second.size()) + " now)\n";
        }
    }
    for (const auto& [name, bytes] : now)
        if (!expected.count(name)) out += name + ": not there before\n";
    return out;
}

namespace {

// Runs `update` in a child killed at its call `n` (0: never). The exit code (kKilled when the kill
// came) and the calls the child made when it got to the end.
int RunInChild(const std::function<int()>& update, long n, long& calls) {
    // The pipe brings back the call count, which the exit code has no room for.
    int report[2];
    if (::pipe(report) != 0) return -1;
    pid_t pid = ::fork();
    if (pid == 0) {
        ::close(report[0]);
        countdown = n;
        made = 0;
        table::SetFileOps(Killing());
        // Remains the exit code if the update throws, so an exception counts as a failure and does
        // not unwind into the parent's code.
        int rc = 99;
        try {
            rc = update();
        } catch (...) {
        }
        // The wrappers are taken out before the report.
        table::SetFileOps(table::DefaultFileOps());
        (void)!::write(report[1], &made, sizeof made);
        ::_exit(rc);
    }
    ::close(report[1]);
    calls = 0;
    // A killed child writes nothing, so the read meets the end of the pipe and the count becomes
    // -1. That needs the parent's own write end closed first, or the read would wait for ever.
    if (::read(report[0], &calls, sizeof calls) != sizeof calls) calls = -1;
    ::close(report[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A death by signal is moved above 128, so signal 11 gives 139 and is not mistaken for the
    // planned kill.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

} // namespace

// `update` must return 0 on success and make the same calls from the same starting folder, since
// the Nth call is found by counting. An empty `failure` in the result means success.
CrashRuns CrashAtEveryCall(const std::filesystem::path& folder, const std::function<int()>& update,
                           const std::function<void()>& restart, long mostRuns) {
    CrashRuns runs;
    const FolderBytes before = ReadFolder(folder);
    long calls = 0;
    // The first run is not killed: it shows that the update works at all and leaves the finished
    // folder to compare with.
    if (int code = RunInChild(update, 0, calls); code != 0) {
        runs.failure = "the update did not do what it should (exit " + std::to_string(code) + ")";
        return runs;
    }
    runs.callsOfWhole = calls;
    const FolderBytes after = ReadFolder(folder);
    for (long n = 1; n <= mostRuns; ++n) {
        RestoreFolder(folder, before);
        const int code = RunInChild(update, n, calls);
        // The child outlived its countdown, so N has passed the last call: an update of 40 calls
        // gets here at N = 41. Its result must equal that of the first run, and the search is
        // over.
        if (code != kKilled) {
            if (code != 0)
                runs.failure = "the update did not do what it should (exit " + std::to_string(code) +
                               ") with call " + std::to_string(n) + " to kill it";
            else if (const std::string d = FolderDifferences(after, ReadFolder(folder)); !d.empty())
                runs.failure = "the run to its end left another folder:\n" + d;
            return runs;
        }
        ++runs.killed;
        // The restart runs in this process with syncing off, as in the child; the default
        // operations are put back straight after it.
        table::FileOps noSync = table::DefaultFileOps();
        noSync.fsync = [](int) { return 0; };
        table::SetFileOps(noSync);
        restart();
        table::SetFileOps(table::DefaultFileOps());
        const FolderBytes now = ReadFolder(folder);
        // The finished state is tried first, so an update that changes nothing counts as
        // committed.
        if (FolderDifferences(after, now).empty()) {
            ++runs.committed;
            continue;
        }
        const std::string differences = FolderDifferences(before, now);
        if (!differences.empty()) {
            runs.failure = "killed at call " + std::to_string(n) + ", after the restart:\n" + differences;
            return runs;
        }
    }
    // Reached when each permitted run was killed. `mostRuns` must exceed the update's call count
    // by at least one, to leave room for the run that survives.
    runs.failure = "the update did not end within " + std::to_string(mostRuns) + " calls";
    return runs;
}

} // namespace testing_support
