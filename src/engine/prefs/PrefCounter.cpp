#include "engine/prefs/PrefCounter.h"

#include "engine/prefs/PlayerPrefs.h"

#include <algorithm>
#include <limits>

namespace engine {

std::int32_t PrefCounter::Add(std::int32_t current, std::int64_t delta) {
    using Limits = std::numeric_limits<std::int32_t>;
    // A delta past the int32 range already saturates, and clamping it first keeps the
    // 64-bit sum itself from overflowing.
    const std::int64_t step = std::clamp<std::int64_t>(delta, std::int64_t{Limits::min()} * 2,
                                                       std::int64_t{Limits::max()} * 2);
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(current + step, Limits::min(), Limits::max()));
}

std::int32_t PrefCounter::Increase(std::string_view key, std::int64_t delta, std::int32_t def) {
    const std::int32_t value = Add(PlayerPrefs::GetInt(key, def), delta);
    PlayerPrefs::SetInt(key, value);
    return value;
}

}  // namespace engine
