#pragma once
// Draws the draw list's commands with the cheapest SDL path that draws them
// exactly. Which path each kind of command takes, and why:
//
//   solid colour, upright, whole      SDL_RenderFillRect: a blended span fill
//   sprite or text, upright, whole    SDL_RenderCopy with the tint as the
//                                     texture's colour and alpha modulation:
//                                     a (scaled) blit, no per-pixel triangle
//                                     setup, and SDL batches the copies. On
//                                     the software renderer an unscaled copy
//                                     draws only the parts that show, its
//                                     opaque parts, unless coloured, from a
//                                     texture without alpha (VisibleParts)
//   rotated, sheared, mirrored,       SDL_RenderGeometry: the texture mapped
//   partly filled (bar or sweep)      onto triangles, tint in the vertex
//                                     colours; only geometry draws these. On
//                                     the software renderer a turned image is
//                                     filled once into a raster per shape,
//                                     tint and texture, which is then copied
//                                     to the nearest whole pixel: pieces
//                                     turning in step, and a piece redrawn in
//                                     several changed areas, fill it once
//
// "Upright" means the on-screen rectangle has axis-aligned edges with the
// texture's u running right and v down. The fast paths snap the rectangle to
// whole pixels by rounding each edge, so neighbouring rectangles share their
// edges without seams or overlaps at any window size. A label whose size
// changes every frame (a tween) is rendered at a RasterSize step and scaled,
// instead of being laid out and rendered afresh at each size; once its size
// holds for a frame it is rendered at that size (a label whose text changes
// at a steady size, a score counting up, is rendered at its size at once).
// Draw() says when it drew from such a step, so the frame after redraws the
// command at its own size. Prepare() tells, without
// drawing, which path a command takes and which pixels it may touch, so a
// frame can redraw only where something changed.

#include <array>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/backend/sdl/PixelTexture.h"
#include "engine/backend/sdl/SdlHandles.h"
#include "engine/backend/sdl/TextRenderer.h"
#include "engine/render/DrawCommand.h"
#include "engine/render/ImageMesh.h"

namespace engine::sdl {

class SpriteCache;

class CommandRenderer {
public:
    enum class Path { None, Fill, Copy, Geometry };
    struct Plan {
        Path path = Path::None;
        /// Screen pixels the command may change.
        SDL_Rect bounds{0, 0, 0, 0};
    };

    CommandRenderer(SDL_Renderer* renderer, SpriteCache& sprites, TextRenderer& text)
        : renderer_(renderer),
          sprites_(sprites),
          text_(text),
          software_(PixelTexture::DrawsInSoftware(renderer)) {}

    /// Starts a frame: labels not asked for since the last frame are forgotten.
    void BeginFrame();
    /// Makes ahead what drawing the command at its place will need: the
    /// sprite's raster through the worker, the label's rendering here while
    /// `labels` allows (each one made takes one). False when something is still
    /// to be made.
    bool Ahead(const DrawCommand& command, int& labels);
    /// The path and the pixels of a command, without drawing it.
    Plan Prepare(const DrawCommand& command);
    /// Draws the command; false when it was drawn from a provisional rendering
    /// (a sprite's or label's size step, scaled) that the next drawing at the
    /// same size replaces with its own, so the frame after should redraw it.
    bool Draw(const DrawCommand& command);
    /// True when drawing the command paints every pixel of `area` opaquely (an
    /// untinted, opaque sprite already loaded, copied upright over all of it):
    /// whatever lies below there need not be drawn first.
    bool PaintsOver(const DrawCommand& command, const SDL_Rect& area);
    /// True when a label's rendered text, after any best fit, is wider or taller
    /// than its rectangle (by more than a pixel of rounding): it shows clipped.
    bool Overflows(const DrawCommand& command);
    /// Turned shapes filled as triangles so far (software renderer; each costs a
    /// per-pixel fill, which every copy of the same shape then skips).
    std::uint64_t TurnedFilled() const { return turnedFilled_; }

private:
    using Corners = std::array<Vector2, 4>;
    struct ImageShape {
        Corners shown;
        /// Set when the fast path draws it.
        std::optional<SDL_Rect> fast;
    };
    struct TextShape {
        TextImage image;
        /// Rendered at a size step and scaled, until its size holds.
        bool provisional = false;
        Corners block;
        std::optional<SDL_Rect> fast;
    };

    static Corners ScreenCorners(const DrawCommand& command);
    static ImageShape ShapeOf(const DrawCommand& command, const Corners& screen);
    TextShape TextShapeOf(const DrawCommand& command, const Corners& screen);
    /// True when the image's node was planned in the last frame at another size:
    /// it is being resized (a tween), and shares a step's raster meanwhile.
    bool Resizing(const DrawCommand& command) const;
    /// True when the label was asked for at this style in an earlier frame.
    bool SteadyText(const DrawCommand& command, const TextStyle& style);

    bool DrawImage(const DrawCommand& command, const Corners& screen);
    bool DrawText(const DrawCommand& command, const Corners& screen);
    /// Copies the source onto `rect`, tinted by the renderer; when not scaled,
    /// only where it shows, and its opaque parts from its plain texture unless coloured.
    void Copy(PixelTexture& source, const SDL_Rect& rect, Color color);
    void Fill(const SDL_Rect& rect, Color tint);
    /// Draws `mesh_` with the source's texture (none: solid), tinted.
    void Submit(const PixelTexture* source, Color tint);
    /// Draws the turned triangles of `vertices_` from a raster of them made once
    /// per shape, tint and texture (pieces turning in step share one), copied to
    /// the nearest whole pixel; false when no raster can be made.
    bool SubmitTurned(const PixelTexture& source);
    void DrawTriangles(SDL_Texture* texture, const SDL_Vertex* vertices, int count);

    SDL_Renderer* renderer_;
    SpriteCache& sprites_;
    TextRenderer& text_;
    std::vector<MeshVertex> mesh_;
    std::vector<SDL_Vertex> vertices_;
    /// Rasters of turned shapes: their texture (PixelTexture::Id), tint and
    /// vertices from their top-left corner, and the frame they were last drawn in.
    struct Turned {
        std::uint64_t source = 0;
        std::vector<float> shape;
        TexturePtr raster;
        std::uint64_t frame = 0;
    };
    std::vector<Turned> turned_;
    std::uint64_t turnedFilled_ = 0;
    bool software_ = false;
    /// Labels by text and style: the frames they were first and last asked for in.
    std::unordered_map<std::uint64_t, std::pair<std::uint64_t, std::uint64_t>> textSeen_;
    /// Where each image's node was drawn: the frames it was planned in and its sizes then.
    struct ImageSeen {
        std::uint64_t frame = 0, before = 0;
        Vector2 size, sizeBefore;
    };
    std::unordered_map<const void*, ImageSeen> imageSeen_;
    std::uint64_t frame_ = 0;
};

}  // namespace engine::sdl
