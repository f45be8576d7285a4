/*
 * Runs a one-thread HTTP server that handles connections in turn, one request on each. The test
 * sets the failure count and body under a mutex, and the serving thread takes the same mutex once
 * per request to count it and choose its answer.
 */
#include "FlakyUpstream.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace e2e {

FlakyUpstream::FlakyUpstream() {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    const int yes = 1;
    ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(listener_, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    // Port 0 was bound, so the system chose a free one, which getsockname wrote back.
    port_ = ntohs(address.sin_port);
    ::listen(listener_, 16);
    // Started last, since Serve uses the listener at once.
    thread_ = std::thread([this] { Serve(); });
}

FlakyUpstream::~FlakyUpstream() {
    // An idle Serve sees the flag within its 50 ms poll; joining before the close keeps it off a
    // closed descriptor.
    stopping_ = true;
    thread_.join();
    ::close(listener_);
}

void FlakyUpstream::Answer(int failures, std::string body) {
    std::lock_guard lock(mutex_);
    failures_ = failures;
    body_ = std::move(body);
    truncate_ = false;
    // Failures count from here: with 2, requests 1 and 2 get 500 and the third 200.
    requests_ = 0;
}

void FlakyUpstream::AnswerTruncated(std::string body) {
    Answer(0, std::move(body));
    // Answer has released the mutex, which is not recursive.
    std::lock_guard lock(mutex_);
    truncate_ = true;
}

void FlakyUpstream::Serve() {
    while (!stopping_) {
        pollfd p{listener_, POLLIN, 0};
        if (::poll(&p, 1, 50) <= 0) continue;
        const int fd = ::accept(listener_, nullptr, nullptr);
        if (fd < 0) continue;
        std::string request;
        char buffer[4096];
        while (request.find("\r\n\r\n") == std::string::npos) {
            const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0) break;
            request.append(buffer, static_cast<std::size_t>(n));
        }
        std::string status = "200 OK", body;
        std::size_t cut = 0;
        {
            std::lock_guard lock(mutex_);
            const int number = ++requests_;
            if (number <= failures_) {
                status = "500 Internal Server Error";
                body = "failing on purpose";
            } else {
                body = body_;
                // A 10-byte body is announced as 10 but sends 5; a cut of 0 sends everything.
                if (truncate_) cut = body.size() / 2;
            }
        }
        const std::string answer =
            "HTTP/1.1 " + status + "\r\nContent-Length: " + std::to_string(body.size()) +
            "\r\nConnection: close\r\n\r\n" + (cut ? body.substr(0, cut) : body);
        std::size_t sent = 0;
        while (sent < answer.size()) {
            // MSG_NOSIGNAL turns a client's early hang-up into an error instead of a SIGPIPE.
            const ssize_t n = ::send(fd, answer.data() + sent, answer.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) break;
            sent += static_cast<std::size_t>(n);
        }
        ::close(fd);
    }
}

}  // namespace e2e
