/*
 * Takes UTC from the network service if its instance exists, otherwise from the device clock, then
 * shifts it by advancingDays; ticks and Unix seconds derive from that result.
 */
#include "framework/ApplicationClock.h"

#include "platform/DeviceClock.h"
#include "services/NetworkInfo.h"

namespace StandardModule {

platform::DateTime ApplicationClock::GetUtcNow() {
    using StandardModules::DeviceInfo::NetworkInfo;
    NetworkInfo* info = NetworkInfo::ExistingInstance();
    const platform::DateTime now =
        info ? info->GetUtcTime() : platform::DeviceClock::Current()->UtcNow();
    // The minimum date-time means "no time yet"; an offset must not move it.
    if (now == platform::DateTimeMinValue) return now;
    return now + std::chrono::days{advancingDays};
}

std::int64_t ApplicationClock::GetUtcNowTicks() {
    return platform::TicksOf(GetUtcNow());
}

std::int64_t ApplicationClock::GetUtcNowUnixTimestamp() {
    // The cast truncates toward zero, so half a second before 1970 gives 0.
    return std::chrono::duration_cast<std::chrono::seconds>(GetUtcNow() - platform::UnixEpoch)
        .count();
}

}  // namespace StandardModule
