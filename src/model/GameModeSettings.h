#pragma once
// The record of one play mode, from the gameplay settings: its board and boxes, its shapes'
// rules, whether it is timed or carries bombs, whether it can be rescued and saved. Loaded
// with the content and never written by code; a running game keeps its mode's record in its
// session.

#include "engine/reflect/EnumNames.h"
#include "engine/reflect/FieldVisitor.h"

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
    int initialTime = 60;
    int addSecondsOnLineBreak = 10;

    void Reflect(engine::FieldVisitor& v) {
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
    bool allowRescueGame = true;
    bool saveProgress = true;
    TimeModeSettings timeSettings;
    BlastModeSettings blastSettings;

    void Reflect(engine::FieldVisitor& v);

    static int BoardSideOf(BoardSize size);
    static int BoxSideOf(int subGridSizeCode);
    /// Cells along a side of the board.
    int BoardSide() const { return BoardSideOf(boardSize); }
    /// Cells along a side of a box.
    int BoxSide() const { return BoxSideOf(subGridSize); }
};
