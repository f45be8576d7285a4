#include "supply/search/FastFittableSearch.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace BlockModules::Scripts {
namespace {

/// Selections the solver decides before the survey is taken; easy boards end far sooner.
constexpr int kSurveyAfter = 48;
/// Piece sets the survey may try (those holding a piece that fits at the start).
constexpr std::size_t kSurveyLimit = 1 << 15;
/// The survey is taken once the walk has decided this share of the sets it would try:
/// a walk that is about to succeed should not pay for all of them.
constexpr std::size_t kSurveyShare = 8;
/// The survey by placing follows every first placement: one that clears nothing by the
/// places of the pieces that fit now, about as many board steps (see boardSteps) as
/// there are first places; one that clears by every piece, which then fits nearly
/// anywhere, at about this many steps a piece. It is taken once the walk has decided a
/// quarter of that estimate in sets (one costs a few steps), before the survey set by
/// set, and given up past a multiple of it (with a floor and a ceiling).
constexpr std::size_t kStepsAfterClear = 6;
constexpr std::size_t kPlacingShare = 4;
constexpr std::size_t kPlacingBudget = 24;
constexpr std::size_t kLeastPlacingBudget = 16384;
/// Past this many steps, estimated or spent, a walk is the better bet.
constexpr std::size_t kMostPlacingSteps = 1 << 15;
/// Listing costs a few instructions per entry (positions times pieces), a position
/// passed a little more than one entry.
constexpr std::size_t kPassesPerListEntry = 4;

/// Position of the sorted triple a <= b <= c among all such triples.
std::size_t TripleIndex(int a, int b, int c) {
    if (a > b) std::swap(a, b);
    if (b > c) std::swap(b, c);
    if (a > b) std::swap(a, b);
    const auto ua = static_cast<std::size_t>(a), ub = static_cast<std::size_t>(b),
               uc = static_cast<std::size_t>(c);
    return uc * (uc + 1) * (uc + 2) / 6 + ub * (ub + 1) / 2 + ua;
}

}  // namespace

HandResult FastFittableSearch::FindHand(const Matrix& board,
                                        const std::vector<SearchCandidate>& candidates,
                                        int boxSize) {
    if (candidates.size() < 3) return {};
    BitBoard start;
    if (!BitBoard::FromMatrix(board, start)) return reference.FindHand(board, candidates, boxSize);
    Begin(board, start, boxSize, candidates.size());
    std::array<int, 3> selection{};
    switch (FindSelection(candidates, selection)) {
        case Walk::Found:
            return Solutions(selection);
        case Walk::None:
            return {};
        case Walk::Unsupported:
            break;
    }
    return reference.FindHand(board, candidates, boxSize);
}

void FastFittableSearch::Begin(const Matrix& board, const BitBoard& start, int boxSize,
                               std::size_t count) {
    if (++search >= (1u << 31)) {
        search = 1;
        std::fill(memo.begin(), memo.end(), 0u);
        std::fill(localSearch.begin(), localSearch.end(), 0u);
    }
    if (geometry.rows != board.Rows() || geometry.cols != board.Cols() ||
        geometry.boxSize != boxSize)
        geometry = BitGeometry(board.Rows(), board.Cols(), boxSize);
    solver.Reset(geometry, start);
    startBoard = start;
    startClean = !start.FindFull(geometry).Any();
    decidedByPlacing = placementsTried = false;
    localAt.assign(count, kUnknown);
    locals.clear();
    decided = 0;
    witness = {};
    distinctAfter.Clear();
    allIdentified = false;
    passed = 0;
    surveyDueAt = kSurveyAfter;
    survey = SurveyState::NotYet;
}

