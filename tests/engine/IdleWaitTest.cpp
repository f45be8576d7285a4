/*
 * Checks how long the application loop asks its backend to wait between frames, so that an idle
 * program sleeps without missing work. Each case gives a host component some work, runs one frame
 * and compares the single wait the backend recorded with the expected clock time. Timed work sets
 * the wait to its due time, up to a cap of one frame plus the maximum delta time, while work that
 * needs every frame keeps the 60 Hz pace. A last test follows the recorded waits over 18 frames as
 * two timers fire.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/schedule/Routine.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "support/EngineFixture.h"

namespace {

class Host : public engine::Component {};

engine::Routine WaitSeconds(float seconds) {
    co_await engine::WaitForSeconds{seconds};
}
engine::Routine WaitRealtime(float seconds) {
    co_await engine::WaitForSecondsRealtime{seconds};
}
// Never finishes, so the loop always has a routine to resume on the very next frame.
engine::Routine EveryFrame() {
    for (;;) co_await engine::NextFrame{};
}
// The condition stays false, and a condition has no due time to sleep until: it has to be asked
// again each frame.
engine::Routine WaitFlag() {
    co_await engine::WaitUntil{[] { return false; }};
}

struct IdleCase {
    // Becomes the end of the generated test name, so it must be unique and hold only letters,
    // digits or underscores.
    std::string name;
    std::function<void(Host&, engine::NullBackend&)> arrange;
    /// Clock time the loop should wait until after the first frame (it begins at 1/60 s).
    double until;
};

constexpr double kFrame = 1.0 / 60.0;
/// The first frame, paced to 60 Hz from the clock's start, ends here.
constexpr double kPaced = kFrame;

class IdleWaitTest : public testsupport::EngineTest,
                     public ::testing::WithParamInterface<IdleCase> {
protected:
    IdleWaitTest() {
        host = engine::Node::Create("Host")->AddComponent<Host>();
        engine::Application::targetFrameRate = 60;
    }
    // The rate is static and outlives the fixture, so it is put back for the tests that follow.
    ~IdleWaitTest() override { engine::Application::targetFrameRate = -1; }
    Host* host;
};

TEST_P(IdleWaitTest, TheLoopWaitsUntilTheNextFrameWithSomethingToDo) {
    GetParam().arrange(*host, Backend());
    App().Run(1);
    ASSERT_EQ(Backend().waits.size(), 1u);
    EXPECT_NEAR(Backend().waits[0], GetParam().until, 1e-6);
}

const double kLongest = kFrame + engine::Time::maximumDeltaTime;

INSTANTIATE_TEST_SUITE_P(
    Frames, IdleWaitTest,
    ::testing::Values(
        IdleCase{"NothingDueWaitsTheLongestCountedFrame", [](Host&, engine::NullBackend&) {},
                 kLongest},
        IdleCase{"DelayedCall",
                 [](Host& h, engine::NullBackend&) { h.Invoke("Later", 0.1f, [] {}); }, 0.1},
        IdleCase{"DelayedCallAtHalfSpeedWaitsTwiceAsLong",
                 [](Host& h, engine::NullBackend&) {
                     // At half speed 0.1 s of game time takes 0.1 / 0.5 = 0.2 s on the clock.
                     engine::Time::timeScale = 0.5f;
                     h.Invoke("Later", 0.1f, [] {});
                 },
                 0.2},
        IdleCase{"StoppedTimeWaitsOnlyForRealtime",
                 [](Host& h, engine::NullBackend&) {
                     // With game time stopped the delayed call never comes due, which leaves the
                     // realtime routine at 0.25 s to set the wait.
                     engine::Time::timeScale = 0;
                     h.Invoke("Never", 0.1f, [] {});
                     h.StartCoroutine(WaitRealtime(0.25f));
                 },
                 0.25},
        IdleCase{"DelayedCallBeyondTheLongestFrame",
                 [](Host& h, engine::NullBackend&) { h.Invoke("Later", 5.0f, [] {}); }, kLongest},
        IdleCase{"RoutineWaitingSeconds",
                 [](Host& h, engine::NullBackend&) { h.StartCoroutine(WaitSeconds(0.05f)); }, 0.05},
        IdleCase{"RoutineWaitingAFrame",
                 [](Host& h, engine::NullBackend&) { h.StartCoroutine(EveryFrame()); }, kPaced},
        IdleCase{"RoutineWaitingACondition",
                 [](Host& h, engine::NullBackend&) { h.StartCoroutine(WaitFlag()); }, kPaced},
        IdleCase{"TweenInFlight",
                 [](Host& h, engine::NullBackend&) {
                     engine::Tweens::Scale(h.GetNode(), engine::Vector2{2, 2}, 1.0f);
                 },
                 kPaced},
        IdleCase{"FrameDrawn",
                 [](Host& h, engine::NullBackend& backend) {
                     // Drawing alone holds the loop to the frame pace, though the call is a whole
                     // second off.
                     backend.drawsFrames = true;
                     h.Invoke("Later", 1.0f, [] {});
                 },
                 kPaced}),
    [](const ::testing::TestParamInfo<IdleCase>& param_info) { return param_info.param.name; });

class IdleTimersTest : public testsupport::EngineTest {};

TEST_F(IdleTimersTest, TheWaitFollowsTheTimersAsTheyFire) {
    engine::Application::targetFrameRate = 60;
    Host* host = engine::Node::Create("Host")->AddComponent<Host>();
    int fired = 0;
    host->Invoke("First", 0.2f, [&] { ++fired; });
    host->Invoke("Second", 0.3f, [&] { ++fired; });
    // A stepped clock moves 1/60 s a frame whatever the loop asks: the waits only tell.
    App().Run(18);
    // Put back before the checks, since a failed ASSERT leaves the test at once.
    engine::Application::targetFrameRate = -1;
    EXPECT_EQ(fired, 2);
    const std::vector<double>& waits = Backend().waits;
    ASSERT_EQ(waits.size(), 18u);
    EXPECT_NEAR(waits[0], 0.2, 1e-6);
    EXPECT_NEAR(waits[11], 0.3, 1e-6);  // the frame at 0.2 s ran the first call
    // Frame 18 ends at 18/60 = 0.3 s and runs the second call; with no timer left, the wait is the
    // cap counted from there.
    EXPECT_NEAR(waits[17], 18 * kFrame + engine::Time::maximumDeltaTime, 1e-6);
}

}  // namespace
