#pragma once
// A small HTTP server of the test's own on a free loopback port, for answers
// nginx cannot give from files: the first `failures` requests get 500, every
// later one 200 with `body` (or, truncated, only its first half). nginx proxies "/upstream/" to it
// (NginxServer's upstream port), so its access log shows each request as usual.

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

namespace e2e {

class FlakyUpstream {
public:
    FlakyUpstream();
    ~FlakyUpstream();
    FlakyUpstream(const FlakyUpstream&) = delete;
    FlakyUpstream& operator=(const FlakyUpstream&) = delete;

    std::uint16_t Port() const { return port_; }
    void Answer(int failures, std::string body);
    /// Every request gets 200 announcing all of `body` and the connection closes halfway.
    void AnswerTruncated(std::string body);
    int Requests() const { return requests_.load(); }

private:
    void Serve();

    int listener_ = -1;
    std::uint16_t port_ = 0;
    std::atomic<int> requests_{0};
    std::atomic<bool> stopping_{false};
    std::mutex mutex_;
    int failures_ = 0;
    bool truncate_ = false;
    std::string body_;
    std::thread thread_;
};

}  // namespace e2e
