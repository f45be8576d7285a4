#include "supply/search/ReferenceFittableSearch.h"

#include "supply/search/SolveGrid.h"
#include "supply/search/Utils.h"

namespace BlockModules::Scripts {
namespace {

/// Whether `solution` (last placed piece first) places the hand's pieces in `order`.
bool PlacesInOrder(const SoluctionCoordinates& solution, const std::vector<Matrix>& pieces,
                   const std::array<int, 3>& order) {
    if (solution.pieces.size() != 3) return false;
    for (std::size_t level = 0; level < 3; ++level)
        if (!(solution.pieces[2 - level] == pieces[static_cast<std::size_t>(order[level])]))
            return false;
    return true;
}

/// Names the order of each solution. CanSolveGrid lists the solved orders in order and
/// leaves out the others; two orders that place equal pieces in the same sequence
/// succeed or fail together, so matching in turn cannot pair a solution with the wrong one.
void RecordOrders(const std::vector<SoluctionCoordinates>& solutions,
                  const std::vector<Matrix>& pieces, HandResult& result) {
    std::size_t next = 0;
    for (std::size_t o = 0; o < kHandOrders.size() && next < solutions.size(); ++o) {
        const SoluctionCoordinates& s = solutions[next];
        if (!PlacesInOrder(s, pieces, kHandOrders[o])) continue;
        result.AddOrder(static_cast<int>(o),
                        {s.coordinates[2], s.coordinates[1], s.coordinates[0]});
        ++next;
    }
}

}  // namespace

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
        std::vector<SoluctionCoordinates> solutions;
        if (SolveGrid::CanSolveGrid(board, pieces, &solutions, boxSize) == 0) continue;
        HandResult result;
        result.found = true;
        result.selection = {picked[0], picked[1], picked[2]};
        RecordOrders(solutions, pieces, result);
        return result;
    }
    return {};
}

}  // namespace BlockModules::Scripts
