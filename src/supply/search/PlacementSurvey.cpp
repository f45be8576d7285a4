#include "supply/search/PlacementSurvey.h"

#include <algorithm>
#include <array>

namespace BlockModules::Scripts {
namespace {

template <class Visit>
void ForEachBit(const std::uint64_t* bits, std::size_t words, Visit&& visit) {
    for (std::size_t w = 0; w < words; ++w)
        for (std::uint64_t rest = bits[w]; rest != 0; rest &= rest - 1)
            visit(static_cast<int>(w * 64 + static_cast<std::size_t>(__builtin_ctzll(rest))));
}

}  // namespace

bool PlacementSurvey::Take(const BitGeometry& geometry, const BitBoard& start, bool startClean,
                           const std::vector<StartFit>& fits, std::size_t limit) {
    g = &geometry;
    pieces = &fits;
    count = fits.size();
    words = (count + 63) / 64;
    stepsAtStart = boardSteps;
    budget = limit;
    table.assign(count * count * words, 0);
    cores.resize(count);
    widest = tallest = most = 0;
    for (const StartFit& fit : fits) {
        widest = std::max(widest, fit.piece->WidestRow());
        tallest = std::max(tallest, fit.piece->TallestColumn());
        most = std::max(most, static_cast<int>(fit.piece->Cells().size()));
    }
    places.assign(count, 0);
    fitting.assign(words, 0);
    pendingAll.assign(words, 0);
    pendingFitting.assign(words, 0);
    all.assign(words, 0);
    fitStart.assign(words, 0);
    for (std::size_t p = 0; p < count; ++p) {
        all[p >> 6] |= Word{1} << (p & 63);
        if (fits[p].fits) fitStart[p >> 6] |= Word{1} << (p & 63);
    }
    // Every order starts with a piece that fits now; each of its placements is followed
    // by every placement of every piece that fits on what it leaves.
    for (std::size_t x = 0; x < count; ++x) {
        const StartFit& first = fits[x];
        if (!first.fits) continue;
        const bool over = first.corners.ForEach([&](int row, int column) {
            BitBoard board = start;
            bool cleared;
            if (startClean) {
                cleared = board.PlaceAndClear(*first.piece, row, column, geometry);
            } else {
                board.Place(*first.piece, row, column);
                cleared = board.ClearFull(geometry);
            }
            return !After(board, cleared, static_cast<int>(x), PlaceKey(x, row, column));
        });
        if (over) return false;
    }
    return true;
}

bool PlacementSurvey::After(const BitBoard& board, bool cleared, int first, std::size_t firstKey) {
    // Nothing cleared: only cells were added, so only pieces that fit at the start can fit.
    Fitting(board, cleared ? all.data() : fitStart.data(), fitting.data());
    const NearLines near = Near(board);
    bool over = false;
    ForEachBit(fitting.data(), words, [&](int second) {
        if (over) return;
        const BitPiece& piece = *(*pieces)[static_cast<std::size_t>(second)].piece;
        Word* known = Row(first, second);
        Placements corners;
        FitPositions(board, piece, *g, corners);
        // Where it might clear, looked for once needed: when it has more places than
        // listing them costs placements.
        Placements clearing;
        bool clearingKnown = near.none || corners.Count() <= kPlacesWorthFiltering;
        if (clearingKnown) clearing.rows.fill(near.none ? 0 : 0xFFFF);
        corners.ForEach([&](int row, int column) {
            // Without a clear the third piece must fit here already; with one, any may.
            Word anyAll = 0, anyFitting = 0;
            for (std::size_t w = 0; w < words; ++w) {
                anyAll |= pendingAll[w] = all[w] & ~known[w];
                anyFitting |= pendingFitting[w] = fitting[w] & ~known[w];
            }
            if (anyAll == 0) return true;  // every set with these two is known
            if (anyFitting == 0) {
                // Only a placement that clears can let one of the rest in.
                if (!clearingKnown) {
                    ClearingCorners(board, piece, *g, clearing, near.rows, near.columns,
                                    near.boxes);
                    clearingKnown = true;
                }
                if ((clearing.rows[static_cast<std::size_t>(row)] >> column & 1u) == 0)
                    return false;
            }
            if (boardSteps - stepsAtStart > budget) {
                over = true;
                return true;
            }
            BitBoard next = board;
            const bool clearedNow = next.PlaceAndClear(piece, row, column, *g);
            if (!clearedNow && anyFitting == 0) return false;
            // Two placements that clear nothing leave the same board in either order:
            // that board is followed from the pair's first placement in one order only.
            if (!cleared && !clearedNow &&
                PlaceKey(static_cast<std::size_t>(second), row, column) < firstKey)
                return false;
            const int cells = static_cast<int>(piece.Cells().size());
            ForEachBit(clearedNow ? pendingAll.data() : pendingFitting.data(), words,
                       [&](int third) {
                           const auto t = static_cast<std::size_t>(third);
                           const BitPiece& last = *(*pieces)[t].piece;
                           // The piece just placed covers at most one place of the third
                           // per pair of their cells; past that many, one is left.
                           if (places[t] > cells * static_cast<int>(last.Cells().size())) {
                               Mark(first, second, third);
                               return;
                           }
                           // A piece whose every place here holds a cell just covered
                           // cannot follow without a clear.
                           if (!clearedNow && Covers(piece, row, column, cores[t])) return;
                           if (FitsAnywhere(next, last, *g)) Mark(first, second, third);
                       });
            return false;
        });
    });
    return !over;
}

bool PlacementSurvey::Covers(const BitPiece& piece, int row, int column, const BitBoard& cells) {
    for (int r = 0; r < piece.Rows(); ++r)
        if ((cells.rows[static_cast<std::size_t>(row + r)] &
             static_cast<std::uint16_t>(piece.RowMask(r) << column)) != 0)
            return true;
    return false;
}

void PlacementSurvey::Fitting(const BitBoard& board, const Word* among, Word* out) {
    std::fill(out, out + words, Word{0});
    std::fill(places.begin(), places.end(), 0);
    ForEachBit(among, words, [&](int p) {
        const auto index = static_cast<std::size_t>(p);
        const BitPiece& piece = *(*pieces)[index].piece;
        Placements where;
        FitPositions(board, piece, *g, where);
        places[index] = where.Count();
        if (places[index] == 0) return;
        out[index >> 6] |= Word{1} << (p & 63);
        // The cells every place of the piece holds; few places are needed for any.
        BitBoard& core = cores[index];
        core.rows.fill(0xFFFF);
        int seen = 0;
        where.ForEach([&](int row, int column) {
            for (int r = 0; r < BitGeometry::kMaxSide; ++r) {
                const int k = r - row;
                const std::uint16_t cells =
                    k >= 0 && k < piece.Rows()
                        ? static_cast<std::uint16_t>(piece.RowMask(k) << column)
                        : std::uint16_t{0};
                core.rows[static_cast<std::size_t>(r)] &= cells;
            }
            return ++seen >= kMostCorePlaces;
        });
        if (seen >= kMostCorePlaces) core.rows.fill(0);
    });
}

PlacementSurvey::NearLines PlacementSurvey::Near(const BitBoard& board) const {
    NearLines near;
    std::array<int, BitGeometry::kMaxSide> columnEmpty{};
    for (int r = 0; r < g->rows; ++r) {
        const auto empty =
            static_cast<std::uint16_t>(~board.rows[static_cast<std::size_t>(r)] & g->fullRow);
        if (CountBits(empty) <= widest) near.rows = static_cast<std::uint16_t>(near.rows | 1u << r);
        for (unsigned bits = empty; bits != 0; bits &= bits - 1)
            ++columnEmpty[static_cast<std::size_t>(__builtin_ctz(bits))];
    }
    for (int c = 0; c < g->cols; ++c)
        if (columnEmpty[static_cast<std::size_t>(c)] <= tallest)
            near.columns = static_cast<std::uint16_t>(near.columns | 1u << c);
    for (int band = 0; band < g->bandCount; ++band)
        for (int b = 0; b < g->boxesPerBand; ++b) {
            const int index = band * g->boxesPerBand + b;
            if (index < BitGeometry::kMaxSide && EmptyInBox(board, *g, band, b) <= most)
                near.boxes = static_cast<std::uint16_t>(near.boxes | 1u << index);
        }
    // Boxes past the mask's bits are always looked at.
    const bool farBoxes = g->bandCount * g->boxesPerBand > BitGeometry::kMaxSide;
    near.none = near.rows == 0 && near.columns == 0 && near.boxes == 0 && !farBoxes;
    return near;
}

void PlacementSurvey::Mark(int a, int b, int c) {
    auto set = [&](int x, int y, int z) {
        Row(x, y)[static_cast<std::size_t>(z) >> 6] |= Word{1} << (z & 63);
    };
    set(a, b, c);
    set(b, a, c);
    set(a, c, b);
    set(c, a, b);
    set(b, c, a);
    set(c, b, a);
}

bool PlacementSurvey::AnyWith(int a, int b, const std::vector<int>& copies) const {
    const int copiesA = copies[static_cast<std::size_t>(a)];
    const int copiesB = copies[static_cast<std::size_t>(b)];
    if (a == b && copiesA < 2) return false;
    const Word* row = Row(a, b);
    // A third piece equal to one of the two needs one more copy of it.
    auto usable = [&](std::size_t w) {
        Word bits = row[w];
        auto drop = [&](int piece, bool short_) {
            if (short_ && static_cast<std::size_t>(piece) >> 6 == w)
                bits &= ~(Word{1} << (piece & 63));
        };
        drop(a, copiesA < (a == b ? 3 : 2));
        drop(b, copiesB < (a == b ? 3 : 2));
        return bits != 0;
    };
    for (std::size_t w = 0; w < words; ++w)
        if (usable(w)) return true;
    return false;
}

}  // namespace BlockModules::Scripts
