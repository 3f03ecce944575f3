#include <filesystem>
#include <functional>

#include "platform/table/sharing.h"
#include "platform/table/table_check.h"
#include "table_fixture.h"

using namespace table;
using table_tests::SmallRecord;

namespace {

const TagInfo kCodeTag{"CODE", "CODE", ".NOT.DELETED()", 0, 0};
constexpr size_t kHeader = 161, kWidth = 33, kPage = 4096;

bool Mentions(const std::vector<std::string>& problems, const std::string& text) {
    for (const std::string& p : problems)
        if (p.find(text) != std::string::npos) return true;
    return false;
}

class TableCheckTest : public table_tests::TableTest {
  protected:
    // Records A, B, C with an index on CODE; the table closed again.
    void MakeSound() {
        Data4* d = Open();
        for (const char* code : {"A", "B", "C"})
            Append(d, SmallRecord(code));
        code4safety(cb, 0);
        ASSERT_NE(i4create(d, folder.prefix() + "small", {kCodeTag}), nullptr);
        d4close(d);
    }
    TableCheck Check() { return CheckTable(folder.prefix() + "small"); }
};

TEST_F(TableCheckTest, FindsEachKindOfDamage) {
    struct Case {
        const char* what;
        const char* file;
        std::function<void(std::string&)> damage;
        bool inIndex;
        std::string expected;
    };
    const Case cases[] = {
        {"count beyond the file", "small.dbf", [](std::string& f) { f[4] = 4; }, false,
         "the header counts 4 records, the file holds 3"},
        {"no end mark", "small.dbf", [](std::string& f) { f.pop_back(); }, false,
         "no end mark after record 3"},
        {"bytes after the end mark", "small.dbf", [](std::string& f) { f += "xyz"; }, false,
         "3 bytes follow the end mark"},
        {"deletion flag", "small.dbf", [](std::string& f) { f[kHeader] = 'X'; }, false,
         "record 1 has the deletion flag 0x58"},
        {"deleted record in the tag", "small.dbf", [](std::string& f) { f[kHeader + kWidth] = '*'; }, true,
         "an entry for record 2, which is deleted"},
        {"key changed behind the index", "small.dbf", [](std::string& f) { f[kHeader + kWidth + 1] = 'Z'; },
         true, "record 2 is under key \"B     \", not its current key"},
        {"record missing from the tag", "small.dbf",
         [](std::string& f) {
             f[4] = 4;
             f.insert(f.size() - 1, SmallRecord("D"));
         },
         true, "record 4 is missing (key \"D     \")"},
        {"entry for no record", "small.dbf",
         [](std::string& f) {
             f[4] = 2;
             f.resize(kHeader + 2 * kWidth);
             f.push_back(0x1A);
         },
         true, "an entry for record 3, which does not exist"},
        {"entries out of order", "small.tix",
         [](std::string& f) {
             for (size_t i = 0; i < 10; ++i)
                 std::swap(f[kPage + 8 + i], f[kPage + 8 + 10 + i]);
         },
         true, "not in (key, record number) order"},
        {"definition unreadable", "small.tix", [](std::string& f) { f[64 + 12] = 'Q'; }, true,
         "(CODE): the definition \"QODE\" does not fit the table"},
        {"root outside the file", "small.tix", [](std::string& f) { f[64 + 12 + 160 + 60 + 4] = 99; }, true,
         "page 99 is outside the file"},
    };
    MakeSound();
    ASSERT_TRUE(Check().ok()) << table_tests::JoinLines(Check().dataProblems)
                              << table_tests::JoinLines(Check().indexProblems);
    const std::string dbf = folder.readFile("small.dbf"), tix = folder.readFile("small.tix");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        folder.writeFile("small.dbf", dbf);
        folder.writeFile("small.tix", tix);
        std::string bytes = folder.readFile(c.file);
        c.damage(bytes);
        folder.writeFile(c.file, bytes);
        TableCheck check = Check();
        const auto& where = c.inIndex ? check.indexProblems : check.dataProblems;
        EXPECT_TRUE(Mentions(where, c.expected))
            << table_tests::JoinLines(check.dataProblems) << table_tests::JoinLines(check.indexProblems);
        if (!c.inIndex) continue;
        EXPECT_TRUE(check.dataProblems.empty()) << table_tests::JoinLines(check.dataProblems);
        // Damage confined to the index goes with a rebuild.
        code4autoOpen(cb, 0);
        Data4* d = Open();
        ASSERT_NE(i4create(d, folder.prefix() + "small", {kCodeTag}), nullptr);
        d4close(d);
        check = Check();
        EXPECT_TRUE(check.ok()) << table_tests::JoinLines(check.dataProblems)
                                << table_tests::JoinLines(check.indexProblems);
    }
}

