/*
 * Keeps the preferences in a map in memory and saves them to an SQLite table from a background
 * thread. Reads are answered from values_; changes go to values_ and pending_, and Flush hands the
 * pending ones to the writer as one batch. mutex_ guards what both threads share (queued_,
 * failed_, writing_, stopping_), while values_ is used without it and belongs to the calling
 * thread. The constructor settles whether the store is writable, read-only, waiting for disk
 * space, replaced after damage or not opened; a writer thread runs only when it can save.
 */
#include "engine/prefs/PreferenceStore.h"

#include <sqlite3.h>
#include <sys/statvfs.h>

#include <cctype>
#include <chrono>
#include <iterator>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {
namespace {

// These numbers are stored in the kind column, so changing one would misread the rows of existing
// stores.
enum Kind { kInt = 0, kFloat = 1, kString = 2 };

// Owns a prepared statement for one scope. A failed prepare leaves stmt null, which the bool test
// reports and the finalize in the destructor accepts.
struct Statement {
    sqlite3_stmt* stmt = nullptr;
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr); }
    ~Statement() { sqlite3_finalize(stmt); }
    explicit operator bool() const { return stmt != nullptr; }
};

std::string Timestamp() {
    // File names only; game logic never reads the system clock.
    const auto now = std::chrono::system_clock::now();
    return std::to_string(
        std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count());
}

// The timestamp has whole seconds: a second corruption within the same second
// must not replace the file set aside by the first.
std::filesystem::path UnusedAsideName(const std::filesystem::path& file) {
    // With the base name taken, the loop tries "-2", then "-3", and so on until a name is free.
    const std::string base = file.string() + ".corrupt-" + Timestamp();
    std::filesystem::path name = base;
    std::error_code ec;
    for (int n = 2; std::filesystem::exists(name, ec); ++n) name = base + "-" + std::to_string(n);
    return name;
}

}  // namespace

PreferenceStore::PreferenceStore(std::filesystem::path file) : file_(std::move(file)) {
    std::error_code ec;
    std::filesystem::create_directories(file_.parent_path(), ec);
    if (Open() && LoadAll()) {
        // SQLite can open a write-protected file read-only even when asked for write access, so a
        // successful open does not yet prove that anything can be saved.
        if (sqlite3_db_readonly(db_, "main") != 1) {
            StartWriter();
            return;
        }
        unwritable_ = true;
    }
    // The message belongs to the connection, so it is copied before Close.
    const std::string reason = db_ ? sqlite3_errmsg(db_) : "cannot open";
    Close();
    // Tested before the read-only case: a full disk can also surface as a "cannot open" code,
    // which sets unwritable_, and would then end saving for the whole run instead of waiting for
    // room.
    if (!damaged_ && DiskFull()) {
        waitingForSpace_ = true;
        // The failed load may have stopped halfway; its rows must not mix with those of the
        // read-only attempt.
        values_.clear();
        readAtStart_ = OpenReadOnly();
        if (!readAtStart_) values_.clear();
        Log::Errorf(
            "[Prefs] the disk holding the preference store {} is full ({}); its values were {}, "
            "and it is opened again at the next save once there is room",
            file_.string(), reason, readAtStart_ ? "read" : "not readable");
        return;
    }
    // No writer is started here, so changes live in memory only and Flush returns false.
    if (!damaged_ && unwritable_) {
        values_.clear();
        if (OpenReadOnly()) {
            readOnly_ = true;
            Log::Warningf(
                "[Prefs] the preference store {} is read-only ({}); its values are read, but "
                "nothing will be saved this run",
                file_.string(), reason);
            return;
        }
    }
    // Asked again because the read-only attempt above can itself discover damage and set the flag.
    if (!damaged_) {
        // Locked, read-only or an I/O failure: the file may be perfectly good.
        // Moving it aside would reset the player's settings, so run without it.
        Log::Errorf(
            "[Prefs] cannot open the preference store {} ({}); preferences will not be saved this "
            "run",
            file_.string(), reason);
        return;
    }
    MoveAside();
    Log::Errorf(
        "[Prefs] the preference store {} could not be read ({}); it was moved to {} and a fresh "
        "store was started",
        file_.string(), reason, recoveredFrom_.string());
    // Drops rows read before the damage showed, so that memory matches the new, empty file.
    values_.clear();
    damaged_ = false;
    if (!Open() || !LoadAll()) {
        Log::Errorf("[Prefs] cannot create a preference store at {}; preferences will not persist",
                    file_.string());
        Close();
        return;
    }
    StartWriter();
}

