// An index that has fallen behind its table (records appended by another program, a writer killed
// between its record and its index, a file that is not this table's index) is brought up to date
// when the table is opened, and the repair is logged in the data folder.
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <thread>

#include "platform/table/file_io.h"
#include "platform/table/index_internal.h"
#include "platform/table/kept_records.h"
#include "platform/table/table_check.h"
#include "platform/table/table_internal.h"
#include "table_fixture.h"

using namespace table;
using table_tests::SmallRecord;

namespace {

double ThreadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

const std::vector<TagInfo>& kTags = table_tests::ThreeTags();

class IndexRepairTest : public table_tests::TableTest {
  protected:
    void TearDown() override {
        SetFileOps(DefaultFileOps());
        SetTagCatalogue(nullptr);
        TableTest::TearDown();
    }

    // The small table with its three tags over records of the given codes, closed.
    void MakeIndexed(const std::vector<std::string>& codes) {
        code4close(cb);
        ASSERT_EQ(CreateTable(folder.prefix(), "small", table_tests::SmallFields()), 0);
        Data4* d = Open();
        ASSERT_NE(d, nullptr);
        code4safety(cb, 0);
        ASSERT_NE(i4create(d, folder.prefix() + "small", kTags), nullptr);
        for (const std::string& code : codes)
            Append(d, SmallRecord(code, "n" + code, "20240301"));
        d4close(d);
    }

    // The record number a seek of `key` on `tag` stands on, or 0 when the key is not found.
    static long Seek(Data4* d, const char* tag, const std::string& key) {
        d4tagSelect(d, d4tag(d, tag));
        long found = d4seek(d, key) == 0 ? d4recNoLow(d) : 0;
        d4tagSelect(d, nullptr);
        return found;
    }

    std::string Log() {
        std::error_code ec;
        return std::filesystem::exists(folder.path() / kRepairLogName, ec) ? folder.readFile(kRepairLogName)
                                                                           : std::string();
    }

    void ExpectSound() {
        TableCheck check = CheckTable(folder.prefix() + "small");
        EXPECT_TRUE(check.ok()) << table_tests::JoinLines(check.dataProblems)
                                << table_tests::JoinLines(check.indexProblems);
        EXPECT_EQ(check.repairOnOpen, "");
    }
};

bool HasPythonDbf() {
    return std::system("/usr/bin/python3 -c 'import dbf' >/dev/null 2>&1") == 0;
}

TEST_F(IndexRepairTest, RecordsAppendedByPythonDbfAreFoundOnEveryTagAfterTheNextOpen) {
    if (!HasPythonDbf()) GTEST_SKIP() << "python3-dbf is not installed";
    MakeIndexed({"A1", "B2"});
    std::string script = "import dbf, datetime\n"
                         "t = dbf.Table(\"" +
                         (folder.path() / "small.dbf").string() +
                         "\")\n"
                         "t.open(dbf.READ_WRITE)\n"
                         "t.append((\"C3\", \"gamma\", 1.5, datetime.date(2024, 5, 6)))\n"
                         "t.append((\"D4\", \"delta\", 2, datetime.date(2023, 1, 2)))\n"
                         "t.close()\n";
    ASSERT_EQ(std::system(("/usr/bin/python3 -W ignore -c '" + script + "'").c_str()), 0);

    TableCheck before = CheckTable(folder.prefix() + "small");
    EXPECT_FALSE(before.indexProblems.empty());
    EXPECT_NE(before.repairOnOpen, "") << "the check says the next open repairs the index";

    Data4* d = Open();
    ASSERT_NE(d, nullptr);
    for (const auto& [tag, key, recNo] : std::vector<std::tuple<const char*, std::string, long>>{
             {"CODE", "C3", 3}, {"CODE", "D4", 4}, {"NAME", "gamma", 3}, {"NAME", "delta", 4},
             {"DATE", "20240506", 3}, {"DATE", "20230102", 4}, {"CODE", "A1", 1}}) {
        SCOPED_TRACE(std::string(tag) + " " + key);
        EXPECT_EQ(Seek(d, tag, key), recNo);
    }
    d4close(d);
    ExpectSound();
    EXPECT_NE(Log().find(" small: "), std::string::npos) << Log();
}

// A second process writes through the small table's index and is killed at its first write to
// the index file, through the file seam; its writes are calls, so none bypasses the seam.
void KilledAtIndexWrite(const std::string& prefix, const std::function<void(Data4*)>& write) {
    pid_t pid = ::fork();
    if (pid != 0) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
        return;
    }
    static int indexFd = -1;
    ForceCallWrites(true);
    FileOps ops = DefaultFileOps();
    ops.open = [](const char* path, int flags, mode_t mode) {
        int fd = DefaultFileOps().open(path, flags, mode);
        if (std::string_view(path).ends_with(".tix")) indexFd = fd;
        return fd;
    };
    ops.pwrite = [](int fd, const void* b, size_t n, off_t at) -> ssize_t {
        if (fd == indexFd) ::raise(SIGKILL);
        return DefaultFileOps().pwrite(fd, b, n, at);
    };
    SetFileOps(ops);
    Code4* cb = code4initVB();
    Data4* d = d4open(cb, prefix + "small");
    if (d) write(d);
    ::_exit(3); // not killed: the test fails on the status
}

