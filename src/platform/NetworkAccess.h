#pragma once
// Whether this process may use the network at all. A run with network use
// off (the --offline option, or a packager's network settings) makes no
// request, resolves no name and opens no internet socket: the HTTP client,
// the sockets and the pinger refuse at once with kRefusal, and the device
// reports no network, so the start-up goes the offline way without waiting.

#include <string>

namespace platform {

class NetworkAccess {
public:
    static constexpr const char* kRefusal = "network use is off for this run";

    static bool Allowed();
    /// Turns network use off for the rest of the process.
    static void Forbid();
    /// Turns it on again (tests; a run never does).
    static void Allow();
};

}  // namespace platform
