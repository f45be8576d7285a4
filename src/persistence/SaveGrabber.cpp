#include "persistence/SaveGrabber.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <shared_mutex>
#include <utility>
#include <variant>
#include <vector>

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/core/StackTrace.h"
#include "engine/prefs/PreferenceStore.h"
#include "persistence/AtomicFile.h"
#include "persistence/Base64.h"
#include "persistence/DataFolders.h"
#include "persistence/FileSave.h"
#include "persistence/FileSerializer.h"
#include "persistence/PerRun.h"
#include "persistence/SaveDataJson.h"
#include "persistence/ZoltPrefs.h"

namespace StandardModules::Utils {
namespace {

namespace fs = std::filesystem;
using Constants::FileType;
using Json = RecordJson::Json;
using ZoltFiles::FileSave;
using ZoltFiles::FileSerializer;

// The export is scrambled, not encrypted: it keeps casual readers and mail
// filters out, nothing more. Exports and imports must agree on the value.
constexpr char kScrambleByte = '\x5C';
constexpr double kBytesPerMegabyte = 1048576;
// Bytes that must be free beyond the size of the content itself.
constexpr std::size_t kExportSpaceMargin = 10;

// The file kinds whose standard paths travel as their own tokens, in the order
// they are replaced.
constexpr std::array<std::pair<FileType, std::string_view>, 9> kKindTokens{{
    {FileType::Save, SaveGrabber::TOKEN_SM_SAVE},
    {FileType::Inventory, SaveGrabber::TOKEN_SM_PLAYERS},
    {FileType::Deals, SaveGrabber::TOKEN_SM_DEALS},
    {FileType::Chests, SaveGrabber::TOKEN_SM_CHESTS},
    {FileType::Quests, SaveGrabber::TOKEN_SM_QUESTS},
    {FileType::Sales, SaveGrabber::TOKEN_SM_SALES},
    {FileType::EmoteDeals, SaveGrabber::TOKEN_SM_EMOTES},
    {FileType::Minigolf, SaveGrabber::TOKEN_SM_MINIGOLF},
    {FileType::ZoltAnalytics, SaveGrabber::TOKEN_SM_ANALYTICS},
}};
// These two are matched by bare file name anywhere in a path, unlike the kinds above, which match
// only by their full path.
constexpr std::string_view kUserDataFile = "user_data.json";
constexpr std::string_view kMatchHistoryFile = "user_match_history.json";

// Paths are registered from any thread, so the set is touched only while the mutex is held.
struct Registry {
    std::mutex mutex;
    PerRun<std::set<std::string>> paths;
};

// A function-local static is built on first use, so a path can be registered even while other
// static objects are still being initialised.
Registry& Paths() {
    static Registry registry;
    return registry;
}

std::mutex& ClockMutex() {
    static std::mutex mutex;
    return mutex;
}

std::function<double()>& UtcNow() {
    static std::function<double()> now;
    return now;
}

double UtcNowMilliseconds() {
    std::function<double()> now;
    {
        // The function is copied under the lock and called after it is released, so a replacement
        // clock may itself call SetUtcNowMilliseconds without a deadlock.
        std::lock_guard lock(ClockMutex());
        now = UtcNow();
    }
    if (now) return now();
    // Only a file name is made from it: wall-clock time, not game time.
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration<double, std::milli>(since).count();
}

// The shortest text that reads back as the same number, without an exponent.
std::string MillisecondsText(double ms) {
    // Large enough for any double in fixed notation: the largest has 309 digits, and the smallest
    // fractions stay below 400 characters too.
    std::array<char, 400> buffer{};
    const auto [end, ec] =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), ms, std::chars_format::fixed);
    if (ec != std::errc{}) return "0";
    return std::string(buffer.data(), end);
}

