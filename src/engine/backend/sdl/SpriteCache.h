#pragma once
// Textures of sprites. Vector sprites are rasterised at the size they are
// drawn on screen: a size asked for in the last frame too, or by a node that
// appears or keeps its size, gets a raster of exactly that many pixels, so an
// upright copy is a plain blit; a size that
// changes every frame (a tween) is drawn from a raster rounded up to a
// RasterSize step, reused until it crosses a step, and shared by every node
// that asks for a size within that step in the frame. Bitmaps are
// loaded once at their own size. Rasters without any transparent pixel are
// marked opaque, so copying them needs no blending. Tints are the renderer's
// modulation of the one texture (PixelTexture): no raster has tinted copies.
// Textures are kept under a memory budget, least recently used dropped
// first, and a raster no frame has drawn for kIdleFrames drawn frames is
// dropped once more than kKeptBytes are held: screens closed long ago give
// their memory back. A step's raster goes after kStepIdleFrames without use:
// once a size holds, its own raster replaces it. A sprite that cannot be read is logged once and
// then skipped. Prefetch() asks a worker thread for the raster of an exact size ahead of need;
// AdoptPrefetched() makes textures of finished ones on the main thread. A size prefetched is drawn
// from its own raster at once, never a step's.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "engine/backend/sdl/LruCache.h"
#include "engine/backend/sdl/PixelTexture.h"
#include "engine/backend/sdl/RasterWorker.h"
#include "engine/backend/sdl/SdlHandles.h"
#include "engine/core/Math.h"

namespace engine::sdl {

class SvgDocument;

class SpriteCache {
public:
    static constexpr std::size_t kBudgetBytes = 96u << 20;
    static constexpr std::size_t kKeptBytes = 16u << 20;
    static constexpr std::uint64_t kIdleFrames = 600;
    static constexpr std::uint64_t kStepIdleFrames = 30;
    /// Rasters are made ahead only while the cache holds less than this.
    static constexpr std::size_t kAheadBytes = 48u << 20;

    explicit SpriteCache(SDL_Renderer* renderer, std::size_t budgetBytes = kBudgetBytes);
    ~SpriteCache();
    SpriteCache(const SpriteCache&) = delete;
    SpriteCache& operator=(const SpriteCache&) = delete;

    /// The texture for a sprite drawn `drawnSize` pixels large; null when the
    /// sprite cannot be read. Valid until the next call. `exact` tells whether
    /// it is the raster for that very size (always, for a bitmap) rather than a
    /// step's, which a size seen again replaces. A node that is not `resizing`
    /// (it appears, or keeps its size) gets the raster of its own size at once.
    PixelTexture* Get(std::string_view contentPath, Vector2 drawnSize, bool* exact = nullptr,
                      bool resizing = true);
    /// The texture Get would return now if it is loaded already; null otherwise.
    /// Unlike Get, it loads nothing and does not count as asking for the size.
    PixelTexture* Peek(std::string_view contentPath, Vector2 drawnSize);
    /// Asks the worker for the raster of a vector sprite drawn `drawnSize`
    /// large; false when it is held already (which counts as a use), asked
    /// for, unreadable, not a vector sprite, or the cache is too full to prepare more.
    bool Prefetch(std::string_view contentPath, Vector2 drawnSize);
    /// Makes textures of up to `most` rasters the worker finished; returns how many.
    std::size_t AdoptPrefetched(std::size_t most);
    /// Prefetches asked for and not adopted yet.
    std::size_t PrefetchesOutstanding() const;
    /// Waits for the worker, then adopts everything it made (tests).
    void FinishPrefetches();
    /// Rasters made by the worker and adopted.
    std::uint64_t Prefetched() const { return prefetched_; }
    /// Starts a frame: sizes not asked for since the last frame are forgotten.
    void BeginFrame();
    /// Drops every texture (the renderer lost them).
    void Clear();
    /// Rasters made so far, bitmaps read included (each costs a pass over its pixels and more).
    std::uint64_t Rasterised() const { return rasterised_; }
    /// Bytes of the textures held now, and the most held at the start of a frame.
    std::size_t Bytes() const { return textures_.Cost(); }
    std::size_t PeakBytes() const { return peakBytes_; }

private:
    PixelTexture* Load(const std::string& path, const std::string& key, int width, int height);
    SurfacePtr Rasterise(const std::string& path, int width, int height);
    SvgDocument* Document(const std::string& path);
    /// The raster size for a vector sprite drawn `drawnSize` large.
    std::pair<int, int> RasterFor(const std::string& path, Vector2 drawnSize, bool resizing);
    /// True when the exact size `key` was asked for in an earlier frame, the last or this one.
    bool Holds(const std::string& key) const;

    SDL_Renderer* renderer_;
    LruCache<PixelTexture> textures_;
    bool software_;
    std::unordered_map<std::string, std::unique_ptr<SvgDocument>> documents_;
    std::unordered_set<std::string> broken_;
    /// Exact sizes asked for, by key: the frames they were first and last asked for in.
    std::unordered_map<std::string, std::pair<std::uint64_t, std::uint64_t>> seenSizes_;
    std::uint64_t frame_ = 0;
    std::uint64_t rasterised_ = 0;
    std::uint64_t prefetched_ = 0;
    std::size_t peakBytes_ = 0;
    std::size_t budget_;
    std::unique_ptr<RasterWorker> worker_;
    std::unordered_set<std::string> asked_;
    /// Keys of the step rasters held.
    std::unordered_set<std::string> steps_;
};

}  // namespace engine::sdl
