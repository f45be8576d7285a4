/*
 * Works out with bit masks which rows, columns and boxes two placements in a row can complete.
 * StartLines::Of records each line's empty cells, then records them again as they stand once any
 * full lines are gone. LineCovers::Build reduces the fitting placements of one piece to masks over
 * those cells, and Complete pairs the masks of two builds. Both builds need the same StartLines,
 * since their masks are compared bit for bit. When `usable` is false the masks were not computed,
 * so nothing may be built on them.
 */
#include "supply/search/LineCovers.h"

#include <algorithm>

namespace BlockModules::Scripts {
namespace {

constexpr int kSide = BitGeometry::kMaxSide;
constexpr int kMostBoxSide = 4;  ///< a box of 4 x 4 cells fills a 16-bit mask

std::uint16_t Low(int count) {
    return count <= 0 ? 0 : static_cast<std::uint16_t>((1u << count) - 1);
}

}  // namespace

namespace {

/// Each line's empty cells on `board`, as StartLines keeps them.
void EmptyMasks(const BitBoard& board, const BitGeometry& g,
                std::array<std::uint16_t, kLineSlots>& empty) {
    empty.fill(0);
    for (int r = 0; r < g.rows; ++r) {
        const auto e =
            static_cast<std::uint16_t>(~board.rows[static_cast<std::size_t>(r)] & g.fullRow);
        empty[static_cast<std::size_t>(r)] = e;
        for (unsigned bits = e; bits != 0; bits &= bits - 1)
            empty[static_cast<std::size_t>(kColumnLines + __builtin_ctz(bits))] |=
                static_cast<std::uint16_t>(1u << r);
        const int band = g.bandOfRow[static_cast<std::size_t>(r)];
        if (band < 0) continue;
        const int inBand = r - band * g.boxSize;
        for (int b = 0; b < g.boxesPerBand; ++b) {
            const auto part = static_cast<std::uint16_t>((e >> (b * g.boxSize)) & Low(g.boxSize));
            // With boxes of side 3, row 4 in band 1 has inBand 1: empty cells at box columns 0 and
            // 2 (101) move up 3 places to bits 3 and 5. The band's rows add up to one mask per
            // box.
            empty[static_cast<std::size_t>(kBoxLines + band * g.boxesPerBand + b)] |=
                static_cast<std::uint16_t>(part << (inBand * g.boxSize));
        }
    }
}

}  // namespace

StartLines StartLines::Of(const BitBoard& start, const BitGeometry& g) {
    StartLines out;
    const int boxes = g.bandCount * g.boxesPerBand;
    if (g.boxSize > kMostBoxSide || boxes > kSide) return out;
    EmptyMasks(start, g, out.empty);
    // Slots for lines the board does not have also hold an empty mask of 0; without `present` the
    // loop below would count them as full.
    out.present = (std::uint64_t{Low(g.rows)}) | (std::uint64_t{Low(g.cols)} << kColumnLines) |
                  (std::uint64_t{Low(boxes)} << kBoxLines);
    for (std::uint64_t rest = out.present; rest != 0; rest &= rest - 1) {
        const int line = __builtin_ctzll(rest);
        if (out.empty[static_cast<std::size_t>(line)] == 0) out.full |= std::uint64_t{1} << line;
    }
    // Emptying a full line reopens the cells it shares with the lines crossing it, so their masks
    // grow too and all are computed again.
    if (out.full == 0)
        out.refill = out.empty;
    else
        EmptyMasks(Emptied(start, g, out.full), g, out.refill);
    out.usable = true;
    return out;
}

BitBoard StartLines::Emptied(const BitBoard& board, const BitGeometry& g, std::uint64_t lines) {
    BitBoard out = board;
    // The cast keeps the 16 column bits and cuts off the box bits above them.
    const auto columns = static_cast<std::uint16_t>(lines >> kColumnLines);
    const auto boxes = static_cast<std::uint16_t>(lines >> kBoxLines);
    for (int r = 0; r < g.rows; ++r) {
        auto& bits = out.rows[static_cast<std::size_t>(r)];
        if (lines >> r & 1u) {
            bits = 0;
            continue;
        }
        // A row that stays still loses its cells in the emptied columns and boxes. What to remove
        // is read from `lines`, not from the changing board, so the order of the rows does not
        // matter.
        std::uint16_t keep = static_cast<std::uint16_t>(~columns);
        const int band = g.bandOfRow[static_cast<std::size_t>(r)];
        if (band >= 0)
            for (int b = 0; b < g.boxesPerBand; ++b)
                if (boxes >> (band * g.boxesPerBand + b) & 1u)
                    keep = static_cast<std::uint16_t>(keep &
                                                      ~g.boxColumns[static_cast<std::size_t>(b)]);
        bits = static_cast<std::uint16_t>(bits & keep);
    }
    return out;
}

// Collects one mask per touched line from every fitting placement, then sorts, removes duplicates
// and prunes. The survivors of a line lie in `masks` from begin[line] up to begin[line + 1].
// Earlier results are reset first, so one object can be built again.
void LineCovers::Build(const StartLines& lines, const BitBoard& board, const BitPiece& piece,
                       const BitGeometry& g) {
    masks.clear();
    begin.fill(0);
    most.fill(0);
    alone = aloneRefilled = 0;
    const int h = piece.Rows(), w = piece.Cols(), side = g.boxSize;
    std::array<std::uint16_t, kSide> columnMask{};  // bit i: the piece's row i
    for (const BitPiece::Cell cell : piece.Cells())
        columnMask[cell.column] =
            static_cast<std::uint16_t>(columnMask[cell.column] | 1u << cell.row);
    // Line index in the top bits, the mask in the low 16: sorting groups them by line.
    std::vector<std::uint32_t> found;
    auto add = [&](int line, std::uint16_t mask) {
        // Cells outside `refill` need no filling and are cut away, which turns placements
        // differing only there into duplicates. A mask with nothing left is not stored.
        mask = static_cast<std::uint16_t>(mask & lines.refill[static_cast<std::size_t>(line)]);
        if (mask != 0) found.push_back(static_cast<std::uint32_t>(line) << 16 | mask);
    };
    Placements corners;
    FitPositions(board, piece, g, corners);
    corners.ForEach([&](int row, int column) {
        for (int i = 0; i < h; ++i)
            add(row + i, static_cast<std::uint16_t>(piece.RowMask(i) << column));
        for (int j = 0; j < w; ++j)
            add(kColumnLines + column + j,
                static_cast<std::uint16_t>(columnMask[static_cast<std::size_t>(j)] << row));
        // One placement's cells in a box come from several of its rows: merged first.
        std::array<std::uint16_t, kSide> inBox{};
        for (int i = 0; i < h; ++i) {
            const int r = row + i, band = g.bandOfRow[static_cast<std::size_t>(r)];
            if (band < 0) continue;
            const auto cells = static_cast<unsigned>(piece.RowMask(i)) << column;
            // With side 3, row 4 in band 1 and cells in columns 2 and 3, the shift is 3: the
            // band's box 0 gets bit 5 and its box 1 gets bit 3.
            const int shift = (r - band * side) * side;
            for (int b = g.boxOfColumn[static_cast<std::size_t>(column)];
                 b >= 0 && b < g.boxesPerBand && b * side < column + w; ++b)
                inBox[static_cast<std::size_t>(band * g.boxesPerBand + b)] |=
                    static_cast<std::uint16_t>(((cells >> (b * side)) & Low(side)) << shift);
        }
        for (int box = 0; box < g.bandCount * g.boxesPerBand; ++box)
            if (inBox[static_cast<std::size_t>(box)] != 0)
                add(kBoxLines + box, inBox[static_cast<std::size_t>(box)]);
        return false;
    });
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    std::size_t i = 0;
    for (int line = 0; line < kLineSlots; ++line) {
        begin[static_cast<std::size_t>(line)] = static_cast<std::uint16_t>(masks.size());
        const std::size_t first = masks.size();
        for (; i < found.size() && static_cast<int>(found[i] >> 16) == line; ++i) {
            const auto mask = static_cast<std::uint16_t>(found[i]);
            // Sorted ascending: a mask holding this one is larger, so it comes later;
            // drop kept masks this one holds.
            std::size_t kept = first;
            // For 001, 011, 100 in that order, 011 pushes out 001, then 100 joins 011 because
            // neither holds the other.
            for (std::size_t k = first; k < masks.size(); ++k)
                if ((masks[k] & mask) != masks[k]) masks[kept++] = masks[k];
            masks.resize(kept);
            masks.push_back(mask);
        }
        for (std::size_t k = first; k < masks.size(); ++k) {
            // A line full at the start has an `empty` mask of 0, which no stored mask equals, so
            // it never enters `alone`.
            if (masks[k] == lines.empty[static_cast<std::size_t>(line)])
                alone |= std::uint64_t{1} << line;
            // A mask filling the whole refill set holds all others, so pruning leaves it as the
            // line's only one.
            if (masks[k] == lines.refill[static_cast<std::size_t>(line)])
                aloneRefilled |= std::uint64_t{1} << line;
            auto& m = most[static_cast<std::size_t>(line)];
            m = std::max(m, static_cast<std::uint8_t>(CountBits(masks[k])));
        }
    }
    // The closing offset lets Complete read begin[l + 1] for the last line as well.
    begin[kLineSlots] = static_cast<std::uint16_t>(masks.size());
}

bool LineCovers::Complete(const LineCovers& first, const LineCovers& second, int line,
                          std::uint16_t refill) {
    const auto l = static_cast<std::size_t>(line);
    // The second piece's solo case must be settled here: the pair loop below finds nothing when
    // `first` has no mask on this line.
    if ((first.alone | second.aloneRefilled) >> line & 1u) return true;
    // Even without overlap two masks fill no more than the sum of their maxima: 3 + 4 cannot cover
    // 8 cells.
    if (first.most[l] + second.most[l] < CountBits(refill)) return false;
    const std::uint16_t* a = first.masks.data() + first.begin[l];
    const std::uint16_t* aEnd = first.masks.data() + first.begin[l + 1];
    const std::uint16_t* b = second.masks.data() + second.begin[l];
    const std::uint16_t* bEnd = second.masks.data() + second.begin[l + 1];
    for (const std::uint16_t* x = a; x != aEnd; ++x) {
        // With refill 1111, a first mask 0011 leaves need 1100. A second mask 1110 passes, as
        // overlap does no harm, while 0100 fails.
        const auto need = static_cast<std::uint16_t>(refill & ~*x);
        for (const std::uint16_t* y = b; y != bEnd; ++y)
            if ((*y & need) == need) return true;
    }
    return false;
}

}  // namespace BlockModules::Scripts
