/*
 * Gets the UTC time from NTP servers, daytime servers or the Date header of a web answer. The two
 * server sources walk a list of hosts under one deadline per call: a host that fails is logged and
 * yields nothing, the next one is asked, and the first believable time is returned. They throw
 * when no host delivers, and the web source throws on its single failure. Each path passes
 * NetworkTimeBounds before a time gets out. The calls block while they wait for the network.
 */
#include "services/ZoltTime.h"

#include <netinet/in.h>

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "engine/core/Log.h"
#include "platform/HttpClient.h"
#include "platform/Socket.h"
#include "services/NetworkTimeBounds.h"

namespace StandardModule::Utils {
namespace {

using namespace std::chrono;
using platform::Endpoint;
using platform::Socket;
using Deadline = steady_clock::time_point;

constexpr ZoltTime::DateTime NtpEraZero = platform::DateTimeAt(year{1900} / January / 1);
// Era 1 starts when the 32-bit seconds wrap, on 2036-02-07 06:28:16.
constexpr ZoltTime::DateTime NtpEraOne = NtpEraZero + seconds{std::int64_t{1} << 32};

// Joins `count` bytes, most significant first: 0x01 0x02 gives 0x0102 = 258. The caller must make
// sure the range lies inside `bytes`; at most 8 bytes fit the result.
std::uint64_t ReadBigEndian(std::span<const std::uint8_t> bytes, std::size_t at, int count) {
    std::uint64_t v = 0;
    for (int i = 0; i < count; ++i) v = (v << 8) | bytes[at + static_cast<std::size_t>(i)];
    return v;
}

std::string Join(const std::vector<std::string>& parts) {
    std::string out;
    for (const auto& p : parts) out += (out.empty() ? "" : ",") + p;
    return out;
}

// Random bits that tie a reply to its request. Zero is drawn again because a reply with an
// unfilled, all-zero originate field would otherwise match.
std::uint64_t FreshNonce() {
    std::random_device device;
    std::uint64_t nonce = 0;
    while (nonce == 0) nonce = (std::uint64_t{device()} << 32) | device();
    return nonce;
}

// A run of blanks counts as one separator and blanks at either end give no empty part, so a
// leading line break does not shift the part numbers. The views point into `text`, which has to
// outlive them.
std::vector<std::string_view> SplitAtBlanks(std::string_view text) {
    std::vector<std::string_view> parts;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
        const std::size_t start = i;
        while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i]))) ++i;
        if (i > start) parts.push_back(text.substr(start, i - start));
    }
    return parts;
}

/// Three two-digit numbers separated by `sep` ("23-08-15", "12:34:56").
bool ReadTriple(std::string_view text, char sep, int (&out)[3]) {
    // The exact length check makes the indexing below valid; the pairs start at 0, 3 and 6.
    if (text.size() != 8 || text[2] != sep || text[5] != sep) return false;
    for (int k = 0; k < 3; ++k) {
        const char hi = text[k * 3], lo = text[k * 3 + 1];
        if (!std::isdigit(static_cast<unsigned char>(hi)) ||
            !std::isdigit(static_cast<unsigned char>(lo)))
            return false;
        out[k] = (hi - '0') * 10 + (lo - '0');
    }
    return true;
}

Deadline SourceDeadline(const ZoltTime::Settings& settings) {
    // The steady clock keeps the deadline unaffected by changes to the device clock. A setting of
    // zero or less still gives 1 ms.
    return steady_clock::now() + milliseconds{std::max<long>(settings.timeSourceDeadlineMs, 1)};
}

/// A wait of `ms` cut short at the source's deadline (at least 1 ms: 0 means "no limit"
/// to the socket options).
int Within(int ms, Deadline deadline) {
    // With 3000 ms asked and 120 ms left the wait is 120; with the deadline passed it is 1.
    return std::max(1, std::min(ms, Socket::RemainingMs(deadline)));
}

/// Whether a host's time lies in the believable span; the refusal is logged.
bool Believable(const std::string& what, ZoltTime::DateTime time,
                const ZoltTime::Settings& settings) {
    const std::string why = NetworkTimeBounds::Check(time, settings);
    if (why.empty()) return true;
    engine::Log::Warning("Pulling time from " + what + " failed: " + why);
    return false;
}

/// Whether the source has time left for another host; logs when it has not.
bool TimeLeft(const std::string& source, Deadline deadline, const ZoltTime::Settings& settings) {
    if (Socket::RemainingMs(deadline) > 0) return true;
    engine::Log::Warning("The " + source + " time source ran out of its " +
                         std::to_string(settings.timeSourceDeadlineMs) + " ms");
    return false;
}

