#pragma once
// Boards of up to 16 x 16 cells as one 16-bit word per row (bit c = column c), with the
// few operations the fast hand search repeats millions of times: where a piece fits,
// placing it, and clearing full rows, columns and boxes.

#include <array>
#include <cstdint>

#include "supply/search/Matrix.h"

namespace BlockModules::Scripts {

class BitPiece;

/// Size and box layout of the running board; computed once per search.
struct BitGeometry {
    static constexpr int kMaxSide = 16;

    BitGeometry() = default;
    BitGeometry(int rows, int cols, int boxSize);

    int rows = 0;
    int cols = 0;
    std::uint16_t fullRow = 0;
    int boxSize = 0;
    int bandCount = 0;  ///< rows of boxes wholly inside the board
    int boxesPerBand = 0;
    std::array<std::uint16_t, kMaxSide> boxColumns{};  ///< column mask of each box in a band
    /// Band of each row and box of each column, -1 where no whole box lies; the hot
    /// paths look these up rather than divide.
    std::array<std::int8_t, kMaxSide> bandOfRow{};
    std::array<std::int8_t, kMaxSide> boxOfColumn{};
};

/// Top-left corners where a piece fits: bit c of rows[r] is the corner (r, c).
struct Placements {
    std::array<std::uint16_t, BitGeometry::kMaxSide> rows{};

    bool Any() const;
    int Count() const;
    /// The first corner in row-major order; false when there is none.
    bool First(int& row, int& column) const;
    /// Calls visit(row, column) in row-major order, the order the reference scans in;
    /// stops and returns true as soon as visit returns true.
    template <class Visit>
    bool ForEach(Visit&& visit) const {
        for (int r = 0; r < BitGeometry::kMaxSide; ++r) {
            for (unsigned bits = rows[static_cast<std::size_t>(r)]; bits != 0; bits &= bits - 1)
                if (visit(r, __builtin_ctz(bits))) return true;
        }
        return false;
    }
};

/// Which rows, columns and boxes of a board are full. Finding them (BitBoard::FindFull) and
/// emptying them (BitBoard::Empty) is the one completion rule: the search and the game's
/// board model both use it.
struct FullLines {
    std::uint32_t rows = 0;     ///< bit r: row r
    std::uint16_t columns = 0;  ///< bit c: column c
    /// Per band of boxes, the columns of its full boxes.
    std::array<std::uint16_t, BitGeometry::kMaxSide> bandBoxes{};

    bool Any() const;
    bool Row(int row) const { return row >= 0 && row < 32 && (rows >> row & 1u) != 0; }
    bool Column(int column) const {
        return column >= 0 && column < BitGeometry::kMaxSide && (columns >> column & 1u) != 0;
    }
    bool Box(const BitGeometry& g, int band, int box) const;
    /// Adds a row, a column or a box (band, box) to the set.
    void AddRow(int row) { rows |= 1u << row; }
    void AddColumn(int column) { columns = static_cast<std::uint16_t>(columns | 1u << column); }
    void AddBox(const BitGeometry& g, int band, int box);
};

/// The part of a board FindFull looks at: rows firstRow..lastRow and the boxes
/// firstBox..lastBox of the bands firstBand..lastBand. Columns are always looked at whole.
struct LineWindow {
    int firstRow = 0, lastRow = -1;
    int firstBand = 0, lastBand = -1;
    int firstBox = 0, lastBox = -1;

    static LineWindow Whole(const BitGeometry& g);
};

struct BitBoard {
    /// Rows past the board's last are kept full so that no piece cell fits there; the
    /// extra length lets a fit query read any piece row without a bounds test.
    std::array<std::uint16_t, 2 * BitGeometry::kMaxSide> rows{};

    /// False when the matrix is too large or holds anything but 0 and 1.
    static bool FromMatrix(const Matrix& board, BitBoard& out);

    void Place(const BitPiece& piece, int row, int column);
    /// The full rows, columns and boxes, on the whole board or in a window of it.
    FullLines FindFull(const BitGeometry& g) const { return FindFull(g, LineWindow::Whole(g)); }
    FullLines FindFull(const BitGeometry& g, const LineWindow& window) const;
    /// Empties the given rows, columns and boxes at once (a crossing cell once).
    void Empty(const BitGeometry& g, const FullLines& lines);
    /// Empties the full rows, columns and boxes found on the unchanged board; returns
    /// whether anything was emptied.
    bool ClearFull(const BitGeometry& g);
    /// Place, then ClearFull, for a board that had nothing full before the placement
    /// (every board a ClearFull has left): then only the rows, columns and boxes the
    /// piece touches can be full, and only those are looked at.
    bool PlaceAndClear(const BitPiece& piece, int row, int column, const BitGeometry& g);
};

/// Board operations done on this thread (fits looked for, placements cleared, clears
/// bounded): the hand search's measure of its own work, by which it judges when listing
/// every solvable set pays.
inline thread_local std::uint64_t boardSteps = 0;

/// Set bits of a row word. A table rather than the builtin: without a POPCNT target
/// the compiler calls a slow library routine.
inline int CountBits(std::uint16_t bits) {
    static constexpr std::array<std::uint8_t, 256> kBits = [] {
        std::array<std::uint8_t, 256> t{};
        for (std::size_t i = 1; i < t.size(); ++i)
            t[i] = static_cast<std::uint8_t>((i & 1) + t[i >> 1]);
        return t;
    }();
    return kBits[bits & 0xFFu] + kBits[bits >> 8];
}

/// Empty cells of box `box` in band `band` (both counted from the top left).
int EmptyInBox(const BitBoard& board, const BitGeometry& g, int band, int box);

void FitPositions(const BitBoard& board, const BitPiece& piece, const BitGeometry& g,
                  Placements& out);
bool FitsAnywhere(const BitBoard& board, const BitPiece& piece, const BitGeometry& g);
/// False when no placement of the piece can complete a row, column or box: every line
/// has more empty cells, or empty cells spread wider, than one placement can fill.
/// True does not mean that a clearing placement exists.
bool MayClear(const BitBoard& board, const BitPiece& piece, const BitGeometry& g);
/// Corners (fitting or not) where placing the piece might complete a row, column or
/// box: its bounding box must hold every empty cell of the line. A superset of the
/// corners whose placement clears; every corner when a line is already full. Only the
/// rows in `rows`, the columns in `columns` and the boxes in `boxes` (bit band *
/// boxesPerBand + box; boxes past bit 15 always) are looked at.
void ClearingCorners(const BitBoard& board, const BitPiece& piece, const BitGeometry& g,
                     Placements& out, std::uint16_t rows = 0xFFFF, std::uint16_t columns = 0xFFFF,
                     std::uint16_t boxes = 0xFFFF);

}  // namespace BlockModules::Scripts
