/*
 * Carries save texts from a per-run queue to encrypted files. Save stores a text, the end-of-frame
 * hook runs FlushSaveQueue, which gives the batch to SaveWriter, and the callback passed along
 * encrypts each text and replaces its file under the exclusive cache lock. Direct saves take the
 * same last step without the queue. PerRun guards only the lookup of the queue, not the later use
 * of its map, so Save, FlushSaveQueue and QueuedText belong on one thread.
 */
#include "persistence/FileSave.h"

#include <filesystem>
#include <limits>
#include <map>
#include <mutex>

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "framework/FirebaseLog.h"
#include "persistence/AtomicFile.h"
#include "persistence/Crypto.h"
#include "persistence/PerRun.h"
#include "persistence/SaveGrabber.h"
#include "persistence/SaveWriter.h"

namespace StandardModules::Utils::ZoltFiles {
namespace {

using Constants::FileType;
using standardmodules::ZoltFirebase::FirebaseLog;

constexpr std::int64_t kBytesPerMegabyte = 1048576;

struct SaveQueue {
    std::map<FileType, std::string> texts;
    bool flushedEveryFrame = false;
};

PerRun<SaveQueue>& Queue() {
    static PerRun<SaveQueue> queue;
    return queue;
}

std::mutex& FreeSpaceMutex() {
    static std::mutex mutex;
    return mutex;
}

std::function<double()>& FreeSpaceQuery() {
    static std::function<double()> query;
    return query;
}

double DiskFreeMegabytes() {
    const std::filesystem::path folder = engine::Application::HasCurrent()
                                             ? engine::Application::persistentDataPath()
                                             : std::filesystem::path(".");
    std::error_code ec;
    const std::filesystem::space_info space = std::filesystem::space(folder, ec);
    if (ec) {
        // An unknown answer must not stop saves: a full disk fails the write itself.
        engine::Log::Warningf("[FileSave] free space of {} is unknown ({})", folder.string(),
                              ec.message());
        return std::numeric_limits<std::int32_t>::max();
    }
    return static_cast<double>(space.available) / kBytesPerMegabyte;
}

// Whole megabytes as a 32-bit count, as the free-space check compares them.
std::int64_t FreeBytes(double megabytes) {
    constexpr double kMax = std::numeric_limits<std::int32_t>::max();
    // The negated test also sends NaN to 0.
    if (!(megabytes > 0)) return 0;
    // Capped before the cast, because a double beyond the 32-bit range has no defined conversion.
    // The cast drops the fraction: 1.9 gives 1 MB, or 1048576 bytes, and 0.5 gives 0, so nothing
    // fits.
    const double whole = megabytes < kMax ? megabytes : kMax;
    return static_cast<std::int64_t>(static_cast<std::int32_t>(whole)) * kBytesPerMegabyte;
}

bool IsEmptyJson(const std::string& json) {
    return json.empty() || json == "{}" || json == "[]";
}

}  // namespace

void FileSave::SaveEncryptedText(FileType fileType, const std::optional<std::string>& json,
                                 const std::string& path) {
    if (!json)
        throw std::invalid_argument(
            fmt::format("Tried to save data, but data was null! File Type: {}, Path: {}",
                        Constants::FileTypeName(fileType), path));
    if (IsEmptyJson(*json))
        throw InvalidDataException(
            fmt::format("Tried to save data, but data was empty! File Type: {}, Path: {}",
                        Constants::FileTypeName(fileType), path));
    const std::string& key = Crypto::GetFileKey(fileType);
    // A locked kind is skipped silently, but only after the null and empty checks, which throw for
    // it too.
    if (FileSerializer::FileLocks().IsFileLocked(fileType)) return;

    std::string failure;
    {
        std::unique_lock lock(FileSerializer::CacheLock());
        try {
            // The encrypted size, not that of the JSON, is compared with the free space. The
            // comparison is strict: exactly 1048576 bytes with 1 MB free are refused.
            const std::string bytes = Crypto::GetEncryptor(key).TransformFinalBlock(*json);
            // Checked before writing: a write the disk cannot hold would only fail half-way.
            if (static_cast<std::int64_t>(bytes.size()) < FreeBytes(GetFreeDiskSpaceMB())) {
                AtomicFile::Replace(path, bytes);
            } else {
                FirebaseLog::Error("[ERROR] Save to " + path + " failed : Not enough disk space");
            }
            SaveGrabber::RegisterSavePath(path);
        } catch (const std::exception& e) {
            failure = e.what();
        }
    }
    // Reported after the lock is released: a reporter may itself read or write files.
    if (failure.empty()) return;
    engine::Log::Error("Save Failed : " + failure);
    FirebaseLog::Error("[CAUGHT] Save to " + path + " failed : " + failure);
}

void FileSave::Save(FileType fileType, std::string json, bool saveEvenIfDownloadingFromCloud) {
    (void)saveEvenIfDownloadingFromCloud;
    Queue().Get().texts.insert_or_assign(fileType, std::move(json));
    EnsureFlushEveryFrame();
}

void FileSave::EnsureFlushEveryFrame() {
    SaveQueue& queue = Queue().Get();
    // The flag sits in the per-run queue, so a new application finds it false and gets its own
    // hooks, while later calls in the same run add none. Without an application the text just
    // stays queued.
    if (queue.flushedEveryFrame || !engine::Application::HasCurrent()) return;
    engine::Application& app = engine::Application::Current();
    app.AddEndOfFrameHook([] { FlushSaveQueue(); });
    // A run ends with its saves on disk: the next run, or the process's end, follows.
    app.AddShutdownHook([] {
        // The flush comes first: waiting alone would miss texts still in the queue.
        FlushSaveQueue();
        WaitForSaves();
    });
    queue.flushedEveryFrame = true;
}

void FileSave::FlushSaveQueue() {
    std::map<FileType, std::string> pending;
    // The swap empties the queue in one step, so a text saved afterwards goes into the next batch.
    std::swap(pending, Queue().Get().texts);
    SaveWriter::Batch batch;
    // Paths are found here: the writer must not ask the application for its folders.
    for (auto& [fileType, text] : pending)
        batch.emplace(fileType, SaveWriter::Text{std::move(text),
                                                 FileSerializer::GetFilePath(fileType, true)});
    SaveWriter::Instance().Hand(
        std::move(batch), [](FileType fileType, const SaveWriter::Text& text) {
            // An empty text makes SaveEncryptedText throw; catching it inside the callback keeps
            // the exception out of the writer.
            try {
                SaveEncrypted(fileType, text.json, text.path);
            } catch (const std::exception& e) {
                engine::Log::Errorf("[FileSave] the queued {} text was not saved: {}",
                                    Constants::FileTypeName(fileType), e.what());
            }
        });
}

void FileSave::WaitForSaves() {
    SaveWriter::Instance().WaitUntilWritten();
}

std::optional<std::string> FileSave::QueuedText(FileType fileType) {
    const auto& texts = Queue().Get().texts;
    // The queue is asked first, since its text is newer than one already handed over.
    if (auto it = texts.find(fileType); it != texts.end()) return it->second;
    return SaveWriter::Instance().Pending(fileType);
}

void FileSave::CopyFileIfSpace(const std::string& tempPath, const std::string& targetPath) {
    if (!FileSerializer::FileExists(tempPath)) {
        FirebaseLog::Error(tempPath + " temp file doesn't exist");
        return;
    }
    const auto size = static_cast<std::int64_t>(std::filesystem::file_size(tempPath));
    // An empty temporary file never replaces the target, and nothing is reported.
    if (size == 0) return;
    if (size < FreeBytes(GetFreeDiskSpaceMB())) {
        AtomicFile::RenameSynced(tempPath, targetPath);
    } else {
        FirebaseLog::Error("[ERROR] Save to " + targetPath + " failed : Not enough disk space");
    }
}

double FileSave::GetFreeDiskSpaceMB() {
    std::function<double()> query;
    {
        std::lock_guard lock(FreeSpaceMutex());
        // Copied under the mutex and called after it is released, so a query may itself call
        // SetFreeSpaceQuery without deadlock.
        query = FreeSpaceQuery();
    }
    return query ? query() : DiskFreeMegabytes();
}

// Queued saves call the query from the writer's thread with CacheLock held, so it must be callable
// there and must not take that lock.
void FileSave::SetFreeSpaceQuery(std::function<double()> query) {
    std::lock_guard lock(FreeSpaceMutex());
    FreeSpaceQuery() = std::move(query);
}

}  // namespace StandardModules::Utils::ZoltFiles
