#pragma once
// The freeze watchdog's settings, as remote configuration delivers them under
// "ANRDetectorConfig".

namespace StandardModules::DeviceInfo {

struct ANRDetectorConfig {
    /// Freezes in one application version after which the device gets no ads.
    int anrCountUntilAdBlock = 2;
    /// Freeze length in milliseconds that the watchdog records.
    int anrThresholdMs = 3500;
    /// Whether the watchdog closes the application before the system's own report.
    bool closeAppBeforeGoogleANR = true;

    static constexpr const char* DEFAULT_JSON =
        "{\"anrCountUntilAdBlock\": 2,\"anrThresholdMs\": 3500,\"closeAppBeforeGoogleANR\": true}";
};

}  // namespace StandardModules::DeviceInfo
