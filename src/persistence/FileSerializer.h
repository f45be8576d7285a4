#pragma once
// Shared state and helpers of the save-file routines: where standard files
// live, the one reader-writer lock that every encrypted read and write holds,
// the per-run write protection of each kind, and the JSON text of a record.

#include <memory>
#include <optional>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <type_traits>

#include "persistence/FileLocks.h"
#include "persistence/FileType.h"
#include "persistence/RecordJson.h"

namespace StandardModules::Utils::ZoltFiles {

class FileSerializer {
public:
    /// The persistent-data folder followed by "/".
    static std::string PathPersistentData();
    /// Held for reading by every encrypted read, for writing by every encrypted write.
    static std::shared_mutex& CacheLock();
    /// The write protection of this run: every kind starts unlocked at each launch.
    static ::StandardModules::Utils::ZoltFiles::FileLocks& FileLocks();

    /// The kind's file name, after PathPersistentData() when asked; for a value
    /// outside the enumeration only that prefix (or the empty string).
    static std::string GetFilePath(Constants::FileType fileType, bool includePersistentDataPath);
    static bool FileExists(const std::string& path);

    /// The text a record is saved as, or none for a null record. A string is
    /// taken unchanged; any other record is written with null members and
    /// members equal to their type's default (0, false, empty text) left out.
    template <class T>
    static std::optional<std::string> ToSaveText(const T& record) {
        if constexpr (std::is_same_v<T, std::nullptr_t>) {
            return std::nullopt;
        } else if constexpr (std::is_convertible_v<const T&, std::string_view> &&
                             !std::is_same_v<T, RecordJson::Json>) {
            if constexpr (std::is_pointer_v<T>) {
                if (record == nullptr) return std::nullopt;
            }
            return std::string(std::string_view(record));
        } else if constexpr (std::is_pointer_v<T> || IsSmartPointer<T>::value) {
            if (!record) return std::nullopt;
            return ToSaveText(*record);
        } else if constexpr (recordjson_detail::IsOptional<T>::value) {
            if (!record) return std::nullopt;
            return ToSaveText(*record);
        } else if constexpr (std::is_same_v<T, RecordJson::Json>) {
            if (record.is_null()) return std::nullopt;
            return RecordJson::Dump(record);
        } else {
            RecordJson::Json j = RecordJson::ToJson(record, RecordJson::Omit::NullsAndDefaults);
            if (j.is_null()) return std::nullopt;
            return RecordJson::Dump(j);
        }
    }

private:
    template <class T>
    struct IsSmartPointer : std::false_type {};
    template <class T>
    struct IsSmartPointer<std::shared_ptr<T>> : std::true_type {};
    template <class T, class D>
    struct IsSmartPointer<std::unique_ptr<T, D>> : std::true_type {};
};

}  // namespace StandardModules::Utils::ZoltFiles
