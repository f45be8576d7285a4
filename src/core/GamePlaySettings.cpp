/*
 * Hands the members of the three settings records to a field visitor, each under a fixed text key.
 * The records nest: the top one holds the spawn profiles, and a profile holds shape lists of its
 * own beside the two of the top record, so a visitor can meet shape entries at both levels. The
 * keys are plain strings apart from the member names: renaming a member leaves its key alone,
 * while editing a string changes what the visitor is asked for.
 */
#include "core/GamePlaySettings.h"

#include "core/BlockShape.h"

void BlockShapeInfo::Reflect(engine::FieldVisitor& v) {
    v.Field("blockIndex", blockIndex);
    v.Field("blockShape", blockShape);
    v.Field("blockSpriteTag", blockSpriteTag);
    v.Field("spawnProbability", spawnProbability);
    v.Field("spawnProbabalityThresholds", spawnProbabalityThresholds);
}

void BlockShapeSettings::Reflect(engine::FieldVisitor& v) {
    v.Field("blockProbabilityThresholds", blockProbabilityThresholds);
    v.Field("minBlockSizeByThreshold", minBlockSizeByThreshold);
    v.Field("maxBlockSizeByThreshold", maxBlockSizeByThreshold);
    v.Field("placeableBlocks", placeableBlocks);
    v.Field("allBlocksPlaceable", allBlocksPlaceable);
    v.Field("standardBlockShapesInfo", standardBlockShapesInfo);
    v.Field("advancedBlockShapesInfo", advancedBlockShapesInfo);
}

// A new member needs a line here too. Without one the visitor never meets it, and it keeps its
// header default, as blockScore would stay at 20.
void GamePlaySettings::Reflect(engine::FieldVisitor& v) {
    v.Field("standardBlockShapesInfo", standardBlockShapesInfo);
    v.Field("advancedBlockShapesInfo", advancedBlockShapesInfo);
    v.Field("blockShapeSettings", blockShapeSettings);
    v.Field("tutorialModeSettings", tutorialModeSettings);
    v.Field("mode_6X6", mode_6X6);
    v.Field("mode_8X8", mode_8X8);
    v.Field("mode_9X9", mode_9X9);
    v.Field("mode_12X12", mode_12X12);
    v.Field("rewardOnGameOver", rewardOnGameOver);
    v.Field("giveFixedReward", giveFixedReward);
    v.Field("fixedRewardAmount", fixedRewardAmount);
    v.Field("rewardPerLineCompleted", rewardPerLineCompleted);
    v.Field("blockScore", blockScore);
    v.Field("blockBreakScore", blockBreakScore);
    v.Field("singleLineBreakScore", singleLineBreakScore);
    v.Field("multiLineScoreMultiplier", multiLineScoreMultiplier);
    v.Field("subsequentLineBreakBonus", subsequentLineBreakBonus);
    v.Field("subsequentLineMultiplier", subsequentLineMultiplier);
    v.Field("useProbabilityThresholds", useProbabilityThresholds);
}
