#pragma once
// The application clock of the application manager: UTC now as every daily
// rule of the application reads it (daily rewards, session dates,
// notification times), moved by the developer's day offset, and the local
// time zone those rules count calendar days in. The time is the
// network-anchored clock once the connectivity service has installed itself
// as the network clock, else the device clock; before the first network time
// (with networked time on) it reads the minimum date-time, which the day
// offset does not move. Tests install a calendar of their own, stepped with
// the engine clock. The manager of the start-up derives from this class, so
// its GetUtcNow is this one.

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>

#include "platform/DateTime.h"

namespace StandardModule {

class ZoltGameManagerClock {
public:
    /// 100-nanosecond units, the resolution of stored date-times.
    using Ticks = platform::Ticks;
    using UtcTime = platform::DateTime;
    using TimeSource = std::function<UtcTime()>;
    using OffsetSource = std::function<std::chrono::seconds(UtcTime)>;
    /// The network clock's reading; empty while it cannot give one (its service is gone).
    using NetworkClock = std::function<std::optional<UtcTime>()>;

    /// Ticks from 0001-01-01 00:00:00 to 1970-01-01 00:00:00.
    static constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;

    /// Whole days added to the clock (a developer option to try tomorrow today).
    static inline int advancingDays = 0;

    static UtcTime GetUtcNow();
    /// The network time, moved by the day offset, while a network fetch has succeeded and
    /// the device clock has kept to it since; empty otherwise (no fetch yet, networked time
    /// off, a clock that jumped). Rules that repair what a wrong device clock stored read it.
    static std::optional<UtcTime> TrustedNetworkNow();
    /// Ticks since 0001-01-01 00:00:00 UTC.
    static std::int64_t GetUtcNowTicks();
    /// Whole seconds since 1970-01-01 00:00:00 UTC, rounded down.
    static std::int64_t GetUtcNowUnixTimestamp();

    /// Local time minus UTC at `instant`.
    static std::chrono::seconds LocalOffset(UtcTime instant);
    /// The local calendar day `instant` falls on.
    static std::chrono::year_month_day LocalDate(UtcTime instant);

    /// Replaces the time source; an empty function restores the network or device clock.
    static void SetTimeSource(TimeSource source);
    /// Installed by the connectivity service, which knows the network time; an empty
    /// function goes back to the device clock. A time source of SetTimeSource wins over it.
    static void SetNetworkClock(NetworkClock clock);
    /// Installed by the connectivity service beside the network clock; empty: none trusted.
    static void SetTrustedNetworkClock(NetworkClock clock);
    /// Replaces the time zone; an empty function restores the device's zone.
    static void SetLocalOffsetSource(OffsetSource source);

private:
    static UtcTime NetworkOrDeviceNow();
    static inline TimeSource timeSource_;
    static inline OffsetSource offsetSource_;
    static inline NetworkClock networkClock_;
    static inline NetworkClock trustedClock_;
};

}  // namespace StandardModule
