#include "SearchCompare.h"

#include "engine/core/Random.h"
#include "supply/search/Utils.h"

namespace BlockModules::Scripts::Corpus {

std::string DescribeDifference(const HandResult& expected, const HandResult& actual) {
    if (expected.found != actual.found)
        return std::string("found: expected ") + (expected.found ? "true" : "false");
    if (expected.selection != actual.selection)
        return "selection: expected " + std::to_string(expected.selection[0]) + "," +
               std::to_string(expected.selection[1]) + "," + std::to_string(expected.selection[2]) +
               " got " + std::to_string(actual.selection[0]) + "," +
               std::to_string(actual.selection[1]) + "," + std::to_string(actual.selection[2]);
    if (expected.solutions.size() != actual.solutions.size())
        return "solutions: expected " + std::to_string(expected.solutions.size()) + " got " +
               std::to_string(actual.solutions.size());
    for (std::size_t i = 0; i < expected.solutions.size(); ++i)
        if (!(expected.solutions[i] == actual.solutions[i]))
            return "solution " + std::to_string(i) + ": expected\n" + expected.solutions[i].ToString() +
                   "got\n" + actual.solutions[i].ToString();
    return {};
}

std::vector<SearchCandidate> ShuffledCandidates(const std::vector<Matrix>& catalogue,
                                                bool spawnRotation, bool spawnDuplicates,
                                                std::uint64_t seed) {
    auto candidates = BuildCandidates(catalogue, spawnRotation, spawnDuplicates);
    engine::Random::InitState(seed);
    Utils::Shuffle(candidates);
    return candidates;
}

}  // namespace BlockModules::Scripts::Corpus
