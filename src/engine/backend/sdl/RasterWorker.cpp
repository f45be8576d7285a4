/*
 * Runs a queue of raster jobs on one thread, with finished surfaces handed back through a second
 * queue. One mutex guards both queues and the two flags; drawing happens outside it. Jobs run in
 * the order requested, and results wait until Take collects them.
 */
#include "engine/backend/sdl/RasterWorker.h"

#include "engine/backend/sdl/PixelTexture.h"
#include "engine/backend/sdl/SvgDocument.h"

namespace engine::sdl {

// The thread is the last member declared, so the mutex, queues and flags exist before Loop touches
// them.
RasterWorker::RasterWorker() : thread_([this] { Loop(); }) {}

RasterWorker::~RasterWorker() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        // Waiting jobs are dropped, but one already being drawn is finished before join returns.
        jobs_.clear();
    }
    wake_.notify_all();
    thread_.join();
}

void RasterWorker::Request(Job job) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

void RasterWorker::Take(std::vector<Done>& out, std::size_t most) {
    std::lock_guard lock(mutex_);
    while (most-- > 0 && !done_.empty()) {
        out.push_back(std::move(done_.front()));
        done_.pop_front();
    }
}

std::size_t RasterWorker::Outstanding() const {
    std::lock_guard lock(mutex_);
    return jobs_.size() + done_.size() + (busy_ ? 1 : 0);
}

void RasterWorker::WaitUntilFinished() {
    std::unique_lock lock(mutex_);
    finished_.wait(lock, [this] { return jobs_.empty() && !busy_; });
}

void RasterWorker::Loop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        if (stopping_) return;
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        busy_ = true;
        // Unlocked while drawing so that Request and Take need not wait for it; busy_ keeps the
        // job counted meanwhile.
        lock.unlock();
        Done done{job.key, nullptr, false};
        if (SvgDocument* doc = Document(job.file)) {
            done.surface = doc->Rasterise(job.width, job.height);
            if (done.surface) done.opaque = IsOpaqueSurface(*done.surface);
        }
        lock.lock();
        // Stored and marked idle under one lock, so Outstanding cannot miss the job between the
        // two.
        done_.push_back(std::move(done));
        busy_ = false;
        if (jobs_.empty()) finished_.notify_all();
    }
}

SvgDocument* RasterWorker::Document(const std::filesystem::path& file) {
    const std::string name = file.string();
    if (auto it = documents_.find(name); it != documents_.end()) return it->second.get();
    std::unique_ptr<SvgDocument> doc = SvgDocument::Open(file);
    SvgDocument* kept = doc.get();
    // A null document is kept too, so a file that failed is not opened again.
    documents_.emplace(name, std::move(doc));
    return kept;
}

}  // namespace engine::sdl
