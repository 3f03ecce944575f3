/*
 * Runs the record functions of the table layer against real files and checks both what a handle
 * reports and which bytes end up on disk. The fixture gives each test an empty four-field table,
 * whose 33-byte records start at byte 161, so record r lies at 161 + 33 * (r - 1). Where a test
 * changes the table through a handle and then reads the file, it closes the handle first. The
 * access mode set on cb and the functions given to SetFileOps stay in force until they are set
 * again, so tests that go on afterwards put the defaults back.
 */
#include <cstdint>
#include <cstring>

#include <sys/stat.h>

#include "platform/table/file_io.h"
#include "table_fixture.h"

using namespace table;
using table_tests::SmallRecord;

namespace {

// Builds a little-endian number from its highest byte down: the bytes 02 01 00 00 give 0x0102 =
// 258. The cast keeps a byte of 0x80 or more from being sign-extended where char is signed. The
// string must hold at least at + 4 bytes.
uint32_t U32At(const std::string& bytes, size_t at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = v << 8 | static_cast<unsigned char>(bytes[at + i]);
    return v;
}

class RecordTest : public table_tests::TableTest {};

TEST_F(RecordTest, EmptyTableHeaderBytes) {
    std::string bytes = folder.readFile("small.dbf");
    // 32 fixed + 4 descriptors of 32 + 0x0D, then the end mark alone.
    ASSERT_EQ(bytes.size(), 32u + 4 * 32 + 1 + 1);
    EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 0x03);
    // Header numbers are little-endian: the record count in 4 bytes at 4, the header length in 2
    // at 8, the record width in 2 at 10. The length 161 is 32 + 4 * 32 + 1 and so also the offset
    // of the first record, where an empty table has its end mark.
    EXPECT_EQ(U32At(bytes, 4), 0u);
    EXPECT_EQ(static_cast<unsigned char>(bytes[8]) | static_cast<unsigned char>(bytes[9]) << 8, 161);
    EXPECT_EQ(static_cast<unsigned char>(bytes[10]) | static_cast<unsigned char>(bytes[11]) << 8, 33);
    EXPECT_EQ(bytes.substr(32, 5), std::string("CODE\0", 5));
    EXPECT_EQ(bytes[32 + 11], 'C');
    EXPECT_EQ(bytes[32 + 16], 6);
    // Descriptor i, counted from 0, starts at 32 + 32 * i, so 64 + 32 = 96 is the third, AMOUNT.
    // Within a descriptor the type is at 11, the width at 16 and the decimals at 17.
    EXPECT_EQ(bytes[64 + 32 + 11], 'N');
    EXPECT_EQ(bytes[64 + 32 + 17], 2);
    EXPECT_EQ(bytes[160], 0x0D);
    EXPECT_EQ(bytes[161], 0x1A);
}

