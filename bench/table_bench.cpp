// Side-by-side figures of our table layer and SQLite on the same customer-like records.
// Each workload runs as BM_<work>_Table and BM_<work>_Sqlite with the record count as argument;
// bench/README.md turns a run into ratios. Every workload also reports "calls": the system calls
// of its timed part per item (record, lookup or rewrite), counted through the table layer's I/O
// seam on our side and through SQLite's replaceable system calls on its side, so that the figure
// does not depend on what one call costs on the machine. BM_SystemCall_* give that cost.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <numeric>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/table/file_io.h"
#include "platform/table/journal.h"
#include "platform/table/table.h"

namespace fs = std::filesystem;
using namespace table;

namespace {

// ---- counting system calls

uint64_t sqliteCalls = 0;

// SQLite's unix VFS makes its file calls through a table of replaceable functions: each is wrapped
// so that it counts. (It reads with pread64 and syncs with fdatasync, which is not replaceable; with
// synchronous=OFF it never syncs.)
template <int Id, typename R, typename... A> struct CountedCall {
    // Holds the function that was in SQLite's table before the wrapper. Each instantiation has its
    // own copy, and that is what Id is for: pread and pread64 have the same signature, and without
    // different Ids they would share one pointer and the second would replace the first.
    static inline R (*original)(A...) = nullptr;
    static R Call(A... a) {
        // A plain integer without locking, which suits these benchmarks because they use SQLite
        // from a single thread.
        ++sqliteCalls;
        return original(a...);
    }
};

// Replaces one entry of the VFS's table with its counting wrapper. The old pointer is saved before
// the new one is installed, since the wrapper forwards to it. R and A must be the true signature
// of the call, as the casts switch off any check by the compiler.
template <int Id, typename R, typename... A> void Count(sqlite3_vfs* vfs, const char* name) {
    using C = CountedCall<Id, R, A...>;
    sqlite3_syscall_ptr p = vfs->xGetSystemCall(vfs, name);
    // A name this SQLite build does not offer gives null and is passed over, so the list of names
    // may be longer than any one build needs.
    if (!p) return;
    C::original = reinterpret_cast<R (*)(A...)>(p);
    vfs->xSetSystemCall(vfs, name, reinterpret_cast<sqlite3_syscall_ptr>(&C::Call));
}

// fcntl takes a pointer or an int after the command.
int (*originalFcntl)(int, int, ...) = nullptr;
// fcntl is variadic and does not fit the template, so it has a wrapper of its own that passes on
// the single argument after the command.
int CountedFcntl(int fd, int cmd, ...) {
    ++sqliteCalls;
    va_list ap;
    va_start(ap, cmd);
    int rc;
    // va_arg has to name the type that was passed. These four commands are handled as taking an
    // int, or as ignoring it; the others, such as those for locks, are handled as taking a
    // pointer.
    if (cmd == F_GETFD || cmd == F_SETFD || cmd == F_GETFL || cmd == F_SETFL) {
        int arg = va_arg(ap, int);
        rc = originalFcntl(fd, cmd, arg);
    } else {
        void* arg = va_arg(ap, void*);
        rc = originalFcntl(fd, cmd, arg);
    }
    va_end(ap);
    return rc;
}

// Installs the wrappers once for the whole process. A second pass would save a wrapper as its own
// original, and the next call would then recurse without end; the flag prevents this.
void CountSqliteCalls() {
    static bool done = false;
    if (done) return;
    done = true;
    sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
    // The two functions for replacing system calls exist from version 3 of the VFS structure on.
    // With an older one nothing is wrapped and SQLite's count stays at zero.
    if (!vfs || vfs->iVersion < 3) return;
    // The number must differ from entry to entry. A new call needs an unused one as well as its
    // exact signature.
    Count<0, int, const char*, int, int>(vfs, "open");
    Count<1, int, int>(vfs, "close");
    Count<2, int, const char*, int>(vfs, "access");
    Count<3, int, const char*, struct stat*>(vfs, "stat");
    Count<4, int, int, struct stat*>(vfs, "fstat");
    Count<5, int, int, off_t>(vfs, "ftruncate");
    Count<6, ssize_t, int, void*, size_t>(vfs, "read");
    // The plain and the 64 forms are both listed because a build may provide either; a missing one
    // is skipped.
    Count<7, ssize_t, int, void*, size_t, off_t>(vfs, "pread");
    Count<8, ssize_t, int, void*, size_t, off_t>(vfs, "pread64");
    Count<9, ssize_t, int, const void*, size_t>(vfs, "write");
    Count<10, ssize_t, int, const void*, size_t, off_t>(vfs, "pwrite");
    Count<11, ssize_t, int, const void*, size_t, off_t>(vfs, "pwrite64");
    Count<12, int, int, mode_t>(vfs, "fchmod");
    Count<13, int, int, off_t, off_t>(vfs, "fallocate");
    Count<14, int, const char*>(vfs, "unlink");
    Count<15, int, const char*, mode_t>(vfs, "mkdir");
    Count<16, int, const char*>(vfs, "rmdir");
    Count<17, int, int, uid_t, gid_t>(vfs, "fchown");
    Count<18, ssize_t, const char*, char*, size_t>(vfs, "readlink");
    Count<19, int, const char*, struct stat*>(vfs, "lstat");
    if (sqlite3_syscall_ptr p = vfs->xGetSystemCall(vfs, "fcntl")) {
        originalFcntl = reinterpret_cast<int (*)(int, int, ...)>(p);
        vfs->xSetSystemCall(vfs, "fcntl", reinterpret_cast<sqlite3_syscall_ptr>(&CountedFcntl));
    }
}

// Adds the counters of both sides. A workload drives only one side at a time, so the difference
// between two readings is that side's own calls.
uint64_t CallsSoFar() {
    return table::IoCalls().Total() + sqliteCalls;
}

// The system calls of a workload's timed parts, reported per item.
class Calls {
  public:
    // Start and Stop work as a pair and may be repeated: each pair adds its difference to the
    // total, so setting up between the iterations is left out of the count.
    void Start() { at_ = CallsSoFar(); }
    void Stop() { total_ += CallsSoFar() - at_; }
    void Report(benchmark::State& state, double items) {
        // The number of items is that of all iterations together, because the total runs over all
        // of them. With no items the figure is 0 instead of a division by zero.
        state.counters["calls"] = items > 0 ? static_cast<double>(total_) / items : 0;
    }

