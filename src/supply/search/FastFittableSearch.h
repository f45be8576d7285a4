#pragma once
// The hand search the game runs: the same answer as ReferenceFittableSearch, found on
// bit boards. Selections are walked in the reference's order, but a selection whose
// pieces repeat an earlier one's (duplicates, look-alike rotations) is decided once,
// and only the found hand is solved order by order. Keeps its buffers and its piece
// library between calls; not thread-safe, one instance per thread.

#include <array>
#include <cstdint>
#include <vector>

#include "supply/search/DistinctAfter.h"
#include "supply/search/HandSolver.h"
#include "supply/search/IFittableSearch.h"
#include "supply/search/PieceLibrary.h"
#include "supply/search/PlacementSurvey.h"
#include "supply/search/ReferenceFittableSearch.h"

namespace BlockModules::Scripts {

class FastFittableSearch final : public IFittableSearch {
public:
    /// Boards or pieces that bit boards cannot stand for (larger than 16 x 16, values
    /// other than 0 and 1) are handed to the reference search, so the answer is the same.
    HandResult FindHand(const Matrix& board, const std::vector<SearchCandidate>& candidates,
                        int boxSize) override;

private:
    enum class Walk { Found, None, Unsupported };
    static constexpr int kUnsupported = -1;
    static constexpr int kUnknown = -2;  ///< position not identified yet

    void Begin(const Matrix& board, const BitBoard& start, int boxSize, std::size_t count);
    Walk FindSelection(const std::vector<SearchCandidate>& candidates, std::array<int, 3>& out);
    /// What the walk does after trying a third pick: go on, take the next second pick,
    /// or end.
    enum class Third { Next, NextPair, Found, NoneAtAll, Unsupported };
    Third TryThird(const std::vector<SearchCandidate>& candidates, int a, int b, int c);
    /// The walk asks this for every position it passes: known ids are read in place.
    int LocalId(const std::vector<SearchCandidate>& candidates, int position) {
        const int local = localAt[static_cast<std::size_t>(position)];
        return local != kUnknown ? local : Identify(candidates, position);
    }
    int Identify(const std::vector<SearchCandidate>& candidates, int position);
    int AddLocal(int pieceId);
    bool Solvable(int a, int b, int c);
    bool TakeSurvey(const std::vector<SearchCandidate>& candidates);
    bool SurveyByPlacing(std::size_t budget);
    void SurveySetBySet();
    bool Realisable(int a, int b, int c) const;
    void MarkSolvable(int a, int b, int c);
    HandResult Solutions(const std::array<int, 3>& selection);
    std::uint32_t NextMark();

    PieceLibrary library;
    BitGeometry geometry;  ///< of the last board searched
    HandSolver solver;
    ReferenceFittableSearch reference;

    // Per search. "Local" ids number the distinct pieces met in this search densely,
    // so the tables below stay small whatever the library holds.
    std::uint32_t search = 0;
    std::vector<int> localAt;                ///< by candidate position; -2 not yet identified
    std::vector<std::uint32_t> localSearch;  ///< by piece id: search that numbered it
    std::vector<int> localOfPiece;           ///< by piece id
    std::vector<StartFit> locals;
    std::vector<std::uint32_t> firstSeen, secondSeen, thirdSeen;  ///< by local id
    std::uint32_t mark = 0;
    /// By sorted local-id triple: search << 1 | solvable.
    std::vector<std::uint32_t> memo;
    Witness witness;  ///< of the last set the solver found solvable
    /// Built once every position is identified and the walk has passed many.
    DistinctAfter distinctAfter;
    bool allIdentified = false;
    std::size_t passed = 0;  ///< positions the walk's third pick passed without lists
    int decided = 0;         ///< selections decided by the solver (not the memo) in this search
    int surveyDueAt = 0;     ///< decided selections after which the survey is considered

    // The survey: once many selections have failed, every solvable piece set is
    // listed up front (each must hold a piece that fits on the start board), so the
    // walk can skip picks that belong to none.
    enum class SurveyState { NotYet, Done, Declined };
    SurveyState survey = SurveyState::NotYet;
    std::vector<int> copies;                 ///< by local id: candidates holding that piece
    std::vector<std::uint8_t> inSolvable;    ///< by local id
    std::vector<std::uint8_t> pairSolvable;  ///< by local-id pair, a * locals + b
    PlacementSurvey placements;
    bool placementsTried = false;
    bool decidedByPlacing = false;  ///< every set is decided by placing: it answers the walk
    BitBoard startBoard;
    bool startClean = true;
};

}  // namespace BlockModules::Scripts
