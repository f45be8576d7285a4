#pragma once
// One counted application session, as the session manager announces it.

#include "framework/ZoltGameManagerClock.h"

struct SessionInfo {
    using Ticks = StandardModule::ZoltGameManagerClock::Ticks;

    /// Number of this session since installation, from 1.
    int currentSessionCount = 0;
    /// Number of this session within the local calendar day, from 1.
    int currentSessionOfDay = 0;
    /// Since the application was last paused or quit; zero when never.
    Ticks durationSinceLastAccessed{0};
    /// Since the first launch.
    Ticks durationSinceFirstTimeAccessed{0};
};
