#pragma once
// The support export: everything the player has persisted (every preference
// of the store and every save file this run read or wrote) packed into one
// scrambled file in the temporary cache, and the import that restores such an
// export. Paths travel as tokens so that an export restores to the folders of
// the device it is imported on. An import writes only save files (the save
// kinds' standard paths and the registered save paths) inside the data
// folders, and the preferences only through the store. Main thread, except
// RegisterSavePath (any thread).

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "persistence/RecordJson.h"

namespace StandardModules::Utils {

class SaveGrabber {
public:
    struct SaveData {
        /// The preferences: key → number or string. Null until filled.
        RecordJson::Json prefs;
        /// Tokenised path → the file's bytes in Base64.
        std::map<std::string, std::string> filesData;

        template <class Self, class F>
        static void Fields(Self& self, F&& field) {
            field("prefs", self.prefs);
            field("filesData", self.filesData);
        }
    };

    enum class SaveStatus { SUCCESS = 0, ERR_NO_SPACE = 1, ERR_OTHER = 2 };
    struct ExportResult {
        SaveStatus status;
        /// The file's path on success, the error on failure, empty when space is short.
        std::string text;
    };

    static constexpr std::string_view FILENAME_PFX = "sessionInfo-";
    static constexpr std::string_view TOKEN_SM_SAVE = "$smsv$";
    static constexpr std::string_view TOKEN_SM_PLAYERS = "$smplrs$";
    static constexpr std::string_view TOKEN_SM_DEALS = "$smdeals$";
    static constexpr std::string_view TOKEN_SM_CHESTS = "$smchsts$";
    static constexpr std::string_view TOKEN_SM_QUESTS = "$smquests$";
    static constexpr std::string_view TOKEN_SM_SALES = "$smsales$";
    static constexpr std::string_view TOKEN_SM_EMOTES = "$smemotes$";
    static constexpr std::string_view TOKEN_SM_MINIGOLF = "$smminigolf$";
    static constexpr std::string_view TOKEN_SM_ANALYTICS = "$smlytics$";
    static constexpr std::string_view TOKEN_SM_USERDATA = "$smusrdata$";
    static constexpr std::string_view TOKEN_SM_MATCHHIS = "$smmtchhis$";
    static constexpr std::string_view TOKEN_PERSISTDATA = "$pdata$";
    static constexpr std::string_view TOKEN_TEMPDATA = "$tdata$";

    static void RegisterSavePath(const std::string& path);
    /// Every path registered in this run.
    static std::set<std::string> SavePaths();

    /// The scrambled export content.
    static std::string GetSaveDataJson();
    /// Replaces older exports with a new one in the temporary cache.
    static ExportResult GenerateTempExport();
    /// Restores an export: the preferences are replaced, then every file is
    /// written at its untokenised path. Content that does not parse throws and
    /// changes nothing. A file whose path is not a save file inside the data
    /// folders, or whose bytes are not Base64 or cannot be written, is logged and skipped
    /// while the rest goes on; the result is false when any file was skipped.
    static bool LoadSaveDataJson(std::string_view bytes);

    static std::string TokenizePath(std::string path);
    static std::string UntokenizePath(std::string path);
    /// The export scrambling, the same both ways: every byte XORed with one value.
    static std::string EncryptData(std::string_view text);
    static std::string DecryptData(std::string_view bytes);
    static void DeleteOldExports();

    static std::string_view SaveStatusName(SaveStatus status);
    /// Replaces the source of the export's time stamp, in milliseconds since the
    /// Unix epoch (tests); an empty function restores the system's UTC clock.
    static void SetUtcNowMilliseconds(std::function<double()> now);
};

}  // namespace StandardModules::Utils