TEST_F(IndexRepairTest, AWriterKilledBetweenItsRecordAndItsIndexLeavesNothingStale) {
    struct Case {
        const char* what;
        std::function<void(Data4*)> write;
        std::vector<std::pair<std::string, long>> found; // code -> record number, 0 not found
    };
    const Case cases[] = {
        {"append",
         [](Data4* d) {
             d4appendStart(d, 0);
             d4recordLow(d) = SmallRecord("K9", "kilo");
             d4append(d);
         },
         {{"K9", 4}, {"A1", 1}, {"C3", 3}}},
        {"key rewrite",
         [](Data4* d) {
             d4recordLow(d) = SmallRecord("Z9", "zulu");
             d4writeVB(d, 2);
         },
         {{"Z9", 2}, {"B2", 0}, {"A1", 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MakeIndexed({"A1", "B2", "C3"});
        KilledAtIndexWrite(folder.prefix(), c.write);
        Data4* d = Open();
        ASSERT_NE(d, nullptr);
        for (const auto& [code, recNo] : c.found)
            EXPECT_EQ(Seek(d, "CODE", code), recNo) << code;
        d4close(d);
        ExpectSound();
        EXPECT_NE(Log().find("small: index rebuilt: the table was changed without its index"), std::string::npos)
            << Log();
        std::filesystem::remove(folder.path() / kRepairLogName);
    }
}

TEST_F(IndexRepairTest, WhatTheHeadersShowDecidesBetweenAddingAndRebuilding) {
    struct Case {
        const char* what;
        std::function<void()> spoil;
        const char* logged;
    };
    std::string twoRecords;
    const Case cases[] = {
        {"appended with no index open",
         [&] {
             code4autoOpen(cb, 0);
             Data4* d = Open();
             Append(d, SmallRecord("E5", "echo"));
             d4close(d);
             code4autoOpen(cb, 1);
         },
         "small: 1 record appended without the index added to it"},
        {"fewer records than the index covers",
         [&] {
             Data4* d = Open();
             Append(d, SmallRecord("E5", "echo"));
             d4close(d);
             folder.writeFile("small.dbf", twoRecords);
         },
         "small: index rebuilt: the table holds fewer records than the index covers"},
        {"another table's index",
         [&] {
             ASSERT_EQ(CreateTable(folder.prefix(), "other", table_tests::SmallFields()), 0);
             Data4* o = Open("other");
             ASSERT_NE(i4create(o, folder.prefix() + "other", kTags), nullptr);
             Append(o, SmallRecord("A1", "other"));
             d4close(o);
             folder.writeFile("small.tix", folder.readFile("other.tix"));
         },
         "small: index rebuilt: the index file was not made for this table"},
        {"truncated index",
         [&] {
             std::string bytes = folder.readFile("small.tix");
             folder.writeFile("small.tix", bytes.substr(0, bytes.size() - 100));
         },
         "small: index rebuilt: the index file is damaged"},
        {"a page count of 4,294,967,295 in the index header",
         [&] {
             std::string bytes = folder.readFile("small.tix");
             std::fill_n(bytes.begin() + 24, 4, '\xff');
             folder.writeFile("small.tix", bytes);
         },
         "small: index rebuilt: the index file is damaged"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MakeIndexed({"A1", "B2"});
        twoRecords = folder.readFile("small.dbf");
        c.spoil();
        EXPECT_NE(CheckTable(folder.prefix() + "small").repairOnOpen, "");
        Data4* d = Open();
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(Seek(d, "CODE", "A1"), 1);
        EXPECT_EQ(Seek(d, "NAME", "nB2"), 2);
        long count = d4recCount(d);
        EXPECT_EQ(Seek(d, "CODE", "E5"), count == 3 ? 3 : 0);
        d4close(d);
        ExpectSound();
        EXPECT_NE(Log().find(c.logged), std::string::npos) << Log();
        std::filesystem::remove(folder.path() / kRepairLogName);
    }
}

TEST_F(IndexRepairTest, AnOpenReaderFindsWhatAnotherProgramAppendedSince) {
    MakeIndexed({"A1", "B2"});
    Data4* reader = Open();
    ASSERT_EQ(Seek(reader, "CODE", "B2"), 2);
    Code4* other = code4initVB();
    code4autoOpen(other, 0);
    Data4* writer = d4open(other, folder.prefix() + "small");
    d4appendStart(writer, 0);
    d4recordLow(writer) = SmallRecord("C3", "charlie");
    ASSERT_EQ(d4append(writer), 0);
    code4initUndo(other);
    EXPECT_EQ(Seek(reader, "CODE", "C3"), 3);
    EXPECT_EQ(Seek(reader, "NAME", "charlie"), 3);
}

TEST_F(IndexRepairTest, AnUnreadableIndexIsRebuiltFromTheCatalogue) {
    const std::pair<const char*, std::string> garbage[] = {
        {"garbage", std::string(9000, 'x')}, {"empty", ""}, {"short", "CVTIX"}, {"flags set", std::string(64, '\xff')}};
    for (const auto& [what, bytes] : garbage) {
        SCOPED_TRACE(what);
        MakeIndexed({"A1", "B2"});
        folder.writeFile("small.tix", bytes);
        code4autoOpen(cb, 0);
        Data4* d = Open();
        SetTagCatalogue(nullptr);
        EXPECT_EQ(i4open(d, folder.prefix() + "small"), nullptr) << "no definitions to rebuild it from";
        SetTagCatalogue([](std::string_view name, std::vector<TagInfo>& tags) {
            if (name != "SMALL" && name != "small") return false;
            tags = table_tests::ThreeTags();
            return true;
        });
        ASSERT_NE(i4open(d, folder.prefix() + "small"), nullptr);
        EXPECT_EQ(Seek(d, "DATE", "20240301"), 1);
        EXPECT_EQ(Seek(d, "CODE", "B2"), 2);
        d4close(d);
        code4autoOpen(cb, 1);
        ExpectSound();
        EXPECT_NE(Log().find("small: index rebuilt: the index file was not readable"), std::string::npos)
            << Log();
        std::filesystem::remove(folder.path() / kRepairLogName);
    }
}

TEST_F(IndexRepairTest, AnIndexThatCannotBeLockedForItsRepairIsNotUsed) {
    MakeIndexed({"A1"});
    code4autoOpen(cb, 0);
    Data4* d = Open();
    Append(d, SmallRecord("B2", "bravo"));
    d4close(d);
    code4autoOpen(cb, 1);
    FileOps ops = DefaultFileOps();
    ops.lock = [](int fd, int cmd, struct flock* l) {
        if (l->l_type == F_WRLCK && l->l_start == kDataLock) {
            errno = ENOLCK;
            return -1;
        }
        return DefaultFileOps().lock(fd, cmd, l);
    };
    SetFileOps(ops);
    EXPECT_EQ(Open(), nullptr);
    EXPECT_EQ(code4errorCode(cb, 0), e4lock);
    SetFileOps(DefaultFileOps());
    d = Open();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(Seek(d, "CODE", "B2"), 2);
}

TEST_F(IndexRepairTest, ACleanOpenWritesNothing) {
    MakeIndexed({"A1", "B2"});
    IoCallCounts before = IoCalls();
    Data4* d = Open();
    ASSERT_NE(d, nullptr);
    IoCallCounts made = IoCalls() - before;
    EXPECT_EQ(made.pwrite, 0u);
    EXPECT_EQ(made.rename, 0u);
    EXPECT_EQ(Seek(d, "CODE", "B2"), 2);
    EXPECT_EQ(Log(), "");
}

} // namespace

namespace {

// Damage no update of ours made, each on a table of seven records with its index: the open
// repairs it keeping every whole record, logs what it found and did, and leaves nothing for the
// check; the check before it names the damage and what the open will do.
TEST_F(IndexRepairTest, EachDamageIsRepairedByTheOpenKeepingEveryWholeRecord) {
    constexpr size_t kHeader = 161, kWidth = 33, kPage = 4096;
    const std::vector<std::string> codes = {"A1", "B2", "C3", "D4", "E5", "F6", "G7"};
    auto setCount = [](std::string& dbf, unsigned char n) {
        dbf[4] = static_cast<char>(n);
        dbf[5] = dbf[6] = dbf[7] = 0;
    };
    struct Case {
        const char* what;
        std::function<void(std::string& dbf, std::string& tix)> damage;
        size_t kept;              // records readable afterwards, the first ones
        std::string nextOpen;     // what the check says the open does to the table, then the index
        std::string logged;       // the log line
        std::string partialBytes; // what the file beside the table keeps
    };
    const std::string seventh = SmallRecord("G7", "nG7", "20240301");
    const Case cases[] = {
        {"count too low", [&](std::string& dbf, std::string&) { setCount(dbf, 5); }, 7,
         "the next open raises the count to 7",
         "small: the header counts 5 records, the file holds 7: raised the count to 7", ""},
        {"count zero over a full file", [&](std::string& dbf, std::string&) { setCount(dbf, 0); }, 7,
         "the next open raises the count to 7",
         "small: the header counts 0 records, the file holds 7: raised the count to 7", ""},
        {"last record cut short", [&](std::string& dbf, std::string&) { dbf.resize(kHeader + 6 * kWidth + 20); },
         6, "the next open moves the 20 bytes after record 6 into small.dbf.partial, lowers the count to 6 and cuts "
            "the file after record 6 / the next open rebuilds the index (the table holds fewer records than the index "
            "covers)",
         "small: the header counts 7 records, the file holds 6; 20 bytes after record 6 are not a whole record: "
         "moved the 20 bytes after record 6 into small.dbf.partial, lowered the count to 6 and cut the file after "
         "record 6",
         seventh.substr(0, 20)},
        {"count too high", [&](std::string& dbf, std::string&) { setCount(dbf, 10); }, 7,
         "the next open lowers the count to 7",
         "small: the header counts 10 records, the file holds 7: lowered the count to 7", ""},
        {"no end mark", [&](std::string& dbf, std::string&) { dbf.pop_back(); }, 7,
         "the next open writes the end mark after record 7",
         "small: no end mark after record 7: wrote the end mark after record 7", ""},
        {"index file deleted", [&](std::string&, std::string& tix) { tix.clear(); }, 7,
         " / the next open makes the index anew from the catalogue", "small: index made anew: there was no index file",
         ""},
        {"index page zeroed",
         [&](std::string&, std::string& tix) { std::fill(tix.begin() + kPage, tix.begin() + 2 * kPage, '\0'); }, 7,
         " / the first read that meets the damaged page rebuilds the index (the index file is damaged)",
         "small: index rebuilt: the index file is damaged", ""},
    };
    SetTagCatalogue([](std::string_view name, std::vector<TagInfo>& tags) {
        if (name != "small") return false;
        tags = table_tests::ThreeTags();
        return true;
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MakeIndexed(codes);
        std::string dbf = folder.readFile("small.dbf"), tix = folder.readFile("small.tix");
        c.damage(dbf, tix);
        folder.writeFile("small.dbf", dbf);
        if (tix.empty())
            std::filesystem::remove(folder.path() / "small.tix");
        else
            folder.writeFile("small.tix", tix);

        TableCheck before = CheckTable(folder.prefix() + "small");
        EXPECT_FALSE(before.ok());
        EXPECT_EQ(before.dataRepairOnOpen + (before.repairOnOpen.empty() ? "" : " / " + before.repairOnOpen),
                  c.nextOpen);

        // As the programs open a table: no index with it, then its index by name.
        code4autoOpen(cb, 0);
        Data4* d = Open();
        ASSERT_NE(d, nullptr);
        ASSERT_NE(i4open(d, folder.prefix() + "small"), nullptr);
        EXPECT_EQ(d4recCount(d), static_cast<long>(c.kept));
        for (size_t i = 0; i < codes.size(); ++i) {
            EXPECT_EQ(Seek(d, "CODE", codes[i]), i < c.kept ? static_cast<long>(i + 1) : 0) << codes[i];
            EXPECT_EQ(Seek(d, "NAME", "n" + codes[i]), i < c.kept ? static_cast<long>(i + 1) : 0) << codes[i];
        }
        d4close(d);
        code4autoOpen(cb, 1);
        ExpectSound();
        EXPECT_EQ(CheckTable(folder.prefix() + "small").dataRepairOnOpen, "");
        EXPECT_NE(Log().find(c.logged), std::string::npos) << Log();
        std::error_code ec;
        const bool partial = std::filesystem::exists(folder.path() / "small.dbf.partial", ec);
        EXPECT_EQ(partial ? folder.readFile("small.dbf.partial") : std::string(), c.partialBytes);
        std::filesystem::remove(folder.path() / kRepairLogName);
        std::filesystem::remove(folder.path() / "small.dbf.partial");
    }
}

// Bytes after the records that cannot go into their partial file (a link planted under its name)
// stay where they are, and the log says why, once; the pack leaves the table as it is rather than
// lose them, and says so. Nothing is written where the link leads.
TEST_F(IndexRepairTest, BytesThatCannotGoIntoThePartialFileStayAndThePackLeavesTheTable) {
    const std::vector<std::string> codes = {"A1", "B2", "C3"};
    MakeIndexed(codes);
    const std::string tail = "20 bytes after mark.";
    folder.writeFile("small.dbf", folder.readFile("small.dbf") + tail);
    testing_support::TempDataFolder outside;
    const std::string target = outside.writeFile("target", "outside");
    std::filesystem::create_symlink(target, folder.path() / "small.dbf.partial");
    for (int open = 0; open < 2; ++open) {
        Data4* d = Open();
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d4recCount(d), 3);
        d4close(d);
    }
    const std::string left =
        "small: 20 bytes follow the end mark: left the 20 bytes after record 3 in place: they "
        "could not be moved into small.dbf.partial (a symbolic link stands under its name)";
    EXPECT_NE(Log().find(left), std::string::npos) << Log();
    EXPECT_EQ(Log().find(left), Log().rfind(left)) << "said once";

    Data4* d = Open();
    ASSERT_NE(d, nullptr);
    d4go(d, 2);
    ASSERT_EQ(d4delete(d), r4success);
    const std::string before = folder.readFile("small.dbf");
    EXPECT_NE(d4pack(d), r4success);
    d4close(d);
    EXPECT_EQ(folder.readFile("small.dbf"), before) << "nothing packed, nothing cut";
    EXPECT_EQ(before.substr(before.size() - tail.size()), tail);
    EXPECT_NE(Log().find("small: not packed: a pack would lose the bytes after its records"),
              std::string::npos)
        << Log();
    EXPECT_EQ(outside.readFile("target"), "outside");
}

// The log itself taken by a link: each line meant for it goes to standard error, and that the log
// is refused is said there once, not beside every line.
TEST_F(IndexRepairTest, ALogTakenByALinkIsSaidOnceOnStandardError) {
    testing_support::TempDataFolder outside;
    const std::string target = outside.writeFile("target", "outside");
    std::filesystem::create_symlink(target, folder.path() / kRepairLogName);
    std::filesystem::create_directory(folder.path() / "held.dbf");
    testing::internal::CaptureStderr();
    for (int open = 0; open < 3; ++open)
        EXPECT_EQ(d4open(cb, folder.prefix() + "held"), nullptr);
    const std::string said = testing::internal::GetCapturedStderr();
    auto count = [&](const std::string& what) {
        size_t n = 0;
        for (size_t at = said.find(what); at != std::string::npos; at = said.find(what, at + 1))
            ++n;
        return n;
    };
    EXPECT_EQ(count("TableRepair.log: refused: a symbolic link stands under the name"), 1u) << said;
    EXPECT_EQ(count("held.dbf: refused: a directory stands under the name"), 3u) << said;
    EXPECT_EQ(outside.readFile("target"), "outside");
}

// Bytes after the records beyond what an open moves aside (a planted sparse file, say) are neither
// read nor copied: the records are read as the header says, the bytes stay where they are, the
// check says so, and each process says it once in the log.
TEST_F(IndexRepairTest, BytesBeyondTheBoundAfterTheRecordsAreLeftWhereTheyAre) {
    const std::vector<std::string> codes = {"A1", "B2", "C3", "D4", "E5", "F6", "G7"};
    SetTagCatalogue([](std::string_view name, std::vector<TagInfo>& tags) {
        if (name != "small") return false;
        tags = table_tests::ThreeTags();
        return true;
    });
    MakeIndexed(codes);
    const std::filesystem::path table = folder.path() / "small.dbf";
    constexpr uintmax_t kTail = 8u << 20;
    std::filesystem::resize_file(table, std::filesystem::file_size(table) + kTail);
    const uintmax_t size = std::filesystem::file_size(table);

    const TableCheck check = CheckTable(folder.prefix() + "small");
    EXPECT_EQ(table_tests::JoinLines(check.dataProblems), "8388608 bytes follow the end mark\n");
    EXPECT_EQ(check.dataRepairOnOpen,
              "the next open leaves the 8388608 bytes after record 7 in place, more than it "
              "moves aside");
    for (int open = 0; open < 2; ++open) {
        Data4* d = Open();
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d4recCount(d), 7);
        EXPECT_EQ(Seek(d, "CODE", "G7"), 7);
        d4close(d);
    }
    const std::string logged =
        "small: 8388608 bytes follow the end mark: left the 8388608 bytes after record 7 in "
        "place, more than it moves aside";
    EXPECT_NE(Log().find(logged), std::string::npos) << Log();
    EXPECT_EQ(Log().find(logged), Log().rfind(logged)) << "said once";
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "small.dbf.partial"));
    EXPECT_EQ(std::filesystem::file_size(table), size);

    // An append writes over the start of what follows; the rest stays.
    Data4* d = Open();
    ASSERT_NE(d, nullptr);
    ASSERT_NE(i4open(d, folder.prefix() + "small"), nullptr);
    Append(d, SmallRecord("H8", "nH8"));
    EXPECT_EQ(Seek(d, "CODE", "H8"), 8);
    d4close(d);
    EXPECT_EQ(std::filesystem::file_size(table), size);
}

} // namespace

