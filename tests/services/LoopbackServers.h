#pragma once
// Real servers on loopback addresses for the network-service tests: a UDP
// responder that answers NTP requests with whatever reply a test builds, a
// daytime server, a small HTTP server and a chronyd process. Each binds
// 127.0.0.x only, serves on its own thread with bounded waits and stops in
// its destructor.

#include <sys/socket.h>
#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "services/NetworkSettings.h"
#include "support/TempDir.h"

namespace servicestest {

/// Listening sockets on the same port of several loopback addresses, served by one thread.
class LoopbackServer {
public:
    virtual ~LoopbackServer();
    std::uint16_t Port() const { return port_; }
    int Handled() const { return handled_; }

protected:
    /// Binds every address of `addresses` on one free port (or `port`).
    bool Bind(int type, const std::vector<std::string>& addresses, std::uint16_t port = 0);
    void Serve();
    void Stop();
    virtual void OnReadable(int fd) = 0;
    std::atomic<int> handled_{0};

private:
    std::vector<int> fds_;
    std::uint16_t port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

class FakeNtpResponder final : public LoopbackServer {
public:
    using Reply =
        std::function<std::vector<std::uint8_t>(const std::vector<std::uint8_t>& request)>;
    FakeNtpResponder(std::vector<std::string> addresses, Reply reply, std::uint16_t port = 0);
    ~FakeNtpResponder() override { Stop(); }

private:
    void OnReadable(int fd) override;
    Reply reply_;
};

class DaytimeServer final : public LoopbackServer {
public:
    DaytimeServer(std::vector<std::string> addresses, std::string answer, std::uint16_t port = 0);
    ~DaytimeServer() override { Stop(); }

private:
    void OnReadable(int fd) override;
    std::string answer_;
};

/// A stream server that sends `answer` over and over, one byte every `interval`, to each
/// client until the client hangs up: a peer that never lets a per-read time-out run out.
class TricklingServer final : public LoopbackServer {
public:
    TricklingServer(std::vector<std::string> addresses, std::string answer,
                    std::chrono::milliseconds interval);
    ~TricklingServer() override;
    int BytesSent() const { return sent_; }

private:
    void OnReadable(int fd) override;
    void Trickle(int client);
    std::string answer_;
    std::chrono::milliseconds interval_;
    std::atomic<int> sent_{0};
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::vector<std::thread> clients_;
};

class HttpTestServer final : public LoopbackServer {
public:
    struct Answer {
        int status = 200;
        std::vector<std::string> headers;  // "Name: value"
    };
    HttpTestServer(std::vector<std::string> addresses, Answer answer, std::uint16_t port = 0);
    ~HttpTestServer() override { Stop(); }
    /// The request heads received so far.
    std::vector<std::string> Requests() const;
    std::string Url(const std::string& path = "/") const;

private:
    void OnReadable(int fd) override;
    Answer answer_;
    mutable std::mutex mutex_;
    std::vector<std::string> requests_;
};

/// chronyd serving its own clock (local reference, stratum 8) on a free
/// loopback UDP port, without touching the system clock.
class ChronyServer {
public:
    ChronyServer();
    ~ChronyServer();
    /// Not empty when chronyd cannot run here at all (not installed, not root): for GTEST_SKIP.
    const std::string& Unavailable() const { return unavailable_; }
    /// Not empty when chronyd was started but never answered: the test fails.
    const std::string& Failure() const { return failure_; }
    std::uint16_t Port() const { return port_; }

private:
    testsupport::TempDir dir_;
    pid_t pid_ = -1;
    std::uint16_t port_ = 0;
    std::string unavailable_;
    std::string failure_;
};

/// Default settings with time-outs for loopback servers, which answer or
/// refuse at once: long, so that only a broken server runs one out.
StandardModules::DeviceInfo::NetworkSettings LoopbackTimeouts();

/// Waits (at most 30 seconds) until no HTTP request is running on a worker,
/// so no request outlives the test that started it.
void WaitForHttpWorkers();

/// A free port for `type` on 127.0.0.1 at the time of asking.
std::uint16_t FreePort(int type);

}  // namespace servicestest
