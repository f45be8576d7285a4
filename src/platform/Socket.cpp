/*
 * Resolves host names and runs blocking exchanges over one owned descriptor, reporting failures as
 * text. A caller resolves a host, opens a socket for one of the endpoints, connects, then sends
 * and receives. Resolve and Open both ask NetworkAccess first, so a refusal stops an exchange
 * before a new descriptor exists. OpenDualMode notes in mapped_ whether Connect must rewrite an
 * IPv4 target, so both calls need a target of the same family. Read and write time-outs are
 * options of the open descriptor: they must be set after opening and are lost on reopening.
 */
#include "platform/Socket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <utility>

#include "platform/NetworkAccess.h"

namespace platform {
namespace {

std::string SystemError(const char* what) {
    return std::string(what) + ": " + std::strerror(errno);
}

/// The IPv4 address of `v4` as an IPv4-mapped IPv6 address.
Endpoint MapToV6(const Endpoint& v4) {
    const auto& in = reinterpret_cast<const sockaddr_in&>(v4.address);
    Endpoint out;
    auto& in6 = reinterpret_cast<sockaddr_in6&>(out.address);
    in6.sin6_family = AF_INET6;
    in6.sin6_port = in.sin_port;
    in6.sin6_addr.s6_addr[10] = 0xff;
    in6.sin6_addr.s6_addr[11] = 0xff;
    std::memcpy(&in6.sin6_addr.s6_addr[12], &in.sin_addr, 4);
    out.length = sizeof(sockaddr_in6);
    return out;
}

// 1500 ms becomes 1 s and 500000 us. The socket options read zero as no time-out at all, so 0
// waits for ever instead of returning at once.
timeval ToTimeval(int ms) {
    timeval tv{};
    tv.tv_sec = ms / 1000;
    tv.tv_usec = (ms % 1000) * 1000;
    return tv;
}

}  // namespace

std::string Endpoint::ToString() const {
    char text[INET6_ADDRSTRLEN] = {};
    const void* raw =
        Family() == AF_INET6
            ? static_cast<const void*>(&reinterpret_cast<const sockaddr_in6&>(address).sin6_addr)
            : static_cast<const void*>(&reinterpret_cast<const sockaddr_in&>(address).sin_addr);
    // inet_ntop fails for a family other than IPv4 and IPv6, such as that of an endpoint never
    // filled in.
    return inet_ntop(Family(), raw, text, sizeof text) ? text : "?";
}

Socket::~Socket() {
    Close();
}

Socket::Socket(Socket&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), mapped_(other.mapped_) {}

Socket& Socket::operator=(Socket&& other) noexcept {
    if (this != &other) {
        Close();
        // The source is left with -1, so its destructor does not close the descriptor that now
        // belongs here.
        fd_ = std::exchange(other.fd_, -1);
        mapped_ = other.mapped_;
    }
    return *this;
}

void Socket::Close() {
    if (fd_ >= 0) ::close(fd_);
    // Makes a second Close do nothing; the old number may by then belong to another open file.
    fd_ = -1;
}

std::vector<Endpoint> Socket::Resolve(const std::string& host, std::uint16_t port, int type,
                                      std::string& error) {
    if (!NetworkAccess::Allowed()) {
        error = NetworkAccess::kRefusal;
        return {};
    }
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    // Without a type the resolver may list the same address once for each socket type.
    hints.ai_socktype = type;
    addrinfo* found = nullptr;
    const std::string service = std::to_string(port);
    const int rc = getaddrinfo(host.c_str(), service.c_str(), &hints, &found);
    std::vector<Endpoint> out;
    if (rc != 0) {
        error = gai_strerror(rc);
        return out;
    }
    for (addrinfo* a = found; a; a = a->ai_next) {
        if (a->ai_addrlen > sizeof(sockaddr_storage)) continue;
        Endpoint e;
        std::memcpy(&e.address, a->ai_addr, a->ai_addrlen);
        e.length = a->ai_addrlen;
        out.push_back(e);
    }
    freeaddrinfo(found);
    if (out.empty()) error = "no address";
    return out;
}

bool Socket::Open(int family, int type, int protocol, std::string& error) {
    Close();
    if (!NetworkAccess::Allowed()) {
        error = NetworkAccess::kRefusal;
        return false;
    }
    fd_ = ::socket(family, type | SOCK_CLOEXEC, protocol);
    if (fd_ < 0) {
        error = SystemError("socket");
        return false;
    }
    // Cleared on each opening, so a reused socket does not keep the mapping of its last target;
    // OpenDualMode sets it afterwards.
    mapped_ = false;
    return true;
}

bool Socket::OpenDualMode(int type, const Endpoint& target, std::string& error) {
    if (Open(AF_INET6, type, 0, error)) {
        int off = 0;
        // If IPv4 cannot be switched on, the last line's Open closes this socket and starts again
        // in the target's own family. The first attempt may leave text in error even when the
        // second succeeds, so error counts only on false.
        if (setsockopt(fd_, IPPROTO_IPV6, IPV6_V6ONLY, &off, sizeof off) == 0) {
            mapped_ = target.Family() == AF_INET;
            return true;
        }
    }
    return Open(target.Family(), type, 0, error);
}

bool Socket::Connect(const Endpoint& target, int timeoutMs, std::string& error) {
    const Endpoint to = mapped_ ? MapToV6(target) : target;
    const int flags = fcntl(fd_, F_GETFL, 0);
    // Non-blocking for the connect alone, so that poll can bound the wait. Each way out below
    // restores the old flags, since Send and Receive rely on a blocking descriptor.
    fcntl(fd_, F_SETFL, flags | O_NONBLOCK);
    int rc = ::connect(fd_, reinterpret_cast<const sockaddr*>(&to.address), to.length);
    if (rc != 0 && errno == EINPROGRESS) {
        pollfd p{fd_, POLLOUT, 0};
        rc = ::poll(&p, 1, timeoutMs);
        if (rc == 0) {
            fcntl(fd_, F_SETFL, flags);
            error = "connect timed out after " + std::to_string(timeoutMs) + " ms";
            return false;
        }
        // poll only tells that the attempt has ended; SO_ERROR tells how. A refused connection
        // also wakes poll, with ECONNREFUSED here, which goes into errno for the message below.
        int soError = 0;
        socklen_t len = sizeof soError;
        getsockopt(fd_, SOL_SOCKET, SO_ERROR, &soError, &len);
        errno = soError;
        rc = soError == 0 && rc > 0 ? 0 : -1;
    }
    fcntl(fd_, F_SETFL, flags);
    if (rc != 0) {
        error = SystemError("connect");
        return false;
    }
    return true;
}

bool Socket::SetTimeouts(int sendMs, int receiveMs, std::string& error) {
    const timeval send = ToTimeval(sendMs), receive = ToTimeval(receiveMs);
    if (setsockopt(fd_, SOL_SOCKET, SO_SNDTIMEO, &send, sizeof send) != 0 ||
        setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &receive, sizeof receive) != 0) {
        error = SystemError("setsockopt");
        return false;
    }
    return true;
}

