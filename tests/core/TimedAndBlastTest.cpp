// The two variants that end a game on their own: the countdown (ticks, pause,
// the pause refusal of its last seconds, its time kept when the game is left
// or restored) and the bombs (when they drop, where they may drop, their
// counters kept by the board model across a restore). Also the saves a
// placement schedules, and a continued game whose rescue was used.

#include <gtest/gtest.h>

#include <set>

#include "core/Bomb.h"
#include "core/GameProgressTracker.h"
#include "core/TimeModeProgresssBar.h"
#include "core/UIExtentions.h"
#include "engine/prefs/PlayerPrefs.h"
#include "profile/ProfileManager.h"
#include "support/GameFixture.h"
#include "support/LogCapture.h"

namespace {

constexpr const char* kEndRequested = "end of game requested";

class TimedAndBlastTest : public testsupport::GameTest {
protected:
    // No game is started here: a mode's settings are edited before its game starts, and StartTimed
    // and StartBlast do both in that order.
    TimedAndBlastTest() : GameTest(0.01) {}

    TimeModeProgresssBar& Bar() { return *Ui().timeModeProgresssBar; }
    void StartTimed(int seconds = 60) {
        EditMode(GameMode::Mode_8X8, [seconds](GameModeSettings& m) {
            m.addTimeLimits = true;
            m.timeSettings.initialTime = seconds;
        });
        Start(GameMode::Mode_8X8);
    }
    void StartBlast(int every, int counter) {
        EditMode(GameMode::Mode_9X9, [every, counter](GameModeSettings& m) {
            m.addBombs = true;
            m.blastSettings.addBombAfterMoves = every;
            m.blastSettings.blastModeCounter = counter;
        });
        Start(GameMode::Mode_9X9);
    }
    /// A single cell dropped on the first free cell where it completes no line.
    void PlaceSingle() {
        // Scans row by row from the top left and passes over taken cells and cells that would
        // complete a line, so a placement never clears cells or defuses a bomb. On an empty 9x9
        // board the first eight go to columns 0 to 7 of row 0, and the ninth skips column 8 for
        // row 1.
        for (int r = 0; r < Side(); ++r) {
            for (int c = 0; c < Side(); ++c) {
                auto move = Board().Model().Evaluate({{0, 0}}, r, c);
                if (!move || move->Lines() > 0) continue;
                SetTray({"Single"});
                Drop(*SlotShape(0), r, c);
                return;
            }
        }
        ADD_FAILURE() << "no free cell\n" << BoardText();
    }
    int Bombs() { return static_cast<int>(Board().Model().Bombs().size()); }
    std::string Stored(GameMode mode) {
        return engine::PlayerPrefs::GetString(GameProgressTracker::KeyOf(mode));
    }
    void Leave() {
        ModeLauncher::Instance()->GoHome();
        Frame();
    }

