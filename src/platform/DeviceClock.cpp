#include "platform/DeviceClock.h"

#include <ctime>

namespace platform {

std::chrono::system_clock::time_point DeviceClock::UtcNow() {
    return std::chrono::system_clock::now();
}

std::chrono::seconds DeviceClock::LocalOffset(std::chrono::sys_seconds instant) {
    const std::time_t t = static_cast<std::time_t>(instant.time_since_epoch().count());
    std::tm local{};
    if (!localtime_r(&t, &local)) return std::chrono::seconds{0};
    return std::chrono::seconds{local.tm_gmtoff};
}

}  // namespace platform
