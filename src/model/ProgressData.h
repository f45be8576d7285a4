#pragma once
// The saved game of one mode, as stored in preferences: JSON with the keys
// below, in this order. Absent keys read as 0, false or empty. Every number is
// range-checked where it is read, so a damaged or edited record is refused
// instead of overflowing the counters that the next move adds to.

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
    /// Score, moves, lines and placements are read up to this, far enough below INT_MAX that no
    /// number of further moves in one sitting can overflow them.
    static constexpr int kMaxCounter = 1'000'000'000;
    /// Whole seconds left on a countdown: a day.
    static constexpr int kMaxTimer = 86'400;
    static constexpr int kMaxBombCounter = 10'000;
    static constexpr int kMaxBoardSide = 64;
    static constexpr int kMaxTraySlots = 16;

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

    /// One cell of a `gridData` row: occupied (written "False") and the tag after the first
    /// "-"; empty when the record is not "True-<tag>" or "False-<tag>" (any letter case).
    struct CellRecord {
        bool occupied = false;
        std::string tag;
    };
    static std::optional<CellRecord> ReadCell(std::string_view record);
    static std::string WriteCell(bool occupied, const std::string& tag);
    /// The cell records of a row, left to right.
    static std::vector<std::string_view> CellsOf(std::string_view row);

    std::string ToJson() const;
    /// Empty when the text is not a JSON object, a value has the wrong type or lies outside the
    /// range above, or a bomb entry lacks one of its three keys (it could only be guessed
    /// where it stood); `error` then names the key.
    static std::optional<ProgressData> FromJson(std::string_view text,
                                                std::string* error = nullptr);
    /// Whether the record can be restored into a board of `side` x `side` cells with
    /// `traySlots` slots: no rows (a record without a board) or exactly `side` rows of `side`
    /// readable cell records, bombs on the board, no more shapes than slots. False with the key
    /// at fault in `error`.
    bool FitsBoard(int side, int traySlots, std::string* error = nullptr) const;
};
