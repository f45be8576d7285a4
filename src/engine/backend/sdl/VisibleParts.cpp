#include "engine/backend/sdl/VisibleParts.h"

#include <algorithm>
#include <cstdint>

namespace engine::sdl {
namespace {

/// Past this share of showing tiles, one copy of the whole costs less than the parts.
constexpr double kWorthSplitting = 0.75;

bool TileShows(const SDL_Surface& s, int tileX, int tileY) {
    const int x0 = tileX * VisibleParts::kTile, y0 = tileY * VisibleParts::kTile;
    const int x1 = std::min(s.w, x0 + VisibleParts::kTile),
              y1 = std::min(s.h, y0 + VisibleParts::kTile);
    const std::uint32_t alpha = s.format->Amask;
    for (int y = y0; y < y1; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(
            static_cast<const Uint8*>(s.pixels) + y * s.pitch);
        for (int x = x0; x < x1; ++x)
            if (row[x] & alpha) return true;
    }
    return false;
}

/// Runs of showing tiles along one row of tiles, in pixels of the surface.
std::vector<SDL_Rect> RowRuns(const SDL_Surface& s, int tileY, int tilesX, int& showing) {
    std::vector<SDL_Rect> runs;
    const int y = tileY * VisibleParts::kTile, h = std::min(VisibleParts::kTile, s.h - y);
    for (int tx = 0; tx < tilesX; ++tx) {
        if (!TileShows(s, tx, tileY)) continue;
        ++showing;
        const int x = tx * VisibleParts::kTile, w = std::min(VisibleParts::kTile, s.w - x);
        if (!runs.empty() && runs.back().x + runs.back().w == x)
            runs.back().w += w;
        else
            runs.push_back({x, y, w, h});
    }
    return runs;
}

bool SameColumns(const std::vector<SDL_Rect>& a, const std::vector<SDL_Rect>& b) {
    return std::equal(
        a.begin(), a.end(), b.begin(), b.end(),
        [](const SDL_Rect& p, const SDL_Rect& q) { return p.x == q.x && p.w == q.w; });
}

}  // namespace

std::vector<SDL_Rect> VisibleParts::Of(const SDL_Surface& surface) {
    const SDL_Rect whole{0, 0, surface.w, surface.h};
    if (surface.format->BytesPerPixel != 4 || !surface.format->Amask || SDL_MUSTLOCK(&surface))
        return {whole};
    const int tilesX = (surface.w + kTile - 1) / kTile, tilesY = (surface.h + kTile - 1) / kTile;
    int showing = 0;
    std::vector<SDL_Rect> parts, above;
    std::size_t aboveAt = 0;  // where the runs of the row above start in `parts`
    for (int ty = 0; ty < tilesY; ++ty) {
        std::vector<SDL_Rect> runs = RowRuns(surface, ty, tilesX, showing);
        if (!runs.empty() && SameColumns(runs, above)) {
            for (std::size_t i = 0; i < runs.size(); ++i) parts[aboveAt + i].h += runs[i].h;
            continue;
        }
        aboveAt = parts.size();
        parts.insert(parts.end(), runs.begin(), runs.end());
        above = std::move(runs);
    }
    if (showing > kWorthSplitting * tilesX * tilesY) return {whole};
    return parts;
}

}  // namespace engine::sdl
