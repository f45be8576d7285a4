#pragma once
// The engine's key-value preference store: int, float and string values under
// string keys, backed by SQLite in the persistent-data folder. Values written
// are readable at once; Flush() makes every change since the last flush
// durable in one transaction. A store file that cannot be read is moved aside
// ("<file>.corrupt-<time>") and a fresh store is started, with an error logged;
// one that cannot be opened for another reason (locked, read-only) is left
// alone and the run goes on without saving preferences.

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

struct sqlite3;

namespace engine {

class PreferenceStore {
public:
    using Value = std::variant<std::int32_t, float, std::string>;

    explicit PreferenceStore(std::filesystem::path file);
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    void SetInt(std::string_view key, std::int32_t value) { Set(key, value); }
    void SetFloat(std::string_view key, float value) { Set(key, value); }
    void SetString(std::string_view key, std::string value) { Set(key, std::move(value)); }
    /// The stored value, or the default when the key is absent or holds another kind.
    std::int32_t GetInt(std::string_view key, std::int32_t def = 0) const;
    float GetFloat(std::string_view key, float def = 0) const;
    std::string GetString(std::string_view key, std::string_view def = {}) const;
    std::optional<Value> Get(std::string_view key) const;
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();
    /// Writes pending changes in one transaction; false (logged, changes kept
    /// pending) when the disk refuses.
    bool Flush();
    bool HasPendingChanges() const { return clearAll_ || !pending_.empty(); }

    const std::filesystem::path& File() const { return file_; }
    /// Where a corrupt file was moved at open, or empty.
    const std::filesystem::path& RecoveredFrom() const { return recoveredFrom_; }
    const std::map<std::string, Value, std::less<>>& All() const { return values_; }

private:
    void Set(std::string_view key, Value value);
    bool Open();
    bool LoadAll();
    void Close();
    void MoveAside();
    bool Exec(const char* sql);
    /// Remembers whether a failure means the file itself is damaged.
    void NoteFailure(int sqliteCode);

    std::filesystem::path file_;
    std::filesystem::path recoveredFrom_;
    sqlite3* db_ = nullptr;
    std::map<std::string, Value, std::less<>> values_;
    std::map<std::string, std::optional<Value>, std::less<>> pending_;
    bool clearAll_ = false;
    bool damaged_ = false;
};

}  // namespace engine
