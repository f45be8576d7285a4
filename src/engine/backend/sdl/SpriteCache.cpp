/*
 * Hands out textures for image files, keyed by path and pixel size. Get loads on a miss: an SVG is
 * rasterised at the size it is drawn, or at a coarser step while that size is changing, and a
 * bitmap is loaded once at its own size. Prefetch hands SVG work to a worker, and AdoptPrefetched
 * turns the finished surfaces into textures on the caller's side. BeginFrame advances frame_, the
 * clock by which idle textures are dropped and sizes are judged to have settled, so it has to be
 * called once per frame.
 */
#include "engine/backend/sdl/SpriteCache.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "engine/assets/Resources.h"
#include "engine/backend/sdl/SvgDocument.h"
#include "engine/core/Log.h"
#include "engine/render/RasterSize.h"

namespace engine::sdl {
namespace {

bool IsSvg(std::string_view path) {
    // The ending is compared case-sensitively; any other path is handled as a bitmap.
    return path.size() >= 4 && path.substr(path.size() - 4) == ".svg";
}

// An SVG "a.svg" at 64x48 gets "a.svg@64x48"; bitmaps use 0x0, giving one entry per file.
std::string KeyOf(std::string_view path, int width, int height) {
    std::string key(path);
    key += '@';
    key += std::to_string(width);
    key += 'x';
    key += std::to_string(height);
    return key;
}

/// The pixel size of a raster made for exactly `drawnSize`.
std::pair<int, int> ExactSize(Vector2 drawnSize) {
    // Rounds to the nearest pixel and keeps at least one: 47.6 by 0.3 becomes 48 by 1.
    return {std::max(1, static_cast<int>(std::lround(drawnSize.x))),
            std::max(1, static_cast<int>(std::lround(drawnSize.y)))};
}

}  // namespace

SpriteCache::SpriteCache(SDL_Renderer* renderer, std::size_t budgetBytes)
    : renderer_(renderer),
      textures_(budgetBytes),
      software_(PixelTexture::DrawsInSoftware(renderer)),
      budget_(budgetBytes) {}

SpriteCache::~SpriteCache() = default;

// Null means the file could not be loaded, now or earlier. For a path already known as broken,
// `exact` is left untouched.
PixelTexture* SpriteCache::Get(std::string_view contentPath, Vector2 drawnSize, bool* exact,
                               bool resizing) {
    const std::string path(contentPath);
    if (broken_.contains(path)) return nullptr;
    // A bitmap has one texture at its own size; the renderer scales it.
    const auto [width, height] =
        IsSvg(path) ? RasterFor(path, drawnSize, resizing) : std::pair{0, 0};
    if (exact) *exact = !IsSvg(path) || std::pair{width, height} == ExactSize(drawnSize);
    const std::string key = KeyOf(path, width, height);
    if (PixelTexture* t = textures_.Find(key)) return t;
    PixelTexture* loaded = Load(path, key, width, height);
    // The whole path is marked, not just this size, so a bad file is not read and logged again
    // each frame.
    if (!loaded) broken_.insert(path);
    if (loaded && IsSvg(path) && std::pair{width, height} != ExactSize(drawnSize))
        steps_.insert(key);
    return loaded;
}

// Looks without loading and without recording the size as asked for. When the size has settled but
// its exact raster is missing it gives null, not the step's raster, since Get would now make the
// exact one.
PixelTexture* SpriteCache::Peek(std::string_view contentPath, Vector2 drawnSize) {
    const std::string path(contentPath);
    if (!IsSvg(path)) return textures_.Find(KeyOf(path, 0, 0));
    const auto [exactW, exactH] = ExactSize(drawnSize);
    const std::string exact = KeyOf(path, exactW, exactH);
    if (PixelTexture* t = textures_.Find(exact)) return t;
    if (Holds(exact)) return nullptr;
    return textures_.Find(
        KeyOf(path, RasterSize::StepUp(drawnSize.x), RasterSize::StepUp(drawnSize.y)));
}

std::pair<int, int> SpriteCache::RasterFor(const std::string& path, Vector2 drawnSize,
                                           bool resizing) {
    const auto [exactW, exactH] = ExactSize(drawnSize);
    const std::string exact = KeyOf(path, exactW, exactH);
    if (textures_.Find(exact)) return {exactW, exactH};
    const bool holds = Holds(exact);
    // The pair is the first and the last frame the size was asked for in. try_emplace keeps the
    // first when the entry exists; the last is updated either way.
    seenSizes_.try_emplace(exact, frame_, frame_).first->second.second = frame_;
    // While resizing, a size first asked for in frame 10 gets the step's raster; asked for again
    // in frame 11 it counts as held and gets its own.
    if (holds || !resizing) return {exactW, exactH};
    return {RasterSize::StepUp(drawnSize.x), RasterSize::StepUp(drawnSize.y)};
}

bool SpriteCache::Holds(const std::string& key) const {
    // A size asked for in the last frame too is likely to stay: worth a raster of
    // its own. Nodes asking for one size within a frame (pieces shrinking in
    // step) are not: they share the step's raster while the size moves.
    const auto it = seenSizes_.find(key);
    return it != seenSizes_.end() && it->second.first < frame_;
}

void SpriteCache::BeginFrame() {
    // Measured before anything is dropped, to catch the previous frame's full cost.
    peakBytes_ = std::max(peakBytes_, textures_.Cost());
    ++frame_;
    textures_.SetTick(frame_);
    // The guard keeps the subtraction from going below zero during the first frames.
    if (frame_ > kIdleFrames) textures_.DropUnusedSince(frame_ - kIdleFrames, kKeptBytes);
    if (frame_ > kStepIdleFrames)
        std::erase_if(steps_, [this](const std::string& key) {
            return textures_.DropIfUnusedSince(key, frame_ - kStepIdleFrames);
        });
    // A size last asked for in frame 10 survives the start of frame 11 and goes at the start of
    // frame 12, so skipping one frame makes it count as new.
    std::erase_if(seenSizes_,
                  [this](const auto& entry) { return entry.second.second + 1 < frame_; });
}

PixelTexture* SpriteCache::Load(const std::string& path, const std::string& key, int width,
                                int height) {
    SurfacePtr surface = Rasterise(path, width, height);
    if (!surface) return nullptr;
    ++rasterised_;
    // Read here because the surface is moved into the texture on the next line.
    const bool opaque = IsOpaqueSurface(*surface);
    PixelTexture texture(renderer_, std::move(surface), software_, opaque);
    if (!texture.Get()) {
        Log::Errorf("[SDL] cannot make a texture of {}: {}", path, SDL_GetError());
        return nullptr;
    }
    // Taken before the call: arguments are evaluated in no fixed order, so the texture might
    // already be moved from.
    const std::size_t bytes = texture.Bytes();
    return &textures_.Insert(key, std::move(texture), bytes);
}

// Width and height matter for SVGs alone; a bitmap comes back at its file's size.
SurfacePtr SpriteCache::Rasterise(const std::string& path, int width, int height) {
    if (IsSvg(path)) {
        SvgDocument* doc = Document(path);
        return doc ? doc->Rasterise(width, height) : nullptr;
    }
    const auto file = Resources::Resolve(path);
    if (!file) return nullptr;
    SurfacePtr surface(IMG_Load(file->c_str()));
    if (!surface) Log::Errorf("[SDL] cannot read image {}: {}", path, IMG_GetError());
    return surface;
}

// Keeps each opened document, so another size of the same SVG needs no second parse. Failures are
// not stored here; Get marks the path instead.
SvgDocument* SpriteCache::Document(const std::string& path) {
    if (auto it = documents_.find(path); it != documents_.end()) return it->second.get();
    const auto file = Resources::Resolve(path);
    std::unique_ptr<SvgDocument> doc = file ? SvgDocument::Open(*file) : nullptr;
    if (!doc) return nullptr;
    return documents_.emplace(path, std::move(doc)).first->second.get();
}

// True just when a request went to the worker. Bitmaps, broken paths, and rasters already present
// or on their way are refused. The memory check reckons four bytes per pixel, so 100x50 counts as
// 20,000 bytes.
bool SpriteCache::Prefetch(std::string_view contentPath, Vector2 drawnSize) {
    const std::string path(contentPath);
    if (!IsSvg(path) || broken_.contains(path)) return false;
    const auto [width, height] = ExactSize(drawnSize);
    std::string key = KeyOf(path, width, height);
    if (textures_.Find(key) || asked_.contains(key)) return false;

    // Room is left for what the screen on show asks for: preparing never evicts
    // it, and never holds much more memory than one screen takes.
    if (textures_.Cost() + std::size_t(width) * height * 4 >
        std::min(kAheadBytes, budget_ - kKeptBytes))
        return false;
    const auto file = Resources::Resolve(path);
    if (!file) return false;
    if (!worker_) worker_ = std::make_unique<RasterWorker>();
    // The key is copied into asked_ first, as the next line moves it into the request.
    asked_.insert(key);
    worker_->Request({std::move(key), *file, width, height});
    return true;
}

// Returns how many results were taken, including those that gave no texture, so zero means nothing
// was ready.
std::size_t SpriteCache::AdoptPrefetched(std::size_t most) {
    if (!worker_) return 0;
    std::vector<RasterWorker::Done> done;
    worker_->Take(done, most);
    for (RasterWorker::Done& d : done) {
        // Cleared even when the raster failed, so the size can be requested again.
        asked_.erase(d.key);
        // Get may have loaded the same raster while the worker was busy; the texture in the cache
        // then stays and this surface is dropped.
        if (!d.surface || textures_.Find(d.key)) continue;
        PixelTexture texture(renderer_, std::move(d.surface), software_, d.opaque);
        if (!texture.Get()) continue;
        ++prefetched_;
        const std::size_t bytes = texture.Bytes();
        textures_.Insert(d.key, std::move(texture), bytes);
    }
    return done.size();
}

std::size_t SpriteCache::PrefetchesOutstanding() const {
    return worker_ ? worker_->Outstanding() : 0;
}

void SpriteCache::FinishPrefetches() {
    if (!worker_) return;
    worker_->WaitUntilFinished();
    // Goes on until a batch comes back empty; this works because failed results count too.
    while (AdoptPrefetched(64) > 0) {
    }
}

void SpriteCache::Clear() {
    textures_.Clear();
    // These keys name textures that are now gone. Opened documents and the broken paths are kept.
    steps_.clear();
}

}  // namespace engine::sdl
