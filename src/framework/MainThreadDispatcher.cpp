/*
 * Carries callables from other threads into Update through two static queues guarded by one mutex.
 * Update runs the queued actions first, then polls the task pairs. The lock is held only to count
 * or move entries, not while user code runs. A delayed action also passes through the action queue
 * before its timer starts.
 */
#include "framework/MainThreadDispatcher.h"

#include "engine/core/Log.h"
#include "engine/core/StackTrace.h"

void MainThreadDispatcher::Enqueue(std::function<void()> action) {
    if (!action) {
        engine::Log::Error(
            "Enqueue was called with a null task! Not enqueuing action! Stacktrace: " +
            engine::CurrentStackTrace(1));
        return;
    }
    std::lock_guard lock(mutex_);
    actions_.push_back(std::move(action));
}

void MainThreadDispatcher::Enqueue(std::function<void()> action, float delaySeconds) {
    if (!action) {
        engine::Log::Error(
            "Enqueue was called with a null task! Not enqueuing action! Stacktrace: " +
            engine::CurrentStackTrace(1));
        return;
    }
    // Going through the queue makes StartCoroutine run on the main thread, whichever thread
    // called. If the instance is gone by then, the action is dropped.
    Enqueue([action = std::move(action), delaySeconds]() mutable {
        if (MainThreadDispatcher* self = ExistingInstance())
            self->StartCoroutine(Delayed(std::move(action), delaySeconds));
    });
}

void MainThreadDispatcher::ThenOnMain(std::shared_ptr<engine::TaskBase> task,
                                      Continuation continuation) {
    if (!task) {
        engine::Log::Error(
            "ThenOnMain was called with a null task! Not enqueuing action! Stacktrace: " +
            engine::CurrentStackTrace(1));
        return;
    }
    if (!continuation) {
        engine::Log::Error(
            "ThenOnMain was called with a null action! Not enqueuing action! Stacktrace: " +
            engine::CurrentStackTrace(1));
        return;
    }
    std::lock_guard lock(mutex_);
    pairs_.push_back({std::move(task), std::move(continuation)});
}

std::size_t MainThreadDispatcher::PendingActions() {
    std::lock_guard lock(mutex_);
    return actions_.size();
}

std::size_t MainThreadDispatcher::PendingContinuations() {
    std::lock_guard lock(mutex_);
    return pairs_.size();
}

void MainThreadDispatcher::ClearQueues() {
    std::lock_guard lock(mutex_);
    actions_.clear();
    pairs_.clear();
}

// The action is taken by value so that the coroutine owns it during the wait, after the queued
// lambda has been destroyed.
engine::Routine MainThreadDispatcher::Delayed(std::function<void()> action, float delaySeconds) {
    co_await engine::WaitForSeconds{delaySeconds};
    RunSafely(action);
}

void MainThreadDispatcher::RunSafely(const std::function<void()>& fn) {
    // A std::exception ends here and is logged, so one failing entry does not stop those behind
    // it.
    try {
        fn();
    } catch (const std::exception& e) {
        engine::Log::Errorf("[MainThreadDispatcher] a queued action threw: {}", e.what());
    }
}

void MainThreadDispatcher::Update() {
    std::size_t count;
    {
        std::lock_guard lock(mutex_);
        // Fixing the count leaves actions added during the loop for the next frame: with 3 waiting
        // and one adding a fourth, 3 run now.
        count = actions_.size();
    }
    for (std::size_t i = 0; i < count; ++i) {
        std::function<void()> action;
        {
            std::lock_guard lock(mutex_);
            // The queue can be shorter than the count, since an action may call ClearQueues.
            if (actions_.empty()) break;
            action = std::move(actions_.front());
            actions_.pop_front();
        }
        // Runs unlocked because the action may call Enqueue, and std::mutex cannot be locked twice
        // by one thread.
        RunSafely(action);
    }

    {
        std::lock_guard lock(mutex_);
        // Counted after the actions have run, so a pair added by one of them is polled in this
        // same frame.
        count = pairs_.size();
    }
    for (std::size_t i = 0; i < count; ++i) {
        Pair pair;
        {
            std::lock_guard lock(mutex_);
            if (pairs_.empty()) break;
            pair = std::move(pairs_.front());
            pairs_.pop_front();
            if (!pair.task->IsCompleted()) {
                // With A unfinished and B finished, the two passes requeue A, run B and leave A
                // for the next frame.
                pairs_.push_back(std::move(pair));
                continue;
            }
        }
        RunSafely([&] { pair.continuation(pair.task); });
    }
}
