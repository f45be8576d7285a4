/*
 * Runs queued jobs one at a time on a single thread: Push appends under mutex_ and wakes Run,
 * which takes the oldest job.
 */
#include "platform/AdRequestWorker.h"

#include "engine/core/Log.h"

namespace platform {

// thread_ is the last member declared, so the mutex, condition and queue exist before Run touches
// them.
AdRequestWorker::AdRequestWorker() : thread_([this] { Run(); }) {}

AdRequestWorker::~AdRequestWorker() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        jobs_.clear();
    }
    wake_.notify_all();
    thread_.join();
}

void AdRequestWorker::Push(std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        if (stopping_) return;
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

std::size_t AdRequestWorker::Pending() const {
    std::lock_guard lock(mutex_);
    return jobs_.size() + running_;
}

void AdRequestWorker::Run() {
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        if (stopping_) return;
        std::function<void()> job = std::move(jobs_.front());
        jobs_.pop_front();
        ++running_;
        // Unlocked while the job runs, so Push and Pending do not wait for it and a job may itself
        // call Push.
        lock.unlock();
        try {
            job();
        } catch (const std::exception& e) {
            engine::Log::Error(std::string("[Ads] a request failed unexpectedly: ") + e.what());
        }
        lock.lock();
        --running_;
    }
}

}  // namespace platform
