/*
 * Steps the engine frame by frame and checks in which frame delayed calls and coroutines resume,
 * and what ends them early. The fixture creates one Host component; a test starts work on it,
 * advances with Frame or RunFor, and compares the log that callbacks and routines append to.
 * Expected values are frame numbers or times, so they depend on the fixture's step, 1/60 s unless
 * a subclass picks another. The routines hold references to the log and to test flags, so those
 * must outlive them.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/scene/Find.h"
#include "engine/schedule/Scheduler.h"
#include "engine/time/Time.h"
#include "engine/time/TimeLine.h"
#include "support/EngineFixture.h"

using Strings = std::vector<std::string>;

namespace {

/// A component that lets tests start routines and delayed calls on it.
class Host : public engine::Component {};

// The base class is constructed first with the step, before the constructor body creates a node
// and puts the Host on it. Subclasses change the step through the constructor argument.
class SchedulerTest : public testsupport::EngineTest {
protected:
    explicit SchedulerTest(double step = 1.0 / 60.0) : EngineTest(step) {
        host = engine::Node::Create("Host")->AddComponent<Host>();
    }
    std::string Now() const { return std::to_string(engine::Time::frameCount); }
    Host* host;
    Strings log;
};

TEST_F(SchedulerTest, InvokeFiresInTheFirstFrameAtOrAfterItsDelay) {
    host->Invoke("Later", 0.1f, [&] { log.push_back("fired@" + Now()); });
    EXPECT_TRUE(host->IsInvoking("Later"));
    Frame(5);  // t = 5/60 < 0.1
    EXPECT_TRUE(log.empty());
    Frame();  // t = 6/60 = 0.1
    EXPECT_EQ(log, (Strings{"fired@6"}));
    // Without a name the question covers every pending call of the component, so a call that has
    // fired must no longer be counted.
    EXPECT_FALSE(host->IsInvoking());
    Frame(10);
    EXPECT_EQ(log.size(), 1u);
}

// At 1/60 s a frame, 0.05 s is three frames, which gives ticks in frames 3, 6, 9 and 12.
// Cancelling by name leaves the other call pending; cancelling without a name drops it too. The
// 120 frames that follow are two seconds, well past its delay of one second.
TEST_F(SchedulerTest, RepeatingInvokeAndCancellation) {
    host->InvokeRepeating("Tick", 0.05f, 0.05f, [&] { log.push_back(Now()); });
    host->Invoke("Other", 1.0f, [&] { log.push_back("other"); });
    Frame(12);
    EXPECT_EQ(log, (Strings{"3", "6", "9", "12"}));
    host->CancelInvoke("Tick");
    EXPECT_FALSE(host->IsInvoking("Tick"));
    EXPECT_TRUE(host->IsInvoking("Other"));
    host->CancelInvoke();
    Frame(120);
    EXPECT_EQ(log.size(), 4u);
}

TEST_F(SchedulerTest, InvokeEndsWithItsComponentsDestruction) {
    host->Invoke("Later", 0.1f, [&] { log.push_back("fired"); });
    engine::Destroy(host->GetNode());
    // Thirty frames are half a second, five times the delay, so a call that had outlived its
    // component would have fired.
    Frame(30);
    EXPECT_TRUE(log.empty());
}

// Logs before each wait, so the first entry appears before any frame has run, and "done" comes one
// wait after the last step. The log is a reference kept in the coroutine frame; count and wait are
// copies.
engine::Routine Steps(Strings& log, int count, float wait) {
    for (int i = 0; i < count; ++i) {
        log.push_back("step" + std::to_string(i) + "@" + std::to_string(engine::Time::time));
        co_await engine::WaitForSeconds{wait};
    }
    log.push_back("done");
}

// A step of 0.01 s makes a wait of 0.03 s three frames long, so the logged times come out as round
// decimals.
class FineStepSchedulerTest : public SchedulerTest {
protected:
    FineStepSchedulerTest() : SchedulerTest(0.01) {}
};

TEST_F(FineStepSchedulerTest, RoutineWaitsBetweenStepsAndRunsToItsFirstWaitAtOnce) {
    auto h = host->StartCoroutine(Steps(log, 3, 0.03f));
    EXPECT_EQ(log, (Strings{"step0@0.000000"})) << "runs synchronously up to the first wait";
    Frame(2);
    EXPECT_EQ(log.size(), 1u);
    Frame();
    Frame(3);
    Frame(3);
    EXPECT_EQ(log, (Strings{"step0@0.000000", "step1@0.030000", "step2@0.060000", "done"}));
    EXPECT_FALSE(h.IsRunning());
}

TEST_F(SchedulerTest, RoutinesStopWithTheirOwner) {
    host->StartCoroutine(Steps(log, 100, 0.0f));
    Frame(2);
    const auto before = log.size();
    // Disabling the component is enough to stop its routine, although the node stays active.
    host->SetEnabled(false);
    Frame(3);
    EXPECT_EQ(log.size(), before) << "disabled owner";

    host->SetEnabled(true);
    host->StartCoroutine(Steps(log, 100, 0.0f));
    engine::Destroy(host->GetNode());
    Frame(3);
    // The baseline is taken three frames after the destruction, so the check is that the log has
    // stopped growing by then, not that it stops at the call itself.
    const auto afterDestroy = log.size();
    Frame(3);
    EXPECT_EQ(log.size(), afterDestroy) << "destroyed owner";
    EXPECT_EQ(App().GetScheduler().RunningRoutineCount(), 0u);
}

// Steps logs before its first wait, so the empty log shows that the refused routine's body was not
// entered at all. The returned handle tests false.
TEST_F(SchedulerTest, StartOnInactiveComponentIsRefusedWithALogLine) {
    host->GetNode()->SetActive(false);
    auto h = host->StartCoroutine(Steps(log, 1, 0));
    EXPECT_FALSE(h);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(logs.Contains("Coroutine couldn't be started"));
}

engine::Routine Realtime(Strings& log) {
    co_await engine::WaitForSecondsRealtime{0.1f};
    log.push_back("realtime");
}

engine::Routine Scaled(Strings& log) {
    co_await engine::WaitForSeconds{0.1f};
    log.push_back("scaled");
}

// With the scale at 0 a full second passes, ten times each wait, and only the real-time routine
// ends. After the scale returns to 1 the delayed call is logged first, although the scaled routine
// was started before it.
TEST_F(SchedulerTest, TimeScaleZeroStopsScaledWaitsButNotRealTimeOnes) {
    engine::Time::timeScale = 0;
    host->StartCoroutine(Scaled(log));
    host->StartCoroutine(Realtime(log));
    host->Invoke("Scaled", 0.1f, [&] { log.push_back("invoke"); });
    RunFor(1.0);
    EXPECT_EQ(log, (Strings{"realtime"}));
    engine::Time::timeScale = 1;
    RunFor(0.2);
    EXPECT_EQ(log, (Strings{"realtime", "invoke", "scaled"}))
        << "delayed calls run before routines";
}

// The flag is a reference, so the predicates see each change the test makes between frames. It has
// to become true for the first wait and false again for the second.
engine::Routine Waiter(Strings& log, bool& flag) {
    co_await engine::WaitUntil{[&] { return flag; }};
    log.push_back("until");
    co_await engine::WaitWhile{[&] { return flag; }};
    log.push_back("while");
    co_await engine::NextFrame{};
    log.push_back("next@" + std::to_string(engine::Time::frameCount));
    // The end of a frame comes after the point where NextFrame resumes, so both entries carry the
    // same frame number.
    co_await engine::WaitForEndOfFrame{};
    log.push_back("eof@" + std::to_string(engine::Time::frameCount));
}

TEST_F(SchedulerTest, PredicateFrameAndEndOfFrameWaits) {
    bool flag = false;
    host->StartCoroutine(Waiter(log, flag));
    Frame(3);
    EXPECT_TRUE(log.empty());
    flag = true;
    Frame();
    EXPECT_EQ(log, (Strings{"until"}));
    flag = false;
    Frame();  // frame 5: while ends, then next frame is 6, end of frame 6
    Frame();
    EXPECT_EQ(log, (Strings{"until", "while", "next@6", "eof@6"}));
}

engine::Routine Parent(Strings& log) {
    log.push_back("parent start");
    co_await Steps(log, 2, 0.0f);
    log.push_back("parent end");
}

// Log entries 0 to 4 are the parent's start, the two child steps, the child's "done" and the
// parent's end; the last one can only come once the child has finished.
TEST_F(SchedulerTest, NestedRoutineRunsUnderTheSameOwnerAndTheParentWaitsForIt) {
    host->StartCoroutine(Parent(log));
    Frame(4);
    ASSERT_GE(log.size(), 5u);
    EXPECT_EQ(log.front(), "parent start");
    EXPECT_EQ(log[3], "done");
    EXPECT_EQ(log[4], "parent end");
}

// The wait before the throw makes the exception surface while a frame is running and not inside
// StartCoroutine.
engine::Routine Throws(Strings& log) {
    log.push_back("before");
    co_await engine::NextFrame{};
    throw std::runtime_error("boom");
}

TEST_F(SchedulerTest, ExceptionEndsOnlyItsRoutineWithALogLine) {
    host->StartCoroutine(Throws(log));
    host->StartCoroutine(Steps(log, 3, 0.0f));
    Frame(5);
    EXPECT_TRUE(logs.Contains("boom"));
    EXPECT_EQ(log.back(), "done");
}

TEST_F(SchedulerTest, StopCoroutineFromInsideAnotherRoutineIsSafe) {
    engine::RoutineHandle target = host->StartCoroutine(Steps(log, 100, 0.0f));
    // The closure captures by reference and the routine reads those captures through it after the
    // first wait, so it must stay alive while the routine runs. Calling a temporary lambda here
    // would leave the routine with a dangling closure.
    auto stopper = [&]() -> engine::Routine {
        co_await engine::NextFrame{};
        host->StopCoroutine(target);
    };
    host->StartCoroutine(stopper());
    Frame(5);
    EXPECT_FALSE(target.IsRunning());
    EXPECT_LE(log.size(), 3u);
}

// Two independent reasons hold the line, and it runs again only when both are released. The other
// component does not follow it and keeps normal time.
TEST_F(SchedulerTest, AHeldTimeLineStopsItsFollowersWaitsWhereTheyAreAndNoOneElses) {
    constexpr unsigned kAway = 1, kCovered = 2;
    auto line = std::make_shared<engine::TimeLine>();
    host->FollowTimeLine(line);
    Host* other = engine::Node::Create("Other")->AddComponent<Host>();
    host->Invoke("Save", 0.5f, [&] { log.push_back("save@" + Now()); });
    host->InvokeRepeating("Tick", 0.25f, 0.25f, [&] { log.push_back("tick@" + Now()); });
    // This lambda is gone once the statement ends, so the log is passed as a parameter, which the
    // coroutine frame keeps, instead of being captured.
    host->StartCoroutine([](Strings& out) -> engine::Routine {
        co_await engine::WaitForSeconds{0.4f};
        out.push_back("routine@" + std::to_string(engine::Time::frameCount));
    }(log));
    other->Invoke("Free", 0.5f, [&] { log.push_back("free@" + Now()); });

    Frame(6);  // 0.1 s on the line
    line->Hold(kAway);
    line->Hold(kCovered);
    Frame(60);  // a second away: only the other component's call runs
    EXPECT_EQ(log, (Strings{"free@30"}));
    EXPECT_TRUE(std::isinf(App().GetScheduler().SecondsUntilDue()))
        << "nothing is due while the line is held";
    line->Release(kAway);
    Frame(60);
    EXPECT_EQ(log, (Strings{"free@30"})) << "still held for the other reason";
    line->Release(kCovered);
    Frame(24);  // 0.5 s on the line: the waits end as if the hold never happened
    // The hold lasts from frame 6 to frame 126, so each wait ends 120 frames later than it would
    // have: 0.25 s is frame 15 + 120 = 135, 0.4 s is 24 + 120 = 144, and 0.5 s is 30 + 120 = 150.
    EXPECT_EQ(log, (Strings{"free@30", "tick@135", "routine@144", "save@150", "tick@150"}));
    EXPECT_NEAR(line->Now(), 0.5, 1e-9);
}

}  // namespace
