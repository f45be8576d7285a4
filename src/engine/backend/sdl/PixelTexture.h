#pragma once
// A texture made from a surface, for sprites and labels. On the software
// renderer it also keeps the surface: a tinted copy (colour or alpha other
// than white) of a texture with its own alpha would take SDL's generic
// per-pixel modulating blitter there, several times slower than a plain
// blend, so the tint is applied to the kept pixels once and the result is
// blended plainly. The last two tints stay applied, so a label in a steady
// colour (and its shadow) is tinted once, not every frame; a fade re-tints
// once per frame. An opaque raster keeps no pixels: on the software renderer
// it is held without an alpha channel, whose copies and fades take SDL's
// fast blitters. Other renderers tint on the GPU and keep no pixels.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/backend/sdl/SdlHandles.h"
#include "engine/backend/sdl/VisibleParts.h"

namespace engine::sdl {

struct Tint {
    Uint8 r = 255, g = 255, b = 255, a = 255;
    bool IsWhite() const { return (r & g & b & a) == 255; }
    bool operator==(const Tint&) const = default;
};

class PixelTexture {
public:
    /// A texture of `surface` (null when SDL cannot make one); `keepPixels` on
    /// the software renderer. `opaque` surfaces are copied without blending.
    PixelTexture(SDL_Renderer* renderer, SurfacePtr surface, bool keepPixels, bool opaque);

    SDL_Texture* Get() const { return texture_.get(); }
    /// Unique to this texture for the program's life, unlike its address, which a
    /// texture made after this one is dropped may take.
    std::uint64_t Id() const { return id_; }
    /// True when every pixel is opaque: an untinted copy covers what lies below.
    bool Opaque() const { return opaque_; }
    /// Where it shows, in its own pixels (VisibleParts): an unscaled copy needs
    /// to draw only these. The whole texture, blended, when no pixels are kept.
    const VisibleParts::Split& Parts() const { return parts_; }
    /// The opaque parts without an alpha channel, for untinted copies (SDL's
    /// plain row copy instead of its blender); null when there are none.
    SDL_Texture* Plain() const { return plain_.get(); }
    int Width() const { return width_; }
    int Height() const { return height_; }
    /// Bytes held: the texture, and the kept pixels with room for the tinted copies.
    std::size_t Bytes() const;
    /// The texture with `tint` applied, to be copied untinted with its own blend
    /// mode; null when no pixels are kept (the caller tints the copy instead).
    /// Valid until the next call.
    SDL_Texture* Tinted(Tint tint);

    /// True when the software renderer draws for `renderer`.
    static bool DrawsInSoftware(SDL_Renderer* renderer);
    /// Tints applied to kept pixels since the program started (each costs a pass over them).
    static std::uint64_t TintsApplied() { return tintsApplied_; }

private:
    struct Applied {
        Tint tint;
        TexturePtr texture;
        std::uint64_t lastUse = 0;
    };
    bool Apply(Tint tint, Applied& into);

    SDL_Renderer* renderer_;
    TexturePtr texture_;
    SurfacePtr pixels_;
    int width_ = 0, height_ = 0;
    bool opaque_ = false;
    VisibleParts::Split parts_;
    TexturePtr plain_;
    std::array<Applied, 2> applied_;
    std::uint64_t uses_ = 0;
    std::uint64_t id_ = ++made_;
    static inline std::uint64_t tintsApplied_ = 0;
    static inline std::uint64_t made_ = 0;
};

/// True when every pixel is fully opaque (formats without alpha always are).
bool IsOpaqueSurface(SDL_Surface& surface);

}  // namespace engine::sdl