    testsupport::LogCapture logs;
};

TEST_F(TimedAndBlastTest, SixtySecondsRunDownInSixtyTicksAndAskForTheEndOnce) {
    StartTimed(60);
    std::vector<int> shown;
    for (int tick = 0; tick < 60; ++tick) {
        RunFor(1.0);
        shown.push_back(Bar().GetRemainingTimer());
    }
    EXPECT_EQ(shown.front(), 59) << "the first tick comes 1 s after the start";
    EXPECT_EQ(shown.back(), 0);
    // Each reading must be one less than the last, so a skipped or doubled tick fails even where
    // the final value is right.
    for (std::size_t i = 1; i < shown.size(); ++i) EXPECT_EQ(shown[i], shown[i - 1] - 1);
    EXPECT_TRUE(Ui().IsGameEnding());
    EXPECT_EQ(Ui().Session().currentGameOverReason, GameOverReason::TIME_OVER);
    RunFor(10.0);  // the rescue offer stays open; the stopped clock asks nothing more
    EXPECT_EQ(logs.Count(kEndRequested), 1);
    EXPECT_EQ(Bar().GetRemainingTimer(), 0);
}

TEST_F(TimedAndBlastTest, APauseStopsTheTicksAndTheFirstTickAfterResumingIsASecondLater) {
    StartTimed(60);
    // The pause falls half a second into a tick, and that half is dropped: after the resume the
    // count stays at 50 for 0.99 s and is 49 at 1.01 s, where a kept half would have ticked after
    // 0.5 s.
    RunFor(10.5);
    ASSERT_EQ(Bar().GetRemainingTimer(), 50);
    Ui().PauseGame();
    RunFor(5.0);
    EXPECT_EQ(Bar().GetRemainingTimer(), 50);
    Ui().ResumeGame();
    RunFor(0.99);
    EXPECT_EQ(Bar().GetRemainingTimer(), 50);
    RunFor(0.02);
    EXPECT_EQ(Bar().GetRemainingTimer(), 49);
    RunFor(1.0);
    EXPECT_EQ(Bar().GetRemainingTimer(), 48);
}

TEST_F(TimedAndBlastTest, ThePauseButtonIsRefusedInTheLastFiveSeconds) {
    struct Case {
        bool timed;
        float left;
        bool opens;
    };
    // The limit itself still opens the panel: 5 s is allowed and 4.9 s refused. An untimed game
    // has no last seconds, so its button must work whatever the clock holds.
    for (const Case& c : {Case{true, 30, true}, Case{true, 5, true}, Case{true, 4.9f, false},
                          Case{true, 3, false}, Case{false, 0, true}}) {
        SCOPED_TRACE(testing::Message() << (c.timed ? "timed, " : "untimed, ") << c.left << " s");
        if (c.timed)
            StartTimed(60);
        else
            Start(GameMode::Mode_6X6);
        if (c.timed) Bar().SetTimer(c.left);
        RunFor(0.3);  // the input gate
        ASSERT_TRUE(Ui().pauseGameScreen);
        const int left = Bar().GetRemainingTimer();
        Ui().OnPauseButtonPressed();
        Frame();
        EXPECT_EQ(Ui().pauseGameScreen->ActiveSelf(), c.opens);
        // A refused press leaves the clock running. About 2.3 s have passed since the timer was
        // set when this run ends, so two ticks have come and the check expects left - 2.
        RunFor(2.0);
        EXPECT_EQ(Bar().GetRemainingTimer(), c.opens || !c.timed ? left : left - 2)
            << "an open pause panel holds the clock; a refused one does not";
        if (Ui().pauseGameScreen->ActiveSelf()) Ui().pauseGameScreen->SetActive(false);
        Leave();
    }
}

TEST_F(TimedAndBlastTest, TheCountdownKeepsItsTimeWhenTheGameIsLeftAndWhenItIsRestored) {
    StartTimed(60);
    PlaceSingle();
    RunFor(20.5);
    ASSERT_EQ(Bar().GetRemainingTimer(), 40);
    Leave();
    RunFor(5.0);  // time at home does not count
    Start(GameMode::Mode_8X8);
    ASSERT_TRUE(Ui().Session().hasPreviosSessionProgress);
    EXPECT_EQ(Bar().GetRemainingTimer(), 40);
    RunFor(3.5);
    EXPECT_EQ(Bar().GetRemainingTimer(), 37);

    // The program ends 0.4 s after a placement and comes back: the save of that placement was
    // made on the way out, with the clock as it stood.
    PlaceSingle();
    RunFor(0.4);
    App().Shutdown();
    Restart();
    RegisterGameComponents();
    ASSERT_TRUE(engine::SceneManager::LoadScene("Main"));
    Frame();
    // The new run asks for 60 s as the initial time again, and the saved 37 s must win over it.
    // The two shapes counted below were placed one before each exit, so the total has to survive
    // both returns.
    StartTimed(60);
    ASSERT_TRUE(Ui().Session().hasPreviosSessionProgress);
    EXPECT_EQ(Bar().GetRemainingTimer(), 37);
    EXPECT_EQ(Tray().GetTotalShapesPlaced(), 2);
}

TEST_F(TimedAndBlastTest, LeavingRightAfterAPlacementSavesItAndNoLaterSaveWritesTheEmptiedBoard) {
    Start(GameMode::Mode_6X6);
    PlaceSingle();
    const int score = Score().GetScore();
    RunFor(0.3);
    Leave();
    RunFor(2.0);  // the placement's own save would have come now
    auto saved = ProgressData::FromJson(Stored(GameMode::Mode_6X6));
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->score, score);
    EXPECT_EQ(saved->totalShapesPlaced, 1);
    EXPECT_EQ(saved->gridData.size(), 6u);
}

