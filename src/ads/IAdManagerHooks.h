#pragma once
// What the ad-network adapter asks of and tells the ad manager. The adapter sits
// below the manager, so it reaches it only through this interface; the manager
// implements it and hands itself to ApplovinMaxController::Init's owner.
// Every call is made on the main thread.

namespace Zolt::ApplovinMax {

class IAdManagerHooks {
public:
    virtual ~IAdManagerHooks() = default;

    /// Whether the player is eligible for ads now (pacing aside).
    virtual bool CanShowAds() = 0;
    /// Whether ads are switched off for this player (bought off, or excluded).
    virtual bool AreAdsRemoved() = 0;

    virtual void loadAvailableInterstitials() = 0;
    virtual void loadAvailableRewardedVideos() = 0;

    virtual void OnBannerLoaded() = 0;
    virtual void OnInterstitialLoaded() = 0;
    virtual void OnInterstitialShown() = 0;
    virtual void OnInterstitialFailedToShow() = 0;
    virtual void OnInterstitialDismissed() = 0;
    virtual void OnRewardedVideoLoaded() = 0;
    virtual void OnRewardedAdFailedToDisplay() = 0;
    virtual void OnRewardedVideoReceivedReward() = 0;
    virtual void OnRewardedVideoDismissed() = 0;
};

}  // namespace Zolt::ApplovinMax
