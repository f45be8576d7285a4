#pragma once
// Plain HTTP(S) requests through libcurl, made synchronously on the calling
// thread (callers run them on worker threads). Redirects are never followed:
// a redirect is an answer of its own, which the captive-portal check needs.
// Only http and https addresses are accepted.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform {

struct HttpRequest {
    std::string method = "GET";  // "GET", "HEAD" or "POST"
    std::string url;
    /// Sent with a POST (the caller names its type in `headers`).
    std::string body;
    std::vector<std::string> headers;  // "Name: value"
    std::string userAgent;
    long timeoutMs = 3000;
    /// Body bytes kept; the rest of a longer body is read and dropped.
    std::size_t bodyLimit = 64 * 1024;
};

struct HttpResponse {
    bool ok = false;  // an answer arrived (any status)
    long status = 0;
    std::string error;  // why no answer arrived
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;

    /// The first header of that name (case-insensitive), if any.
    std::optional<std::string> Header(std::string_view name) const;
};

class HttpClient {
public:
    static HttpResponse Send(const HttpRequest& request);
    /// Requests being made right now, on any thread (a shutdown can wait for 0).
    static int InFlight();
    /// Seconds since the Unix epoch of an HTTP date ("Tue, 15 Aug 2023 12:34:56 GMT"
    /// and the older forms HTTP allows); empty when the text is not one.
    static std::optional<std::int64_t> ParseHttpDate(const std::string& text);
};

}  // namespace platform
