/*
 * Builds ad server addresses and sends the requests for them. Expand and WithQuery pass values
 * through Escape, so a value cannot add URL syntax of its own. Get does not consult MayRequest;
 * callers must ask it first.
 */
#include "platform/DesktopAdServer.h"

#include <cctype>

#include "platform/NetworkAccess.h"

namespace platform {

// Works byte by byte: '/' is 0x2F, so its halves 2 and 15 give "%2F". The cast to unsigned keeps
// bytes above 127 valid for isalnum and as table indexes.
std::string DesktopAdServer::Escape(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (std::isalnum(u) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += c;
        } else {
            out += '%';
            out += kHex[u >> 4];
            out += kHex[u & 15];
        }
    }
    return out;
}

std::string DesktopAdServer::Expand(
    std::string_view urlTemplate, const std::vector<std::pair<std::string, std::string>>& values) {
    std::string out(urlTemplate);
    for (const auto& [name, value] : values) {
        const std::string placeholder = "{" + name + "}";
        const std::string escaped = Escape(value);
        // The search resumes after the inserted text. Escaping turns braces into "%7B" and "%7D",
        // so no value can form a placeholder for a later pair.
        for (auto at = out.find(placeholder); at != std::string::npos;
             at = out.find(placeholder, at + escaped.size()))
            out.replace(at, placeholder.size(), escaped);
    }
    return out;
}

std::string DesktopAdServer::WithQuery(
    std::string url, const std::vector<std::pair<std::string, std::string>>& params) {
    for (const auto& [key, value] : params) {
        // Checked per pair: the first may add '?', after which the rest get '&'.
        url += url.find('?') == std::string::npos ? '?' : '&';
        url += Escape(key) + "=" + Escape(value);
    }
    return url;
}

bool DesktopAdServer::MayRequest(const DesktopAdServerSettings& settings) {
    return settings.networkEnabled && NetworkAccess::Allowed();
}

HttpResponse DesktopAdServer::Get(const DesktopAdServerSettings& settings, const std::string& url,
                                  std::size_t bodyLimit) {
    HttpRequest request;
    request.url = url;
    request.userAgent = settings.userAgent;
    request.timeoutMs = settings.requestTimeoutMs;
    request.bodyLimit = bodyLimit;
    return HttpClient::Send(request);
}

bool DesktopAdServer::TimedOut(const HttpResponse& response) {
    // Leaving out the first letter matches both "Timeout" and "timeout".
    return !response.ok && (response.error.find("imeout") != std::string::npos ||
                            response.error.find("timed out") != std::string::npos);
}

}  // namespace platform
