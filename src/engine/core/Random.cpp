/*
 * Keeps two generators, one for the values and one for the seeds handed out by NextSeed, so that
 * taking a seed does not shift the sequence of values. InitState restarts both from one number,
 * which makes both sequences repeatable.
 */
#include "engine/core/Random.h"

namespace engine {

std::mt19937_64& Random::Shared() {
    static std::mt19937_64 g(0);
    return g;
}

std::mt19937_64& Random::Seeds() {
    static std::mt19937_64 g(0x9e3779b97f4a7c15ull);
    return g;
}

void Random::InitState(std::uint64_t seed) {
    seed_ = seed;
    Shared().seed(seed);
    Seeds().seed(seed ^ 0x9e3779b97f4a7c15ull);
}

std::uint64_t Random::Seed() {
    return seed_;
}

int Random::Range(int minInclusive, int maxExclusive) {
    // An empty or reversed range gives the minimum without drawing a number.
    if (maxExclusive <= minInclusive) return minInclusive;
    const auto span =
        static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(minInclusive + static_cast<std::int64_t>(Below(Shared(), span)));
}

float Random::Range(float min, float max) {
    return min + (max - min) * value();
}

float Random::value() {
    // 24 random bits give every float in [0, 1] on a uniform grid, 1 included.
    return static_cast<float>(Shared()() >> 40) / static_cast<float>((1u << 24) - 1);
}

std::uint64_t Random::NextSeed() {
    return Seeds()();
}

}  // namespace engine
