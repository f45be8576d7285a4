// A game's time stands still while the player is not at it: in the background, without the
// focus, or under a panel shown above a game being played. Its clock, its bombs and its
// delayed calls go on afterwards from where they were, and queued popups wait for home.

#include <gtest/gtest.h>

#include <functional>

#include "core/UIExtentions.h"
#include "support/GameFixture.h"
#include "ui/UIController.h"

namespace {

class GameTimeTest : public testsupport::GameTest {
protected:
    GameTimeTest() : GameTest(0.01) {}

public:
    // Public because the lambdas in the table below call it through a plain GameTimeTest&, and a
    // test class derived from the fixture may not reach protected members through a base
    // reference.
    UIController& Shell() { return *UIController::ExistingInstance(); }
    bool TrayEmpty() { return Tray().IsAllShapeContainerEmpty(); }
};

// One way of being away from the game. back has to undo leave completely, since the loop goes on
// with the same game and then starts the next one.
struct Away {
    const char* name;
    std::function<void(GameTimeTest&, engine::Application&)> leave, back;
};

TEST_F(GameTimeTest, NoGameTimePassesAwayUnfocusedOrCoveredAndTheGameGoesOnFromWhereItWas) {
    const Away ways[] = {
        {"background", [](GameTimeTest&, engine::Application& app) { app.SetPaused(true); },
         [](GameTimeTest&, engine::Application& app) { app.SetPaused(false); }},
        {"focus lost", [](GameTimeTest&, engine::Application& app) { app.SetFocused(false); },
         [](GameTimeTest&, engine::Application& app) { app.SetFocused(true); }},
        {"a message over the game",
         [](GameTimeTest& t, engine::Application&) { t.Shell().ShowMessage("Note", "A note"); },
         [](GameTimeTest& t, engine::Application&) {
             UIExtentions::Deactivate(t.Shell().commonMessageScreen.Get());
         }},
    };
    EditMode(GameMode::Mode_9X9, [](GameModeSettings& m) {
        m.addTimeLimits = true;
        m.timeSettings.initialTime = 60;
        m.addBombs = true;
        m.blastSettings.addBombAfterMoves = 0;
    });
    for (const Away& way : ways) {
        SCOPED_TRACE(way.name);
        Start(GameMode::Mode_9X9);
        Board().PlaceBomb(Cell(8, 8), 1);
        // Ends a little past the second tick, 60 - 2 = 58, so the reading is not taken on the edge
        // of a second.
        RunFor(2.05);
        ASSERT_EQ(Ui().GetRemainingTimer(), 58);
        // A single piece, so that the drop empties the tray and a new deal falls due.
        SetTray({"Single"});
        Drop(*SlotShape(0), 0, 0);  // the bomb counts to 0; the tray is empty
        // Leaves straight after the drop, with no frame run by the test in between, so the deal
        // and the blast are both still pending.
        way.leave(*this, App());
        RunFor(10.0);
        EXPECT_EQ(Ui().GetRemainingTimer(), 58) << "the clock stood still";
        EXPECT_TRUE(TrayEmpty()) << "no hand was dealt while away";
        EXPECT_FALSE(Ui().IsGameEnding()) << "the bomb has not gone off while away";

        way.back(*this, App());
        // Long enough for both delays, 0.1 s and 0.3 s, only because they resume where they
        // stopped.
        RunFor(0.35);
        EXPECT_FALSE(TrayEmpty()) << "the deal due 0.1 s after the drop comes 0.1 s after return";
        EXPECT_TRUE(Ui().IsGameEnding()) << "the bomb goes off 0.3 s after the drop, as ever";
        EXPECT_EQ(Ui().Session().currentGameOverReason, GameOverReason::BOMB_BLAST);
        EXPECT_EQ(Ui().GetRemainingTimer(), 58) << "no second passes while the game ends";
        ModeLauncher::Instance()->GoHome();
        RunFor(0.3);
    }
}

TEST_F(GameTimeTest, TheDailyRewardWaitsForHomeInsteadOfCoveringAGame) {
    Start(GameMode::Mode_9X9);
    Shell().ShowDailyRewardsPopup();
    Frame();
    // The request is held back: the popup stays inactive and the game screen stays on top of the
    // stack.
    EXPECT_FALSE(Shell().dailyRewardScreen->ActiveSelf());
    EXPECT_EQ(Shell().Peek(), Shell().gameScreen->name);
    RunFor(1.0);
    ModeLauncher::Instance()->GoHome();
    RunFor(0.5);
    EXPECT_TRUE(Shell().dailyRewardScreen->ActiveSelf()) << "it opens over home";
    EXPECT_EQ(Shell().Peek(), Shell().dailyRewardScreen->name);
}

}  // namespace
