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

class HandSolver {
public:
    void Reset(const BitGeometry& geometry, const BitBoard& start);
    StartFit Prepare(const BitPiece& piece) const;

    /// Whether some order of the three can be placed. Pass the same pointer for equal
    /// pieces: each distinct piece is tried first once.
    bool Solvable(StartFit* a, StartFit* b, StartFit* c) const;

    /// The placements the reference solver finds for this order (first in its
    /// row-major depth-first scan), or false when the order cannot be placed.
    bool SolveOrder(const std::array<const BitPiece*, 3>& order, std::array<Corner, 3>& out) const;

private:
    bool FirstThen(StartFit& first, const StartFit& p, const StartFit& q) const;
    const Placements& Freeing(StartFit& fit) const;
    bool PairFits(const BitBoard& board, const StartFit& p, const StartFit& q, bool freed) const;
    bool Ordered(const BitBoard& board, const StartFit& first, const StartFit& second,
                 bool freed) const;
    bool Descend(const BitBoard& board, const std::array<const BitPiece*, 3>& order, int level,
                 std::array<Corner, 3>& out) const;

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
    void SurveyNearLines() const;

    // The start board's lines that two pieces might complete, surveyed on first use.
    mutable bool nearKnown = false;
    mutable std::vector<NearLine> nearRows, nearColumns;
    mutable int fewestBoxEmpty = 0;
};

}  // namespace BlockModules::Scripts
