#pragma once
// What a hand search answers: the first solvable selection and, for each order of its
// three pieces that can be placed, where the pieces went. Kept compact (no matrices,
// no heap) because the game searches on every full deal; the piece matrices follow
// from the selection and the candidate list when a caller wants them.

#include <array>
#include <vector>

#include "supply/search/SearchCandidate.h"
#include "supply/search/SoluctionCoordinates.h"

namespace BlockModules::Scripts {

/// The orders of a hand of pieces a, b, c, as positions in the hand: abc, acb, bac,
/// bca, cab, cba.
inline constexpr std::array<std::array<int, 3>, 6> kHandOrders{
    {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}}};

/// One order of the found hand that can be placed.
struct OrderSolution {
    int order = 0;  ///< index into kHandOrders
    /// [column, row] of each piece's top-left corner, in placement order.
    std::array<std::array<int, 2>, 3> coordinates{};

    friend bool operator==(const OrderSolution&, const OrderSolution&) = default;
};

struct HandResult {
    bool found = false;
    /// Positions in the candidate list, in selection order.
    std::array<int, 3> selection{};
    /// The solvable orders, in the order of kHandOrders; entries past orderCount stay
    /// zero, so that equal answers compare equal.
    std::array<OrderSolution, 6> orders{};
    int orderCount = 0;

    void AddOrder(int order, const std::array<std::array<int, 2>, 3>& coordinates) {
        orders[static_cast<std::size_t>(orderCount++)] = {order, coordinates};
    }

    /// The solved orders as the shape supply records them: each with its piece matrices
    /// and corners, the last placed piece first. `candidates` is the list searched.
    std::vector<SoluctionCoordinates> Solutions(
        const std::vector<SearchCandidate>& candidates) const;

    friend bool operator==(const HandResult&, const HandResult&) = default;
};

}  // namespace BlockModules::Scripts