TEST_F(TimedAndBlastTest, BombsDropAfterEveryFifthPlacementAlsoInAContinuedGame) {
    // A count of 30 outlasts the 16 placements made here, and PlaceSingle completes no line, so no
    // bomb should go off or disappear and spoil the comparison of bomb counts.
    StartBlast(5, 30);
    std::vector<int> droppedAfter;
    auto play = [&](int placements) {
        for (int i = 0; i < placements; ++i) {
            const int before = Bombs();
            PlaceSingle();
            RunFor(0.6);
            if (Bombs() > before) droppedAfter.push_back(Tray().GetTotalShapesPlaced());
        }
    };
    play(7);
    RunFor(1.0);  // the last placement's save
    Leave();
    Start(GameMode::Mode_9X9);
    ASSERT_TRUE(Ui().Session().hasPreviosSessionProgress);
    EXPECT_EQ(Tray().GetTotalShapesPlaced(), 7);
    EXPECT_EQ(Bombs(), 1);
    // The continued game goes from 7 to 16 placements. Drops at 10 and 15 show that the total
    // carries over; a count begun anew at the return would have dropped at 12 instead.
    play(9);
    EXPECT_EQ(droppedAfter, (std::vector<int>{5, 10, 15}));
}

TEST_F(TimedAndBlastTest, BombCountersLiveInTheBoardModelAndComeBackWithARestoredGame) {
    StartBlast(0, 9);
    Board().PlaceBomb(Cell(2, 3), 6);
    Board().PlaceBomb(Cell(7, 1), 3);
    RunFor(0.3);
    PlaceSingle();
    RunFor(0.5);
    EXPECT_EQ(Board().Model().BombCounter(2, 3), 5);
    EXPECT_EQ(Board().Model().BombCounter(7, 1), 2);
    EXPECT_EQ(Cell(7, 1).thisBomb->txtCounter->text, "2") << "the counter object shows the model";
    RunFor(1.0);
    Leave();
    Start(GameMode::Mode_9X9);
    ASSERT_TRUE(Ui().Session().hasPreviosSessionProgress);
    EXPECT_EQ(Board().Model().BombCounter(2, 3), 5);
    EXPECT_EQ(Board().Model().BombCounter(7, 1), 2);
    ASSERT_TRUE(Cell(7, 1).thisBomb);
    EXPECT_EQ(Cell(7, 1).thisBomb->txtCounter->text, "2");
    EXPECT_FALSE(Cell(7, 1).isAvailable);
    // The restored bomb at 2 needs two placements to reach 0. The end is not requested at once but
    // between 0.25 s and 0.35 s after the second.
    PlaceSingle();
    PlaceSingle();
    RunFor(0.25);
    EXPECT_FALSE(Ui().IsGameEnding());
    RunFor(0.1);
    EXPECT_TRUE(Ui().IsGameEnding()) << "the restored bomb reached 0";
    EXPECT_EQ(Ui().Session().currentGameOverReason, GameOverReason::BOMB_BLAST);
}

