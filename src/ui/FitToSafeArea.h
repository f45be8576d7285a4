#pragma once
// Keeps a full-canvas panel inside the display's safe area (clear of a notch
// or rounded corners): its anchors follow the part of the safe area that
// lies on the canvas, re-fitted whenever the safe area changes. The panel's
// parent must be the canvas root; its own offsets are left as the scene
// gives them (zero for a stretched panel).

#include <utility>
#include "engine/core/Math.h"

#include "engine/scene/Component.h"

class FitToSafeArea : public engine::Component {
public:
    /// The safe area last fitted to, screen pixels; all zero before the first fit.
    engine::Rect LastSafeArea{};

    void FixIPhoneX();

    /// Anchors (min, max) on the canvas of a safe area in screen pixels.
    static std::pair<engine::Vector2, engine::Vector2> AnchorsOf(const engine::Rect& safeArea);

protected:
    void Start() override { FixIPhoneX(); }
    void Update() override { FixIPhoneX(); }
};
