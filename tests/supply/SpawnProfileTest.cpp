// Which spawn profile the supply uses, and which of its per-threshold values a score selects.

#include <gtest/gtest.h>

#include "supply/BlockZoltGameManager.h"
#include "tests/supply/SupplyFixture.h"

namespace {

using supplytest::Limits;
using supplytest::SupplyTest;

using SpawnProfileTest = SupplyTest;

// Checks how a score is turned into a threshold index, how that index selects the profile's
// per-threshold values, and which profile Init loads. GetThreshold needs only a score and a list,
// so it is tested without the fixture; the supply's look-ups build on the current profile's lists.
// Init reads its inputs from the supply and from the remote manager when it is called, so the
// tests set these first and then compare the loaded profile with the shipped ones.
TEST(ShapeThresholdTest, AScoreSelectsTheLastOfTheLeadingThresholdsStrictlyBelowIt) {
    struct Case {
        std::vector<int> thresholds;
        int score;
        int index;
    } cases[] = {
        {{0, 500, 1000}, 0, 0},
        {{0, 500, 1000}, 500, 0},  // reaching a threshold is not enough: it must be passed
        {{0, 500, 1000}, 501, 1},
        {{0, 500, 1000}, 1000, 1},
        {{0, 500, 1000}, 1001, 2},
        {{0, 500, 1000}, 1000000, 2},
        {{0, 500, 1000}, -20, 0},
        {{100, 200}, 50, 0},  // not even the first passed
        {{}, 700, 0},
        {{0, 500, 300}, 400, 0},  // the walk stops at the first threshold not passed
    };
    // Index 0 covers both "only the first passed" and "none passed", as well as an empty list. For
    // {0, 500, 300} and 400 the walk passes 0, stops at 500 and gives 0, though 300 is also below
    // 400.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "score " << c.score << " over " << testing::PrintToString(c.thresholds));
        EXPECT_EQ(BlockSettingsController::GetThreshold(c.score, c.thresholds), c.index);
    }
}

TEST_F(SpawnProfileTest, PerThresholdLookUpsFollowTheScoresThresholdIndex) {
    UseProfile({Info("Single", 1)}, Limits{.thresholds = {0, 500, 1000},
                                           .min = {5, 8, 12},
                                           .max = {10, 14, 18},
                                           .placeable = {3, 1, 0}});
    // The same index reads all three lists: 501 passes 0 and 500, so index 1 gives placeable 1,
    // floor 8 and ceiling 14.
    struct Case {
        int score, threshold, placeable, min, max;
    } cases[] = {
        {0, 0, 3, 5, 10},
        {500, 0, 3, 5, 10},
        {501, 1, 1, 8, 14},
        {1001, 2, 0, 12, 18},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "score " << c.score);
        EXPECT_EQ(Supply().GetScoreThreshold(c.score), c.threshold);
        EXPECT_EQ(Supply().GetPlaceableBlockValue(c.score), c.placeable);
        EXPECT_EQ(Supply().GetMinBlockValue(c.score), c.min);
        EXPECT_EQ(Supply().GetMaxBlockValue(c.score), c.max);
    }
}