// The search goes on behind the inserted text, so a replacement that contains the searched text is
// not replaced again: "a" to "aa" turns "ba" into "baa" and stops.
void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    // An empty search text matches at every position and the loop would never end. A folder path
    // can be empty, as GenerateTempExport's check shows.
    if (from.empty()) return;
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

Json PrefsJson() {
    Json prefs = Json::object();
    // Every preference of the store, also those the game writes without the facade (the
    // saved games, best scores, gems), so an export restores the player's whole state.
    if (engine::Application::HasCurrent()) {
        for (const auto& [key, value] : engine::Application::Current().Prefs().All()) {
            if (auto* i = std::get_if<std::int32_t>(&value)) {
                prefs[key] = *i;
            } else if (auto* f = std::get_if<float>(&value)) {
                prefs[key] = *f;
            } else {
                prefs[key] = std::get<std::string>(value);
            }
        }
    }
    // The mirror adds what this run set but the store could not keep (an unopened store).
    for (const auto& [key, value] : ZoltPrefs::GetPrefs()) {
        if (prefs.contains(key)) continue;
        if (auto* i = std::get_if<std::int32_t>(&value)) {
            prefs[key] = *i;
        } else if (auto* f = std::get_if<float>(&value)) {
            prefs[key] = *f;
        } else if (auto& s = std::get<std::optional<std::string>>(value)) {
            // A key read with a null default and found absent: nothing to restore.
            prefs[key] = *s;
        }
    }
    return prefs;
}

// Maps each tokenised path to the file's bytes in Base64. Registered files that do not exist are
// passed over silently, and one that cannot be read is logged without losing the others.
std::map<std::string, std::string> FilesData() {
    std::map<std::string, std::string> files;
    // Held for the whole loop. WriteImportedFile takes the same lock exclusively, so it cannot
    // replace a file while the set is being read.
    std::shared_lock lock(FileSerializer::CacheLock());
    for (const std::string& path : SaveGrabber::SavePaths()) {
        if (!FileSerializer::FileExists(path)) continue;
        try {
            files.insert_or_assign(SaveGrabber::TokenizePath(path),
                                   Base64::Encode(AtomicFile::ReadAll(path)));
        } catch (const std::exception& e) {
            engine::Log::Errorf("[SaveGrabber] {} left out of the export: {}", path, e.what());
        }
    }
    return files;
}

// One decoded entry of an import. The path is already untokenised but is not checked against the
// data folders until WriteImportedFile.
struct FileToWrite {
    std::string path;
    std::optional<std::string> bytes;  // none: the entry is not Base64
};

// Decoded before anything changes, so a bad entry cannot stop the import half-way.
std::vector<FileToWrite> DecodeFiles(const std::map<std::string, std::string>& filesData) {
    std::vector<FileToWrite> files;
    files.reserve(filesData.size());
    for (const auto& [token, base64] : filesData)
        files.push_back({SaveGrabber::UntokenizePath(token), Base64::Decode(base64)});
    return files;
}

// The files an import may write: the standard paths of the save kinds and the save paths
// registered in this run. Nothing else, however it is named: not the preference store
// (restored through its own interface), not a file of the program, not a link's target.
bool IsSaveFile(const std::string& path) {
    const fs::path target = fs::path(path).lexically_normal();
    for (int kind = 0; kind < Constants::FileTypeCount; ++kind) {
        const std::string standard = FileSerializer::GetFilePath(static_cast<FileType>(kind), true);
        if (!standard.empty() && fs::path(standard).lexically_normal() == target) return true;
    }
    for (const std::string& registered : SaveGrabber::SavePaths())
        if (fs::path(registered).lexically_normal() == target) return true;
    return false;
}

