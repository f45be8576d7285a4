/*
 * Fetches text from encrypted save files and from shipped resources. A load by kind first asks
 * FileSave for text still waiting to be written, and otherwise reads and decrypts the file under a
 * shared cache lock. A failed read or decryption comes back as an empty optional plus a log entry,
 * while DecryptText called directly throws. Resource texts pass through an installable check kept
 * behind a mutex.
 */
#include "persistence/FileLoad.h"

#include <exception>
#include <mutex>
#include <shared_mutex>

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "framework/FirebaseLog.h"
#include "persistence/AtomicFile.h"
#include "persistence/Crypto.h"
#include "persistence/FileSave.h"
#include "persistence/FileSerializer.h"
#include "persistence/SaveGrabber.h"

namespace StandardModules::Utils::ZoltFiles {
namespace {

using Constants::FileType;
using standardmodules::ZoltFirebase::FirebaseLog;

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::mutex& CheckMutex() {
    static std::mutex mutex;
    return mutex;
}

FileLoad::IntegrityCheck& Check() {
    static FileLoad::IntegrityCheck check;
    return check;
}

}  // namespace

std::string FileLoad::DecryptText(FileType fileType, std::string_view cipherText) {
    std::string text =
        Crypto::GetDecryptor(Crypto::GetFileKey(fileType)).TransformFinalBlock(cipherText);
    // The three mark bytes would otherwise reach the caller as the start of the text.
    if (std::string_view(text).starts_with(kByteOrderMark)) text.erase(0, kByteOrderMark.size());
    return text;
}

std::optional<std::string> FileLoad::LoadEncrypted(FileType fileType,
                                                   const std::string& saveFilePath, bool& success) {
    // Registered before the existence test, so a path with no file yet is recorded too.
    SaveGrabber::RegisterSavePath(saveFilePath);
    success = false;
    std::string failure;
    {
        std::shared_lock lock(FileSerializer::CacheLock());
        // A missing file does not lock the kind, so a first save is not blocked by this load.
        if (!FileSerializer::FileExists(saveFilePath)) {
            engine::Log::Warning("Save file does not exist : " + saveFilePath);
            return std::nullopt;
        }
        // Success turns true only after both reading and decrypting; a throw from either leaves it
        // false.
        try {
            std::string text = DecryptText(fileType, AtomicFile::ReadAll(saveFilePath));
            success = true;
            return text;
        } catch (const std::exception& e) {
            // Locked before the file lock is released, so no save slips in between.
            FileSerializer::FileLocks().LockFile(fileType);
            failure = e.what();
        }
    }
    // Reported after the lock is released: a reporter may itself read or write files.
    FirebaseLog::Error(
        fmt::format("[CAUGHT] Load {} failed : {}", Constants::FileTypeName(fileType), failure));
    return std::nullopt;
}

std::optional<std::string> FileLoad::LoadString(FileType fileType, bool& success) {
    // Queued text is newer than the file, so going to the disk first could return the state before
    // the last save.
    if (std::optional<std::string> queued = FileSave::QueuedText(fileType)) {
        success = true;
        return queued;
    }
    return LoadEncrypted(fileType, FileSerializer::GetFilePath(fileType, true), success);
}

std::optional<std::string> FileLoad::LoadResourceFile(const std::string& resourcePath) {
    std::optional<std::string> text;
    if (engine::Resources::Exists(resourcePath)) text = engine::Resources::LoadText(resourcePath);
    if (!text) {
        engine::Log::Error("File not found: " + resourcePath);
        return std::nullopt;
    }
    // Copied under the mutex but called after its release, so the check may itself call
    // SetIntegrityCheck without deadlock, and a replacement installed meanwhile does not disturb
    // the running one.
    IntegrityCheck check;
    {
        std::lock_guard lock(CheckMutex());
        check = Check();
    }
    if (check && !check(resourcePath, *text)) {
        engine::Log::Errorf("[FileLoad] shipped file {} failed its integrity check", resourcePath);
        return std::nullopt;
    }
    return text;
}

void FileLoad::SetIntegrityCheck(IntegrityCheck check) {
    std::lock_guard lock(CheckMutex());
    Check() = std::move(check);
}

}  // namespace StandardModules::Utils::ZoltFiles
