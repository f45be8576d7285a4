/*
 * Lifts the panel once at start by the banner's height, divided by the canvas scale to turn pixels
 * into canvas units.
 */
#include "ads/AdPanel.h"

#include <cmath>

#include "engine/scene/Node.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Screen.h"

namespace StandardModule {

int AdPanel::GetBannerHeight(float dpi, int screenHeight) {
    // Density buckets of 160 dpi, a half rounded to the even bucket.
    const int d = static_cast<int>(std::nearbyint(dpi / 160.0f));
    // At 480 dpi d is 3: a screen 2400 pixels high gives 270, 1920 gives 150, and 1200 or less
    // gives 96.
    if (d * 400 < screenHeight) return d * 720 < screenHeight ? d * 90 : d * 50;
    return d * 32;
}

int AdPanel::GetBannerHeight() {
    return GetBannerHeight(engine::Screen::dpi, engine::Screen::height);
}

void AdPanel::Start() {
    engine::RectTransform& t = GetNode()->transform;
    const engine::Vector2 pos = t.AnchoredPosition();
    const float scale = engine::Camera::CanvasScale();
    t.SetAnchoredPosition({pos.x, pos.y + static_cast<float>(GetBannerHeight()) / scale});
}

}  // namespace StandardModule
