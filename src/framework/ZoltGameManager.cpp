#include "framework/ZoltGameManager.h"

#include "platform/DeviceClock.h"

namespace StandardModule {

ZoltGameManager::UtcTime ZoltGameManager::GetUtcNow() {
    const UtcTime base =
        timeSource_ ? timeSource_() : std::chrono::floor<Ticks>(platform::DeviceClock::UtcNow());
    return base + std::chrono::days{advancingDays};
}

std::int64_t ZoltGameManager::GetUtcNowTicks() {
    return GetUtcNow().time_since_epoch().count() + kUnixEpochTicks;
}

std::int64_t ZoltGameManager::GetUtcNowUnixTimestamp() {
    return std::chrono::floor<std::chrono::seconds>(GetUtcNow()).time_since_epoch().count();
}

std::chrono::seconds ZoltGameManager::LocalOffset(UtcTime instant) {
    if (offsetSource_) return offsetSource_(instant);
    return platform::DeviceClock::LocalOffset(std::chrono::floor<std::chrono::seconds>(instant));
}

std::chrono::year_month_day ZoltGameManager::LocalDate(UtcTime instant) {
    const auto local = instant + LocalOffset(instant);
    return std::chrono::year_month_day{std::chrono::floor<std::chrono::days>(local)};
}

void ZoltGameManager::SetTimeSource(TimeSource source) {
    timeSource_ = std::move(source);
}

void ZoltGameManager::SetLocalOffsetSource(OffsetSource source) {
    offsetSource_ = std::move(source);
}

}  // namespace StandardModule
