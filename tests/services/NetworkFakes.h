#pragma once
// Stand-ins for the device and network facilities, driven by the test: a
// device clock the test sets and moves, a network interface state, pings
// whose answers the test gives, and a reachability verifier with a status.

#include <map>
#include <memory>
#include <string>

#include "platform/DeviceClock.h"
#include "platform/NetworkStatus.h"
#include "platform/Pinger.h"
#include "platform/ReachabilityVerifier.h"

namespace servicestest {

class FakeDeviceClock final : public platform::DeviceClock {
public:
    platform::DateTime utc = platform::DateTimeAt(std::chrono::year{2026} / 3 / 14);
    std::chrono::minutes zoneOffset{60};
    std::int64_t sinceBootMs = 3'600'000;

    platform::DateTime UtcNow() const override { return utc; }
    platform::DateTime LocalNow() const override { return utc + zoneOffset; }
    std::int64_t MillisecondsSinceBoot() const override { return sinceBootMs; }
};

class FakeNetworkStatus final : public platform::NetworkStatus {
public:
    platform::NetworkReachability reachability =
        platform::NetworkReachability::ReachableViaLocalAreaNetwork;
    platform::NetworkReachability Reachability() const override { return reachability; }
};

/// Pings stay in flight until the test answers them with Answer.
class FakePinger final : public platform::Pinger {
public:
    std::shared_ptr<engine::Task<int>> Start(const std::string& address) override {
        auto task = std::make_shared<engine::Task<int>>();
        inFlight[address] = task;
        ++started;
        return task;
    }
    /// Finishes the ping in flight to `address` with `ms`; false when there is none.
    bool Answer(const std::string& address, int ms) {
        auto it = inFlight.find(address);
        if (it == inFlight.end()) return false;
        it->second->SetResult(ms);
        inFlight.erase(it);
        return true;
    }
    std::map<std::string, std::shared_ptr<engine::Task<int>>> inFlight;
    int started = 0;
};

class FakeVerifier final : public platform::ReachabilityVerifier {
public:
    platform::VerifierStatus status = platform::VerifierStatus::Verified;
    int verifyRequests = 0;
    platform::VerifierStatus Status() override { return status; }
    void Verify() override { ++verifyRequests; }
};

}  // namespace servicestest
