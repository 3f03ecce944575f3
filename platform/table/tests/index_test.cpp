#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <new>
#include <random>
#include <thread>

#include "platform/table/file_io.h"
#include "platform/table/key_expression.h"
#include "platform/table/table_check.h"
#include "platform/table/table_internal.h"
#include "table_fixture.h"
#include "testing/child_process.h"

using namespace table;
using table_tests::Child;
using table_tests::SmallRecord;
namespace fs = std::filesystem;

namespace {

const TagInfo kCodeTag{"CODE", "CODE", ".NOT.DELETED()", 0, 0};

class IndexTest : public table_tests::TableTest {
  protected:
    // Opens the small table with an index on CODE and the given records.
    Data4* WithCodes(const std::vector<std::string>& codes) {
        Data4* d = Open();
        for (const std::string& c : codes)
            Append(d, SmallRecord(c));
        code4safety(cb, 0);
        EXPECT_NE(i4create(d, folder.prefix() + "small", {kCodeTag}), nullptr);
        d4tagSelect(d, d4tag(d, "CODE"));
        return d;
    }
    static std::string Code(Data4* d) { return d4recordLow(d).substr(1, 6); }
    // (code, record number) along the selected tag, forward.
    static std::vector<std::pair<std::string, long>> Walk(Data4* d) {
        std::vector<std::pair<std::string, long>> out;
        for (int rc = d4top(d); rc == 0; rc = d4skip(d, 1))
            out.push_back({Code(d), d4recNoLow(d)});
        return out;
    }
};

TEST_F(IndexTest, SeekResults) {
    Data4* d = WithCodes({"000100", "000200", "000100"});
    struct Case {
        std::string text;
        int rc;
        long recNo;
    };
    const Case cases[] = {
        {"0001", r4success, 1}, {"000100", r4success, 1}, {"000150", r4after, 2},
        {"9", r4eof, 4},        {"", r4success, 1},       {"000200XYZ", r4success, 2},
        {"0001 ", r4after, 1},  {"000", r4success, 1},    {std::string("\0", 1), r4after, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("seek \"" + c.text + "\"");
        EXPECT_EQ(d4seek(d, c.text), c.rc);
        EXPECT_EQ(d4recNoLow(d), c.recNo);
        if (c.rc == r4eof) {
            EXPECT_EQ(d4recordLow(d), std::string(33, ' '));
        }
    }
    // Equal keys by record number, then skipping on from a seek.
    ASSERT_EQ(d4seek(d, "0001"), 0);
    EXPECT_EQ(d4skip(d, 1), 0);
    EXPECT_EQ(d4recNoLow(d), 3);
    EXPECT_EQ(d4skip(d, 1), 0);
    EXPECT_EQ(d4recNoLow(d), 2);
    EXPECT_EQ(d4skip(d, 1), r4eof);
    EXPECT_EQ(d4skip(d, -1), 0) << "back from end of file to the last entry";
    EXPECT_EQ(d4recNoLow(d), 2);
    EXPECT_EQ(d4top(d), 0);
    EXPECT_EQ(d4skip(d, -1), r4bof);
    EXPECT_EQ(d4recNoLow(d), 1) << "stays on the first";
    EXPECT_EQ(d4bottom(d), 0);
    EXPECT_EQ(d4recNoLow(d), 2);

    // Without a tag a seek is an error and the position stays.
    d4tagSelect(d, nullptr);
    d4go(d, 3);
    EXPECT_LT(d4seek(d, "0001"), 0);
    EXPECT_EQ(d4recNoLow(d), 3);
    EXPECT_EQ(code4errorCode(cb, 0), e4noTag);
    EXPECT_EQ(d4skip(d, -1), 0) << "record-number order again";
    EXPECT_EQ(d4recNoLow(d), 2);
}

TEST_F(IndexTest, EmptyTag) {
    Data4* d = WithCodes({});
    EXPECT_EQ(d4top(d), r4eof);
    EXPECT_EQ(d4bottom(d), r4eof);
    EXPECT_EQ(d4seek(d, ""), r4eof);
    EXPECT_EQ(d4seek(d, "A"), r4eof);
    EXPECT_EQ(d4skip(d, 1), r4eof);
}

TEST_F(IndexTest, KeysCompareAsUnsignedBytes) {
    Data4* d = WithCodes({"\xE9T", "z", "A", "\x01"});
    EXPECT_EQ(Walk(d), (std::vector<std::pair<std::string, long>>{
                           {"\x01     ", 4}, {"A     ", 3}, {"z     ", 2}, {"\xE9T    ", 1}}));
    EXPECT_EQ(d4seek(d, "\xE9"), 0);
    EXPECT_EQ(d4recNoLow(d), 1);
}

// The catalogue's expression forms against a header like the document tables'.
TEST(KeyExpression, PiecesAndWidths) {
    testing_support::TempDataFolder folder;
    ASSERT_EQ(CreateTable(folder.prefix(), "doc",
                          {{"CUSTCODE", 'C', 6},
                           {"DATE", 'D', 8},
                           {"ORDERNUM", 'C', 10},
                           {"FILL2", 'C', 20},
                           {"U_NEXTYEAR", 'C', 10},
                           {"FLAG", 'C', 1},
                           {"DESCRIPTN", 'C', 40}}),
              0);
    Code4* cb = code4initVB();
    Data4* d = d4open(cb, folder.prefix() + "doc");
    ASSERT_NE(d, nullptr);
    std::string rec = " C00042"
                      "20240225"
                      "PO-7788   "
                      "abcdefghijklmnopqrst"
                      "XYPFCZZZZZ"
                      "0" +
                      std::string("Deliver to the back door, ring the bell twice");
    rec.resize(static_cast<size_t>(d->recordWidth), ' ');
    struct Case {
        const char* expression;
        const char* key;
    };
    const Case good[] = {
        {"CUSTCODE", "C00042"},
        {"CUSTCODE+DATE", "C0004220240225"},
        {"CUSTCODE+DATE)", "C0004220240225"},
        {"custcode + date", "C0004220240225"},
        {"CUSTCODE+ORDERNUM+SUBSTR(FILL2,13,3)", "C00042PO-7788   mno"},
        {"SUBSTR(U_NEXTYEAR, 3, 3)", "PFC"},
        {"FLAG+LEFT(DESCRIPTN,30)", "0Deliver to the back door, ring"},
        {"LEFT(DESCRIPTN,30)", "Deliver to the back door, ring"},
    };
    for (const Case& c : good) {
        SCOPED_TRACE(c.expression);
        std::vector<KeyPiece> pieces;
        ASSERT_TRUE(ParseKeyExpression(c.expression, d->fields, pieces));
        EXPECT_EQ(BuildKey(pieces, rec), c.key);
        EXPECT_EQ(KeyWidth(pieces), static_cast<int>(std::string(c.key).size()));
    }
    for (const char* bad : {"", "NOSUCH", "CUSTCODE+", "CUSTCODE-DATE", "UPPER(CUSTCODE)", "LEFT(DESCRIPTN)",
                            "SUBSTR(FILL2,0,3)", "SUBSTR(FILL2,19,3)", "LEFT(DESCRIPTN,41)", "CUSTCODE))",
                            "DATE+CUSTCODE X", "(CUSTCODE)"}) {
        std::vector<KeyPiece> pieces;
        EXPECT_FALSE(ParseKeyExpression(bad, d->fields, pieces)) << bad;
    }
    code4initUndo(cb);
}

TEST_F(IndexTest, CreateRefusesWhatItCannotBuild) {
    Data4* d = Open();
    code4safety(cb, 0);
    const TagInfo bad[] = {
        {"CODE", "NOSUCH", "", 0, 0}, {"CODE", "CODE", "DELETED()", 0, 0},
        {"CODE", "CODE", "", 1, 0},   {"CODE", "CODE", "", 0, 1},
        {"", "CODE", "", 0, 0},       {"ELEVENCHARS", "CODE", "", 0, 0},
    };
    for (const TagInfo& t : bad) {
        SCOPED_TRACE(t.name + " " + t.expression + " " + t.filter);
        EXPECT_EQ(i4create(d, folder.prefix() + "small", {kCodeTag, t}), nullptr);
        EXPECT_LT(code4errorCode(cb, 0), 0);
    }
    EXPECT_EQ(i4create(d, folder.prefix() + "small", {kCodeTag, kCodeTag}), nullptr)
        << "two tags of one name";
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "small.tix"));
    EXPECT_NE(i4create(d, folder.prefix() + "small", {{"CODE", "CODE", ".not.deleted()", 0, 0}}), nullptr);

