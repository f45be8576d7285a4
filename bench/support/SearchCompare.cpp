/*
 * Compares two hand-search results from coarse to fine and stops at the first mismatch, and builds
 * the repeatable candidate list such searches run on. For one seed both searches can be given the
 * same list, so a reported difference comes from the searches and not from the deal.
 */
#include "SearchCompare.h"

#include "engine/core/Random.h"
#include "supply/search/Utils.h"

namespace BlockModules::Scripts::Corpus {
namespace {

// Column comes before row: order 2 with cells (0,3) and (4,1) reads "order 2 at (0,3) (4,1)".
std::string Describe(const OrderSolution& s) {
    std::string out = "order " + std::to_string(s.order) + " at";
    for (const auto& [column, row] : s.coordinates)
        out += " (" + std::to_string(column) + "," + std::to_string(row) + ")";
    return out;
}

}  // namespace

std::string DescribeDifference(const HandResult& expected, const HandResult& actual) {
    if (expected.found != actual.found)
        return std::string("found: expected ") + (expected.found ? "true" : "false");
    if (expected.selection != actual.selection)
        return "selection: expected " + std::to_string(expected.selection[0]) + "," +
               std::to_string(expected.selection[1]) + "," + std::to_string(expected.selection[2]) +
               " got " + std::to_string(actual.selection[0]) + "," +
               std::to_string(actual.selection[1]) + "," + std::to_string(actual.selection[2]);
    if (expected.orderCount != actual.orderCount)
        return "solved orders: expected " + std::to_string(expected.orderCount) + " got " +
               std::to_string(actual.orderCount);
    // Runs over the whole container rather than up to orderCount, so any slots beyond the solved
    // orders must match too.
    for (std::size_t i = 0; i < expected.orders.size(); ++i)
        if (!(expected.orders[i] == actual.orders[i]))
            return "solution " + std::to_string(i) + ": expected " + Describe(expected.orders[i]) +
                   " got " + Describe(actual.orders[i]);
    return {};
}

std::vector<SearchCandidate> ShuffledCandidates(const std::vector<Matrix>& catalogue,
                                                bool spawnRotation, bool spawnDuplicates,
                                                std::uint64_t seed) {
    auto candidates = BuildCandidates(catalogue, spawnRotation, spawnDuplicates);
    // Seeding must come directly before the shuffle, since other draws in between would change the
    // order a seed gives.
    engine::Random::InitState(seed);
    Utils::Shuffle(candidates);
    return candidates;
}

}  // namespace BlockModules::Scripts::Corpus
