#pragma once
// Draws the draw list's commands with SDL_RenderGeometry, which maps a
// texture onto any triangles: rotation, non-uniform scale, partial fills and
// radial sweeps are all exact. Tints travel in the vertex colours.

#include <array>
#include <vector>

#include "engine/backend/sdl/SdlHandles.h"
#include "engine/render/DrawCommand.h"
#include "engine/render/ImageMesh.h"

namespace engine::sdl {

class SpriteCache;
class TextRenderer;

class CommandRenderer {
public:
    CommandRenderer(SDL_Renderer* renderer, SpriteCache& sprites, TextRenderer& text)
        : renderer_(renderer), sprites_(sprites), text_(text) {}

    void Draw(const DrawCommand& command);

private:
    using Corners = std::array<Vector2, 4>;

    void DrawImage(const DrawCommand& command, const Corners& screen);
    void DrawText(const DrawCommand& command, const Corners& screen);
    void Submit(SDL_Texture* texture, Color tint);

    SDL_Renderer* renderer_;
    SpriteCache& sprites_;
    TextRenderer& text_;
    std::vector<MeshVertex> mesh_;
    std::vector<SDL_Vertex> vertices_;
};

}  // namespace engine::sdl
