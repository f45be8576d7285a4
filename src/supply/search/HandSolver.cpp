#include "supply/search/HandSolver.h"

namespace BlockModules::Scripts {

// The pruning below rests on one fact: a placement that clears nothing only adds
// cells, so a piece that did not fit before it does not fit after it. Clearing is the
// only way a piece that fits nowhere now can be placed later.

void HandSolver::Reset(const BitGeometry& geometry, const BitBoard& startBoard) {
    g = geometry;
    start = startBoard;
}

StartFit HandSolver::Prepare(const BitPiece& piece) const {
    StartFit fit;
    fit.piece = &piece;
    FitPositions(start, piece, g, fit.corners);
    fit.fits = fit.corners.Any();
    return fit;
}

bool HandSolver::Solvable(StartFit* a, StartFit* b, StartFit* c) const {
    if (FirstThen(*a, *b, *c)) return true;
    if (b != a && FirstThen(*b, *a, *c)) return true;
    return c != a && c != b && FirstThen(*c, *a, *b);
}

bool HandSolver::FirstThen(StartFit& first, const StartFit& p, const StartFit& q) const {
    if (!first.fits) return false;
    // When neither of the others fits now, only a first placement that clears can help.
    const Placements& corners = p.fits || q.fits ? first.corners : Freeing(first);
    return corners.ForEach([&](int row, int column) {
        BitBoard board = start;
        board.Place(*first.piece, row, column);
        const bool freed = board.ClearFull(g);
        return PairFits(board, p, q, freed);
    });
}

const Placements& HandSolver::Freeing(StartFit& fit) const {
    if (fit.freeingKnown) return fit.freeing;
    fit.freeingKnown = true;
    fit.corners.ForEach([&](int row, int column) {
        BitBoard board = start;
        board.Place(*fit.piece, row, column);
        if (board.ClearFull(g))
            fit.freeing.rows[static_cast<std::size_t>(row)] |= static_cast<std::uint16_t>(1u << column);
        return false;
    });
    return fit.freeing;
}

/// `freed`: something was cleared since the start board, so the start-board fits no
/// longer bound what fits on `board`.
bool HandSolver::PairFits(const BitBoard& board, const StartFit& p, const StartFit& q,
                          bool freed) const {
    if (Ordered(board, p, q, freed)) return true;
    return &p != &q && Ordered(board, q, p, freed);
}

bool HandSolver::Ordered(const BitBoard& board, const StartFit& first, const StartFit& second,
                         bool freed) const {
    if (!freed && !first.fits) return false;
    Placements corners;
    FitPositions(board, *first.piece, g, corners);
    if (!corners.Any()) return false;
    const bool secondFitsNow = (freed || second.fits) && FitsAnywhere(board, *second.piece, g);
    return corners.ForEach([&](int row, int column) {
        BitBoard next = board;
        next.Place(*first.piece, row, column);
        if (!next.ClearFull(g) && !secondFitsNow) return false;
        return FitsAnywhere(next, *second.piece, g);
    });
}

bool HandSolver::SolveOrder(const std::array<const BitPiece*, 3>& order,
                            std::array<Corner, 3>& out) const {
    return Descend(start, order, 0, out);
}

bool HandSolver::Descend(const BitBoard& board, const std::array<const BitPiece*, 3>& order,
                         int level, std::array<Corner, 3>& out) const {
    const BitPiece& piece = *order[static_cast<std::size_t>(level)];
    Placements corners;
    FitPositions(board, piece, g, corners);
    return corners.ForEach([&](int row, int column) {
        if (level + 1 < 3) {
            BitBoard next = board;
            next.Place(piece, row, column);
            next.ClearFull(g);
            if (!Descend(next, order, level + 1, out)) return false;
        }
        out[static_cast<std::size_t>(level)] = {row, column};
        return true;
    });
}

}  // namespace BlockModules::Scripts
