// The shell played with keys and a controller in the real main scene: the home
// screen starts a game from its first mode card, Back or B closes the daily
// reward only once its continue button has woken (and as that button does),
// and the rescue offer starts on its "no" button, not on spending gems.

#include <gtest/gtest.h>

#include <string>

#include "engine/input/Input.h"
#include "engine/scene/Find.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusNavigator.h"
#include "support/GameFixture.h"
#include "ui/UIController.h"

namespace {

using engine::Key;
using engine::PadButton;

// Splits the path at its second slash: "/Canvas/DailyRewardScreen" gives the root "Canvas" and the
// rest "DailyRewardScreen". A path with no second slash names the root itself. The first match
// wins, and the result is null when no loaded root leads to the path.
engine::Node* At(const std::string& path) {
    const std::size_t slash = path.find('/', 1);
    const std::string root = path.substr(1, slash == std::string::npos ? slash : slash - 1);
    engine::Node* found = nullptr;
    engine::ForEachLoadedRoot([&](engine::Node* r) {
        if (found || r->name != root) return;
        found = slash == std::string::npos ? r : r->Find(path.substr(slash + 1));
    });
    return found;
}

class KeyboardShellTest : public testsupport::GameTest {
protected:
    KeyboardShellTest() { RunFor(0.5); }
    void Press(Key key) {
        // Both events are queued before the single frame that handles them, so a press begins and
        // ends within one frame.
        engine::Input::Push({engine::InputEvent::Type::KeyDown, 0, {}, key});
        engine::Input::Push({engine::InputEvent::Type::KeyUp, 0, {}, key});
        Frame();
    }
    void Press(PadButton button) {
        engine::Input::Push({engine::InputEvent::Type::ButtonDown, 0, {}, Key::None, button});
        engine::Input::Push({engine::InputEvent::Type::ButtonUp, 0, {}, Key::None, button});
        Frame();
    }
    void HideReward() {
        if (engine::Node* popup = At("/Canvas/DailyRewardScreen")) popup->SetActive(false);
        RunFor(0.3);
    }
    std::string Focused() {
        engine::FocusNavigator* navigator = engine::FocusNavigator::current();
        return navigator && navigator->focused ? navigator->focused->Path() : "-";
    }
    // Counts over everything played since the scene began, so a test has to compare it with an
    // earlier count, not with zero.
    int Clicks() {
        int n = 0;
        for (const auto& p : Backend().audio.played)
            n += p.clip.find("button_click") != std::string::npos;
        return n;
    }
    UIController& Shell() { return *UIController::Instance(); }
};

TEST_F(KeyboardShellTest, TheHomeScreenStartsAGameFromItsFirstModeCard) {
    HideReward();
    Press(Key::Down);
    EXPECT_EQ(Focused(), "/Canvas/HomePanel/BtnClassic");
    Press(Key::Enter);
    RunFor(0.5);
    EXPECT_EQ(Shell().Peek(), "GamePanel");
    EXPECT_EQ(Ui().Session().currentGameMode, GameMode::Mode_6X6);
}

TEST_F(KeyboardShellTest, BackClosesTheDailyRewardOnlyOnceItsContinueButtonHasWoken) {
    // Both passes run in one scene. The first ends with the popup closed, so the second has to
    // open it again.
    for (bool pad : {false, true}) {
        SCOPED_TRACE(pad ? "B" : "Escape");
        engine::Node* popup = At("/Canvas/DailyRewardScreen");
        ASSERT_NE(popup, nullptr);
        if (!popup->ActiveSelf()) Shell().ShowDailyRewardsPopup();
        Frame();
        ASSERT_TRUE(popup->ActiveSelf());
        auto back = [&] { pad ? Press(PadButton::B) : Press(Key::Back); };
        // Taken before the refused press, so the final count of one more also proves that the
        // refused press made no click sound.
        const int clicks = Clicks();
        RunFor(2.5);
        back();
        EXPECT_TRUE(popup->ActiveSelf());  // Continue is still asleep: nothing closes it yet
        // The presses come after 2.5 s and about 3.1 s of waiting, so the button has to wake
        // between the two.
        RunFor(0.6);
        EXPECT_TRUE(At("/Canvas/DailyRewardScreen/Window/Continue")
                        ->GetComponent<engine::Button>()
                        ->interactable);
        back();
        EXPECT_FALSE(popup->ActiveSelf());
        EXPECT_EQ(Clicks(), clicks + 1);  // its button's own feedback
        RunFor(0.5);
    }
}

TEST_F(KeyboardShellTest, TheRescueOfferStartsOnItsNoButton) {
    HideReward();
    Start(GameMode::Mode_9X9);
    RunFor(0.5);
    Ui().TryRescueGame(GameOverReason::GRID_FILLED);
    engine::Node* rescue = At("/Canvas/RescueGameScreen");
    // The offer does not have to appear at once. The wait ends after 600 frames, so a missing
    // offer fails the assertion below instead of hanging the test.
    for (int i = 0; i < 600 && !rescue->ActiveSelf(); ++i) Frame();
    ASSERT_TRUE(rescue->ActiveSelf());
    RunFor(0.5);
    Press(Key::Down);
    EXPECT_EQ(Focused(), "/Canvas/RescueGameScreen/Window/Close");
}

}  // namespace
