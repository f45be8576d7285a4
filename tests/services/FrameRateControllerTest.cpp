// The frame-rate controller on the stepped clock: which target each setting,
// idle time, input and power-saving state gives; the slow-measurement rule
// that switches power saving on and its cooldown; the achieved frame rate.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

#include "engine/app/Application.h"
#include "engine/input/Input.h"
#include "engine/scene/Find.h"
#include "engine/scene/Node.h"
#include "platform/PowerSaving.h"
#include "services/FrameRateController.h"
#include "support/EngineFixture.h"

namespace {

using StandardModules::Scripts::FrameRateController;

/// The desktop's power saving as the test sets it.
class SetPowerSaving : public platform::PowerSaving {
public:
    // Keeps a reference and not a copy, so a test that flips its flag changes the answer at once.
    // The flag must therefore outlive this object.
    explicit SetPowerSaving(const bool& on) : on_(on) {}
    bool IsPowerSaving() const override { return on_; }

private:
    const bool& on_;
};

class FrameRateControllerTest : public testsupport::EngineTest {
protected:
    FrameRateControllerTest() {
        // The object refers to the fixture's own systemSaving, which is why the destructor takes
        // it out again before the members go.
        platform::PowerSaving::SetCurrent(std::make_unique<SetPowerSaving>(systemSaving));
        // The target is static and keeps what the last test left in it, so each test begins from
        // 60.
        engine::Application::targetFrameRate = 60;
    }
    ~FrameRateControllerTest() override {
        Drop();
        platform::PowerSaving::SetCurrent(nullptr);
        engine::Input::Reset();
    }

    // The node is inactive while the component is added and configured, so the controller becomes
    // active with its fields already set. The closing Frame lets it act once, and that frame
    // counts towards its first measurement.
    FrameRateController* Make(const std::function<void(FrameRateController&)>& configure = {}) {
        node = engine::Node::Create("FrameRateController");
        node->SetActive(false);
        auto* c = node->AddComponent<FrameRateController>();
        if (configure) configure(*c);
        node->SetActive(true);
        Frame();
        return c;
    }
    // Clearing node makes a second call do nothing, so the destructor can call this after a test
    // has already done so. The table test relies on it to give each row a controller of its own.
    void Drop() {
        if (!node) return;
        engine::Destroy(node);
        node = nullptr;
        Frame();
        engine::Input::Reset();
    }
    // Only the press is followed by a frame. The release is queued and left for the next one, so a
    // caller that reads the target right after this sees the frame in which the finger went down.
    void Touch() {
        engine::Input::Push({engine::InputEvent::Type::PointerDown, 1, {10, 10}});
        Frame();
        engine::Input::Push({engine::InputEvent::Type::PointerUp, 1, {10, 10}});
    }
    void Key() {
        engine::InputEvent down;
        down.type = engine::InputEvent::Type::KeyDown;
        down.key = engine::Key::Left;
        engine::Input::Push(down);
        Frame();
        engine::InputEvent up = down;
        up.type = engine::InputEvent::Type::KeyUp;
        engine::Input::Push(up);
    }

