#pragma once
// The one codec of the saved game: a running game (its board model, its session and the
// shapes in its tray) to the stored record and back, without a scene. The save writes what
// Save returns; a continued game starts from what Restore reads, and the scene paints itself
// from that board.

#include <optional>
#include <string>
#include <vector>

#include "model/BoardModel.h"
#include "model/GameSession.h"
#include "model/ProgressData.h"

/// The two background tags of a board's checkerboard of boxes.
struct BoardShading {
    std::string alternateTag = "GridA";
    std::string otherTag = "GridB";

    /// Whether the cell's box takes the alternate shade, for a board of `side` with boxes of
    /// `boxSide`: boxes alternate along each band of boxes, starting afresh on every other band
    /// when a band holds an even number of them.
    static bool IsAlternateSubGrid(int row, int column, int boxSide, int side);
    const std::string& TagOf(int row, int column, int boxSide, int side) const {
        return IsAlternateSubGrid(row, column, boxSide, side) ? alternateTag : otherTag;
    }
};

class ProgressCodec {
public:
    /// The record of the game as it stands.
    static ProgressData Save(const BoardModel& board, const GameSession& session,
                             const std::vector<ShapeInfo>& tray, const BoardShading& shading);

    /// What a record restores.
    struct Restored {
        BoardModel board;
        std::vector<ShapeInfo> tray;
    };
    /// Reads `record` into a game of `session`'s mode, already started: the session takes the
    /// record's counters and flags (and, in a timed mode, its clock), and the board and tray are
    /// returned. Empty, with the reason in `error`, when the record does not fit the mode's
    /// board and `traySlots` slots (`FitsBoard`), or a bomb lies anywhere but on a cell the
    /// record fills, or has no counter left; the session is then left as it was.
    static std::optional<Restored> Restore(const ProgressData& record, GameSession& session,
                                           int traySlots, std::string* error = nullptr);
};
