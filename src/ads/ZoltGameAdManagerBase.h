#pragma once
// The ad policy: decides when banners, interstitials and rewarded ads may be requested and
// shown (eligibility by install source, days and finished games), paces interstitials on the
// device clock, and forwards to the network adapter. It owns no drawing (the presenter behind
// the SDK) and no network (the adapter). ZoltGameAdManager<T> makes a game's manager of it;
// the game supplies its ad units. Main thread only.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/ApplovinMaxController.h"
#include "ads/IAdManagerHooks.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/reflect/EnumNames.h"
#include "engine/scene/Component.h"
#include "platform/DateTime.h"

namespace StandardModule {

class PlayerStat;
class ZoltGameManagerBase;

enum class AdNetworkType { ApplovinMax = 0, Admob = 1, IronSource = 2 };
enum class BannerAdPosition { Top = 0, Bottom = 1, Center = 2 };

}  // namespace StandardModule

ENGINE_ENUM_NAMES(StandardModule::BannerAdPosition, {StandardModule::BannerAdPosition::Top, "Top"},
                  {StandardModule::BannerAdPosition::Bottom, "Bottom"},
                  {StandardModule::BannerAdPosition::Center, "Center"});

namespace StandardModule {

class ZoltGameAdManagerBase : public engine::Component, public Zolt::ApplovinMax::IAdManagerHooks {
public:
    using UnitMap = std::map<std::string, std::vector<std::string>>;
    using Callback = std::function<void()>;

    static constexpr const char* PREF_SM_WINCOUNT = "winCount-StandardModulesAdManager";
    static constexpr const char* PREF_SM_FIRSTDAY = "firstDay-StandardModulesAdManager";
    static constexpr const char* PREF_SM_NEWADLOGIC = "2024AdLogic-StandardModulesAdManager";
    static constexpr const char* PREF_FIRST_SESSION = "firstSession";
    static constexpr const char* kApplovinNetwork = "Applovin";
    static constexpr const char* kLevelCompleteEvent = "Level Complete";

    platform::DateTime showLastInterstitialTime{};
    bool _bannerShouldBeVisible = true;
    bool _bannerLoaded = false;
    bool isAdSDKInitialized = false;
    BannerAdPosition bannerAdPosition = BannerAdPosition::Bottom;
    engine::Color bannerBGColor{0, 0, 0, 0};
    UnitMap _bannerDict, _interstitialDict, _rewardedDict, _appOpenDict;
    std::string applovinSdkKey;
    /// The header-bidding SDK's application key and slots (settings).
    std::string amazonAppKey, amazonBannerSlotId, amazonTabletBannerSlotId,
        amazonInterstitialSlotId;
    Callback onAdSDKInitialized;
    int _startDelay = 4;
    bool _firstSession = false;

    Callback OnBannerLoadedCallback, OnBannerDestroyedCallback, OnInterstitialLoadedCallback,
        OnInterstitialFailedToShowCallback, OnInterstitialDismissedCallback,
        OnInterstitialShownCallback, OnRewardedVideoLoadedCallback,
        OnRewardedAdFailedToDisplayCallback, OnRewardedVideoRewardGivenCallback,
        OnRewardedVideoDismissedCallback;

    /// Raised whenever the banner should show or hide (true: shown): the screens make or
    /// give back their banner room.
    static inline engine::Event<bool> OnBannerVisibilityChangedEvent;

    /// What the adapter is built with; the program installs the desktop SDKs. Without one the
    /// manager starts no network and says so.
    static inline std::function<Zolt::ApplovinMax::AdNetworkServices(ZoltGameAdManagerBase&)>
        NetworkFactory;
    /// The device clock the pacing reads (tests install a stepped one).
    static inline std::function<platform::DateTime()> DeviceNow;
    /// The manager the start-up wakes, if one exists.
    static ZoltGameAdManagerBase* Current();

    /// The first banner/interstitial request has been made in this process.
    static bool AdUnitsRequested();

    void Reflect(engine::FieldVisitor& v) override;

    // The policy.
    bool CanShowAds() override;
    bool AreAdsRemoved() override;
    bool IsFirstSession();
    /// Whether the consent service lets ads be requested: an answer that allows storing on
    /// the device where one is needed.
    static bool ConsentAllowsAds();
    std::string GetShowAdsDebug();
    void WakeUp(Callback callback);
    void StartAdSdk();
    void TryRequestAdUnits();
    void RequestInterstitialAndBannerAds() { TryRequestAdUnits(); }
    void showLoadedInterstitials(int gameState);
    void loadAvailableInterstitials() override;
    void loadAvailableRewardedVideos() override;
    void showLoadedRewarded(int coins, const PlayerStat* source);
    void HideBanner(bool hide);
    void DestroyBanner();
    void loadAvailableAppOpenAd();
    void showLoadedAppOpenAd() {}
    bool IsInterstitialLoaded() const;
    bool IsRewardedLoaded() const;
    bool BannerVisible() const { return _bannerShouldBeVisible && _bannerLoaded; }
    int GetBannerHeightInPixels() const { return 0; }
    /// Seconds the next interstitial still has to wait (0 when it may show).
    double SecondsUntilNextInterstitial() const;

    // The adapter's callbacks.
    void OnBannerLoaded() override;
    void OnBannerDestroyed();
    void OnInterstitialLoaded() override;
    void OnInterstitialShown() override;
    void OnInterstitialFailedToShow() override;
    void OnInterstitialDismissed() override;
    void OnRewardedVideoLoaded() override;
    void OnRewardedAdFailedToDisplay() override;
    void OnRewardedVideoReceivedReward() override;
    void OnRewardedVideoDismissed() override;
    void OnAdSDKInitialized();

    /// Counts a finished game from a player-stat event (every event passes through here).
    void OnPlayerStatSent(const PlayerStat& stat);

protected:
    void Awake() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool focused) override;

    /// The adapter, once the network started.
    Zolt::ApplovinMax::ApplovinMaxController* Adapter() const;
    AdNetworkType Network() const;

private:
    static platform::DateTime Now();
    static std::string FirstUnit(const UnitMap& units);
    int WholeDaysSinceFirstDay();
    void AfterFullScreenClosed();
    platform::BannerPosition AdapterPosition() const;

    bool networkStarted_ = false;
    engine::Event<const PlayerStat&>::Subscription statsSubscription_;
};

}  // namespace StandardModule
