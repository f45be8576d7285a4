#pragma once
// One worker thread that runs the desktop ad SDKs' HTTP requests in the order
// they were given, so the main thread never waits on the network. A job hands
// its result back to the main thread itself (through the SDK's poster). The
// destructor lets the job in flight finish (each is bounded by its time-out)
// and drops those still waiting.

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace platform {

class AdRequestWorker {
public:
    AdRequestWorker();
    ~AdRequestWorker();
    AdRequestWorker(const AdRequestWorker&) = delete;
    AdRequestWorker& operator=(const AdRequestWorker&) = delete;

    void Push(std::function<void()> job);
    /// Jobs waiting or running (tests and diagnostics).
    std::size_t Pending() const;

private:
    void Run();

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    std::size_t running_ = 0;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace platform
