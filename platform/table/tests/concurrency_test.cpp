// Workstations as separate processes (table_worker): a stress run checked against the model each
// process keeps, and the lock matrix driven step by step over pipes, with no sleeps for ordering.
#include <fstream>
#include <map>

#include "platform/table/table_check.h"
#include "table_fixture.h"
#include "worker_process.h"

using namespace table;
using table_tests::SmallRecord;
using table_tests::WorkerProcess;

namespace {

const std::vector<TagInfo>& kTags = table_tests::ThreeTags();

// Every test starts from a table "small" of two records, COUNT as record 1 and OTHER as record 2,
// indexed and then closed here, so the workers open it from disk.
class ConcurrencyTest : public table_tests::TableTest {
  protected:
    void SetUp() override {
        TableTest::SetUp();
        Data4* d = Open();
        Append(d, SmallRecord("COUNT", "0"));
        Append(d, SmallRecord("OTHER"));
        code4safety(cb, 0);
        ASSERT_NE(i4create(d, folder.prefix() + "small", kTags), nullptr);
        code4close(cb);
    }
    // The worker does nothing until a command is sent, so a test decides the order of steps
    // between processes.
    WorkerProcess Serve() { return WorkerProcess({"serve", folder.path().string()}); }
};

TEST_F(ConcurrencyTest, FourProcessesKeepEveryRecordAndTheCounter) {
    const int kProcesses = 4, kOperations = 2000;
    std::vector<std::unique_ptr<WorkerProcess>> workers;
    // All four are started before any output is read; starting and draining them in one loop would
    // run them one after another, with no contention.
    for (int i = 0; i < kProcesses; ++i)
        workers.push_back(std::make_unique<WorkerProcess>(std::vector<std::string>{
            "stress", folder.path().string(), "small", std::to_string(100 + i), std::to_string(kOperations),
            std::string(1, static_cast<char>('P' + i))}));
    std::map<long, std::string> expected;
    long increments = 0;
    for (auto& w : workers) {
        std::string line;
        while (w->readLine(line, 60000)) {
            if (line.rfind("R ", 0) == 0) {
                // For "R 17 text" the space is found at 4, so the number is "17" and the record is
                // all that follows, its own spaces included.
                size_t space = line.find(' ', 2);
                long recNo = std::stol(line.substr(2, space - 2));
                // The map is shared by all workers, so emplace also fails when two processes
                // report the same record number.
                EXPECT_TRUE(expected.emplace(recNo, line.substr(space + 1)).second)
                    << "record " << recNo << " twice";
            } else if (line.rfind("N ", 0) == 0) {
                increments += std::stol(line.substr(2));
            }
        }
        EXPECT_EQ(w->wait(), 0) << "a worker found the table not as it wrote it";
    }
    Data4* d = Open();
    std::vector<std::string> now = Scan(d);
    // The two extra are the records from SetUp. This stops the test before the indexing below
    // could run past a short table.
    ASSERT_EQ(now.size(), expected.size() + 2);
    // The first 17 characters end with the name field, which holds the counter; the amount and
    // what follows are not compared.
    EXPECT_EQ(now[0].substr(0, 17), SmallRecord("COUNT", std::to_string(increments)).substr(0, 17))
        << "no raise of the counter lost";
    EXPECT_EQ(now[1], SmallRecord("OTHER"));
    for (const auto& [recNo, rec] : expected)
        EXPECT_EQ(now[static_cast<size_t>(recNo - 1)], rec) << "record " << recNo;
    code4close(cb);
    TableCheck check = CheckTable(folder.prefix() + "small");
    EXPECT_TRUE(check.ok()) << table_tests::JoinLines(check.dataProblems)
                            << table_tests::JoinLines(check.indexProblems);
}

TEST_F(ConcurrencyTest, RecordLockExcludesOtherProcessesNotReaders) {
    WorkerProcess holder = Serve(), other = Serve();
    ASSERT_EQ(holder.ask("open small"), "0");
    ASSERT_EQ(other.ask("open small"), "0");
    ASSERT_EQ(holder.ask("lockrec 0 1"), "ok");
    // The commands run in this order: record 2 is locked and given back before it is written.
    const std::pair<const char*, const char*> whileHeld[] = {
        {"lockrec 0 1", "busy"},                          // the same record
        {"lockrec 0 2", "ok"},                            // another record
        {"unlockrec 0 2", "ok"},  {"read 0 1", "COUNT "}, // readers pass
        {"write 0 2 FREE", "ok"},
    };
    for (const auto& [command, answer] : whileHeld)
        EXPECT_EQ(other.ask(command), answer) << command;
    // A write of the locked record waits for the holder: the holder's own write, made while the
    // other waits, goes in first.
    ASSERT_TRUE(other.send("write 0 1 LATE"));
    // Without this wait the holder could write and unlock before the other process tried, and the
    // test would pass with nothing having waited.
    ASSERT_TRUE(table_tests::WaitForBlockedLock((folder.path() / "small.dbf").string()));
    EXPECT_EQ(holder.ask("write 0 1 EARLY"), "ok");
    EXPECT_EQ(holder.ask("unlockrec 0 1"), "ok");
    std::string line;
    ASSERT_TRUE(other.readLine(line));
    EXPECT_EQ(line, "ok");
    // Had the waiting write gone in first, EARLY would stand here.
    EXPECT_EQ(holder.ask("read 0 1"), "LATE  ");
}

TEST_F(ConcurrencyTest, UpdateLockSerialises) {
    WorkerProcess first = Serve(), second = Serve();
    EXPECT_EQ(first.ask("update"), "ok");
    EXPECT_EQ(second.ask("tryupdate"), "busy");
    EXPECT_EQ(first.ask("tryupdate"), "ok") << "the holder may take it again";
    EXPECT_EQ(first.ask("release"), "ok");
    // The holder took the lock twice and released it once, yet it is free: takes are not counted.
    EXPECT_EQ(second.ask("tryupdate"), "ok");
    EXPECT_EQ(first.ask("tryupdate"), "busy");
}

TEST_F(ConcurrencyTest, KilledHoldersLocksVanish) {
    WorkerProcess other = Serve();
    ASSERT_EQ(other.ask("open small"), "0");
    {
        WorkerProcess holder = Serve();
        ASSERT_EQ(holder.ask("open small"), "0");
        ASSERT_EQ(holder.ask("lockrec 0 1"), "ok");
        ASSERT_EQ(holder.ask("update"), "ok");
        // Shows the lock was really held, so that getting it after the kill means something.
        ASSERT_EQ(other.ask("tryupdate"), "busy");
        holder.kill();
        // Waiting for the process to end comes before the other worker asks, as its locks go only
        // with it.
        EXPECT_EQ(holder.wait(), -SIGKILL);
    }
    EXPECT_EQ(other.ask("tryupdate"), "ok");
    EXPECT_EQ(other.ask("lockrec 0 1"), "ok");
    EXPECT_EQ(other.ask("write 0 1 AFTER"), "ok");
}

// With POSIX record locks, closing any descriptor of a file drops all locks the process has on
// that file, even those taken through another descriptor.
TEST_F(ConcurrencyTest, ClosingASecondHandleKeepsTheHoldersLocks) {
    WorkerProcess holder = Serve(), other = Serve();
    ASSERT_EQ(holder.ask("open small"), "0");
    ASSERT_EQ(holder.ask("lockrec 0 2"), "ok");
    ASSERT_EQ(holder.ask("update"), "ok");
    // A second handle of the same table, and of the lock file, opened and closed by the holder.
    ASSERT_EQ(holder.ask("open SMALL"), "1");
    ASSERT_EQ(holder.ask("close 1"), "ok");
    ASSERT_EQ(holder.ask("touchupdate"), "ok");
    ASSERT_EQ(other.ask("open small"), "0");
    // An "ok" here would mean that closing handle 1 had dropped the lock taken through handle 0.
    EXPECT_EQ(other.ask("lockrec 0 2"), "busy");
    EXPECT_EQ(other.ask("tryupdate"), "busy");
}

} // namespace
