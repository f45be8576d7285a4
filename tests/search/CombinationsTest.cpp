/*
 * Checks that Utils::GetPermutations yields the k-element selections of a list as ascending
 * positions in lexicographic order, one at a time. The tests either drain the cursor through All
 * or step it by hand, and each reads Indices() only after Next() has returned true. Element values
 * play no part in the results.
 */
#include <gtest/gtest.h>

#include <limits>

#include "supply/search/Utils.h"

namespace BlockModules::Scripts {
namespace {

using Selections = std::vector<std::vector<int>>;

// Stores every selection, n choose k of them, so it suits short lists only.
template <class List>
Selections All(const List& list, int k) {
    Selections out;
    auto selections = Utils::GetPermutations(list, k);
    while (selections.Next()) {
        const auto picked = selections.Indices();
        // Copies the indices out before the cursor moves on, so a stored selection doesn't depend
        // on what Indices() refers to later.
        out.emplace_back(picked.begin(), picked.end());
    }
    return out;
}

TEST(GetPermutationsTest, ThreeOfFiveInLexicographicOrder) {
    const std::vector<char> items{'a', 'b', 'c', 'd', 'e'};
    // The last index moves fastest: after {0, 1, 4} it has no room left, so the middle one steps
    // to 2 and the last restarts just past it, at 3.
    EXPECT_EQ(All(items, 3), (Selections{{0, 1, 2},
                                         {0, 1, 3},
                                         {0, 1, 4},
                                         {0, 2, 3},
                                         {0, 2, 4},
                                         {0, 3, 4},
                                         {1, 2, 3},
                                         {1, 2, 4},
                                         {1, 3, 4},
                                         {2, 3, 4}}));
}

TEST(GetPermutationsTest, EdgeSizes) {
    const std::vector<int> two{7, 8};
    EXPECT_EQ(All(two, 0), (Selections{{}}));  // one empty selection
    EXPECT_EQ(All(two, 3), Selections{});      // shorter than k: none
    EXPECT_EQ(All(two, 2), (Selections{{0, 1}}));
    EXPECT_EQ(All(std::vector<int>{}, 1), Selections{});
    EXPECT_EQ(All(two, -1), Selections{});
}

/// A list too long to enumerate, which counts how it is used.
struct HugeList {
    mutable int sizeCalls = 0;
    std::size_t size() const {
        ++sizeCalls;
        // About 1.6e27 triples, so building the selections up front could never finish.
        return static_cast<std::size_t>(std::numeric_limits<int>::max());
    }
};

TEST(GetPermutationsTest, EnumeratesLazily) {
    HugeList list;
    auto selections = Utils::GetPermutations(list, 3);
    Selections first;
    for (int i = 0; i < 3 && selections.Next(); ++i) {
        const auto picked = selections.Indices();
        first.emplace_back(picked.begin(), picked.end());
    }
    EXPECT_EQ(first, (Selections{{0, 1, 2}, {0, 1, 3}, {0, 1, 4}}));
    // Only the length was read; nothing was copied or precomputed per selection.
    EXPECT_EQ(list.sizeCalls, 1);
}

}  // namespace
}  // namespace BlockModules::Scripts
