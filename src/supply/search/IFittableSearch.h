#pragma once
// The fittable-hand search: the first three candidates, in the lazy selection order of
// Utils::GetPermutations, that can be placed one after another on the board.

#include <vector>

#include "supply/search/HandResult.h"
#include "supply/search/Matrix.h"
#include "supply/search/SearchCandidate.h"

namespace BlockModules::Scripts {

class IFittableSearch {
public:
    virtual ~IFittableSearch() = default;
    /// `candidates` is already shuffled. Piece matrix of a candidate =
    /// Utils::Rotate(basicMat, rotation). Fewer than three candidates: not found.
    virtual HandResult FindHand(const Matrix& board, const std::vector<SearchCandidate>& candidates,
                                int boxSize) = 0;
};

}  // namespace BlockModules::Scripts
