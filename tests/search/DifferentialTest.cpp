// The fast search against the reference on thousands of corpus boards: every answer
// (found, selection, each order's solution) must be identical.
#include <gtest/gtest.h>

#include "../../bench/support/Corpus.h"
#include "../../bench/support/SearchCompare.h"
#include "QuietLog.h"
#include "supply/search/DebugTools.h"
#include "supply/search/FastFittableSearch.h"
#include "supply/search/ReferenceFittableSearch.h"

namespace BlockModules::Scripts::Corpus {
namespace {

/// A few shapes, so that the reference can refute every selection of a crowded board
/// with rotations or duplicates on within the time of a unit test.
std::vector<Matrix> SmallCatalogue(const Catalogues& c) {
    return {c.standard[0], c.standard[1], c.standard[11],
            c.advanced[24]};  // single, 2-bar, corner, diagonal
}

enum class Shapes { Standard, Advanced, Mixed, Small };

struct Slice {
    BoardClass cls;
    BoardMode mode;
    Shapes shapes;
    DealOptions options;
    int boards;
};

std::vector<Matrix> ShapesOf(const Catalogues& c, Shapes s) {
    switch (s) {
        case Shapes::Standard:
            return Catalogue(c, CatalogueKind::Standard);
        case Shapes::Advanced:
            return Catalogue(c, CatalogueKind::Advanced);
        case Shapes::Mixed:
            return Catalogue(c, CatalogueKind::Mixed);
        case Shapes::Small:
            return SmallCatalogue(c);
    }
    return {};
}

constexpr DealOptions kPlain{false, false};
constexpr BoardMode k6{6, 3}, k8{8, 4}, k9{9, 3}, k12by3{12, 3}, k12by4{12, 4};

std::vector<Slice> Slices() {
    std::vector<Slice> slices;
    // Open and random boards: every mode, catalogue and option set.
    for (BoardClass cls : {BoardClass::Empty, BoardClass::Fill30, BoardClass::Fill50,
                           BoardClass::Fill70, BoardClass::Played, BoardClass::Late}) {
        for (DealOptions o : kDealOptions) {
            slices.push_back({cls, k9, Shapes::Standard, o, 180});
            slices.push_back({cls, k9, Shapes::Advanced, o, 40});
            slices.push_back({cls, k12by3, Shapes::Mixed, o, 60});
            slices.push_back({cls, k12by4, Shapes::Mixed, o, 60});
            slices.push_back({cls, k6, Shapes::Standard, o, 50});
            slices.push_back({cls, k8, Shapes::Standard, o, 50});
        }
    }
    // Crowded boards: the reference tries every selection where no hand fits, so the
    // full catalogues go without rotations and duplicates, the small one with them. The
    // 12x12 ones cost the reference most; fittable_compare covers them in bulk.
    for (BoardMode m : {k6, k8, k9, k12by3, k12by4}) {
        const bool large = m.size == 12;
        slices.push_back({BoardClass::Crowded, m, large ? Shapes::Mixed : Shapes::Standard, kPlain,
                          large ? 2 : 4});
        for (DealOptions o : kDealOptions)
            slices.push_back({BoardClass::Crowded, m, Shapes::Small, o, large ? 10 : 25});
    }
    return slices;
}

/// Selections the reference tries before it stops: the rank of the found selection among
/// all 3-selections in lexicographic order, plus one; every selection when none is found.
double SelectionsTried(const HandResult& r, int n) {
    auto pairsFrom = [n](int p) { return static_cast<double>(n - 1 - p) * (n - 2 - p) / 2; };
    if (!r.found) return static_cast<double>(n) * (n - 1) * (n - 2) / 6;
    const auto [i, j, k] = r.selection;
    double rank = 0;
    for (int p = 0; p < i; ++p) rank += pairsFrom(p);
    for (int p = i + 1; p < j; ++p) rank += n - 1 - p;
    return rank + (k - j - 1) + 1;
}

/// Past this many selections the reference takes seconds per board under the sanitizers;
/// such boards are left to fittable_compare, except in the crowded slices, which are sized
/// so that the reference can try every selection.
constexpr double kMaxSelections = 1500;

std::string Describe(const Slice& s) {
    static constexpr const char* kShapeNames[] = {"standard", "advanced", "mixed", "small"};
    return std::string(ClassName(s.cls)) + " " + ModeName(s.mode) + " " +
           kShapeNames[static_cast<int>(s.shapes)] + " " + OptionsName(s.options);
}

TEST(DifferentialTest, FastSearchGivesTheReferenceAnswerOnTheCorpus) {
    searchtest::QuietLog quiet;
    Catalogues catalogues;
    std::string error;
    ASSERT_TRUE(LoadCatalogues(DefaultContentDir(), catalogues, error)) << error;
    ReferenceFittableSearch reference;
    FastFittableSearch fast;  // one instance throughout, as the game keeps it
    int compared = 0, deep = 0, failures = 0;
    for (const Slice& slice : Slices()) {
        const auto shapes = ShapesOf(catalogues, slice.shapes);
        for (int b = 0; b < slice.boards && failures < 5; ++b) {
            const std::uint64_t seed = 17 + static_cast<std::uint64_t>(b);
            const Matrix board = MakeBoard(slice.cls, slice.mode, shapes, seed);
            const auto candidates = ShuffledCandidates(
                shapes, slice.options.spawnRotation, slice.options.spawnDuplicates, seed * 31 + 7);
            const HandResult actual = fast.FindHand(board, candidates, slice.mode.boxSize);
            if (slice.cls != BoardClass::Crowded &&
                SelectionsTried(actual, static_cast<int>(candidates.size())) > kMaxSelections) {
                ++deep;
                continue;
            }
            ++compared;
            const std::string diff = DescribeDifference(
                reference.FindHand(board, candidates, slice.mode.boxSize), actual);
            if (diff.empty()) continue;
            ++failures;
            ADD_FAILURE() << Describe(slice) << " seed " << seed << ": " << diff << "board:\n"
                          << DebugTools::GridString(board);
        }
    }
    EXPECT_GE(compared, 10000);
    // Deep boards are rare in the corpus; many would mean the comparison misses a class.
    EXPECT_LT(deep, compared / 50);
    RecordProperty("compared", compared);
    RecordProperty("deep", deep);
}

}  // namespace
}  // namespace BlockModules::Scripts::Corpus
