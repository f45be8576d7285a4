#pragma once
// Where the desktop ad SDKs find their ad server, and how they talk to it.
// Ad requests answer an IAB VAST document; bid requests answer the bid as text.
// In the address templates "{format}", "{unit}", "{slot}", "{width}" and
// "{height}" are replaced by the request's values (escaped for a URL).

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/HttpClient.h"

namespace platform {

struct DesktopAdServerSettings {
    /// False: no request is made at all (a packager's switch; --offline has the same effect).
    bool networkEnabled = true;
    /// e.g. "https://ads.example/vast/{format}?unit={unit}"; empty: every load fails.
    std::string adRequestUrl;
    /// e.g. "https://ads.example/bid/{slot}?w={width}&h={height}"; empty: every bid fails.
    std::string adBidUrl;
    /// Each request (document, image, bid, tracking) as a whole.
    long requestTimeoutMs = 5000;
    std::size_t imageMaxBytes = 2u << 20;
    std::string userAgent = "TessivoAds/1.0";
};

/// Hands a result to the main thread (the framework's dispatcher in the program).
using PostToMain = std::function<void(std::function<void()>)>;

class DesktopAdServer {
public:
    /// `urlTemplate` with each {name} replaced by its escaped value.
    static std::string Expand(std::string_view urlTemplate,
                              const std::vector<std::pair<std::string, std::string>>& values);
    /// `url` with `key=value` pairs appended as escaped query parameters.
    static std::string WithQuery(std::string url,
                                 const std::vector<std::pair<std::string, std::string>>& params);
    static std::string Escape(std::string_view text);
    /// Whether requests may be made now (the settings and this run's network access).
    static bool MayRequest(const DesktopAdServerSettings& settings);
    static HttpResponse Get(const DesktopAdServerSettings& settings, const std::string& url,
                            std::size_t bodyLimit);
    /// Whether a request ended by running out of time (not by an answer or a refusal).
    static bool TimedOut(const HttpResponse& response);
};

}  // namespace platform
