#pragma once
// The output surface as the game sees it: its size in pixels, pixel density,
// safe area, orientation and sleep settings. Set by the backend.

#include <algorithm>

#include "engine/core/Math.h"

namespace engine {

enum class ScreenOrientation {
    Portrait,
    PortraitUpsideDown,
    LandscapeLeft,
    LandscapeRight,
    AutoRotation
};

/// Values of Screen::sleepTimeout.
namespace SleepTimeout {
constexpr int NeverSleep = -1;
constexpr int SystemSetting = -2;
}  // namespace SleepTimeout

/// Pixels kept clear at each edge of the screen.
struct ScreenInsets {
    float left = 0, top = 0, right = 0, bottom = 0;
};

struct Screen {
    static inline int width = 1080;
    static inline int height = 1920;
    /// Physical pixels per logical pixel (2 on a high-DPI display).
    static inline float pixelDensity = 1.0f;
    static inline float dpi = 160.0f;
    /// Part of the screen not covered by notches or rounded corners, pixels,
    /// origin top-left.
    static inline Rect safeArea{0, 0, 1080, 1920};
    /// The insets SetSize leaves out of the safe area: a phone port's notch,
    /// or the desktop's stand-in for one (set from the command line).
    static inline ScreenInsets safeAreaInsets;
    static inline ScreenOrientation orientation = ScreenOrientation::Portrait;
    static inline int sleepTimeout = SleepTimeout::SystemSetting;

    static void SetSize(int w, int h) {
        width = w;
        height = h;
        const ScreenInsets& in = safeAreaInsets;
        safeArea = {in.left, in.top, std::max(0.0f, static_cast<float>(w) - in.left - in.right),
                    std::max(0.0f, static_cast<float>(h) - in.top - in.bottom)};
    }
};

}  // namespace engine
