#pragma once
// Every address, port, time-out and name the network services use (network
// clock, connectivity verdict, remote configuration, backend posts, the web
// pages the start-up opens), in one record, so a test or another build points
// them all elsewhere (local servers, short time-outs) in one place. The
// shipped record is content ("data/NetworkSettings.json"); a packager turns
// all network use off there with "networkEnabled": false.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Pinger.h"
#include "services/Constants.h"

namespace StandardModules::DeviceInfo {

struct NetworkSettings {
    static constexpr std::string_view kContentPath = "data/NetworkSettings.json";

    /// False: the program makes no network call at all (a packager's switch).
    bool networkEnabled = true;

    // Remote configuration: one JSON document of key -> value.
    std::string remoteConfigUrl;
    long remoteConfigTimeoutMs = 10000;
    /// After this many failed fetches in a row, fetches wait (throttled)...
    int remoteConfigThrottleAfterFailures = 3;
    /// ...this many seconds, doubled with each further failure, at most an hour.
    int remoteConfigThrottleSeconds = 60;

    // Content bundles: limits of one bundle or manifest download.
    long bundleConnectTimeoutMs = 5000;
    long bundleTimeoutMs = 60000;
    /// A download that moves no byte for this long is dropped.
    long bundleStallSeconds = 15;
    long long bundleMaxBytes = 32ll << 20;

    // The maker's backend (alerts, monitoring) and pages the start-up opens.
    std::string backendUrl;
    std::string privacyPolicyUrl;
    std::string updateHelpUrl;

    // Analytics: the analytics service's collector and the monitoring database's (empty:
    // the backend's "/api/trackEvent"), fed from one queue in the data folder.
    std::string analyticsUrl;
    std::string monitoringUrl;
    /// Crash reports (empty: the backend's "/api/crash").
    std::string crashUrl;
    int analyticsBatchSize = 20;
    /// Per collector; beyond it the oldest events are dropped.
    int analyticsQueueMaxEvents = 5000;
    /// A failed post waits this long, doubled with each further failure, at most the maximum.
    double analyticsBackoffSeconds = 2;
    double analyticsBackoffMaxSeconds = 300;
    long analyticsTimeoutMs = 5000;
    /// At quit, what is queued may still be sent for this long (wall time).
    double analyticsFlushSeconds = 2;

    // The ad server of the desktop ad SDKs: ad requests answer VAST documents ("{format}"
    // and "{unit}" in the address are replaced), bid requests answer the bid as text
    // ("{format}", "{slot}", "{width}", "{height}"). Empty: ads never load.
    std::string adRequestUrl;
    std::string adBidUrl;
    /// Each ad request (document, image, bid, tracking) as a whole.
    long adRequestTimeoutMs = 5000;
    long long adImageMaxBytes = 2ll << 20;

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

    template <class Self, class F>
    static void Fields(Self& self, F&& field) {
        field("networkEnabled", self.networkEnabled);
        field("remoteConfigUrl", self.remoteConfigUrl);
        field("remoteConfigTimeoutMs", self.remoteConfigTimeoutMs);
        field("remoteConfigThrottleAfterFailures", self.remoteConfigThrottleAfterFailures);
        field("remoteConfigThrottleSeconds", self.remoteConfigThrottleSeconds);
        field("bundleConnectTimeoutMs", self.bundleConnectTimeoutMs);
        field("bundleTimeoutMs", self.bundleTimeoutMs);
        field("bundleStallSeconds", self.bundleStallSeconds);
        field("bundleMaxBytes", self.bundleMaxBytes);
        field("backendUrl", self.backendUrl);
        field("privacyPolicyUrl", self.privacyPolicyUrl);
        field("updateHelpUrl", self.updateHelpUrl);
        field("analyticsUrl", self.analyticsUrl);
        field("monitoringUrl", self.monitoringUrl);
        field("crashUrl", self.crashUrl);
        field("analyticsBatchSize", self.analyticsBatchSize);
        field("analyticsQueueMaxEvents", self.analyticsQueueMaxEvents);
        field("analyticsBackoffSeconds", self.analyticsBackoffSeconds);
        field("analyticsBackoffMaxSeconds", self.analyticsBackoffMaxSeconds);
        field("analyticsTimeoutMs", self.analyticsTimeoutMs);
        field("analyticsFlushSeconds", self.analyticsFlushSeconds);
        field("adRequestUrl", self.adRequestUrl);
        field("adBidUrl", self.adBidUrl);
        field("adRequestTimeoutMs", self.adRequestTimeoutMs);
        field("adImageMaxBytes", self.adImageMaxBytes);
        field("ntpServers", self.ntpServers);
        field("nistServers", self.nistServers);
        field("httpTimeUrl", self.httpTimeUrl);
        field("ntpPort", self.ntpPort);
        field("daytimePort", self.daytimePort);
        field("ntpSocketTimeoutMs", self.ntpSocketTimeoutMs);
        field("ntpConnectTimeoutMs", self.ntpConnectTimeoutMs);
        field("daytimeConnectTimeoutMs", self.daytimeConnectTimeoutMs);
        field("daytimeReadTimeoutMs", self.daytimeReadTimeoutMs);
        field("daytimeHostsToTry", self.daytimeHostsToTry);
        field("httpTimeoutMs", self.httpTimeoutMs);
        field("userAgent", self.userAgent);
        field("webRequestUrl", self.webRequestUrl);
        field("webCheckTimeoutMs", self.webCheckTimeoutMs);
        field("ips", self.ips);
        field("pingTimeoutMs", self.ping.timeoutMs);
        field("pingTcpPort", self.ping.tcpPort);
        field("noContentUrl", self.noContentUrl);
        field("noContentTimeoutMs", self.noContentTimeoutMs);
    }

    /// The shipped record; members it lacks or cannot give keep their defaults, each
    /// problem logged with its member. A missing or broken file gives the defaults.
    static NetworkSettings Load(std::string_view contentPath = kContentPath);
    /// The record from JSON text; `problems` says what was skipped.
    static NetworkSettings Parse(std::string_view text, std::string& problems);

    /// The record the program runs with (loaded once by the start-up); defaults before.
    static const NetworkSettings& Current();
    static void SetCurrent(NetworkSettings settings);
};

}  // namespace StandardModules::DeviceInfo
