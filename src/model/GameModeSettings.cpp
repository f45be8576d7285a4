/*
 * Hands a mode record's fields to a visitor by name and turns its two size codes into cell counts.
 */
#include "model/GameModeSettings.h"

// A field left out here never reaches the visitor; timeSettings and blastSettings are passed whole
// and have a Reflect of their own.
void GameModeSettings::Reflect(engine::FieldVisitor& v) {
    v.Field("modeEnabled", modeEnabled);
    v.Field("boardSize", boardSize);
    v.Field("subGridSize", subGridSize);
    v.Field("blockSize", blockSize);
    v.Field("subGridSpace", subGridSpace);
    v.Field("boardGridThickness", boardGridThickness);
    v.Field("blockSpace", blockSpace);
    v.Field("standardShapeAllowed", standardShapeAllowed);
    v.Field("advancedShapeAllowed", advancedShapeAllowed);
    v.Field("spawnRotation", spawnRotation);
    v.Field("spawnDuplicates", spawnDuplicates);
    v.Field("allowRotation", allowRotation);
    v.Field("alwaysKeepFilled", alwaysKeepFilled);
    v.Field("shapeInactiveSize", shapeInactiveSize);
    v.Field("shapeDragPositionOffset", shapeDragPositionOffset);
    v.Field("addTimeLimits", addTimeLimits);
    v.Field("addBombs", addBombs);
    v.Field("allowRescueGame", allowRescueGame);
    v.Field("saveProgress", saveProgress);
    v.Field("timeSettings", timeSettings);
    v.Field("blastSettings", blastSettings);
}

int GameModeSettings::BoardSideOf(BoardSize size) {
    switch (size) {
        case BoardSize::BoardSize_6X6:
            return 6;
        case BoardSize::BoardSize_8X8:
            return 8;
        case BoardSize::BoardSize_9X9:
            return 9;
        case BoardSize::BoardSize_12X12:
            return 12;
    }
    // Reached only by a value that is no enumerator, such as a cast integer; it counts as a 9x9
    // board.
    return 9;
}

// The result is not matched to the board here: code 0 gives 3, which cuts a side of 9 into 3
// boxes, while code 2 gives 9, which does not divide 6, 8 or 12.
int GameModeSettings::BoxSideOf(int subGridSizeCode) {
    switch (subGridSizeCode) {
        case 0:
            return 3;
        case 1:
            return 4;
        default:
            return 9;
    }
}
