#pragma once
// Which piece sets of one search can be placed, found by placing rather than set by
// set: every placement of a piece that fits the start board, every placement of a
// second piece on the board that leaves, and which pieces then still fit. Boards are
// shared by all the sets that start with the same two placements, so on crowded boards
// (few pieces fit, few places) every set is decided for less than deciding a few
// hundred sets one at a time would cost.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "supply/search/BitBoard.h"
#include "supply/search/HandSolver.h"

namespace BlockModules::Scripts {

class PlacementSurvey {
public:
    /// Decides every set of three of `pieces` (by their local number) on `start`. Gives
    /// up, learning nothing, once it has spent `budget` board steps (see boardSteps);
    /// returns whether it got through. `startClean`: the start board has no full row, column or
    /// box.
    bool Take(const BitGeometry& g, const BitBoard& start, bool startClean,
              const std::vector<StartFit>& pieces, std::size_t budget);

    /// Whether some order of the three can be placed; only after a Take that got through.
    bool Solvable(int a, int b, int c) const {
        return (Row(a, b)[static_cast<std::size_t>(c) >> 6] >> (c & 63) & 1u) != 0;
    }
    /// Whether a set holding `a` and `b` can be placed and formed from the candidates,
    /// `copies` holding how many of them are each piece.
    bool AnyWith(int a, int b, const std::vector<int>& copies) const;

private:
    using Word = std::uint64_t;
    const Word* Row(int a, int b) const {
        return table.data() +
               (static_cast<std::size_t>(a) * count + static_cast<std::size_t>(b)) * words;
    }
    Word* Row(int a, int b) {
        return table.data() +
               (static_cast<std::size_t>(a) * count + static_cast<std::size_t>(b)) * words;
    }
    void Mark(int a, int b, int c);
    /// Pieces of `among` that fit on `board`, into `out`; their cores into `cores`.
    void Fitting(const BitBoard& board, const Word* among, Word* out);
    static bool Covers(const BitPiece& piece, int row, int column, const BitBoard& cells);
    /// The rows, columns and boxes of a board with few enough empty cells for one
    /// placement of some piece to complete them.
    struct NearLines {
        std::uint16_t rows = 0, columns = 0, boxes = 0;
        bool none = false;  ///< no placement can clear anything
    };
    NearLines Near(const BitBoard& board) const;
    /// A piece with more places than this rarely has a cell common to all.
    static constexpr int kMostCorePlaces = 6;
    /// A piece with more places than this has the places where it might clear looked
    /// for, when only a clear can teach anything; fewer are cheaper to place than that.
    static constexpr int kPlacesWorthFiltering = 2;
    /// Second placements after a first one that left `board`; false once past the budget.
    /// `firstKey`: the first placement's PlaceKey.
    bool After(const BitBoard& board, bool cleared, int first, std::size_t firstKey);
    /// Orders placements: by piece, then corner.
    static std::size_t PlaceKey(std::size_t piece, int row, int column) {
        return piece * BitGeometry::kMaxSide * BitGeometry::kMaxSide +
               static_cast<std::size_t>(row * BitGeometry::kMaxSide + column);
    }

    const BitGeometry* g = nullptr;
    const std::vector<StartFit>* pieces = nullptr;
    std::size_t count = 0;
    std::size_t words = 0;
    std::uint64_t stepsAtStart = 0;
    std::uint64_t budget = 0;
    /// Most cells any piece has in one row, in one column, and in all.
    int widest = 0, tallest = 0, most = 0;
    /// By piece pair (a, b): the pieces c for which {a, b, c} can be placed.
    std::vector<Word> table;
    std::vector<Word> all, fitStart;
    /// By piece: the cells each of its places on the board being followed holds (none
    /// when it has many places).
    std::vector<BitBoard> cores;
    /// By piece: its places on that board.
    std::vector<int> places;
    /// Pieces (bits) that fit on that board, and those still to be tested third after
    /// a second placement there (every piece, and those that fit); kept between calls.
    std::vector<Word> fitting, pendingAll, pendingFitting;
};

}  // namespace BlockModules::Scripts
