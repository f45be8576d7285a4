#include "supply/search/HandSolver.h"

#include <algorithm>

namespace BlockModules::Scripts {

// The pruning below rests on one fact: a placement that clears nothing only adds
// cells, so a piece that did not fit before it does not fit after it. Clearing is the
// only way a piece that fits nowhere now can be placed later.

namespace {

int Span(unsigned mask) { return mask == 0 ? 0 : 32 - __builtin_clz(mask) - __builtin_ctz(mask); }

/// Whether the set cells of `mask` can be split, left and right, into two runs no wider
/// than `a` and `b` (in either order).
bool TwoSpans(unsigned mask, int a, int b) {
    if (Span(mask) <= std::max(a, b)) return true;
    for (unsigned left = 0, rest = mask; rest != 0;) {
        const unsigned lowest = rest & (0u - rest);
        left |= lowest;
        rest &= rest - 1;
        const int l = Span(left), r = Span(rest);
        if ((l <= a && r <= b) || (l <= b && r <= a)) return true;
    }
    return false;
}

}  // namespace

void HandSolver::Reset(const BitGeometry& geometry, const BitBoard& startBoard) {
    g = geometry;
    start = startBoard;
    nearKnown = false;  // surveyed on first need: open boards rarely ask
}

void HandSolver::SurveyNearLines() const {
    nearKnown = true;
    nearRows.clear();
    nearColumns.clear();
    std::array<NearLine, BitGeometry::kMaxSide> columns{};
    for (int r = 0; r < g.rows; ++r) {
        const auto empty = static_cast<std::uint16_t>(~start.rows[static_cast<std::size_t>(r)] & g.fullRow);
        const int count = CountBits(empty);
        if (count <= kMostTwoPiecesFill) nearRows.push_back({empty, count});
        for (unsigned bits = empty; bits != 0; bits &= bits - 1) {
            NearLine& column = columns[static_cast<std::size_t>(__builtin_ctz(bits))];
            column.empty = static_cast<std::uint16_t>(column.empty | 1u << r);
            ++column.count;
        }
    }
    for (int c = 0; c < g.cols; ++c)
        if (columns[static_cast<std::size_t>(c)].count <= kMostTwoPiecesFill) nearColumns.push_back(columns[static_cast<std::size_t>(c)]);
    fewestBoxEmpty = 1 << 20;
    for (int band = 0; band < g.bandCount; ++band)
        for (int b = 0; b < g.boxesPerBand; ++b) fewestBoxEmpty = std::min(fewestBoxEmpty, EmptyInBox(start, g, band, b));
}

bool HandSolver::CouldClearTogether(const BitPiece& p, const BitPiece& q) const {
    if (!nearKnown) SurveyNearLines();
    // Pieces of more than five cells a line are rare; past that the test gives up pruning.
    if (p.WidestRow() + q.WidestRow() > kMostTwoPiecesFill || p.TallestColumn() + q.TallestColumn() > kMostTwoPiecesFill)
        return true;
    if (fewestBoxEmpty <= static_cast<int>(p.Cells().size() + q.Cells().size())) return true;
    for (const NearLine& row : nearRows)
        if (row.count <= p.WidestRow() + q.WidestRow() && TwoSpans(row.empty, p.Cols(), q.Cols())) return true;
    for (const NearLine& column : nearColumns)
        if (column.count <= p.TallestColumn() + q.TallestColumn() && TwoSpans(column.empty, p.Rows(), q.Rows()))
            return true;
    return false;
}

StartFit HandSolver::Prepare(const BitPiece& piece) const {
    StartFit fit;
    fit.piece = &piece;
    FitPositions(start, piece, g, fit.corners);
    fit.fits = fit.corners.Any();
    return fit;
}

bool HandSolver::Solvable(StartFit* a, StartFit* b, StartFit* c) const {
    // A piece that fits nowhere now goes in only after the other two have cleared a line.
    if (!a->fits && !CouldClearTogether(*b->piece, *c->piece)) return false;
    if (!b->fits && !CouldClearTogether(*a->piece, *c->piece)) return false;
    if (!c->fits && !CouldClearTogether(*a->piece, *b->piece)) return false;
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
    const bool secondFitsNow = (freed || second.fits) && FitsAnywhere(board, *second.piece, g);
    // The second piece then needs a clear, which no placement of the first may make.
    if (!secondFitsNow && !MayClear(board, *first.piece, g)) return false;
    Placements corners;
    FitPositions(board, *first.piece, g, corners);
    if (!corners.Any()) return false;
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
