// The toasts on the stepped clock: the slide is a fifth of the remaining way per frame, the
// hold is counted in seconds, one toast at a time from the queue, at most three copies of one
// achievement message waiting, the resting heights of both kinds, and a completed
// achievement's grant arriving as a toast in the game's words.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "achievements/AchievementToastController.h"
#include "achievements/QuestRewards.h"
#include "achievements/ToastController.h"
#include "engine/reflect/ComponentRegistry.h"
#include "engine/scene/Node.h"
#include "engine/ui/Text.h"
#include "support/EngineFixture.h"

namespace {

using StandardModules::Social_Platform_Plugin::Scripts::QuestRewards;
using StandardModules::Social_Platform_Plugin::Scripts::ZoltAchievement;
using StandardModules::Toast::AchievementToastController;
using StandardModules::Toast::ToastController;
using StandardModules::Toast::ToastState;

constexpr float kParentHeight = 1920;
constexpr float kPanelHeight = 150;

/// A 1080 x 1920 parent with a 900 x 150 panel and its label, and the toast component on a
/// node of its own.
template <class Toast>
class ToastFixture : public testsupport::EngineTest {
protected:
    ToastFixture() {
        auto& registry = engine::ComponentRegistry::Get();
        registry.Register<ToastController>("ToastController");
        registry.Register<AchievementToastController>("AchievementToastController");
        engine::Node* parent = engine::Node::Create("Canvas");
        parent->transform.SetSizeDelta({1080, kParentHeight});
        panel = engine::Node::Create("Card", parent);
        panel->transform.SetSizeDelta({900, kPanelHeight});
        engine::Node* label = engine::Node::Create("Text", panel);
        text = label->AddComponent<engine::Text>();
        engine::Node* owner = engine::Node::Create("Toast", parent);
        owner->SetActive(false);
        toast = owner->AddComponent<Toast>();
        toast->toastContainer = panel;
        toast->toastText = text;
        owner->SetActive(true);
        Frame();
    }

    float Y() const { return panel->transform.AnchoredPosition().y; }
    /// Frames until the toast leaves `state`; -1 when it is still there after `limit`.
    int FramesIn(ToastState state, int limit = 2000) {
        for (int n = 0; n < limit; ++n) {
            if (toast->State() != state) return n;
            Frame();
        }
        return -1;
    }
    /// Seconds the toast spends in `state`, on the engine clock.
    double SecondsIn(ToastState state) {
        const double start = engine::Time::time;
        EXPECT_NE(FramesIn(state), -1);
        return engine::Time::time - start;
    }

    engine::Node* panel = nullptr;
    engine::Text* text = nullptr;
    Toast* toast = nullptr;
};

using ToastControllerTest = ToastFixture<ToastController>;
using AchievementToastTest = ToastFixture<AchievementToastController>;

/// Frames an exponential approach of 20 % per frame needs to come within 0.1 of a target
/// `distance` away.
int SlideFrames(float distance) {
    int frames = 0;
    for (float left = distance; left >= ToastController::CloseThreshold; left *= 0.8f) ++frames;
    return frames;
}

TEST_F(ToastControllerTest, WaitsHiddenAboveTheTopEdgeAndSlidesToTheMiddleInAFifthPerFrame) {
    EXPECT_EQ(toast->State(), ToastState::Hidden);
    EXPECT_FALSE(panel->ActiveSelf());
    toast->Send("Hello", 2);
    EXPECT_EQ(toast->State(), ToastState::Showing);
    EXPECT_TRUE(panel->ActiveSelf());
    EXPECT_EQ(text->text, "Hello");
    const float hidden = kParentHeight + kPanelHeight * 0.5f, shown = kParentHeight * 0.5f;
    EXPECT_FLOAT_EQ(Y(), hidden);
    Frame();
    EXPECT_NEAR(Y(), hidden + (shown - hidden) * 0.2f, 1e-3);
    const int frames = FramesIn(ToastState::Showing);
    EXPECT_NEAR(frames + 1, SlideFrames(hidden - shown), 1);
    EXPECT_NEAR(Y(), shown, ToastController::CloseThreshold);
    EXPECT_TRUE(logs.Contains("Toasting Hello"));
}

TEST_F(ToastControllerTest, HoldsForItsHangTimeInSecondsAndANegativeOneMeansFour) {
    struct Case {
        float hangTime;
        double seconds;
    } cases[] = {{-1, 4.0}, {1.5, 1.5}, {0.25, 0.25}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hangTime);
        toast->Send("Held", c.hangTime);
        FramesIn(ToastState::Showing);
        ASSERT_EQ(toast->State(), ToastState::Displayed);
        EXPECT_NEAR(SecondsIn(ToastState::Displayed), c.seconds, 1.0 / 60 + 1e-6);
        EXPECT_EQ(toast->State(), ToastState::Hiding);
        FramesIn(ToastState::Hiding);
        EXPECT_EQ(toast->State(), ToastState::Hidden);
        EXPECT_FALSE(panel->ActiveSelf());
    }
}

TEST_F(ToastControllerTest, TheSlideTakesFramesNotSecondsSoItsDurationFollowsTheFrameRate) {
    toast->Send("Fast", 0.1f);
    const int frames60 = FramesIn(ToastState::Showing);
    FramesIn(ToastState::Displayed);
    FramesIn(ToastState::Hiding);
    Clock().SetStep(1.0 / 30.0);
    toast->Send("Slow", 0.1f);
    const double start = engine::Time::time;
    EXPECT_EQ(FramesIn(ToastState::Showing), frames60);
    EXPECT_NEAR(engine::Time::time - start, frames60 / 30.0, 1e-6);
}

