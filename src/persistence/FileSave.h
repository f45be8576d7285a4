#pragma once
// Writes encrypted save files. A record becomes JSON text, is encrypted with
// its kind's key and replaces the file atomically: after a crash at any
// moment the file holds the previous or the new record, complete. Texts queued
// with Save() are written at the end of the frame they were queued in.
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
    /// Writes every queued text to its kind's standard path and empties the queue.
    /// A queued text refused as empty is logged and dropped; the others are written.
    static void FlushSaveQueue();
    /// The text queued for the kind, if any.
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
