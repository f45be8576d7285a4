#pragma once
// Local date-times as the profile stores them: the decimal text of a signed
// 64-bit value holding the instant in UTC as 100-nanosecond ticks since
// 0001-01-01 00:00:00, with the top bit set to mark a local-time value (so
// the text is negative). Reading gives the instant back; calendar days are
// then taken in the local time zone of the application clock.

#include <optional>
#include <string>
#include <string_view>

#include "framework/ZoltGameManagerClock.h"

class LocalDateTime {
public:
    using UtcTime = StandardModule::ZoltGameManagerClock::UtcTime;

    static std::string ToText(UtcTime instant);
    /// The instant, or empty when the text is not a stored date-time of years 1 to 9999.
    /// Values marked UTC are read as such; unmarked ones as local wall-clock ticks.
    static std::optional<UtcTime> Parse(std::string_view text);

    /// Stores `instant` under `key` in the preference store.
    static void Store(std::string_view key, UtcTime instant);
    /// Empty when the key is absent, or (logged with the key) when its text does not parse.
    static std::optional<UtcTime> Load(std::string_view key);
};
