#pragma once
// Hands work from other threads to the main thread. Two queues, drained once
// per frame in Update: actions, and (task, continuation) pairs whose
// continuation runs in the first frame after its task has finished
// (completed, faulted or cancelled); an unfinished task goes back to the end
// of its queue. Each drain handles at most the entries present when it
// starts. Producers may call the static members from any thread.

#include <deque>
#include <functional>
#include <memory>
#include <mutex>

#include "engine/core/Task.h"
#include "engine/schedule/Routine.h"
#include "framework/Singleton.h"

class MainThreadDispatcher : public StandardModule::Singleton<MainThreadDispatcher> {
public:
    using Continuation = std::function<void(const std::shared_ptr<engine::TaskBase>&)>;

    static void Enqueue(std::function<void()> action);
    /// Runs `action` on the main thread `delaySeconds` (scaled time) after it is dequeued.
    static void Enqueue(std::function<void()> action, float delaySeconds);
    static void ThenOnMain(std::shared_ptr<engine::TaskBase> task, Continuation continuation);

    /// Entries waiting in each queue (tests and diagnostics).
    static std::size_t PendingActions();
    static std::size_t PendingContinuations();
    /// Drops everything queued (a new run starts empty).
    static void ClearQueues();

protected:
    void Update() override;

private:
    struct Pair {
        std::shared_ptr<engine::TaskBase> task;
        Continuation continuation;
    };
    static engine::Routine Delayed(std::function<void()> action, float delaySeconds);
    static void RunSafely(const std::function<void()>& fn);

    static inline std::mutex mutex_;
    static inline std::deque<std::function<void()>> actions_;
    static inline std::deque<Pair> pairs_;
};
