#pragma once
// Where a surface with straight alpha shows anything, and where it hides what
// lies below: a few rectangles, built from square tiles, that hold every pixel
// that is not fully transparent, split into those that need blending and
// those that are wholly opaque. A frame or a panel with a clear middle is then
// blended only where it shows, and a backdrop with rounded corners is copied
// plainly inside them; blending a clear pixel changes nothing and an opaque
// one replaces what is below, so the picture is the same.

#include <cstdint>
#include <vector>

namespace engine::sdl {

class VisibleParts {
public:
    /// Side of the square tiles the surface is looked at in, pixels.
    static constexpr int kTile = 32;

    /// Left, top, width, height in the surface's pixels.
    struct Part {
        int x = 0, y = 0, w = 0, h = 0;
        bool operator==(const Part&) const = default;
    };
    struct Split {
        /// Tiles that show but have pixels that are not fully opaque.
        std::vector<Part> blended;
        /// Tiles whose every pixel is fully opaque.
        std::vector<Part> opaque;
    };
    /// 32-bit pixels, rows `pitch` bytes apart, alpha where `alphaMask` is.
    struct Pixels {
        const void* data = nullptr;
        int width = 0, height = 0, pitch = 0;
        std::uint32_t alphaMask = 0;
    };

    /// The parts of the pixels: runs of tiles of one kind along each row of
    /// tiles, rows with the same runs joined. Nothing when nothing shows; the
    /// whole as one blended part when there is no alpha or too little is clear
    /// or opaque to be worth the extra copies.
    static Split Of(const Pixels& pixels);
};

}  // namespace engine::sdl
