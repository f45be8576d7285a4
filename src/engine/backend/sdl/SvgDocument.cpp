/*
 * Parses an SVG with librsvg, settles its own size once, and draws it through cairo into SDL
 * surfaces. Open builds the object around the handle, which the destructor releases. Rasterise
 * draws on a temporary cairo canvas and then copies the pixels out, converting the alpha on the
 * way, so nothing of cairo outlives the call.
 */
#include "engine/backend/sdl/SvgDocument.h"

#include <cstdint>
#include <cstring>

#include "engine/core/Log.h"

namespace engine::sdl {
namespace {

// Falls back to 100 by 100 when neither source gives a positive size, so the scale in Rasterise
// has no zero to divide by.
Vector2 IntrinsicSize(RsvgHandle* handle) {
    double w = 0, h = 0;
    if (rsvg_handle_get_intrinsic_size_in_pixels(handle, &w, &h) && w > 0 && h > 0) {
        return {static_cast<float>(w), static_cast<float>(h)};
    }
    gboolean hasViewBox = FALSE;
    RsvgRectangle viewBox{};
    rsvg_handle_get_intrinsic_dimensions(handle, nullptr, nullptr, nullptr, nullptr, &hasViewBox,
                                         &viewBox);
    if (hasViewBox && viewBox.width > 0 && viewBox.height > 0) {
        return {static_cast<float>(viewBox.width), static_cast<float>(viewBox.height)};
    }
    return {100, 100};
}

/// Cairo keeps colour premultiplied by alpha; SDL blends straight colour.
void CopyUnpremultiplied(const unsigned char* src, int srcStride, SDL_Surface& dst) {
    for (int y = 0; y < dst.h; ++y) {
        const auto* in = reinterpret_cast<const std::uint32_t*>(src + y * srcStride);
        auto* out = reinterpret_cast<std::uint32_t*>(static_cast<unsigned char*>(dst.pixels) +
                                                     y * dst.pitch);
        for (int x = 0; x < dst.w; ++x) {
            const std::uint32_t p = in[x];
            const std::uint32_t a = p >> 24;
            // Clear and opaque pixels need no arithmetic, and an alpha of zero must not reach the
            // division below.
            if (a == 0 || a == 255) {
                out[x] = a == 0 ? 0u : p;
                continue;
            }
            auto channel = [&](int shift) {
                // Adding half of alpha rounds to nearest: a stored 64 at alpha 128 gives (16320 +
                // 64) / 128 = 128. The cap keeps a channel from spilling into its neighbour.
                return std::min<std::uint32_t>(255, (((p >> shift) & 0xFF) * 255 + a / 2) / a);
            };
            out[x] = (a << 24) | (channel(16) << 16) | (channel(8) << 8) | channel(0);
        }
    }
}

}  // namespace

std::unique_ptr<SvgDocument> SvgDocument::Open(const std::filesystem::path& file) {
    GError* error = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_file(file.c_str(), &error);
    if (!handle) {
        Log::Errorf("[SDL] cannot read SVG {}: {}", file.string(),
                    error ? error->message : "unknown error");
        if (error) g_error_free(error);
        return nullptr;
    }
    // Must come before IntrinsicSize: lengths in physical units such as millimetres turn into
    // pixels by this value.
    rsvg_handle_set_dpi(handle, 96.0);
    return std::unique_ptr<SvgDocument>(
        new SvgDocument(handle, IntrinsicSize(handle), file.string()));
}

SvgDocument::~SvgDocument() {
    g_object_unref(handle_);
}

SurfacePtr SvgDocument::Rasterise(int width, int height) const {
    cairo_surface_t* canvas = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(canvas);
    // Each axis scales on its own: a 50 by 100 drawing asked for at 100 by 100 is stretched by 2
    // across and 1 down.
    cairo_scale(cr, width / size_.x, height / size_.y);
    const RsvgRectangle viewport{0, 0, size_.x, size_.y};
    GError* error = nullptr;
    const bool drawn = rsvg_handle_render_document(handle_, cr, &viewport, &error);
    cairo_destroy(cr);
    // Cairo must finish pending drawing before its pixels are read directly.
    cairo_surface_flush(canvas);
    SurfacePtr out;
    if (!drawn) {
        Log::Errorf("[SDL] cannot draw SVG {}: {}", name_,
                    error ? error->message : "unknown error");
        if (error) g_error_free(error);
    } else {
        out.reset(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
        if (out)
            CopyUnpremultiplied(cairo_image_surface_get_data(canvas),
                                cairo_image_surface_get_stride(canvas), *out);
    }
    // Only now, since the copy above reads memory that belongs to the canvas.
    cairo_surface_destroy(canvas);
    return out;
}

}  // namespace engine::sdl