// A damaged tag whose entries lead back to its start (out of order, for records that are gone):
// a walk along it stops with an error after a few steps instead of going round for ever, forward
// and back.
TEST_F(TableCheckTest, AWalkAlongADamagedTagEnds) {
    MakeSound();
    std::string tix = folder.readFile("small.tix");
    auto entry = [](const std::string& key, unsigned char recNo) {
        std::string e = key;
        e.resize(6, ' ');
        return e + std::string("\0\0\0", 3) + static_cast<char>(recNo);
    };
    // The root leaf of the one tag: A, B, then two entries of records the table does not hold and
    // one of all zero bytes, which sorts before everything.
    const std::string leaf = entry("A", 1) + entry("B", 2) + entry("X", 99) + entry("Y", 98) + std::string(10, '\0');
    ASSERT_EQ(tix[kPage], 1) << "page 1 is the leaf";
    tix[kPage + 2] = 5;
    tix.replace(kPage + 8, leaf.size(), leaf);
    folder.writeFile("small.tix", tix);

    Data4* d = Open();
    ASSERT_NE(d, nullptr);
    d4tagSelect(d, d4tag(d, "CODE"));
    int steps = 0, rc = d4top(d);
    for (; rc == r4success && steps < 50; ++steps)
        rc = d4skip(d, 1);
    EXPECT_LT(steps, 10) << "the walk went round";
    // The walk meets the damage, the tag is made again from the records and the walk ends at the end.
    EXPECT_EQ(rc, r4eof);
    EXPECT_EQ(steps, 3);
    EXPECT_NE(folder.readFile(kRepairLogName).find("small: index rebuilt: the index file is damaged"),
              std::string::npos);
    steps = 0;
    for (rc = d4bottom(d); rc == r4success && steps < 50; ++steps)
        rc = d4skip(d, -1);
    EXPECT_LT(steps, 10) << "the walk back went round";
    d4close(d);
}

TEST_F(TableCheckTest, DeepTreeAndTableWithoutIndex) {
    Data4* d = Open();
    EXPECT_TRUE(Check().ok()) << "an empty table without an index";
    code4safety(cb, 0);
    ASSERT_NE(i4create(d, folder.prefix() + "small", {kCodeTag, {"NAME", "NAME+CODE", ""}}), nullptr);
    // Enough records, in descending order and with deletions, for splits at two levels.
    for (int i = 60000; i > 0; --i) {
        Append(d, SmallRecord(std::to_string(i), std::to_string(i % 97)));
        if (i % 7 == 0) d4delete(d);
    }
    d4close(d);
    TableCheck check = Check();
    EXPECT_TRUE(check.ok()) << table_tests::JoinLines(check.dataProblems)
                            << table_tests::JoinLines(check.indexProblems);
    EXPECT_GT(std::filesystem::file_size(folder.path() / "small.tix"), 400 * kPage);
}

