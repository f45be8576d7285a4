/*
 * Checks the queues that carry work from any thread to the main one, where they are drained once
 * per frame. Actions run in the next drain or after a delay, while continuations wait in their own
 * queue until their task has ended. The queues are static and outlast a test, so the fixture
 * empties them before and after each one, then runs a frame so the dispatcher has started before
 * any work arrives.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "framework/MainThreadDispatcher.h"
#include "support/EngineFixture.h"

using Strings = std::vector<std::string>;

namespace {

class MainThreadDispatcherTest : public testsupport::EngineTest {
protected:
    MainThreadDispatcherTest() {
        engine::ComponentRegistry::Get().Register<MainThreadDispatcher>("MainThreadDispatcher");
        MainThreadDispatcher::ClearQueues();
        MainThreadDispatcher::Instance();
        Frame();  // started
    }
    // Queued lambdas capture locals of the test by reference, so leftovers must not run later. A
    // derived destructor runs before its base, so the queues are emptied while the engine still
    // exists.
    ~MainThreadDispatcherTest() override { MainThreadDispatcher::ClearQueues(); }
};

TEST_F(MainThreadDispatcherTest, ActionsFromSeveralThreadsAllRunOnTheMainThread) {
    const auto mainId = std::this_thread::get_id();
    std::atomic<int> offMain{0};
    // A plain int is enough, as the actions should run only on the main thread; the atomic counter
    // catches any that don't.
    int ran = 0;
    std::vector<std::thread> producers;
    for (int t = 0; t < 4; ++t) {
        producers.emplace_back([&] {
            for (int i = 0; i < 250; ++i) {
                MainThreadDispatcher::Enqueue([&] {
                    if (std::this_thread::get_id() != mainId) ++offMain;
                    ++ran;
                });
            }
        });
    }
    // Joining first guarantees that all 4 × 250 = 1000 actions are queued before the single drain.
    for (auto& p : producers) p.join();
    Frame();
    EXPECT_EQ(ran, 1000);
    EXPECT_EQ(offMain, 0);
}

TEST_F(MainThreadDispatcherTest, ADrainHandlesOnlyWhatWasQueuedBeforeItBegan) {
    Strings log;
    MainThreadDispatcher::Enqueue([&] {
        log.push_back("first");
        // Without the limit, an action that queues another each time would keep the drain going
        // and the frame would never end.
        MainThreadDispatcher::Enqueue([&] { log.push_back("queued during the drain"); });
    });
    Frame();
    EXPECT_EQ(log, (Strings{"first"}));
    Frame();
    EXPECT_EQ(log, (Strings{"first", "queued during the drain"}));
}

TEST_F(MainThreadDispatcherTest,
       ContinuationRunsInTheFirstFrameAfterItsTaskEndsWhateverTheOutcome) {
    auto completed = std::make_shared<engine::Task<int>>();
    auto faulted = std::make_shared<engine::Task<int>>();
    auto cancelled = std::make_shared<engine::Task<void>>();
    Strings log;
    // The callback receives the task through its base type, so reading the result needs a cast
    // back. That is valid here because this continuation was registered with a Task<int>.
    MainThreadDispatcher::ThenOnMain(completed, [&](const auto& t) {
        log.push_back("completed " +
                      std::to_string(*std::static_pointer_cast<engine::Task<int>>(t)->Result()));
    });
    MainThreadDispatcher::ThenOnMain(
        faulted, [&](const auto& t) { log.push_back(t->IsFaulted() ? "faulted" : "?"); });
    MainThreadDispatcher::ThenOnMain(
        cancelled, [&](const auto& t) { log.push_back(t->IsCanceled() ? "cancelled" : "?"); });
    Frame(3);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(MainThreadDispatcher::PendingContinuations(), 3u)
        << "unfinished tasks go back to the queue";

    completed->SetResult(5);
    // The task ends on another thread, yet its continuation must still wait for the next frame on
    // the main one.
    std::thread([&] {
        faulted->SetException(std::make_exception_ptr(std::runtime_error("x")));
    }).join();
    Frame();
    // The pending third task doesn't hold up the others, and registration order survives three
    // frames of being put back.
    EXPECT_EQ(log, (Strings{"completed 5", "faulted"}));
    cancelled->Cancel();
    Frame();
    EXPECT_EQ(log, (Strings{"completed 5", "faulted", "cancelled"}));
}

TEST_F(MainThreadDispatcherTest, DelayedActionWaitsItsSecondsOnTheFrameClock) {
    int ran = 0;
    MainThreadDispatcher::Enqueue([&] { ++ran; }, 0.5f);
    // Stops about three frames before the 0.5 s mark; the next call ends about three frames after
    // it.
    RunFor(0.45);
    EXPECT_EQ(ran, 0);
    RunFor(0.1);
    EXPECT_EQ(ran, 1);
}

TEST_F(MainThreadDispatcherTest, NullWorkIsRefusedWithTheCallersStack) {
    MainThreadDispatcher::Enqueue(std::function<void()>{});
    MainThreadDispatcher::ThenOnMain(nullptr, [](const auto&) {});
    // The task itself is valid and unfinished, so if the null action were accepted it would show
    // up in the pending count below.
    MainThreadDispatcher::ThenOnMain(std::make_shared<engine::Task<void>>(), nullptr);
    EXPECT_TRUE(
        logs.Contains("Enqueue was called with a null task! Not enqueuing action! Stacktrace: "));
    EXPECT_TRUE(logs.Contains(
        "ThenOnMain was called with a null task! Not enqueuing action! Stacktrace: "));
    EXPECT_TRUE(logs.Contains(
        "ThenOnMain was called with a null action! Not enqueuing action! Stacktrace: "));
    EXPECT_TRUE(logs.Contains("  at "));
    EXPECT_EQ(MainThreadDispatcher::PendingActions(), 0u);
    EXPECT_EQ(MainThreadDispatcher::PendingContinuations(), 0u);
}

}  // namespace