// Ends in a fixed order: queue the last changes, wait for them, stop the writer, join it, and only
// then close the connection it writes through. A store still waiting for disk space gets one more
// attempt to reopen through Flush.
PreferenceStore::~PreferenceStore() {
    if (HasPendingChanges()) Flush();
    WaitForFlushes();
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (writer_.joinable()) writer_.join();
    Close();
}

// Called only after loading has finished, because from here on the writer uses db_. A joinable
// writer_ is also how Flush and WaitForFlushes know that the store can save.
void PreferenceStore::StartWriter() {
    writer_ = std::thread([this] { WriterLoop(); });
}

bool PreferenceStore::Exec(const char* sql) {
    char* err = nullptr;
    if (const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &err); rc != SQLITE_OK) {
        NoteFailure(rc);
        Log::Errorf("[Prefs] {}: {}", sql, err ? err : "error");
        sqlite3_free(err);
        return false;
    }
    return true;
}

// Sorts a failure into damage, which lets the constructor replace the file, or lack of write
// access, which makes it try reading only. Other codes, such as a locked database, set neither
// flag, so the file stays where it is.
void PreferenceStore::NoteFailure(int rc) {
    // The low byte of an extended code is its primary code: 267 (SQLITE_CORRUPT_VTAB) & 255 = 11
    // (SQLITE_CORRUPT).
    const int primary = rc & 0xff;
    if (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT) damaged_ = true;
    if (primary == SQLITE_READONLY || primary == SQLITE_CANTOPEN || primary == SQLITE_PERM ||
        primary == SQLITE_AUTH)
        unwritable_ = true;
}

// On failure db_ may still hold a handle, which carries the error message; the caller reads that
// and then calls Close.
bool PreferenceStore::Open() {
    if (const int rc = sqlite3_open_v2(file_.c_str(), &db_,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        rc != SQLITE_OK) {
        NoteFailure(rc);
        return false;
    }
    sqlite3_busy_timeout(db_, 2000);
    // WAL with full sync: a flush that returned survives a killed process and a power loss.
    return Exec("PRAGMA journal_mode=WAL") && Exec("PRAGMA synchronous=FULL") && CheckTable();
}

// Fills values_ and closes the connection again, whatever the outcome: reads need only the map. On
// success the values stay; a failed attempt leaves the map empty.
bool PreferenceStore::OpenReadOnly() {
    std::error_code ec;
    if (!std::filesystem::exists(file_, ec)) return false;
    // The URI form takes the file name percent-encoded, so no character of it is read as syntax.
    std::string uri = "file:";
    // A space (0x20) becomes "%20" and "?" (0x3F) becomes "%3F". The bytes are taken as unsigned
    // so that those above 127 give a hex index from 8 to 15 rather than a negative one.
    for (const unsigned char c : file_.string()) {
        if (std::isalnum(c) || c == '/' || c == '.' || c == '-' || c == '_') {
            uri += static_cast<char>(c);
        } else {
            static const char* hex = "0123456789ABCDEF";
            uri += '%';
            uri += hex[c >> 4];
            uri += hex[c & 15];
        }
    }
    // Without a write-ahead log beside it, the file alone holds everything, and can be
    // read even where SQLite could not create its shared-memory file.
    // An empty log holds no changes: the file alone still holds everything.
    const std::filesystem::path log = file_.string() + "-wal";
    const bool logBeside =
        std::filesystem::exists(log, ec) && std::filesystem::file_size(log, ec) > 0 && !ec;
    // The plain read-only mode goes first. The immutable mode makes SQLite skip locking and ignore
    // the log, so it is tried only when no log with content lies beside the file; otherwise the
    // newest changes would be missed.
    for (const char* query : {"?mode=ro", "?mode=ro&immutable=1"}) {
        if (logBeside && std::string_view(query).find("immutable") != std::string_view::npos) break;
        const std::string name = uri + query;
        if (sqlite3_open_v2(name.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) ==
                SQLITE_OK &&
            CheckTable() && LoadAll()) {
            Close();
            return true;
        }
        Close();
        values_.clear();
        // Damage is a property of the file, so another way of opening it would not help.
        if (damaged_) return false;
    }
    return false;
}

// Makes sure a prefs table of the expected layout exists, creating it in a new store. hasTable_
// turns false only for a read-only store without the table, which tells LoadAll to skip its query.
bool PreferenceStore::CheckTable() {
    hasTable_ = true;
    Statement kind(db_, "SELECT type FROM sqlite_master WHERE name = 'prefs'");
    if (!kind) {
        NoteFailure(sqlite3_errcode(db_));
        return false;
    }
    const int rc = sqlite3_step(kind.stmt);
    // No row means that nothing is named prefs yet.
    if (rc == SQLITE_DONE) {
        if (sqlite3_db_readonly(db_, "main") == 1) {
            // A store without the table that cannot be written: nothing to read.
            unwritable_ = true;
            hasTable_ = false;
            return true;
        }
        return Exec(
            "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL,"
            " ival INTEGER, fval REAL, sval TEXT)");
    }
    if (rc != SQLITE_ROW) {
        NoteFailure(sqlite3_errcode(db_));
        return false;
    }
    const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(kind.stmt, 0));
    // A store with another layout would take every write and keep none of them.
    struct Column {
        std::string_view name, type;
        int notNull, primaryKey;
    };
    static constexpr Column kColumns[] = {{"key", "TEXT", 1, 1},
                                          {"kind", "INTEGER", 1, 0},
                                          {"ival", "INTEGER", 0, 0},
                                          {"fval", "REAL", 0, 0},
                                          {"sval", "TEXT", 0, 0}};
    // A view or an index could bear the name as well, so the type is compared before the columns.
    bool same = type && std::string_view(type) == "table";
    Statement columns(db_, "PRAGMA table_info(prefs)");
    std::size_t n = 0;
    while (same && columns && sqlite3_step(columns.stmt) == SQLITE_ROW) {
        const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(columns.stmt, 1));
        const auto* declared = reinterpret_cast<const char*>(sqlite3_column_text(columns.stmt, 2));
        // The bound on n comes first: a sixth column arrives with n = 5 and fails there, before
        // kColumns is read past its end.
        same = n < std::size(kColumns) && name && declared && kColumns[n].name == name &&
               kColumns[n].type == declared &&
               kColumns[n].notNull == sqlite3_column_int(columns.stmt, 3) &&
               kColumns[n].primaryKey == sqlite3_column_int(columns.stmt, 5);
        ++n;
    }
    // The count catches a table that is too short: four matching columns leave same true, but n is
    // 4, not 5.
    if (same && n == std::size(kColumns)) return true;
    Log::Errorf("[Prefs] the preference store {} holds a \"prefs\" {} of another layout",
                file_.string(), type ? type : "entry");
    // Counted as damage so that the constructor moves the store aside and starts one that can keep
    // values.
    damaged_ = true;
    return false;
}

