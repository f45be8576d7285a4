#include "engine/backend/sdl/PixelTexture.h"

#include <algorithm>

namespace engine::sdl {

bool PixelTexture::DrawsInSoftware(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    return renderer && SDL_GetRendererInfo(renderer, &info) == 0 &&
           (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

PixelTexture::PixelTexture(SDL_Renderer* renderer, SurfacePtr surface, bool software, bool opaque)
    : opaque_(opaque) {
    if (!surface) return;
    // Software copies of an opaque raster without an alpha channel take SDL's
    // plain row copies and its fast blitter for a uniform alpha; with one, a
    // copy takes the cache-bypassing copy, slow into pixels just drawn, and a
    // fade the modulating blitter.
    if (software && opaque && surface->format->Amask) {
        SurfacePtr plain(SDL_ConvertSurfaceFormat(surface.get(), SDL_PIXELFORMAT_RGB888, 0));
        if (plain) surface = std::move(plain);
    }
    texture_.reset(SDL_CreateTextureFromSurface(renderer, surface.get()));
    if (!texture_) return;
    ++texturesMade_;
    width_ = surface->w;
    height_ = surface->h;
    SDL_SetTextureBlendMode(texture_.get(), opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture_.get(), SDL_ScaleModeLinear);
    parts_ = {{VisibleParts::Part{0, 0, width_, height_}}, {}};
    if (!software || opaque) return;
    // Read once here and let go: copies are tinted by the renderer, not from kept pixels.
    SurfacePtr pixels;
    SDL_Surface* argb = surface.get();
    if (surface->format->format != SDL_PIXELFORMAT_ARGB8888 || SDL_MUSTLOCK(surface.get())) {
        pixels.reset(SDL_ConvertSurfaceFormat(surface.get(), SDL_PIXELFORMAT_ARGB8888, 0));
        argb = pixels.get();
    }
    if (!argb) return;
    parts_ = VisibleParts::Of({argb->pixels, argb->w, argb->h, argb->pitch, argb->format->Amask});
    if (parts_.opaque.empty()) return;
    SurfacePtr plain(SDL_ConvertSurfaceFormat(argb, SDL_PIXELFORMAT_RGB888, 0));
    if (plain) plain_.reset(SDL_CreateTextureFromSurface(renderer, plain.get()));
    if (!plain_) return;
    ++texturesMade_;
    SDL_SetTextureBlendMode(plain_.get(), SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(plain_.get(), SDL_ScaleModeLinear);
}

std::size_t PixelTexture::Bytes() const {
    const std::size_t one =
        static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4;
    return plain_ ? one * 2 : one;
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
