/*
 * Decodes an image file through SDL_image and copies it into a plain vector of four-byte pixels,
 * so both SDL surfaces are gone once Load returns.
 */
#include "engine/backend/sdl/PngImage.h"

#include <algorithm>
#include <cstring>

#include <SDL_image.h>

#include "engine/backend/sdl/SdlHandles.h"
#include "engine/core/Log.h"

namespace engine::sdl {

std::optional<PngImage> PngImage::Load(const std::filesystem::path& file) {
    SurfacePtr loaded(IMG_Load(file.c_str()));
    if (!loaded) {
        Log::Errorf("[SDL] cannot read image {}: {}", file.string(), IMG_GetError());
        return std::nullopt;
    }
    // RGBA32 fixes the byte order in memory as r, g, b, a on either endianness. Rgba has that same
    // member order, and the raw copy below relies on it.
    SurfacePtr rgba(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba) {
        Log::Errorf("[SDL] cannot convert image {}: {}", file.string(), SDL_GetError());
        return std::nullopt;
    }
    std::vector<Rgba> pixels(static_cast<std::size_t>(rgba->w) * static_cast<std::size_t>(rgba->h));
    const auto* bytes = static_cast<const std::uint8_t*>(rgba->pixels);
    const std::size_t row = static_cast<std::size_t>(rgba->w) * sizeof(Rgba);
    // Copied row by row because the surface's pitch may exceed width times four, while the vector
    // has no padding.
    for (int y = 0; y < rgba->h; ++y) {
        std::memcpy(pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(rgba->w),
                    bytes + static_cast<std::size_t>(y) * static_cast<std::size_t>(rgba->pitch),
                    row);
    }
    return PngImage(rgba->w, rgba->h, std::move(pixels));
}

Rgba PngImage::At(int x, int y) const {
    // On a 4x4 image, At(-1, 9) reads column 0 of row 3, index 12.
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                   static_cast<std::size_t>(x)];
}

}  // namespace engine::sdl