  private:
    uint64_t at_ = 0, total_ = 0;
};

// ---- the records

// A 210-byte customer record: the fields the customer tags key on, a name, an address and money.
const std::vector<DbfField>& CustomerFields() {
    // The widths add up to 209, and the deletion flag in front makes 210. The order matters
    // elsewhere: the values of a customer, the columns of the SQL table and the offset used to
    // rewrite SEARCHKEY all follow it.
    static const std::vector<DbfField> fields = {
        {"CODE", 'C', 6, 0},       {"SEARCHKEY", 'C', 10, 0}, {"NAME", 'C', 32, 0},
        {"HEADOFFICE", 'C', 6, 0}, {"REPCODE", 'C', 3, 0},    {"ADDR1", 'C', 30, 0},
        {"ADDR2", 'C', 30, 0},     {"ADDR3", 'C', 20, 0},     {"ADDR4", 'C', 10, 0},
        {"PHONE", 'C', 14, 0},     {"CREDLIMIT", 'N', 12, 2}, {"BALANCE", 'N', 12, 2},
        {"CURRENT", 'N', 12, 2},   {"DAYS30", 'N', 12, 2}};
    return fields;
}

const std::vector<TagInfo>& CustomerTags() {
    // CODE and SEARCHKEY must stay the first two, since the base table and the append workload
    // take their two tags from the front of this list. The filter leaves deleted records out of
    // every tag.
    static const std::vector<TagInfo> tags = {{"CODE", "CODE", ".NOT.DELETED()"},
                                              {"SEARCHKEY", "SEARCHKEY", ".NOT.DELETED()"},
                                              {"HEADOFFICE", "HEADOFFICE", ".NOT.DELETED()"},
                                              {"REPCODE", "REPCODE", ".NOT.DELETED()"},
                                              {"POSTCODE", "ADDR4+CODE", ".NOT.DELETED()"}};
    return tags;
}

// Both forms are prepared in advance: SQLite binds the values one by one, while the table layer
// takes the joined record whole.
struct Customer {
    std::vector<std::string> values; // one per field, at its width
    std::string record;              // deletion flag and the values joined
};

std::string Pad(std::string s, int width) {
    // A text longer than the width is cut, so the field has its exact width either way.
    s.resize(static_cast<size_t>(width), ' ');
    return s;
}

std::string Money(double v) {
    char buf[32];
    // Twelve places with two decimals match the N 12,2 fields. The figure is a minimum width, so a
    // larger amount would lengthen the record and shift the fields after it; the amounts made here
    // stay below 10,000.
    std::snprintf(buf, sizeof buf, "%12.2f", v);
    return buf;
}

std::string Letters(std::mt19937_64& rng, int n) {
    std::string s;
    for (int i = 0; i < n; ++i)
        s.push_back(static_cast<char>('A' + rng() % 26));
    return s;
}

// Six base-36 digits: distinct codes for 0..36^6-1.
std::string Code(long n) {
    static const char digits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::string s(6, '0');
    // Fills the digits from the right and leaves leading zeros: 11 gives 00000B, 18 gives 00000I
    // and 36 gives 000010.
    for (int i = 5; i >= 0; --i, n /= 36)
        s[static_cast<size_t>(i)] = digits[n % 36];
    return s;
}

// N customers with distinct codes in random order; the same N always gives the same records.
const std::vector<Customer>& Customers(long n) {
    // Keeps the customers of each size for the rest of the run. A map does not move its elements
    // when another is added, so references handed out earlier stay good.
    static std::map<long, std::vector<Customer>> made;
    auto it = made.find(n);
    if (it != made.end()) return it->second;
    std::mt19937_64 rng(20261214 + static_cast<unsigned long>(n));
    std::vector<long> order(static_cast<size_t>(n));
    std::iota(order.begin(), order.end(), 0L);
    // The record order is shuffled against the code order, so that keys reach the CODE tag out of
    // sequence and seeks do not simply follow the file.
    std::shuffle(order.begin(), order.end(), rng);
    std::vector<Customer> out;
    out.reserve(static_cast<size_t>(n));
    for (long i = 0; i < n; ++i) {
        Customer c;
        // Multiplying by 7 leaves gaps between codes while keeping them distinct: 0 gives 11 and 1
        // gives 18. For a million customers the largest is 7,000,004, far below the 36^6 that six
        // digits can hold.
        std::string code = Code(order[static_cast<size_t>(i)] * 7 + 11);
        // The values stand in the order of CustomerFields, each at its field's width. About one
        // customer in ten has its own code as HEADOFFICE and the rest have blanks, so that tag has
        // many equal keys.
        c.values = {code,
                    Letters(rng, 10),
                    Pad(Letters(rng, 8) + " " + Letters(rng, 12) + " PTY LTD", 32),
                    rng() % 10 == 0 ? code : std::string(6, ' '),
                    Pad(std::to_string(rng() % 40), 3),
                    Pad(std::to_string(rng() % 999) + " " + Letters(rng, 9) + " STREET", 30),
                    Pad("", 30),
                    Pad(Letters(rng, 10), 20),
                    Pad(std::to_string(2000 + rng() % 900), 10),
                    Pad("02 " + std::to_string(90000000 + rng() % 9999999), 14),
                    Money(double(rng() % 100) * 100.0),
                    Money(double(rng() % 1000000) / 100.0),
                    Money(double(rng() % 100000) / 100.0),
                    Money(double(rng() % 100000) / 100.0)};
        // The blank in front is the deletion flag of a record in use.
        c.record = " ";
        for (const std::string& v : c.values)
            c.record += v;
        out.push_back(std::move(c));
    }
    return made.emplace(n, std::move(out)).first->second;
}

// ---- files

// The folder of one run, removed when the program ends.
struct WorkDirectory {
    fs::path path;
    WorkDirectory() {
        const char* tmp = std::getenv("TMPDIR");
        // The process number in the name keeps two runs at the same time apart. An empty TMPDIR
        // counts as unset, and /tmp is used.
        path = fs::path(tmp && *tmp ? tmp : "/tmp") / ("table_bench." + std::to_string(::getpid()));
        fs::create_directories(path);
    }
    ~WorkDirectory() {
        std::error_code ignored;
        // The form with an error code does not throw; an exception leaving a destructor would end
        // the program. Files that cannot be removed are left behind.
        fs::remove_all(path, ignored);
    }
};

fs::path WorkFolder() {
    // The folder is made at the first use and lives to the end of the program, so the base tables
    // in it serve all the workloads.
    static WorkDirectory folder;
    return folder.path;
}

// Ends in a slash because callers join the table's name directly to it.
std::string Prefix() {
    return WorkFolder().string() + "/";
}

// An ordinary function and not an assert, because callers put the work itself in the argument, as
// with d4append; an assert would drop that work in a build with NDEBUG.
void Check(bool ok, const char* what) {
    if (!ok) throw std::runtime_error(what);
}

// ---- our layer

struct Table {
    // Each Table has its own handle, so settings such as the access mode do not carry over to
    // other tables.
    Code4* cb = code4initVB();
    Data4* d = nullptr;
    explicit Table(const std::string& name, bool withIndex = true) {
        // Opening the index along with the table is switched off where no index file exists yet or
        // where one is not wanted.
        code4autoOpen(cb, withIndex ? 1 : 0);
        code4safety(cb, 0);
        d = d4open(cb, Prefix() + name);
        Check(d != nullptr, "d4open");
    }
    // Giving up the handle is all that happens here. Workloads that remove the files afterwards
    // close the table themselves first and set d to null.
    ~Table() { code4initUndo(cb); }
};

void AppendAll(Data4* d, const std::vector<Customer>& rows) {
    for (const Customer& c : rows) {
        d4appendStart(d, 0);
        // Replaces the whole record buffer, flag included, so the new text must have the table's
        // full record length.
        d4recordLow(d) = c.record;
        Check(d4append(d) == 0, "d4append");
    }
}

// A table of N customers with the CODE and SEARCHKEY tags, made once per N and copied as needed.
std::string BaseTable(long n) {
    std::string name = "base" + std::to_string(n);
    // An existing file means an earlier workload has made this table. It is shared, so workloads
    // that change records work on a copy.
    if (fs::exists(WorkFolder() / (name + ".dbf"))) return name;
    Check(CreateTable(Prefix(), name, CustomerFields()) == 0, "CreateTable");
    {
        // Opened without an index, as there is none yet; both tags are built in one go once the
        // records are in. The block closes the table before anyone copies or opens its files.
        Table t(name, false);
        AppendAll(t.d, Customers(n));
        std::vector<TagInfo> two(CustomerTags().begin(), CustomerTags().begin() + 2);
        Check(i4create(t.d, Prefix() + name, two) != nullptr, "i4create");
    }
    return name;
}

std::string CopyTable(long n, const std::string& name, bool withIndex) {
    std::string base = BaseTable(n);
    fs::copy_file(WorkFolder() / (base + ".dbf"), WorkFolder() / (name + ".dbf"),
                  fs::copy_options::overwrite_existing);
    // An index left by an earlier copy of this name would not belong to the new table, so it goes
    // even when no index is copied.
    fs::remove(WorkFolder() / (name + ".tix"));
    if (withIndex)
        fs::copy_file(WorkFolder() / (base + ".tix"), WorkFolder() / (name + ".tix"),
                      fs::copy_options::overwrite_existing);
    return name;
}

// Removing a file that is not there is no error, so this can also be called before the first
// iteration.
void RemoveTable(const std::string& name) {
    fs::remove(WorkFolder() / (name + ".dbf"));
    fs::remove(WorkFolder() / (name + ".tix"));
}

// ---- SQLite

struct Db {
    sqlite3* db = nullptr;
    explicit Db(const std::string& name) {
        // The wrappers go in before the connection is opened, so that it uses them from its first
        // file call.
        CountSqliteCalls();
        Check(sqlite3_open((WorkFolder() / (name + ".db")).c_str(), &db) == SQLITE_OK, "sqlite3_open");
        // Like our layer, no sync per write: see the durability note in README.md.
        Exec("PRAGMA synchronous=OFF");
    }
    // SQLite refuses to close a connection that still has prepared statements, so callers finalize
    // theirs before the Db goes out of scope.
    ~Db() { sqlite3_close(db); }
    void Exec(const char* sql) {
        char* message = nullptr;
        // One string may hold several statements parted by semicolons, which several workloads
        // use. The error text belongs to SQLite, so it is copied and then freed before the throw.
        if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
            std::string text = message ? message : "?";
            sqlite3_free(message);
            throw std::runtime_error(text);
        }
    }
    // The statement belongs to the caller, who has to finalize it. A failure throws with the SQL
    // itself as the message.
    sqlite3_stmt* Prepare(const char* sql) {
        sqlite3_stmt* s = nullptr;
        Check(sqlite3_prepare_v2(db, sql, -1, &s, nullptr) == SQLITE_OK, sql);
        return s;
    }
};