TEST_F(SpawnProfileTest, InitPicksTheProfileFromTheOverrideTheDailyFlagOrTheRemoteIndex) {
    // The shipped profiles differ in their first thresholds.
    const auto& profiles = Supply().gamePlaySettings->blockShapeSettings;
    ASSERT_EQ(profiles.size(), 3u);
    // Cases are told apart by these thresholds; with equal lists, a wrong pick would go unnoticed.
    ASSERT_NE(profiles[0].blockProbabilityThresholds, profiles[1].blockProbabilityThresholds);
    ASSERT_NE(profiles[1].blockProbabilityThresholds, profiles[2].blockProbabilityThresholds);
    BlockZoltGameManager* remote = BlockZoltGameManager::ExistingInstance();
    ASSERT_NE(remote, nullptr);

    // An override above 0 comes first, then the daily flag with the daily index, then the remote
    // index. In the "override" case the three sources name 2, 0 and 1, so a pick from the wrong
    // one shows.
    struct Case {
        const char* what;
        int override;
        bool daily;
        int remoteIndex, remoteDailyIndex;
        int profile;
    } cases[] = {
        {"remote index", -1, false, 1, 0, 1},
        {"an override of 0 is no override", 0, false, 1, 0, 1},
        {"override", 2, false, 1, 0, 2},
        {"daily challenge", -1, true, 0, 1, 1},
        {"override before daily challenge", 1, true, 0, 2, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case writes all four inputs, so nothing carries over from the case before, and Init
        // comes last because it reads them.
        Supply().BlockShapeInfoOverride = c.override;
        Supply().isDailyChallenge = c.daily;
        remote->blockShapeInfo = c.remoteIndex;
        remote->dailyChallengeBlockShapeInfo = c.remoteDailyIndex;
        Supply().Init(false);
        EXPECT_EQ(Supply().currentBlockSettings.blockProbabilityThresholds,
                  profiles[static_cast<std::size_t>(c.profile)].blockProbabilityThresholds);
        EXPECT_EQ(Supply().currentBlockSettings.placeableBlocks,
                  profiles[static_cast<std::size_t>(c.profile)].placeableBlocks);
    }
}

TEST_F(SpawnProfileTest,
       AProfileIndexOutsideTheListFallsBackToAnEmptyProfileWithTheAssetsCatalogues) {
    const GamePlaySettings& asset = *Supply().gamePlaySettings;
    // One index below the list and two past its end: with three profiles, 3 is the first that is
    // out of range.
    for (int index : {-1, 3, 7}) {
        SCOPED_TRACE(index);
        Supply().AssignCurrentBlockSettings(index);
        const BlockShapeSettings& p = Supply().currentBlockSettings;
        EXPECT_TRUE(p.blockProbabilityThresholds.empty());
        EXPECT_TRUE(p.minBlockSizeByThreshold.empty());
        EXPECT_TRUE(p.maxBlockSizeByThreshold.empty());
        EXPECT_TRUE(p.placeableBlocks.empty());
        EXPECT_TRUE(p.allBlocksPlaceable.empty());
        // The sizes are asserted before the loop, which uses one index for both lists.
        ASSERT_EQ(p.standardBlockShapesInfo.size(), asset.standardBlockShapesInfo.size());
        ASSERT_EQ(p.advancedBlockShapesInfo.size(), asset.advancedBlockShapesInfo.size());
        for (std::size_t i = 0; i < p.standardBlockShapesInfo.size(); ++i)
            EXPECT_EQ(p.standardBlockShapesInfo[i].blockShape,
                      asset.standardBlockShapesInfo[i].blockShape);
    }
}

TEST_F(SpawnProfileTest, InitSetsTheTrayScaleAndDoesNothingWhenInactive) {
    EXPECT_FLOAT_EQ(Supply().shapeInactiveScale.x,
                    Supply().gamePlaySettings->mode_9X9.shapeInactiveSize);
    EXPECT_FLOAT_EQ(Supply().shapeInactiveScale.y,
                    Supply().gamePlaySettings->mode_9X9.shapeInactiveSize);

    // A one-entry catalogue serves as a marker. Override 1 would make a working Init load a
    // shipped profile, so the marker surviving proves that Init returned without touching the
    // profile.
    UseProfile({Info("Single", 1)});
    Supply().ACTIVE = false;
    Supply().BlockShapeInfoOverride = 1;
    Supply().Init(true);
    EXPECT_FALSE(BlockSettingsController::IsActive());
    EXPECT_EQ(Supply().currentBlockSettings.standardBlockShapesInfo.size(), 1u)
        << "the profile was kept";

    // The override of 1 is still in place, so the same supply now loads shipped profile 1; ACTIVE
    // alone made the difference.
    Supply().ACTIVE = true;
    Supply().Init(false);
    EXPECT_TRUE(BlockSettingsController::IsActive());
    EXPECT_EQ(Supply().currentBlockSettings.placeableBlocks,
              Supply().gamePlaySettings->blockShapeSettings[1].placeableBlocks);
}

}  // namespace