    // Safety on: an existing index is not overwritten.
    code4safety(cb, 1);
    EXPECT_EQ(i4create(d, folder.prefix() + "small", {kCodeTag}), nullptr);
    EXPECT_EQ(code4errorCode(cb, 0), e4exists);
}

TEST_F(IndexTest, OpenRefusesMissingForeignAndDamagedFiles) {
    Data4* d = WithCodes({"A", "B"});
    d4close(d);
    std::string good = folder.readFile("small.tix");
    std::string otherVersion = good;
    otherVersion[8] = 9;
    std::string damaged = good;
    damaged[64 + 12 + 160 + 60] = 99; // key width of the tag
    const std::pair<const char*, std::string> cases[] = {
        {"foreign", "this is some other program's index file"},
        {"version", otherVersion},
        {"damaged", damaged}};
    code4autoOpen(cb, 0);
    for (const auto& [what, bytes] : cases) {
        SCOPED_TRACE(what);
        folder.writeFile("small.tix", bytes);
        d = Open();
        EXPECT_EQ(i4open(d, folder.prefix() + "small"), nullptr);
        EXPECT_LT(code4errorCode(cb, 0), 0);
        d4close(d);
    }
    std::filesystem::remove(folder.path() / "small.tix");
    d = Open();
    EXPECT_EQ(i4open(d, folder.prefix() + "small"), nullptr);
    // A rebuild replaces a foreign file.
    folder.writeFile("small.tix", "this is some other program's index file");
    code4safety(cb, 0);
    ASSERT_NE(i4create(d, folder.prefix() + "SMALL", {kCodeTag}), nullptr);
    d4tagSelect(d, d4tag(d, "code"));
    EXPECT_EQ(Walk(d).size(), 2u);
    EXPECT_EQ(d4tag(d, "NOSUCH"), nullptr);
    EXPECT_EQ(code4errorCode(cb, 0), e4tagName);
}

