/*
 * Stores events as rows of one SQLite table, where a NULL batch column marks a row not yet taken
 * for sending. Push inserts a row and trims the sink to its cap; NextBatch stamps the oldest free
 * rows with a new id, or finds the id already stamped, and reads the rows back by it; Acknowledge
 * deletes them by that id. The constructor opens the file and, if that fails, sets it aside and
 * tries once more. If the second try fails too, db_ stays null and the queue methods return zero
 * or empty results.
 */
#include "platform/EventQueue.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <random>
#include <system_error>

#include "engine/core/Log.h"

namespace platform {
namespace {

constexpr const char* kPrefix = "[EventQueue] ";

// AUTOINCREMENT keeps SQLite from reusing a seq after its row is deleted, so numbers go on rising
// even when the table has been emptied. The index lets the per-sink queries find free or taken
// rows in seq order.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS events (seq INTEGER PRIMARY KEY AUTOINCREMENT, "
    "sink TEXT NOT NULL, body TEXT NOT NULL, batch TEXT);"
    "CREATE INDEX IF NOT EXISTS events_sink ON events (sink, batch, seq);";

/// A prepared statement that finalises itself.
class Statement {
public:
    // SQL that does not compile, for example because a column is missing, leaves stmt_ null;
    // callers test the object before binding.
    Statement(sqlite3* db, const char* sql) {
        if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) stmt_ = nullptr;
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    explicit operator bool() const { return stmt_ != nullptr; }
    // Parameters count from 1, while the result columns below count from 0. SQLITE_TRANSIENT makes
    // SQLite copy the text, so the caller's string need not outlive the call.
    void Bind(int index, const std::string& text) {
        sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()),
                          SQLITE_TRANSIENT);
    }
    void Bind(int index, std::int64_t value) { sqlite3_bind_int64(stmt_, index, value); }
    int Step() { return sqlite3_step(stmt_); }
    std::int64_t Int(int column) { return sqlite3_column_int64(stmt_, column); }
    // A NULL column reads as an empty string. The length comes from SQLite and not from a
    // terminator, so a zero byte inside the text does not cut it short.
    std::string Text(int column) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
        return text ? std::string(text,
                                  static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column)))
                    : std::string();
    }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

/// Creates the file for its owner alone before SQLite opens it; SQLite gives its
/// journal the same permissions.
void CreateOwnerOnly(const std::filesystem::path& file) {
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    // The mode passed to open counts only when the file is created, hence the chmod afterwards for
    // a file that already exists.
    const int fd =
        ::open(file.c_str(), O_CREAT | O_WRONLY | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd >= 0) ::close(fd);
    ::chmod(file.c_str(), S_IRUSR | S_IWUSR);
}

// With exceptions turned off, malformed text parses to a discarded value, which is no object; it
// fails here just as an array or a bare number does.
bool IsJsonObject(const std::string& text) {
    const auto value = nlohmann::json::parse(text, nullptr, false);
    return value.is_object();
}

}  // namespace

// A cap of 0 is raised to 1, since otherwise Push would delete each event right after storing it.
EventQueue::EventQueue(std::filesystem::path file, std::size_t maxEventsPerSink)
    : file_(std::move(file)), maxEventsPerSink_(maxEventsPerSink == 0 ? 1 : maxEventsPerSink) {
    if (Open()) return;
    std::error_code ec;
    std::filesystem::path aside = file_;
    aside += ".broken";
    std::filesystem::rename(file_, aside, ec);
    // SQLite finds these side files by the database's name, so leftovers of the old file would be
    // taken as belonging to the new one.
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        std::filesystem::path extra = file_;
        extra += suffix;
        std::filesystem::remove(extra, ec);
    }
    engine::Log::Error(std::string(kPrefix) + file_.string() +
                       " is not a usable event queue; moved aside to " + aside.string() +
                       ", starting an empty one");
    if (!Open()) engine::Log::Error(std::string(kPrefix) + "cannot create " + file_.string());
}

EventQueue::~EventQueue() {
    sqlite3_close(db_);
}

// On failure the handle is closed and db_ is null again, so the constructor can call this a second
// time. sqlite3_open_v2 can hand back a handle even when it fails, which is why that path closes
// it too.
bool EventQueue::Open() {
    CreateOwnerOnly(file_);
    if (sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        sqlite3_close(db_);
        db_ = nullptr;
        return false;
    }
    sqlite3_busy_timeout(db_, 2000);
    // In WAL mode, FULL syncs the log at each commit, so a stored event also outlasts a power cut
    // and not just a crash of the process.
    const bool ok = Exec("PRAGMA journal_mode=WAL;") && Exec("PRAGMA synchronous=FULL;") &&
                    Exec(kSchema) && Exec("PRAGMA quick_check;");
    bool shaped = false;
    if (ok) {
        // A table of that name made by something else is not ours.
        Statement check(db_, "SELECT seq, sink, body, batch FROM events LIMIT 1");
        // An empty table passes, as its step ends with SQLITE_DONE; a table lacking one of the
        // four columns already fails to prepare.
        shaped = static_cast<bool>(check) && check.Step() != SQLITE_CORRUPT;
    }
    if (ok && shaped) return true;
    sqlite3_close(db_);
    db_ = nullptr;
    return false;
}

bool EventQueue::Exec(const char* sql) const {
    char* error = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) == SQLITE_OK) return true;
    engine::Log::Warning(std::string(kPrefix) + file_.string() + ": " +
                         (error ? error : "unknown error"));
    sqlite3_free(error);
    return false;
}

