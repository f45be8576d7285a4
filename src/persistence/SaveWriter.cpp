#include "persistence/SaveWriter.h"

namespace StandardModules::Utils::ZoltFiles {

SaveWriter& SaveWriter::Instance() {
    static SaveWriter writer;
    return writer;
}

SaveWriter::~SaveWriter() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void SaveWriter::Hand(Batch batch, WriteFn write) {
    if (batch.empty()) return;
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back({std::move(batch), std::move(write)});
        ++handed_;
        if (!thread_.joinable()) thread_ = std::thread([this] { Loop(); });
    }
    wake_.notify_one();
}

std::optional<std::string> SaveWriter::Pending(Constants::FileType fileType) const {
    std::lock_guard lock(mutex_);
    for (auto job = jobs_.rbegin(); job != jobs_.rend(); ++job)
        if (auto it = job->batch.find(fileType); it != job->batch.end()) return it->second.json;
    if (writing_)
        if (auto it = writing_->find(fileType); it != writing_->end()) return it->second.json;
    return std::nullopt;
}

void SaveWriter::WaitUntilWritten() {
    std::unique_lock lock(mutex_);
    const std::uint64_t target = handed_;
    done_.wait(lock, [&] { return written_ >= target; });
}

std::uint64_t SaveWriter::Written() const {
    std::lock_guard lock(mutex_);
    return written_;
}

void SaveWriter::Loop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stopping_ || !jobs_.empty(); });
        if (jobs_.empty()) return;
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        writing_ = job.batch;
        lock.unlock();
        for (const auto& [fileType, text] : job.batch) job.write(fileType, text);
        lock.lock();
        writing_.reset();
        ++written_;
        done_.notify_all();
    }
}

}  // namespace StandardModules::Utils::ZoltFiles
