#pragma once
// Which network times are believable at all: none before the program was built
// (a server cannot answer from before its client existed) and none more than the
// trusted span after it. Checked on every reply of every time source, so one
// absurd answer is refused instead of becoming the clock.

#include <string>

#include "platform/DateTime.h"
#include "services/NetworkSettings.h"

namespace StandardModule::Utils {

class NetworkTimeBounds {
public:
    using DateTime = platform::DateTime;
    using Settings = StandardModules::DeviceInfo::NetworkSettings;

    /// Midnight UTC of the day the build was configured.
    static DateTime BuildDate();
    /// The first instant believed: the settings' own, else the build date.
    static DateTime NotBefore(const Settings& settings);
    /// The first instant no longer believed.
    static DateTime NotAfter(const Settings& settings);
    /// Why `time` is not believable under `settings`; empty when it is.
    static std::string Check(DateTime time, const Settings& settings);
    /// "2023-08-15 12:34:56" (UTC), for log lines.
    static std::string Format(DateTime time);
};

}  // namespace StandardModule::Utils
