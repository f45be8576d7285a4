/*
 * Gives UTC and local time from replaceable sources, shifted by the test offset in days. GetUtcNow
 * prefers the time source, then the network clock, then the device; the ticks and the Unix
 * timestamp are derived from it. TrustedNetworkNow stands apart: it reads its own clock and
 * returns nothing rather than fall back to the device.
 */
#include "framework/ZoltGameManagerClock.h"

#include "platform/DeviceClock.h"

namespace StandardModule {

ZoltGameManagerClock::UtcTime ZoltGameManagerClock::NetworkOrDeviceNow() {
    if (networkClock_) {
        // An empty result falls through to the device clock, but a minimum date-time is returned
        // as it is and tells callers to wait.
        if (const std::optional<UtcTime> network = networkClock_()) return *network;
    }
    return platform::DeviceClock::Current()->UtcNow();
}

ZoltGameManagerClock::UtcTime ZoltGameManagerClock::GetUtcNow() {
    const UtcTime base = timeSource_ ? timeSource_() : NetworkOrDeviceNow();
    // The minimum date-time means "no time yet"; an offset must not move it.
    if (base == platform::DateTimeMinValue) return base;
    return base + std::chrono::days{advancingDays};
}

std::optional<ZoltGameManagerClock::UtcTime> ZoltGameManagerClock::TrustedNetworkNow() {
    if (!trustedClock_) return std::nullopt;
    const std::optional<UtcTime> trusted = trustedClock_();
    if (!trusted || *trusted == platform::DateTimeMinValue) return std::nullopt;
    return *trusted + std::chrono::days{advancingDays};
}

std::int64_t ZoltGameManagerClock::GetUtcNowTicks() {
    return GetUtcNow().time_since_epoch().count() + kUnixEpochTicks;
}

std::int64_t ZoltGameManagerClock::GetUtcNowUnixTimestamp() {
    // Floor rounds towards the past even before 1970: half a second before the epoch gives -1, not
    // 0.
    return std::chrono::floor<std::chrono::seconds>(GetUtcNow()).time_since_epoch().count();
}

std::chrono::seconds ZoltGameManagerClock::LocalOffset(UtcTime instant) {
    if (offsetSource_) return offsetSource_(instant);
    return platform::DeviceClock::LocalOffsetAt(std::chrono::floor<std::chrono::seconds>(instant));
}

std::chrono::year_month_day ZoltGameManagerClock::LocalDate(UtcTime instant) {
    // The offset goes on before the cut to whole days: 23:30 UTC at +1 hour is already the next
    // date.
    const auto local = instant + LocalOffset(instant);
    return std::chrono::year_month_day{std::chrono::floor<std::chrono::days>(local)};
}

void ZoltGameManagerClock::SetTimeSource(TimeSource source) {
    timeSource_ = std::move(source);
}

void ZoltGameManagerClock::SetNetworkClock(NetworkClock clock) {
    networkClock_ = std::move(clock);
}

void ZoltGameManagerClock::SetTrustedNetworkClock(NetworkClock clock) {
    trustedClock_ = std::move(clock);
}

void ZoltGameManagerClock::SetLocalOffsetSource(OffsetSource source) {
    offsetSource_ = std::move(source);
}

}  // namespace StandardModule
