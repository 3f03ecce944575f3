// A sparse file planted in the shared folder costs a desk nothing: with a change record of 64 GiB
// (its header, then nothing on disk) or a table 64 GiB longer than its records, a save, another
// desk's follow of it and an open each end normally in a process whose address space is 1 GB,
// within a second of processor time, and no file of the folder takes more than a bound of disk.
#include <sys/resource.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/table/change_record.h"
#include "platform/table/journal.h"
#include "platform/table/kept_records.h"
#include "platform/table/sharing.h"
#include "table_fixture.h"
#include "testing/child_process.h"

using namespace table;

namespace {

constexpr uint64_t kPlanted = uint64_t(64) << 30;
constexpr int kRecords = 200;
// Far beyond what this work writes, far below what a copy of the planted bytes would take.
constexpr uint64_t kMostDiskPerFile = 16u << 20;

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitized = true; // the sanitizers reserve terabytes of address space
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

double ProcessorSeconds() {
    timespec t{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// Runs `work` in a child whose address space is limited to 1 GB: its result, 90 when it took a
// second of processor time or more, -signal when a signal ended it (one of the limits reached).
int Limited(const std::function<int()>& work) {
    return table_tests::Child([&] {
               if (!kSanitized) {
                   const rlimit space{rlim_t(1) << 30, rlim_t(1) << 30};
                   if (::setrlimit(RLIMIT_AS, &space) != 0) return 80;
               }
               // A guard only: the work is measured below.
               const rlimit cpu{5, 10};
               ::setrlimit(RLIMIT_CPU, &cpu);
               const double start = ProcessorSeconds();
               const int rc = work();
               return rc != 0 ? rc : ProcessorSeconds() - start < 1.0 ? 0 : 90;
           })
        .wait();
}

// Told once by a child, or gone with it: the parent never waits on a child that died first.
class Told {
  public:
    Told() { (void)!::pipe(fds_); }
    ~Told() {
        ::close(fds_[0]);
        if (fds_[1] >= 0) ::close(fds_[1]);
    }
    // In the parent, once the child is made.
    void ParentOnly() {
        ::close(fds_[1]);
        fds_[1] = -1;
    }
    void Tell() { (void)!::write(fds_[1], "x", 1); }
    // Whether the child told it before it ended.
    bool Wait() {
        char c = 0;
        return ::read(fds_[0], &c, 1) == 1;
    }

  private:
    int fds_[2];
};

struct Planted {
    const char* what;
    std::function<void(const std::string& folder)> plant;
};

void PrintTo(const Planted& p, std::ostream* os) {
    *os << p.what;
}

class PlantedSparseTest : public table_tests::TableTest, public ::testing::WithParamInterface<Planted> {
  protected:
    void SetUp() override {
        TableTest::SetUp();
        Data4* d = Open();
        ASSERT_NE(d, nullptr);
        for (int i = 1; i <= kRecords; ++i)
            Append(d, table_tests::SmallRecord("C" + std::to_string(1000 + i), "N" + std::to_string(i)));
        code4safety(cb, 0);
        ASSERT_NE(i4create(d, folder.prefix() + "small", table_tests::ThreeTags()), nullptr);
        d4close(d);
    }

    // Every file of the folder: none takes more disk than the bound.
    void ExpectNoFileBeyondTheBound() {
        for (const auto& e : std::filesystem::directory_iterator(folder.path())) {
            struct stat st;
            ASSERT_EQ(::lstat(e.path().c_str(), &st), 0);
            EXPECT_LE(static_cast<uint64_t>(st.st_blocks) * 512, kMostDiskPerFile) << e.path().filename();
        }
    }
};

// A desk's open of the table with its index and a walk along a tag, after the save.
int OpenAndRead(const std::string& folder) {
    Code4* c = code4initVB();
    Data4* d = d4open(c, folder + "small");
    if (!d || !i4open(d, folder + "small")) return 10;
    d4tagSelect(d, d4tag(d, "CODE"));
    int read = 0;
    for (int rc = d4top(d); rc == r4success; rc = d4skip(d, 1))
        ++read;
    code4initUndo(c);
    return read == kRecords + 1 ? 0 : 11; // with the one the save appended
}

TEST_P(PlantedSparseTest, ASaveAFollowAndAnOpenEndNormallyAndWriteNothingBeyondABound) {
    GetParam().plant(folder.prefix());
    const std::string folderPrefix = folder.prefix();
    Told read;
    table_tests::Signal saved;

    // Another desk keeps the table's records, and follows the save.
    table_tests::Child follower([&] {
        return Limited([&] {
            ForgetAllKeptRecords();
            ForgetChangeRecords();
            Code4* c = code4initVB();
            Data4* d = d4open(c, folderPrefix + "small");
            if (!d) return 20;
            TableStamp before, now;
            if (d4stamp(d, before) != r4success) return 21;
            read.Tell();
            saved.waitFor();
            std::vector<long> changed;
            bool followed = false;
            if (d4changedSince(d, before, now, changed, followed) != r4success) return 22;
            // Followed or not, the records are there to read.
            if (d4go(d, 5) != r4success || d4recordLow(d).substr(7, 5) != "SAVED") return 23;
            if (d4go(d, kRecords + 1) != r4success) return 24;
            code4initUndo(c);
            return OpenAndRead(folderPrefix) == 0 ? 0 : 25;
        });
    });
    read.ParentOnly();
    if (!read.Wait()) {
        saved.raise();
        ADD_FAILURE() << "the other desk could not open the table: " << follower.wait();
        return;
    }
    const int save = Limited([&] {
        std::string error;
        if (!BeginJournal(folderPrefix, error)) return 30;
        Code4* c = code4initVB();
        Data4* d = d4open(c, folderPrefix + "small");
        if (!d || !i4open(d, folderPrefix + "small")) return 31;
        if (d4go(d, 5) != r4success) return 32;
        d4recordLow(d).replace(7, 10, "SAVED     ");
        if (d4writeVB(d, 5) != r4success) return 33;
        d4appendStart(d, 0);
        d4recordLow(d) = table_tests::SmallRecord("NEW", "APPENDED");
        if (d4append(d) != r4success) return 34;
        code4initUndo(c);
        return CommitJournal() ? 0 : 35;
    });
    saved.raise();
    EXPECT_EQ(save, 0) << "the save";
    EXPECT_EQ(follower.wait(), 0) << "the other desk's follow and open";
    EXPECT_EQ(Limited([&] { return OpenAndRead(folderPrefix); }), 0) << "an open";
    ExpectNoFileBeyondTheBound();
    EXPECT_FALSE(std::filesystem::exists(folder.path() / kJournalName));
}

INSTANTIATE_TEST_SUITE_P(
    Planted, PlantedSparseTest,
    ::testing::Values(Planted{"ChangeRecord",
                              [](const std::string& folder) {
                                  const std::string path = folder + kChangeRecordName;
                                  std::ofstream(path, std::ios::binary) << ChangeRecordBytes({});
                                  std::filesystem::resize_file(path, kPlanted);
                              }},
                      Planted{"TableTail",
                              [](const std::string& folder) {
                                  std::filesystem::resize_file(
                                      folder + "small.dbf",
                                      std::filesystem::file_size(folder + "small.dbf") + kPlanted);
                              }}),
    [](const ::testing::TestParamInfo<Planted>& info) { return std::string(info.param.what); });

} // namespace
