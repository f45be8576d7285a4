/*
 * Takes an exclusive flock on a file in the data folder and keeps the descriptor open for the
 * object's life, since closing it releases the lock.
 */
#include "app/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/core/SafeFile.h"

DataFolderLock::~DataFolderLock() {
    if (fd_ >= 0) ::close(fd_);
}

DataFolderLock::Result DataFolderLock::Acquire(const std::filesystem::path& folder,
                                               std::string* error) {
    if (!engine::SafeFile::CreateFolders(folder, error)) return Result::Failed;
    const std::filesystem::path file = folder / kFileName;
    // Never through a link: the lock file is opened for writing.
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        if (error) *error = "cannot open " + file.string() + ": " + std::strerror(errno);
        return Result::Failed;
    }
    int rc;
    do {
        // LOCK_NB makes a held lock fail at once with EWOULDBLOCK; only a call interrupted by a
        // signal is repeated.
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        // Saved first, because close may overwrite errno.
        const int why = errno;
        ::close(fd);
        if (why == EWOULDBLOCK) return Result::HeldByAnother;
        if (error) *error = "cannot lock " + file.string() + ": " + std::strerror(why);
        return Result::Failed;
    }
    // Stored only on success, so the destructor closes nothing after a failure.
    fd_ = fd;
    return Result::Locked;
}
