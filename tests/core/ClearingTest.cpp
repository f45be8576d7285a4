/*
 * Sets up a board that is one move short of a full row, column or box, then drops or hovers a
 * shape there and checks what clearing does. The tests read line counts and cell state right after
 * the drop, while what is drawn settles later, so they run the clock on before looking at
 * pictures. Nearly all tests play the 9x9 game the fixture starts; one swaps it for a 12x12 game.
 */
#include <gtest/gtest.h>

#include "core/Bomb.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "support/GameFixture.h"

namespace {

class ClearingTest : public testsupport::GameTest {
protected:
    ClearingTest() : GameTest(0.01) { Start(GameMode::Mode_9X9); }
};

TEST_F(ClearingTest, ADropCompletingARowAndAColumnClearsBothAndCountsTwoLines) {
    // The second argument lists the columns left free. Cell (2, 5) is the one hole in both lines,
    // so a single cell completes both.
    FillRow(2, {5});
    FillColumn(5, {2});
    SetTray({"Single"});
    Drop(*SlotShape(0), 2, 5);
    EXPECT_EQ(Ui().Session().totalLinesCompleted, 2);
    RunFor(0.3);
    EXPECT_EQ(BoardText().find('#'), std::string::npos) << BoardText();
}

TEST_F(ClearingTest, ARowAndTheBoxThatHoldsPartOfItClearTogether) {
    FillRow(0, {2});
    Fill({{1, 0}, {1, 1}, {1, 2}, {2, 0}, {2, 1}, {2, 2}});
    SetTray({"Single"});
    Drop(*SlotShape(0), 0, 2);
    EXPECT_EQ(Ui().Session().totalLinesCompleted, 2) << "row 0 and box 0";
    RunFor(0.3);
    EXPECT_EQ(BoardText().find('#'), std::string::npos) << BoardText();
}

TEST_F(ClearingTest, ABombCellCountsAsFilledAndIsClearedWithItsLine) {
    // Column 0 is left for the drop and column 4 for the bomb, so the row completes only if the
    // bomb counts as filled.
    FillRow(6, {0, 4});
    Board().PlaceBomb(Cell(6, 4), 5);
    ASSERT_TRUE(Cell(6, 4).isBomb);
    // Taken before the clear, so that it can show afterwards whether the bomb object itself is
    // gone.
    engine::Handle<Bomb> bomb = Cell(6, 4).thisBomb;
    SetTray({"Single"});
    Drop(*SlotShape(0), 6, 0);
    EXPECT_EQ(Ui().Session().totalLinesCompleted, 1);
    RunFor(0.5);
    EXPECT_FALSE(Cell(6, 4).isBomb);
    EXPECT_TRUE(Cell(6, 4).isAvailable);
    EXPECT_FALSE(bomb) << "the bomb object went with its line";
}

TEST_F(ClearingTest, HoverMovingAwayFromACompletableRowRemovesItsHighlight) {
    FillRow(4, {0, 1});
    SetTray({"Bar2H"});
    BlockShape& bar = *SlotShape(0);
    ASSERT_TRUE(Hover(bar, 4, 0));
    ASSERT_TRUE(Hover(bar, 4, 0)) << "the second update at the same place sees its own preview";
    EXPECT_EQ(Board().cachedHighlightingRows, std::vector<int>{4});
    EXPECT_EQ(Cell(4, 5).blockImage->sprite, Board().blockHighlightSprite);
    ASSERT_TRUE(Hover(bar, 0, 0));  // completes nothing
    EXPECT_TRUE(Board().cachedHighlightingRows.empty());
    EXPECT_EQ(Cell(4, 5).blockImage->sprite, Cell(4, 5).defaultSprite)
        << "occupied cells show their piece again";
    EXPECT_TRUE(Cell(4, 5).isFilled);
    EXPECT_FALSE(Cell(4, 0).isFilled) << "the cells the bar left are free again";
    EXPECT_FALSE(Cell(4, 0).blockImage->Enabled());
}

TEST_F(ClearingTest, ATwelveCellLineIsEmptyAtOnceAndShowsItsLastCellClearingAThirdOfASecondLater) {
    ModeLauncher::Instance()->GoHome();
    Start(GameMode::Mode_12X12);
    FillRow(3, {11});
    SetTray({"Single"});
    // Read before the drop, so a cell whose animation starts with the drop measures 0.
    const double start = engine::Time::time;
    Drop(*SlotShape(0), 3, 11);
    for (int c = 0; c < 12; ++c) {
        EXPECT_TRUE(Cell(3, c).isAvailable) << "column " << c << ": free for all logic at once";
        EXPECT_FALSE(Board().Model().IsFilled(3, c));
    }
    // The background flashes when a cell's clear animation starts.
    std::vector<double> shownAt(12, -1);
    while (engine::Time::time - start < 0.5) {
        for (int c = 0; c < 12; ++c)
            if (shownAt[c] < 0 && Cell(3, c).BackgroundImage()->color.a < 0.5f)
                shownAt[c] = engine::Time::time - start;
        Frame();
    }
    EXPECT_NEAR(shownAt[0], 0.0, 1e-6) << "the first cell at once";
    EXPECT_NEAR(shownAt[1], 0.03, 1e-6);
    EXPECT_NEAR(shownAt[11], 0.33, 1e-6);
}

TEST_F(ClearingTest, ACellFilledAgainWhileItsClearAnimationRunsStaysVisible) {
    FillRow(1, {8});
    SetTray({"Single", "Single"});
    Drop(*SlotShape(0), 1, 8);
    // Cell (1, 0) was cleared by the first drop and its animation is still running when the second
    // single lands on it.
    RunFor(0.05);
    Drop(*SlotShape(1), 1, 0);  // cleared a moment ago
    // Long enough for the old animation to finish; if it still acted on the refilled cell, the
    // picture would end hidden or scaled down.
    RunFor(0.6);
    EXPECT_FALSE(Cell(1, 0).isAvailable);
    EXPECT_TRUE(Cell(1, 0).blockImage->Enabled());
    EXPECT_TRUE(Cell(1, 0).blockImage->sprite);
    EXPECT_FLOAT_EQ(Cell(1, 0).blockImage->GetTransform().LocalScale().x, 1.0f);
}

}  // namespace
