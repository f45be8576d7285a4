/*
 * Cuts a 32-bit surface into square tiles, sorts them by alpha into clear, mixed and opaque, and
 * merges the last two kinds into two lists of rectangles. Of classifies the whole grid row by row,
 * gives up on splitting when too many tiles are mixed, and otherwise runs the same merge once for
 * each list. Clear tiles land in neither list, so drawing the parts skips them.
 */
#include "engine/backend/sdl/VisibleParts.h"

#include <algorithm>
#include <cstdint>

namespace engine::sdl {
namespace {

enum class Tile { Clear, Mixed, Opaque };

/// A split pays for its extra copies only when at least this share of the
/// tiles is clear or opaque.
constexpr double kWorthSplitting = 0.25;

// One pixel short of full alpha is enough to keep a tile from being opaque, and one with any alpha
// bit set keeps it from being clear.
Tile Classify(const VisibleParts::Pixels& s, int tileX, int tileY) {
    const int x0 = tileX * VisibleParts::kTile, y0 = tileY * VisibleParts::kTile;
    // Tiles on the right and bottom edges are cut to the surface: at width 100 the fourth tile
    // covers only columns 96 to 99.
    const int x1 = std::min(s.width, x0 + VisibleParts::kTile),
              y1 = std::min(s.height, y0 + VisibleParts::kTile);
    const std::uint32_t mask = s.alphaMask;
    bool anyShown = false, allOpaque = true;
    for (int y = y0; y < y1; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(
            static_cast<const unsigned char*>(s.data) + y * s.pitch);
        for (int x = x0; x < x1; ++x) {
            const std::uint32_t a = row[x] & mask;
            anyShown = anyShown || a != 0;
            allOpaque = allOpaque && a == mask;
        }
    }
    return allOpaque ? Tile::Opaque : anyShown ? Tile::Mixed : Tile::Clear;
}

/// Runs of `kind` tiles along each row of tiles, rows with the same runs joined.
std::vector<VisibleParts::Part> Runs(const std::vector<Tile>& tiles, int tilesX, int width,
                                     int height, Tile kind) {
    constexpr int t = VisibleParts::kTile;
    std::vector<VisibleParts::Part> parts, above;
    std::size_t aboveAt = 0;  // where the runs of the row above start in `parts`
    for (int ty = 0; ty * t < height; ++ty) {
        std::vector<VisibleParts::Part> runs;
        const int y = ty * t, h = std::min(t, height - y);
        for (int tx = 0; tx < tilesX; ++tx) {
            // The index relies on Of having filled the tiles row by row.
            if (tiles[static_cast<std::size_t>(ty * tilesX + tx)] != kind) continue;
            const int x = tx * t, w = std::min(t, width - x);
            if (!runs.empty() && runs.back().x + runs.back().w == x)
                runs.back().w += w;
            else
                runs.push_back({x, y, w, h});
        }
        const bool sameColumns =
            std::equal(runs.begin(), runs.end(), above.begin(), above.end(),
                       [](const VisibleParts::Part& p, const VisibleParts::Part& q) {
                           return p.x == q.x && p.w == q.w;
                       });
        if (!runs.empty() && sameColumns) {
            for (std::size_t i = 0; i < runs.size(); ++i) parts[aboveAt + i].h += runs[i].h;
            continue;
        }
        // `aboveAt` and `above` must change together, since joining adds heights by position. A
        // row without runs empties `above`, so equal runs on either side of a gap stay separate.
        aboveAt = parts.size();
        parts.insert(parts.end(), runs.begin(), runs.end());
        above = std::move(runs);
    }
    return parts;
}

}  // namespace

VisibleParts::Split VisibleParts::Of(const Pixels& surface) {
    const Split whole{{Part{0, 0, surface.width, surface.height}}, {}};
    if (!surface.data || !surface.alphaMask) return whole;
    const int tilesX = (surface.width + kTile - 1) / kTile,
              tilesY = (surface.height + kTile - 1) / kTile;
    std::vector<Tile> tiles;
    tiles.reserve(static_cast<std::size_t>(tilesX * tilesY));
    for (int ty = 0; ty < tilesY; ++ty)
        for (int tx = 0; tx < tilesX; ++tx) tiles.push_back(Classify(surface, tx, ty));
    const auto mixed = std::count(tiles.begin(), tiles.end(), Tile::Mixed);
    // Of 16 tiles, 12 mixed ones still give a split, while 13 return the whole surface.
    if (static_cast<double>(mixed) > (1.0 - kWorthSplitting) * static_cast<double>(tiles.size()))
        return whole;
    return {Runs(tiles, tilesX, surface.width, surface.height, Tile::Mixed),
            Runs(tiles, tilesX, surface.width, surface.height, Tile::Opaque)};
}

}  // namespace engine::sdl
