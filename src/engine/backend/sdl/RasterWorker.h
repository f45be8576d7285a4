#pragma once
// A thread that rasterises vector sprites ahead of need, so a screen that
// opens finds its rasters made. It only makes pixels (SDL surfaces); the
// textures are made from them on the main thread, which owns the renderer.
// It keeps parsed documents of its own: none is shared with the main thread.

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/backend/sdl/SdlHandles.h"

namespace engine::sdl {

class SvgDocument;

class RasterWorker {
public:
    struct Job {
        std::string key;
        std::filesystem::path file;
        int width = 0, height = 0;
    };
    struct Done {
        std::string key;
        /// Null when the file could not be drawn (logged).
        SurfacePtr surface;
        bool opaque = false;
    };

    RasterWorker();
    ~RasterWorker();
    RasterWorker(const RasterWorker&) = delete;
    RasterWorker& operator=(const RasterWorker&) = delete;

    void Request(Job job);
    /// Moves up to `most` finished rasters into `out`, oldest first.
    void Take(std::vector<Done>& out, std::size_t most);
    /// Requested and not yet taken.
    std::size_t Outstanding() const;
    /// Blocks until every request so far is finished (ready to be taken).
    void WaitUntilFinished();

private:
    void Loop();
    SvgDocument* Document(const std::filesystem::path& file);

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable finished_;
    std::deque<Job> jobs_;
    std::deque<Done> done_;
    bool busy_ = false;
    bool stopping_ = false;
    /// Worker thread only.
    std::unordered_map<std::string, std::unique_ptr<SvgDocument>> documents_;
    std::thread thread_;
};

}  // namespace engine::sdl
