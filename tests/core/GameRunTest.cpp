// Several games in one run: nothing of an earlier game may leak into the next.

#include <gtest/gtest.h>

#include "core/GameProgressTracker.h"
#include "support/GameFixture.h"

namespace {

class GameRunTest : public testsupport::GameTest {
protected:
    GameRunTest() : GameTest(0.01) {}

    // Looks at the cells and not at a counter, so it sees the bombs really on the board, for any
    // board side.
    int BombCount() {
        int n = 0;
        for (int r = 0; r < Side(); ++r)
            for (int c = 0; c < Side(); ++c) n += Cell(r, c).isBomb ? 1 : 0;
        return n;
    }
    /// Drops a single cell on the first free cell of the top row.
    void PlaceSingle() {
        SetTray({"Single"});
        // The search has no bound: the top row must still have a free cell. The tests here place
        // at most three singles per game.
        int c = 0;
        while (!Cell(0, c).isAvailable) ++c;
        Drop(*SlotShape(0), 0, c);
        Frame();
    }
};

// With a bomb after every 2 placements, the three of the first game drop one. A count carried over
// the restart would make the next placement the fourth and drop a bomb too early. The counter of
// 20 keeps the bombs from going off meanwhile.
TEST_F(GameRunTest, TheSecondGameCountsPlacementsAndDropsBombsFromItsOwnStart) {
    EditMode(GameMode::Mode_9X9, [](GameModeSettings& m) {
        m.addBombs = true;
        m.blastSettings.addBombAfterMoves = 2;
        m.blastSettings.blastModeCounter = 20;
    });
    Start(GameMode::Mode_9X9);
    for (int i = 0; i < 3; ++i) PlaceSingle();
    EXPECT_EQ(Tray().GetTotalShapesPlaced(), 3);
    EXPECT_EQ(BombCount(), 1);

    Ui().RestartGame();  // the same run, a new game
    EXPECT_EQ(Tray().GetTotalShapesPlaced(), 0);
    PlaceSingle();
    EXPECT_EQ(BombCount(), 0);
    PlaceSingle();
    EXPECT_EQ(Tray().GetTotalShapesPlaced(), 2);
    EXPECT_EQ(BombCount(), 1) << "the second placement of this game drops a bomb";
}

TEST_F(GameRunTest, RestartingRightAfterAScoringMoveShowsTheNewGamesScore) {
    Start(GameMode::Mode_9X9);
    FillRow(2, {5});
    SetTray({"Single"});
    Drop(*SlotShape(0), 2, 5);
    ASSERT_GT(Score().GetScore(), 0);
    RunFor(0.05);  // the count-up is still running
    Ui().RestartGame();
    // Time enough for the old count-up to finish; if it survived the restart, it would write the
    // earlier game's score over the 0.
    RunFor(0.5);
    EXPECT_EQ(Score().GetScore(), 0);
    EXPECT_EQ(Score().txtScore->text, "0");
}

TEST_F(GameRunTest, AGameRestoredAfterAnEarlierGameDealsByItsSavedScore) {
    Start(GameMode::Mode_9X9);  // the earlier game builds the pool for threshold 0
    BlockSettingsController& supply = *BlockSettingsController::Instance();
    ASSERT_EQ(supply.shapeThresholdInitialized, 0);
    const int savedScore = 100000;
    const int threshold = supply.GetScoreThreshold(savedScore);
    ASSERT_GT(threshold, 0) << "the shipped profile has higher thresholds";
    // The score is set and saved by hand, so the next start finds a game to restore.
    Ui().Session().score = savedScore;
    GameProgressTracker::Instance()->SaveProgress();
    ModeLauncher::Instance()->GoHome();
    Frame();

    Start(GameMode::Mode_9X9);
    ASSERT_TRUE(Ui().Session().hasPreviosSessionProgress);
    EXPECT_EQ(Score().GetScore(), savedScore);
    // The pool was built for threshold 0 by the earlier game, so the restored one has to rebuild
    // it.
    EXPECT_EQ(supply.shapeThresholdInitialized, threshold);
    // The pool holds the weights of that threshold.
    std::size_t expected = 0;
    // Each shape adds its weight for the threshold, or its plain spawnProbability if its list is
    // too short: with threshold 2, a list of two entries falls back. Negative weights count as 0.
    for (const auto& e : supply.GetAllBlockShapesInfo()) {
        const auto& w = e.spawnProbabalityThresholds;
        const int weight = static_cast<int>(w.size()) > threshold
                               ? w[static_cast<std::size_t>(threshold)]
                               : e.spawnProbability;
        expected += static_cast<std::size_t>(std::max(0, weight));
    }
    // The pool holds one entry per unit of weight, so its size is the sum of the weights.
    EXPECT_EQ(supply.blockShapesPool.size(), expected);
}

}  // namespace
