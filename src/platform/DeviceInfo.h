#pragma once
// Queries about the device the game runs on that the logic needs from the
// operating system: today the system language and the application's version.
// A phone port implements it from its own API; the desktop one reads the
// locale environment. One instance is current for the process; tests may
// put their own in place.

#include <memory>
#include <string>

namespace platform {

class DeviceInfo {
public:
    virtual ~DeviceInfo() = default;
    /// The system language as an English name ("English", "French",
    /// "ChineseSimplified", ...); "Unknown" when it cannot be told.
    virtual std::string SystemLanguage() const = 0;
    /// The version the application shows, e.g. "1.4.2".
    virtual std::string ApplicationVersion() const = 0;

    /// The desktop implementation until another is set.
    static DeviceInfo& Current();
    /// Replaces the current implementation; null restores the desktop one.
    static void SetCurrent(std::unique_ptr<DeviceInfo> info);
};

}  // namespace platform
