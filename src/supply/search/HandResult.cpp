/*
 * Expands a compact search answer into matrices and corners, rotating each selected candidate once
 * for all solved orders.
 */
#include "supply/search/HandResult.h"

#include "supply/search/Utils.h"

namespace BlockModules::Scripts {

std::vector<SoluctionCoordinates> HandResult::Solutions(
    const std::vector<SearchCandidate>& candidates) const {
    std::vector<SoluctionCoordinates> out;
    // Without a hand, selection is still zeros and would index a possibly empty list.
    if (!found) return out;
    std::array<Matrix, 3> hand;
    for (std::size_t p = 0; p < 3; ++p) {
        const SearchCandidate& c = candidates[static_cast<std::size_t>(selection[p])];
        hand[p] = Utils::Rotate(c.basicMat, c.rotation);
    }
    for (int i = 0; i < orderCount; ++i) {
        const OrderSolution& solved = orders[static_cast<std::size_t>(i)];
        const auto& order = kHandOrders[static_cast<std::size_t>(solved.order)];
        SoluctionCoordinates& s = out.emplace_back();
        // Order {0, 2, 1} pushes hand positions 1, 2, 0, each beside its own level's corner.
        for (std::size_t level = 3; level-- > 0;) {
            s.pieces.push_back(hand[static_cast<std::size_t>(order[level])]);
            s.coordinates.push_back(solved.coordinates[level]);
        }
    }
    return out;
}

}  // namespace BlockModules::Scripts
