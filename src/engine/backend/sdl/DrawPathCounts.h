#pragma once
// How many commands of a frame took each drawing path of CommandRenderer.

namespace engine::sdl {

struct DrawPathCounts {
    /// Solid upright rectangles filled as spans.
    int fills = 0;
    /// Upright sprites and labels copied as (scaled) blits.
    int copies = 0;
    /// Rotated, mirrored or partly filled graphics drawn as triangles.
    int geometry = 0;
    bool operator==(const DrawPathCounts&) const = default;
};

}  // namespace engine::sdl