/// One NTP exchange with `host`; the reply's time, or a message in `error`.
std::optional<ZoltTime::DateTime> AskNtpHost(const std::string& host,
                                             const ZoltTime::Settings& settings,
                                             Deadline deadline) {
    std::string error;
    const auto targets = Socket::Resolve(host, settings.ntpPort, SOCK_DGRAM, error);
    if (targets.empty()) {
        engine::Log::Warning("Failed to get host entry for " + host + ": " + error);
        return std::nullopt;
    }
    Socket socket;
    // The steps run in this order and stop at the first failure. Only the first resolved address
    // is used.
    if (!socket.OpenDualMode(SOCK_DGRAM, targets.front(), error) ||
        !socket.SetTimeouts(Within(settings.ntpSocketTimeoutMs, deadline),
                            Within(settings.ntpSocketTimeoutMs, deadline), error) ||
        !socket.Connect(targets.front(), Within(settings.ntpConnectTimeoutMs, deadline), error)) {
        engine::Log::Error("Pulling time from NTP server " + host + " failed!");
        return std::nullopt;
    }
    const std::uint64_t nonce = FreshNonce();
    const ZoltTime::NtpPacket request = ZoltTime::MakeNtpRequest(nonce);
    ZoltTime::NtpPacket reply{};
    // Stays -1 when the send or the new time-outs fail; then neither reply check below runs and
    // `error` is left as the socket call set it.
    long received = -1;
    // The time-outs are set again after sending because connecting has already used up part of the
    // time before the deadline.
    if (socket.Send(request.data(), request.size(), error) &&
        socket.SetTimeouts(Within(settings.ntpSocketTimeoutMs, deadline),
                           Within(settings.ntpSocketTimeoutMs, deadline), error))
        received = socket.Receive(reply.data(), reply.size(), error);
    // The received length has to be checked here: `reply` always has its full size, so
    // CheckNtpReply could not tell a short datagram from one padded with zeros.
    if (received >= 0 && received < static_cast<long>(reply.size()))
        error = "reply of " + std::to_string(received) + " bytes, 48 expected";
    else if (received >= 0)
        error = ZoltTime::CheckNtpReply(reply, nonce);
    if (!error.empty()) {
        engine::Log::Warning("Pulling time from NTP server " + host + " failed: " + error);
        return std::nullopt;
    }
    const ZoltTime::DateTime time = ZoltTime::GetDateTimeFromNtpResponse(reply);
    if (!Believable("NTP server " + host, time, settings)) return std::nullopt;
    return time;
}

/// One daytime exchange with `host`.
std::optional<ZoltTime::DateTime> AskDaytimeHost(const std::string& host,
                                                 const ZoltTime::Settings& settings,
                                                 Deadline deadline) {
    std::string error;
    const auto targets = Socket::Resolve(host, settings.daytimePort, SOCK_STREAM, error);
    Socket socket;
    if (targets.empty() || !socket.OpenDualMode(SOCK_STREAM, targets.front(), error) ||
        !socket.Connect(targets.front(), Within(settings.daytimeConnectTimeoutMs, deadline),
                        error)) {
        engine::Log::Warning("Server not successful: " + host);
        return std::nullopt;
    }
    std::string answer;
    // The server ends its answer by closing the connection, so reading goes on until then, bounded
    // by 1024 bytes, the read time-out and the source's deadline.
    if (!socket.ReceiveUntilClosed(answer, 1024, settings.daytimeReadTimeoutMs, deadline, error)) {
        engine::Log::Warning("Pulling time from " + host + " failed: " + error);
        return std::nullopt;
    }
    // The parser throws on a malformed or unhealthy answer. Catching it here turns that into an
    // empty result, so the caller's loop can go on to the next host.
    try {
        const ZoltTime::DateTime time = ZoltTime::GetDateTimeFromNistResponse(answer);
        if (!Believable(host, time, settings)) return std::nullopt;
        return time;
    } catch (const std::exception& e) {
        engine::Log::Warning("Pulling time from " + host + " failed: " + e.what());
        return std::nullopt;
    }
}

}  // namespace

// Hosts are asked one after another in list order, so the first entries are preferred. An empty
// list is the caller's error and throws invalid_argument; running out of hosts or time throws
// runtime_error.
ZoltTime::DateTime ZoltTime::GetTimeFromNtpServer(const std::vector<std::string>& hosts,
                                                  const Settings& settings) {
    if (hosts.empty())
        throw std::invalid_argument("GetTimeFromNtpServer requires at least one NTP server name");
    const Deadline deadline = SourceDeadline(settings);
    for (const auto& host : hosts) {
        if (!TimeLeft("NTP", deadline, settings)) break;
        if (auto time = AskNtpHost(host, settings, deadline)) return *time;
    }
    const std::string message =
        "Could not get time from any of the following NTP servers: " + Join(hosts);
    engine::Log::Error(message);
    throw std::runtime_error(message);
}