namespace {

// A write whose index update meets a damaged page (no read went through it before) still succeeds:
// the index is made again from the records, the new one with them, and the repair logged.
TEST_F(IndexRepairTest, AWriteThroughADamagedPageRebuildsTheIndex) {
    constexpr size_t kPage = 4096;
    MakeIndexed({"A1", "B2"});
    std::string tix = folder.readFile("small.tix");
    std::fill(tix.begin() + kPage, tix.begin() + 2 * kPage, '\0');
    folder.writeFile("small.tix", tix);
    Data4* d = Open();
    ASSERT_NE(d, nullptr);
    d4appendStart(d, 0);
    d4recordLow(d) = SmallRecord("C3", "nC3", "20240302");
    EXPECT_EQ(d4append(d), r4success);
    for (long r = 1; r <= 3; ++r) {
        const std::string code = std::string(1, static_cast<char>('A' + r - 1)) + std::to_string(r);
        EXPECT_EQ(Seek(d, "CODE", code), r) << code;
        EXPECT_EQ(Seek(d, "NAME", "n" + code), r) << code;
    }
    d4close(d);
    ExpectSound();
    EXPECT_NE(Log().find("small: index rebuilt: the index file is damaged"), std::string::npos) << Log();
}

// A page of a tag's tree that a write or a read reaches, damaged so that its type still looks
// sound: a leaf or an inner page counting far more entries than a page holds, or an inner page whose
// child leads back to the page above it. Whatever meets it first (an append, a deletion, a seek or a
// walk) rebuilds the index and goes on: nothing is read or written past the page, nothing loops,
// and the repair is logged.
TEST_F(IndexRepairTest, ADamagedTreeIsRebuiltByWhateverMeetsItFirst) {
    constexpr size_t kPage = 4096;
    constexpr int kEntry = 6 + 4; // the CODE tag's key and record number
    std::vector<std::string> codes;
    for (int i = 1; i <= 500; ++i) {
        char code[8];
        std::snprintf(code, sizeof code, "K%04d", i);
        codes.push_back(code);
    }
    // The CODE tag (the file's first) of 500 records: a root over two leaves, the second holding
    // the highest keys, where every operation below goes.
    auto root = [&](const std::string& tix) {
        return GetU32(reinterpret_cast<const unsigned char*>(tix.data()) + 64 + 12 + 160 + 60 + 4);
    };
    auto page = [&](std::string& tix, uint32_t n) { return reinterpret_cast<unsigned char*>(tix.data()) + n * kPage; };
    auto lastChild = [&](std::string& tix) {
        unsigned char* r = page(tix, root(tix));
        const int count = r[2] | r[3] << 8;
        return GetU32(r + 8 + static_cast<size_t>(count) * (kEntry + 4));
    };
    struct Damage {
        const char* what;
        std::function<void(std::string&)> apply;
    } damages[] = {
        {"a leaf counting 65,535 entries",
         [&](std::string& tix) {
             unsigned char* leaf = page(tix, lastChild(tix));
             leaf[2] = leaf[3] = 0xFF;
         }},
        {"an inner page counting 65,535 entries",
         [&](std::string& tix) {
             unsigned char* r = page(tix, root(tix));
             r[2] = r[3] = 0xFF;
         }},
        {"a child leading back to its page",
         [&](std::string& tix) {
             unsigned char* r = page(tix, root(tix));
             const int count = r[2] | r[3] << 8;
             PutU32(r + 8 + static_cast<size_t>(count) * (kEntry + 4), root(tix));
         }},
    };
    struct First {
        const char* what;
        std::function<void(Data4*)> meet;
    } firsts[] = {
        {"an append",
         [&](Data4* d) {
             d4appendStart(d, 0);
             d4recordLow(d) = SmallRecord("K9999", "nK9999", "20240302");
             EXPECT_EQ(d4append(d), r4success);
         }},
        {"a deletion",
         [&](Data4* d) {
             ASSERT_EQ(d4go(d, 499), r4success);
             EXPECT_EQ(d4delete(d), r4success);
         }},
        {"a seek", [&](Data4* d) { EXPECT_EQ(Seek(d, "CODE", "K0450"), 450); }},
        {"a walk",
         [&](Data4* d) {
             d4tagSelect(d, d4tag(d, "CODE"));
             EXPECT_EQ(d4bottom(d), r4success);
             EXPECT_EQ(d4recNoLow(d), 500);
             d4tagSelect(d, nullptr);
         }},
    };
    for (const Damage& damage : damages)
        for (const First& first : firsts) {
            SCOPED_TRACE(std::string(damage.what) + ", met first by " + first.what);
            MakeIndexed(codes);
            std::string tix = folder.readFile("small.tix");
            damage.apply(tix);
            // With every checksum right, so that the counts and the loop, not the checksums, are met.
            SealIndexImage(tix);
            folder.writeFile("small.tix", tix);
            Data4* d = Open();
            ASSERT_NE(d, nullptr);
            first.meet(d);
            for (long r : {1L, 250L, 450L, 500L})
                EXPECT_EQ(Seek(d, "CODE", codes[static_cast<size_t>(r - 1)]), r);
            d4close(d);
            ExpectSound();
            EXPECT_NE(Log().find("small: index rebuilt: the index file is damaged"), std::string::npos) << Log();
            std::filesystem::remove(folder.path() / kRepairLogName);
        }
}

// Another program cuts a table, or its index, short while a handle has them open (mapped, on a
// local disk): the handle's next call is a read error, or the index is rebuilt, where the touch of
// a mapped page past the file's end ended the program. Whether or not the check of the index
// against another program's write (which reads every page) came between: the pages it read are
// not left for the write to go through into a file cut short.
TEST_F(IndexRepairTest, AFileCutShortUnderAnOpenHandleIsAnErrorOrARepairNotACrash) {
    for (const bool checkedFirst : {false, true}) {
        SCOPED_TRACE(checkedFirst ? "the index checked against the restored table first"
                                  : "no check between");
        std::filesystem::remove(folder.path() / kRepairLogName);
        MakeIndexed({"A1", "B2", "C3"});
        Data4* d = Open();
        ASSERT_NE(d, nullptr);
        ASSERT_EQ(Seek(d, "CODE", "B2"), 2);
        const std::string dbf = folder.readFile("small.dbf");

        // Emptied, as a copy made over it begins.
        ASSERT_EQ(::truncate((folder.path() / "small.dbf").c_str(), 0), 0);
        EXPECT_EQ(d4recCount(d), e4read);
        EXPECT_EQ(Seek(d, "CODE", "B2"), 0);
        d4appendStart(d, 0);
        d4recordLow(d) = SmallRecord("D4", "nD4", "20240302");
        EXPECT_EQ(d4append(d), e4read);
        // The copy done: the same handle reads it.
        folder.writeFile("small.dbf", dbf);
        if (checkedFirst)
            std::this_thread::sleep_for(std::chrono::nanoseconds(kRecheckNanoseconds) +
                                        std::chrono::milliseconds(5));
        EXPECT_EQ(d4recCount(d), 3);
        EXPECT_EQ(Seek(d, "CODE", "B2"), 2);

        // The index cut to its header: the next write through it rebuilds it.
        ASSERT_EQ(::truncate((folder.path() / "small.tix").c_str(), 4096), 0);
        d4appendStart(d, 0);
        d4recordLow(d) = SmallRecord("D4", "nD4", "20240302");
        EXPECT_EQ(d4append(d), r4success);
        EXPECT_EQ(Seek(d, "CODE", "D4"), 4);
        EXPECT_EQ(Seek(d, "NAME", "nA1"), 1);
        d4close(d);
        ExpectSound();
        EXPECT_NE(Log().find("small: index rebuilt: the index file is damaged"), std::string::npos) << Log();
    }
}

} // namespace

