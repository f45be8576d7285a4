// The shell's screens on the real main scene: tips that explain a mode the
// first time, the review prompt's star picker and where a rating leads, the
// mode-selection panel, and gems flying to and from the balance.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/UIExtentions.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/Node.h"
#include "support/GameFixture.h"
#include "ui/CommonDialogueInfo.h"
#include "ui/ReviewAppScreen.h"
#include "ui/SelectMode.h"
#include "ui/SelectRatingStars.h"
#include "ui/TipView.h"
#include "ui/UIController.h"

namespace {

// Plays through the real scene with the daily reward out of the way. `Play` and `GoHome` switch
// screens through the UI controller and run one frame, and `Tip` then tells what a player would
// read. Time passes only through `RunFor`, so the tests can stop just before or just after a
// bubble changes.
class ShellScreensTest : public testsupport::GameTest {
protected:
    ShellScreensTest() {
        RunFor(1.0);  // the first launch's daily reward comes up; it is not under test here
        UIExtentions::Deactivate(Ui().dailyRewardScreen.Get());
        Frame();
    }
    UIController& Ui() { return *UIController::Instance(); }
    void Play(GameMode mode) {
        Ui().LoadGamePlay(mode);
        Frame();
    }
    void GoHome() {
        Ui().ShowHomeScreenNow();
        Frame();
    }
    /// The text of the tip on screen; empty while no tip is shown.
    std::string Tip() {
        engine::Node* panel = Ui().tipView.Get();
        // A panel that is absent and one that is hidden both read as an empty string, so the text
        // of an earlier tip is not mistaken for one on screen.
        if (!panel || !panel->ActiveInHierarchy()) return "";
        return panel->GetComponent<TipView>()->tipText->text;
    }
    static std::string Text(const char* tag) { return CommonDialogueInfo::Localized(tag, tag); }
};

TEST_F(ShellScreensTest, TheTimeModeTipComesInTwoBubblesOncePerInstallation) {
    Play(GameMode::Mode_8X8);
    EXPECT_EQ(Tip(), Text("txtTimeTip1"));
    // The first bubble has given way to the second after 5.1 seconds, and the second is gone 7.1
    // seconds later.
    RunFor(5.1);
    EXPECT_EQ(Tip(), Text("txtTimeTip2"));
    // The key is set by the time the second bubble shows. Leaving before that point keeps the tip
    // due, as the next test checks.
    EXPECT_EQ(engine::PlayerPrefs::GetInt(UIController::kTimeTipKey, 0), 1);
    RunFor(7.1);
    EXPECT_EQ(Tip(), "");

    GoHome();
    Play(GameMode::Mode_8X8);
    // Six seconds is past the moment of the second bubble, so this also catches a game that skips
    // the first bubble but still brings the second.
    RunFor(6.0);
    EXPECT_EQ(Tip(), "") << "a second timed game shows no tip";
}

TEST_F(ShellScreensTest, LeavingBeforeTheSecondBubbleHidesTheTipAndKeepsItDue) {
    Play(GameMode::Mode_8X8);
    RunFor(2.0);
    GoHome();
    EXPECT_EQ(Tip(), "");
    // Seven seconds have now passed since the game began, more than the second bubble needs, so
    // one still pending would have appeared.
    RunFor(5.0);
    EXPECT_EQ(Tip(), "") << "the second bubble does not follow the player home";
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(UIController::kTimeTipKey));
    Play(GameMode::Mode_8X8);
    EXPECT_EQ(Tip(), Text("txtTimeTip1"));
}

TEST_F(ShellScreensTest, ARestartDuringTheTimedTipDoesNotStartItOver) {
    Play(GameMode::Mode_8X8);
    RunFor(2.0);
    GamePlayUI::Instance()->RestartGame();
    Frame();
    EXPECT_EQ(Tip(), Text("txtTimeTip1"));
    // The first game's clock now stands at 2.0 + 3.1 = 5.1 seconds. A clock started anew by the
    // restart would be at 3.1 and still show the first bubble.
    RunFor(3.1);
    EXPECT_EQ(Tip(), Text("txtTimeTip2"));
    RunFor(7.1);
    EXPECT_EQ(Tip(), "") << "the second bubble came once, on the first game's clock";
}

