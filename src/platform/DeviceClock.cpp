/*
 * Supplies wall time, zone offset and up-time from the system's own clocks, behind a clock that
 * can be swapped as a whole. LocalNow is derived from UtcNow, so both describe the same time line,
 * one shifted by the zone.
 */
#include "platform/DeviceClock.h"

#include <ctime>

#include "platform/Replaceable.h"

namespace platform {
namespace {
using Installed = Replaceable<DeviceClock, SystemDeviceClock>;
}

std::shared_ptr<const DeviceClock> DeviceClock::Current() {
    return Installed::Get();
}

void DeviceClock::SetCurrent(std::shared_ptr<const DeviceClock> clock) {
    Installed::Set(std::move(clock));
}

std::chrono::seconds DeviceClock::LocalOffsetAt(std::chrono::sys_seconds instant) {
    const std::time_t t = static_cast<std::time_t>(instant.time_since_epoch().count());
    std::tm local{};
    // When the instant cannot be broken down into calendar fields, the zone counts as UTC.
    if (!localtime_r(&t, &local)) return std::chrono::seconds{0};
    return std::chrono::seconds{local.tm_gmtoff};
}

DateTime SystemDeviceClock::UtcNow() const {
    return std::chrono::time_point_cast<Ticks>(std::chrono::system_clock::now());
}

DateTime SystemDeviceClock::LocalNow() const {
    const DateTime utc = UtcNow();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(
        std::chrono::time_point_cast<std::chrono::system_clock::duration>(utc));
    std::tm local{};
    localtime_r(&seconds, &local);
    // The result is UTC shifted by the seconds east of it: at UTC+2, 10:00 plus 7200 s reads
    // 12:00. It is no longer a true instant and must not be converted to local time again.
    return utc + std::chrono::seconds{local.tm_gmtoff};
}

std::int64_t SystemDeviceClock::MillisecondsSinceBoot() const {
    timespec ts{};
    // CLOCK_BOOTTIME also counts time spent suspended, which CLOCK_MONOTONIC leaves out on Linux.
    clock_gettime(CLOCK_BOOTTIME, &ts);
    return static_cast<std::int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1'000'000;
}

}  // namespace platform