constexpr const char* kCreateSql =
    "CREATE TABLE customer(code TEXT, searchkey TEXT, name TEXT, headoffice TEXT, repcode TEXT,"
    " addr1 TEXT, addr2 TEXT, addr3 TEXT, addr4 TEXT, phone TEXT, credlimit REAL, balance REAL,"
    " current REAL, days30 REAL, deleted INTEGER DEFAULT 0)";
// Fourteen parameters for the fourteen fields, in their order, and a fixed 0 for the deleted
// column.
constexpr const char* kInsertSql = "INSERT INTO customer VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,0)";
constexpr const char* kTwoIndexesSql =
    "CREATE INDEX customer_code ON customer(code); CREATE INDEX customer_searchkey ON customer(searchkey)";

// One transaction for all the rows, or (`autocommit`) one per row, as each save at a desk commits
// on its own.
void InsertAll(Db& db, const std::vector<Customer>& rows, bool autocommit = false) {
    // Prepared once and only reset between rows, so the parsing of the SQL is not repeated for
    // each insert.
    sqlite3_stmt* s = db.Prepare(kInsertSql);
    if (!autocommit) db.Exec("BEGIN");
    for (const Customer& c : rows) {
        for (int i = 0; i < 14; ++i) {
            const std::string& v = c.values[static_cast<size_t>(i)];
            // Fields 10 to 13 are the four amounts and go in as numbers, the others as text.
            // SQLite counts parameters from 1, hence i + 1.
            if (i >= 10)
                sqlite3_bind_double(s, i + 1, std::atof(v.c_str()));
            else
                sqlite3_bind_text(s, i + 1, v.data(), static_cast<int>(v.size()), SQLITE_STATIC);
        }
        Check(sqlite3_step(s) == SQLITE_DONE, "insert");
        sqlite3_reset(s);
    }
    if (!autocommit) db.Exec("COMMIT");
    sqlite3_finalize(s);
}