bool WriteImportedFile(const FileToWrite& file) {
    if (!DataFolders::Contains(file.path)) {
        engine::Log::Errorf("[SaveGrabber] refused to write outside the data folders: \"{}\"",
                            file.path);
        return false;
    }
    if (!IsSaveFile(file.path)) {
        engine::Log::Errorf("[SaveGrabber] refused to write \"{}\": not a save file", file.path);
        return false;
    }
    if (!file.bytes) {
        engine::Log::Errorf("[SaveGrabber] the export's data for {} is not Base64; skipped",
                            file.path);
        return false;
    }
    engine::Log::Info("Writing file: " + file.path + ".");
    try {
        std::unique_lock lock(FileSerializer::CacheLock());
        AtomicFile::Replace(file.path, *file.bytes, true);
        return true;
    } catch (const std::exception& e) {
        engine::Log::Errorf("[SaveGrabber] could not write {}: {}", file.path, e.what());
        return false;
    }
}

}  // namespace

void SaveGrabber::RegisterSavePath(const std::string& path) {
    Registry& registry = Paths();
    std::lock_guard lock(registry.mutex);
    // Registering a path again changes nothing, since the set keeps one copy.
    registry.paths.Get().insert(path);
}

// Returns a copy, so callers can loop over it and read files without holding the registry's mutex.
std::set<std::string> SaveGrabber::SavePaths() {
    Registry& registry = Paths();
    std::lock_guard lock(registry.mutex);
    return registry.paths.Get();
}

std::string SaveGrabber::GetSaveDataJson() {
    SaveData data{PrefsJson(), FilesData()};
    return EncryptData(SaveDataJson::GetJson(data));
}

SaveGrabber::ExportResult SaveGrabber::GenerateTempExport() {
    if (DataFolders::TemporaryCache().empty())
        return {SaveStatus::ERR_OTHER, "no temporary-cache folder"};
    // Done before the free space is measured, so the room taken by old exports counts as
    // available.
    DeleteOldExports();
    const std::string content = GetSaveDataJson();
    const double freeBytes = FileSave::GetFreeDiskSpaceMB() * kBytesPerMegabyte;
    // With 2 MB free, which is 2097152 bytes, content of 2097142 bytes just fits with the margin
    // of 10, and one byte more gives ERR_NO_SPACE.
    if (freeBytes < static_cast<double>(content.size() + kExportSpaceMargin))
        return {SaveStatus::ERR_NO_SPACE, ""};
    const std::string path = DataFolders::TemporaryCache() + "/" + std::string(FILENAME_PFX) +
                             MillisecondsText(UtcNowMilliseconds()) + ".dat";
    engine::Log::Info("Trying to write save export to: " + path);
    try {
        AtomicFile::Replace(path, content);
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("Error writing save export: ") + e.what() + "\n" +
                           engine::CurrentStackTrace());
        return {SaveStatus::ERR_OTHER, e.what()};
    }
    engine::Log::Info("Wrote save export to: " + path);
    return {SaveStatus::SUCCESS, path};
}

bool SaveGrabber::LoadSaveDataJson(std::string_view bytes) {
    // With false, the first syntax or conversion error is thrown from here, while the stored
    // preferences are still untouched.
    SaveData data = SaveDataJson::FromJson<SaveData>(DecryptData(bytes), false);
    // Checked before the preferences are erased: a broken export must leave them alone.
    if (!data.prefs.is_object())
        throw JsonConversionError(
            fmt::format("type must be object, but is {}", data.prefs.type_name()), "prefs");
    const std::vector<FileToWrite> files = DecodeFiles(data.filesData);

    // Erasing first keeps keys that are not in the export from surviving the import.
    ZoltPrefs::DeleteAll();
    // A failed flush makes the final result false as well, but the files are still written.
    bool complete = ZoltPrefs::SetPrefs(data.prefs);
    // The call stands left of && on purpose: with the operands swapped, the first failure would
    // stop all later files from being written.
    for (const FileToWrite& file : files) complete = WriteImportedFile(file) && complete;
    return complete;
}

