/*
 * Fits a panel to the display's safe area by turning that rectangle into anchor fractions of the
 * canvas. FixIPhoneX remembers the last area and does nothing while it is unchanged, so it can be
 * called repeatedly.
 */
#include "ui/FitToSafeArea.h"

#include <algorithm>

#include "engine/scene/Node.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Screen.h"

namespace {

bool Same(const engine::Rect& a, const engine::Rect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

}  // namespace

// Returns the lower-left and upper-right anchors. On a 1080 x 1920 canvas, an area starting 96
// units below the top gives an upper anchor of 1 - 96 / 1920 = 0.95.
std::pair<engine::Vector2, engine::Vector2> FitToSafeArea::AnchorsOf(const engine::Rect& area) {
    using engine::Camera;
    const engine::Vector2 ref = Camera::referenceResolution;
    // Reference units from the canvas's top-left, y down; the letterbox bars lie outside.
    engine::Vector2 topLeft = Camera::ScreenToReferencePoint({area.xMin(), area.yMin()});
    engine::Vector2 bottomRight = Camera::ScreenToReferencePoint({area.xMax(), area.yMax()});
    topLeft = {std::clamp(topLeft.x, 0.0f, ref.x), std::clamp(topLeft.y, 0.0f, ref.y)};
    // Using the top-left corner as lower bound keeps the rectangle from turning inside out.
    bottomRight = {std::clamp(bottomRight.x, topLeft.x, ref.x),
                   std::clamp(bottomRight.y, topLeft.y, ref.y)};
    // Anchors count upwards from the bottom, so y is flipped and the bottom edge supplies the
    // minimum.
    return {{topLeft.x / ref.x, 1 - bottomRight.y / ref.y},
            {bottomRight.x / ref.x, 1 - topLeft.y / ref.y}};
}

void FitToSafeArea::FixIPhoneX() {
    const engine::Rect area = engine::Screen::safeArea;
    if (Same(area, LastSafeArea)) return;
    LastSafeArea = area;
    const auto [min, max] = AnchorsOf(area);
    GetTransform().SetAnchors(min, max);
}
