#pragma once
// Decides on bit boards whether three pieces can be placed one after another (clears
// between placements), and reproduces the reference solver's placements for one order.
// Holds the start board of one search; owns none of the pieces.

#include <array>
#include <cstdint>
#include <vector>

#include "supply/search/BitBoard.h"
#include "supply/search/BitPiece.h"

namespace BlockModules::Scripts {

/// A piece as seen from the start board of the current search.
struct StartFit {
    const BitPiece* piece = nullptr;
    Placements corners;  ///< where it fits on the start board
    bool fits = false;
    /// The corners whose placement clears something; filled on first use.
    Placements freeing;
    bool freeingKnown = false;
};

struct Corner {
    int row = 0;
    int column = 0;
};

/// The placements that proved a hand solvable: pieces in placement order and where the
/// reference solver would put them for that order.
struct Witness {
    std::array<const BitPiece*, 3> pieces{};
    std::array<Corner, 3> corners{};
};

class HandSolver {
public:
    void Reset(const BitGeometry& geometry, const BitBoard& start);
    StartFit Prepare(const BitPiece& piece) const;

    /// Whether some order of the three can be placed. Pass the same pointer for equal
    /// pieces: each distinct piece is tried first once. When solvable, `witness` gets
    /// the order that was found and the reference solver's placements for it.
    bool Solvable(StartFit* a, StartFit* b, StartFit* c, Witness& witness) const;

    /// The placements the reference solver finds for this order (first in its
    /// row-major depth-first scan), or false when the order cannot be placed.
    bool SolveOrder(const std::array<StartFit*, 3>& order, std::array<Corner, 3>& out) const;

private:
    bool FirstThen(StartFit& first, const StartFit& p, const StartFit& q, Witness& witness) const;
    const Placements& Freeing(StartFit& fit) const;
    /// `board`: the start board with `placed` put on it.
    bool PairFits(const BitBoard& board, const BitPiece& placed, const StartFit& p,
                  const StartFit& q, bool freed, Witness& witness) const;
    bool Ordered(const BitBoard& board, const BitPiece& placed, const StartFit& first,
                 const StartFit& second, bool freed, Witness& witness) const;
    /// Places the first piece on a copy of the start board and clears; true when
    /// something was cleared (the start board's own full lines, if any, go then).
    bool PlaceFirst(BitBoard& board, const BitPiece& piece, int row, int column) const;
    /// Places the second piece after `first`; `freed`: the first placement cleared.
    bool PlaceSecond(BitBoard& board, const BitPiece& first, const BitPiece& second, int row,
                     int column, bool freed) const;
    /// Whether pieces placed on the start board, while nothing is cleared, could
    /// complete a line: they must bring at least as many cells to a row, a column or a
    /// box as it has empty. `cells` and the others are summed over the pieces.
    bool MayComplete(int widest, int tallest, int cells) const;
    void MeasureRoom();

    /// Whether placing the two pieces could complete some line of the start board: its
    /// empty cells must be few enough and lie within one span of each piece.
    bool CouldClearTogether(const BitPiece& p, const BitPiece& q) const;

    /// Empty cells of a start-board row or column that two pieces might fill, as a mask
    /// along the line.
    struct NearLine {
        std::uint16_t empty = 0;
        int count = 0;
    };
    static constexpr int kMostTwoPiecesFill = 2 * 5;

    BitGeometry g;
    BitBoard start;
    bool startClean = true;  ///< no full row, column or box on the start board
    void SurveyNearLines() const;

    // The start board's lines that two pieces might complete, surveyed on first use.
    mutable bool nearKnown = false;
    mutable std::vector<NearLine> nearRows, nearColumns;

    // The start board's fewest empty cells in a row, a column and a box.
    int fewestRowEmpty = 0;
    int fewestColumnEmpty = 0;
    int fewestBoxRoom = 0;
};

}  // namespace BlockModules::Scripts
