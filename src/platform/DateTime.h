#pragma once
// Calendar time as the framework keeps it: 100-ns ticks on the UTC time line.
// The smallest value is 0001-01-01 00:00:00, the framework's "no time yet".

#include <chrono>
#include <cstdint>

namespace platform {

using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
using DateTime = std::chrono::time_point<std::chrono::system_clock, Ticks>;

inline constexpr DateTime DateTimeAt(std::chrono::year_month_day day) {
    return std::chrono::time_point_cast<Ticks>(std::chrono::sys_days{day});
}

inline constexpr DateTime DateTimeMinValue =
    DateTimeAt(std::chrono::year{1} / std::chrono::January / 1);
inline constexpr DateTime UnixEpoch = DateTime{};

/// Ticks since 0001-01-01 00:00:00.
inline constexpr std::int64_t TicksOf(DateTime t) {
    return (t - DateTimeMinValue).count();
}

}  // namespace platform
