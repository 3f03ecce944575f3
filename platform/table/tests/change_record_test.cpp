// A desk keeping a table's records (the second way of working) follows another process's updates
// by the change record, reading again only what they wrote, and what it then reads equals a fresh
// read, record for record; where the record cannot be trusted (cut short, damaged, older than the
// desk's counter, a write no update noted, a pack) it reads the table whole, with the same result.
// A killed update leaves no entry naming a write the table does not hold. Another program's write
// that the file's size and time cannot show is seen once the tick of the file's time it hid in has
// settled (the settling clock held by the test).
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "desk_fixture.h"
#include "platform/table/change_record.h"
#include "platform/table/file_io.h"
#include "platform/table/journal.h"
#include "platform/table/kept_records.h"
#include "platform/table/sharing.h"
#include "testing/child_process.h"
#include "testing/foreign_write.h"
#include "testing/temp_data_folder.h"

using namespace table;
using table_tests::Child;
using table_tests::SmallRecord;

namespace {

constexpr int kRecords = table_tests::kDeskRecords;

// Bytes of records read from the table file through the seam. Its header is left out: a walk reads
// it again whenever the entries it read ahead have grown stale, which is a matter of the machine's
// speed, not of what was followed.
std::atomic<uint64_t> tableBytesRead{0};
std::atomic<long> tableInode{0};
std::atomic<off_t> tableHeaderBytes{0};

ssize_t CountingPread(int fd, void* buf, size_t n, off_t at) {
    const ssize_t got = DefaultFileOps().pread(fd, buf, n, at);
    struct stat st;
    if (got > 0 && ::fstat(fd, &st) == 0 && static_cast<long>(st.st_ino) == tableInode.load()) {
        const off_t from = std::max(at, tableHeaderBytes.load());
        if (at + got > from) tableBytesRead += static_cast<uint64_t>(at + got - from);
    }
    return got;
}

using Rows = std::vector<std::pair<long, std::string>>;

class ChangeRecordTest : public table_tests::DeskTableTest {
  protected:
    void SetUp() override {
        SetUpTable(true);
        AgeFile();
        FileOps ops = DefaultFileOps();
        ops.pread = CountingPread;
        SetFileOps(ops);
    }
    void TearDown() override {
        SetFileOps(DefaultFileOps());
        DeskTableTest::TearDown();
    }

    void AgeFile() {
        const std::string p = path("small.dbf");
        tableInode = DeskTableTest::AgeFile();
        unsigned char head[10] = {};
        std::ifstream(p, std::ios::binary).read(reinterpret_cast<char*>(head), sizeof head);
        tableHeaderBytes = head[8] | head[9] << 8;
    }

    // Every live record along the NAME tag, with its number, and the bytes read of the table file.
    static Rows Walk(Data4* d, uint64_t* bytes = nullptr) {
        const uint64_t before = tableBytesRead.load();
        Rows rows;
        d4tagSelect(d, d4tag(d, "NAME"));
        for (int rc = d4top(d); rc == r4success; rc = d4skip(d, 1))
            rows.emplace_back(d4recNoLow(d), d4recordLow(d));
        if (bytes) *bytes = tableBytesRead.load() - before;
        return rows;
    }

    // What a process reading the table afresh finds (another process: this one's kept records
    // stay as they are).
    Rows FreshRead() {
        const std::string out = folder.prefix() + "fresh.txt";
        Child([&] {
            ForgetAllKeptRecords();
            Code4* c = code4initVB();
            Data4* d = d4open(c, path("small"));
            if (!d) return 1;
            std::string text;
            for (const auto& [recNo, record] : Walk(d))
                text += std::to_string(recNo) + " " + record + "\n";
            folder.writeFile("fresh.txt", text);
            return 0;
        }).wait();
        Rows rows;
        const std::string text = folder.readFile("fresh.txt");
        for (size_t at = 0; at < text.size();) {
            const size_t space = text.find(' ', at), end = text.find('\n', at);
            rows.emplace_back(std::stol(text.substr(at, space - at)),
                              text.substr(space + 1, end - space - 1));
            at = end + 1;
        }
        std::remove(out.c_str());
        return rows;
    }

