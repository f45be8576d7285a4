#pragma once
// Moves a panel's edges to configured offsets when the display has a top
// inset (a notch over the canvas); on a display without one the scene's
// layout stays as it is.

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

class CanvasSafeAreaHandler : public engine::Component {
public:
    /// The rectangle's lower-left and upper-right corners relative to its anchors.
    engine::Vector2 offsetMin{}, offsetMax{};

    void Reflect(engine::FieldVisitor& v) override;

    /// True when the safe area leaves out a strip at the top of the canvas.
    static bool HasTopInset();

protected:
    void Awake() override;
};