// Selections are visited in the reference's lexicographic order, minus those that
// cannot be the first solvable one: if positions i1 < i2 hold the same piece, every
// selection starting at i2 repeats one starting at i1 with the same pieces, so a piece
// is tried first only at its first position; the same holds for the second and third
// picks after a fixed earlier pick.
FastFittableSearch::Walk FastFittableSearch::FindSelection(
    const std::vector<SearchCandidate>& candidates, std::array<int, 3>& out) {
    const int n = static_cast<int>(candidates.size());
    const std::uint32_t firstMark = NextMark();
    for (int i = 0; i + 2 < n; ++i) {
        const int a = LocalId(candidates, i);
        if (a == kUnsupported) return Walk::Unsupported;
        if (firstSeen[static_cast<std::size_t>(a)] == firstMark) continue;
        firstSeen[static_cast<std::size_t>(a)] = firstMark;
        if (survey == SurveyState::Done && !inSolvable[static_cast<std::size_t>(a)]) continue;
        const std::uint32_t secondMark = NextMark();
        for (int j = i + 1; j + 1 < n; ++j) {
            const int b = LocalId(candidates, j);
            if (b == kUnsupported) return Walk::Unsupported;
            if (secondSeen[static_cast<std::size_t>(b)] == secondMark) continue;
            secondSeen[static_cast<std::size_t>(b)] = secondMark;
            if (survey == SurveyState::Done &&
                !pairSolvable[static_cast<std::size_t>(a) * locals.size() +
                              static_cast<std::size_t>(b)])
                continue;
            // The third pick: the pieces after j at their first positions after j. Once
            // every position is known and the walk has passed about as many positions as
            // listing them costs, it reads them from lists.
            if (distinctAfter.Empty() && allIdentified &&
                passed * kPassesPerListEntry > localAt.size() * locals.size() &&
                localAt.size() <= UINT16_MAX)
                distinctAfter.Build(localAt);
            Third step = Third::Next;
            if (!distinctAfter.Empty()) {
                for (const std::uint16_t k : distinctAfter.After(j)) {
                    step = TryThird(candidates, a, b, localAt[k]);
                    if (step == Third::Found) out = {i, j, k};
                    if (step != Third::Next) break;
                }
            } else {
                const std::uint32_t thirdMark = NextMark();
                for (int k = j + 1; k < n && step == Third::Next; ++k) {
                    ++passed;
                    const int c = LocalId(candidates, k);
                    if (c == kUnsupported) return Walk::Unsupported;
                    if (thirdSeen[static_cast<std::size_t>(c)] == thirdMark) continue;
                    thirdSeen[static_cast<std::size_t>(c)] = thirdMark;
                    step = TryThird(candidates, a, b, c);
                    if (step == Third::Found) out = {i, j, k};
                }
            }
            switch (step) {
                case Third::Found:
                    return Walk::Found;
                case Third::NoneAtAll:
                    return Walk::None;
                case Third::Unsupported:
                    return Walk::Unsupported;
                case Third::Next:
                case Third::NextPair:
                    break;
            }
        }
    }
    return Walk::None;
}

FastFittableSearch::Third FastFittableSearch::TryThird(
    const std::vector<SearchCandidate>& candidates, int a, int b, int c) {
    if (Solvable(a, b, c)) return Third::Found;
    if (survey != SurveyState::NotYet || decided < surveyDueAt) return Third::Next;
    if (!TakeSurvey(candidates)) return Third::Unsupported;
    if (survey == SurveyState::Done &&
        std::find(inSolvable.begin(), inSolvable.end(), 1) == inSolvable.end())
        return Third::NoneAtAll;
    if (survey != SurveyState::Done) return Third::Next;
    if (!pairSolvable[static_cast<std::size_t>(a) * locals.size() + static_cast<std::size_t>(b)])
        return Third::NextPair;
    return Third::Next;
}

