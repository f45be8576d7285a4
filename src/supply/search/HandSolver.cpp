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

/// Most cells of the piece inside one square of `side` cells, wherever the square lies.
int MostInOneBox(const BitPiece& piece, int side) {
    const int cells = static_cast<int>(piece.Cells().size());
    if (side <= 0) return 0;
    if (piece.Rows() <= side && piece.Cols() <= side) return cells;
    int most = 0;
    for (int top = 1 - side; top < piece.Rows(); ++top)
        for (int left = 1 - side; left < piece.Cols(); ++left) {
            int inside = 0;
            for (const BitPiece::Cell cell : piece.Cells())
                inside += cell.row >= top && cell.row < top + side && cell.column >= left &&
                          cell.column < left + side;
            most = std::max(most, inside);
        }
    return most;
}

}  // namespace

void HandSolver::Reset(const BitGeometry& geometry, const BitBoard& startBoard) {
    g = geometry;
    start = startBoard;
    MeasureRoom();
    // A full row, column or box is one with no room.
    startClean = fewestRowEmpty > 0 && fewestColumnEmpty > 0 && fewestBoxRoom > 0;
    nearKnown = false;  // surveyed on first need: open boards rarely ask
    startLinesKnown = false;
    roomTests = roomRefused = 0;
    pairBoards.clear();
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
    lineEmpty.fill(0xFF);
    lineBoundsUsable = g.bandCount * g.boxesPerBand <= BitGeometry::kMaxSide;
    std::array<int, BitGeometry::kMaxSide> filled{};    // per column
    std::array<int, BitGeometry::kMaxSide> boxEmpty{};  // per box of the current band
    for (int r = 0; r < g.rows; ++r) {
        const std::uint16_t bits = start.rows[static_cast<std::size_t>(r)];
        const int rowEmpty = g.cols - CountBits(bits);
        fewestRowEmpty = std::min(fewestRowEmpty, rowEmpty);
        lineEmpty[static_cast<std::size_t>(r)] = static_cast<std::uint8_t>(rowEmpty);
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
            const int line = kBoxLines + band * g.boxesPerBand + b;
            if (lineBoundsUsable && line < kLineSlots)
                lineEmpty[static_cast<std::size_t>(line)] =
                    static_cast<std::uint8_t>(boxEmpty[static_cast<std::size_t>(b)]);
            boxEmpty[static_cast<std::size_t>(b)] = 0;
        }
    }
    for (int c = 0; c < g.cols; ++c) {
        const int columnEmpty = g.rows - filled[static_cast<std::size_t>(c)];
        fewestColumnEmpty = std::min(fewestColumnEmpty, columnEmpty);
        lineEmpty[static_cast<std::size_t>(kColumnLines + c)] =
            static_cast<std::uint8_t>(columnEmpty);
    }
}

