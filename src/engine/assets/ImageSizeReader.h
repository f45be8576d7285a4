#pragma once
// Native size of a sprite file: an SVG's width/height attributes (else its
// viewBox) or a PNG's header. A size that is not a plain number of pixels
// within kMaxSide is refused with a log line naming the file and left 0
// (unknown): the renderer then sizes the sprite from its rectangle.

#include <string_view>

namespace engine {

struct ImageSize {
    int width = 0;
    int height = 0;
};

class ImageSizeReader {
public:
    /// Larger than any sprite we draw; a texture of this side still fits in memory.
    static constexpr int kMaxSide = 8192;

    static ImageSize FromSvg(std::string_view text, std::string_view path);
    static ImageSize FromPng(std::string_view bytes, std::string_view path);
};

}  // namespace engine
