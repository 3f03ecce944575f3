#pragma once
// Writes of another program to a table (one that keeps no counter and takes no lock of ours), and
// the clock by which the table layer lets file times settle (platform/table/change_record.h) held
// where a test puts it.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <ctime>
#include <string>

#include "platform/table/change_record.h"
#include "testing/child_process.h"

namespace testing_support {

// Writes `bytes` over record `recNo` of the .dbf at `path` from position `position` (1 the
// deletion flag), from a process of its own, as another program would. With `putTimeBack` the
// file's modification time is then set to `time` (a file server keeping coarse times, on which
// the write fell in the same tick as the time the file had). 0, or what failed.
inline int WriteAsAnotherProgram(const std::string& path, long recNo, int position, const std::string& bytes,
                                 bool putTimeBack = false, const struct timespec& time = {}) {
    return table_tests::Child([&] {
               const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
               if (fd < 0) return 1;
               unsigned char head[12];
               if (::pread(fd, head, sizeof head, 0) != static_cast<ssize_t>(sizeof head)) return 2;
               const off_t headerLength = head[8] | (head[9] << 8), width = head[10] | (head[11] << 8);
               const off_t at = headerLength + (recNo - 1) * width + (position - 1);
               if (::pwrite(fd, bytes.data(), bytes.size(), at) != static_cast<ssize_t>(bytes.size()))
                   return 3;
               if (putTimeBack) {
                   const struct timespec times[2] = {{0, UTIME_OMIT}, time};
                   if (::futimens(fd, times) != 0) return 4;
               }
               ::close(fd);
               return 0;
           })
        .wait();
}

// Waits until the real clock reads `at` (nanoseconds, as table::SettleNow reads it), and no longer.
inline void WaitForTheClock(long long at) {
    const struct timespec until = {static_cast<time_t>(at / 1'000'000'000),
                                   static_cast<long>(at % 1'000'000'000)};
    while (::clock_nanosleep(CLOCK_REALTIME, TIMER_ABSTIME, &until, nullptr) == EINTR) {
    }
}

// The table layer's settling clock held at the real time of the test's start, so that what was
// read or followed within a tick of a file's time stays unsettled however slow the machine is,
// until the test moves the clock on.
class HeldSettleClock {
  public:
    HeldSettleClock() {
        struct timespec ts;
        clock_gettime(CLOCK_REALTIME, &ts);
        now_ = table::TimeOf(ts.tv_sec, ts.tv_nsec);
        table::SetSettleClock(&Now);
    }
    ~HeldSettleClock() { table::SetSettleClock(nullptr); }
    HeldSettleClock(const HeldSettleClock&) = delete;
    HeldSettleClock& operator=(const HeldSettleClock&) = delete;

    // Moves the clock on to where the file time `time` (nanoseconds) has just settled.
    void SettlePast(long long time) {
        if (now_ < time + table::kSettleNanoseconds) now_ = time + table::kSettleNanoseconds;
    }
    // Moves the clock on by `nanoseconds`.
    void MoveOn(long long nanoseconds) { now_ += nanoseconds; }
    static long long Now() { return now_.load(); }

  private:
    static inline std::atomic<long long> now_{0};
};

} // namespace testing_support