const LineReach& HandSolver::Reach(StartFit& fit) const {
    if (fit.reachKnown) return fit.reach;
    fit.reachKnown = true;
    LineReach& reach = fit.reach;
    const BitPiece& piece = *fit.piece;
    std::array<std::uint8_t, BitGeometry::kMaxSide> rowCells{}, columnCells{};
    for (const BitPiece::Cell cell : piece.Cells()) {
        ++rowCells[cell.row];
        ++columnCells[cell.column];
    }
    reach.anywhere = {static_cast<std::uint8_t>(piece.WidestRow()),
                      static_cast<std::uint8_t>(piece.TallestColumn()),
                      static_cast<std::uint8_t>(MostInOneBox(piece, g.boxSize))};
    std::uint16_t cornerColumns = 0;
    for (int r = 0; r < g.rows; ++r) {
        const std::uint16_t corners = fit.corners.rows[static_cast<std::size_t>(r)];
        if (corners == 0) continue;
        cornerColumns = static_cast<std::uint16_t>(cornerColumns | corners);
        for (int i = 0; i < piece.Rows(); ++i) {
            std::uint8_t& most = reach.most[static_cast<std::size_t>(r + i)];
            most = std::max(most, rowCells[static_cast<std::size_t>(i)]);
        }
        if (g.bandCount == 0 || !lineBoundsUsable) continue;
        for (unsigned bits = corners; bits != 0; bits &= bits - 1) {
            const int c = __builtin_ctz(bits);
            std::array<std::uint8_t, BitGeometry::kMaxSide> inBox{};
            for (const BitPiece::Cell cell : piece.Cells()) {
                const int band = g.bandOfRow[static_cast<std::size_t>(r + cell.row)];
                const int box = g.boxOfColumn[static_cast<std::size_t>(c + cell.column)];
                if (band >= 0 && box >= 0)
                    ++inBox[static_cast<std::size_t>(band * g.boxesPerBand + box)];
            }
            for (std::size_t b = 0; b < inBox.size(); ++b) {
                std::uint8_t& most = reach.most[kBoxLines + b];
                most = std::max(most, inBox[b]);
            }
        }
    }
    for (unsigned bits = cornerColumns; bits != 0; bits &= bits - 1) {
        const int c = __builtin_ctz(bits);
        for (int j = 0; j < piece.Cols(); ++j) {
            std::uint8_t& most = reach.most[static_cast<std::size_t>(kColumnLines + c + j)];
            most = std::max(most, columnCells[static_cast<std::size_t>(j)]);
        }
    }
    for (std::size_t line = 0; line < reach.most.size(); ++line)
        if (lineEmpty[line] <= reach.most[line]) reach.mayClearAlone = true;
    return reach;
}

BitBoard HandSolver::Relaxed(StartFit& p, StartFit* q) const {
    const LineReach& rp = Reach(p);
    const LineReach* rq = q != nullptr ? &Reach(*q) : nullptr;
    // A line is completed only when every cell empty at the start has been filled by
    // one of the placements. The first lies on the start board, and so does the second
    // unless the first cleared something; after a clear a piece may lie anywhere.
    auto mayComplete = [&](std::size_t line, std::size_t kind) {
        const int empty = lineEmpty[line], mp = rp.most[line];
        if (rq == nullptr) return empty <= mp;
        const int mq = rq->most[line];
        return empty <= mp + mq || (rp.mayClearAlone && empty <= mp + rq->anywhere[kind]) ||
               (rq->mayClearAlone && empty <= mq + rp.anywhere[kind]);
    };
    std::uint16_t columns = 0;
    for (int c = 0; c < g.cols; ++c)
        if (mayComplete(static_cast<std::size_t>(kColumnLines + c), 1))
            columns = static_cast<std::uint16_t>(columns | 1u << c);
    std::array<std::uint16_t, BitGeometry::kMaxSide> bandBoxes{};
    for (int band = 0; band < g.bandCount; ++band)
        for (int b = 0; b < g.boxesPerBand; ++b)
            if (mayComplete(static_cast<std::size_t>(kBoxLines + band * g.boxesPerBand + b), 2))
                bandBoxes[static_cast<std::size_t>(band)] |=
                    g.boxColumns[static_cast<std::size_t>(b)];
    BitBoard out = start;
    for (int r = 0; r < g.rows; ++r) {
        auto& bits = out.rows[static_cast<std::size_t>(r)];
        if (mayComplete(static_cast<std::size_t>(r), 0)) {
            bits = 0;
            continue;
        }
        const int band = g.bandOfRow[static_cast<std::size_t>(r)];
        const std::uint16_t boxes = band >= 0 ? bandBoxes[static_cast<std::size_t>(band)] : 0;
        bits = static_cast<std::uint16_t>(bits & ~(columns | boxes));
    }
    return out;
}

const BitBoard& HandSolver::Alone(StartFit& fit) const {
    if (!fit.aloneKnown) {
        fit.aloneKnown = true;
        fit.alone = Relaxed(fit, nullptr);
    }
    return fit.alone;
}

