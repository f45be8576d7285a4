/*
 * Shrinks a window size by one common factor so that it fits the usable area less the title bar,
 * and never enlarges it.
 */
#include "engine/backend/sdl/WindowFit.h"

#include <algorithm>
#include <cmath>

namespace engine::sdl {

WindowSize FitWindowToUsableArea(WindowSize requested, WindowSize usable) {
    if (requested.width <= 0 || requested.height <= 0) return requested;
    if (usable.width <= 0 || usable.height <= kTitleBarAllowance) return requested;
    const double roomW = usable.width;
    const double roomH = usable.height - kTitleBarAllowance;
    // For 1080x1920 in 1920x1040 the height decides: 992 / 1920 gives 558x992.
    const double scale = std::min({1.0, roomW / requested.width, roomH / requested.height});
    if (scale >= 1.0) return requested;
    const auto scaled = [scale](int side, double room) {
        // The lower bound keeps a very thin side from rounding to zero.
        return std::clamp(static_cast<int>(std::lround(side * scale)), 1, static_cast<int>(room));
    };
    return {scaled(requested.width, roomW), scaled(requested.height, roomH)};
}

}  // namespace engine::sdl
