/*
 * Checks the scoring of a move, first as plain arithmetic and then in a running 9x9 game. The game
 * tests set up a board and a tray, drop a piece, and compare the score, which is final at once,
 * with the labels and the stored best score, which catch up while frames run. So the order of
 * drop, wait and check matters: a check before the wait sees the count-up still under way.
 */
#include <gtest/gtest.h>

#include "core/ScoreAnimator.h"
#include "engine/prefs/PlayerPrefs.h"
#include "profile/ProfileManager.h"
#include "support/GameFixture.h"

namespace {

// Gain is cells * 10 + lines * (50 + (lines - 1) * 30 + side * 10) with these settings. Three
// lines and five cells on 6x6 give 50 + 3 * (50 + 60 + 60) = 560.
TEST(ScoreFormulaTest, PointsOfAMove) {
    // blockScore 10, blockBreakScore 10, singleLine 50, multiLine 30.
    struct Case {
        const char* name;
        int lines, cells, side, gain;
    } cases[] = {
        {"4 cells, no clear", 0, 4, 9, 40},
        {"3 cells, a row and a column on 9x9", 2, 3, 9, 3 * 10 + 2 * (50 + 30 + 9 * 10)},
        {"1 cell, one row on 12x12", 1, 1, 12, 10 + 50 + 120},
        {"5 cells, three lines on 6x6", 3, 5, 6, 50 + 3 * (50 + 2 * 30 + 60)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ScoreManager::Gain(c.lines, c.cells, c.side, 10, 10, 50, 30), c.gain);
    }
    // 2 * 2000000000 is 4000000000, past the int range; less 2^32 it is -294967296.
    EXPECT_EQ(ScoreManager::Gain(0, 2, 9, 2000000000, 0, 0, 0), -294967296)
        << "32-bit wrap, no undefined behaviour";
}

class ScoreTest : public testsupport::GameTest {
protected:
    ScoreTest() : GameTest(0.01) { Start(GameMode::Mode_9X9); }
    std::string Label() { return Score().txtScore->text; }
    std::string BestLabel() { return Score().txtBestScore->text; }
};

TEST_F(ScoreTest, AMoveWithoutAClearScoresItsCellsAndEndsTheStreak) {
    // Starts from a running streak, so that the 0 below shows a reset and not the initial value.
    Score().subsequentLines = 3;
    SetTray({"Square2"});
    Drop(*SlotShape(0), 0, 0);
    EXPECT_EQ(Score().GetScore(), 40);
    EXPECT_EQ(Score().subsequentLines, 0);
    EXPECT_EQ(Score().lineAnimator->LastTrigger(), "") << "no bonus label";
    EXPECT_EQ(Score().streakAnimator->LastTrigger(), "");
    EXPECT_EQ(Score().scoreAnimator->txtAnimatingScore->text, "40");
    RunFor(0.3);
    EXPECT_EQ(Label(), "40");
}

TEST_F(ScoreTest, ARowAndAColumnTogetherShowTheBonusLabel) {
    // Row 2 and column 5 share their one gap at (2, 5), so a single cell completes both.
    FillRow(2, {5});
    FillColumn(5, {2});
    SetTray({"Single"});
    Drop(*SlotShape(0), 2, 5);
    EXPECT_EQ(Score().GetScore(), 10 + 2 * (50 + 30 + 90));
    EXPECT_EQ(Score().lineAnimator->txtAnimatingScore->text, "x2 Bonus!");
}

TEST_F(ScoreTest, ConsecutiveClearingMovesShowTheStreakUntilAMoveClearsNothing) {
    SetTray({"Single", "Single", "Single"});
    std::vector<std::string> streaks;
    for (int move = 0; move < 3; ++move) {
        FillRow(move, {0});
        Drop(*SlotShape(move), move, 0);
        // Read before the next drop, which writes its own text to the same label.
        streaks.push_back(Score().streakAnimator->txtAnimatingScore->text);
        RunFor(0.4);
    }
    EXPECT_EQ(Score().subsequentLines, 3);
    EXPECT_EQ(streaks[1], "Streak x2!");
    EXPECT_EQ(streaks[2], "Streak x3!");
    RunFor(0.2);  // a new hand
    SetTray({"Single"});
    Drop(*SlotShape(0), 8, 8);
    EXPECT_EQ(Score().subsequentLines, 0);
}

TEST_F(ScoreTest, AGainBelowTenShowsTheOldScoreUntilTheCountUpEndsThenJumps) {
    Score().txtScore->text = "100";
    Score().StartCoroutine(Score().SetScore(100, 107));  // step (107 - 100) / 10 = 0
    std::vector<std::string> shown;
    // At 0.01 s a frame, the last label is read after 16 frames, just short of the end of the
    // count-up.
    for (int i = 0; i < 17; ++i) {  // the nine steps take 0.18 s
        shown.push_back(Label());
        Frame();
    }
    EXPECT_EQ(std::count(shown.begin(), shown.end(), "100"), static_cast<long>(shown.size()));
    RunFor(0.05);
    EXPECT_EQ(Label(), "107");
}

TEST_F(ScoreTest, TheBestScoreIsStoredWhenTheCountUpOfTheMoveThatPassesItEnds) {
    ProfileManager::SetBestScore(30, GameMode::Mode_9X9);
    SetTray({"Square2"});
    Drop(*SlotShape(0), 0, 0);  // 40 points
    RunFor(0.1);
    EXPECT_EQ(ProfileManager::GetBestScore(GameMode::Mode_9X9), 30) << "still counting up";
    EXPECT_NE(BestLabel(), "30") << "the best label follows the count-up";
    RunFor(0.2);
    EXPECT_EQ(ProfileManager::GetBestScore(GameMode::Mode_9X9), 40);
    EXPECT_EQ(BestLabel(), "40");
}

TEST_F(ScoreTest, TheThousandPointMilestoneIsSentOnceAcrossGames) {
    // The 10 points of one cell take 995 to 1005, across the milestone.
    Ui().Session().score = 995;
    SetTray({"Single"});
    Drop(*SlotShape(0), 0, 0);
    EXPECT_EQ(logs.Count("Sending In Game Event: Tutorial Complete"), 1);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("tutorial_complete_1000pts"), 1);
    EXPECT_TRUE(logs.Contains("\"counter\":\"tutorial_complete_1000pts\""));
    Ui().RestartGame();
    Frame();
    // The second game ends its move at 2510, past both milestones; the stored flag keeps the first
    // from being sent again.
    Ui().Session().score = 2500;
    SetTray({"Single"});
    Drop(*SlotShape(0), 0, 0);
    EXPECT_EQ(logs.Count("Sending In Game Event: Tutorial Complete"), 1) << "never again";
    EXPECT_EQ(logs.Count("Sending In Game Event: Search"), 1) << "the 2000 point milestone";
}

TEST_F(ScoreTest, AGameStartShowsTheBestScoreFormattedWithSeparators) {
    // Stored before the restart, since the label is checked as the new game start leaves it.
    ProfileManager::SetBestScore(1234567, GameMode::Mode_9X9);
    Ui().RestartGame();
    Frame();
    EXPECT_EQ(BestLabel(), "1,234,567");
    EXPECT_EQ(Label(), "0");
}

}  // namespace