// Checks the file first, then adds its rows to values_. It doesn't clear the map, so callers
// retrying after a failed load must do that themselves.
bool PreferenceStore::LoadAll() {
    {
        Statement check(db_, "PRAGMA quick_check");
        if (!check) return false;
        if (const int rc = sqlite3_step(check.stmt); rc != SQLITE_ROW) {
            NoteFailure(sqlite3_errcode(db_));
            return false;
        }
        // A sound file yields the single row "ok"; otherwise the first row describes a problem.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(check.stmt, 0));
        if (!text || std::string_view(text) != "ok") {
            damaged_ = true;  // the check ran and found the file damaged
            return false;
        }
    }
    if (!hasTable_) return true;
    Statement q(db_, "SELECT key, kind, ival, fval, sval FROM prefs");
    if (!q) {
        NoteFailure(sqlite3_errcode(db_));
        return false;
    }
    int rc;
    while ((rc = sqlite3_step(q.stmt)) == SQLITE_ROW) {
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(q.stmt, 0));
        if (!key) continue;
        switch (sqlite3_column_int(q.stmt, 1)) {
            case kInt:
                values_[key] = static_cast<std::int32_t>(sqlite3_column_int64(q.stmt, 2));
                break;
            case kFloat:
                values_[key] = static_cast<float>(sqlite3_column_double(q.stmt, 3));
                break;
            // Any kind other than int or float is read as a string, and a NULL text becomes an
            // empty one.
            default: {
                const auto* s = reinterpret_cast<const char*>(sqlite3_column_text(q.stmt, 4));
                values_[key] = std::string(s ? s : "");
            }
        }
    }
    // The loop ends on the last row and on an error alike; only SQLITE_DONE means that everything
    // was read.
    if (rc != SQLITE_DONE) NoteFailure(rc);
    return rc == SQLITE_DONE;
}

