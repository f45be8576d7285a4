#pragma once
// The truth of the board: which cells are occupied (with which piece tag, and
// which hold a bomb), for any board side and box side. One function places a
// shape and says what the move did; the scene's cells, highlights and clear
// animations only show it. Occupancy is kept as the search's bit rows, so the
// model, the bot and the hand search read and clear lines by one rule.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "supply/search/BitBoard.h"
#include "supply/search/Matrix.h"

/// Points of one move: each cell of the shape, and each cleared line with its full-line
/// cells and a bonus per other line cleared with it. 32-bit wrapping arithmetic.
struct ScoreRule {
    int blockScore = 0;
    int blockBreakScore = 0;
    int singleLineBreakScore = 0;
    int multiLineScoreMultiplier = 0;

    int Points(int lines, int shapeCells, int boardSide) const;
};

class BoardModel {
public:
    /// (column, row) steps from the shape's first cell; rows count down.
    using Offset = std::pair<int, int>;
    /// (row, column) of a board cell.
    using CellId = std::pair<int, int>;

    struct Cell {
        bool filled = false;
        bool bomb = false;
        int bombCounter = 0;  ///< placements left before a bomb goes off
        std::string tag;      ///< piece tag of an occupied cell; empty when free
    };

    /// What one placement does.
    struct Move {
        std::vector<CellId> cells;  ///< the shape's cells, in the shape's cell order
        /// Completed lines in clear order: rows, then columns, then boxes, each in the
        /// order the shape's cells first reach them.
        std::vector<int> rows, columns, grids;
        /// The same lines as the search's bit masks: what the drop empties.
        BlockModules::Scripts::FullLines clears;
        std::vector<CellId> bombsDefused;  ///< bombs on the cleared lines
        int points = 0;

        int Lines() const { return static_cast<int>(rows.size() + columns.size() + grids.size()); }
    };

    BoardModel() = default;
    /// A side of 1 to 16; a box side that does not divide it leaves no boxes.
    BoardModel(int side, int boxSide);

    int Side() const { return side_; }
    int BoxSide() const { return boxSide_; }
    int BoxesPerSide() const { return boxesPerSide_; }
    int GridCount() const { return boxesPerSide_ * boxesPerSide_; }
    int GridId(int row, int column) const;
    bool Contains(int row, int column) const;

    const Cell& At(int row, int column) const;
    bool IsFilled(int row, int column) const;
    bool IsRowFull(int row) const;
    bool IsColumnFull(int column) const;
    bool IsGridFull(int gridId) const;
    /// The cells of a box in reading order.
    std::vector<CellId> GridCells(int gridId) const;

    /// Direct edits: a restored game, a bomb drop, a repair. They never clear lines.
    void Occupy(int row, int column, const std::string& tag);
    /// A bomb with `counter` placements to go; the cell counts as filled.
    void PlaceBomb(int row, int column, int counter);
    /// Empties the cells (and their bombs): the entry for clearing part of the board.
    void ClearCells(const std::vector<CellId>& cells);
    void ClearAll();

    /// What placing the shape with its first cell on (row, column) would do; nothing when a
    /// cell lies off the board, is occupied or is covered twice. Points use `rule`.
    std::optional<Move> Evaluate(const std::vector<Offset>& offsets, int row, int column,
                                 const ScoreRule& rule = {}) const;
    /// Evaluate, then occupy the cells with `tag` and empty the completed lines at once.
    std::optional<Move> Place(const std::vector<Offset>& offsets, int row, int column,
                              const std::string& tag, const ScoreRule& rule = {});
    bool Fits(const std::vector<Offset>& offsets, int row, int column) const;
    /// Whether the shape fits with its first cell on some free cell.
    bool FitsAnywhere(const std::vector<Offset>& offsets) const;
    /// Whether any of the shapes fits anywhere: the game-over question.
    bool AnyFits(const std::vector<std::vector<Offset>>& shapes) const;

    // Bombs. A placement counts them down after its own lines are cleared, so a bomb on a line
    // the placement completes is defused, whatever its counter.
    /// Counts every bomb down by one; the bombs now at 0 or below, rows top first.
    std::vector<CellId> CountDownBombs();
    /// The bombs, rows top first and cells left to right.
    std::vector<CellId> Bombs() const;
    /// The counter of the bomb on the cell; nothing when it holds none.
    std::optional<int> BombCounter(int row, int column) const;
    /// Whether a bomb stands at 0 or below: the game ends.
    bool AnyBombWentOff() const;

    const BlockModules::Scripts::BitBoard& Bits() const { return bits_; }
    const BlockModules::Scripts::BitGeometry& Geometry() const { return geometry_; }
    /// 1 for an occupied cell, 0 for a free one; what the hand search reads.
    BlockModules::Scripts::Matrix ToMatrix() const;
    /// Occupied cells as text, '#' occupied and '.' free, top row first (for logs and tests).
    std::string Text() const;

private:
    bool Free(int row, int column) const;
    void SetBit(int row, int column, bool on);
    Cell& CellAt(int row, int column);

    int side_ = 0;
    int boxSide_ = 0;
    int boxesPerSide_ = 0;
    BlockModules::Scripts::BitGeometry geometry_;
    BlockModules::Scripts::BitBoard bits_;
    std::vector<Cell> cells_;
};
