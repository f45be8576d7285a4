#include "engine/backend/sdl/CommandRenderer.h"

#include <cmath>
#include <functional>
#include <optional>
#include <string_view>

#include "engine/backend/sdl/SpriteCache.h"
#include "engine/backend/sdl/TextRenderer.h"
#include "engine/render/RasterSize.h"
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

/// Tints the copies of a texture queued while it lives with the renderer's
/// colour and alpha modulation (one texture for every tint, no tinted copy),
/// blending an opaque texture made translucent; then sets it back, since
/// geometry takes its tint from the vertices alone.
class ModulatedCopy {
public:
    ModulatedCopy(SDL_Texture* texture, Uint8 r, Uint8 g, Uint8 b, Uint8 a)
        : texture_(texture), tinted_(texture && (r & g & b & a) != 255) {
        if (!tinted_) return;
        SDL_SetTextureColorMod(texture_, r, g, b);
        SDL_SetTextureAlphaMod(texture_, a);
        SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
        SDL_GetTextureBlendMode(texture_, &mode);
        blendNow_ = mode == SDL_BLENDMODE_NONE && a != 255;
        if (blendNow_) SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
    }
    ~ModulatedCopy() {
        if (!tinted_) return;
        SDL_SetTextureColorMod(texture_, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture_, 255);
        if (blendNow_) SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
    }
    ModulatedCopy(const ModulatedCopy&) = delete;
    ModulatedCopy& operator=(const ModulatedCopy&) = delete;

private:
    SDL_Texture* texture_;
    bool tinted_;
    bool blendNow_ = false;
};

}  // namespace

CommandRenderer::Corners CommandRenderer::ScreenCorners(const DrawCommand& command) {
    Corners screen;
    for (std::size_t i = 0; i < 4; ++i) screen[i] = Camera::WorldToScreenPoint(command.corners[i]);
    return screen;
}

CommandRenderer::ImageShape CommandRenderer::ShapeOf(const DrawCommand& command,
                                                     const Corners& screen) {
    const ImageDraw& image = command.image;
    ImageShape shape;
    shape.shown = image.preserveAspect ? ImageMesh::FitAspect(screen, image.nativeSize) : screen;
    if (image.fillAmount >= 1.0f) shape.fast = UprightRect(shape.shown);
    return shape;
}

void CommandRenderer::BeginFrame() {
    ++frame_;
    std::erase_if(turned_, [this](const Turned& t) { return t.frame + 1 < frame_; });
    std::erase_if(textSeen_,
                  [this](const auto& entry) { return entry.second.second + 1 < frame_; });
    std::erase_if(imageSeen_,
                  [this](const auto& entry) { return entry.second.frame + 1 < frame_; });
}

bool CommandRenderer::Resizing(const DrawCommand& command) const {
    const auto it = imageSeen_.find(command.node);
    if (it == imageSeen_.end()) return true;
    const ImageSeen& seen = it->second;
    return seen.before + 1 == seen.frame && (std::abs(seen.size.x - seen.sizeBefore.x) >= 0.5f ||
                                             std::abs(seen.size.y - seen.sizeBefore.y) >= 0.5f);
}

bool CommandRenderer::SteadyText(const DrawCommand& command, const TextStyle& style) {
    // The label's node and size, not its place or its text: a moving label keeps
    // its rendering, and one whose text changes at a steady size (a score
    // counting up) is rendered once per text, at its own size.
    const std::uint64_t who = command.node ? std::hash<const void*>{}(command.node)
                                           : std::hash<std::string_view>{}(command.text.text);
    const std::uint64_t key = who ^ (static_cast<std::uint64_t>(style.pixelSize) << 1) ^
                              (static_cast<std::uint64_t>(std::lround(style.boxWidth)) << 21) ^
                              (static_cast<std::uint64_t>(std::lround(style.boxHeight)) << 41);
    const auto [entry, fresh] = textSeen_.try_emplace(key, frame_, frame_);
    entry->second.second = frame_;
    return !fresh && entry->second.first < frame_;
}

