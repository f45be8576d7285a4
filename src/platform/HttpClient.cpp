/*
 * Performs one blocking HTTP request per call through a fresh curl handle. Send first asks
 * NetworkAccess for leave, then sets the options and runs the transfer, during which curl calls
 * OnBody and OnHeader to fill the response through the shared Exchange. The calling thread waits
 * until the transfer ends or times out. The only state kept here between calls is the atomic count
 * of running requests.
 */
#include "platform/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <memory>

#include "platform/CurlGlobal.h"
#include "platform/NetworkAccess.h"

namespace platform {
namespace {

std::atomic<int> inFlight{0};

// Ties the count to a scope, so each return path of Send lowers it again.
struct InFlightMark {
    InFlightMark() { ++inFlight; }
    ~InFlightMark() { --inFlight; }
};

// The casts matter because tolower is undefined for negative char values.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

std::string Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return std::string(s);
}

struct Exchange {
    HttpResponse* response;
    std::size_t bodyLimit;
};

// Returning less than n would make curl abort the transfer, so bytes over the limit are dropped
// but reported as taken. With a limit of 10 and 8 bytes held, a chunk of 5 adds 2 and returns 5.
std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* ex = static_cast<Exchange*>(user);
    const std::size_t n = size * count;
    const std::size_t room = ex->bodyLimit - std::min(ex->bodyLimit, ex->response->body.size());
    ex->response->body.append(data, std::min(n, room));
    return n;
}

// Splits at the first colon, so a value may contain more of them; Trim also removes the line's
// closing CR LF.
std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* user) {
    auto* ex = static_cast<Exchange*>(user);
    const std::string_view line(data, size * count);
    const auto colon = line.find(':');
    if (colon != std::string_view::npos && colon > 0) {
        ex->response->headers.emplace_back(Trim(line.substr(0, colon)),
                                           Trim(line.substr(colon + 1)));
    } else if (line.substr(0, 5) == "HTTP/") {
        ex->response->headers.clear();  // a new response (after 100 Continue) starts over
    }
    return size * count;
}

}  // namespace

// The first match wins; repeated headers stay in the list in order of arrival.
std::optional<std::string> HttpResponse::Header(std::string_view name) const {
    for (const auto& [key, value] : headers) {
        if (EqualsIgnoringCase(key, name)) return value;
    }
    return std::nullopt;
}

int HttpClient::InFlight() {
    return inFlight.load();
}

// ok tells only that the exchange completed: a 404 has ok true and status 404. Redirects are not
// followed, so a 302 reaches the caller as it is.
HttpResponse HttpClient::Send(const HttpRequest& request) {
    HttpResponse response;
    if (!NetworkAccess::Allowed()) {
        response.error = NetworkAccess::kRefusal;
        return response;
    }
    const InFlightMark mark;
    CurlGlobal::Ensure();
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
    if (!curl) {
        response.error = "curl_easy_init failed";
        return response;
    }
    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headers(nullptr,
                                                                        curl_slist_free_all);
    // The append returns the list's head, and release keeps reset from freeing the nodes still in
    // use.
    for (const auto& h : request.headers)
        headers.reset(curl_slist_append(headers.release(), h.c_str()));

    Exchange ex{&response, request.bodyLimit};
    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
    // Keeps curl from using signals for its time-outs, which would be unsuitable in a process with
    // several threads.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, request.timeoutMs);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, request.timeoutMs);
    if (request.method == "HEAD") curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
    if (request.method == "POST") {
        curl_easy_setopt(c, CURLOPT_POST, 1L);
        // curl does not copy this buffer, so request.body must stay unchanged until the transfer
        // ends; the explicit size permits zero bytes in it.
        curl_easy_setopt(c, CURLOPT_POSTFIELDS, request.body.data());
        curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(request.body.size()));
    }
    if (!request.userAgent.empty())
        curl_easy_setopt(c, CURLOPT_USERAGENT, request.userAgent.c_str());
    if (headers) curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &ex);
    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, OnHeader);
    curl_easy_setopt(c, CURLOPT_HEADERDATA, &ex);

    const CURLcode rc = curl_easy_perform(c);
    if (rc != CURLE_OK) {
        response.error = curl_easy_strerror(rc);
        return response;
    }
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &response.status);
    response.ok = true;
    return response;
}

// curl_getdate gives -1 for text it cannot read; "Thu, 01 Jan 1970 00:01:00 GMT" gives 60.
std::optional<std::int64_t> HttpClient::ParseHttpDate(const std::string& text) {
    const time_t t = curl_getdate(text.c_str(), nullptr);
    if (t == static_cast<time_t>(-1)) return std::nullopt;
    return static_cast<std::int64_t>(t);
}

}  // namespace platform
