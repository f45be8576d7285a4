#pragma once
// Whether a hand of three pieces can be placed one after another in some order, with
// full rows, columns and boxes cleared between placements: yes or no, without working
// out the orders or where the pieces go, for callers that need only the answer. Keeps
// its piece library between calls; not thread-safe, one instance per thread.

#include <array>

#include "supply/search/BitBoard.h"
#include "supply/search/PieceLibrary.h"
#include "supply/search/ReferenceFittableSearch.h"
#include "supply/search/SearchCandidate.h"

namespace BlockModules::Scripts {

class HandCheck {
public:
    /// `hand`: the three candidates, each piece = Utils::Rotate(basicMat, rotation).
    /// Boards or pieces that bit boards cannot stand for are decided by the reference
    /// search, so the answer is the same.
    bool Fits(const Matrix& board, const std::array<SearchCandidate, 3>& hand, int boxSize);

    /// The same on a board already in bits; `geometry` must describe it. Equal pieces
    /// may be passed as one pointer or as several.
    static bool Fits(const BitGeometry& geometry, const BitBoard& board,
                     const std::array<const BitPiece*, 3>& pieces);

private:
    bool ByReference(const Matrix& board, const std::array<SearchCandidate, 3>& hand, int boxSize);

    PieceLibrary library;
    BitGeometry geometry;  ///< of the last board given as a matrix
    ReferenceFittableSearch reference;
};

}  // namespace BlockModules::Scripts
