#pragma once
// Where a surface with straight alpha shows anything: a few rectangles that
// together hold every pixel that is not fully transparent. A frame or a panel
// with a clear middle is then blended only where it shows; blending a fully
// transparent pixel changes nothing, so the picture is the same.

#include <vector>

#include <SDL.h>

namespace engine::sdl {

class VisibleParts {
public:
    /// Side of the square tiles the surface is looked at in, pixels.
    static constexpr int kTile = 32;

    /// The parts of a 32-bit surface with alpha (in its own pixels), built from
    /// whole tiles: runs of showing tiles along each row of tiles, rows with the
    /// same runs joined. Empty when nothing shows; the whole surface when too
    /// little is clear to be worth the extra copies.
    static std::vector<SDL_Rect> Of(const SDL_Surface& surface);
};

}  // namespace engine::sdl
