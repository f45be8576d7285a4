#include "engine/backend/sdl/CommandRenderer.h"

#include <cmath>
#include <optional>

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

/// The whole-pixel rectangle of corners (bottom-left, bottom-right, top-right,
/// top-left on screen, y down) that form an upright, unmirrored rectangle;
/// none for any other shape.
std::optional<SDL_Rect> UprightRect(const std::array<Vector2, 4>& c) {
    const float tolerance = 1e-3f;
    const bool axisAligned =
        std::fabs(c[0].y - c[1].y) <= tolerance && std::fabs(c[2].y - c[3].y) <= tolerance &&
        std::fabs(c[0].x - c[3].x) <= tolerance && std::fabs(c[1].x - c[2].x) <= tolerance;
    if (!axisAligned || c[1].x <= c[0].x || c[0].y <= c[3].y) return std::nullopt;
    // Each edge rounds on its own, so a shared edge lands on the same pixel for both sides.
    const int left = static_cast<int>(std::lround(c[3].x)),
              top = static_cast<int>(std::lround(c[3].y));
    const int right = static_cast<int>(std::lround(c[1].x)),
              bottom = static_cast<int>(std::lround(c[1].y));
    return SDL_Rect{left, top, right - left, bottom - top};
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
    const Corners shown =
        image.preserveAspect ? ImageMesh::FitAspect(screen, image.nativeSize) : screen;
    SDL_Texture* texture = nullptr;
    if (!image.sprite.empty()) {
        texture = sprites_.Get(image.sprite, {Vector2::Distance(shown[0], shown[1]),
                                              Vector2::Distance(shown[0], shown[3])});
        if (!texture) return;  // unreadable sprite, already reported
    }
    if (image.fillAmount >= 1.0f) {
        if (const std::optional<SDL_Rect> rect = UprightRect(shown)) {
            return texture ? Copy(texture, *rect, command.color) : Fill(*rect, command.color);
        }
    }
    mesh_.clear();
    ImageMesh::Build(screen, image, mesh_);
    Submit(texture, command.color);
}

void CommandRenderer::DrawText(const DrawCommand& command, const Corners& screen) {
    const TextStyle style = StyleOf(command.text);
    const TextImage img = text_.Render(command.text.text, style);
    if (!img.texture) return;
    const Corners block = PlaceBlock(screen, style, command.text.alignment, img);
    if (const std::optional<SDL_Rect> rect = UprightRect(block))
        return Copy(img.texture, *rect, command.color);
    mesh_.clear();
    ImageMesh::Build(block, ImageDraw{}, mesh_);
    Submit(img.texture, command.color);
}

void CommandRenderer::Copy(SDL_Texture* texture, const SDL_Rect& rect, Color tint) {
    ++counts_.copies;
    if (rect.w <= 0 || rect.h <= 0) return;
    const Uint8 r = Byte(tint.r), g = Byte(tint.g), b = Byte(tint.b), a = Byte(tint.a);
    // An untinted copy keeps SDL's plain blitters; an opaque texture made
    // translucent has to blend for this copy.
    const bool tinted = (r & g & b & a) != 255;
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    SDL_GetTextureBlendMode(texture, &mode);
    const bool blendNow = mode == SDL_BLENDMODE_NONE && a != 255;
    if (tinted) {
        SDL_SetTextureColorMod(texture, r, g, b);
        SDL_SetTextureAlphaMod(texture, a);
    }
    if (blendNow) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_RenderCopy(renderer_, texture, nullptr, &rect);
    // Geometry takes its tint from the vertices alone; leave the texture as it was.
    if (tinted) {
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
    }
    if (blendNow) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
}

void CommandRenderer::Fill(const SDL_Rect& rect, Color tint) {
    ++counts_.fills;
    if (rect.w <= 0 || rect.h <= 0) return;
    SDL_SetRenderDrawColor(renderer_, Byte(tint.r), Byte(tint.g), Byte(tint.b), Byte(tint.a));
    SDL_RenderFillRect(renderer_, &rect);
}

void CommandRenderer::Submit(SDL_Texture* texture, Color tint) {
    const SDL_Color color{Byte(tint.r), Byte(tint.g), Byte(tint.b), Byte(tint.a)};
    vertices_.clear();
    for (const MeshVertex& v : mesh_) {
        vertices_.push_back({{v.position.x, v.position.y}, color, {v.uv.x, v.uv.y}});
    }
    if (vertices_.empty()) return;
    ++counts_.geometry;
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    if (texture) SDL_GetTextureBlendMode(texture, &mode);
    const bool blendNow = mode == SDL_BLENDMODE_NONE && color.a != 255;
    if (blendNow) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    const int count = static_cast<int>(vertices_.size());
    if (!texture || TextureUpright(mesh_)) {
        SDL_RenderGeometry(renderer_, texture, vertices_.data(), count, nullptr, 0);
    } else {
        // One triangle per call: no two are ever taken for a rectangle copy.
        for (int i = 0; i + 3 <= count; i += 3)
            SDL_RenderGeometry(renderer_, texture, vertices_.data() + i, 3, nullptr, 0);
    }
    if (blendNow) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
}

}  // namespace engine::sdl
