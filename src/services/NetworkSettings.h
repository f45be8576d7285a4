#pragma once
// Every address, port, time-out and name the network clock and the
// connectivity verdict use, in one record, so a test or another build points
// them all elsewhere (local servers, short time-outs) in one place.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Pinger.h"
#include "services/Constants.h"

namespace StandardModules::DeviceInfo {

struct NetworkSettings {
    // Time sources.
    std::vector<std::string> ntpServers = StandardModule::Utils::Constants::NtpServers;
    std::vector<std::string> nistServers = StandardModule::Utils::Constants::NistServers;
    std::string httpTimeUrl = StandardModule::Utils::Constants::HttpTimeUrl;
    std::uint16_t ntpPort = 123;
    std::uint16_t daytimePort = 13;
    int ntpSocketTimeoutMs = 3000;  // send and receive
    int ntpConnectTimeoutMs = 800;
    int daytimeConnectTimeoutMs = 1000;
    int daytimeReadTimeoutMs = 3000;
    int daytimeHostsToTry = 3;
    long httpTimeoutMs = 3000;
    std::string userAgent = "Mozilla/5.0 (compatible; TessivoTimeBot/1.0)";

    // Connectivity.
    std::string webRequestUrl = "https://www.google.com";
    long webCheckTimeoutMs = 3000;
    /// Index 0 an IPv4 and index 1 an IPv6 address of an always-on DNS service.
    std::vector<std::string> ips = {"1.1.1.1", "2606:4700:4700::1111"};
    platform::PingOptions ping = {platform::PingMethod::Auto, 2000, 53};
    std::string noContentUrl = "http://connectivitycheck.gstatic.com/generate_204";
    long noContentTimeoutMs = 3000;
};

}  // namespace StandardModules::DeviceInfo
