#pragma once
// Facts about the device: whether this start follows a boot of the device (a
// cold start, for the launch report); the freeze watchdog's start and settings;
// and whether the device is excluded from ads (listed model, too little memory,
// too old a system, or too many freezes in this version).

#include <filesystem>
#include <string>
#include <string_view>

#include "services/ANRDetectorConfig.h"
#include "services/DeviceExclusionInfo.h"

namespace StandardModules::DeviceInfo {

class DeviceInfo {
public:
    /// Name parts of the marker file ("<product>_<company>_coldBootTime").
    static inline std::string productName = "Tessivo";
    static inline std::string companyName = "Orvane";

    /// True when no marker of this boot exists in the temporary-cache folder
    /// (it is written then); false when the marker holds this boot's time.
    static bool IsColdStart();
    static std::filesystem::path MarkerPath();

    /// Starts the platform's watchdog for `version` (once a process).
    static void StartLightweightANRDetector(const std::string& version,
                                            const ANRDetectorConfig& config);
    /// Passes new settings to the running watchdog.
    static void UpdateDetectorConfig(const ANRDetectorConfig& config);
    /// The freeze count of `version`, straight from the preference store.
    static int DetectedANRs(const std::string& version);
    /// The system version level (the platform's API level).
    static int GetSDKVersion();
    /// Lower-cased, with every blank and every "-" removed.
    static std::string NormalizeName(std::string_view name);
    /// By list, memory and system version; no settings excludes nothing.
    static bool IsExcluded(const DeviceExclusionInfo* settings, const std::string& model,
                           int memoryMB, int level);
    /// This device by IsExcluded, or by `config.anrCountUntilAdBlock` freezes in `version`.
    static bool IsCurrentDeviceExcluded(const DeviceExclusionInfo* settings,
                                        const ANRDetectorConfig& config,
                                        const std::string& version);
};

}  // namespace StandardModules::DeviceInfo
