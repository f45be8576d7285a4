/*
 * Reports the free megabytes for a folder, from an installed probe if there is one and from the
 * file system otherwise.
 */
#include "platform/DiskSpace.h"

#include <mutex>
#include <system_error>

namespace platform {
namespace {

std::mutex& ProbeMutex() {
    static std::mutex m;
    return m;
}

DiskSpace::Probe& Installed() {
    static DiskSpace::Probe probe;
    return probe;
}

double SystemFreeMegabytes(const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::path probe = folder;
    // The folder may not exist yet; its nearest existing parent is on the same volume.
    while (!probe.empty() && !std::filesystem::exists(probe, ec)) probe = probe.parent_path();
    // A relative path of which no part exists shrinks to empty, and the current directory stands
    // in for it. A successful space() clears ec, so an error left by exists() does not count.
    const auto info = std::filesystem::space(probe.empty() ? "." : probe, ec);
    if (ec) return 0;
    return static_cast<double>(info.available) / (1024.0 * 1024.0);
}

}  // namespace

double DiskSpace::FreeMegabytes(const std::filesystem::path& folder) {
    Probe probe;
    {
        std::lock_guard lock(ProbeMutex());
        // Copied under the lock but called outside it, so a slow probe does not hold up SetProbe
        // and a probe may itself call SetProbe without deadlock.
        probe = Installed();
    }
    return probe ? probe(folder) : SystemFreeMegabytes(folder);
}

void DiskSpace::SetProbe(Probe probe) {
    std::lock_guard lock(ProbeMutex());
    Installed() = std::move(probe);
}

}  // namespace platform
