#pragma once
// The gameplay settings records: every tunable number of the puzzle, loaded
// once from the "data" content and never written by code.

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/reflect/FieldVisitor.h"
#include "model/GameModeSettings.h"

class BlockShape;

struct BlockShapeInfo {
    int blockIndex = 0;
    /// The shape's template (a node tree whose root carries a BlockShape).
    engine::Handle<BlockShape> blockShape;
    std::string blockSpriteTag;
    int spawnProbability = 0;
    std::vector<int> spawnProbabalityThresholds;

    void Reflect(engine::FieldVisitor& v);
};

/// A spawn profile: per score threshold, how hands are dealt.
struct BlockShapeSettings {
    std::vector<int> blockProbabilityThresholds;
    std::vector<int> minBlockSizeByThreshold;
    std::vector<int> maxBlockSizeByThreshold;
    std::vector<int> placeableBlocks;
    // std::vector<bool> packs its elements into bits, so code that walks this list cannot bind an
    // element to a bool&.
    std::vector<bool> allBlocksPlaceable;
    std::vector<BlockShapeInfo> standardBlockShapesInfo;
    std::vector<BlockShapeInfo> advancedBlockShapesInfo;

    void Reflect(engine::FieldVisitor& v);
};

struct GamePlaySettings {
    std::vector<BlockShapeInfo> standardBlockShapesInfo;
    std::vector<BlockShapeInfo> advancedBlockShapesInfo;
    std::vector<BlockShapeSettings> blockShapeSettings;
    GameModeSettings tutorialModeSettings;
    GameModeSettings mode_6X6;
    GameModeSettings mode_8X8;
    GameModeSettings mode_9X9;
    GameModeSettings mode_12X12;
    bool rewardOnGameOver = true;
    bool giveFixedReward = false;
    int fixedRewardAmount = 0;
    float rewardPerLineCompleted = 1.0f;
    int blockScore = 20;
    int blockBreakScore = 40;
    int singleLineBreakScore = 100;
    int multiLineScoreMultiplier = 50;
    int subsequentLineBreakBonus = 50;
    int subsequentLineMultiplier = 2;
    bool useProbabilityThresholds = true;

    void Reflect(engine::FieldVisitor& v);
};