CommandRenderer::TextShape CommandRenderer::TextShapeOf(const DrawCommand& command,
                                                        const Corners& screen) {
    TextShape shape;
    const TextStyle style = StyleOf(command.text);
    TextStyle rendered = style;
    float shrink = 1.0f;
    // A label made ahead at its own style is drawn from that at once.
    if (!SteadyText(command, style) && !text_.Holds(command.text.text, style)) {
        shape.provisional = true;
        rendered.hinted = false;
        rendered.pixelSize = RasterSize::StepUp(static_cast<float>(style.pixelSize));
        // From the unrounded size: a label scaled by a tween keeps the ratio of
        // its box to its font, so each step lays out in the same box.
        shrink =
            command.text.fontSize * Camera::CanvasScale() / static_cast<float>(rendered.pixelSize);
        if (!(shrink > 0))
            shrink = static_cast<float>(style.pixelSize) / static_cast<float>(rendered.pixelSize);
        rendered.minPixelSize =
            std::max(1, static_cast<int>(std::lround(style.minPixelSize / shrink)));
        rendered.boxWidth = style.boxWidth / shrink;
        rendered.boxHeight = style.boxHeight / shrink;
    }
    shape.image = text_.Render(command.text.text, rendered);
    if (!shape.image.texture) return shape;
    TextImage placed = shape.image;
    placed.width = std::max(1, static_cast<int>(std::lround(placed.width * shrink)));
    placed.height = std::max(1, static_cast<int>(std::lround(placed.height * shrink)));
    shape.block = PlaceBlock(screen, style, command.text.alignment, placed);
    shape.fast = UprightRect(shape.block);
    return shape;
}

bool CommandRenderer::Ahead(const DrawCommand& command, int& labels) {
    const Corners screen = ScreenCorners(command);
    if (command.kind == DrawCommand::Kind::Image) {
        if (command.image.sprite.empty()) return true;
        const ImageShape shape = ShapeOf(command, screen);
        sprites_.Prefetch(command.image.sprite,
                          {Vector2::Distance(shape.shown[0], shape.shown[1]),
                           Vector2::Distance(shape.shown[0], shape.shown[3])});
        return true;
    }
    const TextStyle style = StyleOf(command.text);
    if (!text_.HasRoomAhead() || text_.Holds(command.text.text, style)) return true;
    if (labels <= 0) return false;
    --labels;
    text_.Render(command.text.text, style);
    return true;
}

CommandRenderer::Plan CommandRenderer::Prepare(const DrawCommand& command) {
    const Corners screen = ScreenCorners(command);
    const bool image = command.kind == DrawCommand::Kind::Image;
    Corners covered = screen;
    std::optional<SDL_Rect> fast;
    if (image) {
        const ImageShape shape = ShapeOf(command, screen);
        covered = shape.shown;
        fast = shape.fast;
        if (!command.image.sprite.empty()) {
            const Vector2 size{Vector2::Distance(shape.shown[0], shape.shown[1]),
                               Vector2::Distance(shape.shown[0], shape.shown[3])};
            ImageSeen& seen = imageSeen_[command.node];
            if (seen.frame != frame_) {
                seen.before = seen.frame;
                seen.sizeBefore = seen.size;
            }
            seen.frame = frame_;
            seen.size = size;
            // Counts as a use: a raster on show is kept while partial frames redraw elsewhere.
            sprites_.Peek(command.image.sprite, size);
        }
    } else {
        const TextShape shape = TextShapeOf(command, screen);
        if (!shape.image.texture) return {Path::None, {0, 0, 0, 0}};
        covered = shape.block;
        fast = shape.fast;
    }
    Plan plan;
    plan.path = !fast                                   ? Path::Geometry
                : image && command.image.sprite.empty() ? Path::Fill
                                                        : Path::Copy;
    float minX = covered[0].x, maxX = covered[0].x, minY = covered[0].y, maxY = covered[0].y;
    for (const Vector2& c : covered) {
        minX = std::min(minX, c.x), maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y), maxY = std::max(maxY, c.y);
    }
    // A pixel of margin: edges round to whole pixels, and triangles cover pixel centres.
    const int left = static_cast<int>(std::floor(minX)) - 1,
              top = static_cast<int>(std::floor(minY)) - 1;
    plan.bounds = {left, top, static_cast<int>(std::ceil(maxX)) + 1 - left,
                   static_cast<int>(std::ceil(maxY)) + 1 - top};
    return plan;
}

bool CommandRenderer::PaintsOver(const DrawCommand& command, const SDL_Rect& area) {
    if (command.kind != DrawCommand::Kind::Image || command.image.sprite.empty()) return false;
    const Color c = command.color;
    if (Byte(c.r) != 255 || Byte(c.g) != 255 || Byte(c.b) != 255 || Byte(c.a) != 255) return false;
    const ImageShape shape = ShapeOf(command, ScreenCorners(command));
    SDL_Rect covered{0, 0, 0, 0};
    if (!shape.fast || !SDL_IntersectRect(&*shape.fast, &area, &covered) ||
        !SDL_RectEquals(&covered, &area))
        return false;
    const PixelTexture* source =
        sprites_.Peek(command.image.sprite, {Vector2::Distance(shape.shown[0], shape.shown[1]),
                                             Vector2::Distance(shape.shown[0], shape.shown[3])});
    return source && source->Opaque();
}