/// Lists every solvable piece set the candidates can form. False when a candidate's
/// piece is unsupported. Two ways, each taken once the walk has spent about what it
/// would cost, and put off (the walk asks again) until then:
/// - by placing (PlacementSurvey): every set at once, at a cost that grows with the
///   square of the places the pieces that fit at the start have between them; cheap on
///   crowded boards, given up past a few times its estimate;
/// - set by set, the sets holding a piece that fits at the start; declined when there are
///   too many of them, as on open boards, where the walk ends soon anyway.
bool FastFittableSearch::TakeSurvey(const std::vector<SearchCandidate>& candidates) {
    for (int p = 0; p < static_cast<int>(candidates.size()); ++p)
        if (LocalId(candidates, p) == kUnsupported) return false;
    allIdentified = true;
    const std::size_t count = locals.size();
    std::size_t fitting = 0, firstPlaces = 0, clearingPlaces = 0;
    for (StartFit& fit : locals) {
        if (!fit.fits) continue;
        ++fitting;
        firstPlaces += static_cast<std::size_t>(fit.corners.Count());
        if (!placementsTried)
            clearingPlaces += static_cast<std::size_t>(solver.Freeing(fit).Count());
    }
    copies.assign(count, 0);
    for (int local : localAt) ++copies[static_cast<std::size_t>(local)];
    const auto walked = static_cast<std::size_t>(decided);
    // Placing is taken once the walk has decided a share of the steps it is estimated
    // to cost.
    const std::size_t estimate =
        (firstPlaces - clearingPlaces) * firstPlaces + clearingPlaces * count * kStepsAfterClear;
    const std::size_t placingDue = std::max<std::size_t>(kSurveyAfter, estimate / kPlacingShare);
    // One that would run past the ceiling is not begun.
    if (estimate > kMostPlacingSteps) placementsTried = true;
    if (!placementsTried && walked >= placingDue) {
        placementsTried = true;
        if (SurveyByPlacing(
                std::min(kPlacingBudget * estimate + kLeastPlacingBudget, kMostPlacingSteps)))
            return true;
    }
    std::size_t due = SIZE_MAX;
    if (!placementsTried) due = placingDue;
    const std::size_t sets = fitting * count * (count + 1) / 2;
    if (sets <= kSurveyLimit) {
        // Set by set costs a few steps a set, mostly more than placing.
        const std::size_t setsDue =
            placementsTried ? sets / kSurveyShare : std::max(sets / kSurveyShare, placingDue);
        if (walked >= setsDue) {
            SurveySetBySet();
            return true;
        }
        due = std::min(due, setsDue);
    }
    if (due == SIZE_MAX)
        survey = SurveyState::Declined;
    else
        surveyDueAt = static_cast<int>(std::min<std::size_t>(due, INT_MAX));  // ask again then
    return true;
}

bool FastFittableSearch::SurveyByPlacing(std::size_t budget) {
    if (!placements.Take(geometry, startBoard, startClean, locals, budget)) return false;
    decidedByPlacing = true;
    const std::size_t count = locals.size();
    inSolvable.assign(count, 0);
    pairSolvable.assign(count * count, 0);
    for (std::size_t a = 0; a < count; ++a)
        for (std::size_t b = 0; b < count; ++b) {
            const bool solvable =
                placements.AnyWith(static_cast<int>(a), static_cast<int>(b), copies);
            pairSolvable[a * count + b] = solvable;
            inSolvable[a] |= solvable;
        }
    survey = SurveyState::Done;
    return true;
}

void FastFittableSearch::SurveySetBySet() {
    const std::size_t count = locals.size();
    inSolvable.assign(count, 0);
    pairSolvable.assign(count * count, 0);
    // A set whose three pairs are all known to be in solvable sets already can add
    // nothing to what the walk is told, so it is left for the walk to decide if it
    // gets there: on boards where many sets are solvable, most are skipped.
    const int d = static_cast<int>(count);
    auto known = [&](int x, int y) {
        return pairSolvable[static_cast<std::size_t>(x) * count + static_cast<std::size_t>(y)] != 0;
    };
    for (int a = 0; a < d; ++a) {
        if (!locals[static_cast<std::size_t>(a)].fits) continue;
        for (int b = 0; b < d; ++b)
            for (int c = b; c < d; ++c)
                if (!(known(a, b) && known(a, c) && known(b, c)) && Realisable(a, b, c) &&
                    Solvable(a, b, c))
                    MarkSolvable(a, b, c);
    }
    survey = SurveyState::Done;
}

bool FastFittableSearch::Realisable(int a, int b, int c) const {
    auto need = [&](int x) { return (x == a) + (x == b) + (x == c); };
    return copies[static_cast<std::size_t>(a)] >= need(a) &&
           copies[static_cast<std::size_t>(b)] >= need(b) &&
           copies[static_cast<std::size_t>(c)] >= need(c);
}

void FastFittableSearch::MarkSolvable(int a, int b, int c) {
    const std::size_t d = locals.size();
    const std::size_t ids[3] = {static_cast<std::size_t>(a), static_cast<std::size_t>(b),
                                static_cast<std::size_t>(c)};
    for (std::size_t x : ids) {
        inSolvable[x] = 1;
        for (std::size_t y : ids) pairSolvable[x * d + y] = 1;
    }
}

