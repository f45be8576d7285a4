#pragma once
// The one ad-network adapter: starts the mediation SDK with the three ad units the
// ad manager chose, asks the header-bidding SDK for a bid before the first
// interstitial and before every banner, and requests, shows, hides and destroys
// ads. It owns neither the SDKs' drawing (the presenter behind the SDK) nor the
// pacing (the ad manager). Its companion ApplovinMaxAdEventListener takes the
// SDK's callbacks. Main thread only.
//
// Configure gives it its collaborators once; every operation before that (or with
// one missing) logs which one is missing and does nothing.

#include <functional>
#include <memory>
#include <string>

#include "ads/ApplovinMaxSettings.h"
#include "ads/IAdManagerHooks.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "platform/HeaderBiddingSdk.h"
#include "platform/MediationSdk.h"

namespace StandardModule {
class PlayerStat;
}

namespace Zolt::ApplovinMax {

class ApplovinMaxAdEventListener;

enum class AdStatus { NotRequested = 0, NoFill = 1, Requested = 2 };

const char* ToString(AdStatus status);

/// What the adapter works through.
struct AdNetworkServices {
    std::shared_ptr<platform::IMediationSdk> mediation;
    std::shared_ptr<platform::IHeaderBiddingSdk> headerBidding;
    /// Not owned; outlives the controller's use of it (the ad manager lives for the run).
    IAdManagerHooks* adManager = nullptr;
};

class ApplovinMaxController : public std::enable_shared_from_this<ApplovinMaxController> {
public:
    static constexpr const char* SMART_BANNER_SLOT_NAME = "SmartBanner";
    static constexpr const char* kAmazonResponseKey = "amazon_ad_response";
    static constexpr const char* kAmazonErrorKey = "amazon_ad_error";

    /// Created on first use (per engine::Application); finds or creates the listener.
    static ApplovinMaxController* Instance();
    /// The instance if one exists, without creating one.
    static ApplovinMaxController* ExistingInstance();

    /// The collaborators; a second call replaces them (tests). Call before Init.
    void Configure(AdNetworkServices services, ApplovinMaxSettings settings);

    void Init(const std::string& bannerUnit, const std::string& interstitialUnit,
              const std::string& rewardedUnit, platform::BannerPosition position,
              engine::Color backgroundColor, std::function<void()> completion);

    /// False unless the instance exists, the SDK is initialised and the unit is set.
    static bool IsInterstitialLoaded();
    static bool IsRewardedLoaded();

    void RequestBannerAd();
    void HideBanner(bool hide);
    void DestroyBannerAd();
    void LoadInterstitial();
    void ShowInterstitialAd();
    void LoadRewardedAd();
    /// `source` (may be null) is remembered as the ad's source for its analytics.
    void ShowRewardedAd(const StandardModule::PlayerStat* source);
    /// Forwarded by the ad manager; only checks that the SDK and the listener exist.
    void OnApplicationFocusChanged(bool focused);
    bool IsAttEnabled() const { return true; }

    bool IsSdkInitialized() const;
    AdStatus bannerStatus = AdStatus::NotRequested;
    AdStatus interstitialStatus = AdStatus::NotRequested;

    // State, readable by the listener and tests.
    std::string bannerAdUnitID, interstitialAdUnitID, rewardedAdUnitID;
    std::function<void()> onAdSDKInitialized;
    engine::Color bannerBGColor = engine::Color::Clear();
    platform::BannerPosition bannerPosition = platform::BannerPosition::BottomCenter;
    std::shared_ptr<platform::IBidRequest> bannerAdRequest, interstitialAdRequest;
    bool isFirstLoadInterstitial = true;
    bool isFirstLoadRewarded = true;

    ApplovinMaxAdEventListener* Listener() const;
    platform::IMediationSdk* Mediation() const { return services_.mediation.get(); }
    IAdManagerHooks* AdManager() const { return services_.adManager; }
    const ApplovinMaxSettings& Settings() const { return settings_; }

private:
    ApplovinMaxController() = default;
    void CreateAndShowBanner();
    void OnSdkInitializedEvent();
    void RequestInterstitialBidThenLoad();
    /// Logs the missing collaborator; true when all are there.
    /// The banner operations' shared checks (collaborators, SDK started, a banner unit),
    /// each failure logged.
    bool CanTouchBanner(const char* operation) const;
    bool HasCollaborators(const char* operation) const;

    AdNetworkServices services_;
    ApplovinMaxSettings settings_;
    bool initCalled_ = false;
    /// Found or created on first use, even from a const query.
    mutable engine::Handle<ApplovinMaxAdEventListener> listener_;
};

}  // namespace Zolt::ApplovinMax
