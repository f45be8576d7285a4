#pragma once
// Draws the draw list's commands with the cheapest SDL path that draws them
// exactly. Which path each kind of command takes, and why:
//
//   solid colour, upright, whole      SDL_RenderFillRect: a blended span fill
//   sprite or text, upright, whole    SDL_RenderCopy with the tint as the
//                                     texture's colour and alpha modulation:
//                                     a (scaled) blit, no per-pixel triangle
//                                     setup, and SDL batches the copies
//   rotated, sheared, mirrored,       SDL_RenderGeometry: the texture mapped
//   partly filled (bar or sweep)      onto triangles, tint in the vertex
//                                     colours; only geometry draws these
//
// "Upright" means the on-screen rectangle has axis-aligned edges with the
// texture's u running right and v down. The fast paths snap the rectangle to
// whole pixels by rounding each edge, so neighbouring rectangles share their
// edges without seams or overlaps at any window size. Counts per path are
// kept for the current frame, so tests can see which path the screen took.

#include <array>
#include <optional>
#include <vector>

#include "engine/backend/sdl/DrawPathCounts.h"
#include "engine/backend/sdl/SdlHandles.h"
#include "engine/render/DrawCommand.h"
#include "engine/render/ImageMesh.h"

namespace engine::sdl {

class SpriteCache;
class TextRenderer;

class CommandRenderer {
public:
    using PathCounts = DrawPathCounts;

    CommandRenderer(SDL_Renderer* renderer, SpriteCache& sprites, TextRenderer& text)
        : renderer_(renderer), sprites_(sprites), text_(text) {}

    /// Starts counting a new frame.
    void BeginFrame() { counts_ = {}; }
    void Draw(const DrawCommand& command);
    /// The paths taken by the commands drawn since BeginFrame.
    const PathCounts& Counts() const { return counts_; }

private:
    using Corners = std::array<Vector2, 4>;

    void DrawImage(const DrawCommand& command, const Corners& screen);
    void DrawText(const DrawCommand& command, const Corners& screen);
    void Copy(SDL_Texture* texture, const SDL_Rect& rect, Color tint);
    void Fill(const SDL_Rect& rect, Color tint);
    void Submit(SDL_Texture* texture, Color tint);

    SDL_Renderer* renderer_;
    SpriteCache& sprites_;
    TextRenderer& text_;
    std::vector<MeshVertex> mesh_;
    std::vector<SDL_Vertex> vertices_;
    PathCounts counts_;
};

}  // namespace engine::sdl