int FastFittableSearch::Identify(const std::vector<SearchCandidate>& candidates, int position) {
    int& local = localAt[static_cast<std::size_t>(position)];
    const int id = library.Identify(candidates[static_cast<std::size_t>(position)]);
    if (!library.Piece(id).Usable()) return local = kUnsupported;
    if (id >= static_cast<int>(localSearch.size())) {
        localSearch.resize(static_cast<std::size_t>(id) + 1, 0u);
        localOfPiece.resize(static_cast<std::size_t>(id) + 1, 0);
    }
    if (localSearch[static_cast<std::size_t>(id)] != search) {
        localSearch[static_cast<std::size_t>(id)] = search;
        localOfPiece[static_cast<std::size_t>(id)] = AddLocal(id);
    }
    return local = localOfPiece[static_cast<std::size_t>(id)];
}

int FastFittableSearch::AddLocal(int pieceId) {
    const int local = static_cast<int>(locals.size());
    locals.push_back(solver.Prepare(library.Piece(pieceId)));
    locals.back().local = local;
    const std::size_t count = locals.size();
    if (firstSeen.size() < count) {
        firstSeen.resize(count, 0u);
        secondSeen.resize(count, 0u);
        thirdSeen.resize(count, 0u);
    }
    const std::size_t triples = TripleIndex(local, local, local) + 1;
    if (memo.size() < triples) memo.resize(triples, 0u);
    return local;
}

bool FastFittableSearch::Solvable(int a, int b, int c) {
    std::uint32_t& entry = memo[TripleIndex(a, b, c)];
    if (entry >> 1 == search) return (entry & 1u) != 0;
    if (decidedByPlacing) return placements.Solvable(a, b, c);
    ++decided;
    const bool solvable =
        solver.Solvable(&locals[static_cast<std::size_t>(a)], &locals[static_cast<std::size_t>(b)],
                        &locals[static_cast<std::size_t>(c)], witness);
    entry = search << 1 | (solvable ? 1u : 0u);
    return solvable;
}

HandResult FastFittableSearch::Solutions(const std::array<int, 3>& selection) {
    HandResult result;
    result.found = true;
    result.selection = selection;
    std::array<StartFit*, 3> hand{};
    for (std::size_t p = 0; p < 3; ++p)
        hand[p] =
            &locals[static_cast<std::size_t>(localAt[static_cast<std::size_t>(selection[p])])];
    // Orders that place the same pieces in the same sequence (a hand holding one piece
    // twice) are solved once; the order that proved the hand solvable is not solved again.
    using Sequence = std::array<StartFit*, 3>;
    auto same = [](const Sequence& x, const Sequence& y) {
        return x[0] == y[0] && x[1] == y[1] && x[2] == y[2];
    };
    std::array<Sequence, kHandOrders.size()> sequences{};
    std::array<int, kHandOrders.size()> solvedAs{};  // entry in result.orders, or -1
    for (std::size_t o = 0; o < kHandOrders.size(); ++o) {
        const auto& order = kHandOrders[o];
        Sequence& sequence = sequences[o];
        for (std::size_t level = 0; level < 3; ++level)
            sequence[level] = hand[static_cast<std::size_t>(order[level])];
        solvedAs[o] = -1;
        std::size_t earlier = 0;
        while (earlier < o && !same(sequences[earlier], sequence)) ++earlier;
        if (earlier < o) {
            const int entry = solvedAs[earlier];
            if (entry < 0) continue;
            solvedAs[o] = result.orderCount;
            result.AddOrder(static_cast<int>(o),
                            result.orders[static_cast<std::size_t>(entry)].coordinates);
            continue;
        }
        std::array<Corner, 3> corners;
        const bool proved = witness.pieces[0] == sequence[0]->piece &&
                            witness.pieces[1] == sequence[1]->piece &&
                            witness.pieces[2] == sequence[2]->piece;
        if (proved)
            corners = witness.corners;
        else if (!solver.SolveOrder(sequence, corners))
            continue;
        solvedAs[o] = result.orderCount;
        result.AddOrder(static_cast<int>(o), {{{corners[0].column, corners[0].row},
                                               {corners[1].column, corners[1].row},
                                               {corners[2].column, corners[2].row}}});
    }
    return result;
}

std::uint32_t FastFittableSearch::NextMark() {
    if (++mark == 0) {
        std::fill(firstSeen.begin(), firstSeen.end(), 0u);
        std::fill(secondSeen.begin(), secondSeen.end(), 0u);
        std::fill(thirdSeen.begin(), thirdSeen.end(), 0u);
        mark = 1;
    }
    return mark;
}

}  // namespace BlockModules::Scripts
