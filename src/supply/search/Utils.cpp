/*
 * Rotates, compares and slices matrices by value: the input stays as it is, and each rotation or
 * slice is a new object.
 */
#include "supply/search/Utils.h"

namespace BlockModules::Scripts {

Matrix Utils::RotateMatrixBy90(const Matrix& m) {
    Matrix out(m.Cols(), m.Rows());
    // The first output row is the left column read from the bottom up: rows (1 2), (3 4) become (3
    // 1), (4 2).
    for (int i = 0; i < out.Rows(); ++i)
        for (int j = 0; j < out.Cols(); ++j) out(i, j) = m(m.Rows() - 1 - j, i);
    return out;
}

Matrix Utils::Rotate(const Matrix& m, int degrees) {
    Matrix out = copyMat(m);
    if (degrees < 90) return out;
    // Integer division drops the remainder, so 135 gives one turn; 360 gives four and ends at the
    // starting shape.
    for (int turn = 0; turn < degrees / 90; ++turn) out = RotateMatrixBy90(out);
    return out;
}

bool Utils::CheckRotationalSymmetric(const Matrix& m) {
    if (m.Rows() != m.Cols()) return false;
    return RotateMatrixBy90(m) == m;
}

std::vector<int> Utils::GetRow(const Matrix& m, int r) {
    std::vector<int> row(static_cast<std::size_t>(m.Cols()));
    for (int c = 0; c < m.Cols(); ++c) row[static_cast<std::size_t>(c)] = m(r, c);
    return row;
}

std::vector<int> Utils::GetColumn(const Matrix& m, int c) {
    std::vector<int> column(static_cast<std::size_t>(m.Rows()));
    for (int r = 0; r < m.Rows(); ++r) column[static_cast<std::size_t>(r)] = m(r, c);
    return column;
}

}  // namespace BlockModules::Scripts