// The customer table with its five catalogue tags, closed and opened again by name.
TEST_F(IndexTest, CustomerTableEndToEnd) {
    ASSERT_EQ(CreateTable(folder.prefix(), "customer",
                          {{"CODE", 'C', 6},
                           {"SEARCHKEY", 'C', 10},
                           {"NAME", 'C', 32},
                           {"HEADOFFICE", 'C', 6},
                           {"REPCODE", 'C', 3},
                           {"ADDR4", 'C', 10}}),
              0);
    Data4* d = Open("customer");
    auto customer = [](std::string code, std::string key, std::string name, std::string addr4) {
        code.resize(6, ' ');
        key.resize(10, ' ');
        name.resize(32, ' ');
        addr4.resize(10, ' ');
        return " " + code + key + name + "      " + "R1 " + addr4;
    };
    Append(d, customer("C00003", "SMITH", "Smith Framing", "2000"));
    Append(d, customer("C00001", "JONES", "Jones and Sons", "3000"));
    Append(d, customer("C00002", "SMITHERS", "Smithers Gallery", "2000"));
    d4close(d);

    d = Open("Customer");
    code4safety(cb, 0);
    const std::vector<TagInfo> tags = {{"CODE", "CODE", ".NOT.DELETED()", 0, 0},
                                       {"SEARCHKEY", "SEARCHKEY", ".NOT.DELETED()", 0, 0},
                                       {"HEADOFFICE", "HEADOFFICE", ".NOT.DELETED()", 0, 0},
                                       {"REPCODE", "REPCODE", ".NOT.DELETED()", 0, 0},
                                       {"POSTCODE", "ADDR4+CODE", ".NOT.DELETED()", 0, 0}};
    ASSERT_NE(i4create(d, folder.prefix() + "customer", tags), nullptr);
    code4close(cb);

    for (int autoOpen : {1, 0}) {
        SCOPED_TRACE(autoOpen);
        code4autoOpen(cb, autoOpen);
        d = Open("CUSTOMER");
        ASSERT_NE(d, nullptr);
        if (!autoOpen) {
            EXPECT_EQ(d4tag(d, "code"), nullptr) << "no index opened with the table";
            ASSERT_NE(i4open(d, folder.prefix() + "customer"), nullptr);
        }
        Tag4* code = d4tag(d, "code");
        Tag4* search = d4tag(d, "SearchKey");
        ASSERT_NE(code, nullptr);
        ASSERT_NE(search, nullptr);
        d4tagSelect(d, search);
        EXPECT_EQ(d4seek(d, "SMITH"), 0);
        EXPECT_EQ(d4recordLow(d).substr(17, 13), "Smith Framing");
        EXPECT_EQ(d4skip(d, 1), 0);
        EXPECT_EQ(d4recordLow(d).substr(1, 6), "C00002");
        d4tagSelect(d, code);
        EXPECT_EQ(d4seek(d, "C00001"), 0);
        EXPECT_EQ(d4recNoLow(d), 2);
        d4tagSelect(d, d4tag(d, "postcode"));
        EXPECT_EQ(d4seek(d, "2000"), 0);
        EXPECT_EQ(d4recordLow(d).substr(1, 6), "C00002") << "ADDR4 then CODE";
        code4close(cb);
    }
}

// Seek, delete, seek again until another code: the removal loop of the purges.
TEST_F(IndexTest, DeleteLoopRemovesOneCodeOnly) {
    Data4* d = WithCodes({"B", "A", "B", "C", "B", "A"});
    int deleted = 0;
    while (d4seek(d, "B") == 0 && deleted < 10) {
        ASSERT_EQ(d4delete(d), 0);
        ++deleted;
    }
    EXPECT_EQ(deleted, 3);
    auto rest = Walk(d);
    EXPECT_EQ(rest, (std::vector<std::pair<std::string, long>>{{"A     ", 2}, {"A     ", 6}, {"C     ", 4}}));
    // Deleted records are still there in record order.
    d4tagSelect(d, nullptr);
    EXPECT_EQ(d4go(d, 1), 0);
    EXPECT_EQ(d4recordLow(d)[0], '*');
}

// The position is a (key, record number) pair: deleting or re-keying the current record leaves
// the scan where that pair sorts.
TEST_F(IndexTest, ScanGoesOnAfterTheCurrentRecordChanges) {
    Data4* d = WithCodes({"A", "B", "C", "D", "E"});
    // Delete while skipping: every record visited once.
    std::vector<std::string> visited;
    for (int rc = d4top(d); rc == 0; rc = d4skip(d, 1)) {
        visited.push_back(Code(d));
        if (Code(d) == "B     " || Code(d) == "C     ") {
            ASSERT_EQ(d4delete(d), 0);
        }
    }
    EXPECT_EQ(visited, (std::vector<std::string>{"A     ", "B     ", "C     ", "D     ", "E     "}));

    // Write r, go r with a new key: the scan goes on after the new key.
    ASSERT_EQ(d4seek(d, "A"), 0);
    long r = d4recNoLow(d);
    d4recordLow(d) = SmallRecord("DD");
    ASSERT_EQ(d4writeVB(d, r), 0);
    ASSERT_EQ(d4go(d, r), 0);
    ASSERT_EQ(d4skip(d, 1), 0);
    EXPECT_EQ(Code(d), "E     ");
    EXPECT_EQ(d4skip(d, -2), 0);
    EXPECT_EQ(Code(d), "D     ");

    // The write alone leaves the handle on the record as written, its place along the tag that of
    // the new key; in record order on the number written, wherever it stood before.
    ASSERT_EQ(d4seek(d, "E"), 0);
    r = d4recNoLow(d);
    d4recordLow(d) = SmallRecord("AA");
    ASSERT_EQ(d4writeVB(d, r), 0);
    EXPECT_EQ(d4recNoLow(d), r);
    EXPECT_EQ(Code(d), "AA    ");
    ASSERT_EQ(d4skip(d, 1), 0);
    EXPECT_EQ(Code(d), "D     ");
    ASSERT_EQ(d4skip(d, -1), 0);
    EXPECT_EQ(Code(d), "AA    ");
    d4tagSelect(d, nullptr);
    ASSERT_EQ(d4go(d, 4), 0);
    d4recordLow(d) = SmallRecord("DD", "again");
    ASSERT_EQ(d4writeVB(d, 1), 0);
    EXPECT_EQ(d4recNoLow(d), 1);
    ASSERT_EQ(d4skip(d, 1), 0);
    EXPECT_EQ(d4recNoLow(d), 2);
    d4tagSelect(d, d4tag(d, "CODE"));

    // Reviving puts a record back into the tag.
    d4tagSelect(d, nullptr);
    d4go(d, 2);
    d4recordLow(d)[0] = ' ';
    d4writeVB(d, 2);
    d4tagSelect(d, d4tag(d, "CODE"));
    EXPECT_EQ(d4seek(d, "B"), 0);
    EXPECT_EQ(d4recNoLow(d), 2);
}

