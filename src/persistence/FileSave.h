#pragma once
// Writes encrypted save files. A record becomes JSON text, is encrypted with
// its kind's key and replaces the file atomically: after a crash at any
// moment the file holds the previous or the new record, complete. Texts queued
// with Save() are handed at the end of the frame they were queued in to the
// save writer's thread, which writes them; the main thread never syncs them.
// A kind that failed to load in this run is never written.

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

#include "persistence/FileSerializer.h"
#include "persistence/FileType.h"

namespace StandardModules::Utils::ZoltFiles {

/// A record whose JSON is "{}", "[]" or empty: there is nothing worth saving.
class InvalidDataException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class FileSave {
public:
    /// Throws std::invalid_argument for a null record and InvalidDataException for
    /// an empty one, writing nothing. Every other failure is logged and reported,
    /// leaving the file as it was; the caller sees none.
    template <class T>
    static void SaveEncrypted(Constants::FileType fileType, const T& data,
                              const std::string& saveFilePath) {
        SaveEncryptedText(fileType, FileSerializer::ToSaveText(data), saveFilePath);
    }
    /// SaveEncrypted at the kind's standard path. No cloud copy exists, so the
    /// flag changes nothing.
    template <class T>
    static void SaveImmediate(Constants::FileType fileType, const T& data,
                              bool saveEvenIfDownloadingFromCloud = false) {
        (void)saveEvenIfDownloadingFromCloud;
        SaveEncrypted(fileType, data, FileSerializer::GetFilePath(fileType, true));
    }
    /// Queues the text for the end of this frame, replacing a text of the same
    /// kind queued earlier. Needs a running engine::Application.
    static void Save(Constants::FileType fileType, std::string json,
                     bool saveEvenIfDownloadingFromCloud = false);
    /// Hands every queued text, for its kind's standard path, to the writer
    /// thread and empties the queue; returns without waiting for the disk.
    /// A queued text refused as empty is logged and dropped; the others are written.
    static void FlushSaveQueue();
    /// Blocks until every text handed to the writer so far is on disk (or has
    /// failed, logged). The application waits for it when it shuts down.
    static void WaitForSaves();
    /// The newest text queued for the kind that is not on disk yet, if any.
    static std::optional<std::string> QueuedText(Constants::FileType fileType);

    /// Moves a complete temporary file over the target when the disk has room for
    /// it; otherwise reports why and leaves the target as it was.
    static void CopyFileIfSpace(const std::string& tempPath, const std::string& targetPath);
    /// Free space of the persistent-data folder's disk, in megabytes.
    static double GetFreeDiskSpaceMB();
    /// Replaces the free-space query (tests); an empty function restores the disk's own.
    static void SetFreeSpaceQuery(std::function<double()> query);

private:
    static void SaveEncryptedText(Constants::FileType fileType,
                                  const std::optional<std::string>& json, const std::string& path);
    static void EnsureFlushEveryFrame();
};

}  // namespace StandardModules::Utils::ZoltFiles
