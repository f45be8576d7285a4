#pragma once
// Boards written as pictures in tests: one string per row, 'X' or '1' for an occupied
// cell, anything else empty.

#include <string>
#include <vector>

#include "supply/search/Matrix.h"

namespace BlockModules::Scripts::searchtest {

inline Matrix Picture(const std::vector<std::string>& rows) {
    Matrix m(static_cast<int>(rows.size()), rows.empty() ? 0 : static_cast<int>(rows[0].size()));
    for (int r = 0; r < m.Rows(); ++r)
        for (int c = 0; c < m.Cols(); ++c) {
            const char ch = rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
            m(r, c) = ch == 'X' || ch == '1' ? 1 : 0;
        }
    return m;
}

/// A square board with every cell set to `fill`.
inline Matrix Filled(int size, int fill) {
    return Matrix(size, size, fill);
}

// Small pieces the search tests share.
inline const Matrix kSingle{{1}};
inline const Matrix kBar2{{1, 1}};
inline const Matrix kBar3{{1, 1, 1}};
inline const Matrix kCorner{{1, 0}, {1, 1}};

}  // namespace BlockModules::Scripts::searchtest