// Two handles appending in turn grow the index file far past what either mapped at first: each
// follows the pages the other added, and every tag ends up holding every record.
TEST_F(IndexTest, TwoHandlesGrowTheIndexPastTheirMappings) {
    const std::vector<TagInfo> wide = {
        {"CODE", "CODE", ""}, {"NAMECODE", "NAME+CODE+DATE", ""}, {"DATENAME", "DATE+NAME+CODE", ""}};
    Data4* a = Open();
    code4safety(cb, 0);
    ASSERT_NE(i4create(a, folder.prefix() + "small", wide), nullptr);
    Data4* b = Open();
    ASSERT_NE(b, nullptr);
    std::mt19937 rng(99);
    for (int i = 0; i < 24000; ++i) {
        std::string code = std::to_string(100000 + rng() % 900000);
        std::string name = "N" + std::to_string(rng() % 100000);
        std::string date = std::to_string(2010 + rng() % 80) + "0101";
        Append(i % 2 ? b : a, SmallRecord(code, name, date));
        if (HasFailure()) return;
    }
    EXPECT_GT(std::filesystem::file_size(folder.path() / "small.tix"), 2u << 20);
    code4close(cb);
    TableCheck check = CheckTable(folder.prefix() + "small");
    EXPECT_TRUE(check.ok()) << table_tests::JoinLines(check.dataProblems)
                            << table_tests::JoinLines(check.indexProblems);
}

// A reader tells from the change count alone whether another handle changed what the index holds.
TEST_F(IndexTest, TheChangeCountMovesWithEveryChangeTheIndexSees) {
    Data4* writer = WithCodes({"A", "B"});
    Data4* reader = Open();
    ASSERT_NE(reader, nullptr);
    long long seen = d4changeCount(reader);
    ASSERT_GE(seen, 0);
    auto moved = [&] {
        const long long now = d4changeCount(reader);
        const bool changed = now != seen;
        seen = now;
        return changed;
    };
    EXPECT_FALSE(moved());
    Append(writer, SmallRecord("C"));
    EXPECT_TRUE(moved()) << "an append";
    ASSERT_EQ(Write(writer, 1, SmallRecord("A", "renamed")), 0);
    EXPECT_FALSE(moved()) << "a field no tag keys";
    ASSERT_EQ(Write(writer, 1, SmallRecord("D")), 0);
    EXPECT_TRUE(moved()) << "a key rewritten";
    ASSERT_EQ(d4go(writer, 2), 0);
    ASSERT_EQ(d4delete(writer), 0);
    EXPECT_TRUE(moved()) << "a deletion";
    EXPECT_EQ(d4changeCount(nullptr), e4parameter);
}

// A reader's stamp stays while nothing writes and moves with every write: ours, a field no tag
// keys included, by the write counter; a peer's that moves no counter, by the file's time.
TEST_F(IndexTest, TheStampMovesWithEveryWrite) {
    Data4* writer = WithCodes({"A", "B"});
    Data4* reader = Open();
    ASSERT_NE(reader, nullptr);
    TableStamp seen;
    ASSERT_EQ(d4stamp(reader, seen), 0);
    auto moved = [&] {
        TableStamp now;
        EXPECT_EQ(d4stamp(reader, now), 0);
        const bool changed = !(now == seen);
        seen = now;
        return changed;
    };
    ASSERT_EQ(d4go(reader, 1), 0);
    EXPECT_FALSE(moved()) << "a read";
    ASSERT_EQ(Write(writer, 1, SmallRecord("A", "renamed")), 0);
    EXPECT_TRUE(moved()) << "a field no tag keys";
    Append(writer, SmallRecord("C"));
    EXPECT_TRUE(moved()) << "an append";

    // A peer's rewrite in place: the same size and counters, the file's time moved on.
    const struct timespec long_ago[2] = {{1, 0}, {1, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, writer->path.c_str(), long_ago, 0), 0);
    moved();
    const int fd = ::open(writer->path.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::pwrite(fd, "Z", 1, writer->headerLength + 1), 1);
    ::close(fd);
    EXPECT_TRUE(moved()) << "a peer's write";
    EXPECT_EQ(d4stamp(nullptr, seen), e4parameter);
}

TEST_F(IndexTest, PackRebuildsTheOpenIndex) {
    Data4* d = WithCodes({"C", "A", "B", "A"});
    d4seek(d, "A");
    d4delete(d);
    ASSERT_EQ(d4pack(d), 0);
    const std::vector<std::pair<std::string, long>> byCode = {{"A     ", 3}, {"B     ", 2}, {"C     ", 1}};
    EXPECT_EQ(Walk(d), byCode);
    // Building the index again on the same table keeps the selected tag's handle good.
    ASSERT_NE(i4create(d, folder.prefix() + "small", {kCodeTag}), nullptr);
    EXPECT_EQ(Walk(d), byCode);
    d4close(d);
    d = Open();
    d4tagSelect(d, d4tag(d, "CODE"));
    EXPECT_EQ(Walk(d).size(), 3u);
}

// Another process's updates and rebuilds show at once in an index this process holds open.
TEST_F(IndexTest, OtherProcessesIndexChangesShow) {
    Data4* d = WithCodes({"A", "C"});
    ASSERT_EQ(d4top(d), 0);
    Child writer([&] {
        Code4* c = code4initVB();
        Data4* t = d4open(c, folder.prefix() + "small");
        d4recordLow(t) = SmallRecord("B");
        if (d4append(t) != 0) return 1;
        d4recordLow(t) = SmallRecord("D");
        return d4writeVB(t, 1);
    });
    ASSERT_EQ(writer.wait(), 0);
    EXPECT_EQ(d4skip(d, 1), 0) << "from A, which moved to D";
    EXPECT_EQ(Code(d), "B     ");
    EXPECT_EQ(Walk(d),
              (std::vector<std::pair<std::string, long>>{{"B     ", 3}, {"C     ", 2}, {"D     ", 1}}));

    Child rebuilder([&] {
        Code4* c = code4initVB();
        code4safety(c, 0);
        Data4* t = d4open(c, folder.prefix() + "small");
        TagInfo byName{"NAME", "NAME+CODE", "", 0, 0};
        return i4create(t, folder.prefix() + "small", {kCodeTag, byName}) ? 0 : 1;
    });
    ASSERT_EQ(rebuilder.wait(), 0);
    EXPECT_EQ(Walk(d).size(), 3u);
    EXPECT_NE(d4tag(d, "NAME"), nullptr) << "the new file's tags";
    d4recordLow(d) = SmallRecord("E");
    ASSERT_EQ(d4append(d), 0);
    d4close(d);
    d = Open();
    d4tagSelect(d, d4tag(d, "name"));
    EXPECT_EQ(Walk(d).size(), 4u) << "this process's append went into the new file";
}

