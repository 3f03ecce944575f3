// Records appended under an update: gathered and written together at the commit, while a handle of
// this process finds them as it would find records written one by one, and another desk sees the
// table as it was until the commit.
#include <string>
#include <vector>

#include "platform/table/file_io.h"
#include "platform/table/journal.h"
#include "table_fixture.h"
#include "testing/child_process.h"

using namespace table;

namespace {

class GatheredAppendsTest : public table_tests::TableTest {
  protected:
    void SetUp() override {
        TableTest::SetUp();
        Data4* d = Open();
        code4safety(cb, 0);
        ASSERT_NE(i4create(d, folder.prefix() + "small", table_tests::ThreeTags()), nullptr);
        for (int i = 0; i < 5; ++i)
            Append(d, table_tests::SmallRecord("B" + std::to_string(i), "before"));
        d4close(d);
    }
    void TearDown() override {
        if (JournalOpen()) CommitJournal();
        TableTest::TearDown();
    }
    // The count another desk (a child process of its own) finds.
    long CountAtAnotherDesk() {
        table_tests::Child desk([&] {
            Code4* other = code4initVB();
            Data4* d = d4open(other, folder.prefix() + "small");
            const long n = d ? d4recCount(d) : -1;
            code4initUndo(other);
            return static_cast<int>(n);
        });
        return desk.wait();
    }
};

TEST_F(GatheredAppendsTest, AnotherHandleFindsThemWhileAnotherDeskSeesThemOnlyAfterTheCommit) {
    std::string error;
    ASSERT_TRUE(BeginJournal(folder.prefix(), error)) << error;
    Data4* d = Open();
    Data4* reader = Open();
    d4tagSelect(reader, d4tag(reader, "CODE"));
    const IoCallCounts before = IoCalls();
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(Append(d, table_tests::SmallRecord("N" + std::to_string(100 + i), "new")), 6 + i);
    // Forty appends: the count read once, nothing written yet.
    EXPECT_LE((IoCalls() - before).Total(), 3u);
    EXPECT_EQ(CountAtAnotherDesk(), 5);

    // A seek and a walk along the tag by another handle of this process find them, as does the
    // appending handle going back to one.
    ASSERT_EQ(d4seek(reader, "N120"), 0);
    EXPECT_EQ(d4recNoLow(reader), 26);
    EXPECT_EQ(d4recordLow(reader), table_tests::SmallRecord("N120", "new"));
    int walked = 0;
    for (int rc = d4seek(reader, "N"); rc == 0; rc = d4skip(reader, 1))
        ++walked;
    EXPECT_EQ(walked, 40);
    ASSERT_EQ(d4go(d, 7), 0);
    EXPECT_EQ(d4recordLow(d), table_tests::SmallRecord("N101", "new"));

    // Appended after that read: written at the commit, with the count once.
    for (int i = 0; i < 3; ++i)
        Append(d, table_tests::SmallRecord("M" + std::to_string(i), "later"));
    EXPECT_EQ(CountAtAnotherDesk(), 45);
    ASSERT_TRUE(CommitJournal());
    EXPECT_EQ(CountAtAnotherDesk(), 48);
    ASSERT_EQ(d4seek(reader, "M2"), 0);
    EXPECT_EQ(d4recNoLow(reader), 48);
    EXPECT_EQ(Scan(reader).size(), 48u);
}

// An update given up takes back what it gathered: nothing of it reaches the file.
TEST_F(GatheredAppendsTest, AnUpdateGivenUpWritesNothingOfWhatItGathered) {
    std::string error;
    ASSERT_TRUE(BeginJournal(folder.prefix(), error)) << error;
    Data4* d = Open();
    for (int i = 0; i < 4; ++i)
        Append(d, table_tests::SmallRecord("X" + std::to_string(i)));
    AbandonJournal();
    EXPECT_EQ(d4recCount(d), 5);
    d4close(d);
    EXPECT_EQ(CountAtAnotherDesk(), 5);
}

// Outside an update every append is written at once, as before.
TEST_F(GatheredAppendsTest, WithoutAnUpdateEachAppendIsWrittenAtOnce) {
    Data4* d = Open();
    Append(d, table_tests::SmallRecord("Y1"));
    EXPECT_EQ(CountAtAnotherDesk(), 6);
}

} // namespace