const std::vector<BitBoard>& HandSolver::FreedBoards(StartFit& fit) const {
    if (!fit.freedBoardsKnown) {
        fit.freedBoardsKnown = true;
        Freeing(fit).ForEach([&](int row, int column) {
            BitBoard board = start;
            PlaceFirst(board, *fit.piece, row, column);
            fit.freedBoards.push_back(board);
            return false;
        });
    }
    return fit.freedBoards;
}

FreedFits HandSolver::AfterFreeing(StartFit& first, const StartFit& second) const {
    const auto at = static_cast<std::size_t>(second.local);
    if (first.after.size() <= at) first.after.resize(at + 1);
    FreedFits& where = first.after[at];
    if (where.known) return where;
    where.known = true;
    const std::vector<BitBoard>& boards = FreedBoards(first);
    for (std::size_t i = 0; i < boards.size(); ++i) {
        const BitBoard& board = boards[i];
        if (!FitsAnywhere(board, *second.piece, g)) continue;
        const std::uint64_t bit = std::uint64_t{1} << std::min<std::size_t>(i, 63);
        where.fits |= bit;
        if (MayClear(board, *second.piece, g)) where.mayClear |= bit;
    }
    return where;
}

void HandSolver::ClearingAfter(const BitBoard& board, const BitPiece& placed, Corner at,
                               const StartFit& next, Placements& out, std::uint64_t lines) const {
    if (!next.clearingAtStartKnown) {
        next.clearingAtStartKnown = true;
        ClearingCorners(start, *next.piece, g, next.clearingAtStart);
    }
    std::uint16_t boxes = 0;
    for (int band = 0; band < g.bandCount; ++band) {
        if ((band + 1) * g.boxSize <= at.row || band * g.boxSize >= at.row + placed.Rows())
            continue;
        for (int b = 0; b < g.boxesPerBand; ++b)
            if ((b + 1) * g.boxSize > at.column && b * g.boxSize < at.column + placed.Cols())
                boxes = static_cast<std::uint16_t>(boxes | 1u << (band * g.boxesPerBand + b));
    }
    boxes = static_cast<std::uint16_t>(boxes & lines >> kBoxLines);
    const auto rows = static_cast<std::uint16_t>(((1u << placed.Rows()) - 1) << at.row & lines);
    const auto columns = static_cast<std::uint16_t>(((1u << placed.Cols()) - 1) << at.column &
                                                    lines >> kColumnLines);
    if ((rows | columns | boxes) == 0 && lineBoundsUsable) {
        out = next.clearingAtStart;
        return;
    }
    ClearingCorners(board, *next.piece, g, out, rows, columns, boxes);
    for (std::size_t r = 0; r < out.rows.size(); ++r) out.rows[r] |= next.clearingAtStart.rows[r];
}

template <class Visit>
bool HandSolver::ForEachPairBoard(StartFit& first, StartFit& second, const StartFit* last,
                                  Visit&& visit) const {
    // After a clear the second piece may lie anywhere it fits, and every such board
    // counts; but where `last` finds no room on the board the first left, only a
    // placement that clears again can give it some.
    for (const BitBoard& freed : FreedBoards(first)) {
        Placements corners;
        FitPositions(freed, *second.piece, g, corners);
        const bool room = last == nullptr || FitsAnywhere(freed, *last->piece, g);
        // Looking for clearing corners pays only where there are many to rule out.
        if (!room && corners.Count() > kFewCorners) {
            Placements clearing;
            ClearingCorners(freed, *second.piece, g, clearing);
            for (std::size_t r = 0; r < corners.rows.size(); ++r)
                corners.rows[r] &= clearing.rows[r];
        }
        if (corners.ForEach([&](int row, int column) {
                BitBoard next = freed;
                const bool cleared = next.PlaceAndClear(*second.piece, row, column, g);
                return (room || cleared) && visit(next);
            }))
            return true;
    }
    // Otherwise the second piece lies on the start board too and must clear itself.
    if (!second.fits) return false;
    // A line the first piece touches is one the second completes only if the two
    // together can fill the cells it has empty now.
    const LineReach &reachFirst = Reach(first), &reachSecond = Reach(second);
    std::uint64_t lines = lineBoundsUsable ? 0 : ~0ull;
    for (std::size_t line = 0; lineBoundsUsable && line < lineEmpty.size(); ++line) {
        const std::size_t kind = line < kColumnLines ? 0 : line < kBoxLines ? 1 : 2;
        if (lineEmpty[line] <= reachFirst.most[line] + reachSecond.anywhere[kind])
            lines |= std::uint64_t{1} << line;
    }
    return first.corners.ForEach([&](int row, int column) {
        if (first.freeing.rows[static_cast<std::size_t>(row)] >> column & 1u) return false;
        BitBoard board = start;
        board.Place(*first.piece, row, column);
        Placements corners, clearing;
        FitPositions(board, *second.piece, g, corners);
        ClearingAfter(board, *first.piece, {row, column}, second, clearing, lines);
        for (std::size_t r = 0; r < corners.rows.size(); ++r) corners.rows[r] &= clearing.rows[r];
        return corners.ForEach([&](int r, int c) {
            BitBoard next = board;
            return PlaceSecond(next, *first.piece, *second.piece, r, c, false) && visit(next);
        });
    });
}

