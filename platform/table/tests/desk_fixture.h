#pragma once
// A desk's table shared with other processes: the small table of 3,000 records with its three tags,
// its file's time put ten seconds back, and another desk's updates of it made from a process of
// their own. DeskTableTest holds the settling clock (testing/foreign_write.h); DeskTable leaves the
// real one.
#include <sys/stat.h>

#include <functional>
#include <string>

#include "platform/table/change_record.h"
#include "platform/table/journal.h"
#include "platform/table/kept_records.h"
#include "platform/table/sharing.h"
#include "table_fixture.h"
#include "testing/child_process.h"
#include "testing/foreign_write.h"

namespace table_tests {

inline constexpr int kDeskRecords = 3000;

class DeskTable : public TableTest {
  protected:
    static constexpr int kRecords = kDeskRecords;

    // The table made and aged, the second way of working forced or not (`calls`).
    void SetUpTable(bool calls) {
        TableTest::SetUp();
        wasForced_ = table::ForceCallWrites(calls);
        table::Data4* d = Open();
        ASSERT_NE(d, nullptr);
        for (int i = 1; i <= kRecords; ++i)
            Append(d, SmallRecord(Code(i), "N" + std::to_string(i * 7919 % 10007)));
        table::code4safety(cb, 0);
        ASSERT_NE(table::i4create(d, folder.prefix() + "small", ThreeTags()), nullptr);
        table::d4close(d);
        AgeFile();
        table::ForgetAllKeptRecords();
        table::ForgetChangeRecords();
    }
    void TearDown() override {
        table::ForceCallWrites(wasForced_);
        table::ForgetAllKeptRecords();
        table::ForgetChangeRecords();
        TableTest::TearDown();
    }

    static std::string Code(int i) { return "C" + std::to_string(10000 + i); }
    std::string path(const char* name) const { return folder.prefix() + name; }

    // Puts the table file's time ten seconds back; its inode.
    long AgeFile() {
        const std::string p = path("small.dbf");
        struct stat st;
        EXPECT_EQ(::stat(p.c_str(), &st), 0);
        struct timespec times[2] = {st.st_atim, st.st_mtim};
        times[1].tv_sec -= 10;
        EXPECT_EQ(::utimensat(AT_FDCWD, p.c_str(), times, 0), 0);
        return static_cast<long>(st.st_ino);
    }

    // Another process's update of the table: `work` under a journal, committed.
    int OtherDeskUpdate(const std::function<int(table::Data4*)>& work) {
        return Child([&] {
                   std::string error;
                   if (!table::BeginJournal(folder.prefix(), error)) return 90;
                   table::Code4* c = table::code4initVB();
                   table::Data4* t = table::d4open(c, path("small"));
                   if (!t) return 91;
                   if (int rc = work(t); rc != 0) return rc;
                   return table::CommitJournal() ? 0 : 92;
               })
            .wait();
    }

    // Another desk's update (the amounts of records 271 and 103 rewritten) and another program's
    // write of `bytes` from `position` of record `recNo` that the file's stamp does not show: made
    // between the update's two writes (`during`), or right after it with the file's time put back
    // as the update left it (a file server's coarse tick). The update's entry of the change record.
    table::ChangeEntry UpdateHidingAWrite(bool during, long recNo, int position, const std::string& bytes) {
        const std::string table = path("small.dbf");
        EXPECT_EQ(OtherDeskUpdate([&](table::Data4* t) {
                      if (Rewrite(t, 271, "  271.00")) return 1;
                      if (during &&
                          testing_support::WriteAsAnotherProgram(table, recNo, position, bytes) != 0)
                          return 2;
                      return Rewrite(t, 103, "  103.00");
                  }),
                  0);
        const std::vector<table::ChangeEntry> entries = table::ReadChangeRecord(folder.prefix());
        if (entries.empty()) return {};
        const table::ChangeEntry& update = entries.back();
        const struct timespec time = {static_cast<time_t>(update.after.seconds), update.after.nanoseconds};
        if (!during) {
            EXPECT_EQ(testing_support::WriteAsAnotherProgram(table, recNo, position, bytes, true, time), 0);
        }
        return update;
    }

    // Rewrites the amount of record `recNo`, and its name when given.
    static int Rewrite(table::Data4* t, long recNo, const char* amount, const char* name = nullptr) {
        if (table::d4go(t, recNo) != table::r4success) return 1;
        table::d4recordLow(t).replace(17, 8, amount);
        if (name) table::d4recordLow(t).replace(7, 10, std::string(name).append(10, ' ').substr(0, 10));
        return table::d4writeVB(t, recNo) == table::r4success ? 0 : 2;
    }

    bool wasForced_ = false;
};

class DeskTableTest : public DeskTable {
  protected:
    testing_support::HeldSettleClock clock;
};

} // namespace table_tests
