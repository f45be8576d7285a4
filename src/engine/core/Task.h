#pragma once
// A unit of work finishing on another thread, as asynchronous services hand
// it back: running, then completed, faulted (with the exception) or
// cancelled. Any thread may finish it; readers poll its status (the main
// thread does so once per frame through the dispatcher).

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <type_traits>

namespace engine {

enum class TaskStatus { Running, RanToCompletion, Faulted, Canceled };

class TaskBase {
public:
    virtual ~TaskBase() = default;
    TaskStatus Status() const { return status_.load(std::memory_order_acquire); }
    bool IsCompleted() const { return Status() != TaskStatus::Running; }
    bool IsFaulted() const { return Status() == TaskStatus::Faulted; }
    bool IsCanceled() const { return Status() == TaskStatus::Canceled; }
    std::exception_ptr Exception() const {
        std::lock_guard lock(mutex_);
        return error_;
    }
    void SetException(std::exception_ptr e) {
        std::lock_guard lock(mutex_);
        if (IsCompleted()) return;
        error_ = std::move(e);
        Finish(TaskStatus::Faulted);
    }
    void Cancel() {
        std::lock_guard lock(mutex_);
        if (!IsCompleted()) Finish(TaskStatus::Canceled);
    }
    /// Blocks the caller until the task has finished or `timeout` of wall time has
    /// passed; whether it finished. For the rare decision that must not depend on how
    /// fast frames are stepped (a time-out of a request running in wall time).
    bool WaitFor(std::chrono::steady_clock::duration timeout) const {
        std::unique_lock lock(mutex_);
        return finished_.wait_for(lock, timeout, [this] { return IsCompleted(); });
    }

protected:
    /// With mutex_ held.
    void MarkCompleted() { Finish(TaskStatus::RanToCompletion); }
    mutable std::mutex mutex_;

private:
    void Finish(TaskStatus status) {
        status_.store(status, std::memory_order_release);
        finished_.notify_all();
    }
    std::atomic<TaskStatus> status_{TaskStatus::Running};
    std::exception_ptr error_;
    mutable std::condition_variable finished_;
};

template <class T = void>
class Task final : public TaskBase {
public:
    void SetResult(T value) {
        std::lock_guard lock(mutex_);
        if (IsCompleted()) return;
        result_ = std::move(value);
        MarkCompleted();
    }
    /// The result once completed; empty otherwise.
    std::optional<T> Result() const {
        std::lock_guard lock(mutex_);
        return result_;
    }

    /// Runs `fn` on a new thread; its return value or exception finishes the task.
    template <class F>
    static std::shared_ptr<Task> Run(F fn) {
        auto task = std::make_shared<Task>();
        std::thread([task, fn = std::move(fn)]() mutable {
            try {
                task->SetResult(fn());
            } catch (...) {
                task->SetException(std::current_exception());
            }
        }).detach();
        return task;
    }

private:
    std::optional<T> result_;
};

template <>
class Task<void> final : public TaskBase {
public:
    void SetResult() {
        std::lock_guard lock(mutex_);
        if (!IsCompleted()) MarkCompleted();
    }

    template <class F>
    static std::shared_ptr<Task> Run(F fn) {
        auto task = std::make_shared<Task>();
        std::thread([task, fn = std::move(fn)]() mutable {
            try {
                fn();
                task->SetResult();
            } catch (...) {
                task->SetException(std::current_exception());
            }
        }).detach();
        return task;
    }
};

}  // namespace engine
