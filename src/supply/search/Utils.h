#pragma once
// Static helpers on matrices and lists used by the hand search.

#include <utility>
#include <vector>

#include "engine/core/Random.h"
#include "supply/search/Combinations.h"
#include "supply/search/Matrix.h"

namespace BlockModules::Scripts {

class Utils {
public:
    /// Clockwise quarter turn: an r x c matrix becomes c x r, R[i, j] = M[r - 1 - j, i].
    static Matrix RotateMatrixBy90(const Matrix& m);
    /// degrees / 90 clockwise quarter turns for degrees >= 90; anything smaller is no turn.
    static Matrix Rotate(const Matrix& m, int degrees);
    /// False for a non-square matrix; else whether one quarter turn leaves it unchanged.
    static bool CheckRotationalSymmetric(const Matrix& m);
    static Matrix copyMat(const Matrix& m) { return m; }
    static std::vector<int> GetRow(const Matrix& m, int r);
    static std::vector<int> GetColumn(const Matrix& m, int c);

    /// Fisher-Yates on the engine's shared generator, so a seed replays the same deal.
    template <class T>
    static void Shuffle(std::vector<T>& list) {
        int n = static_cast<int>(list.size());
        while (n > 1) {
            const int k = engine::Random::Range(0, n);
            --n;
            std::swap(list[static_cast<std::size_t>(k)], list[static_cast<std::size_t>(n)]);
        }
    }

    /// Lazily enumerated k-combinations of the list's positions, lexicographic. Only
    /// the list's size is read.
    template <class List>
    static Combinations GetPermutations(const List& list, int k) {
        return Combinations(static_cast<int>(list.size()), k);
    }
};

}  // namespace BlockModules::Scripts
