/*
 * Turns UTC instants into signed decimal text and back, and keeps that text in the preference
 * store. Store writes what ToText gives and Load hands the saved text to Parse, so both directions
 * rely on the same marks and tick mask. ToText sets only the local mark, while Parse also takes
 * UTC-marked and unmarked values.
 */
#include "profile/LocalDateTime.h"

#include <charconv>
#include <cstdint>

#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"

namespace {

using StandardModule::ZoltGameManagerClock;
using Ticks = ZoltGameManagerClock::Ticks;

constexpr std::uint64_t kLocalMark = 0x8000'0000'0000'0000ULL;
constexpr std::uint64_t kUtcMark = 0x4000'0000'0000'0000ULL;
// The low 62 bits; the two marks take the rest, so negative ticks wrap modulo 2^62.
constexpr std::uint64_t kTicksMask = 0x3FFF'FFFF'FFFF'FFFFULL;
// The last tick of 9999-12-31.
constexpr std::int64_t kMaxTicks = 3'155'378'975'999'999'999;
constexpr std::int64_t kTicksPerDay = 864'000'000'000;

LocalDateTime::UtcTime FromTicks(std::int64_t ticks) {
    return LocalDateTime::UtcTime{Ticks{ticks - ZoltGameManagerClock::kUnixEpochTicks}};
}

}  // namespace

std::string LocalDateTime::ToText(UtcTime instant) {
    std::int64_t ticks = instant.time_since_epoch().count() + ZoltGameManagerClock::kUnixEpochTicks;
    // A UTC instant just before year 1 (a local time early on 0001-01-01) wraps, as the
    // reader expects.
    if (ticks < 0) ticks += static_cast<std::int64_t>(kTicksMask) + 1;
    // Tick 0 leaves just the top bit and gives "-9223372036854775808"; tick -1 has wrapped to 2^62
    // - 1 and gives "-4611686018427387905".
    const std::uint64_t bits = (static_cast<std::uint64_t>(ticks) & kTicksMask) | kLocalMark;
    return std::to_string(static_cast<std::int64_t>(bits));
}

std::optional<LocalDateTime::UtcTime> LocalDateTime::Parse(std::string_view text) {
    std::int64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // from_chars stops at the first character it cannot use, so ptr must reach the end: "12x"
    // fails, and so does a number beyond 64 bits.
    if (ec != std::errc{} || ptr != end || text.empty() || text.front() == '+') return std::nullopt;
    const auto bits = static_cast<std::uint64_t>(value);
    auto ticks = static_cast<std::int64_t>(bits & kTicksMask);
    if (bits & kLocalMark) {
        // Near the upper bound the low bits hold a wrapped negative instant.
        if (ticks > static_cast<std::int64_t>(kTicksMask) + 1 - kTicksPerDay)
            ticks -= static_cast<std::int64_t>(kTicksMask) + 1;
        // The upper bound has a day of slack because a local time late on 9999-12-31, west of UTC,
        // falls on the next UTC day.
        if (ticks < -kTicksPerDay || ticks > kMaxTicks + kTicksPerDay) return std::nullopt;
        return FromTicks(ticks);
    }
    if (ticks > kMaxTicks) return std::nullopt;
    const UtcTime stamped = FromTicks(ticks);
    if (bits & kUtcMark) return stamped;
    // Unmarked ticks are a wall-clock reading, so the offset comes off: 12:00 at two hours ahead
    // of UTC becomes 10:00 UTC.
    return stamped - ZoltGameManagerClock::LocalOffset(stamped);
}

void LocalDateTime::Store(std::string_view key, UtcTime instant) {
    engine::PlayerPrefs::SetString(key, ToText(instant));
}

std::optional<LocalDateTime::UtcTime> LocalDateTime::Load(std::string_view key) {
    // Checked first so that an absent key stays silent; only text that fails to parse is logged.
    if (!engine::PlayerPrefs::HasKey(key)) return std::nullopt;
    const std::string text = engine::PlayerPrefs::GetString(key);
    auto instant = Parse(text);
    if (!instant)
        engine::Log::Errorf(
            "[Profile] preference \"{}\" holds \"{}\", not a stored date-time; "
            "it counts as absent",
            key, text);
    return instant;
}