    // Rewrites, a key rewritten, an append and a deletion.
    static int SeveralWrites(Data4* t) {
        if (Rewrite(t, 5, "    5.00") || Rewrite(t, 2900, "   29.00") ||
            Rewrite(t, 40, "    4.00", "AAAFIRST"))
            return 1;
        d4appendStart(t, 0);
        d4recordLow(t) = SmallRecord("NEW001", "ZZZLAST");
        if (d4append(t) != r4success) return 2;
        if (d4go(t, 77) != r4success || d4delete(t) != r4success) return 3;
        return 0;
    }
};

TEST_F(ChangeRecordTest, ADeskFollowsAnotherDesksUpdatesByReadingOnlyWhatTheyWrote) {
    Data4* d = Open();
    ASSERT_NE(d, nullptr);
    uint64_t bytes = 0;
    ASSERT_EQ(Walk(d, &bytes).size(), static_cast<size_t>(kRecords));
    ASSERT_GT(bytes, static_cast<uint64_t>(kRecords) * 33) << "read whole the first time";

    ASSERT_EQ(OtherDeskUpdate(SeveralWrites), 0);
    const std::vector<ChangeEntry> entries = ReadChangeRecord(folder.prefix());
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].table, "SMALL.DBF");
    EXPECT_EQ(entries[0].to - entries[0].from, 5u);
    EXPECT_EQ(entries[0].recNos, (std::vector<long>{5, 40, 77, 2900, kRecords + 1}));

    const Rows followed = Walk(d, &bytes);
    // The four records written again, the new one, and the header of each hold.
    EXPECT_LT(bytes, 40u * 33) << "read again after the update";
    const Rows fresh = FreshRead();
    EXPECT_EQ(followed, fresh);
    ASSERT_EQ(followed.size(), static_cast<size_t>(kRecords)); // one appended, one deleted
    EXPECT_EQ(followed.front().second.substr(7, 8), "AAAFIRST");
    EXPECT_EQ(followed.back().first, kRecords + 1);

    // Two updates more, followed as a chain.
    ASSERT_EQ(OtherDeskUpdate([](Data4* t) { return Rewrite(t, 6, "    6.00"); }), 0);
    ASSERT_EQ(OtherDeskUpdate([](Data4* t) { return Rewrite(t, 7, "    7.00", "AAASECOND"); }), 0);
    EXPECT_EQ(Walk(d, &bytes), FreshRead());
    EXPECT_LT(bytes, 20u * 33);
}

struct Fallback {
    const char* what;
    // Done to the folder after the other desk's update, before the desk reads again.
    std::function<void(const std::string& folder, const std::string& olderRecord)> spoil;
    // The other desk's writes, beside those of SeveralWrites.
    bool unnotedWriteFirst = false;
    bool pack = false;
};

void PrintTo(const Fallback& f, std::ostream* os) {
    *os << f.what;
}

class ChangeRecordFallbackTest : public ChangeRecordTest, public ::testing::WithParamInterface<Fallback> {};

std::string Slurp(const std::string& path) {
    std::string bytes;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        char buf[4096];
        for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;)
            bytes.append(buf, n);
        std::fclose(f);
    }
    return bytes;
}

