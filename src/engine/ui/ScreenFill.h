#pragma once
// Stretches its node over the whole screen, past the edges of the letterboxed
// canvas and of any safe area its parent keeps to: a background, or the layer
// that dims everything behind a popup. Its image is drawn over the letterbox
// bars, where everything else is clipped away. Re-fitted whenever the screen
// or the parent's rectangle changes. The parent must not be rotated.

#include "engine/scene/Component.h"

namespace engine {

class ScreenFill : public Component {
public:
    void Fit();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override { Fit(); }
};

}  // namespace engine
