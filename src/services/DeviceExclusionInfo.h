#pragma once
// Which devices get no ads at all: listed models, too little memory, too old a
// system. A settings record of the content; remote configuration may append
// models for the run.

#include <string>
#include <string_view>
#include <vector>

class DeviceExclusionInfo {
public:
    /// Megabytes of system memory below which a device is excluded; 0 = no memory rule.
    int memoryThreshold = 0;
    /// System version level below which a device is excluded; 0 = no version rule.
    int minimumSdkVersion = 0;
    /// Model names, matched after normalising (see DeviceInfo::NormalizeName).
    std::vector<std::string> exclusionList;

    /// Reads the record from JSON text; bad members are logged with `source` and keep
    /// their defaults.
    static DeviceExclusionInfo FromJson(std::string_view text, std::string_view source);
    /// Appends each comma-separated piece, trimmed and lower-cased, unless already listed.
    void AppendDevices(std::string_view commaSeparated);
};
