#pragma once
// The device's own wall clock and up-time, which the player can change at will.
// Logic that must not be fooled by it compares it with network time; frame
// timing never reads it (that is the engine clock). Tests install a clock of
// their own with SetCurrent.

#include <cstdint>
#include <memory>

#include "platform/DateTime.h"

namespace platform {

class DeviceClock {
public:
    virtual ~DeviceClock() = default;
    virtual DateTime UtcNow() const = 0;
    /// Wall time in the device's zone, as a date-time without zone.
    virtual DateTime LocalNow() const = 0;
    virtual std::int64_t MillisecondsSinceBoot() const = 0;
    /// Local time minus UTC at `instant` in the device's zone (daylight saving included).
    static std::chrono::seconds LocalOffsetAt(std::chrono::sys_seconds instant);

    /// The clock in use: the system's unless a test installed another.
    static std::shared_ptr<const DeviceClock> Current();
    /// Installs `clock`; null puts the system clock back.
    static void SetCurrent(std::shared_ptr<const DeviceClock> clock);
};

class SystemDeviceClock final : public DeviceClock {
public:
    DateTime UtcNow() const override;
    DateTime LocalNow() const override;
    std::int64_t MillisecondsSinceBoot() const override;
};

}  // namespace platform