// Random appends, writes, deletes, revives and packs, checked against a model after each batch by
// full scans of every tag in both directions.
class IndexModelTest : public IndexTest {
  protected:
    const std::vector<TagInfo> tags = {
        {"CODE", "CODE", ".NOT.DELETED()", 0, 0},
        {"NAMEDATE", "NAME+DATE", ".NOT.DELETED()", 0, 0},
        {"PART", "SUBSTR(NAME, 2, 3)", ".NOT.DELETED()", 0, 0},
        {"EVERY", "CODE", "", 0, 0},
    };

    static std::string RandomRecord(std::mt19937& rng) {
        static const char* letters = "ABCD";
        auto pick = [&](int n) {
            std::string s;
            for (int i = 0; i < n; ++i)
                s.push_back(letters[rng() % 4]);
            return s;
        };
        std::string rec =
            SmallRecord(pick(1 + rng() % 3), pick(1 + rng() % 8), "2024010" + std::to_string(rng() % 10));
        if (rng() % 5 == 0) rec[0] = '*';
        return rec;
    }

    // Appends `n` random records; the records appended.
    std::vector<std::string> AppendRandom(Data4* d, std::mt19937& rng, int n) {
        std::vector<std::string> records;
        for (int i = 0; i < n && !HasFailure(); ++i) {
            records.push_back(RandomRecord(rng));
            Append(d, records.back());
        }
        return records;
    }

    // Applies `ops` random operations; `packs` allows packing (single process only).
    static void RandomOps(Data4* d, std::mt19937& rng, int ops, bool packs,
                          std::vector<std::string>* mirror) {
        for (int i = 0; i < ops; ++i) {
            long count = d4recCount(d);
            unsigned what = rng() % 100;
            if (count == 0 || what < 35) {
                std::string rec = RandomRecord(rng);
                d4appendStart(d, 0);
                d4recordLow(d) = rec;
                ASSERT_EQ(d4append(d), 0);
                if (mirror) mirror->push_back(rec);
            } else if (what < 70) {
                long r = 1 + static_cast<long>(rng() % count);
                std::string rec = RandomRecord(rng);
                d4recordLow(d) = rec;
                ASSERT_EQ(d4writeVB(d, r), 0);
                if (mirror) (*mirror)[r - 1] = rec;
            } else if (what < 85) {
                long r = 1 + static_cast<long>(rng() % count);
                ASSERT_EQ(d4go(d, r), 0);
                ASSERT_EQ(d4delete(d), 0);
                if (mirror) (*mirror)[r - 1][0] = '*';
            } else if (what < 99 || !packs) {
                long r = 1 + static_cast<long>(rng() % count);
                ASSERT_EQ(d4go(d, r), 0);
                d4recordLow(d)[0] = ' ';
                ASSERT_EQ(d4writeVB(d, r), 0);
                if (mirror) (*mirror)[r - 1][0] = ' ';
            } else {
                ASSERT_EQ(d4pack(d), 0);
                if (mirror) std::erase_if(*mirror, [](const std::string& rec) { return rec[0] == '*'; });
            }
        }
    }

    // Every tag scanned forward and back equals the entries the records give.
    void CheckTags(Data4* d, const std::vector<std::string>& records) { CheckTags(d, records, tags); }
    void CheckTags(Data4* d, const std::vector<std::string>& records, const std::vector<TagInfo>& which) {
        for (const TagInfo& info : which) {
            SCOPED_TRACE(info.name);
            std::vector<KeyPiece> pieces;
            ASSERT_TRUE(ParseKeyExpression(info.expression, d->fields, pieces));
            std::vector<std::pair<std::string, long>> model;
            for (size_t i = 0; i < records.size(); ++i)
                if (info.filter.empty() || records[i][0] != '*')
                    model.push_back({BuildKey(pieces, records[i]), static_cast<long>(i + 1)});
            std::sort(model.begin(), model.end());

            ASSERT_EQ(d4tagSelect(d, d4tag(d, info.name)), 0);
            std::vector<std::pair<std::string, long>> forward, backward;
            for (int rc = d4top(d); rc == 0; rc = d4skip(d, 1))
                forward.push_back({BuildKey(pieces, d4recordLow(d)), d4recNoLow(d)});
            int rc = d4bottom(d);
            for (; rc == 0; rc = d4skip(d, -1))
                backward.push_back({BuildKey(pieces, d4recordLow(d)), d4recNoLow(d)});
            std::reverse(backward.begin(), backward.end());
            EXPECT_EQ(forward, model);
            EXPECT_EQ(backward, model);
            for (size_t i = 0; i < std::min(forward.size(), model.size()); ++i)
                if (forward[i] != model[i]) {
                    ADD_FAILURE() << "first difference at " << i << ": " << forward[i].first
                                  << forward[i].second << " vs " << model[i].first << model[i].second
                                  << " sizes " << forward.size() << " " << model.size();
                    break;
                }
            EXPECT_EQ(rc, model.empty() ? r4eof : r4bof);
        }
        d4tagSelect(d, nullptr);
    }

    std::vector<std::string> RecordsOnDisk(Data4* d) {
        d4tagSelect(d, nullptr);
        return Scan(d);
    }
};

TEST_F(IndexModelTest, RandomOperationsMatchTheModel) {
    Data4* d = Open();
    code4safety(cb, 0);
    ASSERT_NE(i4create(d, folder.prefix() + "small", tags), nullptr);
    std::mt19937 rng(12345);
    std::vector<std::string> mirror;
    for (int batch = 0; batch < 20; ++batch) {
        SCOPED_TRACE(batch);
        RandomOps(d, rng, 500, true, &mirror);
        ASSERT_EQ(RecordsOnDisk(d), mirror);
        CheckTags(d, mirror);
        if (HasFatalFailure() || HasFailure()) return;
    }
    // The same entries after a rebuild from scratch.
    ASSERT_NE(i4create(d, folder.prefix() + "small", tags), nullptr);
    CheckTags(d, mirror);
}

