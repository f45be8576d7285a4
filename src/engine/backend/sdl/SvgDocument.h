#pragma once
// A parsed SVG file that can be rasterised at any pixel size (librsvg and
// cairo). The drawing is stretched to the size asked for, as an image is
// stretched over its rectangle.

#include <filesystem>
#include <memory>

#include <librsvg/rsvg.h>

#include "engine/backend/sdl/SdlHandles.h"
#include "engine/core/Math.h"

namespace engine::sdl {

class SvgDocument {
public:
    /// Null when the file cannot be read or parsed (logged).
    static std::unique_ptr<SvgDocument> Open(const std::filesystem::path& file);
    ~SvgDocument();
    SvgDocument(const SvgDocument&) = delete;
    SvgDocument& operator=(const SvgDocument&) = delete;

    /// The document's own size in pixels (from width/height, else the viewBox).
    Vector2 Size() const { return size_; }
    /// An ARGB surface of width x height pixels with straight alpha; null on failure (logged).
    SurfacePtr Rasterise(int width, int height) const;

private:
    SvgDocument(RsvgHandle* handle, Vector2 size, std::string name)
        : handle_(handle), size_(size), name_(std::move(name)) {}

    RsvgHandle* handle_;
    Vector2 size_;
    std::string name_;
};

}  // namespace engine::sdl
