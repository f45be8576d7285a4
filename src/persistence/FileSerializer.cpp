/*
 * Builds the paths of save files and owns the state their routines share: a reader-writer lock
 * that lives as long as the process and file locks that start afresh with each run.
 */
#include "persistence/FileSerializer.h"

#include <filesystem>

#include "persistence/DataFolders.h"
#include "persistence/PerRun.h"

namespace StandardModules::Utils::ZoltFiles {

std::string FileSerializer::PathPersistentData() {
    const std::string folder = DataFolders::PersistentData();
    return folder.empty() ? "" : folder + "/";
}

std::shared_mutex& FileSerializer::CacheLock() {
    static std::shared_mutex lock;
    return lock;
}

FileLocks& FileSerializer::FileLocks() {
    static PerRun<ZoltFiles::FileLocks> locks;
    return locks.Get();
}

std::string FileSerializer::GetFilePath(Constants::FileType fileType,
                                        bool includePersistentDataPath) {
    std::string path = includePersistentDataPath ? PathPersistentData() : "";
    // With the folder "/data", Chests gives "/data/user_chests.json".
    if (auto name = Constants::FileTypeFileName(fileType)) path += *name;
    return path;
}

bool FileSerializer::FileExists(const std::string& path) {
    std::error_code ec;
    // A directory, or a path that cannot be examined, counts as absent; the error code keeps the
    // call from throwing.
    return std::filesystem::is_regular_file(path, ec);
}

}  // namespace StandardModules::Utils::ZoltFiles