// A build sorts its keys 16 bytes at a time and small runs by insertion: keys shorter than 8, of
// exactly 16, and longer, with long runs that share their first 8 and first 16 bytes, bytes above
// 0x7F, equal keys, and deleted records left out or kept by the filter.
TEST_F(IndexModelTest, ABuildOrdersKeysThatShareTheirFirstBytes) {
    const std::vector<TagInfo> built = {
        {"CODE", "CODE", ".NOT.DELETED()", 0, 0},          {"NAMECODE", "NAME+CODE", "", 0, 0},
        {"NAMEDATE", "NAME+DATE", ".NOT.DELETED()", 0, 0}, {"WIDE", "DATE+NAME+CODE", "", 0, 0},
        {"PART", "SUBSTR(NAME, 2, 3)", "", 0, 0},
    };
    std::mt19937 rng(99);
    const char* names[] = {"SMITH", "SMITHERS", "SMITHSON", "SMITHSONIA", "\xE9LAN", "A", ""};
    // A byte 0xFF (octal, so that the digits after it are not taken into the escape), then 2024.
    const char* dates[] = {"20240101", "20240102", "20231231", "\3772024"};
    std::vector<std::string> records;
    for (int i = 0; i < 4000; ++i) {
        std::string code(1 + rng() % 2, ' ');
        for (char& c : code)
            c = "AB\xC0"[rng() % 3];
        std::string rec = SmallRecord(code, names[rng() % 7], dates[rng() % 4]);
        if (rng() % 5 == 0) rec[0] = '*';
        records.push_back(rec);
    }
    // A run too short for a radix sort that differs only past its first 8 bytes.
    for (int i = 0; i < 20; ++i)
        records.push_back(
            SmallRecord("Q", std::string("QUARTERM") + char('A' + rng() % 26) + char('A' + rng() % 26),
                        dates[rng() % 4]));
    // Runs of every length around the insertion sort's limit, in record order and against it.
    for (int run = 30; run < 36; ++run)
        for (int i = 0; i < run; ++i)
            records.push_back(
                SmallRecord(i % 2 ? "Z" : "Y", "SMITHSONIA", std::string("2024010") + char('0' + run % 10)));
    Data4* d = Open();
    for (const std::string& rec : records)
        Append(d, rec);
    code4safety(cb, 0);
    ASSERT_NE(i4create(d, folder.prefix() + "small", built), nullptr);
    CheckTags(d, records, built);
}

// A table read in several pieces, each shared between two threads, into an index big enough to be
// sent to the disk while it is written: every tag holds each record once, equal keys in record
// order, also where a piece or a thread's share of it ends among equal keys.
TEST_F(IndexModelTest, ABigBuildSharesItsWorkAndKeepsRecordOrder) {
    std::mt19937 rng(7);
    Data4* d = Open();
    const std::vector<std::string> records = AppendRandom(d, rng, 120000);
    if (HasFailure()) return;
    ASSERT_GT(std::filesystem::file_size(folder.path() / "small.dbf"), 3u << 20);
    code4safety(cb, 0);
    ASSERT_NE(i4create(d, folder.prefix() + "small", tags), nullptr);
    EXPECT_GT(std::filesystem::file_size(folder.path() / "small.tix"), 4u << 20);
    CheckTags(d, records);
}

// A record whose flag byte is the end mark ends what a build reads, wherever it lies: in the share
// of a piece either thread takes, or in a later piece. The tags hold the records before it.
TEST_F(IndexModelTest, ABuildEndsAtAnEndMarkInEitherThreadsShare) {
    std::mt19937 rng(9);
    Data4* d = Open();
    const std::vector<std::string> records = AppendRandom(d, rng, 40000);
    if (HasFailure()) return;
    d4close(d);
    const std::string clean = folder.readFile("small.dbf");
    const size_t header = clean.size() - 1 - records.size() * records.front().size();
    code4safety(cb, 0);
    // A piece is 31,775 records of 33 bytes: its halves part at 15,887.
    for (size_t mark : {5000u, 20000u, 35000u}) {
        SCOPED_TRACE(mark);
        std::string marked = clean;
        marked[header + (mark - 1) * records.front().size()] = 0x1A;
        folder.writeFile("small.dbf", marked);
        d = Open();
        ASSERT_NE(d, nullptr);
        ASSERT_NE(i4create(d, folder.prefix() + "small", tags), nullptr);
        CheckTags(d, std::vector<std::string>(records.begin(), records.begin() + static_cast<long>(mark) - 1));
        d4close(d);
    }
}

// A build that cannot read one of its table's pieces, whichever thread reads it, fails and leaves
// the index file as it was.
TEST_F(IndexModelTest, ABuildThatCannotReadAPieceFailsAndLeavesTheIndexAsItWas) {
    std::mt19937 rng(11);
    Data4* d = Open();
    const std::vector<std::string> records = AppendRandom(d, rng, 100000);
    if (HasFailure()) return;
    code4safety(cb, 0);
    ASSERT_NE(i4create(d, folder.prefix() + "small", tags), nullptr);
    const std::string before = folder.readFile("small.tix");
    // Pieces of 31,775 records of 33 bytes: the third and fourth cannot be read.
    static off_t failFrom;
    failFrom = static_cast<off_t>(d->headerLength) +
               off_t(2) * 31775 * static_cast<off_t>(records.front().size());
    FileOps ops = DefaultFileOps();
    ops.pread = [](int fd, void* b, size_t n, off_t at) -> ssize_t {
        if (n > 100000 && at >= failFrom) {
            errno = EIO;
            return -1;
        }
        return DefaultFileOps().pread(fd, b, n, at);
    };
    SetFileOps(ops);
    EXPECT_EQ(i4create(d, folder.prefix() + "small", tags), nullptr);
    SetFileOps(DefaultFileOps());
    EXPECT_EQ(folder.readFile("small.tix"), before);
    CheckTags(d, records);
}