// Each numeric field of a live record must read as a number: the check names the record and the
// field of each that does not, and changes nothing. NAME stands for a character field holding a
// number as text, which the caller names.
TEST_F(TableCheckTest, NamesEveryNumericFieldThatHoldsNoNumber) {
    struct Case {
        const char* amount;
        bool number;
    } cases[] = {
        {"  229.60", true}, {"  -12.00", true}, {"        ", true}, {"229.60  ", true}, {"      +5", true},
        {"     12.", true}, {"  2X9.60", false}, {" 1 234.0", false}, {"  12.3.4", false}, {"       -", false},
        {"       .", false}, {"   12-00", false}, {"  \0\0.000", false},
    };
    Data4* d = Open();
    for (const Case& c : cases) {
        std::string rec = SmallRecord("A");
        rec.replace(17, 8, std::string(c.amount, 8));
        Append(d, rec);
    }
    // Deleted, it is no longer read: what it holds is no problem.
    std::string gone = SmallRecord("Z");
    gone.replace(17, 8, "  9Q9.00");
    Append(d, gone);
    ASSERT_EQ(d4delete(d), 0);
    // A character field named as one holding a number.
    Append(d, SmallRecord("B", "12.50"));
    Append(d, SmallRecord("C", "twelve"));
    d4close(d);
    const std::string bytes = folder.readFile("small.dbf");

    TableCheck check = CheckTable(folder.prefix() + "small", {"name"});
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].amount);
        const std::string named = "record " + std::to_string(i + 1) + ", field AMOUNT (8 wide): ";
        EXPECT_EQ(Mentions(check.dataProblems, named), !cases[i].number) << table_tests::JoinLines(check.dataProblems);
    }
    EXPECT_TRUE(Mentions(check.dataProblems, "record 7, field AMOUNT (8 wide): \"  2X9.60\" is not a number"));
    EXPECT_TRUE(Mentions(check.dataProblems, "record 13, field AMOUNT (8 wide): \"  ??.000\" is not a number"))
        << table_tests::JoinLines(check.dataProblems);
    EXPECT_TRUE(Mentions(check.dataProblems, "record 16, field NAME (10 wide): \"twelve    \" is not a number"));
    EXPECT_EQ(check.dataProblems.size(), 8u) << table_tests::JoinLines(check.dataProblems);
    // Unnamed, a character field holds what it likes.
    EXPECT_EQ(CheckTable(folder.prefix() + "small").dataProblems.size(), 7u);
    EXPECT_EQ(folder.readFile("small.dbf"), bytes);
}

TEST_F(TableCheckTest, MissingTableIsAProblem) {
    TableCheck check = CheckTable(folder.prefix() + "nosuch");
    EXPECT_TRUE(Mentions(check.dataProblems, "cannot be opened"));
}

} // namespace

namespace {

// A writer killed between writing a record and counting it: the next open counts the record, so
// the header again says what the file holds, and the index takes it in.
TEST_F(TableCheckTest, OpenCountsAnUncountedRecord) {
    MakeSound();
    std::string bytes = folder.readFile("small.dbf");
    bytes.pop_back();
    folder.writeFile("small.dbf", bytes + SmallRecord("D") + "\x1A");
    EXPECT_FALSE(Check().ok());
    EXPECT_EQ(Check().dataRepairOnOpen, "the next open raises the count to 4");
    Data4* d = Open();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d4recCount(d), 4);
    d4close(d);
    TableCheck check = Check();
    EXPECT_TRUE(check.ok()) << table_tests::JoinLines(check.dataProblems)
                            << table_tests::JoinLines(check.indexProblems);
    // The records as they were, the fourth counted.
    const std::string now = folder.readFile("small.dbf");
    EXPECT_EQ(now[4], 4);
    EXPECT_EQ(now.substr(kHeader), bytes.substr(kHeader) + SmallRecord("D") + "\x1A");
}

} // namespace

namespace {

// Packing deny-write puts a new file in place of the old: it keeps the old file's access rights
// and leaves no temporary file behind.
TEST_F(TableCheckTest, DenyWritePackReplacesTheFile) {
    MakeSound();
    Data4* d = Open();
    ASSERT_EQ(d4go(d, 2), 0);
    ASSERT_EQ(d4delete(d), 0);
    d4close(d);
    std::filesystem::permissions(folder.path() / "small.dbf", std::filesystem::perms(0640));
    code4accessMode(cb, 1);
    d = Open();
    ASSERT_EQ(d4pack(d), 0);
    EXPECT_EQ(Scan(d), (std::vector<std::string>{SmallRecord("A"), SmallRecord("C")}));
    d4close(d);
    EXPECT_EQ(std::filesystem::status(folder.path() / "small.dbf").permissions(),
              std::filesystem::perms(0640));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 2)
        << "small.dbf, small.tix";
    TableCheck check = Check();
    EXPECT_TRUE(check.ok()) << table_tests::JoinLines(check.dataProblems)
                            << table_tests::JoinLines(check.indexProblems);
}

} // namespace

