// The weighted pool of shape templates and the shuffled queue drawn from it.

#include <gtest/gtest.h>

#include "tests/supply/SupplyFixture.h"

namespace {

using supplytest::Limits;
using supplytest::SupplyTest;

using ShapePoolTest = SupplyTest;

// Builds the weighted pool from the profile's catalogues and checks how the queue is filled from
// it and when both are rebuilt. UseProfile already leaves a built pool for threshold index 0, and
// PrepareShapePool does nothing while one exists, so a test that wants another index clears the
// pool first. The pool remembers the index it was built for, and CheckAndUpdateShapePool compares
// the score's index with it. Template tags and marks outlive a single profile, so tests reset them
// where they matter.
TEST_F(ShapePoolTest, EachEntryIsPooledOncePerUnitOfWeightInCatalogueOrder) {
    UseProfile({Info("Square2", 5), Info("Single", 0), Info("Bar2H", -2), Info("Bar3H", 1)});
    const auto& pool = Supply().blockShapesPool;
    ASSERT_EQ(pool.size(), 6u);
    for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(NameOf(pool[i]), "Square2");
    EXPECT_EQ(NameOf(pool[5]), "Bar3H");
    EXPECT_EQ(Copies(pool, Template("Single")), 0);
    EXPECT_EQ(Copies(pool, Template("Bar2H")), 0) << "a negative weight adds nothing";
}

TEST_F(ShapePoolTest, TheWeightAtTheThresholdIndexReplacesTheFixedWeightWhileTheListReachesIt) {
    // The entry has fixed weight 1 and the list {0, 5, 2}. Index 1 gives 5 copies, index 3 lies
    // past the list and gives 1, and with the setting off the list is ignored.
    struct Case {
        bool useThresholds;
        int index;
        int copies;
    } cases[] = {
        {true, 0, 0},                                // a listed 0 wins over the fixed weight
        {true, 1, 5},  {true, 2, 2},  {true, 3, 1},  // past the list's end: the fixed weight
        {false, 0, 1}, {false, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "by threshold " << c.useThresholds << ", index " << c.index);
        Supply().gamePlaySettings->useProbabilityThresholds = c.useThresholds;
        UseProfile({Info("Square2", 1, {0, 5, 2})});
        // UseProfile has built the pool for index 0, which would be kept without this call.
        Supply().ClearShapePool();
        Supply().PrepareShapePool(c.index);
        EXPECT_EQ(Copies(Supply().blockShapesPool, Template("Square2")), c.copies);
        // The index is recorded as given, even when it lies past the list or weights by threshold
        // are off.
        EXPECT_EQ(Supply().shapeThresholdInitialized, c.index);
    }
}

TEST_F(ShapePoolTest, EveryAllowedCatalogueEntryIsTaggedEvenAtWeightZero) {
    // Cleared so that the tags checked below can only come from this profile.
    Template("Plus")->spriteTag.clear();
    Template("Single")->spriteTag.clear();
    UseProfile({Info("Single", 2, {}, "Pink"), Info("Plus", 0, {}, "Cyan")});
    EXPECT_EQ(Template("Single")->spriteTag, "Pink");
    // The hand search deals from the whole catalogue, pooled or not.
    EXPECT_EQ(Template("Plus")->spriteTag, "Cyan");
}

TEST_F(ShapePoolTest, OnlyAllowedCataloguesFeedThePoolAndAdvancedTemplatesAreMarked) {
    struct Case {
        bool standard, advanced;
        std::vector<std::string> pooled;
    } cases[] = {
        {true, false, {"Single"}},
        {false, true, {"Rect2x3"}},
        {true, true, {"Single", "Rect2x3"}},
        {false, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "standard " << c.standard << ", advanced " << c.advanced);
        // Templates are shared by the cases, so a mark or tag set by one case would still be there
        // in the next, such as the last, which expects neither.
        Template("Single")->isAdvanceShape = false;
        Template("Rect2x3")->isAdvanceShape = false;
        Template("Rect2x3")->spriteTag.clear();
        // Set before UseProfile, which builds the pool from the catalogues allowed at that moment.
        Supply().currentModeSettings.standardShapeAllowed = c.standard;
        Supply().currentModeSettings.advancedShapeAllowed = c.advanced;
        UseProfile({Info("Single", 1)}, {}, {Info("Rect2x3", 1, {}, "Yellow")});

        std::vector<std::string> pooled, offered;
        for (const auto& s : Supply().blockShapesPool) pooled.push_back(NameOf(s));
        for (const auto& e : Supply().GetAllBlockShapesInfo())
            offered.push_back(NameOf(e.blockShape));
        EXPECT_EQ(pooled, c.pooled);
        EXPECT_EQ(offered, c.pooled)
            << "the hand search is offered the same catalogues, standard first";
        EXPECT_FALSE(Template("Single")->isAdvanceShape);
        EXPECT_EQ(Template("Rect2x3")->isAdvanceShape, c.advanced)
            << "saved as advanced only when pooled as such";
        EXPECT_EQ(Template("Rect2x3")->spriteTag, c.advanced ? "Yellow" : "");
    }
}

TEST_F(ShapePoolTest, ThePoolIsBuiltOnceUntilCleared) {
    UseProfile({Info("Single", 1, {2, 4})});
    // Index 0 selects weight 2 from {2, 4}. A rebuild for index 1 would give 4 copies, so the size
    // shows whether one took place.
    ASSERT_EQ(Supply().blockShapesPool.size(), 2u);
    Supply().PrepareShapePool(1);
    EXPECT_EQ(Supply().blockShapesPool.size(), 2u) << "a built pool is kept, whatever the index";
    EXPECT_EQ(Supply().shapeThresholdInitialized, 0);

    Supply().ClearShapePool();
    EXPECT_FALSE(Supply().hasInitialized);
    EXPECT_TRUE(Supply().blockShapesPool.empty());
    Supply().PrepareShapePool(1);
    EXPECT_EQ(Supply().blockShapesPool.size(), 4u);
    EXPECT_TRUE(Supply().hasInitialized);
}

TEST_F(ShapePoolTest, RefillingAppendsThePoolToTheLeftoversAndShufflesThemTogether) {
    std::vector<BlockShapeInfo> catalogue;
    for (const char* name : {"Single", "Bar2H", "Bar2V",   "Bar3H",   "Bar3V", "Bar4H", "Bar4V",
                             "Bar5H",  "Bar5V", "Square2", "Square3", "L0",    "L1",    "L2",
                             "L3",     "J0",    "J1",      "J2",      "J3",    "T0"})
        catalogue.push_back(Info(name, 1));
    // Twenty different shapes plus the leftover make 21 entries, so a shuffle that happens to
    // return the unshuffled order is practically impossible.
    UseProfile(catalogue);
    SetQueue({"Plus"});
    Supply().PrepareUpcomingShapes();

    const auto& queue = Supply().upcomingBlockShapes;
    ASSERT_EQ(queue.size(), 21u);
    EXPECT_EQ(Copies(queue, Template("Plus")), 1) << "the leftover stays";
    for (const auto& e : catalogue)
        EXPECT_EQ(Copies(queue, e.blockShape), 1) << NameOf(e.blockShape);
    // The order a plain append would give: the leftover first, then the pool as built.
    std::vector<engine::Handle<BlockShape>> appended(Supply().blockShapesPool);
    appended.insert(appended.begin(), Template("Plus"));
    EXPECT_NE(queue, appended) << "shuffled, leftover included";
}

TEST_F(ShapePoolTest, ANewGameDropsTheQueueAndRebuildsThePoolForTheFirstThreshold) {
    UseProfile(
        {Info("Single", 1, {1, 3})},
        Limits{.thresholds = {0, 100}, .min = {0, 0}, .max = {100, 100}, .placeable = {0, 0}});
    // 101 is just past the threshold of 100, which moves the pool to index 1 with three copies of
    // Single.
    Supply().CheckAndUpdateShapePool(101);
    ASSERT_EQ(Supply().shapeThresholdInitialized, 1);
    SetQueue({"Plus", "Plus"});

    Supply().ResetUpcomingShapes();
    EXPECT_EQ(Supply().shapeThresholdInitialized, 0);
    // Index 0 has weight 1, so a single copy remains: both Plus entries and the three-copy pool
    // are gone.
    EXPECT_EQ(QueueNames(), std::vector<std::string>{"Single"});
}

TEST_F(ShapePoolTest, TheScoreRebuildsPoolAndQueueOnlyWhenItsThresholdIndexGrows) {
    // The score's index is compared with the one the pool was built for. 500 does not pass the
    // threshold of 500 and gives index 0, so a pool for 0 or 1 stays; 501 gives 1 and rebuilds
    // only a pool built for 0.
    struct Case {
        int builtFor;
        int score;
        bool rebuilt;
        int threshold;  // of the pool afterwards
    } cases[] = {
        {1, 500, false, 1},  // a lower index never moves the pool back
        {1, 700, false, 1}, {1, 1001, true, 2}, {0, 500, false, 0}, {0, 501, true, 1},
    };
    const Limits limits{.thresholds = {0, 500, 1000},
                        .min = {0, 0, 0},
                        .max = {100, 100, 100},
                        .placeable = {0, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "pool for " << c.builtFor << ", score " << c.score);
        UseProfile({Info("Single", 1, {1, 2, 3}), Info("Bar2H", 1, {3, 2, 1})}, limits);
        Supply().ClearShapePool();
        Supply().PrepareShapePool(c.builtFor);
        // Plus is in neither catalogue entry, so finding it later proves the old queue was kept.
        SetQueue({"Plus"});

        Supply().CheckAndUpdateShapePool(c.score);
        EXPECT_EQ(Supply().shapeThresholdInitialized, c.threshold);
        // The two weight lists run in opposite directions and sum to 4 at each index, so the size
        // alone would not tell the pools apart. Index 2 gives 3 copies of Single and 1 of Bar2H.
        EXPECT_EQ(Copies(Supply().blockShapesPool, Template("Single")), c.threshold + 1);
        EXPECT_EQ(Copies(Supply().blockShapesPool, Template("Bar2H")), 3 - c.threshold);
        if (c.rebuilt) {
            EXPECT_EQ(Supply().upcomingBlockShapes.size(), 4u);
            EXPECT_EQ(Copies(Supply().upcomingBlockShapes, Template("Plus")), 0)
                << "the old queue is dropped";
        } else {
            EXPECT_EQ(QueueNames(), std::vector<std::string>{"Plus"}) << "the queue is left alone";
        }
    }
}

TEST_F(ShapePoolTest, PointsScoredInAGameMoveThePoolToTheNextThreshold) {
    UseProfile(
        {Info("Single", 1, {1, 4})},
        Limits{.thresholds = {0, 10}, .min = {0, 0}, .max = {100, 100}, .placeable = {0, 0}});
    // The supply is not called directly here: scoring itself has to bring about the rebuild.
    Score().AddScore(0, 4);
    // Without passing 10 the index would stay 0 and the checks below would say nothing about
    // scoring.
    ASSERT_GT(Score().GetScore(), 10);
    EXPECT_EQ(Supply().shapeThresholdInitialized, 1);
    EXPECT_EQ(Copies(Supply().blockShapesPool, Template("Single")), 4);
    // The queue was refilled from the new pool, one entry for each of its 4 copies.
    EXPECT_EQ(Supply().upcomingBlockShapes.size(), 4u);
}

}  // namespace
