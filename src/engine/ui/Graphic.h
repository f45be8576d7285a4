#pragma once
// Base of drawable components: a tint colour whose alpha the renderer
// multiplies with the CanvasGroup alphas above it.

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {

class Graphic : public Component {
public:
    Color color = Color::White();
    /// Drawn past the canvas's edges, over the letterbox bars, instead of clipped to the
    /// canvas (set by ScreenFill; not content).
    bool overScreen = false;

    void SetAlpha(float a) { color.a = a; }
    void Reflect(FieldVisitor& v) override { v.Field("color", color); }
};

}  // namespace engine