std::int64_t EventQueue::Push(const std::string& sink, const std::string& body) {
    if (!db_) return 0;
    Statement insert(db_, "INSERT INTO events (sink, body) VALUES (?, ?)");
    if (!insert) return 0;
    insert.Bind(1, sink);
    insert.Bind(2, body);
    if (insert.Step() != SQLITE_DONE) {
        engine::Log::Error(std::string(kPrefix) + "could not store an event for " + sink + ": " +
                           sqlite3_errmsg(db_));
        return 0;
    }
    // seq is the table's integer primary key and therefore its rowid. Generated values start at 1,
    // which leaves 0 free to mean failure.
    const std::int64_t seq = sqlite3_last_insert_rowid(db_);
    DropOldest(sink);
    return seq;
}

// With a cap of 500 and 503 rows, excess is 3 and the three lowest seq values of this sink go;
// other sinks are untouched.
void EventQueue::DropOldest(const std::string& sink) {
    const std::size_t size = Size(sink);
    if (size <= maxEventsPerSink_) return;
    const auto excess = static_cast<std::int64_t>(size - maxEventsPerSink_);
    Statement drop(db_,
                   "DELETE FROM events WHERE seq IN (SELECT seq FROM events WHERE sink = ? "
                   "ORDER BY seq LIMIT ?)");
    if (!drop) return;
    drop.Bind(1, sink);
    drop.Bind(2, excess);
    drop.Step();
    engine::Log::Warning(std::string(kPrefix) + "the queue for " + sink + " is full (" +
                         std::to_string(maxEventsPerSink_) + " events): dropped the oldest " +
                         std::to_string(excess));
}

// Two 64-bit numbers at 4 bits a digit give 32 hex digits, lowest bits first: a number ending in
// 0x2f starts with "f2".
std::string EventQueue::NewBatchId() {
    static thread_local std::mt19937_64 random{std::random_device{}()};
    static constexpr char kHex[] = "0123456789abcdef";
    std::string id;
    for (int i = 0; i < 2; ++i) {
        std::uint64_t bits = random();
        for (int j = 0; j < 16; ++j, bits >>= 4) id += kHex[bits & 15];
    }
    return id;
}

EventBatch EventQueue::NextBatch(const std::string& sink, std::size_t maxEvents) {
    EventBatch batch;
    if (!db_ || maxEvents == 0) return batch;
    {
        // A batch left unacknowledged comes first, and maxEvents does not apply to it: if 3 rows
        // were taken and 5 arrived since, the same 3 come back. The block finalises this SELECT
        // before the UPDATE runs.
        Statement pending(db_,
                          "SELECT batch FROM events WHERE sink = ? AND batch IS NOT NULL "
                          "ORDER BY seq LIMIT 1");
        if (!pending) return batch;
        pending.Bind(1, sink);
        if (pending.Step() == SQLITE_ROW) batch.id = pending.Text(0);
    }
    if (batch.id.empty()) {
        batch.id = NewBatchId();
        Statement take(db_,
                       "UPDATE events SET batch = ? WHERE seq IN (SELECT seq FROM events WHERE "
                       "sink = ? AND batch IS NULL ORDER BY seq LIMIT ?)");
        if (!take) return {};
        take.Bind(1, batch.id);
        take.Bind(2, sink);
        take.Bind(3, static_cast<std::int64_t>(maxEvents));
        // No changed row means that nothing was waiting, so the fresh id is dropped without having
        // been stored.
        if (take.Step() != SQLITE_DONE || sqlite3_changes(db_) == 0) return {};
    }
    Statement read(db_, "SELECT seq, body FROM events WHERE batch = ? ORDER BY seq");
    if (!read) return {};
    read.Bind(1, batch.id);
    // Bad rows are only noted during the read and deleted after it, so the table does not change
    // under the running SELECT.
    std::vector<std::int64_t> broken;
    while (read.Step() == SQLITE_ROW) {
        QueuedEvent event{read.Int(0), sink, read.Text(1)};
        if (IsJsonObject(event.body))
            batch.events.push_back(std::move(event));
        else
            broken.push_back(event.seq);
    }
    for (const std::int64_t seq : broken) {
        Statement drop(db_, "DELETE FROM events WHERE seq = ?");
        if (!drop) continue;
        drop.Bind(1, seq);
        drop.Step();
        engine::Log::Warning(std::string(kPrefix) + "dropped event " + std::to_string(seq) +
                             " of " + sink + ": its stored body is not a JSON object");
    }
    if (batch.events.empty()) return {};
    return batch;
}

// An unknown id deletes nothing. If the delete fails, the rows keep their id and NextBatch hands
// the same batch out again.
void EventQueue::Acknowledge(const std::string& batchId) {
    if (!db_ || batchId.empty()) return;
    Statement remove(db_, "DELETE FROM events WHERE batch = ?");
    if (!remove) return;
    remove.Bind(1, batchId);
    if (remove.Step() != SQLITE_DONE)
        engine::Log::Error(std::string(kPrefix) + "could not remove batch " + batchId + ": " +
                           sqlite3_errmsg(db_));
}

// Rows already taken into a batch go as well, since only the sink is compared.
std::size_t EventQueue::Discard(const std::string& sink) {
    if (!db_) return 0;
    Statement remove(db_, "DELETE FROM events WHERE sink = ?");
    if (!remove) return 0;
    remove.Bind(1, sink);
    remove.Step();
    return static_cast<std::size_t>(sqlite3_changes(db_));
}

// Counts free and taken rows alike, so a batch awaiting its acknowledgement uses up part of the
// cap.
std::size_t EventQueue::Size(const std::string& sink) const {
    if (!db_) return 0;
    Statement count(db_, "SELECT COUNT(*) FROM events WHERE sink = ?");
    if (!count) return 0;
    count.Bind(1, sink);
    return count.Step() == SQLITE_ROW ? static_cast<std::size_t>(count.Int(0)) : 0;
}

}  // namespace platform
