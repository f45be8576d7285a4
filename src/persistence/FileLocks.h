#pragma once
// Write protection of save-file kinds: a kind whose file failed to load is
// locked, and a locked kind is never written, so an unreadable file is kept
// for a later, better build instead of being overwritten. Flags are keyed by
// the kind's name and all start unlocked. Safe to use from any thread.

#include <map>
#include <mutex>
#include <string>

#include "persistence/FileType.h"

namespace StandardModules::Utils::ZoltFiles {

class FileLocks {
public:
    FileLocks();
    FileLocks(const FileLocks& other);
    FileLocks& operator=(const FileLocks& other);

    void LockFile(Constants::FileType fileType);
    void UnlockFile(Constants::FileType fileType);
    /// False for a name not in the map (it is added, unlocked).
    bool IsFileLocked(Constants::FileType fileType);

private:
    mutable std::mutex mutex_;
    std::map<std::string, bool> locked_;
};

}  // namespace StandardModules::Utils::ZoltFiles