TEST_F(ShellScreensTest, OnlyTheRotatingModeSaysATapTurnsThePieceAndOnlyOnce) {
    struct Case {
        GameMode mode;
        std::string tip;
    };
    // The order of the rows matters: the same rotating mode comes twice, and the second visit
    // expects nothing because the first one used up the tip.
    for (const Case& c :
         {Case{GameMode::Mode_6X6, ""}, Case{GameMode::Mode_9X9, ""},
          Case{GameMode::Mode_12X12, Text("txtRotateTip")}, Case{GameMode::Mode_12X12, ""}}) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        Play(c.mode);
        EXPECT_EQ(Tip(), c.tip);
        GoHome();
    }
    EXPECT_EQ(engine::PlayerPrefs::GetInt(UIController::kRotateTipKey, 0), 1);
}

TEST_F(ShellScreensTest, TheFirstBombOfAGameExplainsItsCounter) {
    Play(GameMode::Mode_9X9);
    const int every = GamePlayUI::Instance()->addBombAfterMoves();
    // With a value of 1 the loop below would not run, and the check that no tip comes early would
    // prove nothing.
    ASSERT_GT(every, 1);
    // The tray's handler is called directly, so no shape has to fit on the board. This makes one
    // call fewer than the bomb needs: with a value of 3, two calls stay quiet and the third brings
    // the bomb.
    for (int i = 1; i < every; ++i) Tray().GamePlayUI_OnShapePlacedEvent();
    EXPECT_EQ(Tip(), "");
    Tray().GamePlayUI_OnShapePlacedEvent();
    EXPECT_EQ(Tip(), Text("txtBombTip"));
    RunFor(4.6);
    EXPECT_EQ(Tip(), "");
    // A full round of placements reaches the next bomb, so the empty tip is checked at a moment
    // when one could appear.
    for (int i = 0; i < every; ++i) Tray().GamePlayUI_OnShapePlacedEvent();
    EXPECT_EQ(Tip(), "") << "later bombs come without the tip";
}

// Replaces the two ways out of the app, the platform's rating popup and the store page, with
// functions that write to `asked`. The tests pick stars, submit, and read from `asked` where the
// rating led and in which order.
class ReviewPromptTest : public ShellScreensTest {
protected:
    ReviewPromptTest() {
        ReviewAppScreen::showRatePopup = [this] { asked.push_back("rate popup"); };
        ReviewAppScreen::openStorePage = [this] { asked.push_back("store page"); };
        Ui().ShowScreen("ReviewAppScreen");
        Frame();
        review = Ui().reviewScreen->GetComponent<ReviewAppScreen>();
        stars = Ui().reviewScreen->GetComponentInChildren<SelectRatingStars>();
    }
    // The hooks are static and capture this fixture, so they are reset before it goes away; a
    // later call would otherwise reach a destroyed object.
    ~ReviewPromptTest() override {
        ReviewAppScreen::showRatePopup = nullptr;
        ReviewAppScreen::openStorePage = nullptr;
    }
    /// 'x' for a filled half, '.' for an empty one.
    std::string Halves() const {
        std::string s;
        // Left and right halves have different filled sprites, so a half counts as filled if it
        // shows either one. The string follows the order of `allStars`.
        for (const auto& star : stars->allStars)
            s += star->sprite == stars->filledLeftStarSprite ||
                         star->sprite == stars->filledRightStarSprite
                     ? 'x'
                     : '.';
        return s;
    }
    void Submit() {
        RunFor(0.3);  // past the input gate
        review->OnSubmitButtonPressed();
        RunFor(0.3);  // past the store delay
    }
    std::vector<std::string> asked;
    ReviewAppScreen* review = nullptr;
    SelectRatingStars* stars = nullptr;
};

TEST_F(ReviewPromptTest, StarsFillUpToAnEmptyHalfAndEmptyAboveAFilledOne) {
    ASSERT_NE(stars, nullptr);
    ASSERT_EQ(stars->allStars.size(), 10u);
    // The steps share one prompt, so each starts from the state the last one left. The rating is
    // (index + 1) / 2: index 6 fills seven halves, which is 3.5 stars. Picking index 2 twice does
    // not toggle it, and 10 and -1 lie outside the ten halves, so they leave the 0.5 from the step
    // before.
    struct Step {
        int index;
        const char* halves;
        float rating;
    };
    for (const Step s :
         {Step{6, "xxxxxxx...", 3.5f}, Step{9, "xxxxxxxxxx", 5.0f}, Step{2, "xxx.......", 1.5f},
          Step{2, "xxx.......", 1.5f}, Step{0, "x.........", 0.5f}, Step{10, "x.........", 0.5f},
          Step{-1, "x.........", 0.5f}}) {
        SCOPED_TRACE(s.index);
        stars->SelectStar(s.index);
        EXPECT_EQ(Halves(), s.halves);
        EXPECT_FLOAT_EQ(review->currentRating, s.rating);
    }
}

