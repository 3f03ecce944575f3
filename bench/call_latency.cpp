#include "call_latency.h"

#include <sys/prctl.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/table/file_io.h"

namespace bench {
namespace {

int64_t waitNs = 0;
std::atomic<uint64_t> waits{0}, waitedNs{0};

uint64_t Now() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<uint64_t>(t.tv_sec) * 1000000000u + static_cast<uint64_t>(t.tv_nsec);
}

// Sleeps to a deadline (not for a span, which a signal would stretch). A wake-up comes late, by
// tens of microseconds on a busy machine and now and then by milliseconds, so what the waits
// overran so far is taken off the next ones: the waits add up to the set time a call, which is
// what a run's wall time should carry, however late the machine wakes.
std::atomic<int64_t> overNs{0};

void Wait() {
    const uint64_t start = Now();
    const uint64_t asked =
        static_cast<uint64_t>(std::max<int64_t>(0, waitNs - overNs.load(std::memory_order_relaxed)));
    const uint64_t end = start + asked;
    const timespec until{static_cast<time_t>(end / 1000000000u), static_cast<long>(end % 1000000000u)};
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
    }
    const uint64_t waited = Now() - start;
    overNs.fetch_add(static_cast<int64_t>(waited) - waitNs, std::memory_order_relaxed);
    waits.fetch_add(1, std::memory_order_relaxed);
    waitedNs.fetch_add(waited, std::memory_order_relaxed);
}

const table::FileOps& Sys() {
    return table::DefaultFileOps();
}

constexpr table::FileOps kWaiting = {
    [](const char* p, int f, mode_t m) { return Wait(), Sys().open(p, f, m); },
    [](int fd) { return Wait(), Sys().close(fd); },
    [](int fd, void* b, size_t n, off_t at) { return Wait(), Sys().pread(fd, b, n, at); },
    [](int fd, const void* b, size_t n, off_t at) { return Wait(), Sys().pwrite(fd, b, n, at); },
    [](int fd, int cmd, struct flock* l) { return Wait(), Sys().lock(fd, cmd, l); },
    [](int fd, off_t n) { return Wait(), Sys().ftruncate(fd, n); },
    [](const char* a, const char* b) { return Wait(), Sys().rename(a, b); },
    [](int fd) { return Wait(), Sys().fsync(fd); },
    [](int fd, struct stat* st) { return Wait(), Sys().fstat(fd, st); },
    [](const char* p) { return Wait(), Sys().unlink(p); },
    [](void* a, size_t n, int prot, int flags, int fd, off_t at) {
        return Wait(), Sys().mmap(a, n, prot, flags, fd, at);
    },
    [](void* a, size_t n) { return Wait(), Sys().munmap(a, n); },
    [](int fd, struct statfs* st) { return Wait(), Sys().fstatfs(fd, st); },
    [](const char* p, struct stat* st) { return Wait(), Sys().stat(p, st); },
    [](const char* a, const char* b) { return Wait(), Sys().link(a, b); },
    [](const char* p, struct stat* st) { return Wait(), Sys().lstat(p, st); },
};

void TellWaits() {
    const uint64_t n = waits.load();
    if (n == 0) return;
    std::fprintf(stderr, "call latency %lld us: %llu calls waited %.1f us each on average\n",
                 static_cast<long long>(waitNs / 1000), static_cast<unsigned long long>(n),
                 static_cast<double>(waitedNs.load()) / 1000.0 / static_cast<double>(n));
}

} // namespace

void SetCallLatency(std::chrono::microseconds latency) {
    waitNs = static_cast<int64_t>(std::chrono::nanoseconds(latency).count());
    if (waitNs <= 0) {
        table::SetFileOps(table::DefaultFileOps());
        return;
    }
    // The default slack of a sleeping thread (50 us) would add a quarter to a wait of 200 us; the
    // index builds' helper threads inherit the setting when they start.
    prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
    table::SetFileOps(kWaiting);
    static const bool told = (std::atexit(TellWaits), true);
    (void)told;
}

void TakeLatencyOption(int& argc, char** argv) {
    const char* text = std::getenv("CORVA_BENCH_LATENCY_US");
    const std::string option = "--latency-us=";
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], option.c_str(), option.size()) == 0)
            text = argv[i] + option.size();
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    argv[argc] = nullptr;
    if (!text || !*text) return;
    char* end = nullptr;
    errno = 0;
    const long us = std::strtol(text, &end, 10);
    if (*end != '\0' || errno != 0 || us < 0) {
        std::fprintf(stderr, "--latency-us: not a number of microseconds: %s\n", text);
        std::exit(2);
    }
    SetCallLatency(std::chrono::microseconds(us));
}

} // namespace bench