// Can be called repeatedly, since db_ is null after the first call.
void PreferenceStore::Close() {
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

// Needs the connection closed. Afterwards the original path should be free for a new store.
void PreferenceStore::MoveAside() {
    std::error_code ec;
    recoveredFrom_ = UnusedAsideName(file_);
    std::filesystem::rename(file_, recoveredFrom_, ec);
    if (ec) {
        Log::Errorf("[Prefs] cannot move {} aside: {}", file_.string(), ec.message());
        // If renaming fails the file is deleted, or the next Open would meet the same damage.
        std::filesystem::remove(file_, ec);
    }
    // The log and shared-memory files follow under the matching name, which keeps the log with its
    // database and away from the fresh one.
    for (const char* suffix : {"-wal", "-shm"}) {
        const std::filesystem::path side = file_.string() + suffix;
        if (std::filesystem::exists(side, ec))
            std::filesystem::rename(side, recoveredFrom_.string() + suffix, ec);
    }
}

// Setting a key again before a flush replaces its pending entry, so only the last value is
// written.
void PreferenceStore::Set(std::string_view key, Value value) {
    std::string k(key);
    values_[k] = value;
    pending_[k] = std::move(value);
}

std::optional<PreferenceStore::Value> PreferenceStore::Get(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

// A value of another type counts as absent: a key stored as float gives def here, with no
// conversion. The other typed getters do the same.
std::int32_t PreferenceStore::GetInt(std::string_view key, std::int32_t def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    if (auto* v = std::get_if<std::int32_t>(&it->second)) return *v;
    return def;
}

float PreferenceStore::GetFloat(std::string_view key, float def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    if (auto* v = std::get_if<float>(&it->second)) return *v;
    return def;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::string(def);
    if (auto* v = std::get_if<std::string>(&it->second)) return *v;
    return std::string(def);
}

bool PreferenceStore::HasKey(std::string_view key) const {
    return values_.contains(key);
}

// An empty optional marks a deletion for Write. It is recorded even if the key is not in memory,
// since the file may hold it.
void PreferenceStore::DeleteKey(std::string_view key) {
    std::string k(key);
    values_.erase(k);
    pending_[k] = std::nullopt;
}

// Earlier pending changes are pointless once the table is emptied. Values set afterwards collect
// in pending_ again and are written after the clearing.
void PreferenceStore::DeleteAll() {
    values_.clear();
    pending_.clear();
    clearAll_ = true;
}

// Puts a later batch on top of this one. {a=1, b=2} followed by {b=3} gives {a=1, b=3}; a later
// batch that clears everything replaces this one whole. A clearAll already set here is kept.
void PreferenceStore::Batch::Merge(Batch later) {
    if (later.clearAll) {
        *this = std::move(later);
        return;
    }
    for (auto& [key, value] : later.changes) changes.insert_or_assign(key, std::move(value));
}

// With 4096-byte blocks, 15 free ones (61440 bytes) count as full and 16 (65536) do not. If the
// disk cannot be queried it counts as not full.
bool PreferenceStore::DiskFull() const {
    // Below this, SQLite cannot create its journal and shared-memory files or commit.
    constexpr unsigned long long kNeededBytes = 64 * 1024;
    struct statvfs info {};
    if (::statvfs(file_.parent_path().c_str(), &info) != 0) return false;
    return static_cast<unsigned long long>(info.f_bavail) * info.f_frsize < kNeededBytes;
}

// Runs only while no writer exists, so db_ and values_ can be used without the lock. On failure
// the run's values are put back and the next Flush tries again.
bool PreferenceStore::TryReopen() {
    if (DiskFull()) return false;
    // Set aside so that LoadAll fills an empty map with just what the disk holds.
    auto thisRun = std::move(values_);
    values_.clear();
    damaged_ = unwritable_ = false;
    if (!Open() || !LoadAll() || sqlite3_db_readonly(db_, "main") == 1) {
        Close();
        values_ = std::move(thisRun);
        return false;
    }
    if (readAtStart_) {
        // This run started from the disk's values: its changes go on top of them.
        values_ = std::move(thisRun);
    } else {
        // This run never saw the player's values: what the disk holds wins, and only keys
        // it lacks are added.
        clearAll_ = false;
        // Pending changes, deletions included, are dropped for keys the disk has. With coins=50 on
        // disk and coins=3, level=2 from this run, coins stays 50 and only level is saved.
        std::erase_if(pending_,
                      [this](const auto& change) { return values_.contains(change.first); });
        for (auto& [key, value] : thisRun) values_.try_emplace(key, std::move(value));
    }
    waitingForSpace_ = false;
    StartWriter();
    Log::Infof("[Prefs] there is room again for the preference store {}: it is open, and {}",
               file_.string(),
               readAtStart_ ? "this run's changes are saved"
                            : "its values were read; this run's new keys are saved");
    return true;
}

// Queues the changes and returns without waiting for the disk. The result therefore tells whether
// an earlier write is still failed, not how this one went; WaitForFlushes gives that.
bool PreferenceStore::Flush() {
    if (waitingForSpace_) TryReopen();
    if (!writer_.joinable()) return false;
    std::lock_guard lock(mutex_);
    const bool lastWriteFailed = failed_.has_value();
    // A failed batch is reason enough to wake the writer: even an empty new batch makes it retry.
    if (HasPendingChanges() || failed_) {
        Batch batch{clearAll_, std::move(pending_)};
        pending_.clear();
        clearAll_ = false;
        // If the writer has not yet taken the previous batch, both merge and go out in one
        // transaction.
        if (!queued_) queued_ = Batch{};
        queued_->Merge(std::move(batch));
        wake_.notify_one();
    }
    return !lastWriteFailed;
}

// Blocks until nothing is queued or being written, then reports whether the last write succeeded.
// Without a writer it returns at once, with false if changes remain unsaved.
bool PreferenceStore::WaitForFlushes() {
    if (!writer_.joinable()) return !HasPendingChanges();
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return !queued_ && !writing_; });
    return !failed_;
}

