#pragma once

namespace platform {

/// libcurl's process-wide set-up. It is not thread-safe, so it runs once while the
/// program is still single-threaded (at static initialisation); `Ensure` is what a
/// caller names so that the set-up is linked in, and runs it itself if it somehow
/// has not run yet.
class CurlGlobal {
public:
    static void Ensure();
};

}  // namespace platform