// Append, overwrite, delete, revive and pack, checking the scan in record order and the file after
// each step.
TEST_F(RecordTest, RecordOperationsRoundTrip) {
    Data4* d = Open();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d4recWidth_v(d), 33);
    EXPECT_EQ(Append(d, SmallRecord("A1", "alpha")), 1);
    EXPECT_EQ(Append(d, SmallRecord("B2", "beta")), 2);
    EXPECT_EQ(Append(d, SmallRecord("C3", "gamma")), 3);

    // Write takes the record number itself, so record 2 is replaced although the last append left
    // the handle on record 3. d4delete takes no number and needs the d4go before it.
    ASSERT_EQ(Write(d, 2, SmallRecord("B2", "BETA")), 0);
    ASSERT_EQ(d4go(d, 1), 0);
    ASSERT_EQ(d4delete(d), 0);
    EXPECT_EQ(d4recordLow(d)[0], '*');

    struct Step {
        const char* what;
        std::vector<std::string> scan;
    };
    std::string deletedA1 = SmallRecord("A1", "alpha");
    deletedA1[0] = '*';
    Step afterDelete{"deleted record seen in record order",
                     {deletedA1, SmallRecord("B2", "BETA"), SmallRecord("C3", "gamma")}};
    EXPECT_EQ(Scan(d), afterDelete.scan) << afterDelete.what;

    // A blank flag over a deleted record revives it; "*" in the buffer deletes.
    ASSERT_EQ(Write(d, 1, SmallRecord("A1", "alpha")), 0);
    std::string deletedC3 = SmallRecord("C3", "gamma");
    deletedC3[0] = '*';
    ASSERT_EQ(Write(d, 3, deletedC3), 0);
    EXPECT_EQ(Scan(d),
              (std::vector<std::string>{SmallRecord("A1", "alpha"), SmallRecord("B2", "BETA"), deletedC3}));

    // Records 1 and 3 are now both flagged, so the pack must drop one before and one after the
    // survivor. B2 moves from record 2 to record 1.
    ASSERT_EQ(Write(d, 1, deletedA1), 0);
    ASSERT_EQ(d4pack(d), 0);
    EXPECT_EQ(d4recCount(d), 1);
    EXPECT_EQ(Scan(d), (std::vector<std::string>{SmallRecord("B2", "BETA")}));
    ASSERT_EQ(d4close(d), 0);

    std::string bytes = folder.readFile("small.dbf");
    EXPECT_EQ(U32At(bytes, 4), 1u);
    EXPECT_EQ(bytes.size(), 161u + 33 + 1) << "truncated after the end mark";
    EXPECT_EQ(bytes.substr(161, 33), SmallRecord("B2", "BETA"));
    EXPECT_EQ(bytes.back(), 0x1A);
    EXPECT_NE(bytes[1], 0) << "last-update year";

    d = Open();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(Scan(d), (std::vector<std::string>{SmallRecord("B2", "BETA")}));
    EXPECT_EQ(Append(d, SmallRecord("D4")), 2) << "numbering goes on after the pack";
}

// The two bytes are set before the open, then the table goes through an append, a delete and a
// pack. A header built afresh by one of these, instead of changed in place or copied, would lose
// them.
TEST_F(RecordTest, UnusedHeaderBytesKept) {
    std::string bytes = folder.readFile("small.dbf");
    bytes[29] = 0x57; // language driver byte
    bytes[14] = 0x01;
    folder.writeFile("small.dbf", bytes);
    Data4* d = Open();
    ASSERT_NE(d, nullptr);
    Append(d, SmallRecord("A1"));
    d4go(d, 1);
    d4delete(d);
    d4pack(d);
    d4close(d);
    bytes = folder.readFile("small.dbf");
    EXPECT_EQ(bytes[29], 0x57);
    EXPECT_EQ(bytes[14], 0x01);
}