// The counterpart of BaseTable: made once for each size, with the indexes created after the rows
// are in. The database is closed on return, so its single file is complete when it is copied.
std::string BaseDb(long n) {
    std::string name = "base" + std::to_string(n);
    if (fs::exists(WorkFolder() / (name + ".db"))) return name;
    Db db(name);
    db.Exec(kCreateSql);
    InsertAll(db, Customers(n));
    db.Exec(kTwoIndexesSql);
    return name;
}

std::string CopyDb(long n, const std::string& name) {
    // The argument is evaluated first, so the base database exists before the copy begins.
    fs::copy_file(WorkFolder() / (BaseDb(n) + ".db"), WorkFolder() / (name + ".db"),
                  fs::copy_options::overwrite_existing);
    return name;
}

void RemoveDb(const std::string& name) {
    fs::remove(WorkFolder() / (name + ".db"));
}

// Reads every column of the current row, as a screen would.
size_t ReadRow(sqlite3_stmt* s) {
    size_t bytes = 0;
    // Asking for the text makes SQLite convert the amounts too. The sum is returned only so that
    // the reading cannot be optimised away; the deleted column is not read.
    for (int i = 0; i < 14; ++i)
        bytes += static_cast<size_t>(sqlite3_column_bytes(s, i)) + (sqlite3_column_text(s, i) ? 1 : 0);
    return bytes;
}

// Record numbers to visit, random but the same for both sides.
std::vector<long> RandomRows(long n, size_t count, unsigned seed) {
    std::mt19937_64 rng(seed);
    std::vector<long> rows(count);
    // The numbers run from 0 to n - 1 and may repeat. Callers add 1 when they need a record number
    // or a rowid, since both count from 1.
    for (long& r : rows)
        r = static_cast<long>(rng() % static_cast<unsigned long>(n));
    return rows;
}

// ---- append N records maintaining 2 tags