// Holds the lock except during the write itself. A stop request ends the loop only once the queue
// is empty, so a batch queued before it is still written.
void PreferenceStore::WriterLoop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || queued_; });
        if (!queued_) return;  // stopping with nothing left to write
        // An earlier failed write goes first, so the newer changes win.
        Batch batch = failed_ ? std::move(*failed_) : Batch{};
        failed_.reset();
        batch.Merge(std::move(*queued_));
        queued_.reset();
        writing_ = true;
        // Released so that Flush need not wait for the disk; it may queue another batch meanwhile.
        lock.unlock();
        const bool ok = Write(batch);
        lock.lock();
        writing_ = false;
        if (!ok) {
            // Changes queued during the failed write are newer, so they go on top. Emptying the
            // queue then makes the thread sleep until the next Flush instead of retrying in a
            // tight loop.
            if (queued_) batch.Merge(std::move(*queued_));
            queued_.reset();
            failed_ = std::move(batch);
        }
        idle_.notify_all();
    }
}

// Applies the batch as one transaction, so the file gets all of it or none. IMMEDIATE takes the
// write lock at the start, which makes a lock conflict show before any change.
bool PreferenceStore::Write(const Batch& batch) {
    if (!Exec("BEGIN IMMEDIATE")) return false;
    // The clearing comes before the changes, which were made after it.
    bool ok = !batch.clearAll || Exec("DELETE FROM prefs");
    Statement put(
        db_,
        "INSERT OR REPLACE INTO prefs (key, kind, ival, fval, sval) VALUES (?1, ?2, ?3, ?4, ?5)");
    Statement del(db_, "DELETE FROM prefs WHERE key = ?1");
    ok = ok && put && del;
    for (auto it = batch.changes.begin(); ok && it != batch.changes.end(); ++it) {
        const auto& [key, value] = *it;
        sqlite3_stmt* s = value ? put.stmt : del.stmt;
        // A statement that has been stepped must be reset before it is bound again. Bindings
        // outlast the reset, so they are cleared: otherwise a float written after an int would
        // carry the old number in ival.
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
        sqlite3_bind_text(s, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        if (value) {
            if (auto* i = std::get_if<std::int32_t>(&*value)) {
                sqlite3_bind_int(s, 2, kInt);
                sqlite3_bind_int64(s, 3, *i);
            } else if (auto* f = std::get_if<float>(&*value)) {
                sqlite3_bind_int(s, 2, kFloat);
                sqlite3_bind_double(s, 4, *f);
            } else {
                const auto& str = std::get<std::string>(*value);
                sqlite3_bind_int(s, 2, kString);
                sqlite3_bind_text(s, 5, str.c_str(), static_cast<int>(str.size()),
                                  SQLITE_TRANSIENT);
            }
        }
        ok = sqlite3_step(s) == SQLITE_DONE;
    }
    // A failed commit is rolled back as well, since a transaction left open would make the next
    // BEGIN fail. The message is logged first, because ROLLBACK would overwrite it.
    if (!ok || !Exec("COMMIT")) {
        Log::Errorf("[Prefs] flush of {} failed: {}", file_.string(), sqlite3_errmsg(db_));
        Exec("ROLLBACK");
        return false;
    }
    return true;
}

}  // namespace engine