// Asks `daytimeHostsToTry` different hosts in random order. The same seed and number of hosts give
// the same choice. The list must hold at least that many hosts, otherwise GetUniqueRandomNumber
// throws before any host is contacted.
ZoltTime::DateTime ZoltTime::GetTimeFromNistServer(const std::vector<std::string>& hosts,
                                                   std::uint64_t seed, const Settings& settings) {
    std::mt19937_64 random(seed);
    const auto chosen =
        GetUniqueRandomNumber(static_cast<int>(hosts.size()), settings.daytimeHostsToTry, random);
    // Collects the hosts really asked, so the final message leaves out those the deadline cut off.
    std::vector<std::string> tried;
    const Deadline deadline = SourceDeadline(settings);
    for (int index : chosen) {
        if (!TimeLeft("daytime", deadline, settings)) break;
        const std::string& host = hosts[static_cast<std::size_t>(index)];
        tried.push_back(host);
        if (auto time = AskDaytimeHost(host, settings, deadline)) return *time;
    }
    throw std::runtime_error("Could not get time from any of the following daytime servers: " +
                             Join(tried));
}

// Uses only the Date header, which has a resolution of one second. There is no second address to
// fall back on, so each failure throws with its own reason.
ZoltTime::DateTime ZoltTime::GetTimeFromHttp(const std::string& url, const Settings& settings) {
    platform::HttpRequest request;
    request.url = url;
    request.headers = {"Content-Type: text/html; charset=UTF-8"};
    request.userAgent = settings.userAgent;
    // curl's own limit is for the whole transfer already; the source's deadline caps it.
    request.timeoutMs =
        std::max(1L, std::min(settings.httpTimeoutMs, settings.timeSourceDeadlineMs));
    request.bodyLimit = 0;
    const platform::HttpResponse response = platform::HttpClient::Send(request);
    if (!response.ok)
        throw std::runtime_error("Time request to " + url + " failed: " + response.error);
    const auto date = response.Header("Date");
    if (!date) throw std::runtime_error("Answer of " + url + " has no Date header");
    const auto seconds = platform::HttpClient::ParseHttpDate(*date);
    if (!seconds) throw std::runtime_error("Date header \"" + *date + "\" is not an HTTP date");
    const DateTime time = platform::UnixEpoch + std::chrono::seconds{*seconds};
    const std::string why = NetworkTimeBounds::Check(time, settings);
    if (!why.empty()) throw std::runtime_error("Time from " + url + " refused: " + why);
    return time;
}

// Builds the 48-byte request, all zero but for the first byte and the transmit timestamp in bytes
// 40 to 47, highest byte first (shift 56 for byte 40, 0 for byte 47). A server copies that field
// into the originate field of its reply, so it can carry a nonce instead of a time.
ZoltTime::NtpPacket ZoltTime::MakeNtpRequest(std::uint64_t transmit) {
    NtpPacket request{};
    request[0] = 27;  // leap indicator 0, version 3, mode 3 (client)
    for (int i = 0; i < 8; ++i)
        request[40 + static_cast<std::size_t>(i)] =
            static_cast<std::uint8_t>(transmit >> (56 - 8 * i));
    return request;
}

// Returns why a reply must not be used, or an empty text when it may. It has to run before
// GetDateTimeFromNtpResponse, which checks nothing but the length.
std::string ZoltTime::CheckNtpReply(std::span<const std::uint8_t> reply,
                                    std::uint64_t requestTransmit) {
    if (reply.size() < NtpPacketSize)
        return "reply of " + std::to_string(reply.size()) + " bytes, 48 expected";
    // The first byte holds leap (2 bits), version (3) and mode (3): 0x24 gives leap 0 and mode 4.
    // The version is not checked.
    const int leap = reply[0] >> 6, mode = reply[0] & 7, stratum = reply[1];
    if (mode != 4) return "mode " + std::to_string(mode) + " is not a server reply (4)";
    if (leap == 3) return "leap indicator 3: the server's clock is not synchronised";
    // A stratum 0 packet carries a refusal code as ASCII text in bytes 12 to 15 instead of a time.
    // Other characters are dropped to keep the log line readable.
    if (stratum == 0) {
        std::string code;
        for (std::size_t i = 12; i < 16; ++i)
            if (std::isalnum(reply[i])) code += static_cast<char>(reply[i]);
        return "stratum 0: kiss-o'-death \"" + code + "\"";
    }
    if (ReadBigEndian(reply, 40, 8) == 0) return "transmit timestamp is zero";
    // All ones is what an uninitialised or broken server sends, never a reading of a clock.
    if (ReadBigEndian(reply, 40, 4) == 0xFFFFFFFFULL) return "transmit timestamp is all ones";
    // The server must have echoed the request's nonce; this rejects late replies to another
    // request and packets that answer none.
    if (ReadBigEndian(reply, 24, 8) != requestTransmit)
        return "originate timestamp does not match the request's transmit timestamp";
    return {};
}

