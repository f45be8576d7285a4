#pragma once
// The triangles that cover the visible part of an image: its rectangle, kept
// at the sprite's aspect when asked, cut down to its fill amount (a
// horizontal or vertical bar, or a clockwise sweep around the centre).
// Positions stay in the space of the corners given (world or screen).

#include <array>
#include <vector>

#include "engine/render/DrawCommand.h"

namespace engine {

struct MeshVertex {
    Vector2 position;
    /// Texture coordinates, (0, 0) at the sprite's top-left.
    Vector2 uv;
};

class ImageMesh {
public:
    /// Appends triangles (three vertices each) to `out`; `corners` are
    /// bottom-left, bottom-right, top-right, top-left.
    static void Build(const std::array<Vector2, 4>& corners, const ImageDraw& image,
                      std::vector<MeshVertex>& out);

    /// The corners of the rectangle's centred part that has the sprite's aspect.
    static std::array<Vector2, 4> FitAspect(const std::array<Vector2, 4>& corners,
                                            Vector2 nativeSize);
};

}  // namespace engine
