#pragma once
// One solved order of a hand: the pieces and where their bounding boxes went.
// Entries are appended while the solver unwinds, so the last-placed piece comes first.

#include <array>
#include <string>
#include <vector>

#include "supply/search/Matrix.h"

namespace BlockModules::Scripts {

class SoluctionCoordinates {
public:
    std::vector<Matrix> pieces;
    /// [column, row] of each piece's top-left corner on the board.
    std::vector<std::array<int, 2>> coordinates;

    /// For logs: entries from the first placed to the last.
    std::string ToString() const;

    friend bool operator==(const SoluctionCoordinates&, const SoluctionCoordinates&) = default;
};

}  // namespace BlockModules::Scripts