    bool systemSaving = false;
    engine::Node* node = nullptr;
};

// Times of 4.9 and 5.1 s lie on either side of the default idle time. The wake-up rows idle for 8
// s, so the controller is surely asleep when the input comes.
TEST_F(FrameRateControllerTest, TheTargetFollowsIdleTimePowerSavingAndInput) {
    enum class Then { Nothing, Touch, Key };
    struct Case {
        const char* name;
        std::function<void(FrameRateController&)> configure;
        bool desktopSaving;
        double idleSeconds;
        Then then;
        int target;
    };
    // Turns sleep on and leaves the idle time and the cap at their defaults.
    const auto sleepy = [](FrameRateController& c) { c.allowSleepMode = true; };
    const Case cases[] = {
        {"full rate by default, however idle", {}, false, 10, Then::Nothing, 60},
        {"awake before the idle time", sleepy, false, 4.9, Then::Nothing, 60},
        {"asleep after it", sleepy, false, 5.1, Then::Nothing, 30},
        {"a touch wakes it in the same frame", sleepy, false, 8, Then::Touch, 60},
        {"a key wakes it too", sleepy, false, 8, Then::Key, 60},
        {"a sleep cap of its own",
         [](FrameRateController& c) {
             c.allowSleepMode = true;
             c.sleepFpsCap = 45;
             c.secondsUntilSleep = 2;
         },
         false, 2.5, Then::Nothing, 45},
        {"input without catching it does not wake",
         [](FrameRateController& c) {
             c.allowSleepMode = true;
             c.inputCatchAll = false;
         },
         false, 8, Then::Touch, 30},
        {"power saving from the start", [](FrameRateController& c) { c.forcePowerSave = true; },
         false, 0, Then::Nothing, 30},
        {"its cap",
         [](FrameRateController& c) {
             c.forcePowerSave = true;
             c.powersaveFpsCap = 40;
         },
         false, 0, Then::Touch, 40},
        {"the desktop saves power", {}, true, 0, Then::Nothing, 30},
        {"the desktop saves power and input does not change it", {}, true, 3, Then::Touch, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        systemSaving = c.desktopSaving;
        FrameRateController* controller = Make(c.configure);
        RunFor(c.idleSeconds);
        if (c.then == Then::Touch) Touch();
        if (c.then == Then::Key) Key();
        EXPECT_EQ(engine::Application::targetFrameRate, c.target);
        EXPECT_EQ(controller->GetCurrentFpsTarget(), c.target);
        // The target alone cannot tell the states apart, because sleeping and saving power both
        // give 30. Saving is therefore expected from the desktop's flag, from the cap of 40 that
        // just one row sets, or from the row's name.
        EXPECT_EQ(FrameRateController::PowerSavingEnabled(),
                  c.desktopSaving || c.target == 40 ||
                      std::string(c.name) == "power saving from the start");
        Drop();
    }
}

// One frame is enough in either direction. Unlike the saving that slow measurements switch on,
// this one ends as soon as the desktop's does.
TEST_F(FrameRateControllerTest, TheDesktopsPowerSavingIsFollowedBothWays) {
    Make();
    systemSaving = true;
    Frame();
    EXPECT_EQ(engine::Application::targetFrameRate, 30);
    systemSaving = false;
    Frame();
    EXPECT_EQ(engine::Application::targetFrameRate, 60);
    EXPECT_TRUE(logs.Contains("[FrameRateController] Setting framerate to 30."));
}

TEST_F(FrameRateControllerTest, ATemporaryTargetWinsAndASleepCapBelow30IsRaised) {
    // Called before any controller exists, so all that is checked is the message.
    FrameRateController::SetTempPowersave(true, 15);
    EXPECT_TRUE(
        logs.Contains("TempPowerSave set to true with frame rate 15, but no instance found"));
    // The cap of 20 is raised to 30 by the time Make returns. The limit holds for sleeping only:
    // the temporary target of 15 below is taken as it is.
    FrameRateController* c = Make([](FrameRateController& made) {
        made.allowSleepMode = true;
        made.sleepFpsCap = 20;
    });
    EXPECT_EQ(c->sleepFpsCap, 30);
    EXPECT_TRUE(logs.Contains("Sleep FPS Cap was set below 30!"));
    FrameRateController::SetTempPowersave(true, 15);
    // The touch both steps a frame and offers a reason to run at 60, and the temporary target
    // still wins.
    Touch();
    EXPECT_EQ(engine::Application::targetFrameRate, 15);
    FrameRateController::SetTempPowersave(false, 15);
    Frame();
    EXPECT_EQ(engine::Application::targetFrameRate, 60);
}

TEST_F(FrameRateControllerTest, ASecondControllerStandsAside) {
    FrameRateController* first = Make();
    auto* second = engine::Node::Create("Second")->AddComponent<FrameRateController>();
    EXPECT_EQ(FrameRateController::Instance(), first);
    EXPECT_FALSE(second->Enabled());
}

class SlowFramesTest : public FrameRateControllerTest {
protected:
    /// One measurement: 60 frames of `seconds` each.
    void Measurement(double seconds) {
        // The step stays in force after the call, so later frames run at this pace until another
        // measurement changes it.
        Clock().SetStep(seconds);
        Frame(60);
    }
};

TEST_F(SlowFramesTest, FifteenSlowMeasurementsSwitchPowerSavingOnAndQuickOnesReset) {
    // Declared before the subscription, whose callback refers to it, so it is destroyed after it.
    int raised = 0;
    auto subscription =
        FrameRateController::onPowersaveThresholdReached().Subscribe([&] { ++raised; });
    FrameRateController* c = Make([](FrameRateController& made) { made.allowAutoSave = true; });
    Measurement(1.0 / 60);  // align the measurements with the frames stepped here
    // Frames of 1/40 s miss the target of 60. Fourteen such measurements are one short of the
    // switch, so saving must still be off.
    for (int i = 0; i < 14; ++i) Measurement(1.0 / 40);
    EXPECT_EQ(c->timesBelowTargetFramerate, 14);
    EXPECT_FALSE(FrameRateController::PowerSavingEnabled());
    // 25 s of quick frames (1,500 frames at 60 per second) start the count again.
    for (int i = 0; i < 25; ++i) Measurement(1.0 / 60);
    EXPECT_EQ(c->timesBelowTargetFramerate, 0);
    // The fourteen from before no longer count, so it takes a full fifteen again, and the event
    // fires once.
    for (int i = 0; i < 15; ++i) Measurement(1.0 / 40);
    EXPECT_EQ(raised, 1);
    EXPECT_TRUE(FrameRateController::PowerSavingEnabled());
    EXPECT_EQ(engine::Application::targetFrameRate, 30);
    // More quick measurements than the 25 that cleared the count above, yet saving stays on.
    for (int i = 0; i < 30; ++i) Measurement(1.0 / 60);
    EXPECT_TRUE(FrameRateController::PowerSavingEnabled()) << "once on, on for the run";
}

TEST_F(SlowFramesTest, TheAchievedRateIsTheMeanOfTheMeasurementsSoFar) {
    EXPECT_TRUE(std::isnan(FrameRateController::CurrentFrameRate())) << "no controller";
    Make();
    EXPECT_TRUE(std::isnan(FrameRateController::CurrentFrameRate())) << "no measurement yet";
    Frame(59);  // with the frame Make stepped, the first 60
    EXPECT_NEAR(FrameRateController::CurrentFrameRate(), 60, 0.01);
    Measurement(1.0 / 30);
    // Two measurements: a mean frame of 1/60 and one of 1/30 s.
    EXPECT_NEAR(FrameRateController::CurrentFrameRate(), 2 / (1.0 / 60 + 1.0 / 30), 0.01);
}

}  // namespace
