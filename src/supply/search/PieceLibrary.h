#pragma once
// Every distinct oriented piece the search has met, prepared once as a BitPiece and
// kept across searches: the catalogue does not change between deals, the shuffle does.
// Candidates that make the same matrix (duplicates, rotations that look alike, equal
// shapes in different catalogue entries) get the same id.

#include <array>
#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

#include "supply/search/BitPiece.h"
#include "supply/search/SearchCandidate.h"

namespace BlockModules::Scripts {

class PieceLibrary {
public:
    /// Id of the candidate's oriented piece. Cheap for a candidate seen before: the
    /// catalogue index and the number of quarter turns find a slot, whose stored shape
    /// is compared before it is trusted.
    int Identify(const SearchCandidate& candidate);
    const BitPiece& Piece(int id) const { return pieces[static_cast<std::size_t>(id)]; }
    int Size() const { return static_cast<int>(pieces.size()); }

private:
    struct Slot {
        Matrix basicMat;
        int id = -1;
    };
    static constexpr int kMaxCatalogueIndex = 1 << 12;

    int IdentifyShape(const Matrix& oriented);

    std::vector<std::array<Slot, 4>> slots;  ///< by catalogue index, then by quarter turns
    std::unordered_map<std::string, int> byShape;
    std::deque<BitPiece> pieces;  ///< a deque, so references stay valid as it grows
};

}  // namespace BlockModules::Scripts
