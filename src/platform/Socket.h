#pragma once
// A blocking OS socket with bounded waits, for the small request/answer
// exchanges of the time protocols and the ping fallback. Every call that can
// wait takes or has a time-out, so a silent peer costs at most that long.
// Failures come back as false with a message; nothing throws.

#include <sys/socket.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

struct Endpoint {
    sockaddr_storage address{};
    socklen_t length = 0;
    int Family() const { return address.ss_family; }
    /// The numeric address, e.g. "127.0.0.1" or "::1".
    std::string ToString() const;
};

class Socket {
public:
    Socket() = default;
    ~Socket();
    Socket(Socket&& other) noexcept;
    Socket& operator=(Socket&& other) noexcept;
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;

    /// Addresses of `host` (a name or a numeric address) with `port`, in the
    /// resolver's order; empty with `error` set when it cannot be resolved.
    static std::vector<Endpoint> Resolve(const std::string& host, std::uint16_t port, int type,
                                         std::string& error);

    /// Opens a socket of `type` (SOCK_DGRAM, SOCK_STREAM) that can reach
    /// `target`: an IPv6 socket that also speaks IPv4 where the system has
    /// IPv6, else one of the target's own family.
    bool OpenDualMode(int type, const Endpoint& target, std::string& error);
    /// Opens a socket of exactly this family, type and protocol.
    bool Open(int family, int type, int protocol, std::string& error);

    /// Connects, waiting at most `timeoutMs`.
    bool Connect(const Endpoint& target, int timeoutMs, std::string& error);
    bool SetTimeouts(int sendMs, int receiveMs, std::string& error);
    bool Send(const void* data, std::size_t size, std::string& error);
    /// One datagram or one read; the byte count, or -1 with `error` set
    /// (a time-out included). 0 is an orderly close of a stream.
    long Receive(void* data, std::size_t capacity, std::string& error);
    /// Reads a stream until the peer closes it, `limit` bytes arrive or a
    /// read times out after something was read.
    bool ReceiveUntilClosed(std::string& out, std::size_t limit, std::string& error);
    /// The same within one deadline for the whole stream: each read waits at most
    /// `readTimeoutMs` and never past `deadline`, so a peer that trickles bytes cannot hold
    /// the exchange open. False once the deadline passes, whatever was read by then.
    bool ReceiveUntilClosed(std::string& out, std::size_t limit, int readTimeoutMs,
                            std::chrono::steady_clock::time_point deadline, std::string& error);
    /// Milliseconds left until `deadline`, at least 0 (a system call's int).
    static int RemainingMs(std::chrono::steady_clock::time_point deadline);

    bool IsOpen() const { return fd_ >= 0; }
    int Descriptor() const { return fd_; }
    void Close();

private:
    int fd_ = -1;
    bool mapped_ = false;  // an IPv6 socket reaching IPv4 through mapped addresses
};

}  // namespace platform
