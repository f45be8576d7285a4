/*
 * Takes or probes a lock on a file through flock, where the open descriptor is the lock: closing
 * it gives the lock up.
 */
#include "platform/RunningLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace platform {

RunningLock::RunningLock(const std::filesystem::path& file) {
    fd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

RunningLock::~RunningLock() {
    if (fd_ >= 0) ::close(fd_);
}

bool RunningLock::HeldElsewhere(const std::filesystem::path& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    // A shared request clashes with the exclusive lock but not with other probes.
    const bool held = ::flock(fd, LOCK_SH | LOCK_NB) != 0;
    ::close(fd);
    return held;
}

}  // namespace platform
