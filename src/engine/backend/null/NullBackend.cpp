/*
 * Sets a fixed screen on construction and feeds the loop host events prepared beforehand.
 */
#include "engine/backend/null/NullBackend.h"

#include "engine/ui/Camera.h"
#include "engine/ui/Screen.h"

namespace engine {

NullBackend::NullBackend() {
    Screen::SetSize(static_cast<int>(Camera::referenceResolution.x),
                    static_cast<int>(Camera::referenceResolution.y));
    Screen::pixelDensity = 1.0f;
}

void NullBackend::PollEvents(HostEvents& out) {
    out = next;
    // Without this reset the same events would be reported again at each later poll.
    next = HostEvents{};
}

}  // namespace engine