// A build whose own thread throws (a tree's memory it cannot have) fails and leaves the index as it
// was with no file of its own, and the second thread, waiting for a sort area that thread would have
// given back, ends too: the build neither hangs nor lets the throw past the table layer.
TEST_F(IndexModelTest, AThrowOnTheBuildingThreadFailsTheBuildAndEndsItsHelper) {
    std::mt19937 rng(5);
    Data4* d = Open();
    const std::vector<std::string> records = AppendRandom(d, rng, 30000);
    if (HasFailure()) return;
    code4safety(cb, 0);
    ASSERT_NE(i4create(d, folder.prefix() + "small", tags), nullptr);
    const std::string before = folder.readFile("small.tix");
    // Ten tags of 300 KB each: the first write of the new file's pages (1 MB gathered) comes while
    // the fourth tree is written, the second thread waiting for room to sort the seventh.
    std::vector<TagInfo> many;
    for (int i = 0; i < 10; ++i)
        many.push_back({"CODE" + std::to_string(i), "CODE", ".NOT.DELETED()", 0, 0});
    FileOps ops = DefaultFileOps();
    ops.pwrite = [](int fd, const void* b, size_t n, off_t at) -> ssize_t {
        if (n >= 64 * 1024) throw std::bad_alloc();
        return DefaultFileOps().pwrite(fd, b, n, at);
    };
    SetFileOps(ops);
    EXPECT_EQ(i4create(d, folder.prefix() + "small", many), nullptr);
    SetFileOps(DefaultFileOps());
    EXPECT_EQ(folder.readFile("small.tix"), before);
    std::vector<std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(folder.path()))
        files.push_back(e.path().filename().string());
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"small.dbf", "small.tix"}));
    CheckTags(d, records);
}

// A key led by a field of up to 12 bytes is first sorted by that field alone, which is enough where
// the rest follows the records' order and not where it does not: both come out in key order, equal
// keys in record order. Leading fields of one byte, of 6 and of 10 (past the first 8 bytes), their
// values differing in their first, sixth and tenth bytes.
TEST_F(IndexModelTest, AKeyLedByAShortFieldIsInOrderWhetherItsRestFollowsTheRecordsOrNot) {
    const std::vector<TagInfo> led = {
        {"LED", "LEFT(NAME,1)+DATE", ""}, {"LED6", "LEFT(NAME,6)+DATE", ""}, {"LED10", "NAME+DATE", ""}};
    const char* names[] = {"A", "B", "SMITH", "SMITHS", "SMITHSONIA", "SMITHSONIB", "\xE9LAN"};
    code4safety(cb, 0);
    for (bool datesGrow : {true, false}) {
        SCOPED_TRACE(datesGrow ? "dates growing with the records" : "dates at random");
        fs::remove(folder.path() / "small.dbf");
        ASSERT_EQ(CreateTable(folder.prefix(), "small", table_tests::SmallFields()), 0);
        Data4* d = Open();
        std::mt19937 rng(5);
        std::vector<std::string> records;
        for (int i = 0; i < 3000; ++i) {
            const int day = datesGrow ? i / 10 : static_cast<int>(rng() % 300);
            const std::string date = "2024" + std::to_string(1000 + day / 28 * 100 + day % 28 + 1).substr(0, 4);
            records.push_back(SmallRecord("C" + std::to_string(i), names[rng() % 7], date));
            Append(d, records.back());
        }
        ASSERT_NE(i4create(d, folder.prefix() + "small", led), nullptr);
        CheckTags(d, records, led);
        d4close(d);
    }
}

// The scheduled run's pack and build in one: a table with nothing to drop is read once and stays
// the file it was, one with a record to drop is packed as d4pack packs it; either way the file
// comes out byte for byte as after d4pack and a build, and every tag as the model's.
TEST_F(IndexModelTest, APackLeftBehindLeavesWhatAPackAndABuildLeave) {
    code4safety(cb, 0);
    code4accessMode(cb, 1);
    std::mt19937 rng(11);
    const fs::path data = folder.path() / "small.dbf", copy = folder.path() / "packed.dbf";
    for (bool toDrop : {false, true}) {
        SCOPED_TRACE(toDrop ? "a record to drop" : "nothing to drop");
        fs::remove(data);
        fs::remove(folder.path() / "small.tix");
        ASSERT_EQ(CreateTable(folder.prefix(), "small", table_tests::SmallFields()), 0);
        code4autoOpen(cb, 1);
        Data4* d = Open();
        std::vector<std::string> kept;
        // More than one piece of a build's reading.
        for (int i = 0; i < 70000; ++i) {
            std::string rec = RandomRecord(rng);
            if (!toDrop) rec[0] = ' ';
            Append(d, rec);
            if (rec[0] != '*') kept.push_back(rec);
        }
        ASSERT_NE(i4create(d, folder.prefix() + "small", tags), nullptr);
        d4close(d);
        // What d4pack and a build leave, on a copy.
        fs::copy_file(data, copy, fs::copy_options::overwrite_existing);
        fs::copy_file(folder.path() / "small.tix", folder.path() / "packed.tix", fs::copy_options::overwrite_existing);
        code4autoOpen(cb, 0);
        Data4* reference = Open("packed");
        const IoCallCounts before = IoCalls();
        ASSERT_EQ(d4pack(reference), 0);
        ASSERT_NE(i4create(reference, folder.prefix() + "packed", tags), nullptr);
        const uint64_t referenceReads = (IoCalls() - before).pread;
        d4close(reference);

        const auto inode = [&] {
            struct stat st {};
            return ::stat(data.c_str(), &st) == 0 ? st.st_ino : 0;
        };
        const ino_t was = inode();
        d = Open();
        int told = -1;
        const IoCallCounts start = IoCalls();
        {
            IndexBuildsBehind behind;
            EXPECT_EQ(i4packCreateAndClose(d, folder.prefix() + "small", tags, [&](int rc) { told = rc; }), 0);
        }
        const uint64_t reads = (IoCalls() - start).pread;
        EXPECT_EQ(told, 0);
        if (!toDrop) {
            EXPECT_EQ(inode(), was) << "packed where it lies";
            EXPECT_LT(reads, referenceReads) << "the records read once, not for the pack and again";
        }
        std::ifstream a(data, std::ios::binary), b(copy, std::ios::binary);
        EXPECT_TRUE(std::equal(std::istreambuf_iterator<char>(a), {}, std::istreambuf_iterator<char>(b)))
            << "the data file as d4pack leaves it";
        code4autoOpen(cb, 1);
        d = Open();
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d4recCount(d), static_cast<long>(kept.size()));
        CheckTags(d, kept);
        d4close(d);
        const TableCheck check = CheckTable(folder.prefix() + "small");
        EXPECT_TRUE(check.ok()) << table_tests::JoinLines(check.indexProblems) << table_tests::JoinLines(check.dataProblems);
    }
}

