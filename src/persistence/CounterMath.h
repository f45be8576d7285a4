#pragma once
// The arithmetic of the preference counters, kept apart from storage so it can
// be checked on its own. Clamped: below min gives min, else above max gives
// max. Wrapping: the period is max - min (not max - min + 1), so with 0..3 a 4
// becomes 1, a -1 becomes 2, and max itself stays max. A range with max <= min
// has no period: the value is kept at min rather than looping for ever.

#include <cstdint>

class CounterMath {
public:
    /// Integer sums are taken in 64 bits, so a counter near the int32 limits
    /// clamps or wraps instead of overflowing.
    static std::int32_t AddClamped(std::int32_t current, std::int64_t delta, std::int32_t min,
                                   std::int32_t max);
    static float AddClamped(float current, float delta, float min, float max);
    static std::int32_t AddWrapping(std::int32_t current, std::int64_t delta, std::int32_t min,
                                    std::int32_t max);
    /// Steps by the period in float arithmetic, as the plain loop does; a value too many
    /// periods out (or one a float step no longer moves) is reduced in double instead.
    /// An infinite or NaN sum gives min.
    static float AddWrapping(float current, float delta, float min, float max);

    /// True when the range has no period (max <= min, or a NaN bound).
    template <class T>
    static bool IsEmptyRange(T min, T max) {
        return !(max > min);
    }
};
