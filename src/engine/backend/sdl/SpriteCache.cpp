/*
 * Finds or makes the texture for a path and a pixel size, both joined into one string key. Get
 * picks the raster size through RasterFor, looks it up, and on a miss goes through Load, which
 * rasterises, checks for opacity and stores the result. The choice between an exact raster and a
 * step's raster rests on seenSizes_ and frame_, so BeginFrame has to run once per frame for a
 * steady size to be noticed. Parsed SVG documents are kept apart from the textures and outlive
 * them.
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
    return path.size() >= 4 && path.substr(path.size() - 4) == ".svg";
}

// Sprite "a.svg" at 40 by 30 becomes "a.svg@40x30"; a bitmap passes zeros and becomes "a.png@0x0".
// The same form keys both textures_ and seenSizes_.
std::string KeyOf(std::string_view path, int width, int height) {
    std::string key(path);
    key += '@';
    key += std::to_string(width);
    key += 'x';
    key += std::to_string(height);
    return key;
}

/// True when every pixel is fully opaque (formats without alpha always are).
bool IsOpaque(SDL_Surface& surface) {
    if (!surface.format->Amask) return true;
    // A surface that cannot be locked counts as not opaque: it is then blended, which costs time
    // but keeps its look.
    if (SDL_MUSTLOCK(&surface) && SDL_LockSurface(&surface) != 0) return false;
    bool opaque = true;
    const int bytes = surface.format->BytesPerPixel;
    for (int y = 0; opaque && y < surface.h; ++y) {
        const auto* row = static_cast<const Uint8*>(surface.pixels) + y * surface.pitch;
        for (int x = 0; x < surface.w; ++x) {
            Uint32 pixel = 0;
            // Copying into a zeroed word reads pixels narrower than four bytes without running
            // into the next one, and needs no alignment.
            SDL_memcpy(&pixel, row + x * bytes, static_cast<std::size_t>(std::min(bytes, 4)));
            if ((pixel & surface.format->Amask) != surface.format->Amask) {
                opaque = false;
                break;
            }
        }
    }
    if (SDL_MUSTLOCK(&surface)) SDL_UnlockSurface(&surface);
    return opaque;
}

/// The pixel size of a raster made for exactly `drawnSize`.
std::pair<int, int> ExactSize(Vector2 drawnSize) {
    return {std::max(1, static_cast<int>(std::lround(drawnSize.x))),
            std::max(1, static_cast<int>(std::lround(drawnSize.y)))};
}

}  // namespace

SpriteCache::SpriteCache(SDL_Renderer* renderer, std::size_t budgetBytes)
    : renderer_(renderer),
      textures_(budgetBytes),
      keepPixels_(PixelTexture::DrawsInSoftware(renderer)) {}

SpriteCache::~SpriteCache() = default;

PixelTexture* SpriteCache::Get(std::string_view contentPath, Vector2 drawnSize, bool* exact) {
    const std::string path(contentPath);
    // One failed load at any size puts the path in broken_, and Clear leaves that set alone, so
    // the file is not tried again.
    if (broken_.contains(path)) return nullptr;
    // A bitmap has one texture at its own size; the renderer scales it.
    const auto [width, height] = IsSvg(path) ? RasterFor(path, drawnSize) : std::pair{0, 0};
    if (exact) *exact = !IsSvg(path) || std::pair{width, height} == ExactSize(drawnSize);
    const std::string key = KeyOf(path, width, height);
    if (PixelTexture* t = textures_.Find(key)) return t;
    PixelTexture* loaded = Load(path, key, width, height);
    if (!loaded) broken_.insert(path);
    return loaded;
}

PixelTexture* SpriteCache::Peek(std::string_view contentPath, Vector2 drawnSize) {
    const std::string path(contentPath);
    if (!IsSvg(path)) return textures_.Find(KeyOf(path, 0, 0));
    const auto [exactW, exactH] = ExactSize(drawnSize);
    const std::string exact = KeyOf(path, exactW, exactH);
    if (PixelTexture* t = textures_.Find(exact)) return t;
    // The size has settled but its exact raster is not loaded yet. Get would make that one now, so
    // the step's raster is not offered in its place.
    if (Holds(exact)) return nullptr;
    return textures_.Find(
        KeyOf(path, RasterSize::StepUp(drawnSize.x), RasterSize::StepUp(drawnSize.y)));
}

std::pair<int, int> SpriteCache::RasterFor(const std::string& path, Vector2 drawnSize) {
    const auto [exactW, exactH] = ExactSize(drawnSize);
    const std::string exact = KeyOf(path, exactW, exactH);
    if (textures_.Find(exact)) return {exactW, exactH};
    const bool holds = Holds(exact);
    // A repeat moves only the second number. A size first asked for in frame 7 is stored as (7, 7)
    // and gets a step's raster; in frame 8 it becomes (7, 8), Holds says yes and the exact raster
    // is made.
    seenSizes_.try_emplace(exact, frame_, frame_).first->second.second = frame_;
    if (holds) return {exactW, exactH};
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
    ++frame_;
    // A size last asked for in frame 7 survives the start of frame 8 and is dropped at the start
    // of frame 9, so a gap of one whole frame makes it start over.
    std::erase_if(seenSizes_,
                  [this](const auto& entry) { return entry.second.second + 1 < frame_; });
}

PixelTexture* SpriteCache::Load(const std::string& path, const std::string& key, int width,
                                int height) {
    SurfacePtr surface = Rasterise(path, width, height);
    if (!surface) return nullptr;
    ++rasterised_;
    const bool opaque = IsOpaque(*surface);
    PixelTexture texture(renderer_, std::move(surface), keepPixels_, opaque);
    if (!texture.Get()) {
        Log::Errorf("[SDL] cannot make a texture of {}: {}", path, SDL_GetError());
        return nullptr;
    }
    // Read before the texture is moved away; the cache counts it against its budget.
    const std::size_t bytes = texture.Bytes();
    return &textures_.Insert(key, std::move(texture), bytes);
}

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

// Parses a file at its first use and keeps the document for all later sizes. A failure is not
// stored here; Get records it in broken_.
SvgDocument* SpriteCache::Document(const std::string& path) {
    if (auto it = documents_.find(path); it != documents_.end()) return it->second.get();
    const auto file = Resources::Resolve(path);
    std::unique_ptr<SvgDocument> doc = file ? SvgDocument::Open(*file) : nullptr;
    if (!doc) return nullptr;
    return documents_.emplace(path, std::move(doc)).first->second.get();
}

// The documents stay, so the next Get rasterises again without parsing.
void SpriteCache::Clear() {
    textures_.Clear();
}

}  // namespace engine::sdl
