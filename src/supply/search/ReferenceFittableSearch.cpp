#include "supply/search/ReferenceFittableSearch.h"

#include "supply/search/SolveGrid.h"
#include "supply/search/Utils.h"

namespace BlockModules::Scripts {

HandResult ReferenceFittableSearch::FindHand(const Matrix& board,
                                             const std::vector<SearchCandidate>& candidates,
                                             int boxSize) {
    auto selections = Utils::GetPermutations(candidates, 3);
    while (selections.Next()) {
        const auto picked = selections.Indices();
        std::vector<Matrix> pieces;
        for (int position : picked) {
            const SearchCandidate& c = candidates[static_cast<std::size_t>(position)];
            pieces.push_back(Utils::Rotate(c.basicMat, c.rotation));
        }
        HandResult result;
        if (SolveGrid::CanSolveGrid(board, pieces, &result.solutions, boxSize) == 0) continue;
        result.found = true;
        result.selection = {picked[0], picked[1], picked[2]};
        return result;
    }
    return {};
}

}  // namespace BlockModules::Scripts