void Spit(const std::string& path, const std::string& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

TEST_P(ChangeRecordFallbackTest, WhereTheChangeRecordCannotBeTrustedTheTableIsReadWhole) {
    const Fallback& c = GetParam();
    // An update before the desk reads, so that the record has an entry older than its counter.
    ASSERT_EQ(OtherDeskUpdate([](Data4* t) { return Rewrite(t, 3, "    3.00"); }), 0);
    AgeFile();
    const std::string record = path(kChangeRecordName);
    const std::string older = Slurp(record);
    ASSERT_FALSE(older.empty());

    Data4* d = Open();
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(Walk(d).size(), static_cast<size_t>(kRecords));

    if (c.unnotedWriteFirst) {
        ASSERT_EQ(Child([&] {
                      Code4* o = code4initVB();
                      Data4* t = d4open(o, path("small"));
                      return t ? Rewrite(t, 11, "   11.00") : 1;
                  }).wait(),
                  0);
    }
    ASSERT_EQ(OtherDeskUpdate([&](Data4* t) {
                  if (int rc = SeveralWrites(t)) return rc;
                  return c.pack && d4pack(t) != r4success ? 10 : 0;
              }),
              0);
    if (c.spoil) c.spoil(folder.prefix(), older);

    uint64_t bytes = 0;
    const Rows after = Walk(d, &bytes);
    EXPECT_GT(bytes, static_cast<uint64_t>(kRecords - 10) * 33) << "read whole";
    ForgetChangeRecords();
    EXPECT_EQ(after, FreshRead());
    EXPECT_EQ(after.size(), static_cast<size_t>(kRecords)); // one appended, one deleted
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChangeRecordFallbackTest,
    ::testing::Values(
        Fallback{"CutShort",
                 [](const std::string& f, const std::string&) {
                     const std::string p = f + kChangeRecordName;
                     std::filesystem::resize_file(p, std::filesystem::file_size(p) - 3);
                 }},
        Fallback{"Damaged",
                 [](const std::string& f, const std::string&) {
                     const std::string p = f + kChangeRecordName;
                     std::string bytes = Slurp(p);
                     bytes[bytes.size() - 6] ^= 0x20; // a record number of the last entry
                     Spit(p, bytes);
                 }},
        Fallback{"OlderThanTheDesk",
                 [](const std::string& f, const std::string& older) { Spit(f + kChangeRecordName, older); }},
        Fallback{"Removed", [](const std::string& f,
                               const std::string&) { std::filesystem::remove(f + kChangeRecordName); }},
        // An entry naming a record the table never held: damage, whatever its checksum says.
        Fallback{"AnEntryNamesRecordZero",
                 [](const std::string& f, const std::string&) {
                     std::vector<ChangeEntry> entries = ReadChangeRecord(f);
                     entries.back().recNos.insert(entries.back().recNos.begin(), 0);
                     Spit(f + kChangeRecordName, ChangeRecordBytes(entries));
                 }},
        Fallback{"AnEntryNamesARecordBeyondTheCount",
                 [](const std::string& f, const std::string&) {
                     std::vector<ChangeEntry> entries = ReadChangeRecord(f);
                     entries.back().recNos.push_back(kRecords + 500);
                     Spit(f + kChangeRecordName, ChangeRecordBytes(entries));
                 }},
        // Grown far past its bound (a planted sparse file takes no disk): not read at all.
        Fallback{"FarBeyondItsBound",
                 [](const std::string& f, const std::string&) {
                     std::filesystem::resize_file(f + kChangeRecordName, uint64_t(64) << 30);
                 }},
        Fallback{"NotARecordOfOurs",
                 [](const std::string& f, const std::string&) {
                     const std::string p = f + kChangeRecordName;
                     std::string bytes = Slurp(p);
                     bytes.replace(0, 8, "NOTOURS!");
                     Spit(p, bytes);
                 }},
        Fallback{"AWriteOfNoUpdateBefore", {}, true}, Fallback{"Pack", {}, false, true}),
    [](const ::testing::TestParamInfo<Fallback>& info) { return std::string(info.param.what); });

// A record that is none of ours (far beyond its bound, another file's header, a link under its
// name) vouches for nothing; the next update sets it aside, says so in the log, and begins a new
// record, by which a desk follows again.
TEST_F(ChangeRecordTest, ARecordThatIsNoneOfOursIsSetAsideAndBegunAgain) {
    testing_support::TempDataFolder outside;
    const std::string record = path(kChangeRecordName);
    struct Case {
        const char* what;
        std::function<void()> plant;
        std::string said;
    } cases[] = {
        {"far beyond its bound",
         [&] { Spit(record, ""), std::filesystem::resize_file(record, uint64_t(64) << 30); },
         "68719476736 bytes, more than a change record ever holds"},
        {"another file's header",
         [&] { Spit(record, "a file of another program, long enough to hold a header"); },
         "not a change record of this system"},
        {"a link", [&] { std::filesystem::create_symlink(outside.writeFile("record", "outside"), record); },
         "no plain file stands under its name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& e : std::filesystem::directory_iterator(folder.path()))
            if (e.path().filename().string().rfind(kChangeRecordName, 0) == 0 ||
                e.path().filename() == kRepairLogName)
                std::filesystem::remove(e.path());
        c.plant();
        AgeFile();
        ForgetAllKeptRecords();
        ForgetChangeRecords();
        Data4* d = Open();
        ASSERT_NE(d, nullptr);
        ASSERT_EQ(Walk(d).size(), static_cast<size_t>(kRecords));

        ASSERT_EQ(OtherDeskUpdate([](Data4* t) { return Rewrite(t, 5, "   55.00"); }), 0);
        const std::string log = Slurp(path(kRepairLogName));
        EXPECT_NE(log.find(std::string(kChangeRecordName) + ": " + c.said + "; set aside as Changes.dat."),
                  std::string::npos)
            << log;
        EXPECT_EQ(ReadChangeRecord(folder.prefix()).size(), 1u) << "a new record, of this update";
        EXPECT_LE(std::filesystem::file_size(record), kChangeRecordBytes);

        uint64_t bytes = 0;
        EXPECT_EQ(Walk(d, &bytes), FreshRead());
        EXPECT_LT(bytes, 20u * 33) << "followed by the new record";
        d4close(d);
    }
    EXPECT_EQ(Slurp(outside.prefix() + "record"), "outside");
}

// Another program's write that leaves the table's counters, size and time as an update of ours
// left them: made while the update had the table open, between two of its writes (the update's
// last write moves the time on again), or in the same tick of the file's time right after the
// update (a file server keeping coarse times: the time put back as the update left it). A desk
// that keeps the records sees it once that tick has settled, whether it followed the update at
// once (and then ten more updates of ours and an append) or looks first after; what it follows
// before then costs it no more than before, and what it reads whole then stays kept.
struct HiddenWrite {
    const char* what;
    bool duringTheUpdate; // else right after it, in its tick
    bool lookAtOnce;      // the desk reads after each update, before the tick settles
};

void PrintTo(const HiddenWrite& h, std::ostream* os) {
    *os << h.what;
}

class ChangeRecordHiddenWriteTest : public ChangeRecordTest,
                                    public ::testing::WithParamInterface<HiddenWrite> {};

TEST_P(ChangeRecordHiddenWriteTest, ADeskSeesItOnceTheTickOfTheFilesTimeHasSettled) {
    const HiddenWrite& c = GetParam();
    constexpr long kForeign = 48;
    // The other program sets record 48's amount (a field no tag keys: a key it rewrote would leave
    // the index to its repair, which is not what is tested here).
    const std::string bytes = "   48.48";
    const std::string table = path("small.dbf");
    Data4* d = Open();
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(Walk(d).size(), static_cast<size_t>(kRecords));

    const ChangeEntry update = UpdateHidingAWrite(c.duringTheUpdate, kForeign, 18, bytes);
    ASSERT_EQ(update.recNos, (std::vector<long>{103, 271})) << "the other program's write is no update's";
    struct stat st;
    ASSERT_EQ(::stat(table.c_str(), &st), 0);
    ASSERT_EQ((FileStamp{st.st_size, st.st_mtim.tv_sec, st.st_mtim.tv_nsec}), update.after)
        << "the table stands as the update left it, by its size and time";

    if (c.lookAtOnce) {
        uint64_t read = 0;
        Walk(d, &read);
        EXPECT_LT(read, 20u * 33) << "the update followed";
        for (int i = 0; i < 10; ++i) {
            ASSERT_EQ(OtherDeskUpdate([i](Data4* t) { return Rewrite(t, 600 + i, "    6.00"); }), 0);
            Walk(d, &read);
            EXPECT_LT(read, 20u * 33) << "update " << i << " followed";
        }
        ASSERT_EQ(OtherDeskUpdate([](Data4* t) {
                      d4appendStart(t, 0);
                      d4recordLow(t) = SmallRecord("NEW002", "ZZZAPPEND");
                      return d4append(t) == r4success ? 0 : 1;
                  }),
                  0);
        Walk(d, &read);
        EXPECT_LT(read, 20u * 33) << "the append followed";
    }

    clock.SettlePast(TimeOf(update.after));
    uint64_t read = 0;
    const Rows seen = Walk(d, &read);
    EXPECT_GT(read, static_cast<uint64_t>(kRecords - 10) * 33) << "read whole once the tick has settled";
    EXPECT_EQ(seen, FreshRead());
    const auto foreign =
        std::find_if(seen.begin(), seen.end(), [](const auto& r) { return r.first == kForeign; });
    ASSERT_NE(foreign, seen.end());
    EXPECT_EQ(foreign->second.substr(17, 8), bytes);
    Walk(d, &read);
    EXPECT_LT(read, 20u * 33) << "kept again from then on";
}

INSTANTIATE_TEST_SUITE_P(Cases, ChangeRecordHiddenWriteTest,
                         ::testing::Values(HiddenWrite{"DuringTheUpdateFollowedAtOnce", true, true},
                                           HiddenWrite{"DuringTheUpdateLookedAtLater", true, false},
                                           HiddenWrite{"InTheTickAfterTheUpdateFollowedAtOnce", false, true},
                                           HiddenWrite{"InTheTickAfterTheUpdateLookedAtLater", false, false}),
                         [](const ::testing::TestParamInfo<HiddenWrite>& info) {
                             return std::string(info.param.what);
                         });

// The other desk's update killed at each of its writes in turn, its commit's among them: once
// rolled back, no entry of the change record names a write of it, and the desk that kept the
// table's records reads what a fresh read finds.
TEST_F(ChangeRecordTest, AKilledUpdateLeavesNoEntryOfItsWrites) {
    ASSERT_EQ(OtherDeskUpdate([](Data4* t) { return Rewrite(t, 3, "    3.00"); }), 0);
    AgeFile();
    Data4* d = Open();
    ASSERT_NE(d, nullptr);
    const std::string record7 = [&] {
        EXPECT_EQ(d4go(d, 7), r4success);
        return d4recordLow(d);
    }();
    ASSERT_EQ(Walk(d).size(), static_cast<size_t>(kRecords));

    bool committed = false;
    for (int killAt = 1; !committed && killAt < 60; ++killAt) {
        static std::atomic<int> pwrites;
        static int fatal;
        pwrites = 0;
        fatal = killAt;
        const int rc = OtherDeskUpdate([](Data4* t) {
            FileOps ops = DefaultFileOps();
            ops.pwrite = [](int fd, const void* buf, size_t n, off_t at) -> ssize_t {
                if (++pwrites == fatal) ::raise(SIGKILL);
                return DefaultFileOps().pwrite(fd, buf, n, at);
            };
            SetFileOps(ops);
            return Rewrite(t, 7, "   77.77");
        });
        if (rc == 0) {
            committed = true;
            break;
        }
        ASSERT_EQ(rc, -SIGKILL) << "killed at write " << killAt;
        const JournalRecovery r = RecoverJournal(folder.prefix());
        ASSERT_NE(r.outcome, JournalRecovery::Failed) << r.message;
        for (const ChangeEntry& e : ReadChangeRecord(folder.prefix()))
            for (long n : e.recNos)
                EXPECT_NE(n, 7) << "killed at write " << killAt << ": an entry names the dead update's write";
        ASSERT_EQ(d4go(d, 7), r4success);
        EXPECT_EQ(d4recordLow(d), record7) << "killed at write " << killAt;
        EXPECT_EQ(Walk(d), FreshRead()) << "killed at write " << killAt;
    }
    ASSERT_TRUE(committed);
    const std::vector<ChangeEntry> entries = ReadChangeRecord(folder.prefix());
    ASSERT_FALSE(entries.empty());
    EXPECT_EQ(entries.back().recNos, std::vector<long>{7});
    EXPECT_EQ(Walk(d), FreshRead());
}

// The record stays bounded: past its size its older half goes, and a desk whose counter it no
// longer reaches reads the table whole, as it must.
TEST_F(ChangeRecordTest, TheRecordStaysBounded) {
    std::string error;
    Data4* d = Open();
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(Walk(d).size(), static_cast<size_t>(kRecords));
    std::vector<long> deleted;
    for (long r = 1; r <= 2000; ++r)
        deleted.push_back(r);
    for (int round = 0; round < 40; ++round) {
        ASSERT_TRUE(BeginJournal(folder.prefix(), error)) << error;
        Code4* c = code4initVB();
        Data4* t = d4open(c, path("small"));
        ASSERT_NE(t, nullptr);
        ASSERT_EQ(d4deleteRecords(t, deleted), r4success);
        ASSERT_EQ(Rewrite(t, 2500 + round, "    2.50"), 0);
        code4initUndo(c);
        ASSERT_TRUE(CommitJournal());
        ASSERT_LE(std::filesystem::file_size(path(kChangeRecordName)), kChangeRecordBytes);
        if (round == 30) {
            EXPECT_EQ(Walk(d), FreshRead());
        }
    }
    EXPECT_LT(ReadChangeRecord(folder.prefix()).size(), 40u * 2);
    EXPECT_EQ(Walk(d), FreshRead());
}

} // namespace