TEST_F(IndexModelTest, TwoProcessesKeepTheIndexWhole) {
    Data4* d = Open();
    code4safety(cb, 0);
    ASSERT_NE(i4create(d, folder.prefix() + "small", tags), nullptr);
    table_tests::Signal start;
    Child other([&] {
        Code4* c = code4initVB();
        Data4* t = d4open(c, folder.prefix() + "small");
        std::mt19937 rng(777);
        start.waitFor();
        RandomOps(t, rng, 5000, false, nullptr);
        return ::testing::Test::HasFailure() ? 1 : 0;
    });
    start.raise();
    std::mt19937 rng(4242);
    RandomOps(d, rng, 5000, false, nullptr);
    ASSERT_EQ(other.wait(), 0);
    CheckTags(d, RecordsOnDisk(d));
}

// Under IndexBuildsBehind a build's last sync is made meanwhile and its rename into place waits for
// a later build, or for the scope's end: until then the old index stays in place and the table is
// held against every other desk; each build is finished in turn and tells its result.
TEST_F(IndexTest, ABuildLeftBehindHoldsItsTableUntilItIsFinished) {
    ASSERT_EQ(CreateTable(folder.prefix(), "second", table_tests::SmallFields()), 0);
    code4safety(cb, 0);
    Data4* first = Open();
    Append(first, SmallRecord("000200"));
    Append(first, SmallRecord("000100"));
    ASSERT_NE(i4create(first, folder.prefix() + "small", {kCodeTag}), nullptr);
    // Opened without its index, as the maintenance runs open a table.
    d4close(first);
    code4autoOpen(cb, 0);
    first = Open();
    Data4* second = Open("second");
    Append(second, SmallRecord("000300"));
    Append(second, SmallRecord("000050"));
    auto inode = [&](const std::string& file) {
        struct stat st {};
        return ::stat((folder.path() / file).c_str(), &st) == 0 ? st.st_ino : 0;
    };
    // Whether another desk finds the table held: it cannot take even a reading lock.
    auto held = [&](const std::string& name) {
        Child desk([&] {
            const int fd = ::open((folder.path() / (name + ".dbf")).c_str(), O_RDWR);
            return fd >= 0 && LockByte(fd, kDataLock, false, false) ? 0 : 1;
        });
        return desk.wait() == 1;
    };
    const ino_t oldIndex = inode("small.tix");
    const std::vector<TagInfo> tags = {kCodeTag, {"NAME", "NAME+CODE", ""}};
    // The builds' syncs are held back until the test lets them go, so that both wait.
    static std::atomic<bool> syncsGo{false};
    FileOps slowSyncs = DefaultFileOps();
    slowSyncs.fsync = [](int fd) {
        while (!syncsGo)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return DefaultFileOps().fsync(fd);
    };
    SetFileOps(slowSyncs);
    std::vector<std::string> finished;
    {
        IndexBuildsBehind behind;
        ASSERT_EQ(i4createAndClose(first, folder.prefix() + "small", tags,
                                   [&](int rc) { finished.push_back("small " + std::to_string(rc)); }),
                  0);
        EXPECT_TRUE(finished.empty());
        EXPECT_EQ(inode("small.tix"), oldIndex) << "not in place before it is synced";
        EXPECT_TRUE(held("small"));
        ASSERT_EQ(i4createAndClose(second, folder.prefix() + "second", tags,
                                   [&](int rc) { finished.push_back("second " + std::to_string(rc)); }),
                  0);
        EXPECT_TRUE(finished.empty());
        EXPECT_EQ(inode("small.tix"), oldIndex);
        EXPECT_TRUE(held("small"));
        EXPECT_TRUE(held("second"));
        EXPECT_EQ(inode("second.tix"), 0u);
        syncsGo = true;
    }
    SetFileOps(DefaultFileOps());
    EXPECT_EQ(finished, (std::vector<std::string>{"small 0", "second 0"}));
    EXPECT_NE(inode("small.tix"), oldIndex);
    EXPECT_FALSE(held("small"));
    EXPECT_FALSE(held("second"));
    for (const auto& [name, walk] : std::vector<std::pair<std::string, std::vector<std::pair<std::string, long>>>>{
             {"small", {{"000100", 2}, {"000200", 1}}}, {"second", {{"000050", 2}, {"000300", 1}}}}) {
        Data4* d = Open(name);
        ASSERT_NE(i4open(d, folder.prefix() + name), nullptr) << name;
        d4tagSelect(d, d4tag(d, "CODE"));
        EXPECT_EQ(Walk(d), walk) << name;
        const TableCheck check = CheckTable(folder.prefix() + name);
        EXPECT_TRUE(check.ok()) << table_tests::JoinLines(check.indexProblems);
    }
    for (const auto& e : std::filesystem::directory_iterator(folder.path()))
        EXPECT_NE(e.path().extension(), ".tmp") << e.path();
}

// Keys are copied in a few loads and stores by their length: every length copies exactly its bytes.
TEST(KeyBytes, EveryLengthCopiesExactlyItsBytes) {
    std::string from(64, ' ');
    for (size_t i = 0; i < from.size(); ++i)
        from[i] = static_cast<char>('A' + i % 26);
    for (size_t n = 0; n <= 40; ++n) {
        std::string to(48, '.');
        CopyKeyBytes(to.data() + 1, from.data() + 3, n);
        EXPECT_EQ(to, "." + from.substr(3, n) + std::string(47 - n, '.')) << n;
    }
}

} // namespace
