#pragma once
// Queries about the device the game runs on that the logic needs from the
// operating system: the system language, the application's version and
// identifier, the store that installed it, and the facts that decide
// whether the device is too weak for ads (model, memory, system version).
// A phone port implements it from its own API; the desktop one reads the
// locale environment. One instance is current for the process; tests may
// put their own in place.

#include <memory>
#include <optional>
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
    /// The package name of the store that installed the application; empty when none
    /// did (a desktop install, a side-loaded package).
    virtual std::optional<std::string> InstallerPackage() const { return std::nullopt; }
    /// The application's identifier (its package name).
    virtual std::string ApplicationIdentifier() const { return "com.orvane.tessivo"; }
    /// The device's model name; "n/a" when it cannot be told.
    virtual std::string DeviceModel() const { return "n/a"; }
    /// The system memory in megabytes; 0 when it cannot be told.
    virtual int SystemMemoryMB() const { return 0; }
    /// The system's version as one number that grows with each release (a phone's API
    /// level); 0 when it cannot be told.
    virtual int SystemVersionLevel() const { return 0; }

    /// The desktop implementation until another is set.
    static DeviceInfo& Current();
    /// Replaces the current implementation; null restores the desktop one.
    static void SetCurrent(std::unique_ptr<DeviceInfo> info);
};

}  // namespace platform
