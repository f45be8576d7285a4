#pragma once
// Draws the ads the desktop mediation SDK hands over, as a phone SDK would draw them itself:
// a full-screen panel with the creative and, after a short delay, a close button (the back
// key closes it too, once the button shows), and a banner strip at the bottom of the screen
// over the banner's background colour, in the room the screens make for it. While a
// full-screen ad shows, the game and its time stand still; one never appears while a piece
// is held or a clear still plays: it waits for the board to be idle.

#include <optional>
#include <string>

#include "engine/scene/Component.h"
#include "platform/AdPresenter.h"

namespace engine {
class Image;
class Node;
}  // namespace engine

class AdScreen : public engine::Component, public platform::IAdPresenter {
public:
    /// The full-screen panel (a child, shown on the screen stack while an ad shows).
    engine::Handle<engine::Node> panel;
    engine::Handle<engine::Image> creativeImage;
    engine::Handle<engine::Node> closeButton;
    engine::Handle<engine::Node> bannerStrip;
    engine::Handle<engine::Image> bannerImage;
    /// Seconds (engine time, unscaled) before the close button appears.
    float closeButtonDelay = 3.0f;

    void Reflect(engine::FieldVisitor& v) override;

    /// The presenter of the main scene, if it is loaded.
    static AdScreen* Current();

    void ShowFullScreenAd(const platform::AdCreative& creative, bool rewarded,
                          platform::FullScreenAdCallbacks callbacks) override;
    void ShowBanner(const std::string& adUnitId, const platform::AdCreative& creative,
                    platform::BannerPosition position, engine::Color background,
                    platform::BannerCallbacks callbacks) override;
    void SetBannerHidden(const std::string& adUnitId, bool hidden) override;
    void DestroyBanner(const std::string& adUnitId) override;

    bool IsShowing() const { return showing_.has_value(); }
    bool IsWaiting() const { return pending_.has_value(); }
    bool CloseButtonShown() const;

    // Buttons and keys.
    void OnCloseButtonPressed();
    void OnCreativeClicked();
    void OnBannerClicked();
    /// The back key: closes the ad once its close button shows; before, it does nothing.
    void OnBackPressed();

    /// No piece in the player's hand and no clear still playing.
    static bool BoardIdle();

protected:
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

private:
    struct FullScreen {
        platform::AdCreative creative;
        bool rewarded = false;
        platform::FullScreenAdCallbacks callbacks;
        double shownAt = 0;
    };
    struct Banner {
        std::string adUnitId;
        platform::BannerCallbacks callbacks;
        bool hidden = false;
    };
    void Present();
    void Close();
    void HoldGame(bool hold);
    /// The creative as a sprite path: its file, or its bytes written to the cache folder.
    static std::string SpritePathOf(const platform::AdCreative& creative);

    std::optional<FullScreen> pending_, showing_;
    std::optional<Banner> banner_;
};
