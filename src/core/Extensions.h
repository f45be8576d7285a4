#pragma once
// List helpers of the shape supply.

#include <random>
#include <utility>
#include <vector>

#include "engine/core/Random.h"

namespace Extensions {

/// Shuffles in place with a fresh generator per call, seeded from the
/// program's seed source (so --seed reproduces every shuffle): with n the
/// length, while n > 1 pick k in 0..n-1, decrease n, swap entries k and n.
template <class T>
void Shuffle(std::vector<T>& list) {
    std::mt19937_64 rng(engine::Random::NextSeed());
    std::size_t n = list.size();
    while (n > 1) {
        const std::size_t k = static_cast<std::size_t>(engine::Random::Below(rng, n));
        --n;
        std::swap(list[k], list[n]);
    }
}

}  // namespace Extensions