// With `inUpdate` the appends are one update (its journal begun and committed in the timing), as
// SQLite's inserts are one transaction: the table layer gathers them and writes neighbours
// together. Without, each append is written on its own.
void AppendWithTwoTags(benchmark::State& state, bool inUpdate) {
    long n = state.range(0);
    const auto& rows = Customers(n);
    Calls calls;
    for (auto _ : state) {
        state.PauseTiming();
        // Each iteration starts from an empty table with both tags already in place, so every
        // append has to maintain them. All of this happens with the clock stopped.
        RemoveTable("append");
        Check(CreateTable(Prefix(), "append", CustomerFields()) == 0, "CreateTable");
        Table t("append", false);
        std::vector<TagInfo> two(CustomerTags().begin(), CustomerTags().begin() + 2);
        Check(i4create(t.d, Prefix() + "append", two) != nullptr, "i4create");
        state.ResumeTiming();
        calls.Start();
        std::string error;
        if (inUpdate) Check(BeginJournal(Prefix(), error), "BeginJournal");
        AppendAll(t.d, rows);
        // The commit comes before Stop, so writes held back until then are still counted.
        if (inUpdate) Check(CommitJournal(), "CommitJournal");
        calls.Stop();
    }
    // The totals cover all iterations, so the rate and the calls come out per record.
    state.SetItemsProcessed(state.iterations() * n);
    calls.Report(state, double(state.iterations() * n));
    RemoveTable("append");
}

// Its counterpart is BM_Append2Tags_Sqlite, with one transaction for all rows.
void BM_Append2Tags_Table(benchmark::State& state) {
    AppendWithTwoTags(state, true);
}
// Its counterpart is BM_AppendAutocommit_Sqlite, where each row commits by itself.
void BM_AppendEach_Table(benchmark::State& state) {
    AppendWithTwoTags(state, false);
}

void SqliteAppend(benchmark::State& state, bool autocommit) {
    long n = state.range(0);
    const auto& rows = Customers(n);
    Calls calls;
    for (auto _ : state) {
        state.PauseTiming();
        RemoveDb("append");
        Db db("append");
        db.Exec(kCreateSql);
        // The indexes are created before the rows, unlike in BaseDb, because their upkeep during
        // the inserts is what is measured.
        db.Exec(kTwoIndexesSql);
        state.ResumeTiming();
        calls.Start();
        InsertAll(db, rows, autocommit);
        // The database closes at the end of the loop body, after Stop, so the calls made in
        // closing it are not in the count.
        calls.Stop();
    }
    state.SetItemsProcessed(state.iterations() * n);
    calls.Report(state, double(state.iterations() * n));
    RemoveDb("append");
}

void BM_Append2Tags_Sqlite(benchmark::State& state) {
    SqliteAppend(state, false);
}
void BM_AppendAutocommit_Sqlite(benchmark::State& state) {
    SqliteAppend(state, true);
}

// ---- random keyed seek and record read, the table opened shared

void BM_Seek_Table(benchmark::State& state) {
    long n = state.range(0);
    const auto& rows = Customers(n);
    Table t(BaseTable(n));
    d4tagSelect(t.d, d4tag(t.d, "CODE"));
    // The 65,536 picks are drawn beforehand to keep the generator out of the timed loop. The mask
    // 0xFFFF takes the index back to 0 after the last, and the same seed gives SQLite the same
    // lookups.
    auto pick = RandomRows(n, 1 << 16, 1);
    size_t i = 0, bytes = 0;
    Calls calls;
    calls.Start();
    for (auto _ : state) {
        const std::string& code = rows[static_cast<size_t>(pick[i++ & 0xFFFF])].values[0];
        if (d4seek(t.d, code) != 0) state.SkipWithError("not found");
        bytes += d4recordLow(t.d).size();
    }
    calls.Stop();
    benchmark::DoNotOptimize(bytes);
    state.SetItemsProcessed(state.iterations());
    calls.Report(state, double(state.iterations()));
}

// ---- a sound table opened as the programs open one: the table, then its index by name, then
// closed again; what the open examines of the table's end and the index's header

void BM_Open_Table(benchmark::State& state) {
    const std::string name = BaseTable(state.range(0));
    Code4* cb = code4initVB();
    // The index is not opened along with the table here, because the loop opens it by name as a
    // step of its own.
    code4autoOpen(cb, 0);
    Calls calls;
    calls.Start();
    for (auto _ : state) {
        Data4* d = d4open(cb, Prefix() + name);
        if (!d || !i4open(d, Prefix() + name)) state.SkipWithError("open");
        d4close(d);
    }
    calls.Stop();
    code4initUndo(cb);
    state.SetItemsProcessed(state.iterations());
    calls.Report(state, double(state.iterations()));
}

void SqliteSeek(benchmark::State& state, bool oneTransaction) {
    long n = state.range(0);
    const auto& rows = Customers(n);
    Db db(BaseDb(n));
    sqlite3_stmt* s = db.Prepare("SELECT * FROM customer WHERE code=?");
    auto pick = RandomRows(n, 1 << 16, 1);
    size_t i = 0, bytes = 0;
    // Within one transaction SQLite keeps its shared lock from lookup to lookup; without it, each
    // statement takes and releases the lock. The BEGIN comes before the count starts and the
    // COMMIT after it ends.
    if (oneTransaction) db.Exec("BEGIN");
    Calls calls;
    calls.Start();
    for (auto _ : state) {
        const std::string& code = rows[static_cast<size_t>(pick[i++ & 0xFFFF])].values[0];
        sqlite3_bind_text(s, 1, code.data(), static_cast<int>(code.size()), SQLITE_STATIC);
        if (sqlite3_step(s) != SQLITE_ROW) state.SkipWithError("not found");
        bytes += ReadRow(s);
        // Ends the statement after its one row, which is enough because codes are distinct. In
        // autocommit this is also where the read lock is released.
        sqlite3_reset(s);
    }
    calls.Stop();
    if (oneTransaction) db.Exec("COMMIT");
    sqlite3_finalize(s);
    benchmark::DoNotOptimize(bytes);
    state.SetItemsProcessed(state.iterations());
    calls.Report(state, double(state.iterations()));
}

