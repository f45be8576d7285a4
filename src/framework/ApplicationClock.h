#pragma once
// The application clock: network-anchored UTC plus the developer's day
// offset. Daily rewards, notification times and reminders read this, never
// the device clock. The application manager's GetUtcNow, GetUtcNowTicks and
// GetUtcNowUnixTimestamp delegate here. Before the first network time
// (with networked time on) it reads the minimum date-time.

#include <cstdint>

#include "platform/DateTime.h"

namespace StandardModule {

class ApplicationClock {
public:
    /// Days added to the clock (the scene value SetAdvanceDays, for testing day changes).
    static inline int advancingDays = 0;

    static platform::DateTime GetUtcNow();
    /// 100-ns units since 0001-01-01.
    static std::int64_t GetUtcNowTicks();
    /// Whole seconds since 1970-01-01 (negative before it).
    static std::int64_t GetUtcNowUnixTimestamp();
};

}  // namespace StandardModule
