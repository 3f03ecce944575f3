#pragma once
// The table_worker program run as another workstation, its stdin and stdout on pipes.
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "testing/child_process.h"

namespace table_tests {

// Waits (at most 20 s) until some process is blocked on a lock of the file at `path`.
inline bool WaitForBlockedLock(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return false;
    std::string inode = ":" + std::to_string(st.st_ino) + " ";
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
        std::ifstream locks("/proc/locks");
        for (std::string line; std::getline(locks, line);)
            if (line.find("->") != std::string::npos && line.find(inode) != std::string::npos) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
}

class WorkerProcess {
  public:
    explicit WorkerProcess(const std::vector<std::string>& args) {
        // A worker that died must not take the test with it on the next command.
        ::signal(SIGPIPE, SIG_IGN);
        int in[2], out[2];
        if (::pipe(in) != 0 || ::pipe(out) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(in[0], 0);
            ::dup2(out[1], 1);
            for (int fd : {in[0], in[1], out[0], out[1]})
                ::close(fd);
            std::vector<char*> argv{const_cast<char*>(TABLE_WORKER_PATH)};
            for (const std::string& a : args)
                argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            ::execv(TABLE_WORKER_PATH, argv.data());
            ::_exit(127);
        }
        ::close(in[0]);
        ::close(out[1]);
        toChild_ = in[1];
        fromChild_ = out[0];
    }
    ~WorkerProcess() {
        if (toChild_ >= 0) ::close(toChild_);
        if (pid_ > 0 && !waited_) {
            ::kill(pid_, SIGKILL);
            wait();
        }
        if (fromChild_ >= 0) ::close(fromChild_);
    }
    WorkerProcess(const WorkerProcess&) = delete;
    WorkerProcess& operator=(const WorkerProcess&) = delete;

    // The next line the worker wrote, without its newline; false at the end of its output or when
    // nothing came for `timeoutMs` (a worker stuck on a lock).
    bool readLine(std::string& line, int timeoutMs = 20000) {
        for (;;) {
            size_t nl = buffer_.find('\n');
            if (nl != std::string::npos) {
                line = buffer_.substr(0, nl);
                buffer_.erase(0, nl + 1);
                return true;
            }
            pollfd p{fromChild_, POLLIN, 0};
            if (::poll(&p, 1, timeoutMs) <= 0) return false;
            char chunk[4096];
            ssize_t n = ::read(fromChild_, chunk, sizeof chunk);
            if (n <= 0) return false;
            buffer_.append(chunk, static_cast<size_t>(n));
        }
    }
    // Sends one command without waiting for its answer.
    bool send(const std::string& command) {
        std::string text = command + "\n";
        return ::write(toChild_, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    }
    // Sends one command and returns the answer ("<no answer>" when none came).
    std::string ask(const std::string& command) {
        std::string line;
        return send(command) && readLine(line) ? line : "<no answer>";
    }
    void kill() { ::kill(pid_, SIGKILL); }
    // The exit code, or -signal when a signal ended it.
    int wait() {
        waited_ = true;
        return WaitForExit(pid_);
    }

  private:
    pid_t pid_ = -1;
    bool waited_ = false;
    int toChild_ = -1;
    int fromChild_ = -1;
    std::string buffer_;
};

} // namespace table_tests