// Reads the transmit timestamp: 32 bits of whole seconds, then 32 bits of binary fraction.
ZoltTime::DateTime ZoltTime::GetDateTimeFromNtpResponse(std::span<const std::uint8_t> response) {
    if (response.size() < NtpPacketSize)
        throw std::invalid_argument("NTP response has " + std::to_string(response.size()) +
                                    " bytes, 48 expected");
    const std::uint64_t intPart = ReadBigEndian(response, 40, 4);
    const std::uint64_t fractPart = ReadBigEndian(response, 44, 4);
    // A fraction of 0x80000000 gives 2147483648 * 1000 / 4294967296 = 500 ms. The products fit 64
    // bits, as both factors from the packet are below 2^32.
    const std::int64_t milliseconds =
        static_cast<std::int64_t>(intPart * 1000 + (fractPart * 1000) / 0x100000000ULL);
    // Timestamps below 2^31 seconds belong to the era that began in 2036.
    const DateTime era = (intPart & 0x80000000ULL) ? NtpEraZero : NtpEraOne;
    // A set top bit covers January 1968 up to the wrap in 2036; a clear one continues from there,
    // so seconds 0 reads as 2036-02-07 06:28:16.
    return era + std::chrono::milliseconds{milliseconds};
}

// Expects blank-separated parts such as "60171 23-08-15 12:34:56 50 0 0": part 1 is the date, part
// 2 the UTC time and part 5 the server's health, where 0 means healthy. Anything else throws
// invalid_argument.
ZoltTime::DateTime ZoltTime::GetDateTimeFromNistResponse(std::string_view serverResponse) {
    const auto parts = SplitAtBlanks(serverResponse);
    if (parts.empty()) throw std::invalid_argument("serverResponse is null or empty");
    if (parts.size() < 6) throw std::invalid_argument("serverResponse does not have enough spaces");
    if (parts[5] != "0") throw std::invalid_argument("serverResponse is not healthy");
    int date[3], time[3];
    if (!ReadTriple(parts[1], '-', date) || !ReadTriple(parts[2], ':', time))
        throw std::invalid_argument("serverResponse has no YY-MM-DD HH:MM:SS date");
    // The year has two digits and is taken as 20xx, so 23 becomes 2023.
    const year_month_day day{year{2000 + date[0]}, month{static_cast<unsigned>(date[1])},
                             std::chrono::day{static_cast<unsigned>(date[2])}};
    // Second 60 is let through for a leap second; the sum below turns 23:59:60 into midnight of
    // the next day.
    if (!day.ok() || time[0] > 23 || time[1] > 59 || time[2] > 60)
        throw std::invalid_argument("serverResponse has an impossible date or time");
    return platform::DateTimeAt(day) + hours{time[0]} + minutes{time[1]} + seconds{time[2]};
}

// Reverses the four bytes: 0x11223344 becomes 0x44332211.
std::uint32_t ZoltTime::SwapEndianness(std::uint32_t x) {
    return ((x & 0x000000ffU) << 24) | ((x & 0x0000ff00U) << 8) | ((x & 0x00ff0000U) >> 8) |
           ((x & 0xff000000U) >> 24);
}

// Draws `size` different numbers from 0 up to but not including `maxNumExclusive`, in the order
// drawn. When both are equal the result is a random order of the whole range.
std::vector<int> ZoltTime::GetUniqueRandomNumber(int maxNumExclusive, int size,
                                                 std::mt19937_64& random) {
    if (maxNumExclusive < size)
        throw std::invalid_argument("maxNumExclusive must be less than the size");
    std::vector<int> out;
    // Returns before the distribution is built: with a maximum of 0 its range would be 0 to -1,
    // which is not allowed.
    if (size <= 0) return out;
    std::uniform_int_distribution<int> draw(0, maxNumExclusive - 1);
    // Repeats are thrown away and drawn again. The loop can finish only because the check above
    // guarantees enough different numbers; the linear search suits short lists.
    while (static_cast<int>(out.size()) < size) {
        const int n = draw(random);
        if (std::find(out.begin(), out.end(), n) == out.end()) out.push_back(n);
    }
    return out;
}

}  // namespace StandardModule::Utils
