#pragma once
// An import run cut short and started again: the table layer's calls a test makes fail or end the
// process at, and a data folder emptied and filled again for each case.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/formats.h"
#include "core/tests/other_desk.h"
#include "core/update_lock.h"
#include "import/import_file.h"
#include "import/import_progress.h"
#include "import/tests/import_fixture.h"
#include "platform/table/file_io.h"
#include "records/product.h"
#include "testing/child_process.h"

namespace import_tests {

// The seam's calls a test makes fail or end the process at.
inline constexpr off_t kSecondBlock = 64 * 1024;
inline std::atomic<int> writesBeforeKill{-1}; // -1: none
inline std::string failingPath;
inline int failingFd = -1;
inline bool refuseOpen = false;
inline int readsOfSecondBlock = 0;

inline ssize_t KillingPwrite(int fd, const void* buf, size_t count, off_t offset) {
    if (writesBeforeKill.load() == 0) ::raise(SIGKILL);
    if (writesBeforeKill.load() > 0) --writesBeforeKill;
    return table::DefaultFileOps().pwrite(fd, buf, count, offset);
}

inline int RefusingOpen(const char* path, int flags, mode_t mode) {
    const int fd = table::DefaultFileOps().open(path, flags, mode);
    if (std::string(path) == failingPath) {
        if (refuseOpen) {
            if (fd >= 0) table::DefaultFileOps().close(fd);
            errno = EACCES;
            return -1;
        }
        failingFd = fd;
    }
    return fd;
}

// The second block of the file fails the second time it is read: after the first pass.
inline ssize_t FailingPread(int fd, void* buf, size_t count, off_t offset) {
    if (fd == failingFd && offset == kSecondBlock && ++readsOfSecondBlock == 2) {
        errno = EIO;
        return -1;
    }
    return table::DefaultFileOps().pread(fd, buf, count, offset);
}

// In a forked child, another desk whose run is killed: once at least `fromLine` lines have been
// shown, at the first line shown between two holds of the update lock (the lines so far are in,
// with the progress that names them), before its `writes`+1st write from then on (0: at once).
class KillPoint {
  public:
    KillPoint(long fromLine, int writes) : fromLine_(fromLine), writes_(writes) {
        core_tests::BecomeAnotherDesk();
        table::FileOps ops = table::DefaultFileOps();
        ops.pwrite = KillingPwrite;
        table::SetFileOps(ops);
    }
    // A line's progress is shown.
    void Shown() {
        if (armed_ || ++shown_ < fromLine_) return;
        if (!core::IsFileOpen(core::kUpdateLockFile)) {
            armed_ = true;
            writesBeforeKill = writes_;
            if (writes_ == 0) ::raise(SIGKILL);
            return;
        }
        // With no desk waiting, a hold ends when its update has lasted its span: within a few lines.
        std::this_thread::sleep_for(std::chrono::milliseconds(core::kRunUpdateSpanMs / 4));
    }

  private:
    long fromLine_;
    int writes_;
    long shown_ = 0;
    bool armed_ = false;
};

// In a forked child, another desk's run of option 3 over the file at `path`, held between two holds
// of the update lock (as a desk's run is while its screen repaints) once `fromLine` lines were
// shown: `paused` is raised, and the run goes on once `goOn` is.
inline data_import::RunOutcome RunHeldPartWay(const std::string& path, long fromLine,
                                              table_tests::Signal& paused, table_tests::Signal& goOn) {
    core_tests::BecomeAnotherDesk();
    long shown = 0;
    bool held = false;
    return data_import::RunImport(3, path, data_import::OrderMode::Replace, [&](const std::string&) {
        if (held || ++shown < fromLine) return;
        if (core::IsFileOpen(core::kUpdateLockFile)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(core::kRunUpdateSpanMs / 4));
            return;
        }
        held = true;
        paused.raise();
        goOn.waitFor();
    });
}

class SeamGuard {
  public:
    explicit SeamGuard(const table::FileOps& ops) { table::SetFileOps(ops); }
    ~SeamGuard() {
        table::SetFileOps(table::DefaultFileOps());
        failingPath.clear();
        failingFd = -1;
        refuseOpen = false;
        readsOfSecondBlock = 0;
    }
};

class ImportProgressRunTest : public ImportTest {
  protected:
    void SetUp() override {
        ImportTest::SetUp();
        core::GstRate = 0.1;
    }

    // Every file of the folder gone, as before the first run.
    void EmptyFolder() {
        for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
            std::filesystem::remove_all(entry.path());
    }
    void MakeStock() {
        std::vector<std::string> products;
        for (const char* code : {"A1", "A2", "A3"})
            products.push_back(
                testing_support::Record(records::Product, {{"CODE", code}, {"CURSTOCK", "    1.00"}}));
        Make(records::Product, products);
    }
    std::vector<std::string> Stock() const {
        std::vector<std::string> stock;
        for (const auto& p : Stored("Product"))
            stock.push_back(core::Trim(records::Product.get(p, "CURSTOCK")));
        return stock;
    }
    // What a run of option `option` (in `mode`) over the file at `path` that stopped after line
    // `last` leaves: the lines it left out (number, line) in the not-found lists, its counts on
    // record.
    void StoppedRun(const std::string& path, long last, const data_import::RunCounts& counts,
                    const std::vector<std::pair<long, std::string>>& leftOut, int option = 3,
                    data_import::OrderMode mode = data_import::OrderMode::Replace) {
        data_import::ImportFileReader reader;
        ASSERT_TRUE(reader.Open(path));
        data_import::LeftOutLines lists;
        data_import::RunProgress progress;
        const auto start =
            progress.Begin({std::filesystem::path(path).filename().string(), reader.size(), reader.digest()},
                           option, mode, {}, {}, lists);
        ASSERT_EQ(start.kind, data_import::RunProgress::Start::Go);
        ASSERT_TRUE(progress.Take());
        for (const auto& [number, line] : leftOut)
            ASSERT_TRUE(lists.Copy(number, "product not found", line));
        ASSERT_TRUE(progress.Done(last, counts));
        progress.Release();
    }
};

} // namespace import_tests
