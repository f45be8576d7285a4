// Google Benchmark cases for the hand search: the fast search on empty, half-full and
// crowded boards, and the reference on an empty board for scale.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "engine/core/Log.h"
#include "supply/search/FastFittableSearch.h"
#include "supply/search/ReferenceFittableSearch.h"
#include "support/Corpus.h"
#include "support/SearchCompare.h"

using namespace BlockModules::Scripts;
using namespace BlockModules::Scripts::Corpus;

namespace {

// The catalogues are loaded on the first call and shared by all later ones. A benchmark has no way
// to go on without shapes, so a failed load ends the process.
const Catalogues& Shapes() {
    static const Catalogues catalogues = [] {
        engine::Log::SetLevel(engine::LogLevel::Info);
        Catalogues c;
        std::string error;
        if (!LoadCatalogues(DefaultContentDir(), c, error)) std::abort();
        return c;
    }();
    return catalogues;
}

/// Boards at range(0): 9 or 12; range(1): 1 for rotations and duplicates on.
template <BoardClass kClass, class Search>
void FindHand(benchmark::State& state) {
    const BoardMode mode{static_cast<int>(state.range(0)), 3};
    const bool both = state.range(1) != 0;
    const auto shapes =
        Catalogue(Shapes(), mode.size >= 12 ? CatalogueKind::Mixed : CatalogueKind::Standard);
    // Boards and candidate lists are made ahead, from fixed seeds, so that the timed loop holds
    // only the search and every run sees the same 64 inputs.
    constexpr int kBoards = 64;
    std::vector<Matrix> boards;
    std::vector<std::vector<SearchCandidate>> lists;
    for (int b = 0; b < kBoards; ++b) {
        boards.push_back(MakeBoard(kClass, mode, shapes, 7000 + static_cast<std::uint64_t>(b)));
        lists.push_back(
            ShuffledCandidates(shapes, both, both, 9000 + static_cast<std::uint64_t>(b)));
    }
    // One search object serves all iterations, so whatever it keeps between calls is reused rather
    // than rebuilt.
    Search search;
    std::size_t i = 0;
    for (auto _ : state) {
        // The index wraps, so iteration 64 returns to board 0.
        benchmark::DoNotOptimize(
            search.FindHand(boards[i % kBoards], lists[i % kBoards], mode.boxSize));
        ++i;
    }
}

}  // namespace

BENCHMARK(FindHand<BoardClass::Empty, FastFittableSearch>)->ArgsProduct({{9, 12}, {0, 1}});
BENCHMARK(FindHand<BoardClass::Fill50, FastFittableSearch>)->ArgsProduct({{9, 12}, {0, 1}});
BENCHMARK(FindHand<BoardClass::Crowded, FastFittableSearch>)->ArgsProduct({{9, 12}, {0, 1}});
// Same sizes, options and seeds as the fast search's empty-board case, which makes these two
// directly comparable.
BENCHMARK(FindHand<BoardClass::Empty, ReferenceFittableSearch>)->ArgsProduct({{9, 12}, {0, 1}});