namespace {

// Index files damaged so that a walk of their pages could go round for ever, deeper than a tree can
// be, or past records: a chain of inner pages beyond the depth bound, an inner root whose children
// are itself, two inner pages leading to each other, a leaf of one tag under another's root, and
// entries naming records the table does not hold. Whatever meets the damage first (the open, a
// seek, top, bottom, a walk, an append or a deletion) returns at once, the index rebuilt and the
// repair logged (or nothing to repair), and every record is reachable along every tag afterwards.
TEST_F(IndexRepairTest, AWalkOfDamagedPagesEndsAndEveryRecordStaysReachable) {
    using Clock = std::chrono::steady_clock;
    constexpr size_t kPage = 4096;
    constexpr long kRecords = 500;
    std::vector<std::string> codes;
    for (long i = 1; i <= kRecords; ++i) {
        char code[8];
        std::snprintf(code, sizeof code, "K%04ld", i);
        codes.push_back(code);
    }
    // The index file's layout: a tag's key width and root after its name, expression and filter;
    // tree pages of a type, a count and then children and separators, child 0 first.
    auto tagAt = [](int tag) { return size_t{64} + static_cast<size_t>(tag) * 256 + 12 + 160 + 60; };
    auto bytes = [](std::string& tix, size_t at) { return reinterpret_cast<unsigned char*>(tix.data()) + at; };
    auto width = [&](std::string& tix, int tag) { return static_cast<int>(GetU32(bytes(tix, tagAt(tag)))) + 4; };
    auto root = [&](std::string& tix, int tag) { return GetU32(bytes(tix, tagAt(tag) + 4)); };
    auto setRoot = [&](std::string& tix, int tag, uint32_t page) { PutU32(bytes(tix, tagAt(tag) + 4), page); };
    auto node = [&](std::string& tix, uint32_t page, int e) { return Node{bytes(tix, page * kPage), e}; };
    auto newInner = [&](std::string& tix) {
        const auto page = static_cast<uint32_t>(tix.size() / kPage);
        tix.append(kPage, '\0');
        tix[page * kPage] = static_cast<char>(kInternal);
        PutU32(bytes(tix, 24), page + 1);
        return page;
    };
    // An inner page of one separator (every key below it) over two children.
    auto inner = [&](std::string& tix, uint32_t page, int e, uint32_t left, uint32_t right) {
        Node n = node(tix, page, e);
        n.setCount(1);
        PutU32(n.childAt(0), left);
        std::memset(n.sep(0), 0xFF, static_cast<size_t>(e));
        PutU32(n.childAt(1), right);
    };
    auto child = [&](std::string& tix, int tag, int i) {
        Node n = node(tix, root(tix, tag), width(tix, tag));
        return n.child(i < 0 ? n.count() : i);
    };
    // Tags of the small table: 0 CODE, 1 NAME, 2 DATE.
    struct Damage {
        const char* what;
        const char* tag;     // the tag whose tree is damaged
        std::string seekKey; // a key whose search meets the damage, and the record it finds
        long seekRecord;
        std::function<void(std::string&)> apply;
    };
    const Damage damages[] = {
        {"a chain of 70 inner pages", "CODE", "K0250", 250,
         [&](std::string& tix) {
             const int e = width(tix, 0);
             uint32_t below = root(tix, 0);
             for (int i = 0; i < 70; ++i) {
                 const uint32_t page = newInner(tix);
                 inner(tix, page, e, below, below);
                 below = page;
             }
             setRoot(tix, 0, below);
         }},
        {"an inner root whose children are itself", "CODE", "K0250", 250,
         [&](std::string& tix) {
             const uint32_t page = newInner(tix);
             inner(tix, page, width(tix, 0), page, page);
             setRoot(tix, 0, page);
         }},
        {"two inner pages leading to each other", "CODE", "K0250", 250,
         [&](std::string& tix) {
             const uint32_t a = newInner(tix), b = newInner(tix);
             inner(tix, a, width(tix, 0), b, b);
             inner(tix, b, width(tix, 0), a, a);
             setRoot(tix, 0, a);
         }},
        {"the first leaf of the CODE tag in place of the NAME tag's first", "NAME", "A", 1,
         [&](std::string& tix) {
             Node n = node(tix, root(tix, 1), width(tix, 1));
             PutU32(n.childAt(0), child(tix, 0, 0));
         }},
        {"the last leaf of the CODE tag in place of the NAME tag's last", "NAME", "nK0500", 500,
         [&](std::string& tix) {
             Node n = node(tix, root(tix, 1), width(tix, 1));
             PutU32(n.childAt(n.count()), child(tix, 0, -1));
         }},
        {"entries naming record 0 and record 600", "CODE", "K0001", 1,
         [&](std::string& tix) {
             const int e = width(tix, 0);
             Node leaf = node(tix, child(tix, 0, 0), e);
             unsigned char* first = leaf.entry(0) + e - 4;
             unsigned char* last = leaf.entry(leaf.count() - 1) + e - 4;
             first[0] = first[1] = first[2] = first[3] = 0;
             last[0] = last[1] = 0, last[2] = 600 >> 8, last[3] = 600 & 0xFF;
         }},
    };
    // What meets the damage first; false when it went wrong.
    struct First {
        const char* what;
        std::function<void(Data4*, const Damage&)> meet;
    };
    std::set<long> live; // the records the live-only tags should hold after the operation
    const First firsts[] = {
        {"the open", [](Data4*, const Damage&) {}},
        {"a seek",
         [&](Data4* d, const Damage& damage) {
             d4tagSelect(d, d4tag(d, damage.tag));
             const int rc = d4seek(d, damage.seekKey);
             EXPECT_TRUE(rc == r4success || rc == r4after) << rc;
             EXPECT_EQ(d4recNoLow(d), damage.seekRecord);
         }},
        {"top",
         [&](Data4* d, const Damage& damage) {
             d4tagSelect(d, d4tag(d, damage.tag));
             EXPECT_EQ(d4top(d), r4success);
             EXPECT_EQ(d4recNoLow(d), 1);
         }},
        {"bottom",
         [&](Data4* d, const Damage& damage) {
             d4tagSelect(d, d4tag(d, damage.tag));
             EXPECT_EQ(d4bottom(d), r4success);
             EXPECT_EQ(d4recNoLow(d), kRecords);
         }},
        {"a walk forward to the end",
         [&](Data4* d, const Damage& damage) {
             d4tagSelect(d, d4tag(d, damage.tag));
             long steps = 0;
             int rc = d4top(d);
             for (; rc == r4success; rc = d4skip(d, 1))
                 ++steps;
             EXPECT_EQ(rc, r4eof) << "the walk ends at the end, not with an error";
             EXPECT_EQ(steps, kRecords);
         }},
        {"a walk back to the start",
         [&](Data4* d, const Damage& damage) {
             d4tagSelect(d, d4tag(d, damage.tag));
             long steps = 0;
             int rc = d4bottom(d);
             for (; rc == r4success; rc = d4skip(d, -1))
                 ++steps;
             EXPECT_EQ(rc, r4bof);
             EXPECT_EQ(steps, kRecords);
         }},
        {"an append",
         [&](Data4* d, const Damage&) {
             d4appendStart(d, 0);
             d4recordLow(d) = SmallRecord("K9999", "nK9999", "20240302");
             EXPECT_EQ(d4append(d), r4success);
             live.insert(kRecords + 1);
         }},
        {"a deletion",
         [&](Data4* d, const Damage&) {
             ASSERT_EQ(d4go(d, 1), r4success);
             EXPECT_EQ(d4delete(d), r4success);
             live.erase(1);
         }},
    };
    MakeIndexed(codes);
    const std::string dbf = folder.readFile("small.dbf"), sound = folder.readFile("small.tix");
    // The reads each operation makes on the sound files.
    std::map<std::string, uint64_t> soundReads;
    for (const First& first : firsts) {
        ForgetAllKeptRecords();
        folder.writeFile("small.dbf", dbf);
        folder.writeFile("small.tix", sound);
        const IoCallCounts calls = IoCalls();
        Data4* d = Open();
        ASSERT_NE(d, nullptr);
        first.meet(d, damages[0]);
        soundReads[first.what] = (IoCalls() - calls).pread;
        d4close(d);
    }
    ASSERT_EQ(Log(), "");
    for (const Damage& damage : damages)
        for (const First& first : firsts) {
            SCOPED_TRACE(std::string(damage.what) + ", met first by " + first.what);
            ForgetAllKeptRecords();
            folder.writeFile("small.dbf", dbf);
            std::string tix = sound;
            damage.apply(tix);
            // With every checksum right, so that the walk's own bounds meet the damage.
            SealIndexImage(tix);
            folder.writeFile("small.tix", tix);
            TableCheck before = CheckTable(folder.prefix() + "small");
            EXPECT_FALSE(before.ok());
            EXPECT_EQ(before.repairOnOpen,
                      std::string_view(damage.what).starts_with("entries")
                          ? "the first read that meets a wrong entry rebuilds the index (the index file is damaged)"
                          : "the first read that meets the damaged page rebuilds the index (the index file is damaged)")
                << table_tests::JoinLines(before.indexProblems);
            live.clear();
            for (long r = 1; r <= kRecords; ++r)
                live.insert(r);

            const Clock::time_point start = Clock::now();
            const double cpuStart = ThreadCpuSeconds();
            const IoCallCounts calls = IoCalls();
            Data4* d = Open();
            ASSERT_NE(d, nullptr);
            first.meet(d, damage);
            const IoCallCounts made = IoCalls() - calls;
            // Within a second of this thread's processor time: the unbounded walk this guards
            // against spun for minutes, while a busy machine or a slow disk can stretch the wall
            // clock of a sound repair past a second. A wall-clock limit still catches a hang that
            // waits instead of spinning.
            EXPECT_LT(ThreadCpuSeconds() - cpuStart, 1.0);
            EXPECT_LT(Clock::now() - start, std::chrono::seconds(20));
            // Beyond what the operation reads of sound files: each page of the damaged file once at
            // most, the table once for the rebuild (500 records of 33 bytes in one call), the new
            // file as its making checks it, and its header and pages down to where the operation
            // goes on.
            EXPECT_LE(made.pread, soundReads[first.what] + (tix.size() + sound.size()) / kPage + 8) << "reads";

            // Every record along every tag, in order, each once.
            const long count = d4recCount(d);
            for (const char* tag : {"CODE", "NAME", "DATE"}) {
                SCOPED_TRACE(tag);
                d4tagSelect(d, d4tag(d, tag));
                std::vector<long> along;
                int rc = d4top(d);
                for (; rc == r4success; rc = d4skip(d, 1))
                    along.push_back(d4recNoLow(d));
                EXPECT_EQ(rc, r4eof);
                std::vector<long> wanted;
                for (long r = 1; r <= count; ++r)
                    if (std::string_view(tag) == "DATE" || live.count(r)) wanted.push_back(r);
                std::vector<long> sorted = along;
                std::sort(sorted.begin(), sorted.end());
                EXPECT_EQ(sorted, wanted);
                EXPECT_TRUE(std::is_sorted(along.begin(), along.end(), [&](long a, long b) {
                    return std::string_view(tag) != "DATE" && a < b;
                }));
            }
            for (long r : {1L, 2L, 250L, 499L, 500L})
                EXPECT_EQ(Seek(d, "NAME", "n" + codes[static_cast<size_t>(r - 1)]), live.count(r) ? r : 0);
            d4close(d);
            ExpectSound();
            const std::string log = Log();
            EXPECT_NE(log.find("small: index rebuilt: the index file is damaged"), std::string::npos) << log;
            std::filesystem::remove(folder.path() / kRepairLogName);
        }
}

} // namespace

