/*
 * Computes UTC from an injected source if set, otherwise from the network service or device clock,
 * and adds the day offset. Ticks and Unix seconds build on that time, while local dates are worked
 * out from the instant passed in.
 */
#include "framework/ZoltGameManager.h"

#include "platform/DeviceClock.h"
#include "services/NetworkInfo.h"

namespace StandardModule {

namespace {

ZoltGameManager::UtcTime NetworkOrDeviceNow() {
    using StandardModules::DeviceInfo::NetworkInfo;
    if (NetworkInfo* info = NetworkInfo::ExistingInstance()) return info->GetUtcTime();
    return platform::DeviceClock::Current()->UtcNow();
}

}  // namespace

ZoltGameManager::UtcTime ZoltGameManager::GetUtcNow() {
    const UtcTime base = timeSource_ ? timeSource_() : NetworkOrDeviceNow();
    // The minimum date-time means "no time yet"; an offset must not move it.
    if (base == platform::DateTimeMinValue) return base;
    return base + std::chrono::days{advancingDays};
}

std::int64_t ZoltGameManager::GetUtcNowTicks() {
    // The count is added unconverted, so UtcTime must use the same unit as kUnixEpochTicks.
    return GetUtcNow().time_since_epoch().count() + kUnixEpochTicks;
}

std::int64_t ZoltGameManager::GetUtcNowUnixTimestamp() {
    // Rounds toward the past: half a second before 1970 gives -1.
    return std::chrono::floor<std::chrono::seconds>(GetUtcNow()).time_since_epoch().count();
}

std::chrono::seconds ZoltGameManager::LocalOffset(UtcTime instant) {
    if (offsetSource_) return offsetSource_(instant);
    return platform::DeviceClock::LocalOffsetAt(std::chrono::floor<std::chrono::seconds>(instant));
}

std::chrono::year_month_day ZoltGameManager::LocalDate(UtcTime instant) {
    // The offset goes in before flooring to days: 23:30 UTC at +1 h becomes 00:30 on the next
    // date.
    const auto local = instant + LocalOffset(instant);
    return std::chrono::year_month_day{std::chrono::floor<std::chrono::days>(local)};
}

void ZoltGameManager::SetTimeSource(TimeSource source) {
    // Passing an empty source restores the network or device time.
    timeSource_ = std::move(source);
}

void ZoltGameManager::SetLocalOffsetSource(OffsetSource source) {
    offsetSource_ = std::move(source);
}

}  // namespace StandardModule
