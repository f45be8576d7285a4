/*
 * Builds matrices from a size and fill value or from nested row lists, whose first row sets the
 * width.
 */
#include "supply/search/Matrix.h"

#include "engine/core/Assert.h"

namespace BlockModules::Scripts {

Matrix::Matrix(int rowCount, int colCount, int fill)
    : rows(rowCount), cols(colCount), cells(static_cast<std::size_t>(rowCount * colCount), fill) {
    ENGINE_ASSERT(rowCount >= 0 && colCount >= 0);
}

Matrix::Matrix(std::initializer_list<std::initializer_list<int>> rowValues)
    : rows(static_cast<int>(rowValues.size())),
      cols(rowValues.size() == 0 ? 0 : static_cast<int>(rowValues.begin()->size())) {
    cells.reserve(static_cast<std::size_t>(rows * cols));
    for (const auto& row : rowValues) {
        ENGINE_ASSERT(static_cast<int>(row.size()) == cols);
        // Appending row by row gives the order operator() reads: {{1,1},{0,1}} becomes 1,1,0,1,
        // with (1,0) at index 2.
        cells.insert(cells.end(), row.begin(), row.end());
    }
}

}  // namespace BlockModules::Scripts