bool CommandRenderer::Overflows(const DrawCommand& command) {
    if (command.kind != DrawCommand::Kind::Text) return false;
    const TextShape shape = TextShapeOf(command, ScreenCorners(command));
    if (!shape.image.texture) return false;
    const TextStyle style = StyleOf(command.text);
    const float across = Vector2::Distance(shape.block[3], shape.block[2]);
    const float down = Vector2::Distance(shape.block[3], shape.block[0]);
    return across > style.boxWidth + 1.5f || down > style.boxHeight + 1.5f;
}

bool CommandRenderer::Draw(const DrawCommand& command) {
    const Corners screen = ScreenCorners(command);
    return command.kind == DrawCommand::Kind::Image ? DrawImage(command, screen)
                                                    : DrawText(command, screen);
}

bool CommandRenderer::DrawImage(const DrawCommand& command, const Corners& screen) {
    const ImageDraw& image = command.image;
    const ImageShape shape = ShapeOf(command, screen);
    PixelTexture* source = nullptr;
    bool exact = true;
    if (!image.sprite.empty()) {
        source = sprites_.Get(image.sprite,
                              {Vector2::Distance(shape.shown[0], shape.shown[1]),
                               Vector2::Distance(shape.shown[0], shape.shown[3])},
                              &exact, Resizing(command));
        if (!source) return true;  // unreadable sprite, already reported
    }
    if (shape.fast && source)
        Copy(*source, *shape.fast, command.color);
    else if (shape.fast)
        Fill(*shape.fast, command.color);
    else {
        mesh_.clear();
        ImageMesh::Build(screen, image, mesh_);
        Submit(source, command.color);
    }
    return exact;
}

bool CommandRenderer::DrawText(const DrawCommand& command, const Corners& screen) {
    const TextShape shape = TextShapeOf(command, screen);
    if (!shape.image.texture) return true;
    if (shape.fast) {
        Copy(*shape.image.source, *shape.fast, command.color);
    } else {
        mesh_.clear();
        ImageMesh::Build(shape.block, ImageDraw{}, mesh_);
        Submit(shape.image.source, command.color);
    }
    return !shape.provisional;
}

void CommandRenderer::Copy(PixelTexture& source, const SDL_Rect& rect, Color color) {
    if (rect.w <= 0 || rect.h <= 0) return;
    const Uint8 r = Byte(color.r), g = Byte(color.g), b = Byte(color.b), a = Byte(color.a);
    SDL_Texture* texture = source.Get();
    const ModulatedCopy tinted(texture, r, g, b, a);
    if (rect.w != source.Width() || rect.h != source.Height()) {
        SDL_RenderCopy(renderer_, texture, nullptr, &rect);
        return;
    }
    // Unscaled, each part lands on its own pixels; the clear rest changes nothing.
    auto copy = [&](SDL_Texture* from, const std::vector<VisibleParts::Part>& parts) {
        for (const VisibleParts::Part& part : parts) {
            const SDL_Rect src{part.x, part.y, part.w, part.h};
            const SDL_Rect to{rect.x + part.x, rect.y + part.y, part.w, part.h};
            SDL_RenderCopy(renderer_, from, &src, &to);
        }
    };
    copy(texture, source.Parts().blended);
    // Opaque parts not coloured, only faded, come from the texture without an
    // alpha channel: SDL's row copy, or its blend at one alpha, not its per-pixel one.
    SDL_Texture* plain = (r & g & b) == 255 ? source.Plain() : nullptr;
    const ModulatedCopy faded(plain, 255, 255, 255, a);
    copy(plain ? plain : texture, source.Parts().opaque);
}

void CommandRenderer::Fill(const SDL_Rect& rect, Color tint) {
    if (rect.w <= 0 || rect.h <= 0) return;
    SDL_SetRenderDrawColor(renderer_, Byte(tint.r), Byte(tint.g), Byte(tint.b), Byte(tint.a));
    SDL_RenderFillRect(renderer_, &rect);
}

