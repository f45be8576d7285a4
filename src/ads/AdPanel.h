#pragma once
// Keeps a panel clear of the banner: when it starts, its node moves up by the height a
// banner takes on this screen (by density and screen height).

#include "engine/scene/Component.h"

namespace StandardModule {

class AdPanel : public engine::Component {
public:
    /// The banner's height in pixels for a screen of `dpi` and `screenHeight` pixels.
    static int GetBannerHeight(float dpi, int screenHeight);
    /// The same for the current screen.
    static int GetBannerHeight();

protected:
    void Start() override;
};

}  // namespace StandardModule