// A deny-write pack writes a new file only when it has something to drop: with every record live
// and nothing after the end mark the file stays where it is, its header dated and its change
// counter moved, so that other handles drop what they hold.
TEST_F(RecordTest, APackWithNothingToDropKeepsTheFile) {
    struct Case {
        const char* what;
        bool deleteSecond;
        bool bytePastTheEnd;
        bool newFile;
        // The records expected after the pack; the expected file size and the place of the last
        // record are worked out from it.
        uint32_t count;
    } cases[] = {{"all live", false, false, false, 3},
                 {"one deleted", true, false, true, 2},
                 {"a byte past the end mark, cut when the table opens", false, true, false, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(CreateTable(folder.prefix(), "small", table_tests::SmallFields()), 0);
        Data4* d = Open();
        for (const char* code : {"A1", "B2", "C3"})
            Append(d, SmallRecord(code));
        if (c.deleteSecond) {
            d4go(d, 2);
            d4delete(d);
        }
        d4close(d);
        std::string before = folder.readFile("small.dbf");
        // With the date zeroed, a year found afterwards must have been written since, not left
        // over from the appends.
        before[1] = before[2] = before[3] = 0; // no last-update date yet
        // The open cuts this byte off before the pack looks at the file, so the pack has nothing
        // to drop and the inode stays the same.
        if (c.bytePastTheEnd) before += 'x';
        folder.writeFile("small.dbf", before);
        struct stat st {};
        ASSERT_EQ(::stat((folder.path() / "small.dbf").c_str(), &st), 0);
        // A new file put in place under the same name has another inode, while a file rewritten in
        // place keeps its own. Comparing contents could not tell the two apart.
        const ino_t inode = st.st_ino;

        code4accessMode(cb, 1);
        d = Open();
        ASSERT_EQ(d4pack(d), 0);
        d4close(d);
        // All cases share cb, so the next one would otherwise append and delete through a
        // deny-write handle.
        code4accessMode(cb, 0);
        ASSERT_EQ(::stat((folder.path() / "small.dbf").c_str(), &st), 0);
        EXPECT_EQ(st.st_ino != inode, c.newFile);
        const std::string after = folder.readFile("small.dbf");
        EXPECT_EQ(U32At(after, 4), c.count);
        EXPECT_EQ(after.size(), 161u + 33 * c.count + 1);
        EXPECT_EQ(after.back(), 0x1A);
        EXPECT_NE(after[1], 0) << "last-update year";
        // The counter was read after the first handle closed, so the appends and the delete are
        // already in it. Opening and packing together must add exactly 1, whether or not a new
        // file is made.
        EXPECT_EQ(U32At(after, 16), U32At(before, 16) + 1) << "change counter";
        EXPECT_EQ(after.substr(161, 33), SmallRecord("A1"));
        // With one record dropped, C3 must have moved down to 161 + 33 * 1 = 194; with none
        // dropped it stays at 161 + 33 * 2 = 227.
        EXPECT_EQ(after.substr(161 + 33 * (c.count - 1), 33), SmallRecord("C3"));
    }
}

// Offset 3 lies in CODE and offset 10 in NAME. A record handled as a C string would end at the
// NUL, and the std::string comparison sees that because it counts the length too.
TEST_F(RecordTest, NulBytesAndWidthAreKept) {
    Data4* d = Open();
    std::string rec = SmallRecord("A1", "x");
    rec[3] = '\0';
    rec[10] = '\xE9';
    Append(d, rec);
    ASSERT_EQ(d4go(d, 1), 0);
    EXPECT_EQ(d4recordLow(d), rec);

    // A short buffer is padded with blanks, a long one cut to the width.
    ASSERT_EQ(Write(d, 1, " SHORT"), 0);
    d4go(d, 1);
    EXPECT_EQ(d4recordLow(d), " SHORT" + std::string(27, ' '));
    // The text is 33 + 8 bytes. Written uncut, the last 8 would run over whatever follows the
    // record in the file.
    ASSERT_EQ(Write(d, 1, SmallRecord("LONG") + "overflow"), 0);
    d4go(d, 1);
    EXPECT_EQ(d4recordLow(d), SmallRecord("LONG"));
    EXPECT_EQ(d4recCount(d), 1);
}

// Return codes and positions at both ends, in record-number order.
TEST_F(RecordTest, NavigationAtTheEnds) {
    Data4* d = Open();
    const std::string blank(33, ' ');
    struct Case {
        const char* what;
        int (*call)(Data4*);
        int rc;
        long recNo;
        bool blank;
    };
    // On an empty table each move reports end of file, with a blank buffer and the record number
    // one past the count, here 0 + 1.
    EXPECT_EQ(d4top(d), r4eof);
    EXPECT_EQ(d4recordLow(d), blank);
    EXPECT_EQ(d4recNoLow(d), 1);
    EXPECT_EQ(d4bottom(d), r4eof);
    EXPECT_EQ(d4skip(d, 1), r4eof);

    for (const char* c : {"A", "B", "C"})
        Append(d, SmallRecord(c));
    // Each call first moves to its own starting point, so no case depends on where the one before
    // it left the handle. End of file counts as position 4 after three records, which is why one
    // step back from it lands on 3.
    const Case cases[] = {
        {"top", [](Data4* t) { return d4top(t); }, 0, 1, false},
        {"skip before the first stays on the first",
         [](Data4* t) {
             d4top(t);
             return d4skip(t, -1);
         },
         r4bof, 1, false},
        {"bottom", [](Data4* t) { return d4bottom(t); }, 0, 3, false},
        {"skip past the last",
         [](Data4* t) {
             d4bottom(t);
             return d4skip(t, 1);
         },
         r4eof, 4, true},
        {"back from end of file",
         [](Data4* t) {
             d4bottom(t);
             d4skip(t, 1);
             return d4skip(t, -1);
         },
         0, 3, false},
        {"skip on from end of file",
         [](Data4* t) {
             d4bottom(t);
             d4skip(t, 1);
             return d4skip(t, 1);
         },
         r4eof, 4, true},
        {"go to 2", [](Data4* t) { return d4go(t, 2); }, 0, 2, false},
        {"skip 2 back from 3",
         [](Data4* t) {
             d4go(t, 3);
             return d4skip(t, -2);
         },
         0, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.call(d), c.rc);
        EXPECT_EQ(d4recNoLow(d), c.recNo);
        EXPECT_EQ(d4recordLow(d) == blank, c.blank);
    }
    // Record 4 is the number reported at end of file, yet it can be neither gone to nor written:
    // d4writeVB does not append. The count checked after the loop confirms that.
    for (long r : {0L, -1L, 4L, 100L}) {
        SCOPED_TRACE(r);
        EXPECT_NE(d4go(d, r), 0);
        EXPECT_LT(code4errorCode(cb, 0), 0);
        EXPECT_NE(d4writeVB(d, r), 0);
    }
    EXPECT_EQ(d4recCount(d), 3);
}

TEST_F(RecordTest, UnopenableFilesGiveNoHandle) {
    std::string good = folder.readFile("small.dbf");
    std::string wrongWidth = good;
    wrongWidth[10] = 34; // record length not the sum of the fields
    std::string wrongVersion = good;
    wrongVersion[0] = 0x30;
    std::string shortHeader = good.substr(0, 20);
    // The end of the field list stands where the first descriptor should begin, so the table has
    // no fields.
    std::string noFields = good;
    noFields[32] = 0x0D;
    const std::pair<const char*, std::string> cases[] = {
        {"wrongwidth", wrongWidth},
        {"wrongversion", wrongVersion},
        {"short", shortHeader},
        {"nofields", noFields},
        {"text", "hello world, this is no table at all............"}};
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        folder.writeFile(std::string(name) + ".dbf", bytes);
        EXPECT_EQ(Open(name), nullptr);
        EXPECT_LT(code4errorCode(cb, 0), 0);
        // code4errorCode returns the old code and stores the one passed in, so the read above has
        // already reset it to 0.
        EXPECT_EQ(code4errorCode(cb, 0), 0) << "cleared";
    }
    EXPECT_EQ(Open("missing"), nullptr);
    EXPECT_EQ(code4errorCode(cb, 0), e4open);
    // An earlier failure does not stop later work.
    EXPECT_EQ(Open("missing"), nullptr);
    EXPECT_NE(Open(), nullptr);
}

