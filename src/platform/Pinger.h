#pragma once
// Round trips to an address, one worker thread per ping. Echo requests use
// unprivileged ICMP (datagram ICMP sockets) where the system allows them;
// where it does not, the round trip of a TCP connect to the same host stands
// in, which the log says once per pinger.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Task.h"

namespace platform {

class Pinger {
public:
    virtual ~Pinger() = default;
    /// Starts a ping; the task ends with the round trip in whole milliseconds,
    /// or -1 when no answer came. Never throws into the caller.
    virtual std::shared_ptr<engine::Task<int>> Start(const std::string& address) = 0;
};

enum class PingMethod { Auto, IcmpEcho, TcpConnect };

struct PingOptions {
    PingMethod method = PingMethod::Auto;
    int timeoutMs = 2000;
    std::uint16_t tcpPort = 53;  // of the TCP stand-in
};

class SystemPinger final : public Pinger {
public:
    explicit SystemPinger(PingOptions options = {}) : options_(options) {}
    std::shared_ptr<engine::Task<int>> Start(const std::string& address) override;

    /// One ping on the calling thread (what Start runs on its worker).
    int PingNow(const std::string& address) { return Ping(address, options_, *fallbackLogged_); }
    /// Whether this system lets an unprivileged process send ICMP echo requests.
    static bool IcmpEchoAllowed();

private:
    static int Ping(const std::string& address, const PingOptions& options,
                    std::atomic<bool>& fallbackLogged);
    PingOptions options_;
    // Shared with the workers, which may outlive the pinger.
    std::shared_ptr<std::atomic<bool>> fallbackLogged_ = std::make_shared<std::atomic<bool>>(false);
};

}  // namespace platform
