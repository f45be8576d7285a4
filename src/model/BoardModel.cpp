/*
 * Keeps a square block board in two forms: one bit per cell for fit and full-line tests, and a
 * record per cell for the piece's tag and bomb. Edits update both, and a record's filled flag must
 * agree with its bit whenever a public call returns. Evaluate tries a move on a copy of the bits
 * and reports its cells, lines, defused bombs and points; Place commits that result. Bombs count
 * down only through their own call, not as part of a move.
 */
#include "model/BoardModel.h"

#include <algorithm>
#include <cstdint>

namespace {

using BlockModules::Scripts::BitBoard;
using BlockModules::Scripts::BitGeometry;
using BlockModules::Scripts::FullLines;

}  // namespace

// With blockScore 1, singleLineBreakScore 10, multiLineScoreMultiplier 5 and blockBreakScore 1, a
// shape of 4 cells completing 2 lines on side 9 earns 4 + 2 * (10 + 5 + 9) = 52. With no lines,
// lines - 1 wraps, but the product with zero removes it.
int ScoreRule::Points(int lines, int shapeCells, int boardSide) const {
    // Unsigned arithmetic wraps like the stored 32-bit scores, without undefined behaviour.
    auto u = [](int v) { return static_cast<std::uint32_t>(v); };
    return static_cast<int>(u(shapeCells) * u(blockScore) +
                            u(lines) * (u(singleLineBreakScore) +
                                        u(lines - 1) * u(multiLineScoreMultiplier) +
                                        u(boardSide) * u(blockBreakScore)));
}

// The side is clamped first and the other members are sized from side_, so side_ must stay
// declared ahead of them. A box side of zero or less, or one larger than the board, gives a board
// without boxes.
BoardModel::BoardModel(int side, int boxSide)
    : side_(std::clamp(side, 0, BitGeometry::kMaxSide)),
      boxSide_(boxSide),
      boxesPerSide_(boxSide > 0 && boxSide <= side_ ? side_ / boxSide : 0),
      geometry_(side_, side_, boxSide > 0 && boxSide <= side_ ? boxSide : 0),
      cells_(static_cast<std::size_t>(side_ * side_)) {
    ClearAll();
}

// Boxes are numbered left to right, then down: on side 9 with boxes of 3, row 4, column 7 gives 1
// * 3 + 2 = 5.
int BoardModel::GridId(int row, int column) const {
    if (boxSide_ <= 0) return 0;
    return (row / boxSide_) * boxesPerSide_ + column / boxSide_;
}

bool BoardModel::Contains(int row, int column) const {
    return row >= 0 && row < side_ && column >= 0 && column < side_;
}

// Only the flat index is checked. On side 9, row 0, column 9 gives index 9, which is row 1, column
// 0, so the column must already be on the board.
const BoardModel::Cell& BoardModel::At(int row, int column) const {
    return cells_.at(static_cast<std::size_t>(row * side_ + column));
}

BoardModel::Cell& BoardModel::CellAt(int row, int column) {
    return cells_.at(static_cast<std::size_t>(row * side_ + column));
}

// Contains runs first because it guards both the row index and the shift. Bit n of a row stands
// for column n.
bool BoardModel::IsFilled(int row, int column) const {
    return Contains(row, column) && (bits_.rows[static_cast<std::size_t>(row)] >> column & 1u);
}

bool BoardModel::Free(int row, int column) const {
    return Contains(row, column) && !IsFilled(row, column);
}

// Does no range check; callers test Contains first.
void BoardModel::SetBit(int row, int column, bool on) {
    auto& bits = bits_.rows[static_cast<std::size_t>(row)];
    const auto mask = static_cast<std::uint16_t>(1u << column);
    bits = static_cast<std::uint16_t>(on ? bits | mask : bits & ~mask);
}

// Each call searches the whole board, so code testing many lines should keep one FindFull result,
// as Evaluate does.
bool BoardModel::IsRowFull(int row) const {
    return bits_.FindFull(geometry_).Row(row);
}

bool BoardModel::IsColumnFull(int column) const {
    return bits_.FindFull(geometry_).Column(column);
}

bool BoardModel::IsGridFull(int gridId) const {
    return gridId >= 0 && gridId < GridCount() &&
           bits_.FindFull(geometry_).Box(geometry_, gridId / boxesPerSide_, gridId % boxesPerSide_);
}

