/*
 * Decides when ads may be requested and shown, and passes the allowed calls to
 * ApplovinMaxController. WakeUp starts the network if consent allows it, and OnAdSDKInitialized
 * marks it ready. TryRequestAdUnits then makes the first banner and interstitial request once the
 * player is eligible. Calls to the controller go through Adapter, which gives null until the
 * network has started, and its answers come back through the On... hooks, which update state and
 * run the game's callbacks. Eligibility rests on stored preferences, while pacing rests on
 * showLastInterstitialTime.
 */
#include "ads/ZoltGameAdManagerBase.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <limits>
#include <set>

#include "analytics/CMPDataAccess.h"
#include "analytics/PlayerStat.h"
#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/time/Time.h"
#include "persistence/FrameworkPrefKeys.h"
#include "persistence/ZoltPrefs.h"
#include "platform/ConsentInformation.h"
#include "platform/DeviceClock.h"
#include "startup/ZoltGameManagerBase.h"

namespace StandardModule {
namespace {

using Zolt::ApplovinMax::ApplovinMaxController;

// Returns a reference to the pointer, so Awake and OnDestroy can set and clear it through the same
// function that Current reads.
ZoltGameAdManagerBase*& Running() {
    static ZoltGameAdManagerBase* manager = nullptr;
    return manager;
}

/// Per process, as the adapter's units are: a new application (tests make many) starts over.
bool& RequestedFlag() {
    static bool requested = false;
    static std::uint64_t generation = 0;
    // The reset happens on access, so the first call under a new application already sees false.
    if (generation != engine::Application::Generation()) {
        generation = engine::Application::Generation();
        requested = false;
    }
    return requested;
}

// The search ignores case, so "Failed" and "LEVEL_FAIL" both match. A missing value counts as no
// failure.
bool ContainsFail(const std::optional<std::string>& value) {
    if (!value) return false;
    std::string lower = *value;
    // The character goes through unsigned char because tolower is undefined for negative values,
    // which non-ASCII bytes can have as plain char.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower.find("fail") != std::string::npos;
}

// Compares stages by number, so LoadingStage must keep its values in loading order.
bool ReachedRemoteConfig(const ZoltGameManagerBase& manager) {
    return static_cast<int>(manager.GetLoadingStage()) >=
           static_cast<int>(LoadingStage::ConnectionCheck);
}

}  // namespace

ZoltGameAdManagerBase* ZoltGameAdManagerBase::Current() {
    return Running();
}

bool ZoltGameAdManagerBase::AdUnitsRequested() {
    return RequestedFlag();
}

// DeviceNow, when set, replaces the device clock for both the pacing and the day count.
platform::DateTime ZoltGameAdManagerBase::Now() {
    if (DeviceNow) return DeviceNow();
    return platform::DeviceClock::Current()->UtcNow();
}

void ZoltGameAdManagerBase::Reflect(engine::FieldVisitor& v) {
    v.Field("bannerAdPosition", bannerAdPosition);
    v.Field("bannerBGColor", bannerBGColor);
    v.Field("applovinSdkKey", applovinSdkKey);
    v.Field("amazonAppKey", amazonAppKey);
    v.Field("amazonBannerSlotId", amazonBannerSlotId);
    v.Field("amazonTabletBannerSlotId", amazonTabletBannerSlotId);
    v.Field("amazonInterstitialSlotId", amazonInterstitialSlotId);
    v.Field("_bannerShouldBeVisible", _bannerShouldBeVisible);
    v.Field("_bannerLoaded", _bannerLoaded);
    v.Field("isAdSDKInitialized", isAdSDKInitialized);
}

void ZoltGameAdManagerBase::Awake() {
    Running() = this;
    // The wait also applies before the first interstitial: with a pace of 14 seconds, one asked
    // for 5 seconds after waking must wait 9 more.
    showLastInterstitialTime = Now();
    statsSubscription_ = PlayerStat::OnPlayerStatSentEvent.Subscribe(
        [this](const PlayerStat& stat) { OnPlayerStatSent(stat); });
}

void ZoltGameAdManagerBase::OnDestroy() {
    // The handler holds a bare this, so the subscription must end before the object does.
    statsSubscription_.Reset();
    // Cleared only if it still points here, so a manager that woke later stays current.
    if (Running() == this) Running() = nullptr;
}

void ZoltGameAdManagerBase::OnApplicationFocus(bool focused) {
    if (ApplovinMaxController* adapter = Adapter()) adapter->OnApplicationFocusChanged(focused);
}

AdNetworkType ZoltGameAdManagerBase::Network() const {
    const ZoltGameManagerBase* manager = ZoltGameManagerBase::Current();
    return manager ? static_cast<AdNetworkType>(manager->adNetwork) : AdNetworkType::ApplovinMax;
}

// Callers must test the result: it is null until StartAdSdk has configured the controller, and
// whenever the game uses another network.
ApplovinMaxController* ZoltGameAdManagerBase::Adapter() const {
    if (!networkStarted_ || Network() != AdNetworkType::ApplovinMax) return nullptr;
    return ApplovinMaxController::ExistingInstance();
}

// ---- eligibility ----

bool ZoltGameAdManagerBase::CanShowAds() {
    ZoltGameManagerBase* manager = ZoltGameManagerBase::Current();
    // Before this stage remote config counts as not fetched, and the answer is no for everyone.
    if (!manager || !ReachedRemoteConfig(*manager)) return false;
    const bool organic =
        ZoltPrefs::GetBool(FrameworkPrefKeys::OrganicUser, FrameworkPrefKeys::OrganicUserDefault);
    // Players who did not come organically skip the waiting period, unless the game manager delays
    // ads for them too.
    if (!organic && !manager->DelayAdsForNonOrganics) return true;
    // IsFirstSession sets this preference during a first session. Where it is not set, the day and
    // win limits do not apply.
    if (!ZoltPrefs::GetBool(PREF_SM_NEWADLOGIC, false)) return true;
    // Either limit is enough. With XDaysAdStart 2 and XGamesAdStart 5, a player with 5 wins passes
    // on day 0, and one with no wins passes on day 2.
    return WholeDaysSinceFirstDay() >= manager->XDaysAdStart ||
           ZoltPrefs::GetInt(PREF_SM_WINCOUNT, 0) >= manager->XGamesAdStart;
}

bool ZoltGameAdManagerBase::ConsentAllowsAds() {
    const auto consent = platform::ConsentInformation::Current();
    // A missing consent object counts as no consent.
    if (!consent || !consent->CanRequestAds()) return false;
    // Where consent is needed, a refusal (no storage on the device) allows no ad request.
    return consent->GetPrivacyOptionsRequirementStatus() !=
               platform::PrivacyOptionsRequirementStatus::Required ||
           CMPDataAccess::PurposeConsented(1);
}

bool ZoltGameAdManagerBase::AreAdsRemoved() {
    const ZoltGameManagerBase* manager = ZoltGameManagerBase::Current();
    return manager && manager->IsDeviceExcludedFromAds();
}

// Counts full 24-hour spans and not calendar days, so 47 hours give 1. The first call stores the
// current time as the starting point and gives 0. A clock set back to before the stored date gives
// a negative count.
int ZoltGameAdManagerBase::WholeDaysSinceFirstDay() {
    const auto now = std::chrono::floor<std::chrono::seconds>(Now());
    const PrefDate first = ZoltPrefs::GetDate(PREF_SM_FIRSTDAY, now);
    if (!ZoltPrefs::HasKey(PREF_SM_FIRSTDAY)) ZoltPrefs::SetDate(PREF_SM_FIRSTDAY, first);
    return static_cast<int>(std::chrono::floor<std::chrono::days>(now - first).count());
}

// Explains a refusal in the logs by the gates CanShowAds uses, for example "[days 1/2], [games
// 3/5]". The text is empty when the day and win limits are not in use.
std::string ZoltGameAdManagerBase::GetShowAdsDebug() {
    ZoltGameManagerBase* manager = ZoltGameManagerBase::Current();
    if (!manager) return "[ZoltGameManager Not Initialized Yet.]";
    if (!ReachedRemoteConfig(*manager)) return "[Remote Config Not Fetched Yet.]";
    if (!ZoltPrefs::GetBool(PREF_SM_NEWADLOGIC, false)) return "";
    return fmt::format("[days {}/{}], [games {}/{}]", WholeDaysSinceFirstDay(),
                       manager->XDaysAdStart, ZoltPrefs::GetInt(PREF_SM_WINCOUNT, 0),
                       manager->XGamesAdStart);
}

void ZoltGameAdManagerBase::OnPlayerStatSent(const PlayerStat& stat) {
    // An event without a name differs from the wanted one as well, so it is ignored here.
    if (stat.eventName != std::optional<std::string>(kLevelCompleteEvent)) return;
    // A completed level may still be a lost one, so a "fail" in one of these fields keeps it out
    // of the win count.
    if (ContainsFail(stat.end_state) || ContainsFail(stat.counter) || ContainsFail(stat.type) ||
        ContainsFail(stat.type_2))
        return;
    ZoltPrefs::Increment(PREF_SM_WINCOUNT, 1, std::numeric_limits<std::int32_t>::min(),
                         std::numeric_limits<std::int32_t>::max());
    // This win may be the one that reaches XGamesAdStart, so the first request is tried right
    // away.
    TryRequestAdUnits();
}

// The stored flag reads true until the first call writes false. The |= keeps a true answer for
// later calls on this object, while a later run reads the stored false. A first session also
// switches on the day and win limits for this player.
bool ZoltGameAdManagerBase::IsFirstSession() {
    _firstSession |= ZoltPrefs::GetBool(PREF_FIRST_SESSION, true);
    ZoltPrefs::SetBool(PREF_FIRST_SESSION, false);
    if (_firstSession) ZoltPrefs::SetBool(PREF_SM_NEWADLOGIC, true);
    return _firstSession;
}

// ---- starting ----

void ZoltGameAdManagerBase::WakeUp(Callback callback) {
    // Stored before the start, because for an excluded device StartAdSdk calls OnAdSDKInitialized
    // before it returns.
    onAdSDKInitialized = std::move(callback);
    StartAdSdk();
}

// Init takes one unit for each ad format, so only the first listed for the network is used. A
// missing network or an empty list gives an empty string.
std::string ZoltGameAdManagerBase::FirstUnit(const UnitMap& units) {
    const auto it = units.find(kApplovinNetwork);
    return it == units.end() || it->second.empty() ? std::string{} : it->second.front();
}

platform::BannerPosition ZoltGameAdManagerBase::AdapterPosition() const {
    switch (bannerAdPosition) {
        case BannerAdPosition::Top:
            return platform::BannerPosition::TopCenter;
        case BannerAdPosition::Center:
            return platform::BannerPosition::Centered;
        case BannerAdPosition::Bottom:
            // Bottom shares the return below the switch with values outside the enum.
            break;
    }
    return platform::BannerPosition::BottomCenter;
}

// Passes the gates in order: consent, device exclusion, ad units, network type, factory. The
// controller is configured and networkStarted_ set only after all of them, so a stop at a gate
// starts nothing.
void ZoltGameAdManagerBase::StartAdSdk() {
    engine::Log::Info("Calling StartAdSdk..");
    if (!ConsentAllowsAds()) {
        _startDelay *= 2;
        engine::Log::Error(
            "UMP hasn't been consented yet. This must be enabled before starting ads by January "
            "2024.");
        // Without consent no ad may be requested at all: nothing of the network starts.
        return;
    }
    engine::Log::Info("UMP has been consented, continuing with StartAdSdk..");
    // The IsFirstSession call in this message has lasting effects: it stores the first-session
    // flag and may switch on the limits that CanShowAds checks. Dropping the log line would change
    // who sees ads, and the call has to come before the eligibility check in OnAdSDKInitialized.
    engine::Log::Info(
        fmt::format("Calling StartAdSdk.. Ads may now begin! Time since startup: {0} seconds - "
                    "IsFirstSession: {1}",
                    engine::Time::realtimeSinceStartup(), IsFirstSession() ? "True" : "False"));
    const ZoltGameManagerBase* manager = ZoltGameManagerBase::Current();
    // An excluded device still reports that the start is finished, so whoever waits on the
    // callback goes on. This path leaves networkStarted_ alone and configures no controller.
    if (manager && manager->IsDeviceExcludedFromAds()) {
        OnAdSDKInitialized();
        return;
    }
    engine::Log::Info("starting GameAdManager");
    std::set<std::string> all;
    for (const UnitMap* map : {&_bannerDict, &_interstitialDict, &_rewardedDict, &_appOpenDict})
        for (const auto& [network, units] : *map) all.insert(units.begin(), units.end());
    const auto count = [](const UnitMap& map) {
        std::size_t n = 0;
        for (const auto& [network, units] : map) n += units.size();
        return n;
    };
    // Stops only when all three maps hold no units; a single banner unit is enough to go on.
    // App-open units do not count.
    if (count(_rewardedDict) == 0 && count(_bannerDict) == 0 && count(_interstitialDict) == 0) {
        engine::Log::Warning(fmt::format(
            "Not initing ad network because one of the ad units is empty: {0}, {1}, {2}", 0,
            count(_bannerDict), count(_interstitialDict)));
        return;
    }
    if (Network() != AdNetworkType::ApplovinMax) return;
    if (!NetworkFactory) {
        engine::Log::Error("[AdManager] no ad network is installed in this program; ads stay off");
        return;
    }
    ApplovinMaxController* adapter = ApplovinMaxController::Instance();
    Zolt::ApplovinMax::AdNetworkServices services = NetworkFactory(*this);
    // Set after the factory returns, so the controller reports to this manager whatever hooks the
    // factory filled in.
    services.adManager = this;
    Zolt::ApplovinMax::ApplovinMaxSettings settings;
    settings.sdkKey = applovinSdkKey;
    settings.amazonBannerSlotId = amazonBannerSlotId;
    settings.amazonTabletBannerSlotId = amazonTabletBannerSlotId;
    settings.amazonInterstitialSlotId = amazonInterstitialSlotId;
    adapter->Configure(std::move(services), settings);
    // Must come before Init: if Init answers within the call, OnAdSDKInitialized may need Adapter
    // to hide the banner, and Adapter gives null while this is false.
    networkStarted_ = true;
    const std::string banner = FirstUnit(_bannerDict);
    const std::string interstitial = FirstUnit(_interstitialDict);
    const std::string rewarded = FirstUnit(_rewardedDict);
    if (adapter->Mediation()) adapter->Mediation()->SetVerboseLogging(false);
    engine::Log::Info("InitAppLovinMax allBannerAdUnit: " + banner + " allInterstitialAdUnit: " +
                      interstitial + " allRewardedAdUnit: " + rewarded);
    // The completion handler holds a bare this, so the manager must still exist when it runs.
    adapter->Init(banner, interstitial, rewarded, AdapterPosition(), bannerBGColor,
                  [this] { OnAdSDKInitialized(); });
}

void ZoltGameAdManagerBase::OnAdSDKInitialized() {
    // Set before the callback, so a game that asks for the banner from there can already trigger
    // the first request.
    isAdSDKInitialized = true;
    if (onAdSDKInitialized) onAdSDKInitialized();
    if (!CanShowAds()) HideBanner(true);
}

// Makes the first request once per application. It can be called at any time: until the player is
// eligible and the network ready it returns without using up the flag, and a later call tries
// again.
void ZoltGameAdManagerBase::TryRequestAdUnits() {
    if (RequestedFlag() || !CanShowAds()) return;
    ApplovinMaxController* adapter = Adapter();
    // Until the network runs there is nothing to ask; the first request waits for it.
    if (!adapter || !isAdSDKInitialized) return;
    // Has to be set before HideBanner, which calls this method again; otherwise the two would call
    // each other without end.
    RequestedFlag() = true;
    adapter->RequestBannerAd();
    HideBanner(false);
    loadAvailableInterstitials();
    engine::Log::Info("Requesting Interstitials and Banners - device is now eligible.");
}

// ---- banner ----

void ZoltGameAdManagerBase::HideBanner(bool hide) {
    // The wish is kept even if the check below refuses it, so OnBannerLoaded can apply it later.
    // Only showing needs eligibility; hiding goes through for everyone.
    _bannerShouldBeVisible = !hide;
    if (!hide && !CanShowAds()) {
        engine::Log::Error("Not showing banner: " + GetShowAdsDebug());
        return;
    }
    TryRequestAdUnits();
    if (ApplovinMaxController* adapter = Adapter()) adapter->HideBanner(hide);
    OnBannerVisibilityChangedEvent.Raise(BannerVisible());
}

void ZoltGameAdManagerBase::DestroyBanner() {
    if (ApplovinMaxController* adapter = Adapter()) adapter->DestroyBannerAd();
    // Called here directly, so listeners hear that the banner is gone even when there is no
    // adapter.
    OnBannerDestroyed();
}

void ZoltGameAdManagerBase::OnBannerLoaded() {
    _bannerLoaded = true;
    // Applies the last stored wish, so a banner that finishes loading after the game hid it stays
    // hidden.
    HideBanner(!_bannerShouldBeVisible);
    if (OnBannerLoadedCallback) OnBannerLoadedCallback();
}

void ZoltGameAdManagerBase::OnBannerDestroyed() {
    // Only the loaded state is cleared. The wish in _bannerShouldBeVisible stays, and a banner
    // loaded later follows it.
    _bannerLoaded = false;
    OnBannerVisibilityChangedEvent.Raise(false);
    if (OnBannerDestroyedCallback) OnBannerDestroyedCallback();
}

// ---- interstitials ----

double ZoltGameAdManagerBase::SecondsUntilNextInterstitial() const {
    const ZoltGameManagerBase* manager = ZoltGameManagerBase::Current();
    // Without a game manager the pace is 14 seconds.
    const double pace = manager ? manager->TimeBetweenInterstitials : 14;
    const double elapsed = std::chrono::duration<double>(Now() - showLastInterstitialTime).count();
    // With a pace of 14, an elapsed time of 5 gives 9 and one of 20 gives 0.
    return elapsed > pace ? 0 : pace - elapsed;
}

void ZoltGameAdManagerBase::showLoadedInterstitials(int /*gameState*/) {
    if (!CanShowAds()) {
        engine::Log::Error("Not showing interstitial: " + GetShowAdsDebug());
        return;
    }
    TryRequestAdUnits();
    const double wait = SecondsUntilNextInterstitial();
    if (wait > 0) {
        engine::Log::Info(
            fmt::format("Not showing interstitial ad, need to wait {0} more seconds", wait));
        return;
    }
    // The wait restarts when the show is asked for, even if there is no adapter and nothing
    // appears. OnInterstitialDismissed restarts it again at the close.
    showLastInterstitialTime = Now();
    switch (Network()) {
        case AdNetworkType::ApplovinMax:
            if (ApplovinMaxController* adapter = Adapter()) adapter->ShowInterstitialAd();
            break;
        case AdNetworkType::Admob:
            engine::Log::Error("AdNetworkType is Admob but USING_ADMOB is not defined");
            break;
        case AdNetworkType::IronSource:
            break;
        default:
            engine::Log::Error(fmt::format("AdNetworkType is {0} but no case for it",
                                           static_cast<int>(Network())));
    }
}

void ZoltGameAdManagerBase::loadAvailableInterstitials() {
    // TryRequestAdUnits has already checked this, but the hooks interface lets the controller call
    // in directly as well.
    if (!CanShowAds()) {
        engine::Log::Error("Not loading interstitial: " + GetShowAdsDebug());
        return;
    }
    if (ApplovinMaxController* adapter = Adapter()) adapter->LoadInterstitial();
}

bool ZoltGameAdManagerBase::IsInterstitialLoaded() const {
    // The controller's answer is static, so the Adapter check comes first and gives false while
    // this manager's network is not running.
    return Adapter() && ApplovinMaxController::IsInterstitialLoaded();
}

void ZoltGameAdManagerBase::OnInterstitialLoaded() {
    if (OnInterstitialLoadedCallback) OnInterstitialLoadedCallback();
}

void ZoltGameAdManagerBase::OnInterstitialShown() {
    if (OnInterstitialShownCallback) OnInterstitialShownCallback();
}

void ZoltGameAdManagerBase::OnInterstitialFailedToShow() {
    if (OnInterstitialFailedToShowCallback) OnInterstitialFailedToShowCallback();
}

void ZoltGameAdManagerBase::AfterFullScreenClosed() {
    // Pacing counts from the close, so an ad is never followed at once by another.
    showLastInterstitialTime = Now();
}

void ZoltGameAdManagerBase::OnInterstitialDismissed() {
    // Done before the callback, so a game that asks for another interstitial from there meets the
    // full wait.
    AfterFullScreenClosed();
    if (OnInterstitialDismissedCallback) OnInterstitialDismissedCallback();
}

// ---- rewarded ----

void ZoltGameAdManagerBase::loadAvailableRewardedVideos() {
    const ZoltGameManagerBase* manager = ZoltGameManagerBase::Current();
    // Rewarded videos are not held back by CanShowAds; only hideRewarded stops the load. Without a
    // game manager they load.
    if (manager && manager->hideRewarded != 0) {
        engine::Log::Info(
            "AdManager: loadAvailableRewardedVideos Return -  "
            "ZoltGameManager.Instance.hideRewarded.");
        return;
    }
    if (ApplovinMaxController* adapter = Adapter()) adapter->LoadRewardedAd();
}

// Checks neither eligibility nor pacing, and passes source on to the adapter unchanged.
void ZoltGameAdManagerBase::showLoadedRewarded(int /*coins*/, const PlayerStat* source) {
    if (ApplovinMaxController* adapter = Adapter()) adapter->ShowRewardedAd(source);
}

bool ZoltGameAdManagerBase::IsRewardedLoaded() const {
    return Adapter() && ApplovinMaxController::IsRewardedLoaded();
}

void ZoltGameAdManagerBase::OnRewardedVideoLoaded() {
    if (OnRewardedVideoLoadedCallback) OnRewardedVideoLoadedCallback();
}

void ZoltGameAdManagerBase::OnRewardedAdFailedToDisplay() {
    if (OnRewardedAdFailedToDisplayCallback) OnRewardedAdFailedToDisplayCallback();
}

// Reached from the network's hooks and also from RandomZoltAdSlot::StopAd for a rewarded slot. The
// reward is given here and not on dismissal, so closing a video does not by itself grant one.
void ZoltGameAdManagerBase::OnRewardedVideoReceivedReward() {
    if (OnRewardedVideoRewardGivenCallback) OnRewardedVideoRewardGivenCallback();
}

void ZoltGameAdManagerBase::OnRewardedVideoDismissed() {
    // A rewarded video also delays the next interstitial: with a pace of 14, one asked for 4
    // seconds after the close waits 10 more.
    AfterFullScreenClosed();
    if (OnRewardedVideoDismissedCallback) OnRewardedVideoDismissedCallback();
}

void ZoltGameAdManagerBase::loadAvailableAppOpenAd() {
    const ZoltGameManagerBase* manager = ZoltGameManagerBase::Current();
    if (manager && manager->GetExperimentValue("hideAppOpenAd", -1) != 0)
        engine::Log::Info(
            "AdManager: loadAvailableAppOpenAd Return -  ZoltGameManager.Instance.hideAppOpenAd.");
}

}  // namespace StandardModule