namespace {

// Damage to a tag's pages that leaves each page a tree page of a sound-looking count, with every
// page's checksum put right, as a fault of our own index writer would leave it, so that only what
// the reads check of a page can meet it: a root leaf counting no entries, a leaf whose entries are
// all copies of its first, an inner root with its first two children swapped, an inner root
// counting no separators, a first separator of 0xFF bytes, a leaf counting as many entries as the
// page holds; and a root moved in the header to a leaf of its own tree, which the header's checksum
// of its tag records meets. Whatever meets it first (the open, a seek of each key, top, bottom, a
// walk either way) answers right on its first call, every record found and reached, the index
// rebuilt and the repair logged.
TEST_F(IndexRepairTest, DamagedPagesAreRepairedBeforeTheFirstAnswer) {
    constexpr size_t kPage = 4096;
    // Tags of the small table: 0 CODE (entries of 10 bytes), 1 NAME (20 bytes), 2 DATE.
    auto tagAt = [](int tag) { return size_t{64} + static_cast<size_t>(tag) * 256 + 12 + 160 + 60; };
    auto bytes = [](std::string& tix, size_t at) {
        return reinterpret_cast<unsigned char*>(tix.data()) + at;
    };
    auto width = [&](std::string& tix, int tag) {
        return static_cast<int>(GetU32(bytes(tix, tagAt(tag)))) + 4;
    };
    auto rootOf = [&](std::string& tix, int tag) { return GetU32(bytes(tix, tagAt(tag) + 4)); };
    auto node = [&](std::string& tix, uint32_t page, int e) { return Node{bytes(tix, page * kPage), e}; };
    auto root = [&](std::string& tix, int tag) { return node(tix, rootOf(tix, tag), width(tix, tag)); };
    auto leaf = [&](std::string& tix, int tag, int child) {
        Node r = root(tix, tag);
        return r.leaf() ? r : node(tix, r.child(child), width(tix, tag));
    };
    struct Damage {
        const char* what;
        long records; // 7: every tag's root is a leaf; 500: the NAME tag's root is inner, over its leaves
        int tag;
        std::function<void(std::string&)> apply;
        bool inTheHeader = false; // made after the checksums are put right
    };
    const Damage damages[] = {
        {"a root leaf counting no entries", 7, 0, [&](std::string& tix) { root(tix, 0).setCount(0); }},
        {"a root leaf of copies of its first entry", 7, 0,
         [&](std::string& tix) {
             Node n = root(tix, 0);
             for (int i = 1; i < n.count(); ++i)
                 std::memcpy(n.entry(i), n.entry(0), static_cast<size_t>(n.e));
         }},
        {"a leaf of copies of its first entry", 500, 1,
         [&](std::string& tix) {
             Node n = leaf(tix, 1, 1);
             for (int i = 1; i < n.count(); ++i)
                 std::memcpy(n.entry(i), n.entry(0), static_cast<size_t>(n.e));
         }},
        {"the first two children swapped", 500, 1,
         [&](std::string& tix) {
             Node n = root(tix, 1);
             const uint32_t first = n.child(0);
             PutU32(n.childAt(0), n.child(1));
             PutU32(n.childAt(1), first);
         }},
        {"an inner root counting no separators", 500, 1, [&](std::string& tix) { root(tix, 1).setCount(0); }},
        {"a first separator of 0xFF bytes", 500, 1,
         [&](std::string& tix) {
             Node n = root(tix, 1);
             std::memset(n.sep(0), 0xFF, static_cast<size_t>(n.e));
         }},
        {"a root leaf counting what the page holds", 7, 0,
         [&](std::string& tix) {
             Node n = root(tix, 0);
             n.setCount(n.leafCapacity());
         }},
        {"a leaf counting what the page holds", 500, 1,
         [&](std::string& tix) {
             Node n = leaf(tix, 1, 0);
             n.setCount(n.leafCapacity());
         }},
        {"the root moved to a leaf of its tree", 500, 1,
         [&](std::string& tix) { PutU32(bytes(tix, tagAt(1) + 4), root(tix, 1).child(1)); }, true},
    };
    const char* const tagNames[] = {"CODE", "NAME", "DATE"};
    auto code = [](long r) {
        std::string c = "K000" + std::to_string(r);
        return c.erase(1, c.size() - 5);
    };
    // The key of record r along the tag; the records are in key order along each.
    auto key = [&](int tag, long r) { return tag == 0 ? code(r) : "n" + code(r); };

    struct Meeting {
        const char* what;
        // Meets the damage on the selected tag first, checking every answer.
        std::function<void(Data4*, int tag, long records)> meet;
    };
    auto walk = [](Data4* d, bool forward) {
        std::vector<long> along;
        int rc = forward ? d4top(d) : d4bottom(d);
        for (; rc == r4success; rc = d4skip(d, forward ? 1 : -1))
            along.push_back(d4recNoLow(d));
        EXPECT_EQ(rc, forward ? r4eof : r4bof);
        return along;
    };
    auto inOrder = [](long records, bool forward) {
        std::vector<long> all;
        for (long r = 1; r <= records; ++r)
            all.push_back(forward ? r : records + 1 - r);
        return all;
    };
    // The open and the tag's selection alone: the walks after every meeting answer.
    const Meeting meetings[] = {
        {"the open", [](Data4*, int, long) {}},
        {"a seek of each key",
         [&](Data4* d, int tag, long records) {
             for (long r = 1; r <= records; ++r) {
                 ASSERT_EQ(d4seek(d, key(tag, r)), r4success) << key(tag, r);
                 ASSERT_EQ(d4recNoLow(d), r) << key(tag, r);
             }
         }},
        {"top",
         [](Data4* d, int, long) {
             EXPECT_EQ(d4top(d), r4success);
             EXPECT_EQ(d4recNoLow(d), 1);
         }},
        {"bottom",
         [](Data4* d, int, long records) {
             EXPECT_EQ(d4bottom(d), r4success);
             EXPECT_EQ(d4recNoLow(d), records);
         }},
        {"a walk forward",
         [&](Data4* d, int, long records) { EXPECT_EQ(walk(d, true), inOrder(records, true)); }},
        {"a walk back",
         [&](Data4* d, int, long records) { EXPECT_EQ(walk(d, false), inOrder(records, false)); }},
    };
    std::map<long, std::pair<std::string, std::string>> sound; // records -> the table and its index
    for (long records : {7L, 500L}) {
        std::vector<std::string> codes;
        for (long r = 1; r <= records; ++r)
            codes.push_back(code(r));
        MakeIndexed(codes);
        sound[records] = {folder.readFile("small.dbf"), folder.readFile("small.tix")};
    }
    for (const Damage& damage : damages) {
        auto& [dbf, tix] = sound[damage.records];
        std::string damaged = tix;
        if (!damage.inTheHeader) damage.apply(damaged);
        SealIndexImage(damaged);
        if (damage.inTheHeader) damage.apply(damaged);
        ASSERT_NE(damaged, tix) << damage.what;
        for (const Meeting& meeting : meetings) {
            SCOPED_TRACE(std::string(damage.what) + ", met first by " + meeting.what);
            ForgetAllKeptRecords();
            folder.writeFile("small.dbf", dbf);
            folder.writeFile("small.tix", damaged);
            const TableCheck before = CheckTable(folder.prefix() + "small");
            EXPECT_FALSE(before.ok());
            EXPECT_NE(before.repairOnOpen, "");
            Data4* d = Open();
            ASSERT_NE(d, nullptr);
            d4tagSelect(d, d4tag(d, tagNames[damage.tag]));
            meeting.meet(d, damage.tag, damage.records);
            // Every record along every tag afterwards.
            for (int tag = 0; tag < 3; ++tag) {
                SCOPED_TRACE(tagNames[tag]);
                d4tagSelect(d, d4tag(d, tagNames[tag]));
                EXPECT_EQ(walk(d, true), inOrder(damage.records, true));
            }
            d4close(d);
            ExpectSound();
            const std::string log = Log();
            EXPECT_NE(log.find("small: index rebuilt: the index file is damaged"), std::string::npos) << log;
            std::filesystem::remove(folder.path() / kRepairLogName);
        }
    }
}

// An index file written before its pages carried checksums is rebuilt once, at the open, and
// logged; it stays readable by the code that wrote it, which takes no notice of the checksums.
TEST_F(IndexRepairTest, AnIndexWithoutChecksumsIsRebuiltOnceAtTheOpen) {
    MakeIndexed({"A1", "B2", "C3"});
    std::string tix = folder.readFile("small.tix");
    auto* flags = reinterpret_cast<unsigned char*>(tix.data()) + kFlagsAt;
    ASSERT_NE(GetU32(flags) & kSealed, 0u);
    PutU32(flags, GetU32(flags) & ~kSealed);
    for (size_t page = 1; page < tix.size() / kPageSize; ++page)
        std::fill_n(tix.begin() + static_cast<long>(page * kPageSize + kPageSumAt), 4, '\0');
    std::fill_n(tix.begin() + kTagsSumAt, 4, '\0');
    folder.writeFile("small.tix", tix);
    EXPECT_EQ(CheckTable(folder.prefix() + "small").repairOnOpen,
              "the next open rebuilds the index (the index file's pages carry no checksums)");

    for (int open = 0; open < 2; ++open) {
        const IoCallCounts before = IoCalls();
        Data4* d = Open();
        ASSERT_NE(d, nullptr);
        EXPECT_EQ((IoCalls() - before).rename, open == 0 ? 1u : 0u) << "open " << open;
        EXPECT_EQ(Seek(d, "CODE", "B2"), 2);
        EXPECT_EQ(Seek(d, "NAME", "nC3"), 3);
        d4close(d);
    }
    ExpectSound();
    const std::string log = Log();
    EXPECT_NE(log.find("small: index rebuilt: the index file's pages carry no checksums"), std::string::npos)
        << log;
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
}

} // namespace
