#pragma once
// A screen that can make room for a banner ad at its bottom edge: its
// content moves into a "screen_content" child above an "ad_placement" strip
// of the banner's height (plus a margin) in the placement colour. The ads
// code asks for the room when a banner shows and takes it back when the
// player has removed ads. Without that call the screen is left untouched.

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

class ScreenController : public engine::Component {
public:
    engine::Color bannerPlacementColor = engine::Color::Black();
    bool adjustTopSafeAreaOnIphoneX = false;
    bool adjustBottomSafeAreaOnIphoneX = false;
    /// The banner's height in screen pixels; 0 stands for kDefaultBannerSize.
    float bannerSize = 0;
    engine::Handle<engine::Node> adPlacement;
    engine::Handle<engine::Node> adBlocker;

    void Reflect(engine::FieldVisitor& v) override;

    /// Called when the screen first becomes live; nothing by default.
    virtual void Initialize() {}
    /// Splits the screen into its content and the banner strip (once).
    void SetupScreenToShowBannerAds();
    /// Gives the strip's room back to the content.
    void OnAdsRemoved();
    float BannerHeightInPixels() const;
    /// The strip's height in the canvas's reference units.
    float PlacementHeight() const;

    static constexpr float kDefaultBannerSize = 130;
    static constexpr float kMargin = 20;

protected:
    void Start() override { Initialize(); }

private:
    engine::Handle<engine::Node> content_;
};
