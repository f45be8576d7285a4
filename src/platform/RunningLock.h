#pragma once
// Whether a game is running on a data folder: the running game holds an
// advisory lock on a file there, which the system drops when the process ends
// however it ends. The reminder-only run asks, so that a reminder the running
// game shows itself is not shown twice.

#include <filesystem>

namespace platform {

class RunningLock {
public:
    /// Takes the lock on `file` (created if missing); held until destroyed.
    explicit RunningLock(const std::filesystem::path& file);
    ~RunningLock();
    RunningLock(const RunningLock&) = delete;
    RunningLock& operator=(const RunningLock&) = delete;

    bool Held() const { return fd_ >= 0; }
    /// Whether another process holds the lock on `file` now.
    static bool HeldElsewhere(const std::filesystem::path& file);

private:
    int fd_ = -1;
};

}  // namespace platform