std::vector<BoardModel::CellId> BoardModel::GridCells(int gridId) const {
    std::vector<CellId> cells;
    if (gridId < 0 || gridId >= GridCount()) return cells;
    // Reverses GridId: on side 9 with boxes of 3, box 5 starts at row 3, column 6.
    const int top = (gridId / boxesPerSide_) * boxSide_, left = (gridId % boxesPerSide_) * boxSide_;
    for (int r = top; r < top + boxSide_; ++r)
        for (int c = left; c < left + boxSide_; ++c) cells.emplace_back(r, c);
    return cells;
}

// Only the fill and tag change; a bomb already in the cell keeps its counter.
void BoardModel::Occupy(int row, int column, const std::string& tag) {
    if (!Contains(row, column)) return;
    SetBit(row, column, true);
    CellAt(row, column).filled = true;
    CellAt(row, column).tag = tag;
}

void BoardModel::PlaceBomb(int row, int column, int counter) {
    if (!Contains(row, column)) return;
    SetBit(row, column, true);
    Cell& cell = CellAt(row, column);
    cell.filled = true;
    cell.bomb = true;
    cell.bombCounter = counter;
}

std::vector<BoardModel::CellId> BoardModel::Bombs() const {
    std::vector<CellId> bombs;
    for (int r = 0; r < side_; ++r)
        for (int c = 0; c < side_; ++c)
            if (At(r, c).bomb) bombs.emplace_back(r, c);
    return bombs;
}

// A bomb at 1 drops to 0 and is reported. It stays on the board, so later calls report it again
// until its cell is cleared.
std::vector<BoardModel::CellId> BoardModel::CountDownBombs() {
    std::vector<CellId> wentOff;
    for (auto [r, c] : Bombs()) {
        Cell& cell = CellAt(r, c);
        cell.bombCounter -= 1;
        if (cell.bombCounter <= 0) wentOff.emplace_back(r, c);
    }
    return wentOff;
}

std::optional<int> BoardModel::BombCounter(int row, int column) const {
    if (!Contains(row, column) || !At(row, column).bomb) return std::nullopt;
    return At(row, column).bombCounter;
}

bool BoardModel::AnyBombWentOff() const {
    return std::any_of(cells_.begin(), cells_.end(),
                       [](const Cell& cell) { return cell.bomb && cell.bombCounter <= 0; });
}

void BoardModel::ClearCells(const std::vector<CellId>& cells) {
    for (auto [r, c] : cells) {
        // Cells off the board are skipped, and a cell listed twice is simply emptied twice.
        if (!Contains(r, c)) continue;
        SetBit(r, c, false);
        CellAt(r, c) = {};
    }
}

void BoardModel::ClearAll() {
    // Rows past the last stay full, as the search expects: no piece fits there.
    bits_.rows.fill(0xFFFF);
    for (int r = 0; r < side_; ++r) bits_.rows[static_cast<std::size_t>(r)] = 0;
    std::fill(cells_.begin(), cells_.end(), Cell{});
}

