#pragma once
// One thing to draw as the draw list hands it to a backend: where (the four
// world-space corners of the node's rectangle) and what (an image or a text
// label). Strings are views into the components, so a backend consumes the
// commands in the frame they were built, before the scene changes.

#include <array>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine {

class Node;

struct ImageDraw {
    /// Content path of the sprite; empty for a plain colour quad.
    std::string_view sprite;
    /// The sprite's native size; zero when unknown.
    Vector2 nativeSize{};
    float fillAmount = 1.0f;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    bool preserveAspect = false;
};

struct TextDraw {
    std::string_view text;
    std::string_view font;
    /// Reference units (the canvas's), the node's world scale applied.
    float fontSize = 0;
    float minSize = 0;
    /// The rectangle's size in the same units as fontSize; text is laid out in it.
    Vector2 layoutSize{};
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool wrap = true;
    bool bold = false;
    bool bestFit = false;
    float lineSpacing = 1.0f;
};

struct DrawCommand {
    enum class Kind { Image, Text };

    Kind kind = Kind::Image;
    /// World space: bottom-left, bottom-right, top-right, top-left of the node's rectangle.
    std::array<Vector2, 4> corners{};
    /// The graphic's colour, its alpha multiplied by every enabled CanvasGroup above.
    Color color{};
    /// Only for the frame in which the list was built.
    const Node* node = nullptr;
    /// Drawn past the canvas's edges (see Graphic::overScreen); else clipped to the canvas.
    bool overScreen = false;
    ImageDraw image;
    TextDraw text;
};

}  // namespace engine
