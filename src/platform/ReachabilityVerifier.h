#pragma once
// Tells whether the internet is really reachable, not only a network
// interface: a captive portal (hotel or airport sign-in page) answers every
// address, so the check asks a "no content" address that must answer 204
// without a redirect. Status is read and re-verification asked for on the
// main thread; the check itself runs on a worker.

#include <memory>
#include <string>

#include "engine/core/Task.h"
#include "platform/NetworkStatus.h"

namespace platform {

enum class VerifierStatus { Offline, PendingVerification, Error, Mismatch, Verified };

const char* ToString(VerifierStatus status);

class ReachabilityVerifier {
public:
    virtual ~ReachabilityVerifier() = default;
    /// Main thread only.
    virtual VerifierStatus Status() = 0;
    /// Starts a new check unless one is running (main thread only). A change
    /// of network interface starts one by itself.
    virtual void Verify() = 0;
};

struct VerifierOptions {
    std::string url;  // must answer 204 with no redirect
    std::string userAgent;
    long timeoutMs = 3000;
    /// Engine seconds after a failed check before another may start, so
    /// asking every frame does not turn into a request every frame.
    double retryPauseSeconds = 2.0;
};

class HttpReachabilityVerifier final : public ReachabilityVerifier {
public:
    /// Starts the first check at once.
    explicit HttpReachabilityVerifier(VerifierOptions options);
    VerifierStatus Status() override;
    void Verify() override;

private:
    void Collect();

    VerifierOptions options_;
    VerifierStatus status_ = VerifierStatus::PendingVerification;
    std::shared_ptr<engine::Task<VerifierStatus>> check_;
    double lastFinished_ = -1e9;
    NetworkReachability lastReachability_;
};

}  // namespace platform