// Full file paths are replaced before the folders, because a path that begins with a data folder
// would no longer match once that folder had become a token. With the persistent folder at /d,
// "/d/7/user_data.json" becomes "$pdata$;7;$smusrdata$".
std::string SaveGrabber::TokenizePath(std::string path) {
    for (const auto& [fileType, token] : kKindTokens)
        ReplaceAll(path, FileSerializer::GetFilePath(fileType, true), token);
    ReplaceAll(path, kUserDataFile, TOKEN_SM_USERDATA);
    ReplaceAll(path, kMatchHistoryFile, TOKEN_SM_MATCHHIS);
    ReplaceAll(path, DataFolders::PersistentData(), TOKEN_PERSISTDATA);
    ReplaceAll(path, DataFolders::TemporaryCache(), TOKEN_TEMPDATA);
    // Separators go last, since the replacements above search for real paths that contain them.
    // Both kinds become ';', and UntokenizePath turns that into '/'.
    std::replace(path.begin(), path.end(), '\\', ';');
    std::replace(path.begin(), path.end(), '/', ';');
    return path;
}

std::string SaveGrabber::UntokenizePath(std::string path) {
    // Separators come first here, so that the real folder paths put in below are not altered.
    // "$pdata$;7;a.dat" becomes "$pdata$/7/a.dat" and then, with the folder at /d, "/d/7/a.dat".
    std::replace(path.begin(), path.end(), ';', '/');
    for (const auto& [fileType, token] : kKindTokens)
        ReplaceAll(path, token, FileSerializer::GetFilePath(fileType, true));
    ReplaceAll(path, TOKEN_SM_USERDATA, kUserDataFile);
    ReplaceAll(path, TOKEN_SM_MATCHHIS, kMatchHistoryFile);
    ReplaceAll(path, TOKEN_PERSISTDATA, DataFolders::PersistentData());
    ReplaceAll(path, TOKEN_TEMPDATA, DataFolders::TemporaryCache());
    return path;
}

// The length stays the same, and a second pass gives the text back: '{' (0x7B) becomes 0x27, and
// 0x27 becomes 0x7B again.
std::string SaveGrabber::EncryptData(std::string_view text) {
    std::string bytes(text);
    for (char& c : bytes) c = static_cast<char>(c ^ kScrambleByte);
    return bytes;
}

std::string SaveGrabber::DecryptData(std::string_view bytes) {
    return EncryptData(bytes);
}

// Errors are logged and not passed on, so a leftover that cannot be removed does not keep
// GenerateTempExport from writing a new export.
void SaveGrabber::DeleteOldExports() {
    auto report = [](const std::exception& e) {
        engine::Log::Error(std::string("Error deleting old save export: ") + e.what() + "\n" +
                           engine::CurrentStackTrace());
    };
    try {
        for (const fs::directory_entry& entry :
             fs::directory_iterator(DataFolders::TemporaryCache())) {
            const std::string path = entry.path().string();
            if (path.find(FILENAME_PFX) == std::string::npos) continue;
            engine::Log::Info("Cleaning up old export: " + path);
            // Caught for each entry, so the loop goes on to the next one; the outer handler covers
            // a folder that cannot be opened or listed.
            try {
                fs::remove(entry.path());
            } catch (const std::exception& e) {
                report(e);
            }
        }
    } catch (const std::exception& e) {
        report(e);
    }
}

std::string_view SaveGrabber::SaveStatusName(SaveStatus status) {
    switch (status) {
        case SaveStatus::SUCCESS:
            return "SUCCESS";
        case SaveStatus::ERR_NO_SPACE:
            return "ERR_NO_SPACE";
        case SaveStatus::ERR_OTHER:
            return "ERR_OTHER";
    }
    // Reached only by a value outside the enumerators, such as a cast from 7.
    return "ERR_OTHER";
}

void SaveGrabber::SetUtcNowMilliseconds(std::function<double()> now) {
    std::lock_guard lock(ClockMutex());
    UtcNow() = std::move(now);
}

}  // namespace StandardModules::Utils
