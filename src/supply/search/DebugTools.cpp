/*
 * Builds the whole picture in one string, row by row.
 */
#include "supply/search/DebugTools.h"

namespace BlockModules::Scripts {

std::string DebugTools::GridString(const Matrix& matrix) {
    std::string out;
    // The extra one is the newline: 8 x 8 takes 72 characters.
    out.reserve(static_cast<std::size_t>(matrix.Rows() * (matrix.Cols() + 1)));
    for (int r = 0; r < matrix.Rows(); ++r) {
        for (int c = 0; c < matrix.Cols(); ++c) out += matrix(r, c) == 1 ? 'X' : '0';
        out += '\n';
    }
    return out;
}

}  // namespace BlockModules::Scripts
