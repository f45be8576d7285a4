#pragma once
// Runs the reference and the fast hand search on the same deal and reports whether the
// answers agree, with a readable first difference; used by fittable_compare.

#include <cstdint>
#include <string>
#include <vector>

#include "supply/search/IFittableSearch.h"

namespace BlockModules::Scripts::Corpus {

/// Empty when equal; otherwise what differs first (found, selection, or which solution).
std::string DescribeDifference(const HandResult& expected, const HandResult& actual);

/// The candidate list a deal on this board would search: built from the catalogue with
/// the options and shuffled by the engine's generator seeded with `seed`.
std::vector<SearchCandidate> ShuffledCandidates(const std::vector<Matrix>& catalogue,
                                                bool spawnRotation, bool spawnDuplicates,
                                                std::uint64_t seed);

}  // namespace BlockModules::Scripts::Corpus