// The three spellings must reach one file, otherwise each would open nothing or count only its own
// record. The test needs a file system that tells letter case apart.
TEST_F(RecordTest, NamesIgnoreLetterCase) {
    ASSERT_EQ(CreateTable(folder.prefix(), "Adjust", table_tests::SmallFields()), 0);
    for (const char* name : {"Adjust", "adjust", "ADJUST"}) {
        Data4* d = Open(name);
        ASSERT_NE(d, nullptr) << name;
        Append(d, SmallRecord(name));
        d4close(d);
    }
    Data4* d = Open("aDJUST");
    EXPECT_EQ(d4recCount(d), 3);
    d4close(d);
    // Creating under another spelling replaces the same file.
    ASSERT_EQ(CreateTable(folder.prefix(), "ADJUST", table_tests::SmallFields()), 0);
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "ADJUST.dbf"));
    d = Open("adjust");
    EXPECT_EQ(d4recCount(d), 0);

    // An exact name wins, then a single file that differs only in case. With no match, or with
    // several and none exact, the name comes back as given.
    EXPECT_EQ(ResolveDataFile(folder.prefix(), "NUMBER.DAT"), folder.prefix() + "NUMBER.DAT") << "new file";
    folder.writeFile("number.dat", "");
    EXPECT_EQ(ResolveDataFile(folder.prefix(), "NUMBER.DAT"), folder.prefix() + "number.dat");
    folder.writeFile("Number.dat", "");
    EXPECT_EQ(ResolveDataFile(folder.prefix(), "number.dat"), folder.prefix() + "number.dat")
        << "exact first";
    EXPECT_EQ(ResolveDataFile(folder.prefix(), "NUMBER.dat"), folder.prefix() + "NUMBER.dat") << "ambiguous";
}

