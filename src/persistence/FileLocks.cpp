/*
 * Keeps one flag per file kind in a map keyed by the kind's name, with each access made under the
 * object's own mutex; copying takes over the flags, while the mutex stays with its object.
 */
#include "persistence/FileLocks.h"

namespace StandardModules::Utils::ZoltFiles {

using Constants::FileType;

FileLocks::FileLocks() {
    for (int i = 0; i < Constants::FileTypeCount; ++i)
        locked_.emplace(Constants::FileTypeName(static_cast<FileType>(i)), false);
}

FileLocks::FileLocks(const FileLocks& other) {
    std::lock_guard lock(other.mutex_);
    locked_ = other.locked_;
}

FileLocks& FileLocks::operator=(const FileLocks& other) {
    if (this == &other) return *this;
    // Both mutexes are taken together, so two threads assigning a pair of objects to each other
    // cannot deadlock.
    std::scoped_lock lock(mutex_, other.mutex_);
    locked_ = other.locked_;
    return *this;
}

void FileLocks::LockFile(FileType fileType) {
    std::lock_guard lock(mutex_);
    locked_[Constants::FileTypeName(fileType)] = true;
}

void FileLocks::UnlockFile(FileType fileType) {
    std::lock_guard lock(mutex_);
    locked_[Constants::FileTypeName(fileType)] = false;
}

bool FileLocks::IsFileLocked(FileType fileType) {
    std::lock_guard lock(mutex_);
    return locked_[Constants::FileTypeName(fileType)];
}

}  // namespace StandardModules::Utils::ZoltFiles
