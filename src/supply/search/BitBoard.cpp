/*
 * Answers where a piece fits and what a placement clears, treating board rows as 16-bit words.
 * FromMatrix packs a board, and BitGeometry supplies the masks and lookup tables for it, so both
 * must describe the same size. FindFull gathers the complete rows, columns and boxes before Empty
 * removes them, so lines that cross are all found. FitPositions gives exact corners, while
 * MayClear and ClearingCorners only rule placements out, working from the empty cells.
 */
#include "supply/search/BitBoard.h"

#include "supply/search/BitPiece.h"

#include <algorithm>
#include <cstring>

namespace BlockModules::Scripts {
namespace {

constexpr int kSide = BitGeometry::kMaxSide;

// Eight rows at once as one vector of 16-bit lanes (an SSE or a NEON register); two of
// them hold a board. Loaded through memcpy, so rows need no alignment.
using Lanes = std::uint16_t __attribute__((vector_size(16)));
constexpr int kLanes = 8;

void LoadLanes(Lanes& v, const std::uint16_t* rows) {
    std::memcpy(&v, rows, sizeof v);
}

/// kSide all-ones lanes then kSide zero lanes: the window at kSide - n keeps n lanes.
constexpr std::array<std::uint16_t, 2 * kSide> kLeadingOnes = [] {
    std::array<std::uint16_t, 2 * kSide> a{};
    for (int i = 0; i < kSide; ++i) a[static_cast<std::size_t>(i)] = 0xFFFF;
    return a;
}();

// Shifts a 32-bit value so that a count of 16 gives 0xFFFF. Zero or less gives no bits, which is
// how a piece wider than the board gets no corner columns.
std::uint16_t LowBits(int count) {
    return count <= 0 ? 0 : static_cast<std::uint16_t>((1u << count) - 1);
}

/// Corner columns where the piece's bounding box lies inside the board.
std::uint16_t CornerColumns(const BitPiece& piece, const BitGeometry& g) {
    return LowBits(g.cols - piece.Cols() + 1);
}

/// Columns filled in every row of a band of boxes. The usual box sizes are spelled out:
/// a loop of three or four rows costs more in set-up than in work.
std::uint16_t BandFilled(const BitBoard& board, const BitGeometry& g, int band) {
    const std::uint16_t* r = board.rows.data() + band * g.boxSize;
    switch (g.boxSize) {
        case 3:
            return static_cast<std::uint16_t>(r[0] & r[1] & r[2]);
        case 4:
            return static_cast<std::uint16_t>(r[0] & r[1] & r[2] & r[3]);
        default: {
            std::uint16_t filled = 0xFFFF;
            for (int k = 0; k < g.boxSize; ++k) filled &= r[k];
            return filled;
        }
    }
}

/// The boxes firstBox..lastBox of a band whose columns are all in `filled`, as a mask.
std::uint16_t FullBoxes(std::uint16_t filled, const BitGeometry& g, int firstBox, int lastBox) {
    std::uint16_t clear = 0;
    for (int b = firstBox; b <= lastBox; ++b) {
        const std::uint16_t box = g.boxColumns[static_cast<std::size_t>(b)];
        if ((filled & box) == box) clear |= box;
    }
    return clear;
}

}  // namespace

// An 8 x 8 board with boxes of 3 has two bands of two boxes, and rows and columns 6 and 7 keep -1.
// A box size below 1 returns early with no bands, so the box loops elsewhere do nothing.
BitGeometry::BitGeometry(int rowCount, int colCount, int box)
    : rows(rowCount), cols(colCount), fullRow(LowBits(colCount)), boxSize(box) {
    bandOfRow.fill(-1);
    boxOfColumn.fill(-1);
    if (box < 1) return;
    bandCount = rows / box;
    boxesPerBand = cols / box;
    for (int b = 0; b < boxesPerBand; ++b)
        boxColumns[static_cast<std::size_t>(b)] =
            static_cast<std::uint16_t>(LowBits(box) << (b * box));
    for (int i = 0; i < kSide; ++i) {
        if (i / box < bandCount)
            bandOfRow[static_cast<std::size_t>(i)] = static_cast<std::int8_t>(i / box);
        if (i / box < boxesPerBand)
            boxOfColumn[static_cast<std::size_t>(i)] = static_cast<std::int8_t>(i / box);
    }
}

bool Placements::Any() const {
    unsigned any = 0;
    for (auto r : rows) any |= r;
    return any != 0;
}

int Placements::Count() const {
    int count = 0;
    for (auto r : rows) count += CountBits(r);
    return count;
}

bool Placements::First(int& row, int& column) const {
    for (int r = 0; r < BitGeometry::kMaxSide; ++r) {
        if (rows[static_cast<std::size_t>(r)] == 0) continue;
        row = r;
        column = __builtin_ctz(rows[static_cast<std::size_t>(r)]);
        return true;
    }
    return false;
}

bool BitBoard::FromMatrix(const Matrix& board, BitBoard& out) {
    if (board.Empty() || board.Rows() > kSide || board.Cols() > kSide) return false;
    // Any value but 0 and 1 is checked for in one pass over all cells, so that the
    // packing below has no branch.
    unsigned stray = 0;
    // Masking off bit 0 leaves something for any value but 0 and 1, negatives included. `out` is
    // not touched on failure.
    for (const int v : board.Cells()) stray |= static_cast<unsigned>(v) & ~1u;
    if (stray != 0) return false;
    // Rows past the board stay full to block piece cells. Unused columns of the board's own rows
    // become 0 instead, because FindFull compares a row with fullRow exactly.
    out.rows.fill(0xFFFF);
    const int* cell = board.Cells().data();
    for (int r = 0; r < board.Rows(); ++r) {
        unsigned bits = 0;
        for (int c = 0; c < board.Cols(); ++c) bits |= static_cast<unsigned>(*cell++) << c;
        out.rows[static_cast<std::size_t>(r)] = static_cast<std::uint16_t>(bits);
    }
    return true;
}

// The corner is not tested here: it must be one where the piece fits, or bits merge with occupied
// cells or land past the board.
void BitBoard::Place(const BitPiece& piece, int row, int column) {
    for (int r = 0; r < piece.Rows(); ++r)
        rows[static_cast<std::size_t>(row + r)] |=
            static_cast<std::uint16_t>(piece.RowMask(r) << column);
}

bool FullLines::Any() const {
    unsigned boxes = 0;
    for (auto b : bandBoxes) boxes |= b;
    return (rows | columns | boxes) != 0;
}

bool FullLines::Box(const BitGeometry& g, int band, int box) const {
    if (band < 0 || band >= g.bandCount || box < 0 || box >= g.boxesPerBand) return false;
    const std::uint16_t columnsOfBox = g.boxColumns[static_cast<std::size_t>(box)];
    return (bandBoxes[static_cast<std::size_t>(band)] & columnsOfBox) == columnsOfBox;
}

void FullLines::AddBox(const BitGeometry& g, int band, int box) {
    auto& boxes = bandBoxes[static_cast<std::size_t>(band)];
    boxes = static_cast<std::uint16_t>(boxes | g.boxColumns[static_cast<std::size_t>(box)]);
}

LineWindow LineWindow::Whole(const BitGeometry& g) {
    return {0, g.rows - 1, 0, g.bandCount - 1, 0, g.boxesPerBand - 1};
}

FullLines BitBoard::FindFull(const BitGeometry& g, const LineWindow& w) const {
    FullLines full;
    for (int r = std::max(w.firstRow, 0); r <= std::min(w.lastRow, g.rows - 1); ++r)
        full.rows |= static_cast<std::uint32_t>(rows[static_cast<std::size_t>(r)] == g.fullRow)
                     << r;
    // Starting from fullRow keeps columns outside the board from counting as full.
    full.columns = g.fullRow;
    for (int r = 0; r < g.rows; ++r) full.columns &= rows[static_cast<std::size_t>(r)];
    for (int band = std::max(w.firstBand, 0); band <= std::min(w.lastBand, g.bandCount - 1); ++band)
        full.bandBoxes[static_cast<std::size_t>(band)] =
            FullBoxes(BandFilled(*this, g, band), g, std::max(w.firstBox, 0),
                      std::min(w.lastBox, g.boxesPerBand - 1));
    return full;
}

void BitBoard::Empty(const BitGeometry& g, const FullLines& lines) {
    // Rows past the board are left alone and so stay full, as FitPositions needs.
    for (int r = 0; r < g.rows; ++r) {
        const int band = g.bandOfRow[static_cast<std::size_t>(r)];
        const std::uint16_t boxes =
            band >= 0 ? lines.bandBoxes[static_cast<std::size_t>(band)] : std::uint16_t{0};
        auto& bits = rows[static_cast<std::size_t>(r)];
        bits =
            (lines.rows >> r & 1u) ? 0 : static_cast<std::uint16_t>(bits & ~lines.columns & ~boxes);
    }
}

bool BitBoard::ClearFull(const BitGeometry& g) {
    ++boardSteps;
    const FullLines full = FindFull(g);
    if (!full.Any()) return false;
    Empty(g, full);
    return true;
}

bool BitBoard::PlaceAndClear(const BitPiece& piece, int row, int column, const BitGeometry& g) {
    ++boardSteps;
    Place(piece, row, column);
    // Only the piece's rows, and the boxes its bounding box overlaps, can have become full.
    LineWindow window{row, row + piece.Rows() - 1};
    const int firstBox = g.boxOfColumn[static_cast<std::size_t>(column)];
    const int firstBand = g.bandOfRow[static_cast<std::size_t>(row)];
    // A corner past the last whole box keeps the default empty box window, since nothing further
    // down or to the right of it belongs to a box.
    if (firstBox >= 0 && firstBand >= 0) {
        const int lastColumnBox =
            g.boxOfColumn[static_cast<std::size_t>(column + piece.Cols() - 1)];
        const int lastRowBand = g.bandOfRow[static_cast<std::size_t>(row + piece.Rows() - 1)];
        // A piece that starts in a box but ends past the last one is cut to the last: on 8 rows
        // with boxes of 3, rows 5..6 give firstBand 1 and lastRowBand -1, so lastBand becomes 1.
        window.firstBand = firstBand;
        window.lastBand = lastRowBand >= 0 ? lastRowBand : g.bandCount - 1;
        window.firstBox = firstBox;
        window.lastBox = lastColumnBox >= 0 ? lastColumnBox : g.boxesPerBand - 1;
    }
    const FullLines full = FindFull(g, window);
    if (!full.Any()) return false;
    Empty(g, full);
    return true;
}

int EmptyInBox(const BitBoard& board, const BitGeometry& g, int band, int box) {
    const std::uint16_t columns = g.boxColumns[static_cast<std::size_t>(box)];
    int count = 0;
    for (int r = band * g.boxSize; r < (band + 1) * g.boxSize; ++r)
        count += CountBits(
            static_cast<std::uint16_t>(~board.rows[static_cast<std::size_t>(r)] & columns));
    return count;
}

// For each piece cell, lane r holds the board row that the cell would lie in for corner row r.
// Shifting right by the cell's column moves occupied bits onto the corner columns they rule out:
// an occupied column 2 under a cell in column 1 rules out corner column 1. Reads reach at most row
// 15 + 15 = 30, inside the 32 stored rows.
void FitPositions(const BitBoard& board, const BitPiece& piece, const BitGeometry& g,
                  Placements& out) {
    ++boardSteps;
    // One lane per corner row; every lane is computed, past the last corner row too,
    // and the spare lanes are dropped at the end. Most pieces on boards up to 9 rows
    // have at most eight corner rows: then the second half is not computed at all.
    const std::uint16_t corners = CornerColumns(piece, g);
    const int cornerRows = std::clamp(g.rows - piece.Rows() + 1, 0, kSide);
    const std::uint16_t* keep = kLeadingOnes.data() + (kSide - cornerRows);
    Lanes top = Lanes{} + corners, rows;
    if (cornerRows <= kLanes) {
        for (const BitPiece::Cell cell : piece.Cells()) {
            LoadLanes(rows, board.rows.data() + cell.row);
            top &= ~(rows >> cell.column);
        }
        // The full rows past the board stop piece cells but not an empty bottom row of a shape, so
        // corners whose bounding box would hang over are masked off here.
        LoadLanes(rows, keep);
        top &= rows;
        std::memcpy(out.rows.data(), &top, sizeof top);
        std::memset(out.rows.data() + kLanes, 0, sizeof top);
        return;
    }
    Lanes bottom = top;
    for (const BitPiece::Cell cell : piece.Cells()) {
        const std::uint16_t* source = board.rows.data() + cell.row;
        LoadLanes(rows, source);
        top &= ~(rows >> cell.column);
        LoadLanes(rows, source + kLanes);
        bottom &= ~(rows >> cell.column);
    }
    LoadLanes(rows, keep);
    top &= rows;
    LoadLanes(rows, keep + kLanes);
    bottom &= rows;
    std::memcpy(out.rows.data(), &top, sizeof top);
    std::memcpy(out.rows.data() + kLanes, &bottom, sizeof bottom);
}

bool FitsAnywhere(const BitBoard& board, const BitPiece& piece, const BitGeometry& g) {
    Placements where;
    FitPositions(board, piece, g, where);
    return where.Any();
}

bool MayClear(const BitBoard& board, const BitPiece& piece, const BitGeometry& g) {
    ++boardSteps;
    // A line that is already full clears with any placement.
    std::array<std::uint16_t, kSide> empty{};
    for (int r = 0; r < g.rows; ++r) {
        const auto e =
            static_cast<std::uint16_t>(~board.rows[static_cast<std::size_t>(r)] & g.fullRow);
        // Returning here also keeps zero from the bit scans below, which are undefined for it.
        if (e == 0) return true;
        // Width from the first to the last empty column, both included: empty columns 3, 4 and 6
        // give 32 - 25 - 3 = 4, so the piece must be at least four columns wide and have three
        // cells in some row.
        const int span = 32 - __builtin_clz(e) - __builtin_ctz(e);
        if (span <= piece.Cols() && CountBits(e) <= piece.WidestRow()) return true;
        empty[static_cast<std::size_t>(r)] = e;
    }
    // Columns whose empty cells all lie within some window of the piece's height: empty
    // cells above the window (prefix) or below it (suffix) rule a column out.
    const int h = std::min(piece.Rows(), g.rows);
    // below[r] gathers the empty cells of row r and those under it. The extra last entry stays 0,
    // so a window that touches the bottom row has nothing below it.
    std::array<std::uint16_t, kSide + 1> below{};
    for (int r = g.rows - 1; r >= 0; --r)
        below[static_cast<std::size_t>(r)] = static_cast<std::uint16_t>(
            below[static_cast<std::size_t>(r) + 1] | empty[static_cast<std::size_t>(r)]);
    std::uint16_t above = 0, within = 0;
    // Window w covers rows w to w + h - 1; `above` is extended after its use so that it holds only
    // the rows before w. On 8 rows with h = 3, a column empty at rows 4 and 6 passes at w = 4,
    // while one empty at 2 and 6 fails in each window.
    for (int w = 0; w + h <= g.rows; ++w) {
        within = static_cast<std::uint16_t>(
            within | (g.fullRow & ~(above | below[static_cast<std::size_t>(w + h)])));
        above = static_cast<std::uint16_t>(above | empty[static_cast<std::size_t>(w)]);
    }
    for (unsigned columns = within; columns != 0; columns &= columns - 1) {
        const int c = __builtin_ctz(columns);
        int count = 0;
        for (int r = 0; r < g.rows; ++r) count += empty[static_cast<std::size_t>(r)] >> c & 1;
        if (count <= piece.TallestColumn()) return true;
    }
    // Boxes are judged by their number of empty cells alone, not by the spread, so this bound is
    // looser than the row and column tests.
    const int cellCount = static_cast<int>(piece.Cells().size());
    for (int band = 0; band < g.bandCount; ++band)
        for (int b = 0; b < g.boxesPerBand; ++b)
            if (EmptyInBox(board, g, band, b) <= cellCount) return true;
    return false;
}

void ClearingCorners(const BitBoard& board, const BitPiece& piece, const BitGeometry& g,
                     Placements& out, std::uint16_t rows, std::uint16_t columns,
                     std::uint16_t boxes) {
    ++boardSteps;
    out.rows.fill(0);
    const int h = piece.Rows(), w = piece.Cols();
    const int cells = static_cast<int>(piece.Cells().size());
    // Corners whose bounding box holds the cells rows top..bottom, columns left..right.
    auto cover = [&](int top, int bottom, int left, int right) {
        // A corner column lies between right - w + 1 and `left`: for empty columns 4..5 and w = 3
        // that is 3..4, mask 0b11000. Cells spread wider than the piece give firstColumn > left
        // and no corner; cells spread too tall leave the row loop empty.
        const int firstColumn = std::max(0, right - w + 1);
        if (firstColumn > left) return;
        const auto mask = static_cast<std::uint16_t>(LowBits(left + 1) & ~LowBits(firstColumn));
        // These corners may hang over the board or lie on occupied cells, so they must be combined
        // with the fitting ones before a placement.
        for (int r = std::max(0, bottom - h + 1); r <= top; ++r)
            out.rows[static_cast<std::size_t>(r)] |= mask;
    };
    // Bits past the last board row are dropped, since those rows are stored full and would make
    // each corner qualify.
    for (unsigned rest = rows & LowBits(g.rows); rest != 0; rest &= rest - 1) {
        const int r = __builtin_ctz(rest);
        const auto e =
            static_cast<std::uint16_t>(~board.rows[static_cast<std::size_t>(r)] & g.fullRow);
        // A full row clears wherever the piece lands, so the other lines need no look.
        if (e == 0) {
            out.rows.fill(0xFFFF);
            return;
        }
        if (CountBits(e) <= piece.WidestRow()) cover(r, r, __builtin_ctz(e), 31 - __builtin_clz(e));
    }
    for (unsigned rest = columns & g.fullRow; rest != 0; rest &= rest - 1) {
        const int c = __builtin_ctz(rest);
        // Turns the column on its side, bit r for row r, so that the lowest and highest set bits
        // are the top and bottom empty rows.
        unsigned e = 0;
        for (int r = 0; r < g.rows; ++r)
            e |= (~static_cast<unsigned>(board.rows[static_cast<std::size_t>(r)]) >> c & 1u) << r;
        if (e == 0) {
            out.rows.fill(0xFFFF);
            return;
        }
        if (CountBits(static_cast<std::uint16_t>(e)) <= piece.TallestColumn())
            cover(__builtin_ctz(e), 31 - __builtin_clz(e), c, c);
    }
    for (int band = 0; band < g.bandCount; ++band)
        for (int b = 0; b < g.boxesPerBand; ++b) {
            const int index = band * g.boxesPerBand + b;
            // The mask has bits for 16 boxes only: a 16 x 16 board with boxes of 3 has 25, and
            // boxes 16 to 24 are looked at regardless.
            if (index < kSide && !(boxes >> index & 1u)) continue;
            const std::uint16_t box = g.boxColumns[static_cast<std::size_t>(b)];
            int count = 0, top = kSide, bottom = -1;
            std::uint16_t spread = 0;
            for (int r = band * g.boxSize; r < (band + 1) * g.boxSize; ++r) {
                const auto e =
                    static_cast<std::uint16_t>(~board.rows[static_cast<std::size_t>(r)] & box);
                if (e == 0) continue;
                count += CountBits(e);
                top = std::min(top, r);
                bottom = r;
                spread = static_cast<std::uint16_t>(spread | e);
            }
            if (count == 0) {
                out.rows.fill(0xFFFF);
                return;
            }
            // `spread` joins the empty columns of the box's rows, so cover receives the bounding
            // box of its empty cells.
            if (count <= cells)
                cover(top, bottom, __builtin_ctz(spread), 31 - __builtin_clz(spread));
        }
}

}  // namespace BlockModules::Scripts
