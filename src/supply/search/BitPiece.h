#pragma once
// An oriented piece prepared for bit boards: its cells as row masks and as a list, and
// the matrix it came from (which the search hands back in its solutions).

#include <array>
#include <cstdint>
#include <vector>

#include "supply/search/BitBoard.h"
#include "supply/search/Matrix.h"

namespace BlockModules::Scripts {

class BitPiece {
public:
    struct Cell {
        std::uint8_t row;
        std::uint8_t column;
    };

    /// Usable() is false for a shape that bit boards cannot stand for (empty, larger
    /// than 16 x 16, or holding values other than 0 and 1).
    explicit BitPiece(Matrix shape);

    bool Usable() const { return usable; }
    int Rows() const { return matrix.Rows(); }
    int Cols() const { return matrix.Cols(); }
    const Matrix& Shape() const { return matrix; }
    const std::vector<Cell>& Cells() const { return cells; }
    std::uint16_t RowMask(int r) const { return rowMasks[static_cast<std::size_t>(r)]; }
    /// Most cells the piece has in one row, and in one column: the most empty cells of
    /// a board row (column) that one placement can fill.
    int WidestRow() const { return widestRow; }
    int TallestColumn() const { return tallestColumn; }

private:
    Matrix matrix;
    bool usable = false;
    std::vector<Cell> cells;
    std::array<std::uint16_t, BitGeometry::kMaxSide> rowMasks{};
    int widestRow = 0;
    int tallestColumn = 0;
};

}  // namespace BlockModules::Scripts