void BM_Seek_SqliteTransaction(benchmark::State& state) {
    SqliteSeek(state, true);
}
void BM_Seek_SqliteAutocommit(benchmark::State& state) {
    SqliteSeek(state, false);
}

// ---- full scan in record order; ordered walk of one tag

void TableWalk(benchmark::State& state, const char* tag) {
    long n = state.range(0);
    Table t(BaseTable(n));
    // Without a tag the walk follows the record numbers; with one it follows the order of the
    // keys.
    if (tag) d4tagSelect(t.d, d4tag(t.d, tag));
    Calls calls;
    calls.Start();
    for (auto _ : state) {
        long seen = 0;
        size_t bytes = 0;
        for (int rc = d4top(t.d); rc == 0; rc = d4skip(t.d, 1)) {
            // Touches the first byte after the deletion flag, so that each record really has to be
            // fetched.
            bytes += static_cast<unsigned char>(d4recordLow(t.d)[1]);
            ++seen;
        }
        benchmark::DoNotOptimize(bytes);
        // The base table has no deleted records, so the full scan and a walk by tag must both see
        // all n. A shorter walk would give a figure that is too good.
        if (seen != n) state.SkipWithError("short walk");
    }
    calls.Stop();
    state.SetItemsProcessed(state.iterations() * n);
    calls.Report(state, double(state.iterations() * n));
}

void SqliteWalk(benchmark::State& state, const char* sql) {
    long n = state.range(0);
    Db db(BaseDb(n));
    sqlite3_stmt* s = db.Prepare(sql);
    Calls calls;
    calls.Start();
    for (auto _ : state) {
        long seen = 0;
        size_t bytes = 0;
        while (sqlite3_step(s) == SQLITE_ROW) {
            bytes += ReadRow(s);
            ++seen;
        }
        // Without the reset the statement would not be ready to start cleanly from the first row
        // in the next iteration.
        sqlite3_reset(s);
        benchmark::DoNotOptimize(bytes);
        if (seen != n) state.SkipWithError("short walk");
    }
    calls.Stop();
    sqlite3_finalize(s);
    state.SetItemsProcessed(state.iterations() * n);
    calls.Report(state, double(state.iterations() * n));
}

void BM_Scan_Table(benchmark::State& state) {
    TableWalk(state, nullptr);
}
void BM_Scan_Sqlite(benchmark::State& state) {
    SqliteWalk(state, "SELECT * FROM customer");
}
void BM_TagWalk_Table(benchmark::State& state) {
    TableWalk(state, "SEARCHKEY");
}
// INDEXED BY makes SQLite walk this index or fail, so the planner cannot choose a scan and a sort
// instead.
void BM_TagWalk_Sqlite(benchmark::State& state) {
    SqliteWalk(state, "SELECT * FROM customer INDEXED BY customer_searchkey ORDER BY searchkey");
}

// ---- building the 5 customer tags

void BM_Create5Tags_Table(benchmark::State& state) {
    long n = state.range(0);
    // Copied without an index, so that the timed part builds all five tags from the records alone.
    std::string name = CopyTable(n, "create5", false);
    Table t(name, false);
    Calls calls;
    calls.Start();
    for (auto _ : state)
        Check(i4create(t.d, Prefix() + name, CustomerTags()) != nullptr, "i4create");
    calls.Stop();
    state.SetItemsProcessed(state.iterations() * n);
    calls.Report(state, double(state.iterations() * n));
    state.counters["tags"] = 5;
    // The table is closed before its files are removed, and the pointer is cleared because the
    // Table object outlives this line.
    d4close(t.d);
    t.d = nullptr;
    RemoveTable(name);
}

void BM_Create5Tags_Sqlite(benchmark::State& state) {
    long n = state.range(0);
    Calls calls;
    for (auto _ : state) {
        state.PauseTiming();
        RemoveDb("create5");
        std::string name = CopyDb(n, "create5");
        Db db(name);
        // Dropping the two indexes leaves free pages, and VACUUM takes them out, so the new
        // indexes are not written into space left by the old ones.
        db.Exec("DROP INDEX customer_code; DROP INDEX customer_searchkey; VACUUM");
        state.ResumeTiming();
        calls.Start();
        // The fifth index joins addr4 and code as the POSTCODE tag does, so both sides build the
        // same five keys.
        db.Exec("CREATE INDEX c1 ON customer(code); CREATE INDEX c2 ON customer(searchkey);"
                "CREATE INDEX c3 ON customer(headoffice); CREATE INDEX c4 ON customer(repcode);"
                "CREATE INDEX c5 ON customer(addr4, code)");
        calls.Stop();
    }
    state.SetItemsProcessed(state.iterations() * n);
    calls.Report(state, double(state.iterations() * n));
    state.counters["tags"] = 5;
    RemoveDb("create5");
}

// ---- pack with 10 % deleted