ClearedPair& HandSolver::PairOf(StartFit& first, StartFit& second) const {
    const auto at = static_cast<std::size_t>(second.local);
    if (first.clearedWith.size() <= at) first.clearedWith.resize(at + 1);
    return first.clearedWith[at];
}

const ClearedPair& HandSolver::ClearedAfter(StartFit& first, StartFit& second) const {
    ClearedPair& pair = PairOf(first, second);
    if (pair.known) return pair;
    pair.known = true;
    ForEachPairBoard(first, second, nullptr, [&](const BitBoard& board) {
        if (pair.boards.size() == kMostClearedBoards) {
            pair.tooMany = true;
            return true;
        }
        pair.boards.push_back(board);
        return false;
    });
    if (pair.tooMany) pair.boards.clear();
    return pair;
}

const LineCovers& HandSolver::Covers(StartFit& fit) const {
    if (!fit.coversKnown) {
        fit.coversKnown = true;
        fit.covers.Build(startLines, start, *fit.piece, g);
    }
    return fit.covers;
}

const LineCovers& HandSolver::CoversAfter(StartFit& fit, std::uint64_t emptied) const {
    if (emptied == 0) return Covers(fit);
    for (const auto& [lines, covers] : fit.coversAfter)
        if (lines == emptied) return covers;
    fit.coversAfter.emplace_back(emptied, LineCovers{});
    LineCovers& covers = fit.coversAfter.back().second;
    covers.Build(startLines, StartLines::Emptied(start, g, emptied), *fit.piece, g);
    return covers;
}

// A line completed by the first placement has all its start-empty cells under that
// placement. One completed by the second has them under the two placements together,
// the first fitting the start board and the second fitting the board the first left,
// which holds at least the start board's cells outside the lines the first piece can
// complete by itself. A cell filled at the start is free for `last` only once a line
// through it has been completed. Lines full at the start go with the first placement:
// they count as completed, the second piece may lie in them, and a line crossing them
// that the first did not complete needs their cells in it filled again.
bool HandSolver::MayFitAfterPair(StartFit& x, StartFit& y, const StartFit& last) const {
    if (!startLinesKnown) {
        startLinesKnown = true;
        startLines = StartLines::Of(start, g);
    }
    if (!startLines.usable) return true;
    // Where the test rules out few sets (crowded boards, whose pairs' own boards are
    // few and cheap to list) it costs more than it saves, and is left off.
    if (roomTests >= kRoomTestsBeforeJudging && roomRefused * kRoomRefusedShare < roomTests)
        return true;
    ++roomTests;
    if (FitsAnywhere(PairRoom(x, y), *last.piece, g)) return true;
    ++roomRefused;
    return false;
}

PairBounds& HandSolver::Bounds(StartFit& x, StartFit& y) const {
    StartFit& low = x.local <= y.local ? x : y;
    const auto at = static_cast<std::size_t>(x.local <= y.local ? y.local : x.local);
    if (low.pairs.size() <= at) low.pairs.resize(at + 1);
    return low.pairs[at];
}

