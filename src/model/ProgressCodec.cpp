/*
 * Converts a running game to its saved record and back. Save walks the board cell by cell into
 * comma-separated rows and copies the session's counters. Restore goes the other way in a fixed
 * order: the record is checked against the board's size, then a new board is filled from it, and
 * only then is the session written, so a refused record changes nothing in the session. Both
 * directions rely on ProgressData for the text form of a cell.
 */
#include "model/ProgressCodec.h"

#include <fmt/format.h>

namespace {

// Returns false so that a check can report and leave in one statement; a null error drops the
// message.
bool Fail(std::string* error, std::string message) {
    if (error) *error = std::move(message);
    return false;
}

/// The record's cells into the board: its pieces, then its bombs on cells it fills.
bool ReadBoard(const ProgressData& record, BoardModel& board, std::string* error) {
    // Restore has run FitsBoard by now, so the row and cell counts match the board and no index
    // runs past its side.
    for (std::size_t r = 0; r < record.gridData.size(); ++r) {
        const auto cells = ProgressData::CellsOf(record.gridData[r]);
        for (std::size_t c = 0; c < cells.size(); ++c) {
            const auto cell = ProgressData::ReadCell(cells[c]);
            if (cell && cell->occupied)
                board.Occupy(static_cast<int>(r), static_cast<int>(c), cell->tag);
        }
    }
    for (const BombInfo& bomb : record.allBombInfo) {
        // The writer saves a bomb cell as occupied: a bomb on a free cell is an edited record.
        if (!board.IsFilled(bomb.rowId, bomb.columnId) || board.At(bomb.rowId, bomb.columnId).bomb)
            return Fail(error, fmt::format("\"allBombInfo\" has a bomb at row {}, column {} on a "
                                           "cell the grid leaves free or gives another bomb",
                                           bomb.rowId, bomb.columnId));
        // Pieces go in first because the check above reads the filled cells; it also catches a
        // second bomb on the same cell, since the first is already placed.
        board.PlaceBomb(bomb.rowId, bomb.columnId, bomb.remainCounter);
    }
    return true;
}

}  // namespace

bool BoardShading::IsAlternateSubGrid(int row, int column, int boxSide, int side) {
    // Guards the divisions below; a board without a box side gets a single shade.
    if (boxSide <= 0) return true;
    const int perRow = side / boxSide;
    const int id = (row / boxSide) * perRow + column / boxSide;
    const bool oddBand = (row / boxSide) % 2 == 1;
    // With an odd number of boxes per band, even ids already form a checkerboard: 9 with boxes of
    // 3 gives 0, 2, 4, 6, 8. With an even number they would form stripes, so odd bands flip: 8
    // with boxes of 4 has ids 0, 1 over 2, 3, and the alternate ones are 0 and 3.
    if (perRow % 2 == 0 && oddBand) return id % 2 == 1;
    return id % 2 == 0;
}

ProgressData ProgressCodec::Save(const BoardModel& board, const GameSession& session,
                                 const std::vector<ShapeInfo>& tray, const BoardShading& shading) {
    ProgressData d;
    const int side = board.Side();
    for (int r = 0; r < side; ++r) {
        std::string row;
        for (int c = 0; c < side; ++c) {
            if (c > 0) row += ',';
            const bool occupied = board.IsFilled(r, c);
            // A free cell, and a bomb's cell, carry the tag of the background they show.
            const std::string& tag = board.At(r, c).tag;
            row += ProgressData::WriteCell(
                occupied,
                occupied && !tag.empty() ? tag : shading.TagOf(r, c, board.BoxSide(), side));
        }
        d.gridData.push_back(std::move(row));
    }
    d.currentShapesInfo = tray;
    // Without addBombs the list stays empty, whatever the board holds.
    if (session.currentModeSettings.addBombs) {
        for (auto [r, c] : board.Bombs())
            d.allBombInfo.push_back({r, c, board.BombCounter(r, c).value_or(0)});
    }
    d.score = session.score;
    d.blocks = session.blocks;
    d.totalLinesCompleted = session.totalLinesCompleted;
    d.rescueDone = session.rescueDone;
    // Whole seconds only: 41.7 is saved as 41, and an untimed game saves 0.
    d.remainingTimer = session.GetRemainingTimer();
    d.totalShapesPlaced = session.totalShapesPlaced;
    return d;
}

std::optional<ProgressCodec::Restored> ProgressCodec::Restore(const ProgressData& record,
                                                              GameSession& session, int traySlots,
                                                              std::string* error) {
    if (!record.FitsBoard(session.BoardSide(), traySlots, error)) return std::nullopt;
    Restored restored{BoardModel(session.BoardSide(), session.BoxSide()), record.currentShapesInfo};
    // The board being filled belongs to the local result, so a half-filled one is thrown away on
    // failure.
    if (!ReadBoard(record, restored.board, error)) return std::nullopt;
    session.score = record.score;
    session.blocks = record.blocks;
    session.totalLinesCompleted = record.totalLinesCompleted;
    session.rescueDone = record.rescueDone;
    session.totalShapesPlaced = record.totalShapesPlaced;
    // SetTimer caps the saved seconds at the mode's initial time: 90 saved for a mode of 60
    // resumes at 60.
    if (session.IsTimed()) session.SetTimer(static_cast<float>(record.remainingTimer));
    session.hasPreviosSessionProgress = true;
    // A game saved at or above the stored best set that best in an earlier sitting.
    session.bestBeaten = record.score > 0 && record.score >= session.bestAtStart;
    return restored;
}
