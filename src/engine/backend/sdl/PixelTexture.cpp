#include "engine/backend/sdl/PixelTexture.h"

#include <algorithm>
#include <cstring>

#include "engine/core/Log.h"

namespace engine::sdl {
namespace {

/// x * m / 255 rounded down, as SDL's modulation computes it (exact for 8-bit x and m).
inline std::uint32_t Scale(std::uint32_t x, std::uint32_t m) {
    const std::uint32_t v = x * m;
    return (v + 1 + (v >> 8)) >> 8;
}

void ApplyTint(const SDL_Surface& from, Tint tint, Uint8* to, int toPitch) {
    for (int y = 0; y < from.h; ++y) {
        const auto* in = reinterpret_cast<const std::uint32_t*>(
            static_cast<const Uint8*>(from.pixels) + y * from.pitch);
        auto* out = reinterpret_cast<std::uint32_t*>(to + y * toPitch);
        for (int x = 0; x < from.w; ++x) {
            const std::uint32_t p = in[x];
            out[x] = Scale(p >> 24, tint.a) << 24 | Scale((p >> 16) & 0xFF, tint.r) << 16 |
                     Scale((p >> 8) & 0xFF, tint.g) << 8 | Scale(p & 0xFF, tint.b);
        }
    }
}

}  // namespace

bool PixelTexture::DrawsInSoftware(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    return renderer && SDL_GetRendererInfo(renderer, &info) == 0 &&
           (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

PixelTexture::PixelTexture(SDL_Renderer* renderer, SurfacePtr surface, bool keepPixels, bool opaque)
    : renderer_(renderer), opaque_(opaque) {
    if (!surface) return;
    // Software copies of an opaque raster without an alpha channel take SDL's
    // plain row copies and its fast blitter for a uniform alpha; with one, a
    // copy takes the cache-bypassing copy, slow into pixels just drawn, and a
    // fade the modulating blitter.
    if (keepPixels && opaque && surface->format->Amask) {
        SurfacePtr plain(SDL_ConvertSurfaceFormat(surface.get(), SDL_PIXELFORMAT_RGB888, 0));
        if (plain) surface = std::move(plain);
    }
    texture_.reset(SDL_CreateTextureFromSurface(renderer, surface.get()));
    if (!texture_) return;
    width_ = surface->w;
    height_ = surface->h;
    SDL_SetTextureBlendMode(texture_.get(), opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture_.get(), SDL_ScaleModeLinear);
    parts_ = {{VisibleParts::Part{0, 0, width_, height_}}, {}};
    if (!keepPixels) return;
    if (opaque) return;  // its fades need no tinted copy, and colour tints are rare
    if (surface->format->format == SDL_PIXELFORMAT_ARGB8888 && !SDL_MUSTLOCK(surface.get()))
        pixels_ = std::move(surface);
    else
        pixels_.reset(SDL_ConvertSurfaceFormat(surface.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    if (!pixels_) return;
    parts_ = VisibleParts::Of(
        {pixels_->pixels, pixels_->w, pixels_->h, pixels_->pitch, pixels_->format->Amask});
    if (parts_.opaque.empty()) return;
    SurfacePtr plain(SDL_ConvertSurfaceFormat(pixels_.get(), SDL_PIXELFORMAT_RGB888, 0));
    if (plain) plain_.reset(SDL_CreateTextureFromSurface(renderer, plain.get()));
    if (plain_) SDL_SetTextureBlendMode(plain_.get(), SDL_BLENDMODE_NONE);
}

std::size_t PixelTexture::Bytes() const {
    const std::size_t one =
        static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4;
    return pixels_ ? one * (3 + applied_.size()) : one;
}

SDL_Texture* PixelTexture::Tinted(Tint tint) {
    if (!pixels_ || !texture_) return nullptr;
    ++uses_;
    Applied* oldest = &applied_[0];
    for (Applied& a : applied_) {
        if (a.texture && a.tint == tint) {
            a.lastUse = uses_;
            return a.texture.get();
        }
        if (a.lastUse < oldest->lastUse) oldest = &a;
    }
    if (!Apply(tint, *oldest)) return nullptr;
    oldest->lastUse = uses_;
    return oldest->texture.get();
}

bool PixelTexture::Apply(Tint tint, Applied& into) {
    if (!into.texture) {
        into.texture.reset(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                             SDL_TEXTUREACCESS_STREAMING, width_, height_));
        if (!into.texture) {
            Log::Errorf("[SDL] cannot make a {}x{} tinted texture: {}", width_, height_,
                        SDL_GetError());
            return false;
        }
        SDL_SetTextureScaleMode(into.texture.get(), SDL_ScaleModeLinear);
    }
    void* to = nullptr;
    int pitch = 0;
    // Locking waits for queued draws of this texture, so a re-tint never changes one already asked
    // for.
    if (SDL_LockTexture(into.texture.get(), nullptr, &to, &pitch) != 0) return false;
    ApplyTint(*pixels_, tint, static_cast<Uint8*>(to), pitch);
    SDL_UnlockTexture(into.texture.get());
    SDL_SetTextureBlendMode(into.texture.get(), SDL_BLENDMODE_BLEND);
    into.tint = tint;
    ++tintsApplied_;
    return true;
}

/// True when every pixel is fully opaque (formats without alpha always are).
bool IsOpaqueSurface(SDL_Surface& surface) {
    if (!surface.format->Amask) return true;
    if (SDL_MUSTLOCK(&surface) && SDL_LockSurface(&surface) != 0) return false;
    bool opaque = true;
    const int bytes = surface.format->BytesPerPixel;
    for (int y = 0; opaque && y < surface.h; ++y) {
        const auto* row = static_cast<const Uint8*>(surface.pixels) + y * surface.pitch;
        for (int x = 0; x < surface.w; ++x) {
            Uint32 pixel = 0;
            SDL_memcpy(&pixel, row + x * bytes, static_cast<std::size_t>(std::min(bytes, 4)));
            if ((pixel & surface.format->Amask) != surface.format->Amask) {
                opaque = false;
                break;
            }
        }
    }
    if (SDL_MUSTLOCK(&surface)) SDL_UnlockSurface(&surface);
    return opaque;
}

}  // namespace engine::sdl
