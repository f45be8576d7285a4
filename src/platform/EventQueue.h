#pragma once
// The analytics events waiting for their collectors, kept in an SQLite file in
// the data folder so that a crash, a kill or a collector that is down loses
// nothing. Each event is committed on its own before Push returns; a batch
// taken for sending gets an id that is committed before it is posted, so a
// batch interrupted by a kill is posted again under the same id (a collector
// can tell a repeat from a new batch). Rows leave only when their batch was
// acknowledged, or as the oldest when a sink holds more than its cap. The
// file is readable by its owner only. Used from one thread.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

struct sqlite3;

namespace platform {

struct QueuedEvent {
    std::int64_t seq = 0;  ///< rises with every event ever queued in this file
    std::string sink;
    std::string body;  ///< a JSON object
};

struct EventBatch {
    std::string id;  ///< empty when nothing waits
    std::vector<QueuedEvent> events;
};

class EventQueue {
public:
    /// Opens or creates the queue. A file that is not a queue (damaged, or some other
    /// file) is moved aside to "<name>.broken" with a log line, and a new one started.
    EventQueue(std::filesystem::path file, std::size_t maxEventsPerSink);
    ~EventQueue();
    EventQueue(const EventQueue&) = delete;
    EventQueue& operator=(const EventQueue&) = delete;

    bool IsOpen() const { return db_ != nullptr; }
    const std::filesystem::path& File() const { return file_; }

    /// Commits one event; its sequence number, or 0 when it could not be stored (logged).
    /// A sink over its cap then loses its oldest events, with a log line.
    std::int64_t Push(const std::string& sink, const std::string& body);
    /// The sink's batch to send: one taken before and not acknowledged (as it was), else
    /// up to `maxEvents` of its oldest events under a new id. Rows whose body is not a
    /// JSON object are dropped here with a log line.
    EventBatch NextBatch(const std::string& sink, std::size_t maxEvents);
    /// The collector took the batch: its events leave the queue.
    void Acknowledge(const std::string& batchId);
    /// Every event of the sink leaves the queue (consent refused); how many did.
    std::size_t Discard(const std::string& sink);
    std::size_t Size(const std::string& sink) const;

private:
    bool Open();
    bool Exec(const char* sql) const;
    void DropOldest(const std::string& sink);
    std::string NewBatchId();

    std::filesystem::path file_;
    std::size_t maxEventsPerSink_;
    sqlite3* db_ = nullptr;
};

}  // namespace platform
