#pragma once
// A texture made from a surface, for sprites and labels. Every renderer tints
// a copy with the texture's colour and alpha modulation, set for that copy
// alone, so a tint or a fade makes no texture and no pass over the pixels of
// its own. On the software renderer the surface is read once when the texture
// is made, to find the parts that show (VisibleParts) and to make the opaque
// ones a texture without an alpha channel, whose untinted copies and fades
// take SDL's plain blitters; the pixels are not kept. An opaque raster is held
// without an alpha channel there for the same reason.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/backend/sdl/SdlHandles.h"
#include "engine/backend/sdl/VisibleParts.h"

namespace engine::sdl {

class PixelTexture {
public:
    /// A texture of `surface` (null when SDL cannot make one); `software` on the
    /// software renderer. `opaque` surfaces are copied without blending.
    PixelTexture(SDL_Renderer* renderer, SurfacePtr surface, bool software, bool opaque);

    SDL_Texture* Get() const { return texture_.get(); }
    /// Unique to this texture for the program's life, unlike its address, which a
    /// texture made after this one is dropped may take.
    std::uint64_t Id() const { return id_; }
    /// True when every pixel is opaque: an untinted copy covers what lies below.
    bool Opaque() const { return opaque_; }
    /// Where it shows, in its own pixels (VisibleParts): an unscaled copy needs
    /// to draw only these. The whole texture, blended, on other renderers.
    const VisibleParts::Split& Parts() const { return parts_; }
    /// The opaque parts without an alpha channel, for copies tinted in alpha
    /// alone (SDL's plain row copy or uniform-alpha blend instead of its
    /// per-pixel blender); null when there are none.
    SDL_Texture* Plain() const { return plain_.get(); }
    int Width() const { return width_; }
    int Height() const { return height_; }
    /// Bytes held: the texture, and the opaque parts' texture when there is one.
    std::size_t Bytes() const;

    /// True when the software renderer draws for `renderer`.
    static bool DrawsInSoftware(SDL_Renderer* renderer);
    /// SDL textures made for sprites and labels since the program started.
    static std::uint64_t TexturesMade() { return texturesMade_; }

private:
    TexturePtr texture_;
    int width_ = 0, height_ = 0;
    bool opaque_ = false;
    VisibleParts::Split parts_;
    TexturePtr plain_;
    std::uint64_t id_ = ++made_;
    static inline std::uint64_t texturesMade_ = 0;
    static inline std::uint64_t made_ = 0;
};

/// True when every pixel is fully opaque (formats without alpha always are).
bool IsOpaqueSurface(SDL_Surface& surface);

}  // namespace engine::sdl
