#pragma once
// Whether the device has a network interface at all, and of which kind. This
// says nothing about reaching the internet (see ReachabilityVerifier).

#include <memory>

namespace platform {

enum class NetworkReachability {
    NotReachable = 0,
    ReachableViaCarrierDataNetwork = 1,
    ReachableViaLocalAreaNetwork = 2,
};

class NetworkStatus {
public:
    virtual ~NetworkStatus() = default;
    virtual NetworkReachability Reachability() const = 0;

    /// The status in use: the system's unless a test installed another.
    static std::shared_ptr<const NetworkStatus> Current();
    /// Installs `status`; null puts the system's back.
    static void SetCurrent(std::shared_ptr<const NetworkStatus> status);
};

/// Reads the interfaces that are up, running and carry an address, loopback
/// excepted; mobile-broadband interface names count as carrier data.
class SystemNetworkStatus final : public NetworkStatus {
public:
    NetworkReachability Reachability() const override;
};

}  // namespace platform
