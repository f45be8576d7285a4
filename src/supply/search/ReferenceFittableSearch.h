#pragma once
// The hand search as the game first shipped it: every selection in order, each solved
// with SolveGrid on int matrices. Slow where no hand fits; kept as the oracle.

#include "supply/search/IFittableSearch.h"

namespace BlockModules::Scripts {

class ReferenceFittableSearch final : public IFittableSearch {
public:
    HandResult FindHand(const Matrix& board, const std::vector<SearchCandidate>& candidates,
                        int boxSize) override;
};

}  // namespace BlockModules::Scripts
