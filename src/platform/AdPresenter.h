#pragma once
// How the desktop mediation SDK shows what a phone SDK would draw itself: the
// game's scene implements this (a full-screen panel, a banner strip). The SDK
// owns the ad's bytes and tracking; the presenter owns only the drawing and
// tells back what the player did. Every call and callback is on the main thread.

#include <functional>
#include <string>

#include "engine/core/Math.h"

namespace platform {

/// Where a banner sits on the screen.
enum class BannerPosition {
    TopLeft,
    TopCenter,
    TopRight,
    Centered,
    CenterLeft,
    CenterRight,
    BottomLeft,
    BottomCenter,
    BottomRight
};

const char* ToString(BannerPosition position);

/// One creative to draw: the image as its encoded bytes (PNG, JPEG...) and, when it
/// came from a file, that file's path; its size in pixels as the ad declared it.
struct AdCreative {
    std::string imageBytes;
    std::string imagePath;
    std::string mimeType;
    int width = 0;
    int height = 0;
    /// Where a click on the creative leads (empty: nowhere).
    std::string clickThroughUrl;
};

struct FullScreenAdCallbacks {
    /// The creative is on screen.
    std::function<void()> onShown;
    /// The player clicked the creative (may come more than once).
    std::function<void()> onClicked;
    /// The ad was closed; `rewardEarned` only for a rewarded ad watched to its end.
    std::function<void(bool rewardEarned)> onClosed;
    /// It could not be shown at all (nothing else is called then).
    std::function<void(const std::string& reason)> onFailedToShow;
};

struct BannerCallbacks {
    std::function<void()> onClicked;
};

class IAdPresenter {
public:
    virtual ~IAdPresenter() = default;

    /// Shows an interstitial or rewarded ad over the game. Exactly one of onShown then
    /// onClosed, or onFailedToShow, follows (later, or at once).
    virtual void ShowFullScreenAd(const AdCreative& creative, bool rewarded,
                                  FullScreenAdCallbacks callbacks) = 0;

    /// Shows (or replaces) the banner of `adUnitId` at `position` over `background`.
    virtual void ShowBanner(const std::string& adUnitId, const AdCreative& creative,
                            BannerPosition position, engine::Color background,
                            BannerCallbacks callbacks) = 0;
    /// Hides or shows again a banner already given; unknown ids are ignored.
    virtual void SetBannerHidden(const std::string& adUnitId, bool hidden) = 0;
    virtual void DestroyBanner(const std::string& adUnitId) = 0;
};

}  // namespace platform
