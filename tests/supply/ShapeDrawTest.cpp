// Drawing one shape: from the fittable hand while the profile allows it, else from the queue.

#include <gtest/gtest.h>

#include <set>

#include "tests/supply/SupplyFixture.h"

namespace {

using supplytest::Limits;
using supplytest::SupplyTest;

// Draws single shapes straight from the supply, without dealing a hand, to check the choice
// between fittable hand and queue. GetBlock hands back the shape and reports its rotation and
// source through its arguments; GetBlockWithID also adds the shape's cells to a running count. A
// test sets the profile first, then the fittable hand and the queue, and the constructor starts
// with an empty fittable hand so that draws go to the queue unless a test holds one.
class ShapeDrawTest : public SupplyTest {
protected:
    ShapeDrawTest() {
        UseProfile({Info("Single", 1)}, Limits{.placeable = {1}});
        Supply().curScore = 0;
        HoldFittable({});
    }
    // The picked count has to restart with the hand: left at 1 under placeable 1, it would send
    // the next draw to the queue.
    void HoldFittable(std::vector<FittableBlock> hand) {
        Supply().fittableBlocks = std::move(hand);
        Supply().fittableBlocksPicked = 0;
    }
};

TEST_F(ShapeDrawTest, TheFittableHandServesAsManyDrawsAsThePlaceableCountThenTheQueueTakesOver) {
    for (bool spawnRotation : {false, true}) {
        SCOPED_TRACE(testing::Message() << "spawnRotation " << spawnRotation);
        Supply().currentModeSettings.spawnRotation = spawnRotation;
        // Both entries are alike, so the random pick cannot change the outcome.
        HoldFittable({{Template("Bar3H"), {270}, 0}, {Template("Bar3H"), {270}, 0}});
        SetQueue({"Square2", "Bar5H"});

        // Start values the draw must overwrite: without spawnRotation the result has to be 0, not
        // the -1 left here.
        float rotation = -1;
        bool fittable = false;
        EXPECT_EQ(NameOf(Supply().GetBlock(rotation, fittable)), "Bar3H");
        EXPECT_TRUE(fittable);
        EXPECT_EQ(rotation, spawnRotation ? 270.0f : 0.0f)
            << "the rotation the search placed it under";
        EXPECT_EQ(Supply().fittableBlocksPicked, 1);
        EXPECT_EQ(Supply().fittableBlocks.size(), 1u) << "a dealt entry leaves the hand";

        EXPECT_EQ(NameOf(Supply().GetBlock(rotation, fittable)), "Square2")
            << "placeable count reached";
        EXPECT_FALSE(fittable);
        EXPECT_EQ(Supply().fittableBlocksPicked, 1);
        EXPECT_EQ(QueueNames(), std::vector<std::string>{"Bar5H"});
    }
}

TEST_F(ShapeDrawTest, TheFittableEntryIsPickedAtRandomAmongThoseLeft) {
    UseProfile({Info("Single", 1)}, Limits{.placeable = {3}});
    std::set<std::string> firstPicks;
    // If each entry is equally likely, the chance that 40 first picks miss one of the three is
    // about 3 * (2/3)^40, below one in a million.
    for (int round = 0; round < 40; ++round) {
        HoldFittable({{Template("Bar2H"), {0}, 0},
                      {Template("Bar3H"), {0}, 0},
                      {Template("Bar4H"), {0}, 0}});
        float rotation = 0;
        bool fittable = false;
        std::multiset<std::string> drawn;
        for (int i = 0; i < 3; ++i) drawn.insert(NameOf(Supply().GetBlock(rotation, fittable)));
        EXPECT_EQ(drawn, (std::multiset<std::string>{"Bar2H", "Bar3H", "Bar4H"}))
            << "each entry once";
        // The three draws above emptied the hand, so it is filled again for a fresh first pick.
        HoldFittable({{Template("Bar2H"), {0}, 0},
                      {Template("Bar3H"), {0}, 0},
                      {Template("Bar4H"), {0}, 0}});
        firstPicks.insert(NameOf(Supply().GetBlock(rotation, fittable)));
    }
    EXPECT_EQ(firstPicks.size(), 3u) << "not always the same position";
}

TEST_F(ShapeDrawTest, QueueDrawsAreTurnedByAQuarterTurnMultipleOnlyWithSpawnRotation) {
    UseProfile({Info("Bar2H", 1), Info("Bar3H", 1)});
    for (bool spawnRotation : {false, true}) {
        SCOPED_TRACE(testing::Message() << "spawnRotation " << spawnRotation);
        Supply().currentModeSettings.spawnRotation = spawnRotation;
        std::set<float> seen;
        // A hundred draws make it practically certain that all four turns show up.
        for (int i = 0; i < 100; ++i) {
            float rotation = -1;
            bool fittable = true;
            ASSERT_TRUE(Supply().GetBlock(rotation, fittable));
            EXPECT_FALSE(fittable);
            seen.insert(rotation);
        }
        EXPECT_EQ(seen, (spawnRotation ? std::set<float>{0, 90, 180, 270} : std::set<float>{0}));
    }
}

TEST_F(ShapeDrawTest, AnEmptyQueueIsRefilledFromThePoolSoDrawsFollowTheWeights) {
    UseProfile({Info("Square2", 5), Info("Single", 1), Info("Bar2H", 0)});
    SetQueue({});
    std::map<std::string, int> drawn;
    // The pool holds 5 + 1 = 6 entries and each refill is a shuffle of exactly those, so 60 draws
    // give exact counts, 50 and 10, not just likely ones.
    for (int i = 0; i < 60; ++i) {  // ten whole passes through the pool
        float rotation = 0;
        bool fittable = false;
        ++drawn[NameOf(Supply().GetBlock(rotation, fittable))];
    }
    EXPECT_EQ(drawn, (std::map<std::string, int>{{"Single", 10}, {"Square2", 50}}));
    // The refill waits for a draw that finds the queue empty, so the sixtieth draw leaves nothing
    // behind.
    EXPECT_TRUE(Supply().upcomingBlockShapes.empty());
}

TEST_F(ShapeDrawTest, ADrawAddsTheShapesCellsToTheCountAndNamesItsId) {
    SetQueue({"Square2"});
    // Square2 has 4 cells, so 3 becomes 7: the count is added to, not replaced.
    int count = 3;
    const BlockInfo info = Supply().GetBlockWithID(count);
    EXPECT_EQ(count, 7);
    EXPECT_EQ(NameOf(info.block), "Square2");
    EXPECT_EQ(info.id, Template("Square2")->blockId);
    EXPECT_NE(info.id, 0);
    EXPECT_FALSE(info.fittable);
}

TEST_F(ShapeDrawTest, AnEmptyPoolLeavesNothingToDraw) {
    UseProfile({Info("Single", 0)});
    SetQueue({});
    int count = 2;
    // With fittable hand, queue and pool all empty, the draw gives a null block and must leave the
    // count at 2.
    const BlockInfo info = Supply().GetBlockWithID(count);
    EXPECT_FALSE(info.block);
    EXPECT_EQ(count, 2);
}

}  // namespace
