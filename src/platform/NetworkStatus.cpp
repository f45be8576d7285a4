/*
 * Derives the kind of network from the system's interface list and gives access to the replaceable
 * current status. Nothing is cached: each Reachability call reads the interfaces again.
 */
#include "platform/NetworkStatus.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include <string_view>

#include "platform/NetworkAccess.h"
#include "platform/Replaceable.h"

namespace platform {
namespace {

// Matches by prefix, so "wwan0" counts as carrier and "wlan0" does not; substr copes with names
// shorter than the prefix.
bool IsCarrierName(std::string_view name) {
    for (std::string_view prefix : {"wwan", "rmnet", "ccmni", "ppp"}) {
        if (name.substr(0, prefix.size()) == prefix) return true;
    }
    return false;
}

}  // namespace

std::shared_ptr<const NetworkStatus> NetworkStatus::Current() {
    return Replaceable<NetworkStatus, SystemNetworkStatus>::Get();
}

void NetworkStatus::SetCurrent(std::shared_ptr<const NetworkStatus> status) {
    Replaceable<NetworkStatus, SystemNetworkStatus>::Set(std::move(status));
}

NetworkReachability SystemNetworkStatus::Reachability() const {
    if (!NetworkAccess::Allowed()) return NetworkReachability::NotReachable;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return NetworkReachability::NotReachable;
    bool lan = false, carrier = false;
    for (ifaddrs* i = list; i; i = i->ifa_next) {
        // getifaddrs may give an entry without an address, so the pointer is tested before the
        // family is read.
        if (!i->ifa_addr || (i->ifa_flags & IFF_LOOPBACK)) continue;
        if (!(i->ifa_flags & IFF_UP) || !(i->ifa_flags & IFF_RUNNING)) continue;
        const int family = i->ifa_addr->sa_family;
        // Entries of other families, such as link-layer ones, would make an interface without an
        // IP address count as a network.
        if (family != AF_INET && family != AF_INET6) continue;
        (IsCarrierName(i->ifa_name) ? carrier : lan) = true;
    }
    // The list is allocated by getifaddrs and must be freed once on this path.
    freeifaddrs(list);
    // Carrier wins when both kinds are up.
    if (carrier) return NetworkReachability::ReachableViaCarrierDataNetwork;
    return lan ? NetworkReachability::ReachableViaLocalAreaNetwork
               : NetworkReachability::NotReachable;
}

}  // namespace platform