void CommandRenderer::Submit(const PixelTexture* source, Color tint) {
    SDL_Texture* texture = source ? source->Get() : nullptr;
    const SDL_Color color{Byte(tint.r), Byte(tint.g), Byte(tint.b), Byte(tint.a)};
    vertices_.clear();
    for (const MeshVertex& v : mesh_) {
        vertices_.push_back({{v.position.x, v.position.y}, color, {v.uv.x, v.uv.y}});
    }
    if (vertices_.empty()) return;
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    if (texture) SDL_GetTextureBlendMode(texture, &mode);
    const bool blendNow = mode == SDL_BLENDMODE_NONE && color.a != 255;
    if (blendNow) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    const int count = static_cast<int>(vertices_.size());
    if (!texture || TextureUpright(mesh_)) {
        SDL_RenderGeometry(renderer_, texture, vertices_.data(), count, nullptr, 0);
    } else if (!software_ || !SubmitTurned(*source)) {
        DrawTriangles(texture, vertices_.data(), count);
    }
    if (blendNow) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
}

void CommandRenderer::DrawTriangles(SDL_Texture* texture, const SDL_Vertex* vertices, int count) {
    // One triangle per call: no two are ever taken for a rectangle copy.
    for (int i = 0; i + 3 <= count; i += 3)
        SDL_RenderGeometry(renderer_, texture, vertices + i, 3, nullptr, 0);
}

bool CommandRenderer::SubmitTurned(const PixelTexture& source) {
    SDL_Texture* texture = source.Get();
    // The software renderer fills turned triangles pixel by pixel with a per-pixel
    // tint and blend, several times the cost of a blended copy; pieces turning in
    // step (cleared together) have the same shape, so it is filled once for them.
    float minX = vertices_[0].position.x, minY = vertices_[0].position.y;
    float maxX = minX, maxY = minY;
    for (const SDL_Vertex& v : vertices_) {
        minX = std::min(minX, v.position.x), maxX = std::max(maxX, v.position.x);
        minY = std::min(minY, v.position.y), maxY = std::max(maxY, v.position.y);
    }
    const int width = static_cast<int>(std::ceil(maxX - minX)) + 1;
    const int height = static_cast<int>(std::ceil(maxY - minY)) + 1;
    if (width > 512 || height > 512) return false;  // a raster that size costs what it saves
    std::vector<float> shape;
    shape.reserve(vertices_.size() * 4 + 4);
    const SDL_Color c = vertices_[0].color;
    for (Uint8 channel : {c.r, c.g, c.b, c.a}) shape.push_back(channel);
    // Quantised a little, so float noise from each piece's own place matches.
    auto snap = [](float v, float grid) { return std::round(v * grid) / grid; };
    for (const SDL_Vertex& v : vertices_) {
        shape.push_back(snap(v.position.x - minX, 64));
        shape.push_back(snap(v.position.y - minY, 64));
        shape.push_back(snap(v.tex_coord.x, 4096));
        shape.push_back(snap(v.tex_coord.y, 4096));
    }
    const SDL_Rect to{static_cast<int>(std::lround(minX)), static_cast<int>(std::lround(minY)),
                      width, height};
    for (Turned& t : turned_) {
        if (t.source == source.Id() && t.shape == shape) {
            t.frame = frame_;
            SDL_RenderCopy(renderer_, t.raster.get(), nullptr, &to);
            return true;
        }
    }
    TexturePtr raster(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                        SDL_TEXTUREACCESS_TARGET, width, height));
    if (!raster) return false;
    // Drawing into the raster replaces the frame's target, viewport and clip; all come back.
    SDL_Texture* target = SDL_GetRenderTarget(renderer_);
    SDL_Rect viewport, clip;
    SDL_RenderGetViewport(renderer_, &viewport);
    SDL_RenderGetClipRect(renderer_, &clip);
    const bool clipped = SDL_RenderIsClipEnabled(renderer_);
    if (SDL_SetRenderTarget(renderer_, raster.get()) != 0) return false;
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    std::vector<SDL_Vertex> local = vertices_;
    for (SDL_Vertex& v : local) v.position.x -= minX, v.position.y -= minY;
    // Unblended: the raster keeps the tinted texels with their alpha, blended once when copied.
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    SDL_GetTextureBlendMode(texture, &mode);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    DrawTriangles(texture, local.data(), static_cast<int>(local.size()));
    ++turnedFilled_;
    SDL_SetTextureBlendMode(texture, mode);
    SDL_SetRenderTarget(renderer_, target);
    SDL_RenderSetViewport(renderer_, &viewport);
    SDL_RenderSetClipRect(renderer_, clipped ? &clip : nullptr);
    SDL_SetTextureBlendMode(raster.get(), SDL_BLENDMODE_BLEND);
    SDL_RenderCopy(renderer_, raster.get(), nullptr, &to);
    turned_.push_back({source.Id(), std::move(shape), std::move(raster), frame_});
    return true;
}

}  // namespace engine::sdl
