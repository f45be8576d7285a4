/*
 * Checks the gate that opens and closes touch input for the whole game, by switching a static flag
 * and the scene's event system together. Each test closes the gate directly or for a delay, then
 * steps time to just before and just after the expected reopening.
 */
#include <gtest/gtest.h>

#include "engine/input/EventSystem.h"
#include "engine/time/Time.h"
#include "framework/InputManager.h"
#include "support/EngineFixture.h"

namespace {

class InputManagerTest : public testsupport::EngineTest {
protected:
    // Steps of 0.01 s let the tests stop one frame short of a deadline, as at 1.49 s.
    InputManagerTest() : EngineTest(0.01) {
        engine::ComponentRegistry::Get().Register<InputManager>("InputManager");
        // Created before the gate is first asked for, so that the gate can find it in the scene.
        events = engine::Node::Create("EventSystem")->AddComponent<engine::EventSystem>();
        gate = InputManager::Instance();
    }
    engine::EventSystem* events;
    InputManager* gate;
};

TEST_F(InputManagerTest, TakesTheScenesDispatcherAndClosingDisablesIt) {
    EXPECT_EQ(gate->eventSystem.Get(), events);
    gate->DisableTouch();
    EXPECT_FALSE(InputManager::isTouchAvailable);
    EXPECT_FALSE(events->Enabled());
    gate->EnableTouch();
    EXPECT_TRUE(InputManager::isTouchAvailable);
    EXPECT_TRUE(events->Enabled());
}

TEST_F(InputManagerTest, ASecondPressWithinAQuarterSecondIsIgnored) {
    EXPECT_TRUE(gate->canInput(0.25f, true));
    RunFor(0.2);
    // The refused press must not restart the delay: input reopens at 0.25 s, not at 0.2 + 0.25 =
    // 0.45 s.
    EXPECT_FALSE(gate->canInput(0.25f, true));
    RunFor(0.05);
    EXPECT_TRUE(gate->canInput(0.25f, false));
    EXPECT_TRUE(gate->canInput(0.25f, false)) << "asking without disabling leaves input open";
}

TEST_F(InputManagerTest, TheLastDelayWins) {
    gate->DisableTouchForDelay(2.0f);
    RunFor(0.5);
    // Replaces the reopening due at 2.0 s with one at 0.5 + 1.0 = 1.5 s, although the older one
    // was longer.
    gate->DisableTouchForDelay(1.0f);
    RunFor(0.99);
    EXPECT_FALSE(InputManager::isTouchAvailable) << "still closed just before 1.5 s";
    RunFor(0.01);
    EXPECT_TRUE(InputManager::isTouchAvailable) << "reopened 1.5 s after the first call";
    RunFor(1.0);
    EXPECT_TRUE(InputManager::isTouchAvailable)
        << "the cancelled 2 s reopening does not close or reopen later";
}

TEST_F(InputManagerTest, APausedGameDoesNotKeepInputClosed) {
    gate->DisableTouchForDelay(0.25f);
    engine::Time::timeScale = 0;
    // The delay runs on real time, so 0.3 s reopens input even with game time stopped.
    RunFor(0.3);
    EXPECT_TRUE(InputManager::isTouchAvailable);
}

}  // namespace
