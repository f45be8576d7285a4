/*
 * Runs one HTTP probe at a time as a task and folds its answer into a status that callers poll.
 * Status first collects a finished probe, then asks for another when the network interface has
 * changed; Verify is where a probe is launched. The worker gets a copy of the request and hands
 * back a value, so the fields stay with the polling thread and need no lock.
 */
#include "platform/ReachabilityVerifier.h"

#include "engine/time/Time.h"
#include "platform/HttpClient.h"

namespace platform {

const char* ToString(VerifierStatus status) {
    switch (status) {
        case VerifierStatus::Offline:
            return "Offline";
        case VerifierStatus::PendingVerification:
            return "PendingVerification";
        case VerifierStatus::Error:
            return "Error";
        case VerifierStatus::Mismatch:
            return "Mismatch";
        case VerifierStatus::Verified:
            return "Verified";
    }
    return "?";
}

HttpReachabilityVerifier::HttpReachabilityVerifier(VerifierOptions options)
    : options_(std::move(options)), lastReachability_(NetworkStatus::Current()->Reachability()) {
    Verify();
}

void HttpReachabilityVerifier::Collect() {
    if (!check_ || !check_->IsCompleted()) return;
    // A task that ended without a value counts as Error.
    status_ = check_->Result().value_or(VerifierStatus::Error);
    check_.reset();
    lastFinished_ = engine::Time::unscaledTime;
}

VerifierStatus HttpReachabilityVerifier::Status() {
    Collect();
    const NetworkReachability now = NetworkStatus::Current()->Reachability();
    if (now != lastReachability_) {
        lastReachability_ = now;
        // Puts the last finish far in the past, so the retry pause can't hold back the check of
        // the new interface.
        lastFinished_ = -1e9;
        Verify();
    }
    return status_;
}

void HttpReachabilityVerifier::Verify() {
    Collect();
    if (check_) return;
    const bool failed =
        status_ != VerifierStatus::Verified && status_ != VerifierStatus::PendingVerification;
    // With a pause of 2.0, a check that failed at 10.0 blocks the next one until 12.0; Verified is
    // not held back.
    if (failed && engine::Time::unscaledTime - lastFinished_ < options_.retryPauseSeconds) return;
    if (NetworkStatus::Current()->Reachability() == NetworkReachability::NotReachable) {
        status_ = VerifierStatus::Offline;
        lastFinished_ = engine::Time::unscaledTime;
        return;
    }
    status_ = VerifierStatus::PendingVerification;
    HttpRequest request;
    request.url = options_.url;
    request.userAgent = options_.userAgent;
    request.timeoutMs = options_.timeoutMs;
    request.bodyLimit = 0;
    check_ = engine::Task<VerifierStatus>::Run([request] {
        const HttpResponse response = HttpClient::Send(request);
        if (!response.ok) return VerifierStatus::Error;
        // A sign-in page answering 200 gives Mismatch, while no usable answer at all gives Error.
        return response.status == 204 ? VerifierStatus::Verified : VerifierStatus::Mismatch;
    });
}

}  // namespace platform