TEST_F(ToastControllerTest, TwoMessagesSentTogetherShowOneAfterTheOtherFullySlidOutBetween) {
    toast->Send("First", 0.5f);
    toast->Send("Second", 0.5f);
    EXPECT_EQ(toast->QueuedCount(), 1u);
    std::vector<std::string> seen;
    float highestBeforeSecond = 0;
    for (int n = 0; n < 600 && (seen.size() < 2 || toast->State() != ToastState::Hidden); ++n) {
        const std::string shown = toast->ShownText();
        if (!shown.empty() && (seen.empty() || seen.back() != shown)) seen.push_back(shown);
        if (seen.size() == 1) highestBeforeSecond = std::max(highestBeforeSecond, Y());
        Frame();
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"First", "Second"}));
    // The first went back to its hidden height before the second came in.
    EXPECT_NEAR(highestBeforeSecond, kParentHeight + kPanelHeight * 0.5f, 0.1);
    EXPECT_EQ(toast->State(), ToastState::Hidden);
}

TEST_F(AchievementToastTest, RestsLowerThanThePlainToastAndStartsHigherAboveTheEdge) {
    toast->Send("Done", 0.5f);
    EXPECT_FLOAT_EQ(Y(), kParentHeight + kPanelHeight / 1.15f);
    FramesIn(ToastState::Showing);
    EXPECT_NEAR(Y(), kParentHeight / 1.225f, ToastController::CloseThreshold);
}

TEST_F(AchievementToastTest, FiveIdenticalMessagesWhileOneIsShowingQueueOnlyThree) {
    toast->Send("Unlocked", 0.2f);
    Frame();
    for (int i = 0; i < 5; ++i) toast->Send("Unlocked", 0.2f);
    toast->Send("Other", 0.2f);
    EXPECT_EQ(toast->QueuedCount(), 4u);
    EXPECT_EQ(toast->QueuedCopies("Unlocked"), 3);
    int shownUnlocked = 0;
    ToastState last = toast->State();
    for (int n = 0; n < 3000; ++n) {
        Frame();
        // A toast that slid out gives way to the next in the same frame.
        if (toast->State() == ToastState::Showing && last != ToastState::Showing &&
            toast->ShownText() == "Unlocked")
            ++shownUnlocked;
        last = toast->State();
    }
    EXPECT_EQ(shownUnlocked, 3);  // the three queued, after the first
    EXPECT_EQ(toast->QueuedCopies("Unlocked"), 0);
    // Once they have gone, the message may be queued again.
    toast->Send("Unlocked", 0.2f);
    EXPECT_EQ(toast->State(), ToastState::Showing);
}

TEST_F(AchievementToastTest, AClickTellsEveryListenerTheTextShown) {
    std::vector<std::string> heard;
    AchievementToastController::OnClickListeners["a"] = [&](const std::string& t) {
        heard.push_back("a:" + t);
    };
    AchievementToastController::OnClickListeners["b"] = [&](const std::string& t) {
        heard.push_back("b:" + t);
    };
    toast->Send("Badge");
    toast->OnClick();
    AchievementToastController::OnClickListeners.clear();
    EXPECT_EQ(heard, (std::vector<std::string>{"a:Badge", "b:Badge"}));
    EXPECT_TRUE(logs.Contains("Achievement toast clicked"));
}

TEST_F(AchievementToastTest, AGrantedRewardArrivesAsAnUnlockedToast) {
    const ZoltAchievement achievement(
        "First Steps", "ios.first", "first", [] { return 1; }, 1);
    EXPECT_TRUE(QuestRewards::Grant(achievement));
    EXPECT_FALSE(QuestRewards::Grant(achievement));
    EXPECT_EQ(toast->ShownText(), "Achievement unlocked: First Steps");
    EXPECT_EQ(toast->QueuedCount(), 0u);
}

}  // namespace

namespace {

class QuestRewardsTest : public testsupport::EngineTest {};

TEST_F(QuestRewardsTest, AGrantWithNobodyListeningIsHeldUntilAListenerComesThenAnnouncedOnce) {
    const ZoltAchievement early(
        "Early", "ios.early", "early", [] { return 1; }, 1);
    const ZoltAchievement late(
        "Late", "ios.late", "late", [] { return 1; }, 1);
    ASSERT_EQ(QuestRewards::OnRewardGrantedEvent.SubscriberCount(), 0u);
    EXPECT_TRUE(QuestRewards::Grant(early));
    EXPECT_TRUE(QuestRewards::IsGranted("early"));
    EXPECT_EQ(QuestRewards::HeldCount(), 1u);
    QuestRewards::AnnounceHeld();  // still nobody: stays held
    EXPECT_EQ(QuestRewards::HeldCount(), 1u);

    std::vector<std::string> heard;
    auto listening = QuestRewards::OnRewardGrantedEvent.Subscribe(
        [&](const ZoltAchievement& a) { heard.push_back(a.androidId); });
    EXPECT_TRUE(QuestRewards::Grant(late));
    QuestRewards::AnnounceHeld();
    QuestRewards::AnnounceHeld();
    EXPECT_EQ(heard, (std::vector<std::string>{"late", "early"}));
    EXPECT_EQ(QuestRewards::HeldCount(), 0u);
}

}  // namespace