TEST_F(TimedAndBlastTest, ARestoredBombsCellShowsNoPieceOnceARescueOrALineClearsIt) {
    StartBlast(0, 9);
    Board().PlaceBomb(Cell(0, 0), 3);  // cleared by the rescue
    Board().PlaceBomb(Cell(5, 8), 7);  // cleared with row 5
    RunFor(0.3);
    // The placement counts the bombs down from 3 to 2 and from 7 to 6, so the rescue, which takes
    // those at 4 or less, removes the first and leaves the second for the line clear.
    PlaceSingle();
    RunFor(1.1);  // saved
    Leave();
    Start(GameMode::Mode_9X9);
    ASSERT_TRUE(Ui().Session().hasPreviosSessionProgress);
    for (auto [r, c] : {std::pair{0, 0}, std::pair{5, 8}}) {
        ASSERT_TRUE(Cell(r, c).isBomb);
        EXPECT_TRUE(Cell(r, c).blockImage->Enabled())
            << "a saved bomb's cell shows its background under the bomb";
    }
    Ui().TryRescueGame(GameOverReason::BOMB_BLAST);
    RunFor(1.8);
    Ui().OnRescueSuccessful();  // paid for: the bombs at 4 or less go
    UIExtentions::Deactivate(Ui().rescueGameScreen.Get());
    // Columns 4 and 8 are left out of the fill: 4 takes the Single, and 8 already holds the bomb,
    // whose cell counts towards the full row.
    FillRow(5, {4, 8});
    SetTray({"Single"});
    Drop(*SlotShape(0), 5, 4);
    RunFor(1.0);  // both cells' animations are over
    for (auto [r, c] : {std::pair{0, 0}, std::pair{5, 8}}) {
        SCOPED_TRACE(testing::Message() << r << "," << c);
        EXPECT_FALSE(Cell(r, c).isBomb);
        EXPECT_TRUE(Cell(r, c).isAvailable);
        EXPECT_FALSE(Cell(r, c).blockImage->Enabled()) << "a free cell shows no piece";
    }
}

TEST_F(TimedAndBlastTest, TheSecondsShownFollowALineBonusAndATimedRescueAtOnce) {
    StartTimed(60);
    RunFor(20.05);
    ASSERT_EQ(Bar().txtRemaining->text, "40");
    FillRow(3, {5});
    SetTray({"Single"});
    Drop(*SlotShape(0), 3, 5);  // a line: seconds for it
    // One frame has to be enough for the text to show the bonus, without waiting for the next
    // tick. The size of the bonus is left open; it just has to lift the clock above 40.
    Frame();
    const int withBonus = Ui().GetRemainingTimer();
    ASSERT_GT(withBonus, 40);
    EXPECT_EQ(Bar().txtRemaining->text, std::to_string(withBonus)) << "not a second later";
    // The clock is set to 0 as if it had run out, so the 15 s seen afterwards come from the rescue
    // alone.
    Ui().Session().remainingTime = 0;
    Ui().TryRescueGame(GameOverReason::TIME_OVER);
    RunFor(1.8);
    Ui().OnRescueSuccessful();
    Frame();
    EXPECT_EQ(Ui().GetRemainingTimer(), 15);
    EXPECT_EQ(Bar().txtRemaining->text, "15");
}

TEST_F(TimedAndBlastTest, ABombGoesOnlyIntoARowWithTwoFreeCells) {
    StartBlast(0, 9);
    // Leaves the diagonal free, one cell in each row, so no row qualifies: the search returns
    // null, and the random placement has to cope with that by placing nothing.
    for (int r = 0; r < 9; ++r) FillRow(r, {r});
    EXPECT_EQ(Board().GetRandomEmptyBlock(), nullptr);
    Board().PlaceBombAtRandomPlace();
    EXPECT_EQ(Bombs(), 0);
    Board().ClearCells({{4, 0}});  // row 4 now has two free cells
    // Column 0 now has two free cells as well, at rows 0 and 4, but {0, 0} must not be picked: the
    // rule counts free cells by row.
    std::set<std::pair<int, int>> picked;
    for (int i = 0; i < 50; ++i) {
        Block* cell = Board().GetRandomEmptyBlock();
        ASSERT_NE(cell, nullptr);
        picked.insert({cell->RowId, cell->ColumnId});
    }
    EXPECT_EQ(picked, (std::set<std::pair<int, int>>{{4, 0}, {4, 4}}));
}