TEST_F(ReviewPromptTest, OnlyStarNamesWithAnIndexPickAHalf) {
    struct Case {
        const char* name;
        int index;
    };
    // What follows the prefix must be a plain number to its end. An empty rest, a letter, a minus
    // sign or a digit followed by a letter gives -1, the same as a name without the prefix.
    for (const Case c : {Case{"img-star-0", 0}, Case{"img-star-9", 9}, Case{"img-star-", -1},
                         Case{"img-star-x", -1}, Case{"img-star--1", -1}, Case{"img-star-3a", -1},
                         Case{"Stars", -1}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SelectRatingStars::StarIndexOf(c.name), c.index);
    }
}

TEST_F(ReviewPromptTest, ALowRatingOnlyClosesThePrompt) {
    stars->SelectStar(6);  // 3.5 stars, under the shipped 4.5
    Submit();
    EXPECT_FALSE(Ui().reviewScreen->ActiveSelf());
    EXPECT_TRUE(asked.empty());
    // A low rating leaves the key unset, so the player does not count as having rated.
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(ReviewAppScreen::kAppRatedKey));
}

TEST_F(ReviewPromptTest, AGoodRatingAsksThePlatformFirstAndTheStoreAfterwards) {
    stars->SelectStar(9);
    Submit();
    EXPECT_EQ(asked, std::vector<std::string>{"rate popup"});
    EXPECT_EQ(engine::PlayerPrefs::GetInt(ReviewAppScreen::kAppRatedKey, 0), 1);
    Ui().ShowScreen("ReviewAppScreen");
    Frame();
    // No star is picked this time, yet the submit still leads out of the app, and now to the store
    // page instead of the popup.
    Submit();
    EXPECT_EQ(asked, (std::vector<std::string>{"rate popup", "store page"}));
    EXPECT_EQ(Ui().Peek(), "HomePanel");
}

TEST_F(ShellScreensTest, AGameStartedFromModeSelectionClosesThePanel) {
    Ui().ShowScreen("SelectMode");
    EXPECT_EQ(Ui().Peek(), "SelectMode");
    RunFor(0.3);
    Ui().selectModeScreen->GetComponent<SelectMode>()->OnTimeModeButtonPressed();
    Frame();
    EXPECT_FALSE(Ui().selectModeScreen->ActiveSelf());
    EXPECT_TRUE(Ui().IsGamePlay());
    EXPECT_EQ(Side(), 8);
    // The stack holds the game alone: the mode panel has left it along with the home screen, so
    // neither is waiting beneath the game.
    EXPECT_EQ(Ui().screenStack, std::vector<std::string>{"GamePanel"});
}

TEST_F(ShellScreensTest, GemsFlyFromTheBalanceAfterTheirDelayAndAreGoneWhenTheyLand) {
    engine::Node* target = engine::Node::Create("Target", Ui().homeScreen.Get());
    target->transform.SetPosition({100, -400});
    // The flying gems are looked for among the canvas's children, beside the home screen, although
    // the target lies inside it. They are recognised by the start of their name.
    engine::Node* canvas = Ui().homeScreen->Parent();
    auto gems = [canvas] {
        std::vector<const engine::Node*> out;
        for (auto& child : canvas->Children())
            if (child->name.starts_with("GemFlight")) out.push_back(child.get());
        return out;
    };
    const engine::Vector2 start = Ui().gemBalanceIcon->transform.Position();
    Ui().PlayDeductGemsAnimation(target, 0.5f);
    // 0.4 seconds is still within the delay of 0.5, so the gems exist but have not set off.
    RunFor(0.4);
    // An empty list would make the loop below pass without checking any gem.
    ASSERT_FALSE(gems().empty());
    for (const engine::Node* gem : gems()) {
        EXPECT_FLOAT_EQ(gem->transform.Position().x, start.x) << "waits at the balance";
        EXPECT_FLOAT_EQ(gem->transform.Position().y, start.y);
    }
    // 1.9 seconds after the call the delay and the flight are both over, and the nodes have to be
    // gone from the canvas, not just hidden.
    RunFor(1.5);
    EXPECT_TRUE(gems().empty());
}

}  // namespace
