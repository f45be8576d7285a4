#pragma once
// Free space of the volume that holds a folder, for writers that must not
// fill a full disk. Tests replace the probe to act out a full disk.

#include <filesystem>
#include <functional>

namespace platform {

class DiskSpace {
public:
    using Probe = std::function<double(const std::filesystem::path&)>;

    /// Megabytes (2^20 bytes) available to this process; 0 when unknown.
    static double FreeMegabytes(const std::filesystem::path& folder);
    /// Installs a probe; an empty one puts the system's back.
    static void SetProbe(Probe probe);
};

}  // namespace platform
