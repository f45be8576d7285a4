#pragma once
// Decides on bit boards whether three pieces can be placed one after another (clears
// between placements), and reproduces the reference solver's placements for one order.
// Holds the start board of one search; owns none of the pieces.

#include <array>
#include <cstdint>
#include <vector>

#include "supply/search/BitBoard.h"
#include "supply/search/BitPiece.h"
#include "supply/search/LineCovers.h"

namespace BlockModules::Scripts {

/// How much of each line of the start board one piece can fill: what bounds the lines
/// a few placements could complete.
struct LineReach {
    /// Most cells one placement of the piece on the start board puts in each line.
    std::array<std::uint8_t, kLineSlots> most{};
    /// Most cells the piece puts in one row, one column and one box wherever it lies
    /// (after a clear it may lie where it does not fit now).
    std::array<std::uint8_t, 3> anywhere{};
    /// Some placement on the start board might complete a line by itself.
    bool mayClearAlone = false;
};

struct Corner {
    int row = 0;
    int column = 0;
};

/// Boards as bits: bit i stands for board i, the last bit for every board past it.
struct FreedFits {
    bool known = false;
    std::uint64_t fits = 0;
    std::uint64_t mayClear = 0;
};

/// The boards two placements in a row can leave when one of them cleared something:
/// a piece that fits nowhere on the start board can only be placed on one of those.
struct ClearedPair {
    bool known = false;
    bool tooMany = false;  ///< past the limit: not kept, nothing can be ruled out
    int asked = 0;         ///< times room after the pair was looked for before they were listed
    std::vector<BitBoard> boards;
};

/// The start board with every line emptied that two pieces might complete between
/// them, as two tests judge it: where the solver keeps each board (-1 until known).
struct PairBounds {
    int relaxed = -1;  ///< by counting the cells each puts in a line (HandSolver::Relaxed)
    int room = -1;     ///< by the cells each can cover (HandSolver::PairRoom)
};

/// A piece as seen from the start board of the current search.
struct StartFit {
    const BitPiece* piece = nullptr;
    Placements corners;  ///< where it fits on the start board
    bool fits = false;
    /// The corners whose placement clears something; filled on first use.
    Placements freeing;
    bool freeingKnown = false;
    /// Filled on first use.
    LineReach reach;
    bool reachKnown = false;
    /// The start board with every line this piece might complete alone emptied; filled
    /// on first use.
    BitBoard alone;
    bool aloneKnown = false;
    /// Dense number of the piece in the current search, for the table below.
    int local = 0;
    /// The boards each corner in `freeing` leaves; filled on first use.
    std::vector<BitBoard> freedBoards;
    bool freedBoardsKnown = false;
    /// By the local number of a piece that fits nowhere at the start: on which of
    /// `freedBoards` it fits, and on which it might clear; filled on first use.
    std::vector<FreedFits> after;
    /// By the local number of the piece placed after it; filled on first use.
    std::vector<ClearedPair> clearedWith;
    /// Times it was tried as the first piece in this search.
    int firstUses = 0;
    /// Corners where it might clear on the start board; filled on first use.
    mutable Placements clearingAtStart;
    mutable bool clearingAtStartKnown = false;
    /// What its placements fitting the start board fill of each line; filled on first use.
    LineCovers covers;
    bool coversKnown = false;
    /// The same for the placements fitting the start board with some lines emptied (the
    /// lines another piece completes by itself), by those lines; filled on first use.
    std::vector<std::pair<std::uint64_t, LineCovers>> coversAfter;
    /// By the local number of the other piece of a pair, kept with the piece of the
    /// lower number (the pair in either order is one entry): bounds on what the two
    /// can clear; filled on first use.
    std::vector<PairBounds> pairs;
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