const BitBoard& HandSolver::RelaxedPair(StartFit& p, StartFit& q) const {
    PairBounds& bounds = Bounds(p, q);
    if (bounds.relaxed < 0) {
        bounds.relaxed = static_cast<int>(pairBoards.size());
        pairBoards.push_back(Relaxed(p, &q));  // the same for either order
    }
    return pairBoards[static_cast<std::size_t>(bounds.relaxed)];
}

const BitBoard& HandSolver::PairRoom(StartFit& x, StartFit& y) const {
    PairBounds& bounds = Bounds(x, y);
    if (bounds.room >= 0) return pairBoards[static_cast<std::size_t>(bounds.room)];
    const LineCovers &cx = Covers(x), &cy = Covers(y);
    const LineCovers& yAfterX = CoversAfter(y, cx.Alone() | startLines.full);
    const LineCovers& xAfterY = CoversAfter(x, cy.Alone() | startLines.full);
    std::uint64_t completable = startLines.full;
    for (std::uint64_t rest = startLines.present & ~startLines.full; rest != 0; rest &= rest - 1) {
        const int line = __builtin_ctzll(rest);
        const std::uint16_t refill = startLines.refill[static_cast<std::size_t>(line)];
        if (LineCovers::Complete(cx, yAfterX, line, refill) ||
            LineCovers::Complete(cy, xAfterY, line, refill))
            completable |= std::uint64_t{1} << line;
    }
    bounds.room = static_cast<int>(pairBoards.size());
    pairBoards.push_back(StartLines::Emptied(start, g, completable));
    return pairBoards.back();
}

bool HandSolver::FitsAfterPair(StartFit& first, StartFit& second, const StartFit& last) const {
    // A pair asked about the first time is searched for room for `last` alone, which
    // mostly ends at the first board; one asked about again lists its boards.
    if (ClearedPair& asked = PairOf(first, second);
        !asked.known && ++asked.asked <= kAskedBeforeListing) {
        std::size_t tried = 0;
        return ForEachPairBoard(first, second, &last, [&](const BitBoard& board) {
            return ++tried > kMostClearedBoards || FitsAnywhere(board, *last.piece, g);
        });
    }
    const ClearedPair& pair = ClearedAfter(first, second);
    if (pair.tooMany) return true;
    return std::any_of(pair.boards.begin(), pair.boards.end(),
                       [&](const BitBoard& board) { return FitsAnywhere(board, *last.piece, g); });
}

