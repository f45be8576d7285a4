#pragma once
// The thread that writes queued save texts, so the main thread never waits
// for a disk sync. Batches are written in the order they were handed over;
// within a batch, by kind. Until a text is on disk, Pending() returns it, so a
// reader never sees an older file than what it queued. One writer serves the
// process; it starts with the first batch and stops with the process.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "persistence/FileType.h"

namespace StandardModules::Utils::ZoltFiles {

class SaveWriter {
public:
    struct Text {
        std::string json;
        std::string path;
    };
    using Batch = std::map<Constants::FileType, Text>;
    /// Writes one text; runs on the writer thread and must not throw.
    using WriteFn = std::function<void(Constants::FileType, const Text&)>;

    static SaveWriter& Instance();
    ~SaveWriter();
    SaveWriter(const SaveWriter&) = delete;
    SaveWriter& operator=(const SaveWriter&) = delete;

    /// Hands a batch to the thread and returns at once; an empty batch is ignored.
    void Hand(Batch batch, WriteFn write);
    /// The newest handed-over text of the kind that is not on disk yet.
    std::optional<std::string> Pending(Constants::FileType fileType) const;
    /// Blocks until every batch handed over so far is written.
    void WaitUntilWritten();
    /// Batches written since the process started.
    std::uint64_t Written() const;

private:
    SaveWriter() = default;
    void Loop();

    struct Job {
        Batch batch;
        WriteFn write;
    };

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    std::deque<Job> jobs_;
    /// The batch being written, still visible to readers.
    std::optional<Batch> writing_;
    std::uint64_t handed_ = 0;
    std::uint64_t written_ = 0;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace StandardModules::Utils::ZoltFiles