bool Socket::Send(const void* data, std::size_t size, std::string& error) {
    const auto* bytes = static_cast<const char*>(data);
    while (size > 0) {
        // MSG_NOSIGNAL turns a write to a closed peer into an EPIPE error; the SIGPIPE it replaces
        // would by default end the process.
        const ssize_t n = ::send(fd_, bytes, size, MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = SystemError("send");
            return false;
        }
        bytes += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

long Socket::Receive(void* data, std::size_t capacity, std::string& error) {
    for (;;) {
        const ssize_t n = ::recv(fd_, data, capacity, 0);
        if (n >= 0) return static_cast<long>(n);
        if (errno == EINTR) continue;
        error =
            (errno == EAGAIN || errno == EWOULDBLOCK) ? "receive timed out" : SystemError("recv");
        return -1;
    }
}

bool Socket::ReceiveUntilClosed(std::string& out, std::size_t limit, std::string& error) {
    char buffer[1024];
    while (out.size() < limit) {
        // Bytes already in out count towards the limit: with 1500 allowed and 1024 read, the next
        // read takes at most 476.
        const long n = Receive(buffer, std::min(sizeof buffer, limit - out.size()), error);
        if (n == 0) return true;
        // A failed read still counts as success once out holds something, although error is set.
        if (n < 0) return !out.empty();
        out.append(buffer, static_cast<std::size_t>(n));
    }
    return true;
}

bool Socket::ReceiveUntilClosed(std::string& out, std::size_t limit, int readTimeoutMs,
                                std::chrono::steady_clock::time_point deadline,
                                std::string& error) {
    char buffer[1024];
    while (out.size() < limit) {
        const int left = RemainingMs(deadline);
        if (left <= 0) {
            error = "the exchange ran past its deadline";
            return false;
        }
        // True when the deadline, not the read time-out, bounds this wait. With 300 ms left and a
        // read time-out of 1000, the read waits 300 ms, and running out then fails the exchange
        // even if bytes have arrived. With 5000 ms left, a time-out after 1000 keeps what was
        // read.
        const bool lastWait = left <= readTimeoutMs;
        if (!SetTimeouts(std::min(readTimeoutMs, left), std::min(readTimeoutMs, left), error))
            return false;
        const long n = Receive(buffer, std::min(sizeof buffer, limit - out.size()), error);
        if (n == 0) return true;
        if (n < 0 && lastWait && RemainingMs(deadline) <= 0) {
            error = "the exchange ran past its deadline";
            return false;
        }
        if (n < 0) return !out.empty();
        out.append(buffer, static_cast<std::size_t>(n));
    }
    return true;
}

int Socket::RemainingMs(std::chrono::steady_clock::time_point deadline) {
    using namespace std::chrono;
    // Rounded up, so 0.4 ms left counts as 1 and 0 means that the deadline has really come. The
    // clamp runs on the wide type, before a distant deadline could overflow int.
    const auto left = ceil<milliseconds>(deadline - steady_clock::now()).count();
    return static_cast<int>(std::clamp<long long>(left, 0, INT_MAX));
}

}  // namespace platform