std::optional<BoardModel::Move> BoardModel::Evaluate(const std::vector<Offset>& offsets, int row,
                                                     int column, const ScoreRule& rule) const {
    // An empty result means the move is illegal; a shape without cells counts as such.
    if (offsets.empty()) return std::nullopt;
    Move move;
    BitBoard after = bits_;
    // Offsets hold the column first, while cell ids hold the row first: offset (1, 0) from row 2,
    // column 3 lands on row 2, column 4.
    for (auto [dc, dr] : offsets) {
        const int r = row + dr, c = column + dc;
        // Off the board, occupied or covered twice.
        if (!Contains(r, c) || (after.rows[static_cast<std::size_t>(r)] >> c & 1u))
            return std::nullopt;
        // Marking the copy at once lets the test above catch a shape that covers the same cell
        // twice.
        after.rows[static_cast<std::size_t>(r)] |= static_cast<std::uint16_t>(1u << c);
        move.cells.emplace_back(r, c);
    }
    // Only the lines through the shape's cells are the move's: a line left full by a
    // direct edit stays until a move completes it again.
    const FullLines full = after.FindFull(geometry_);
    for (auto [r, c] : move.cells) {
        // On a board without boxes the indices stay -1, which also avoids dividing by a zero box
        // side.
        const int band = boxesPerSide_ > 0 ? r / boxSide_ : -1;
        const int box = boxesPerSide_ > 0 ? c / boxSide_ : -1;
        // The clears also record what has been counted, so three cells of the shape in one full
        // row add that row once.
        if (full.Row(r) && !move.clears.Row(r)) {
            move.rows.push_back(r);
            move.clears.AddRow(r);
        }
        if (full.Column(c) && !move.clears.Column(c)) {
            move.columns.push_back(c);
            move.clears.AddColumn(c);
        }
        if (full.Box(geometry_, band, box) && !move.clears.Box(geometry_, band, box)) {
            move.grids.push_back(GridId(r, c));
            move.clears.AddBox(geometry_, band, box);
        }
    }
    for (int r = 0; r < side_; ++r) {
        for (int c = 0; c < side_; ++c) {
            if (!At(r, c).bomb) continue;
            const bool cleared =
                std::find(move.rows.begin(), move.rows.end(), r) != move.rows.end() ||
                std::find(move.columns.begin(), move.columns.end(), c) != move.columns.end() ||
                std::find(move.grids.begin(), move.grids.end(), GridId(r, c)) != move.grids.end();
            if (cleared) move.bombsDefused.emplace_back(r, c);
        }
    }
    move.points = rule.Points(move.Lines(), static_cast<int>(move.cells.size()), side_);
    return move;
}

std::optional<BoardModel::Move> BoardModel::Place(const std::vector<Offset>& offsets, int row,
                                                  int column, const std::string& tag,
                                                  const ScoreRule& rule) {
    // Evaluated before anything is written, so a refused move leaves the board untouched.
    std::optional<Move> move = Evaluate(offsets, row, column, rule);
    if (!move) return move;
    // The shape goes in before the lines are emptied, so its own cells in a completed line
    // disappear with the rest.
    for (auto [r, c] : move->cells) Occupy(r, c, tag);
    bits_.Empty(geometry_, move->clears);
    // The cells the rule emptied lose their piece and bomb.
    for (int r = 0; r < side_; ++r)
        for (int c = 0; c < side_; ++c)
            if (CellAt(r, c).filled && !IsFilled(r, c)) CellAt(r, c) = {};
    return move;
}

// Applies the same legality rules as Evaluate without searching for lines or scoring.
bool BoardModel::Fits(const std::vector<Offset>& offsets, int row, int column) const {
    if (offsets.empty()) return false;
    std::vector<CellId> seen;
    for (auto [dc, dr] : offsets) {
        const int r = row + dr, c = column + dc;
        if (!Free(r, c) || std::find(seen.begin(), seen.end(), CellId{r, c}) != seen.end())
            return false;
        seen.emplace_back(r, c);
    }
    return true;
}

bool BoardModel::FitsAnywhere(const std::vector<Offset>& offsets) const {
    // Only free cells are tried as the anchor, which misses no position as long as the shape
    // includes offset (0, 0).
    for (int r = 0; r < side_; ++r)
        for (int c = 0; c < side_; ++c)
            if (Free(r, c) && Fits(offsets, r, c)) return true;
    return false;
}

// Stops at the first shape that fits; an empty list gives false.
bool BoardModel::AnyFits(const std::vector<std::vector<Offset>>& shapes) const {
    return std::any_of(shapes.begin(), shapes.end(),
                       [this](const auto& offsets) { return FitsAnywhere(offsets); });
}

BlockModules::Scripts::Matrix BoardModel::ToMatrix() const {
    BlockModules::Scripts::Matrix mat(side_, side_);
    for (int r = 0; r < side_; ++r)
        for (int c = 0; c < side_; ++c) mat(r, c) = IsFilled(r, c) ? 1 : 0;
    return mat;
}

// One line per row, top row first: side 2 with only the top right cell filled gives ".#" and then
// "..".
std::string BoardModel::Text() const {
    std::string s;
    for (int r = 0; r < side_; ++r) {
        for (int c = 0; c < side_; ++c) s += IsFilled(r, c) ? '#' : '.';
        s += '\n';
    }
    return s;
}