// Shared, the table is packed where it lies; deny-write (the maintenance run), a new file is
// written, synced and renamed over the old one.
void PackTable(benchmark::State& state, int accessMode) {
    long n = state.range(0);
    // A tenth of n picks, with repeats possible, so slightly fewer records may be deleted. SQLite
    // uses the same seed and so loses the same rows.
    auto doomed = RandomRows(n, static_cast<size_t>(n / 10), 2);
    Calls calls;
    for (auto _ : state) {
        state.PauseTiming();
        // There is no index, so the figure is for the packing of records and not for rebuilding
        // tags.
        std::string name = CopyTable(n, "pack", false);
        {
            // The deletions are made through a Table of their own, closed at the end of the block,
            // so the pack starts on a freshly opened table.
            Table t(name, false);
            for (long r : doomed) {
                d4go(t.d, r + 1);
                d4delete(t.d);
            }
        }
        Table t(name, false);
        if (accessMode == 1) {
            // The access mode is applied by an open, so the table is closed, the mode set and the
            // table opened again. All this is untimed.
            d4close(t.d);
            code4accessMode(t.cb, 1);
            t.d = d4open(t.cb, Prefix() + name);
            Check(t.d != nullptr, "d4open deny-write");
        }
        state.ResumeTiming();
        calls.Start();
        Check(d4pack(t.d) == 0, "d4pack");
        calls.Stop();
    }
    state.SetItemsProcessed(state.iterations() * n);
    calls.Report(state, double(state.iterations() * n));
    RemoveTable("pack");
}

void BM_Pack_Table(benchmark::State& state) {
    PackTable(state, 0);
}
void BM_PackDenyWrite_Table(benchmark::State& state) {
    PackTable(state, 1);
}

void BM_Pack_Sqlite(benchmark::State& state) {
    long n = state.range(0);
    auto doomed = RandomRows(n, static_cast<size_t>(n / 10), 2);
    Calls calls;
    for (auto _ : state) {
        state.PauseTiming();
        RemoveDb("pack");
        Db db(CopyDb(n, "pack"));
        // The indexes go first so that both sides pack records without keys to maintain.
        db.Exec("DROP INDEX customer_code; DROP INDEX customer_searchkey");
        sqlite3_stmt* s = db.Prepare("UPDATE customer SET deleted=1 WHERE rowid=?");
        db.Exec("BEGIN");
        for (long r : doomed) {
            sqlite3_bind_int64(s, 1, r + 1);
            sqlite3_step(s);
            sqlite3_reset(s);
        }
        db.Exec("COMMIT");
        sqlite3_finalize(s);
        state.ResumeTiming();
        calls.Start();
        // The rows to keep are copied to a new table that takes the old one's name, all in one
        // transaction, so that either the whole change is made or none of it.
        db.Exec("BEGIN; CREATE TABLE packed AS SELECT * FROM customer WHERE deleted=0;"
                "DROP TABLE customer; ALTER TABLE packed RENAME TO customer; COMMIT");
        calls.Stop();
    }
    state.SetItemsProcessed(state.iterations() * n);
    calls.Report(state, double(state.iterations() * n));
    RemoveDb("pack");
}

// ---- random rewrites that change a key

constexpr size_t kRewrites = 20000;

void BM_RewriteKey_Table(benchmark::State& state) {
    long n = state.range(0);
    // A copy, because the rewrites would spoil the base table for the seeks and walks; it comes
    // with its index, whose upkeep is part of the work.
    std::string name = CopyTable(n, "rewrite", true);
    auto rows = RandomRows(n, kRewrites, 3);
    // The same seed on both sides gives the same new keys. The generator is not restarted between
    // iterations, so each pass writes fresh ones.
    std::mt19937_64 rng(4);
    Table t(name);
    Calls calls;
    calls.Start();
    for (auto _ : state) {
        for (long r : rows) {
            d4go(t.d, r + 1);
            std::string& rec = d4recordLow(t.d);
            // Offset 7 is the deletion flag and the six characters of CODE. Ten characters replace
            // ten, so the record keeps its length and only the SEARCHKEY tag changes.
            rec.replace(7, 10, Letters(rng, 10)); // SEARCHKEY
            Check(d4writeVB(t.d, r + 1) == 0, "d4writeVB");
        }
    }
    calls.Stop();
    state.SetItemsProcessed(state.iterations() * static_cast<long>(kRewrites));
    calls.Report(state, double(state.iterations() * static_cast<long>(kRewrites)));
    d4close(t.d);
    t.d = nullptr;
    RemoveTable(name);
}

void BM_RewriteKey_Sqlite(benchmark::State& state) {
    long n = state.range(0);
    auto rows = RandomRows(n, kRewrites, 3);
    std::mt19937_64 rng(4);
    Db db(CopyDb(n, "rewrite"));
    // The rows went into a new table in order, so rowid r + 1 is the same customer as record r + 1
    // on the other side.
    sqlite3_stmt* s = db.Prepare("UPDATE customer SET searchkey=? WHERE rowid=?");
    Calls calls;
    calls.Start();
    for (auto _ : state) {
        // The 20,000 updates of a pass form one transaction, and its commit is within the timing.
        db.Exec("BEGIN");
        for (long r : rows) {
            std::string key = Letters(rng, 10);
            // The key is a local of the loop body, so SQLite is told to take its own copy.
            sqlite3_bind_text(s, 1, key.data(), 10, SQLITE_TRANSIENT);
            sqlite3_bind_int64(s, 2, r + 1);
            Check(sqlite3_step(s) == SQLITE_DONE, "update");
            sqlite3_reset(s);
        }
        db.Exec("COMMIT");
    }
    calls.Stop();
    sqlite3_finalize(s);
    state.SetItemsProcessed(state.iterations() * static_cast<long>(kRewrites));
    calls.Report(state, double(state.iterations() * static_cast<long>(kRewrites)));
    RemoveDb("rewrite");
}

