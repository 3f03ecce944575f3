#pragma once
// The whole-file index build as the other index sources use it: its threads, kept for a run of
// builds, and the writing of a new file.
#include <condition_variable>
#include <deque>
#include <future>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "index_internal.h"

namespace table {

// A thread that runs the tasks given it one after another, in the order given. A run of builds
// keeps its threads (see Crew): on a virtual machine a thread's start and end cost more than the
// build of a small table.
class Worker {
  public:
    Worker() = default;
    ~Worker() { Stop(); }
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;
    // Whether the thread runs, started at the first call; false when there is no thread to spare.
    bool Ready() {
        if (thread_.joinable()) return true;
        if (refused_) return false;
        try {
            thread_ = std::thread([this] { Run(); });
        } catch (const std::system_error&) {
            refused_ = true;
        }
        return thread_.joinable();
    }
    // Runs `task` after the tasks given before; the future tells when it has ended. Only when Ready.
    template <class Task> std::future<void> Give(Task task) {
        std::packaged_task<void()> job(std::move(task));
        std::future<void> ended = job.get_future();
        {
            std::lock_guard<std::mutex> hold(mutex_);
            queue_.push_back(std::move(job));
        }
        wake_.notify_one();
        return ended;
    }
    // Runs the tasks given, then ends the thread.
    void Stop() {
        if (!thread_.joinable()) return;
        {
            std::lock_guard<std::mutex> hold(mutex_);
            stop_ = true;
        }
        wake_.notify_one();
        thread_.join();
    }

  private:
    void Run() {
        std::unique_lock<std::mutex> hold(mutex_);
        for (;;) {
            wake_.wait(hold, [this] { return stop_ || !queue_.empty(); });
            if (queue_.empty()) return;
            std::packaged_task<void()> job = std::move(queue_.front());
            queue_.pop_front();
            hold.unlock();
            job();
            job = {}; // what the task held is let go here, on this thread
            hold.lock();
        }
    }
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::packaged_task<void()>> queue_;
    bool stop_ = false;
    bool refused_ = false;
    std::thread thread_;
};

// The threads kept while builds are left behind (an IndexBuildsBehind lives): the second thread of
// every build, the syncs that end the builds, and the work in the background (the old files' page
// check, their closing).
struct Crew {
    std::vector<unsigned char> checkRoom; // the page check's reads, on the background thread
    Worker helper, syncs, background;     // after the room, so that they end before it goes
};
extern thread_local std::optional<Crew> crew;

// WriteIndexTemp's answer when it was to pack the table and met a record to drop.
constexpr int kMustPack = -2;

int WriteIndexTemp(Data4* d, const std::string& path, const std::vector<TagDefinition>& defs,
                   std::string& temp, bool packing = false);
bool PutSyncedInPlace(int fd, bool synced, const std::string& temp, const std::string& path);

} // namespace table
