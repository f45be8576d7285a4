#pragma once
// The engine's key-value preference store: int, float and string values under
// string keys, backed by SQLite in the persistent-data folder. Values written
// are readable at once; Flush() hands every change since the last flush to a
// writer thread, which makes them durable in one transaction (commit and
// sync), flushes in the order they were made; the caller never waits for the
// disk. WaitForFlushes() waits until all handed-over changes are on disk, and
// the store waits for them when it goes.
//
// A store file that cannot be read, or whose table is not the one this store
// writes, is moved aside ("<file>.corrupt-<time>") and a fresh store is
// started, with an error logged. A store that can only be read (a read-only
// file or folder) is read, and a warning says nothing will be saved this run.
// One that cannot be opened for another reason (locked) is left alone and the
// run goes on without saving preferences. One that cannot be opened because
// its disk is full is read if it can be (so the player's saved game is
// shown, not lost) and opened again at the next flush once there is room;
// when nothing could be read at the start, the disk's values win over this
// run's then, so a saved game is never overwritten by a fresh one.

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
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
    /// Hands pending changes to the writer thread without waiting for the
    /// disk; false when nothing can be saved (a read-only or unopened store),
    /// or when the last write failed (its changes go again with these).
    bool Flush();
    /// Waits until every change handed over by Flush() is on disk; false
    /// (logged by the writer) when a write failed.
    bool WaitForFlushes();
    /// The store was read but cannot be written this run.
    bool IsReadOnly() const { return readOnly_; }
    /// The store could not be opened for a full disk and waits for room (see above).
    bool WaitingForSpace() const { return waitingForSpace_; }
    bool HasPendingChanges() const { return clearAll_ || !pending_.empty(); }

    const std::filesystem::path& File() const { return file_; }
    /// Where a corrupt file was moved at open, or empty.
    const std::filesystem::path& RecoveredFrom() const { return recoveredFrom_; }
    const std::map<std::string, Value, std::less<>>& All() const { return values_; }

private:
    using Changes = std::map<std::string, std::optional<Value>, std::less<>>;
    /// Changes of one or more flushes, merged in order.
    struct Batch {
        bool clearAll = false;
        Changes changes;
        /// `later` applied on top of this batch.
        void Merge(Batch later);
    };

    void Set(std::string_view key, Value value);
    bool Open();
    bool OpenReadOnly();
    bool CheckTable();
    bool LoadAll();
    void Close();
    void MoveAside();
    /// Less room left on the store's disk than a write needs.
    bool DiskFull() const;
    /// Opens the store again once its disk has room; true when it is open.
    bool TryReopen();
    bool Exec(const char* sql);
    /// Remembers whether a failure means the file itself is damaged, or only
    /// that it cannot be written.
    void NoteFailure(int sqliteCode);
    void StartWriter();
    void WriterLoop();
    /// Writer thread only.
    bool Write(const Batch& batch);

    std::filesystem::path file_;
    std::filesystem::path recoveredFrom_;
    sqlite3* db_ = nullptr;
    std::map<std::string, Value, std::less<>> values_;
    Changes pending_;
    bool clearAll_ = false;
    bool damaged_ = false;
    bool unwritable_ = false;
    bool readOnly_ = false;
    bool hasTable_ = true;
    bool waitingForSpace_ = false;
    /// While waiting for space: the values were read at the start.
    bool readAtStart_ = false;

    std::thread writer_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    /// Handed over, not yet taken by the writer.
    std::optional<Batch> queued_;
    /// Taken by a write that failed; goes again, under newer changes, with the next flush.
    std::optional<Batch> failed_;
    bool writing_ = false;
    bool stopping_ = false;
};

}  // namespace engine
