#pragma once
// Runs table work in a forked child. The test binary runs a QApplication in the parent, so the
// child does only table work and leaves with _exit.
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <functional>

namespace table_tests {

// Waits for the process to end: its exit code, or -signal when a signal ended it.
inline int WaitForExit(pid_t pid) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

class Child {
  public:
    explicit Child(const std::function<int()>& work) {
        pid_ = ::fork();
        if (pid_ == 0) {
            int rc = 99;
            try {
                rc = work();
            } catch (...) {
            }
            ::_exit(rc);
        }
    }
    ~Child() {
        if (pid_ > 0 && !waited_) wait();
    }
    // The child's exit code, or -signal when a signal ended it.
    int wait() {
        waited_ = true;
        return WaitForExit(pid_);
    }

  private:
    pid_t pid_ = -1;
    bool waited_ = false;
};

// A one-shot signal between processes over a pipe, which may say which of several things happened.
class Signal {
  public:
    Signal() { (void)!::pipe(fds_); }
    ~Signal() {
        ::close(fds_[0]);
        ::close(fds_[1]);
    }
    void raise(char what = 'x') { (void)!::write(fds_[1], &what, 1); }
    // What the first raise not yet waited for said; 0 when none came within `timeoutMs` (the
    // process that was to raise it ended first), so that the waiter fails rather than hangs; -1:
    // however long it takes.
    char waitFor(int timeoutMs = 120000) {
        pollfd p{fds_[0], POLLIN, 0};
        int ready;
        do
            ready = ::poll(&p, 1, timeoutMs);
        while (ready < 0 && errno == EINTR);
        char c = 0;
        if (ready == 1) (void)!::read(fds_[0], &c, 1);
        return c;
    }
    // Whether a raise is there to be waited for, without waiting.
    bool raised() {
        pollfd p{fds_[0], POLLIN, 0};
        return ::poll(&p, 1, 0) == 1;
    }

  private:
    int fds_[2];
};

} // namespace table_tests
