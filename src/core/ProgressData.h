#pragma once
// The saved game of one mode, as stored in preferences: JSON with the keys
// below, in this order. Absent keys read as 0, false or empty.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct ShapeInfo {
    bool isAdvanceShape = false;
    std::string shapeName;  // empty for an empty slot
    float shapeRotation = 0;
};

struct BombInfo {
    int rowId = 0;
    int columnId = 0;
    int remainCounter = 0;
};

struct ProgressData {
    /// One string per board row, top first: cell records "<isAvailable>-<tag>" ("True-GridA" for a
    /// free cell, "False-Pink" for a filled one) joined by ",".
    std::vector<std::string> gridData;
    std::vector<ShapeInfo> currentShapesInfo;
    std::vector<BombInfo> allBombInfo;
    int score = 0;
    int blocks = 0;
    int totalLinesCompleted = 0;
    bool rescueDone = false;
    int remainingTimer = 0;
    int totalShapesPlaced = 0;

    std::string ToJson() const;
    /// Empty when the text is not a JSON object or a value has the wrong type.
    static std::optional<ProgressData> FromJson(std::string_view text,
                                                std::string* error = nullptr);
};
