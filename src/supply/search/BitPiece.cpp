/*
 * Packs a shape matrix into row masks and a cell list in one scan, then derives its largest row
 * and column counts. `usable` is set last, so both early returns leave it false.
 */
#include "supply/search/BitPiece.h"

#include <algorithm>
#include <utility>

namespace BlockModules::Scripts {

BitPiece::BitPiece(Matrix shape) : matrix(std::move(shape)) {
    if (matrix.Empty() || matrix.Rows() > BitGeometry::kMaxSide ||
        matrix.Cols() > BitGeometry::kMaxSide)
        return;
    for (int r = 0; r < matrix.Rows(); ++r) {
        for (int c = 0; c < matrix.Cols(); ++c) {
            const int v = matrix(r, c);
            // A stray value stops the scan midway with cells and masks partly filled, so Usable()
            // must be checked before they are read.
            if (v != 0 && v != 1) return;
            if (v == 0) continue;
            cells.push_back({static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(c)});
            rowMasks[static_cast<std::size_t>(r)] |= static_cast<std::uint16_t>(1u << c);
        }
    }
    std::array<int, BitGeometry::kMaxSide> perColumn{};
    for (const Cell cell : cells) ++perColumn[cell.column];
    for (int r = 0; r < matrix.Rows(); ++r)
        widestRow = std::max(widestRow, CountBits(rowMasks[static_cast<std::size_t>(r)]));
    tallestColumn = *std::max_element(perColumn.begin(), perColumn.end());
    usable = true;
}

}  // namespace BlockModules::Scripts
