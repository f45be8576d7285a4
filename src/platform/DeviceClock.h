#pragma once
// The device's own wall clock and time zone. Only the application clock
// (StandardModule::ZoltGameManager) reads it; game code asks that clock.

#include <chrono>

namespace platform {

class DeviceClock {
public:
    /// The device's idea of UTC now.
    static std::chrono::system_clock::time_point UtcNow();
    /// Local time minus UTC at `instant`, in the device's time zone (daylight saving included).
    static std::chrono::seconds LocalOffset(std::chrono::sys_seconds instant);
};

}  // namespace platform
