#pragma once
// A real nginx on a free loopback port, serving files from its own folder:
// static documents with ETags (so a matching If-None-Match gets 304), "/ok"
// answering 204, "/error" answering 500, and "/slow/" trickling its files out
// at 64 bytes a second, and "/upstream/" passed to the test's own server on
// `upstreamPort` when one is given. POSTs to the sinks ("/collect",
// "/api/trackEvent", "/api/alert", "/api/crash") are kept, each body a file,
// and answered 204 once stored. Every request is logged as "METHOD URI STATUS
// inm=IF-NONE-MATCH range=RANGE key=IDEMPOTENCY-KEY" for the test to read.
// Stopped by its process id.

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace e2e {

class NginxServer {
public:
    static constexpr const char* kSinks[] = {"collect", "api/trackEvent", "api/alert", "api/crash"};

    /// Listens on `port`, or on a free one when it is 0.
    explicit NginxServer(std::filesystem::path dir, std::uint16_t upstreamPort = 0,
                         std::uint16_t port = 0);
    ~NginxServer();
    NginxServer(const NginxServer&) = delete;
    NginxServer& operator=(const NginxServer&) = delete;

    /// Empty when it runs; otherwise why not (the test fails with it).
    const std::string& Problem() const { return problem_; }
    std::uint16_t Port() const { return port_; }
    std::string Url(const std::string& path) const;
    /// Writes a file the server serves at `path` ("/config.json", "/slow/config.json").
    void Serve(const std::string& path, const std::string& body) const;
    /// The bodies a sink ("collect", "api/trackEvent", "api/alert") stored, oldest first.
    std::vector<std::string> Bodies(const std::string& sink) const;
    /// Stops the server (a test of a server that went down); the destructor then does nothing.
    void Stop();
    /// The request lines logged so far.
    std::vector<std::string> Requests() const;

private:
    std::filesystem::path dir_;
    pid_t pid_ = -1;
    std::uint16_t port_ = 0;
    std::string problem_;
};

/// A loopback port on which nothing listens at the time of asking.
std::uint16_t FreeLoopbackPort();

}  // namespace e2e