// Clears are the only way in for a piece that fits nowhere now, and what a cleared
// line gives back is at most the start board's cells in it: so such a piece must fit
// on the start board with every line emptied that the pieces before it might complete.
bool HandSolver::LinesMayMakeRoom(StartFit& a, StartFit& b, StartFit& c) const {
    if (!lineBoundsUsable) return true;
    std::array<StartFit*, 3> fitting{}, waiting{};
    int fits = 0, waits = 0;
    for (StartFit* fit : {&a, &b, &c}) (fit->fits ? fitting[fits++] : waiting[waits++]) = fit;
    if (waits == 0) return true;
    if (fits == 0) return false;
    if (fits == 2) {
        StartFit &x = *fitting[0], &y = *fitting[1], &w = *waiting[0];
        if (!FitsAnywhere(RelaxedPair(x, y), *w.piece, g)) return false;
        // Second only after a first placement that clears; else last, after the pair.
        if (AfterFreeing(x, w).fits != 0 || AfterFreeing(y, w).fits != 0) return true;
        if (!MayFitAfterPair(x, y, w)) return false;
        if (FitsAfterPair(x, y, w)) return true;
        // When neither clears by itself, the clear comes with whichever goes second, and
        // both orders leave the same boards.
        return &x != &y && (Freeing(x).Any() || Freeing(y).Any()) && FitsAfterPair(y, x, w);
    }
    // One piece fits: it goes first and must clear for the second. Unless the second
    // clears too, the third must fit on that same cleared board.
    StartFit& first = *fitting[0];
    auto then = [&](StartFit& second, StartFit& third) {
        if (!FitsAnywhere(Alone(first), *second.piece, g)) return false;
        const FreedFits next = AfterFreeing(first, second);
        if (next.fits == 0) return false;
        if ((next.fits & AfterFreeing(first, third).fits) == 0 &&
            (next.mayClear == 0 || !FitsAnywhere(RelaxedPair(first, second), *third.piece, g)))
            return false;
        if (!MayFitAfterPair(first, second, third)) return false;
        return FitsAfterPair(first, second, third);
    };
    return then(*waiting[0], *waiting[1]) ||
           (waiting[0] != waiting[1] && then(*waiting[1], *waiting[0]));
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
    if (!LinesMayMakeRoom(*a, *b, *c)) return false;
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
    // A piece tried first again and again reuses its first placements' boards.
    const std::vector<BitBoard>* freedBoards =
        ++first.firstUses > kFirstUsesBeforeKeeping ? &FreedBoards(first) : nullptr;
    std::size_t nextFreed = 0;
    return corners.ForEach([&](int row, int column) {
        BitBoard board = start;
        bool freed = false;
        if (freedBoards == nullptr) {
            freed = PlaceFirst(board, *first.piece, row, column);
        } else if (first.freeing.rows[static_cast<std::size_t>(row)] >> column & 1u) {
            board = (*freedBoards)[nextFreed++];
            freed = true;
        } else {
            board.Place(*first.piece, row, column);
        }
        if (!PairFits(board, *first.piece, {row, column}, p, q, freed, witness)) return false;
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
bool HandSolver::PairFits(const BitBoard& board, const BitPiece& placed, Corner at,
                          const StartFit& p, const StartFit& q, bool freed,
                          Witness& witness) const {
    if (Ordered(board, placed, at, p, q, freed, witness)) return true;
    return &p != &q && Ordered(board, placed, at, q, p, freed, witness);
}

bool HandSolver::Ordered(const BitBoard& board, const BitPiece& placed, Corner at,
                         const StartFit& first, const StartFit& second, bool freed,
                         Witness& witness) const {
    if (!freed && !first.fits) return false;
    // Whether the second piece fits on `board`: if not, only a placement of the first
    // that clears can make room for it. Known at once when nothing was cleared and it
    // did not fit at the start; otherwise learnt from the first placement that fails.
    enum { No, Yes, Unknown } secondFitsNow = !freed && !second.fits ? No : Unknown;
    // No placement of the first may clear either: nothing to try.
    auto hopeless = [&] { return secondFitsNow == No && !MayClear(board, *first.piece, g); };
    Placements corners;
    if (secondFitsNow == No && !freed && lineBoundsUsable) {
        // Only clearing placements can help: the corners that cannot clear are dropped
        // without placing. Cheap to work out while nothing was cleared.
        FitPositions(board, *first.piece, g, corners);
        Placements clearing;
        ClearingAfter(board, placed, at, first, clearing);
        unsigned any = 0;
        for (std::size_t r = 0; r < corners.rows.size(); ++r)
            any |= corners.rows[r] = static_cast<std::uint16_t>(corners.rows[r] & clearing.rows[r]);
        if (any == 0) return false;
    } else {
        if (hopeless()) return false;
        FitPositions(board, *first.piece, g, corners);
    }
    bool stop = false;
    const bool found = corners.ForEach([&](int row, int column) {
        BitBoard next = board;
        const bool cleared = PlaceSecond(next, placed, *first.piece, row, column, freed);
        if (!cleared && secondFitsNow == No) return false;
        Placements last;
        FitPositions(next, *second.piece, g, last);
        Corner& last3 = witness.corners[2];
        if (last.First(last3.row, last3.column)) {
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
        if (!Ordered(board, *first.piece, {row, column}, *order[1], *order[2], freed, witness))
            return false;
        out = {Corner{row, column}, witness.corners[1], witness.corners[2]};
        return true;
    });
}

}  // namespace BlockModules::Scripts
