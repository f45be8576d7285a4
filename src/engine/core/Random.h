#pragma once
// The engine's shared uniform generator, and a source of seeds for fresh
// generators. Seeded once at start-up (from --seed, else from the clock), so
// a seed and a script replay exactly.

#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    static void InitState(std::uint64_t seed);
    static std::uint64_t Seed();
    /// Uniform in [minInclusive, maxExclusive); minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    /// Uniform in [min, max].
    static float Range(float min, float max);
    /// Uniform in [0, 1].
    static float value();
    /// A seed for a new generator; drawn from a stream of its own so making
    /// generators does not disturb the shared one.
    static std::uint64_t NextSeed();

    /// Uniform integer in [0, bound) from any 64-bit engine, without modulo bias.
    template <class Engine>
    static std::uint64_t Below(Engine& e, std::uint64_t bound) {
        if (bound <= 1) return 0;
        const std::uint64_t limit = UINT64_MAX - UINT64_MAX % bound;
        std::uint64_t x;
        do x = e();
        while (x >= limit);
        return x % bound;
    }

private:
    static std::mt19937_64& Shared();
    static std::mt19937_64& Seeds();
    static inline std::uint64_t seed_ = 0;
};

}  // namespace engine