namespace {

// A header whose length disagrees with its field list: the records are read from where the field
// list ends, every one of them kept where it is, and the header mended and logged; or the table is
// refused with its cause. The check names either before the open.
TEST_F(TableCheckTest, AHeaderLengthThatDisagreesWithTheFieldListCutsNoRecord) {
    MakeSound();
    const std::string sound = folder.readFile("small.dbf");
    const std::string soundIndex = folder.readFile("small.tix");
    auto withLength = [](std::string bytes, size_t length) {
        bytes[8] = static_cast<char>(length & 0xFF);
        bytes[9] = static_cast<char>(length >> 8);
        return bytes;
    };
    struct Case {
        const char* what;
        size_t stated;
    };
    const Case mended[] = {
        {"one byte short", kHeader - 1},
        {"one byte long", kHeader + 1},
        {"the file's length", sound.size()},
        {"below the field list", 40},
        {"beyond the file", sound.size() + 100},
    };
    const std::string log = (folder.path() / "TableRepair.log").string();
    for (const Case& c : mended) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(log);
        folder.writeFile("small.dbf", withLength(sound, c.stated));
        folder.writeFile("small.tix", soundIndex);
        const std::string stated = std::to_string(c.stated);
        TableCheck before = Check();
        EXPECT_TRUE(Mentions(before.dataProblems, "the header gives its length as " + stated + " bytes, its field list 161"))
            << table_tests::JoinLines(before.dataProblems);
        EXPECT_EQ(before.dataRepairOnOpen, "the next open reads the records from byte 161 on and writes 161 into the header");
        EXPECT_TRUE(before.indexProblems.empty()) << table_tests::JoinLines(before.indexProblems);

        Data4* d = Open();
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d4recCount(d), 3);
        const char* codes[] = {"A", "B", "C"};
        for (long r = 1; r <= 3; ++r) {
            ASSERT_EQ(d4go(d, r), 0);
            EXPECT_EQ(d4recordLow(d), SmallRecord(codes[r - 1]));
        }
        ASSERT_NE(i4open(d, folder.prefix() + "small"), nullptr);
        ASSERT_EQ(d4tagSelect(d, d4tag(d, "CODE")), 0);
        EXPECT_EQ(d4seek(d, "C"), 0);
        EXPECT_EQ(d4recNoLow(d), 3);
        d4close(d);
        // Every byte as a sound table has it: nothing cut, moved or set aside.
        EXPECT_EQ(folder.readFile("small.dbf"), sound);
        EXPECT_FALSE(std::filesystem::exists(folder.path() / "small.dbf.partial"));
        EXPECT_NE(folder.readFile("TableRepair.log")
                      .find("small: the header gave its length as " + stated + " bytes, its field list 161: wrote 161 "
                            "into the header"),
                  std::string::npos)
            << folder.readFile("TableRepair.log");
        EXPECT_TRUE(Check().ok());
    }

    // Another program's padding after the field list, its records where its header says: as it is.
    std::string padded = withLength(sound, kHeader + 1);
    padded.insert(kHeader, 1, '\0');
    std::filesystem::remove(log);
    folder.writeFile("small.dbf", padded);
    EXPECT_TRUE(Check().dataProblems.empty()) << table_tests::JoinLines(Check().dataProblems);
    Data4* d = Open();
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(d4go(d, 3), 0);
    EXPECT_EQ(d4recordLow(d), SmallRecord("C"));
    d4close(d);
    EXPECT_EQ(folder.readFile("small.dbf"), padded);
    EXPECT_FALSE(std::filesystem::exists(log));

    // A file the records fit from neither length (cut inside its last record as well): refused.
    const std::string cut = withLength(sound, kHeader + 1).substr(0, sound.size() - 2);
    folder.writeFile("small.dbf", cut);
    TableCheck refused = Check();
    EXPECT_TRUE(Mentions(refused.dataProblems, "the table cannot be opened: its header gives its length as 162 "
                                               "bytes, its field list 161, and its records fit neither"))
        << table_tests::JoinLines(refused.dataProblems);
    EXPECT_EQ(refused.dataRepairOnOpen, "the next open refuses the table for that");
    EXPECT_EQ(Open(), nullptr);
    EXPECT_EQ(code4openProblem(cb), "its header gives its length as 162 bytes, its field list 161, and its records fit "
                                    "neither");
    EXPECT_EQ(folder.readFile("small.dbf"), cut);
    EXPECT_FALSE(std::filesystem::exists(log));
}

} // namespace

