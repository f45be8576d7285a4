#pragma once
// One running copy per data folder: a lock file in the folder, locked for the
// whole run. Two copies on one folder would each keep their own game and
// counters and the last to write would silently undo the other. The kernel
// drops the lock when the process ends, however it ends, so a crash or a kill
// never leaves the folder locked.

#include <filesystem>
#include <string>

class DataFolderLock {
public:
    enum class Result { Locked, HeldByAnother, Failed };

    DataFolderLock() = default;
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    /// Creates the folder when missing and takes its lock without waiting; on Failed,
    /// `error` says why.
    Result Acquire(const std::filesystem::path& folder, std::string* error);

    static constexpr const char* kFileName = "tessivo.lock";

private:
    int fd_ = -1;
};