    /// The start-board corners of the piece whose placement clears something; worked
    /// out once per piece and search.
    const Placements& Freeing(StartFit& fit) const;

private:
    bool FirstThen(StartFit& first, const StartFit& p, const StartFit& q, Witness& witness) const;
    /// `board`: the start board with `placed` put on it.
    bool PairFits(const BitBoard& board, const BitPiece& placed, Corner at, const StartFit& p,
                  const StartFit& q, bool freed, Witness& witness) const;
    bool Ordered(const BitBoard& board, const BitPiece& placed, Corner at, const StartFit& first,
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

    /// False when the pieces that fit nowhere now cannot be placed in any order, even
    /// granting every line the placements before them might complete.
    bool LinesMayMakeRoom(StartFit& a, StartFit& b, StartFit& c) const;
    const LineReach& Reach(StartFit& fit) const;
    /// The start board with every line emptied that `p` alone (q null) or `p` and `q`
    /// together might complete: a piece that fits nowhere on it fits nowhere after them.
    BitBoard Relaxed(StartFit& p, StartFit* q) const;
    /// Relaxed(p, &q), worked out once per pair; valid until the next pair's bound is
    /// worked out.
    const BitBoard& RelaxedPair(StartFit& p, StartFit& q) const;
    PairBounds& Bounds(StartFit& x, StartFit& y) const;
    const BitBoard& Alone(StartFit& fit) const;
    /// Corners where `next` might clear on the start board with `placed` at `at` (which
    /// cleared nothing): those for the start board's lines, and those for the lines
    /// `placed` touches, the only ones it changed.
    /// `lines` (bit: line index) narrows the lines `placed` touches to those that
    /// might be completed.
    void ClearingAfter(const BitBoard& board, const BitPiece& placed, Corner at,
                       const StartFit& next, Placements& out, std::uint64_t lines = ~0ull) const;
    static constexpr int kFirstUsesBeforeKeeping = 2;
    /// What `first` then `second` can leave when one of them clears (see ClearedPair).
    const ClearedPair& ClearedAfter(StartFit& first, StartFit& second) const;
    ClearedPair& PairOf(StartFit& first, StartFit& second) const;
    /// Calls visit(board) for the boards `first` then `second` leave when one of them
    /// clears, until it returns true (then true). With `last`, leaves out the boards on
    /// which it cannot fit for want of a clear.
    template <class Visit>
    bool ForEachPairBoard(StartFit& first, StartFit& second, const StartFit* last,
                          Visit&& visit) const;
    static constexpr int kAskedBeforeListing = 1;
    static constexpr int kFewCorners = 6;
    const LineCovers& Covers(StartFit& fit) const;
    const LineCovers& CoversAfter(StartFit& fit, std::uint64_t emptied) const;
    /// False when `last`, fitting nowhere now, can fit after neither order of `x` and `y`
    /// (or between them): the start board with every line emptied that the two
    /// placements might complete between them, line by line, has no room for it.
    bool MayFitAfterPair(StartFit& x, StartFit& y, const StartFit& last) const;
    /// Valid until the next pair's bound is worked out.
    const BitBoard& PairRoom(StartFit& x, StartFit& y) const;
    /// The boards PairBounds points to; kept between searches so that they cost no
    /// allocation.
    mutable std::vector<BitBoard> pairBoards;
    /// Whether `last`, fitting nowhere now, fits after `first` and `second` in that order.
    bool FitsAfterPair(StartFit& first, StartFit& second, const StartFit& last) const;
    static constexpr std::size_t kMostClearedBoards = 256;
    const std::vector<BitBoard>& FreedBoards(StartFit& fit) const;
    /// What `second` (fitting nowhere now) can do on the boards `first` leaves by clearing.
    FreedFits AfterFreeing(StartFit& first, const StartFit& second) const;

    /// Empty cells of a start-board row or column that two pieces might fill, as a mask
    /// along the line.
    struct NearLine {
        std::uint16_t empty = 0;
        int count = 0;
    };
    static constexpr int kMostTwoPiecesFill = 2 * 5;

    BitGeometry g;
    BitBoard start;
    /// The start board's lines as masks; filled on first use.
    mutable StartLines startLines;
    mutable bool startLinesKnown = false;
    /// Sets MayFitAfterPair has tested in this search, and ruled out.
    mutable int roomTests = 0;
    mutable int roomRefused = 0;
    static constexpr int kRoomTestsBeforeJudging = 32;
    static constexpr int kRoomRefusedShare = 2;  ///< kept on while it rules out half
    bool startClean = true;                      ///< no full row, column or box on the start board
    void SurveyNearLines() const;

    // The start board's lines that two pieces might complete, surveyed on first use.
    mutable bool nearKnown = false;
    mutable std::vector<NearLine> nearRows, nearColumns;

    /// Empty cells of every line of the start board; lines the board lacks hold more
    /// than any piece can fill.
    std::array<std::uint8_t, kLineSlots> lineEmpty{};
    bool lineBoundsUsable = false;  ///< the boxes fit the line index

    // The start board's fewest empty cells in a row, a column and a box.
    int fewestRowEmpty = 0;
    int fewestColumnEmpty = 0;
    int fewestBoxRoom = 0;
};

}  // namespace BlockModules::Scripts
