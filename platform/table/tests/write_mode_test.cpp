// How the table layer writes depends on the file system of the data folder: through shared
// mappings on a local disk, by system calls alone on a network file system or when forced.
#include <linux/magic.h>

#include "platform/table/file_io.h"
#include "platform/table/table_check.h"
#include "platform/table/table_internal.h"
#include "table_fixture.h"

using namespace table;
using table_tests::SmallRecord;

namespace {

// The file operations, the remembered file system types and the forced flag outlive a single test,
// so each test starts with forcing off and TearDown puts all three back.
class WriteModeTest : public table_tests::TableTest {
  protected:
    void SetUp() override {
        TableTest::SetUp();
        wasForced = ForceCallWrites(false);
    }
    void TearDown() override {
        TableTest::TearDown();
        // The real operations return first and the remembered types are dropped after, so that no
        // later test is judged by a faked type.
        SetFileOps(DefaultFileOps());
        ForgetFileSystems();
        ForceCallWrites(wasForced);
    }
    // Static because the fstatfs replacement captures nothing and so cannot reach a member of the
    // fixture object.
    static inline long fakeType = 0;
    bool wasForced = false;
};

TEST_F(WriteModeTest, NetworkFileSystemsAreWrittenByCallsAlone) {
    struct Case {
        const char* what;
        long type;
        bool forced;
        bool mapped;
    };
    // Mappings are expected only for a local type that is not forced; the last case shows that
    // forcing overrides a local disk.
    const Case cases[] = {
        {"ext4", EXT4_SUPER_MAGIC, false, true},    {"tmpfs", TMPFS_MAGIC, false, true},
        {"nfs", NFS_SUPER_MAGIC, false, false},     {"cifs", static_cast<long>(CIFS_SUPER_MAGIC), false, false},
        {"smb2", static_cast<long>(0xFE534D42), false, false}, {"fuse", FUSE_SUPER_MAGIC, false, false},
        {"ext4, forced", EXT4_SUPER_MAGIC, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        code4close(cb);
        ASSERT_EQ(CreateTable(folder.prefix(), "small", table_tests::SmallFields()), 0);
        fakeType = c.type;
        // The folder stays the same from case to case, so a type remembered from the previous one
        // would hide the new fake.
        ForgetFileSystems();
        ForceCallWrites(c.forced);
        FileOps ops = DefaultFileOps();
        // The real call fills in the whole structure and only the type is replaced.
        ops.fstatfs = [](int fd, struct statfs* st) {
            int rc = DefaultFileOps().fstatfs(fd, st);
            st->f_type = fakeType;
            return rc;
        };
        SetFileOps(ops);

        // Counted from before the open, so mappings made while opening the table or building its
        // index are included.
        IoCallCounts before = IoCalls();
        Data4* d = Open();
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(WritesThroughMappings(d), c.mapped);
        code4safety(cb, 0);
        ASSERT_NE(i4create(d, folder.prefix() + "small", table_tests::ThreeTags()), nullptr);
        Append(d, SmallRecord("A1", "alpha"));
        Append(d, SmallRecord("B2", "bravo"));
        // Changing the key from A1 to C3 makes the index lose one entry and gain another, which
        // the seeks below check from both sides.
        ASSERT_EQ(Write(d, 1, SmallRecord("C3", "alpha")), 0);
        ASSERT_EQ(d4go(d, 2), 0);
        ASSERT_EQ(d4delete(d), 0);
        IoCallCounts made = IoCalls() - before;
        if (c.mapped)
            EXPECT_GT(made.mmap, 0u);
        else
            EXPECT_EQ(made.mmap, 0u) << "nothing mapped";

        // Another handle sees every write, through the index too.
        Code4* other = code4initVB();
        // Opened through a second Code4, so what it finds does not come from the state of the
        // writing handle.
        Data4* o = d4open(other, folder.prefix() + "small");
        ASSERT_NE(o, nullptr);
        d4tagSelect(o, d4tag(o, "CODE"));
        EXPECT_EQ(d4seek(o, "C3"), 0);
        EXPECT_EQ(d4recNoLow(o), 1);
        EXPECT_NE(d4seek(o, "A1"), 0);
        EXPECT_NE(d4seek(o, "B2"), 0) << "deleted";
        code4initUndo(other);
        // Both instances let go of the table before its files are checked against each other.
        code4close(cb);
        TableCheck check = CheckTable(folder.prefix() + "small");
        EXPECT_TRUE(check.ok()) << table_tests::JoinLines(check.indexProblems);
    }
}

// A lock taken outside the table layer (the update lock) drops what was read ahead before it.
TEST_F(WriteModeTest, NothingReadBeforeALockIsServedUnderIt) {
    Data4* d = Open();
    for (const char* code : {"A1", "B2", "C3"})
        Append(d, SmallRecord(code));
    ASSERT_EQ(d4top(d), 0);
    // d4top has already fetched the records that follow, so the step to record 2 should cost no
    // read. Once they are dropped, the step to record 3 costs exactly one.
    IoCallCounts before = IoCalls();
    ASSERT_EQ(d4skip(d, 1), 0);
    EXPECT_EQ((IoCalls() - before).pread, 0u) << "served from the records read ahead";
    DropReadAhead();
    before = IoCalls();
    ASSERT_EQ(d4skip(d, 1), 0);
    EXPECT_EQ((IoCalls() - before).pread, 1u) << "read afresh";
    EXPECT_EQ(d4recordLow(d), SmallRecord("C3"));
}

} // namespace
