#pragma once
// Turns the host's mouse and touch reports into the engine's pointer events
// in screen (drawable) pixels. The mouse is pointer 0 and every motion is a
// move, pressed or not, so hovering works; each finger is pointer 1 + the
// lowest index free when it touched down, so ids stay small and are reused.

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/input/InputEvent.h"

namespace engine::sdl {

class PointerTranslator {
public:
    enum class Phase { Down, Move, Up };

    /// Drawable pixels per window coordinate (2 on a high-DPI display).
    void SetPixelDensity(float density) { density_ = density; }
    float PixelDensity() const { return density_; }

    InputEvent Mouse(Phase phase, Vector2 windowPosition) const;
    /// `normalized` is 0..1 across the window, `drawableSize` in pixels. Empty
    /// for a move or release of a finger that was never seen going down.
    std::optional<InputEvent> Finger(Phase phase, std::int64_t fingerId, Vector2 normalized,
                                     Vector2 drawableSize);

private:
    std::optional<int> SlotOf(std::int64_t fingerId) const;
    int TakeSlot(std::int64_t fingerId);

    float density_ = 1.0f;
    std::vector<std::optional<std::int64_t>> slots_;
};

}  // namespace engine::sdl
