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

void LoadLanes(Lanes& v, const std::uint16_t* rows) { std::memcpy(&v, rows, sizeof v); }

/// kSide all-ones lanes then kSide zero lanes: the window at kSide - n keeps n lanes.
constexpr std::array<std::uint16_t, 2 * kSide> kLeadingOnes = [] {
    std::array<std::uint16_t, 2 * kSide> a{};
    for (int i = 0; i < kSide; ++i) a[static_cast<std::size_t>(i)] = 0xFFFF;
    return a;
}();

std::uint16_t LowBits(int count) {
    return count <= 0 ? 0 : static_cast<std::uint16_t>((1u << count) - 1);
}

/// Corner columns where the piece's bounding box lies inside the board.
std::uint16_t CornerColumns(const BitPiece& piece, const BitGeometry& g) {
    return LowBits(g.cols - piece.Cols() + 1);
}

}  // namespace

BitGeometry::BitGeometry(int rowCount, int colCount, int box)
    : rows(rowCount), cols(colCount), fullRow(LowBits(colCount)), boxSize(box) {
    if (box < 1) return;
    bandCount = rows / box;
    boxesPerBand = cols / box;
    for (int b = 0; b < boxesPerBand; ++b)
        boxColumns[static_cast<std::size_t>(b)] = static_cast<std::uint16_t>(LowBits(box) << (b * box));
}

bool Placements::Any() const {
    unsigned any = 0;
    for (auto r : rows) any |= r;
    return any != 0;
}

bool BitBoard::FromMatrix(const Matrix& board, BitBoard& out) {
    if (board.Empty() || board.Rows() > kSide || board.Cols() > kSide) return false;
    out.rows.fill(0xFFFF);
    for (int r = 0; r < board.Rows(); ++r) {
        std::uint16_t bits = 0;
        for (int c = 0; c < board.Cols(); ++c) {
            const int v = board(r, c);
            if (v != 0 && v != 1) return false;
            bits |= static_cast<std::uint16_t>(v << c);
        }
        out.rows[static_cast<std::size_t>(r)] = bits;
    }
    return true;
}

void BitBoard::Place(const BitPiece& piece, int row, int column) {
    for (int r = 0; r < piece.Rows(); ++r)
        rows[static_cast<std::size_t>(row + r)] |= static_cast<std::uint16_t>(piece.RowMask(r) << column);
}

bool BitBoard::ClearFull(const BitGeometry& g) {
    std::uint16_t columns = g.fullRow;
    std::uint32_t fullRows = 0;
    for (int r = 0; r < g.rows; ++r) {
        const std::uint16_t bits = rows[static_cast<std::size_t>(r)];
        columns &= bits;
        fullRows |= static_cast<std::uint32_t>(bits == g.fullRow) << r;
    }
    std::array<std::uint16_t, kSide> bandClear{};
    std::uint16_t anyBox = 0;
    for (int band = 0; band < g.bandCount; ++band) {
        std::uint16_t all = g.fullRow;
        for (int r = band * g.boxSize; r < (band + 1) * g.boxSize; ++r) all &= rows[static_cast<std::size_t>(r)];
        std::uint16_t clear = 0;
        for (int b = 0; b < g.boxesPerBand; ++b) {
            const std::uint16_t box = g.boxColumns[static_cast<std::size_t>(b)];
            if ((all & box) == box) clear |= box;
        }
        bandClear[static_cast<std::size_t>(band)] = clear;
        anyBox |= clear;
    }
    if (fullRows == 0 && columns == 0 && anyBox == 0) return false;
    for (int r = 0; r < g.rows; ++r) {
        auto& bits = rows[static_cast<std::size_t>(r)];
        const int band = g.boxSize >= 1 ? r / g.boxSize : kSide;
        const std::uint16_t boxes = band < g.bandCount ? bandClear[static_cast<std::size_t>(band)] : 0;
        bits = (fullRows >> r & 1u) ? 0 : static_cast<std::uint16_t>(bits & ~columns & ~boxes);
    }
    return true;
}

