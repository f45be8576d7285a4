/*
 * Measures the round trip to a host in whole milliseconds, with -1 for no answer. Start runs Ping
 * as an engine task, and Ping chooses between an ICMP echo and a timed TCP connect. Both ways
 * resolve the address first and use only the first endpoint found, and both start the clock
 * afterwards, so the name lookup is not part of the result.
 */
#include "platform/Pinger.h"

#include <netinet/icmp6.h>
#include <netinet/in.h>
#include <netinet/ip_icmp.h>

#include <chrono>
#include <cmath>
#include <cstring>

#include "engine/core/Log.h"
#include "platform/Socket.h"

namespace platform {
namespace {

using SteadyClock = std::chrono::steady_clock;

/// Whole milliseconds, rounded up: an answer is never reported as 0 ms.
int RoundTripMs(SteadyClock::time_point start) {
    const double ms = std::chrono::duration<double, std::milli>(SteadyClock::now() - start).count();
    return std::max(1, static_cast<int>(std::ceil(ms)));
}

int RemainingMs(SteadyClock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SteadyClock::now());
    // Stays at 1 or more even past the deadline, because a socket receive timeout of zero means
    // waiting without limit.
    return std::max<int>(1, static_cast<int>(left.count()));
}

int IcmpRoundTrip(const std::string& address, const PingOptions& options);
int TcpRoundTrip(const std::string& address, const PingOptions& options);

}  // namespace

bool SystemPinger::IcmpEchoAllowed() {
    Socket probe;
    std::string error;
    // Opening the socket is the whole test, and nothing is sent: the system refuses this type to
    // processes that may not ping. It asks for IPv4 only.
    return probe.Open(AF_INET, SOCK_DGRAM, IPPROTO_ICMP, error);
}

std::shared_ptr<engine::Task<int>> SystemPinger::Start(const std::string& address) {
    // Captures values and not the pinger itself; the flag is reached through a copied pointer, so
    // all pings of this pinger share it.
    return engine::Task<int>::Run([address, options = options_, logged = fallbackLogged_] {
        return Ping(address, options, *logged);
    });
}

int SystemPinger::Ping(const std::string& address, const PingOptions& options,
                       std::atomic<bool>& fallbackLogged) {
    const bool icmp = options.method == PingMethod::IcmpEcho ||
                      (options.method == PingMethod::Auto && IcmpEchoAllowed());
    if (icmp) return IcmpRoundTrip(address, options);
    // exchange returns the old value, so of several concurrent pings only one sees false and logs.
    // The method is tested first, so an explicitly chosen TCP ping leaves the flag alone.
    if (options.method == PingMethod::Auto && !fallbackLogged.exchange(true)) {
        engine::Log::Info(
            "[Ping] ICMP echo is not permitted here; pings time a TCP connect to port " +
            std::to_string(options.tcpPort) + " of the same host instead.");
    }
    return TcpRoundTrip(address, options);
}

namespace {

int IcmpRoundTrip(const std::string& address, const PingOptions& options) {
    std::string error;
    const auto targets = Socket::Resolve(address, 0, SOCK_DGRAM, error);
    if (targets.empty()) return -1;
    const Endpoint& target = targets.front();
    const bool v6 = target.Family() == AF_INET6;
    Socket s;
    if (!s.Open(target.Family(), SOCK_DGRAM, v6 ? int{IPPROTO_ICMPV6} : int{IPPROTO_ICMP}, error))
        return -1;
    // Connecting a datagram socket sends nothing; it fixes the peer, so it can stay outside the
    // timed span.
    if (!s.Connect(target, options.timeoutMs, error)) return -1;

    // The kernel fills in the identifier and the checksum of datagram echo requests.
    unsigned char request[16] = {};
    // Echo header layout: type in byte 0, code in 1, checksum in 2-3, identifier in 4-5, sequence
    // in 6-7 with the high byte first. The payload fills bytes 8 to 15.
    request[0] = v6 ? ICMP6_ECHO_REQUEST : ICMP_ECHO;
    request[7] = 1;  // sequence number
    std::memcpy(request + 8, "tessivo!", 8);
    const auto start = SteadyClock::now();
    const auto deadline = start + std::chrono::milliseconds(options.timeoutMs);
    if (!s.Send(request, sizeof request, error)) return -1;
    const unsigned char reply = v6 ? ICMP6_ECHO_REPLY : ICMP_ECHOREPLY;
    unsigned char answer[1500];
    // Datagrams that are not the awaited reply are dropped and the wait goes on with what is left:
    // of 1000 ms, one arriving after 300 ms leaves about 700.
    while (SteadyClock::now() < deadline) {
        if (!s.SetTimeouts(options.timeoutMs, RemainingMs(deadline), error)) return -1;
        const long n = s.Receive(answer, sizeof answer, error);
        if (n < 0) return -1;
        // Eight bytes are the full echo header; a shorter datagram would leave answer[7] unset.
        if (n >= 8 && answer[0] == reply && answer[7] == 1) return RoundTripMs(start);
    }
    return -1;
}

int TcpRoundTrip(const std::string& address, const PingOptions& options) {
    std::string error;
    const auto targets = Socket::Resolve(address, options.tcpPort, SOCK_STREAM, error);
    if (targets.empty()) return -1;
    Socket s;
    if (!s.Open(targets.front().Family(), SOCK_STREAM, 0, error)) return -1;
    // Starts after the socket is open, so only the connect is timed, which takes about one round
    // trip of the TCP handshake.
    const auto start = SteadyClock::now();
    if (s.Connect(targets.front(), options.timeoutMs, error)) return RoundTripMs(start);
    // A refused connection is an answer from the host all the same.
    return error.find(std::strerror(ECONNREFUSED)) != std::string::npos ? RoundTripMs(start) : -1;
}

}  // namespace

}  // namespace platform
