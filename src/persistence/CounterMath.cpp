/*
 * Adds a delta to a counter and brings the sum back into its range, by clamping or by wrapping.
 * Integer wrapping computes the number of periods directly, while float wrapping steps one period
 * at a time and falls back to a remainder in double when stepping would be slow or stuck.
 */
#include "persistence/CounterMath.h"

#include <algorithm>
#include <cmath>

namespace {

// Past this many periods the float loop would be slow; reduce arithmetically instead.
constexpr double kMaxLoopLaps = 1 << 16;

// Rounds up for a non-negative `num` and positive `den`: 4 over 3 gives 6 / 3 = 2.
std::int64_t CeilDiv(std::int64_t num, std::int64_t den) {
    return (num + den - 1) / den;
}

// Lands where the step loop lands: above max into (min, max], below min into [min, max).
float Reduce(float v, float min, float max) {
    const double span = static_cast<double>(max) - min;
    double r = std::fmod(static_cast<double>(v) - min, span);
    // fmod keeps the sign of its first operand: with 0..3, -4 leaves -1, which becomes 2.
    if (r < 0) r += span;
    // A whole number of periods above the range ends on max, not min: with 0..3, 9 gives 3.
    if (v > max && r == 0) r = span;
    // Narrowing to float can round just past a bound; the clamp pulls it back.
    return std::clamp(static_cast<float>(min + r), min, max);
}

float WrapDown(float v, float min, float max) {
    if ((static_cast<double>(v) - max) / (static_cast<double>(max) - min) > kMaxLoopLaps)
        return Reduce(v, min, max);
    do {
        const float next = v + (min - max);
        // When the period is below the float's precision at `v`, a step changes nothing and the
        // loop would never end.
        if (next == v) return Reduce(v, min, max);
        v = next;
    } while (v > max);
    return v;
}

float WrapUp(float v, float min, float max) {
    if ((static_cast<double>(min) - v) / (static_cast<double>(max) - min) > kMaxLoopLaps)
        return Reduce(v, min, max);
    // A value already in range skips the loop and comes back unchanged.
    while (v < min) {
        const float next = v + (max - min);
        if (next == v) return Reduce(v, min, max);
        v = next;
    }
    return v;
}

}  // namespace

std::int32_t CounterMath::AddClamped(std::int32_t current, std::int64_t delta, std::int32_t min,
                                     std::int32_t max) {
    const std::int64_t v = current + delta;
    if (v < min) return min;
    if (v > max) return max;
    return static_cast<std::int32_t>(v);
}

float CounterMath::AddClamped(float current, float delta, float min, float max) {
    const float v = current + delta;
    if (v < min) return min;
    if (v > max) return max;
    return v;
}

std::int32_t CounterMath::AddWrapping(std::int32_t current, std::int64_t delta, std::int32_t min,
                                      std::int32_t max) {
    if (IsEmptyRange(min, max)) return min;
    const std::int64_t v = current + delta;
    const std::int64_t span = std::int64_t{max} - min;
    // Takes off the fewest periods that bring the sum to max or below: with 0..3, 7 is 4 over, so
    // 2 periods go and 1 remains.
    if (v > max) return static_cast<std::int32_t>(v - CeilDiv(v - max, span) * span);
    if (v < min) return static_cast<std::int32_t>(v + CeilDiv(min - v, span) * span);
    return static_cast<std::int32_t>(v);
}

float CounterMath::AddWrapping(float current, float delta, float min, float max) {
    const float v = current + delta;
    // Two finite bounds can still have an infinite difference, so the period is tested too.
    if (IsEmptyRange(min, max) || !std::isfinite(v) || !std::isfinite(max - min)) return min;
    return v > max ? WrapDown(v, min, max) : WrapUp(v, min, max);
}