// ---- what one system call costs on this machine

// The cheapest: no work in the kernel.
void BM_SystemCall_Getppid(benchmark::State& state) {
    // Going through syscall with the number enters the kernel each time, with no library shortcut
    // in between.
    for (auto _ : state)
        benchmark::DoNotOptimize(::syscall(SYS_getppid));
}

// A record read from the page cache.
void BM_SystemCall_Pread210(benchmark::State& state) {
    std::string name = BaseTable(100000);
    int fd = ::open((WorkFolder() / (name + ".dbf")).c_str(), O_RDONLY);
    char buf[210];
    auto rows = RandomRows(100000, 1 << 16, 5);
    size_t i = 0;
    // The first record starts at byte 481: a 32-byte header, 14 field descriptors of 32 bytes and
    // one end byte. Each record is 210 bytes long, so pick 2 is read at 901.
    for (auto _ : state)
        benchmark::DoNotOptimize(::pread(fd, buf, sizeof buf, 481 + rows[i++ & 0xFFFF] * 210));
    ::close(fd);
}

// Taking and releasing a shared open-file-description lock of one byte: two calls.
void BM_SystemCall_LockPair(benchmark::State& state) {
    std::string name = BaseTable(100000);
    int fd = ::open((WorkFolder() / (name + ".dbf")).c_str(), O_RDWR);
    // The empty braces also set l_pid to 0, which open-file-description locks require, and
    // l_whence to the start of the file.
    struct flock take = {}, release = {};
    take.l_type = F_RDLCK;
    // This byte lies past 1 GB, far beyond the roughly 21 MB of the table. Locks may cover bytes
    // after the end of a file, so no record is touched.
    take.l_start = 0x40000001;
    take.l_len = 1;
    release = take;
    release.l_type = F_UNLCK;
    for (auto _ : state) {
        // Taking the lock waits if another holder conflicts; releasing never has to wait, so the
        // plain form serves.
        benchmark::DoNotOptimize(::fcntl(fd, F_OFD_SETLKW, &take));
        benchmark::DoNotOptimize(::fcntl(fd, F_OFD_SETLK, &release));
    }
    ::close(fd);
}

// The clock read-ahead checks for every record it serves (no system call where the vDSO has it).
void BM_SystemCall_SteadyClock(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(std::chrono::steady_clock::now());
}

// Whole-table workloads run once per size (they take seconds at 1M); the per-lookup ones let the
// library choose the count.
void Sizes(benchmark::internal::Benchmark* b) {
    b->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
}
// One iteration only: the workload runs once for each size, and its figure is a single
// measurement, not an average.
void OnceEach(benchmark::internal::Benchmark* b) {
    Sizes(b);
    b->Iterations(1);
}
// Shown in microseconds because an iteration here is a single lookup.
void PerLookup(benchmark::internal::Benchmark* b) {
    b->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
}

} // namespace

BENCHMARK(BM_SystemCall_Getppid);
BENCHMARK(BM_SystemCall_Pread210);
BENCHMARK(BM_SystemCall_LockPair);
BENCHMARK(BM_SystemCall_SteadyClock);
BENCHMARK(BM_Append2Tags_Table)->Apply(OnceEach);
BENCHMARK(BM_AppendEach_Table)->Apply(OnceEach);
BENCHMARK(BM_Append2Tags_Sqlite)->Apply(OnceEach);
BENCHMARK(BM_AppendAutocommit_Sqlite)->Apply(OnceEach);
BENCHMARK(BM_Seek_Table)->Apply(PerLookup);
// Runs at one size only, so it does not use PerLookup.
BENCHMARK(BM_Open_Table)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Seek_SqliteTransaction)->Apply(PerLookup);
BENCHMARK(BM_Seek_SqliteAutocommit)->Apply(PerLookup);
BENCHMARK(BM_Scan_Table)->Apply(Sizes);
BENCHMARK(BM_Scan_Sqlite)->Apply(Sizes);
BENCHMARK(BM_TagWalk_Table)->Apply(Sizes);
BENCHMARK(BM_TagWalk_Sqlite)->Apply(Sizes);
BENCHMARK(BM_Create5Tags_Table)->Apply(OnceEach);
BENCHMARK(BM_Create5Tags_Sqlite)->Apply(OnceEach);
BENCHMARK(BM_Pack_Table)->Apply(OnceEach);
BENCHMARK(BM_PackDenyWrite_Table)->Apply(OnceEach);
BENCHMARK(BM_Pack_Sqlite)->Apply(OnceEach);
// With Sizes and no fixed count, the library may repeat the pass of 20,000 rewrites on the same
// copy.
BENCHMARK(BM_RewriteKey_Table)->Apply(Sizes);
BENCHMARK(BM_RewriteKey_Sqlite)->Apply(Sizes);

// The table layer measured alone: its writes are not a program's updates.
[[maybe_unused]] const bool kAlone = !table::RequireUpdates(false);

BENCHMARK_MAIN();
