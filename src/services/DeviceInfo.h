#pragma once
// Facts about the device for the launch report: whether this start follows
// a boot of the device (a cold start) or the program ran since then.

#include <filesystem>
#include <string>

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
};

}  // namespace StandardModules::DeviceInfo