int CountBits(std::uint16_t bits) {
    static constexpr std::array<std::uint8_t, 256> kBits = [] {
        std::array<std::uint8_t, 256> t{};
        for (int i = 1; i < 256; ++i) t[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>((i & 1) + t[static_cast<std::size_t>(i >> 1)]);
        return t;
    }();
    return kBits[bits & 0xFFu] + kBits[bits >> 8];
}

int EmptyInBox(const BitBoard& board, const BitGeometry& g, int band, int box) {
    const std::uint16_t columns = g.boxColumns[static_cast<std::size_t>(box)];
    int count = 0;
    for (int r = band * g.boxSize; r < (band + 1) * g.boxSize; ++r)
        count += CountBits(static_cast<std::uint16_t>(~board.rows[static_cast<std::size_t>(r)] & columns));
    return count;
}

void FitPositions(const BitBoard& board, const BitPiece& piece, const BitGeometry& g,
                  Placements& out) {
    // One lane per corner row; every lane is computed, past the last corner row too,
    // and the spare lanes are dropped at the end.
    const std::uint16_t corners = CornerColumns(piece, g);
    Lanes top = Lanes{} + corners, bottom = top, rows;
    for (const BitPiece::Cell cell : piece.Cells()) {
        const std::uint16_t* source = board.rows.data() + cell.row;
        LoadLanes(rows, source);
        top &= ~(rows >> cell.column);
        LoadLanes(rows, source + kLanes);
        bottom &= ~(rows >> cell.column);
    }
    const int cornerRows = std::clamp(g.rows - piece.Rows() + 1, 0, kSide);
    const std::uint16_t* keep = kLeadingOnes.data() + (kSide - cornerRows);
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
    // A line that is already full clears with any placement.
    std::array<std::uint16_t, kSide> empty{};
    for (int r = 0; r < g.rows; ++r) {
        const auto e = static_cast<std::uint16_t>(~board.rows[static_cast<std::size_t>(r)] & g.fullRow);
        if (e == 0) return true;
        const int span = 32 - __builtin_clz(e) - __builtin_ctz(e);
        if (span <= piece.Cols() && CountBits(e) <= piece.WidestRow()) return true;
        empty[static_cast<std::size_t>(r)] = e;
    }
    // Columns whose empty cells all lie within some window of the piece's height: empty
    // cells above the window (prefix) or below it (suffix) rule a column out.
    const int h = std::min(piece.Rows(), g.rows);
    std::array<std::uint16_t, kSide + 1> below{};
    for (int r = g.rows - 1; r >= 0; --r)
        below[static_cast<std::size_t>(r)] = static_cast<std::uint16_t>(below[static_cast<std::size_t>(r) + 1] | empty[static_cast<std::size_t>(r)]);
    std::uint16_t above = 0, within = 0;
    for (int w = 0; w + h <= g.rows; ++w) {
        within = static_cast<std::uint16_t>(within | (g.fullRow & ~(above | below[static_cast<std::size_t>(w + h)])));
        above = static_cast<std::uint16_t>(above | empty[static_cast<std::size_t>(w)]);
    }
    for (unsigned columns = within; columns != 0; columns &= columns - 1) {
        const int c = __builtin_ctz(columns);
        int count = 0;
        for (int r = 0; r < g.rows; ++r) count += empty[static_cast<std::size_t>(r)] >> c & 1;
        if (count <= piece.TallestColumn()) return true;
    }
    const int cellCount = static_cast<int>(piece.Cells().size());
    for (int band = 0; band < g.bandCount; ++band)
        for (int b = 0; b < g.boxesPerBand; ++b)
            if (EmptyInBox(board, g, band, b) <= cellCount) return true;
    return false;
}

}  // namespace BlockModules::Scripts
