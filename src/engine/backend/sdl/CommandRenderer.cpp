#include "engine/backend/sdl/CommandRenderer.h"

#include <cmath>

#include "engine/backend/sdl/SpriteCache.h"
#include "engine/backend/sdl/TextRenderer.h"
#include "engine/ui/Camera.h"

namespace engine::sdl {
namespace {

Uint8 Byte(float v) {
    return static_cast<Uint8>(std::lround(Mathf::Clamp01(v) * 255.0f));
}

LineAlign HorizontalOf(TextAnchor a) {
    switch (a) {
        case TextAnchor::UpperLeft:
        case TextAnchor::MiddleLeft:
        case TextAnchor::LowerLeft:
            return LineAlign::Left;
        case TextAnchor::UpperRight:
        case TextAnchor::MiddleRight:
        case TextAnchor::LowerRight:
            return LineAlign::Right;
        default:
            return LineAlign::Center;
    }
}

/// 0 top, 0.5 middle, 1 bottom.
float VerticalOf(TextAnchor a) {
    switch (a) {
        case TextAnchor::UpperLeft:
        case TextAnchor::UpperCenter:
        case TextAnchor::UpperRight:
            return 0.0f;
        case TextAnchor::LowerLeft:
        case TextAnchor::LowerCenter:
        case TextAnchor::LowerRight:
            return 1.0f;
        default:
            return 0.5f;
    }
}

float HorizontalShare(LineAlign a) {
    return a == LineAlign::Left ? 0.0f : a == LineAlign::Center ? 0.5f : 1.0f;
}

/// True when the texture's u runs rightwards and v downwards on screen, as in a
/// plain copy. SDL's software renderer draws two triangles forming an upright
/// rectangle as such a copy, whatever their texture coordinates say, so a
/// quarter-turned or mirrored texture would come out unturned.
bool TextureUpright(const std::vector<MeshVertex>& mesh) {
    const Vector2 dp1 = mesh[1].position - mesh[0].position,
                  dp2 = mesh[2].position - mesh[0].position;
    const Vector2 du1 = mesh[1].uv - mesh[0].uv, du2 = mesh[2].uv - mesh[0].uv;
    const float det = du1.x * du2.y - du2.x * du1.y;
    if (std::fabs(det) < 1e-12f) return true;
    // Screen change per unit of u and of v.
    const Vector2 alongU = (dp1 * du2.y - dp2 * du1.y) / det;
    const Vector2 alongV = (dp2 * du1.x - dp1 * du2.x) / det;
    const float tolerance = 1e-3f * (std::fabs(alongU.x) + std::fabs(alongV.y));
    return alongU.x > 0 && alongV.y > 0 && std::fabs(alongU.y) <= tolerance &&
           std::fabs(alongV.x) <= tolerance;
}

int PixelSize(float referenceSize) {
    return std::max(1, static_cast<int>(std::lround(referenceSize * Camera::CanvasScale())));
}

TextStyle StyleOf(const TextDraw& t) {
    const float scale = Camera::CanvasScale();
    TextStyle style;
    style.family = t.font;
    style.bold = t.bold;
    style.pixelSize = PixelSize(t.fontSize);
    style.minPixelSize = PixelSize(t.minSize);
    style.bestFit = t.bestFit;
    style.wrap = t.wrap;
    style.boxWidth = t.layoutSize.x * scale;
    style.boxHeight = t.layoutSize.y * scale;
    style.align = HorizontalOf(t.alignment);
    style.lineSpacing = t.lineSpacing;
    return style;
}

/// Corners of the rendered block: placed in the box (x right, y down from its
/// top-left) by the anchor, then carried onto the node's on-screen parallelogram.
std::array<Vector2, 4> PlaceBlock(const std::array<Vector2, 4>& screen, const TextStyle& style,
                                  TextAnchor anchor, const TextImage& img) {
    const Vector2 across = screen[2] - screen[3], down = screen[0] - screen[3];
    const Vector2 ex = style.boxWidth > 0 ? across / style.boxWidth : Vector2{1, 0};
    const Vector2 ey = style.boxHeight > 0 ? down / style.boxHeight : Vector2{0, 1};
    const float width = static_cast<float>(img.width), height = static_cast<float>(img.height);
    Vector2 origin = screen[3] + ex * ((style.boxWidth - width) * HorizontalShare(style.align)) +
                     ey * ((style.boxHeight - height) * VerticalOf(anchor));
    // Upright, unscaled text lands on whole pixels, so its glyphs stay sharp.
    const bool upright = std::fabs(ex.y) < 1e-4f && std::fabs(ey.x) < 1e-4f &&
                         std::fabs(ex.x - 1) < 1e-3f && std::fabs(ey.y - 1) < 1e-3f;
    if (upright) origin = {std::round(origin.x), std::round(origin.y)};
    const Vector2 w = ex * width, h = ey * height;
    return {origin + h, origin + w + h, origin + w, origin};
}

}  // namespace

void CommandRenderer::Draw(const DrawCommand& command) {
    Corners screen;
    for (std::size_t i = 0; i < 4; ++i) screen[i] = Camera::WorldToScreenPoint(command.corners[i]);
    if (command.kind == DrawCommand::Kind::Image)
        DrawImage(command, screen);
    else
        DrawText(command, screen);
}

void CommandRenderer::DrawImage(const DrawCommand& command, const Corners& screen) {
    const ImageDraw& image = command.image;
    SDL_Texture* texture = nullptr;
    if (!image.sprite.empty()) {
        const Corners shown =
            image.preserveAspect ? ImageMesh::FitAspect(screen, image.nativeSize) : screen;
        texture = sprites_.Get(image.sprite, {Vector2::Distance(shown[0], shown[1]),
                                              Vector2::Distance(shown[0], shown[3])});
        if (!texture) return;  // unreadable sprite, already reported
    }
    mesh_.clear();
    ImageMesh::Build(screen, image, mesh_);
    Submit(texture, command.color);
}

void CommandRenderer::DrawText(const DrawCommand& command, const Corners& screen) {
    const TextStyle style = StyleOf(command.text);
    const TextImage img = text_.Render(command.text.text, style);
    if (!img.texture) return;
    mesh_.clear();
    ImageMesh::Build(PlaceBlock(screen, style, command.text.alignment, img), ImageDraw{}, mesh_);
    Submit(img.texture, command.color);
}

void CommandRenderer::Submit(SDL_Texture* texture, Color tint) {
    const SDL_Color color{Byte(tint.r), Byte(tint.g), Byte(tint.b), Byte(tint.a)};
    vertices_.clear();
    for (const MeshVertex& v : mesh_) {
        vertices_.push_back({{v.position.x, v.position.y}, color, {v.uv.x, v.uv.y}});
    }
    if (vertices_.empty()) return;
    const int count = static_cast<int>(vertices_.size());
    if (!texture || TextureUpright(mesh_)) {
        SDL_RenderGeometry(renderer_, texture, vertices_.data(), count, nullptr, 0);
        return;
    }
    // One triangle per call: no two are ever taken for a rectangle copy.
    for (int i = 0; i + 3 <= count; i += 3)
        SDL_RenderGeometry(renderer_, texture, vertices_.data() + i, 3, nullptr, 0);
}

}  // namespace engine::sdl
