/*
 * Converts points between screen pixels, top-left reference units and centred canvas units. Canvas
 * points pass through reference units, where scale and offset are applied, so both directions stay
 * inverses.
 */
#include "engine/ui/Camera.h"

#include <algorithm>

#include "engine/ui/Screen.h"

namespace engine {

float Camera::CanvasScale() {
    // The smaller ratio keeps the whole canvas visible: a 1080 x 2400 screen gives min(1, 1.25) =
    // 1.
    return std::min(static_cast<float>(Screen::width) / referenceResolution.x,
                    static_cast<float>(Screen::height) / referenceResolution.y);
}

Vector2 Camera::CanvasOffset() {
    const float s = CanvasScale();
    // Splits the leftover space evenly: 2400 - 1920 leaves 240 pixels above and below.
    return {(static_cast<float>(Screen::width) - referenceResolution.x * s) / 2,
            (static_cast<float>(Screen::height) - referenceResolution.y * s) / 2};
}

Vector2 Camera::ScreenToCanvasPoint(Vector2 screen) {
    const Vector2 ref = ScreenToReferencePoint(screen);
    return {ref.x - referenceResolution.x / 2, referenceResolution.y / 2 - ref.y};
}

Vector2 Camera::CanvasToScreenPoint(Vector2 canvas) {
    return ReferenceToScreenPoint(
        {canvas.x + referenceResolution.x / 2, referenceResolution.y / 2 - canvas.y});
}

Vector2 Camera::ReferenceToScreenPoint(Vector2 reference) {
    const float s = CanvasScale();
    return CanvasOffset() + reference * s;
}

Vector2 Camera::ScreenToReferencePoint(Vector2 screen) {
    const float s = CanvasScale();
    return (screen - CanvasOffset()) / s;
}

}  // namespace engine
