#include "supply/search/HandSolver.h"

#include <algorithm>

namespace BlockModules::Scripts {

// The pruning below rests on one fact: a placement that clears nothing only adds
// cells, so a piece that did not fit before it does not fit after it. Clearing is the
// only way a piece that fits nowhere now can be placed later.

namespace {

int Span(unsigned mask) {
    return mask == 0 ? 0 : 32 - __builtin_clz(mask) - __builtin_ctz(mask);
}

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
    MeasureRoom();
    // A full row, column or box is one with no room.
    startClean = fewestRowEmpty > 0 && fewestColumnEmpty > 0 && fewestBoxRoom > 0;
    nearKnown = false;  // surveyed on first need: open boards rarely ask
}

void HandSolver::SurveyNearLines() const {
    nearKnown = true;
    nearRows.clear();
    nearColumns.clear();
    std::array<NearLine, BitGeometry::kMaxSide> columns{};
    for (int r = 0; r < g.rows; ++r) {
        const auto empty =
            static_cast<std::uint16_t>(~start.rows[static_cast<std::size_t>(r)] & g.fullRow);
        const int count = CountBits(empty);
        if (count <= kMostTwoPiecesFill) nearRows.push_back({empty, count});
        for (unsigned bits = empty; bits != 0; bits &= bits - 1) {
            NearLine& column = columns[static_cast<std::size_t>(__builtin_ctz(bits))];
            column.empty = static_cast<std::uint16_t>(column.empty | 1u << r);
            ++column.count;
        }
    }
    for (int c = 0; c < g.cols; ++c)
        if (columns[static_cast<std::size_t>(c)].count <= kMostTwoPiecesFill)
            nearColumns.push_back(columns[static_cast<std::size_t>(c)]);
}

bool HandSolver::CouldClearTogether(const BitPiece& p, const BitPiece& q) const {
    if (!nearKnown) SurveyNearLines();
    // Pieces of more than five cells a line are rare; past that the test gives up pruning.
    if (p.WidestRow() + q.WidestRow() > kMostTwoPiecesFill ||
        p.TallestColumn() + q.TallestColumn() > kMostTwoPiecesFill)
        return true;
    if (fewestBoxRoom <= static_cast<int>(p.Cells().size() + q.Cells().size())) return true;
    for (const NearLine& row : nearRows)
        if (row.count <= p.WidestRow() + q.WidestRow() && TwoSpans(row.empty, p.Cols(), q.Cols()))
            return true;
    for (const NearLine& column : nearColumns)
        if (column.count <= p.TallestColumn() + q.TallestColumn() &&
            TwoSpans(column.empty, p.Rows(), q.Rows()))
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

void HandSolver::MeasureRoom() {
    fewestRowEmpty = fewestColumnEmpty = fewestBoxRoom = 1 << 20;
    std::array<int, BitGeometry::kMaxSide> filled{};    // per column
    std::array<int, BitGeometry::kMaxSide> boxEmpty{};  // per box of the current band
    for (int r = 0; r < g.rows; ++r) {
        const std::uint16_t bits = start.rows[static_cast<std::size_t>(r)];
        fewestRowEmpty = std::min(fewestRowEmpty, g.cols - CountBits(bits));
        for (unsigned rest = bits; rest != 0; rest &= rest - 1)
            ++filled[static_cast<std::size_t>(__builtin_ctz(rest))];
        const int band = g.bandOfRow[static_cast<std::size_t>(r)];
        if (band < 0) continue;
        const auto empty = static_cast<std::uint16_t>(~bits);
        for (int b = 0; b < g.boxesPerBand; ++b)
            boxEmpty[static_cast<std::size_t>(b)] += CountBits(
                static_cast<std::uint16_t>(empty & g.boxColumns[static_cast<std::size_t>(b)]));
        if (r % g.boxSize != g.boxSize - 1) continue;  // the band's last row: its boxes are counted
        for (int b = 0; b < g.boxesPerBand; ++b) {
            fewestBoxRoom = std::min(fewestBoxRoom, boxEmpty[static_cast<std::size_t>(b)]);
            boxEmpty[static_cast<std::size_t>(b)] = 0;
        }
    }
    for (int c = 0; c < g.cols; ++c)
        fewestColumnEmpty =
            std::min(fewestColumnEmpty, g.rows - filled[static_cast<std::size_t>(c)]);
}

bool HandSolver::MayComplete(int widest, int tallest, int cells) const {
    return widest >= fewestRowEmpty || tallest >= fewestColumnEmpty || cells >= fewestBoxRoom;
}

bool HandSolver::PlaceFirst(BitBoard& board, const BitPiece& piece, int row, int column) const {
    if (!startClean) {
        board.Place(piece, row, column);
        return board.ClearFull(g);
    }
    if (!MayComplete(piece.WidestRow(), piece.TallestColumn(),
                     static_cast<int>(piece.Cells().size()))) {
        board.Place(piece, row, column);
        return false;
    }
    return board.PlaceAndClear(piece, row, column, g);
}

bool HandSolver::PlaceSecond(BitBoard& board, const BitPiece& first, const BitPiece& second,
                             int row, int column, bool freed) const {
    // Unless the first placement cleared, both pieces lie on the start board as it was.
    if (!freed && !MayComplete(first.WidestRow() + second.WidestRow(),
                               first.TallestColumn() + second.TallestColumn(),
                               static_cast<int>(first.Cells().size() + second.Cells().size()))) {
        board.Place(second, row, column);
        return false;
    }
    return board.PlaceAndClear(second, row, column, g);
}

bool HandSolver::Solvable(StartFit* a, StartFit* b, StartFit* c, Witness& witness) const {
    // A piece that fits nowhere now goes in only after the other two have cleared a line.
    if (!a->fits && !CouldClearTogether(*b->piece, *c->piece)) return false;
    if (!b->fits && !CouldClearTogether(*a->piece, *c->piece)) return false;
    if (!c->fits && !CouldClearTogether(*a->piece, *b->piece)) return false;
    if (FirstThen(*a, *b, *c, witness)) return true;
    if (b != a && FirstThen(*b, *a, *c, witness)) return true;
    return c != a && c != b && FirstThen(*c, *a, *b, witness);
}

bool HandSolver::FirstThen(StartFit& first, const StartFit& p, const StartFit& q,
                           Witness& witness) const {
    if (!first.fits) return false;
    // When neither of the others fits now, only a first placement that clears can help.
    // The corners skipped then fail in every order, so the first corner that succeeds
    // is still the one the reference solver takes.
    const Placements& corners = p.fits || q.fits ? first.corners : Freeing(first);
    return corners.ForEach([&](int row, int column) {
        BitBoard board = start;
        const bool freed = PlaceFirst(board, *first.piece, row, column);
        if (!PairFits(board, *first.piece, p, q, freed, witness)) return false;
        witness.pieces[0] = first.piece;
        witness.corners[0] = {row, column};
        return true;
    });
}

const Placements& HandSolver::Freeing(StartFit& fit) const {
    if (fit.freeingKnown) return fit.freeing;
    fit.freeingKnown = true;
    fit.corners.ForEach([&](int row, int column) {
        BitBoard board = start;
        if (PlaceFirst(board, *fit.piece, row, column))
            fit.freeing.rows[static_cast<std::size_t>(row)] |=
                static_cast<std::uint16_t>(1u << column);
        return false;
    });
    return fit.freeing;
}

/// `freed`: something was cleared since the start board, so the start-board fits no
/// longer bound what fits on `board`.
bool HandSolver::PairFits(const BitBoard& board, const BitPiece& placed, const StartFit& p,
                          const StartFit& q, bool freed, Witness& witness) const {
    if (Ordered(board, placed, p, q, freed, witness)) return true;
    return &p != &q && Ordered(board, placed, q, p, freed, witness);
}

bool HandSolver::Ordered(const BitBoard& board, const BitPiece& placed, const StartFit& first,
                         const StartFit& second, bool freed, Witness& witness) const {
    if (!freed && !first.fits) return false;
    // Whether the second piece fits on `board`: if not, only a placement of the first
    // that clears can make room for it. Known at once when nothing was cleared and it
    // did not fit at the start; otherwise learnt from the first placement that fails.
    enum { No, Yes, Unknown } secondFitsNow = !freed && !second.fits ? No : Unknown;
    // No placement of the first may clear either: nothing to try.
    auto hopeless = [&] { return secondFitsNow == No && !MayClear(board, *first.piece, g); };
    if (hopeless()) return false;
    Placements corners;
    FitPositions(board, *first.piece, g, corners);
    bool stop = false;
    const bool found = corners.ForEach([&](int row, int column) {
        BitBoard next = board;
        const bool cleared = PlaceSecond(next, placed, *first.piece, row, column, freed);
        if (!cleared && secondFitsNow == No) return false;
        Placements last;
        FitPositions(next, *second.piece, g, last);
        Corner& at = witness.corners[2];
        if (last.First(at.row, at.column)) {
            witness.pieces[1] = first.piece;
            witness.pieces[2] = second.piece;
            witness.corners[1] = {row, column};
            return true;
        }
        if (!cleared && secondFitsNow == Unknown) {
            secondFitsNow = FitsAnywhere(board, *second.piece, g) ? Yes : No;
            stop = hopeless();
        }
        return stop;
    });
    return found && !stop;
}

bool HandSolver::SolveOrder(const std::array<StartFit*, 3>& order,
                            std::array<Corner, 3>& out) const {
    StartFit& first = *order[0];
    if (!first.fits) return false;
    // The second piece, if it fits nowhere now, needs a first placement that clears.
    const Placements& corners = order[1]->fits ? first.corners : Freeing(first);
    return corners.ForEach([&](int row, int column) {
        BitBoard board = start;
        const bool freed = PlaceFirst(board, *first.piece, row, column);
        Witness witness;
        if (!Ordered(board, *first.piece, *order[1], *order[2], freed, witness)) return false;
        out = {Corner{row, column}, witness.corners[1], witness.corners[2]};
        return true;
    });
}

}  // namespace BlockModules::Scripts