namespace {

// A header whose fields do not make up its records, or that is no dBASE III table's: the open
// refuses the table, and the check names why, leaving the file as it is.
TEST_F(TableCheckTest, AHeaderTheOpenRefusesIsRefusedForItsCause) {
    // Two fields of 250 and 249 bytes: records of 500 with the deletion flag.
    ASSERT_EQ(CreateTable(folder.prefix(), "wide", {{"F1", 'C', 250, 0}, {"F2", 'C', 249, 0}}), 0);
    Data4* d = Open("wide");
    ASSERT_NE(d, nullptr);
    Append(d, " " + std::string(499, 'w'));
    d4close(d);
    const std::string sound = folder.readFile("wide.dbf");
    constexpr size_t kList = 32, kDescriptor = 32, kWidthAt = 16;
    const auto put16 = [](std::string& b, size_t at, size_t v) {
        b[at] = static_cast<char>(v & 0xFF);
        b[at + 1] = static_cast<char>(v >> 8);
    };
    const auto fieldsMake = [](const std::string& sum, const std::string& record,
                               const std::string& fields = "2 fields add") {
        return "its " + fields + " up to " + sum + " bytes with the deletion flag, where its header gives " +
               record + " bytes a record";
    };
    struct Case {
        std::string what;
        std::function<void(std::string&)> damage;
        std::string cause;
    };
    std::vector<Case> cases;
    for (size_t length : {0, 1, 2, 499, 501, 4096, 65535})
        cases.push_back({"record length " + std::to_string(length),
                         [=](std::string& b) { put16(b, 10, length); },
                         fieldsMake("500", std::to_string(length))});
    cases.push_back({"a field of width 0", [&](std::string& b) { b[kList + kDescriptor + kWidthAt] = 0; },
                     "its field F2 is 0 bytes wide, and " + fieldsMake("251", "500").substr(4)});
    cases.push_back({"a field of width 255",
                     [&](std::string& b) { b[kList + kDescriptor + kWidthAt] = static_cast<char>(255); },
                     fieldsMake("506", "500")});
    cases.push_back({"widths past the record length",
                     [&](std::string& b) { b[kList + kWidthAt] = static_cast<char>(254); },
                     fieldsMake("504", "500")});
    cases.push_back({"an early end of the field list", [&](std::string& b) { b[kList + kDescriptor] = 0x0D; },
                     fieldsMake("251", "500", "1 field adds")});
    cases.push_back(
        {"an extra descriptor, the header length raised to match",
         [&](std::string& b) {
             b.insert(kList + 2 * kDescriptor, b.substr(kList + kDescriptor, kDescriptor));
             put16(b, 8,
                   static_cast<unsigned char>(b[8]) + 256 * static_cast<unsigned char>(b[9]) + kDescriptor);
         },
         "its 3 fields add up to 749 bytes with the deletion flag, where its header gives 500 bytes a "
         "record"});
    cases.push_back({"version byte 0", [](std::string& b) { b[0] = 0; },
                     "its version byte is 0x00, not a dBASE III table's (0x03, 0x83)"});
    cases.push_back({"version byte 0xF5", [](std::string& b) { b[0] = static_cast<char>(0xF5); },
                     "its version byte is 0xF5, not a dBASE III table's (0x03, 0x83)"});
    cases.push_back({"shorter than a header", [](std::string& b) { b.resize(10); },
                     "it holds 10 bytes, fewer than the 32 of a table's header"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string damaged = sound;
        c.damage(damaged);
        folder.writeFile("wide.dbf", damaged);
        const TableCheck check = CheckTable(folder.prefix() + "wide");
        EXPECT_EQ(table_tests::JoinLines(check.dataProblems),
                  "the table cannot be opened: " + c.cause + "\n");
        EXPECT_EQ(check.dataRepairOnOpen, "the next open refuses the table for that");
        EXPECT_EQ(Open("wide"), nullptr);
        EXPECT_EQ(code4openProblem(cb), c.cause);
        EXPECT_EQ(folder.readFile("wide.dbf"), damaged);
    }
}

} // namespace