TEST_F(RecordTest, InstanceFlagsAndCloseAll) {
    // Each setter returns the value it replaces, so the first calls also show the defaults: safety
    // 1, automatic opening 1, access mode 0.
    EXPECT_EQ(code4safety(cb, 0), 1);
    EXPECT_EQ(code4safety(cb, 1), 0);
    EXPECT_EQ(code4autoOpen(cb, 0), 1);
    EXPECT_EQ(code4accessMode(cb, 1), 0);
    EXPECT_EQ(code4accessMode(cb, 0), 1);
    ASSERT_NE(Open(), nullptr);
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(code4close(cb), 0);
    // Deny-write succeeds only once every other handle is closed.
    code4accessMode(cb, 1);
    EXPECT_NE(Open(), nullptr);
}

// A failing write leaves the table as it was and is reported, not taken for success: the record's
// write and, on a handle that could not map the header, the count's.
TEST_F(RecordTest, FailedWriteIsReported) {
    // Static, so that the lambda below can use it without a capture. It counts the writes still
    // let through: with 1 the first succeeds and the second fails with EIO, with 0 the first
    // already fails.
    static int writesLeft;
    FileOps failing = DefaultFileOps();
    failing.pwrite = [](int fd, const void* buf, size_t n, off_t at) -> ssize_t {
        if (writesLeft-- <= 0) {
            errno = EIO;
            return -1;
        }
        return ::pwrite(fd, buf, n, at);
    };
    FileOps unmappable = DefaultFileOps();
    unmappable.mmap = [](void*, size_t, int, int, int, off_t) -> void* {
        errno = ENODEV;
        return MAP_FAILED;
    };
    for (bool mapped : {true, false}) {
        SCOPED_TRACE(mapped ? "header mapped" : "header written");
        std::filesystem::remove(folder.path() / "small.dbf");
        ASSERT_EQ(CreateTable(folder.prefix(), "small", table_tests::SmallFields()), 0);
        // The failing mmap is needed only while the table opens; the handle then keeps writing its
        // header instead of mapping it.
        SetFileOps(mapped ? DefaultFileOps() : unmappable);
        Data4* d = Open();
        SetFileOps(DefaultFileOps());
        ASSERT_NE(d, nullptr);
        Append(d, SmallRecord("A1"));
        // With 0 the record's own write fails. With 1 the record reaches the file and the write of
        // the count fails, so the new record must still not be counted.
        for (int okWrites : {0, 1}) {
            if (mapped && okWrites > 0) continue; // the count is not written by a call that can fail
            SCOPED_TRACE(okWrites);
            writesLeft = okWrites;
            SetFileOps(failing);
            // Append expects success, so the failing append is spelled out here.
            d4recordLow(d) = SmallRecord("B2");
            int rc = d4append(d);
            // SetFileOps takes no handle and so affects every table; the defaults go back before
            // anything is checked.
            SetFileOps(DefaultFileOps());
            EXPECT_EQ(rc, e4write);
            EXPECT_EQ(code4errorCode(cb, 0), e4write);
            EXPECT_EQ(d4recCount(d), 1);
        }
        writesLeft = 0;
        SetFileOps(failing);
        int rc = Write(d, 1, SmallRecord("X"));
        SetFileOps(DefaultFileOps());
        EXPECT_EQ(rc, e4write);
        // The failed Write left X in the buffer, so the record has to be fetched again to show
        // that A1 is unchanged.
        d4go(d, 1);
        EXPECT_EQ(d4recordLow(d), SmallRecord("A1"));
        d4close(d);
    }
}

} // namespace