TEST_F(TimedAndBlastTest, APlacementIsSavedOneSecondLaterAndTwoPlacementsApartSaveTwice) {
    // No new best score: its own save would come before the timed one.
    ProfileManager::SetBestScore(100000, GameMode::Mode_6X6);
    Start(GameMode::Mode_6X6);
    const std::string key = GameProgressTracker::KeyOf(GameMode::Mode_6X6);
    PlaceSingle();
    RunFor(0.99);
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(key));
    RunFor(0.02);
    ASSERT_TRUE(engine::PlayerPrefs::HasKey(key));
    EXPECT_EQ(ProgressData::FromJson(Stored(GameMode::Mode_6X6))->totalShapesPlaced, 1);

    engine::PlayerPrefs::DeleteKey(key);
    // Counted from this placement, the two saves fall due at 1.0 s and 1.4 s. The checks come at
    // 1.01 s, then, with the key deleted, at 1.37 s and 1.42 s, so each save is seen on its own.
    PlaceSingle();
    RunFor(0.4);
    PlaceSingle();
    RunFor(0.61);  // the first of the two saves: it already holds both placements
    ASSERT_TRUE(engine::PlayerPrefs::HasKey(key));
    EXPECT_EQ(ProgressData::FromJson(Stored(GameMode::Mode_6X6))->totalShapesPlaced, 3);
    engine::PlayerPrefs::DeleteKey(key);
    RunFor(0.36);
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(key));
    RunFor(0.05);
    EXPECT_TRUE(engine::PlayerPrefs::HasKey(key)) << "the second placement writes again";
}

TEST_F(TimedAndBlastTest, AContinuedGameWhoseRescueWasUsedEndsAtTheGameOverPanel) {
    Start(GameMode::Mode_6X6);
    PlaceSingle();
    // Set before the timed save comes at 1 s, so the flag is stored with the placement and has to
    // come back in the continued game.
    Ui().Session().rescueDone = true;
    RunFor(1.1);
    Leave();
    Start(GameMode::Mode_6X6);
    ASSERT_TRUE(Ui().Session().hasPreviosSessionProgress);
    EXPECT_TRUE(Ui().Session().rescueDone);
    Ui().TryRescueGame(GameOverReason::GRID_FILLED);
    RunFor(1.8);
    EXPECT_FALSE(Ui().rescueGameScreen->ActiveInHierarchy());
    EXPECT_TRUE(Ui().gameOverScreen->ActiveInHierarchy());
}

// The model keeps the counters: a placement's own line clear takes its bomb away before the
// count-down, so a bomb at 1 on that line is defused rather than set off.
TEST(BombModelTest, ACountDownSkipsTheBombsThePlacementsLinesTookAway) {
    BoardModel model(9, 3);
    // Two bombs stand at 1, so the next count-down could set off either; of these, just the one at
    // {4, 0} lies on the row about to be completed.
    model.PlaceBomb(4, 0, 1);
    model.PlaceBomb(6, 6, 1);
    model.PlaceBomb(2, 2, 7);
    // Columns 1 to 7 join the bomb at column 0, so the piece at column 8 completes row 4: a bomb's
    // cell counts as filled for a line.
    for (int c = 1; c < 8; ++c) model.Occupy(4, c, "Red");
    auto move = model.Place({{0, 0}}, 4, 8, "Red");
    ASSERT_TRUE(move);
    EXPECT_EQ(move->bombsDefused, (std::vector<BoardModel::CellId>{{4, 0}}));
    EXPECT_EQ(model.BombCounter(4, 0), std::nullopt);
    // The count-down returns the bombs that reached 0. Such a bomb stays on the board at 0 until
    // its cell is cleared, whereas a defused one has no counter at all.
    EXPECT_EQ(model.CountDownBombs(), (std::vector<BoardModel::CellId>{{6, 6}}));
    EXPECT_EQ(model.BombCounter(6, 6), 0);
    EXPECT_EQ(model.BombCounter(2, 2), 6);
    EXPECT_TRUE(model.AnyBombWentOff());
    // The list comes in row order, not in order of placing: {2, 2} was put down last.
    EXPECT_EQ(model.Bombs(), (std::vector<BoardModel::CellId>{{2, 2}, {6, 6}}));
    model.ClearCells({{6, 6}});
    EXPECT_FALSE(model.AnyBombWentOff());
}

}  // namespace
