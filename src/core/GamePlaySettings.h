/*
 * Plain records with built-in fallback values, filled through Reflect methods that pass fields to
 * an engine visitor. GamePlaySettings is the root: it holds five mode records, each with a nested
 * clock record and bomb record, next to the shape lists and the scoring numbers. GamePlayUI copies
 * one mode record when a game starts, but reads the scoring numbers from the root on each access.
 */
#pragma once
// The gameplay settings records: every tunable number of the puzzle, loaded
// once from the "data" content and never written by code.

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/reflect/EnumNames.h"
#include "engine/reflect/FieldVisitor.h"

class BlockShape;

// These values are codes, not side lengths: BoardSize_9X9 is 2, and GamePlayUI::BoardSideOf turns
// it into 9. A new enumerator needs its own case there, or it is treated as a board of side 9.
enum class BoardSize {
    BoardSize_6X6 = 0,
    BoardSize_8X8 = 1,
    BoardSize_9X9 = 2,
    BoardSize_12X12 = 3
};

ENGINE_ENUM_NAMES(BoardSize, {BoardSize::BoardSize_6X6, "BoardSize_6X6"},
                  {BoardSize::BoardSize_8X8, "BoardSize_8X8"},
                  {BoardSize::BoardSize_9X9, "BoardSize_9X9"},
                  {BoardSize::BoardSize_12X12, "BoardSize_12X12"});

struct TimeModeSettings {
    // Seconds on the clock of a new game; a continued game takes its saved remaining time instead.
    int initialTime = 60;
    int addSecondsOnLineBreak = 10;

    void Reflect(engine::FieldVisitor& v) {
        // The visitor gets the quoted key, not the member's name. Renaming the member is harmless,
        // while a changed key no longer matches content stored under the old one.
        v.Field("initialTime", initialTime);
        v.Field("addSecondsOnLineBreak", addSecondsOnLineBreak);
    }
};

struct BlastModeSettings {
    int blastModeCounter = 9;
    int addBombAfterMoves = 5;

    void Reflect(engine::FieldVisitor& v) {
        v.Field("blastModeCounter", blastModeCounter);
        v.Field("addBombAfterMoves", addBombAfterMoves);
    }
};

struct GameModeSettings {
    bool modeEnabled = true;
    // This default is the same for each mode record, so a mode_9X9 that no content has filled
    // describes a board of side 6.
    BoardSize boardSize = BoardSize::BoardSize_6X6;
    /// 0: 3x3 boxes, 1: 4x4 boxes, anything else: one 9x9 box.
    int subGridSize = 0;
    float blockSize = 0;
    float subGridSpace = 0;
    float boardGridThickness = 0;
    float blockSpace = 0;
    bool standardShapeAllowed = true;
    bool advancedShapeAllowed = false;
    bool spawnRotation = false;
    bool spawnDuplicates = false;
    bool allowRotation = false;
    bool alwaysKeepFilled = false;
    float shapeInactiveSize = 0.5f;
    float shapeDragPositionOffset = 1.0f;
    bool addTimeLimits = false;
    bool addBombs = false;
    // Even when true, a game can be rescued once: GamePlayUI also checks rescueDone.
    bool allowRescueGame = true;
    bool saveProgress = true;
    TimeModeSettings timeSettings;
    BlastModeSettings blastSettings;

    void Reflect(engine::FieldVisitor& v);
};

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
