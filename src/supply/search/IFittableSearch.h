#pragma once
// The fittable-hand search: the first three candidates, in the lazy selection order of
// Utils::GetPermutations, that can be placed one after another on the board.

#include <array>
#include <vector>

#include "supply/search/Matrix.h"
#include "supply/search/SearchCandidate.h"
#include "supply/search/SoluctionCoordinates.h"

namespace BlockModules::Scripts {

struct HandResult {
    bool found = false;
    /// Positions in the candidate list, in selection order.
    std::array<int, 3> selection{};
    /// One per order of the found hand that can be solved, in order abc, acb, bac, bca, cab, cba.
    std::vector<SoluctionCoordinates> solutions;

    friend bool operator==(const HandResult&, const HandResult&) = default;
};

class IFittableSearch {
public:
    virtual ~IFittableSearch() = default;
    /// `candidates` is already shuffled. Piece matrix of a candidate =
    /// Utils::Rotate(basicMat, rotation). Fewer than three candidates: not found.
    virtual HandResult FindHand(const Matrix& board, const std::vector<SearchCandidate>& candidates,
                                int boxSize) = 0;
};

}  // namespace BlockModules::Scripts
