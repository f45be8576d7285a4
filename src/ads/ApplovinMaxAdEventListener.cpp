/*
 * Connects the mediation SDK's callbacks to the ad manager's hooks, the controller's reloads,
 * analytics and attribution. Callbacks are installed once the SDK is initialized and the component
 * is enabled, whichever comes last. Interstitials and rewarded ads each keep a failure count that
 * sets the wait before a retry and returns to zero on a load. SetAdSource stores what led to an
 * ad; the next view event carries it and then clears it. Paid revenue adds up in ZoltPrefs, from
 * where CheckRevenueMilestones forwards it and sends the lifetime thresholds.
 */
#include "ads/ApplovinMaxAdEventListener.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

#include "ads/ApplovinMaxController.h"
#include "analytics/EventSinks.h"
#include "analytics/PlayerStat.h"
#include "engine/core/Log.h"
#include "engine/scene/Find.h"
#include "engine/scene/Node.h"
#include "framework/MainThreadDispatcher.h"
#include "persistence/ZoltPrefs.h"
#include "startup/ZoltGameManagerBase.h"

namespace Zolt::ApplovinMax {
namespace {

using platform::AdErrorInfo;
using platform::AdInfo;

// Fixed to three decimals because the value travels as text in end_state: 0.01234 becomes "0.012".
std::string Revenue(double revenue) {
    return fmt::format("{:.3f}", revenue);
}

struct LtvThreshold {
    double ltv;
    const char* event;
};
// Each name is both the event sent and the ZoltPrefs flag that marks it as sent, so renaming one
// would send it again on installs that have already passed it.
constexpr LtvThreshold kLtvThresholds[] = {{0.5, "50ltvsent"},
                                           {1, "100ltvsent"},
                                           {1.5, "150ltvsent"},
                                           {2, "200ltvsent"},
                                           {3, "300ltvsent"}};

}  // namespace

// A replaceable source for the game manager's settings. Without a manager it gives nullopt, which
// selects the fallback retry delays and keeps the revenue check from sending.
std::function<std::optional<AdNetworkManagerValues>()> ApplovinMaxAdEventListener::ManagerValues =
    []() -> std::optional<AdNetworkManagerValues> {
    const auto* manager = StandardModule::ZoltGameManagerBase::Current();
    if (!manager) return std::nullopt;
    return AdNetworkManagerValues{manager->GetExperimentValue("adRefreshLogic", 0),
                                  manager->MaxAdRefetchDelay, manager->sendAdRevenueEventToKochava};
};

// An empty ManagerValues is treated like a missing manager, since calling an empty std::function
// would throw.
float ApplovinMaxAdEventListener::GetRetryDelay(int failures) {
    return GetRetryDelay(failures, ManagerValues ? ManagerValues() : std::nullopt);
}

float ApplovinMaxAdEventListener::GetRetryDelay(
    int failures, const std::optional<AdNetworkManagerValues>& values) {
    // Negative counts are read as 0, which gives 0 seconds in the linear modes and at most 1 in
    // the doubling ones.
    const int n = std::max(0, failures);
    // Without settings there is no cap to apply, so the exponent is limited instead: 2, 4, 8, then
    // 16 seconds from the fourth failure on.
    if (!values) return static_cast<float>(std::exp2(std::min(4, n)));
    const float cap = static_cast<float>(values->MaxAdRefetchDelay);
    switch (values->adRefreshLogic) {
        case 1:
            // Linear and not held to the cap: seven failures wait 70 seconds.
            return 10.0f * static_cast<float>(n);
        case 2:
            return std::min(10.0f * static_cast<float>(n), cap);
        default:
            // Doubles up to 64 seconds at the sixth failure, then the cap applies. With a cap of
            // 30, four failures wait 16 seconds and five wait 30 instead of 32.
            return std::min(static_cast<float>(std::exp2(std::min(6, n))), cap);
    }
}

void ApplovinMaxAdEventListener::Log(const std::string& message) {
    engine::Log::Info(kLogPrefix + message);
}

std::string ApplovinMaxAdEventListener::ErrorDetails(const std::string& unit,
                                                     const AdErrorInfo& error) {
    return unit + " " + platform::ToString(error.code) + " : " + error.adLoadFailureInfo + " : " +
           error.message;
}

void ApplovinMaxAdEventListener::Awake() {
    engine::DontDestroyOnLoad(GetNode());
}

void ApplovinMaxAdEventListener::OnEnable() {
    // Before the SDK is ready this does nothing; OnSdkInitialized then registers in its place.
    if (sdkInitialized_) RegisterCallbacks();
}

void ApplovinMaxAdEventListener::OnDisable() {
    // Only a component that registered clears the SDK's callbacks, so one that never got that far
    // leaves the SDK alone.
    if (!callbacksRegistered_) return;
    callbacksRegistered_ = false;
    if (auto* controller = ApplovinMaxController::ExistingInstance()) {
        if (platform::IMediationSdk* sdk = controller->Mediation()) sdk->SetCallbacks({});
    }
}

void ApplovinMaxAdEventListener::OnSdkInitialized() {
    // Set before the calls below: CheckRevenueMilestones returns early without it, and a later
    // OnEnable relies on it if the component is disabled now.
    sdkInitialized_ = true;
    if (IsActiveAndEnabled()) RegisterCallbacks();
    // Deals with revenue stored earlier but not yet forwarded, without waiting for the next paid
    // ad.
    CheckRevenueMilestones();
}

void ApplovinMaxAdEventListener::RegisterCallbacks() {
    auto* controller = ApplovinMaxController::ExistingInstance();
    platform::IMediationSdk* sdk = controller ? controller->Mediation() : nullptr;
    // On this path callbacksRegistered_ stays false, so OnDisable has nothing to undo, and the
    // next OnEnable tries again.
    if (!sdk) {
        engine::Log::Error(std::string(kLogPrefix) + "no mediation SDK to take callbacks from");
        return;
    }
    sdk->SetCallbacks(Callbacks());
    callbacksRegistered_ = true;
}

// Builds the whole set from small adapters that fit member functions to the SDK's signatures. They
// differ in what they pass on: `info` the ad's details, `plain` nothing, `error` and
// `displayError` the unit and the error, and `onMain` the details by way of the main thread's
// queue.
platform::MediationCallbacks ApplovinMaxAdEventListener::Callbacks() {
    // A callback that outlives this component (an SDK answering late) finds it gone.
    engine::Handle<ApplovinMaxAdEventListener> self(this);
    const auto info = [self](void (ApplovinMaxAdEventListener::*handler)(const AdInfo&)) {
        return [self, handler](const std::string&, const AdInfo& i) {
            if (auto* l = self.Get()) (l->*handler)(i);
        };
    };
    const auto plain = [self](void (ApplovinMaxAdEventListener::*handler)()) {
        return [self, handler](const std::string&, const AdInfo&) {
            if (auto* l = self.Get()) (l->*handler)();
        };
    };
    const auto error = [self](void (ApplovinMaxAdEventListener::*handler)(const std::string&,
                                                                          const AdErrorInfo&)) {
        return [self, handler](const std::string& unit, const AdErrorInfo& e) {
            if (auto* l = self.Get()) (l->*handler)(unit, e);
        };
    };
    const auto displayError = [self](void (ApplovinMaxAdEventListener::*handler)(
                                  const std::string&, const AdErrorInfo&)) {
        return [self, handler](const std::string& unit, const AdErrorInfo& e, const AdInfo&) {
            if (auto* l = self.Get()) (l->*handler)(unit, e);
        };
    };
    // Banner loads and revenue may come from the SDK's own threads: handed to the main thread.
    const auto onMain = [self](void (ApplovinMaxAdEventListener::*handler)(const AdInfo&)) {
        return [self, handler](const std::string&, const AdInfo& i) {
            // The ad info is captured by value, because the SDK's reference need not outlive the
            // callback. The handle is resolved inside the queued task, as the component may go
            // away while the task waits.
            MainThreadDispatcher::Enqueue([self, handler, i] {
                if (auto* l = self.Get()) (l->*handler)(i);
            });
        };
    };
    platform::MediationCallbacks c;
    c.onBannerLoaded = onMain(&ApplovinMaxAdEventListener::OnBannerLoaded);
    // Captures nothing, since Log and ErrorDetails are static; a failed banner load is logged even
    // after the component is gone.
    c.onBannerLoadFailed = [](const std::string& unit, const AdErrorInfo& e) {
        Log("ApplovinMax banner OnAdFailedToLoad : " + ErrorDetails(unit, e));
    };
    c.onBannerClicked = info(&ApplovinMaxAdEventListener::OnBannerClicked);
    c.onBannerRevenuePaid = onMain(&ApplovinMaxAdEventListener::OnRevenuePaid);
    c.onInterstitialLoaded = plain(&ApplovinMaxAdEventListener::OnInterstitialLoaded);
    c.onInterstitialLoadFailed = error(&ApplovinMaxAdEventListener::OnInterstitialLoadFailed);
    c.onInterstitialDisplayFailed =
        displayError(&ApplovinMaxAdEventListener::OnInterstitialDisplayFailed);
    c.onInterstitialDisplayed = info(&ApplovinMaxAdEventListener::OnInterstitialDisplayed);
    c.onInterstitialHidden = plain(&ApplovinMaxAdEventListener::OnInterstitialHidden);
    // Written out because the handler takes an extra type argument that the adapters above cannot
    // supply.
    c.onInterstitialClicked = [self](const std::string&, const AdInfo& i) {
        if (auto* l = self.Get()) l->OnFullScreenClicked(i, "interstitial");
    };
    c.onInterstitialRevenuePaid = onMain(&ApplovinMaxAdEventListener::OnRevenuePaid);
    c.onRewardedLoaded = plain(&ApplovinMaxAdEventListener::OnRewardedLoaded);
    c.onRewardedLoadFailed = error(&ApplovinMaxAdEventListener::OnRewardedLoadFailed);
    c.onRewardedDisplayFailed = displayError(&ApplovinMaxAdEventListener::OnRewardedDisplayFailed);
    c.onRewardedDisplayed = info(&ApplovinMaxAdEventListener::OnRewardedDisplayed);
    c.onRewardedHidden = plain(&ApplovinMaxAdEventListener::OnRewardedHidden);
    c.onRewardedReceivedReward = plain(&ApplovinMaxAdEventListener::OnRewardedReward);
    c.onRewardedClicked = [self](const std::string&, const AdInfo& i) {
        if (auto* l = self.Get()) l->OnFullScreenClicked(i, "rewarded");
    };
    c.onRewardedRevenuePaid = onMain(&ApplovinMaxAdEventListener::OnRevenuePaid);
    c.onMRecRevenuePaid = onMain(&ApplovinMaxAdEventListener::OnRevenuePaid);
    return c;
}

void ApplovinMaxAdEventListener::SetAdSource(const StandardModule::PlayerStat* source) {
    if (!source) {
        ClearAdSource();
        return;
    }
    // Absent values become empty strings, which FillSource reads as not set.
    game_mode = source->game_mode.value_or("");
    game_mode_2 = source->game_mode_2.value_or("");
    counter = source->counter.value_or("");
    price = source->price;
}

void ApplovinMaxAdEventListener::ClearAdSource() {
    game_mode.clear();
    game_mode_2.clear();
    counter.clear();
    price = 0;
}

void ApplovinMaxAdEventListener::FillSource(StandardModule::PlayerStat& stat) const {
    // Empty fields leave the stat's optionals untouched, while the price is copied every time and
    // is 0 after a clear.
    if (!game_mode.empty()) stat.game_mode = game_mode;
    if (!game_mode_2.empty()) stat.game_mode_2 = game_mode_2;
    if (!counter.empty()) stat.counter = counter;
    stat.price = price;
}

void ApplovinMaxAdEventListener::SendAdView(const char* adType, const std::string& revenue,
                                            const std::string& network) {
    StandardModule::PlayerStat stat;
    FillSource(stat);
    stat.ad_type = adType;
    stat.end_state = revenue;
    // Only rewarded views pass a network name; banner and interstitial views leave type_2 unset.
    if (!network.empty()) stat.type_2 = network;
    stat.SendAdEvent("Ad View");
}

// Null when there is no controller or it has no ad manager, so callers check the result before
// using it.
static IAdManagerHooks* ManagerHooks() {
    auto* controller = ApplovinMaxController::ExistingInstance();
    return controller ? controller->AdManager() : nullptr;
}

void ApplovinMaxAdEventListener::OnBannerLoaded(const AdInfo& info) {
    const int impressions = ZoltPrefs::GetInt(kBannerImpressionsKey, 0);
    const float revenue =
        ZoltPrefs::GetFloat(kBannerRevenueKey, 0) + static_cast<float>(info.revenue);
    // Several banner loads are reported as one view carrying their summed revenue. If
    // kBannerLoadsPerView were 3, the first two loads would store counts 1 and 2, and the third
    // would find 2, send the sum of all three and start over from 0.
    if (impressions >= kBannerLoadsPerView - 1) {
        SendAdView("banner", Revenue(revenue), {});
        ClearAdSource();
        ZoltPrefs::SetInt(kBannerImpressionsKey, 0);
        ZoltPrefs::SetFloat(kBannerRevenueKey, 0);
    } else {
        ZoltPrefs::SetInt(kBannerImpressionsKey, impressions + 1);
        ZoltPrefs::SetFloat(kBannerRevenueKey, revenue);
    }
    // The manager hears of every load, not just of those that complete a view.
    if (IAdManagerHooks* manager = ManagerHooks()) manager->OnBannerLoaded();
}

void ApplovinMaxAdEventListener::OnBannerClicked(const AdInfo& info) {
    StandardModule::PlayerStat stat;
    stat.counter = info.networkName;
    stat.type = "banner";
    stat.end_state = Revenue(info.revenue);
    stat.ad_type = info.adUnitIdentifier;
    stat.SendEvent("AdClick");
}

void ApplovinMaxAdEventListener::OnInterstitialLoaded() {
    Log("ApplovinMax interstitial OnInterstitialLoadedEvent");
    consecutiveInterstitialFails = 0;
    if (IAdManagerHooks* manager = ManagerHooks()) manager->OnInterstitialLoaded();
}

void ApplovinMaxAdEventListener::OnInterstitialLoadFailed(const std::string& unit,
                                                          const AdErrorInfo& error) {
    Log("ApplovinMax interstitial OnInterstitialFailedEvent : " + ErrorDetails(unit, error));
    // Raised before the delay is computed, so a first failure counts as 1 and waits 2 seconds when
    // no manager is present.
    ++consecutiveInterstitialFails;
    const float delay = GetRetryDelay(consecutiveInterstitialFails);
    Log(fmt::format("retrying the interstitial in {} seconds", delay));
    Invoke("LoadInterstitialAd", delay, [] {
        // The controller is looked up when the delay ends rather than captured, because it may be
        // gone by then.
        if (auto* controller = ApplovinMaxController::ExistingInstance())
            controller->LoadInterstitial();
    });
}

void ApplovinMaxAdEventListener::OnInterstitialDisplayFailed(const std::string& unit,
                                                             const AdErrorInfo& error) {
    if (IAdManagerHooks* manager = ManagerHooks()) manager->OnInterstitialFailedToShow();
    // The reload below starts at once, but the failure still counts: if that load fails as well,
    // the count is 2 and the fallback delay is 4 seconds.
    ++consecutiveInterstitialFails;
    if (auto* controller = ApplovinMaxController::ExistingInstance())
        controller->LoadInterstitial();
    Log("ApplovinMax interstitial InterstitialFailedToDisplayEvent : " + ErrorDetails(unit, error));
}

void ApplovinMaxAdEventListener::OnInterstitialDisplayed(const AdInfo& info) {
    // Must come before ClearAdSource, because the event takes the source fields from this
    // component.
    SendAdView("interstitial", Revenue(info.revenue), {});
    if (IAdManagerHooks* manager = ManagerHooks()) manager->OnInterstitialShown();
    ClearAdSource();
}

void ApplovinMaxAdEventListener::OnInterstitialHidden() {
    // The manager is told of the dismissal before the next interstitial is requested.
    if (IAdManagerHooks* manager = ManagerHooks()) manager->OnInterstitialDismissed();
    if (auto* controller = ApplovinMaxController::ExistingInstance())
        controller->LoadInterstitial();
}

// Serves interstitial and rewarded ads alike, and both record their units in clickedInterstitials
// in spite of its name.
void ApplovinMaxAdEventListener::OnFullScreenClicked(const AdInfo& info, const char* type) {
    // Counted once per ad unit in a run: repeated taps on one ad are not more interest.
    if (!clickedInterstitials.insert(info.adUnitIdentifier).second) return;
    StandardModule::PlayerStat stat;
    stat.counter = info.networkName;
    stat.type = type;
    stat.end_state = Revenue(info.revenue);
    stat.ad_type = info.adUnitIdentifier;
    stat.SendEvent("AdClick");
}

void ApplovinMaxAdEventListener::OnRewardedLoaded() {
    Log("ApplovinMax rewarded OnRewardedAdLoadedEvent");
    consecutiveRewardedFails = 0;
    if (IAdManagerHooks* manager = ManagerHooks()) manager->OnRewardedVideoLoaded();
}

void ApplovinMaxAdEventListener::OnRewardedLoadFailed(const std::string& unit,
                                                      const AdErrorInfo& error) {
    Log("ApplovinMax rewarded OnRewardedAdFailedEvent : " + ErrorDetails(unit, error));
    // Kept apart from the interstitial count, so trouble with one format does not lengthen the
    // other's delay.
    ++consecutiveRewardedFails;
    Invoke("LoadRewardedAd", GetRetryDelay(consecutiveRewardedFails), [] {
        if (auto* controller = ApplovinMaxController::ExistingInstance())
            controller->LoadRewardedAd();
    });
}

void ApplovinMaxAdEventListener::OnRewardedDisplayFailed(const std::string& unit,
                                                         const AdErrorInfo& error) {
    if (IAdManagerHooks* manager = ManagerHooks()) manager->OnRewardedAdFailedToDisplay();
    ++consecutiveRewardedFails;
    if (auto* controller = ApplovinMaxController::ExistingInstance()) controller->LoadRewardedAd();
    Log("ApplovinMax rewarded OnRewardedAdFailedToDisplayEvent : " + ErrorDetails(unit, error));
}

void ApplovinMaxAdEventListener::OnRewardedDisplayed(const AdInfo& info) {
    SendAdView("rewarded", Revenue(info.revenue), info.networkName);
    StandardModule::PlayerStat cart;
    // Filled first, because the source's counter is then replaced by the fixed status value; the
    // game modes and the price remain.
    FillSource(cart);
    cart.counter = "rewarded_ad_status";
    cart.type = "rewarded";
    cart.type_2 = info.networkName;
    cart.end_state = "filled";
    cart.SendEvent("Add To Cart");
    // Cleared only after both events, since each reads the source.
    ClearAdSource();
}

void ApplovinMaxAdEventListener::OnRewardedHidden() {
    if (IAdManagerHooks* manager = ManagerHooks()) manager->OnRewardedVideoDismissed();
    if (auto* controller = ApplovinMaxController::ExistingInstance()) controller->LoadRewardedAd();
}

void ApplovinMaxAdEventListener::OnRewardedReward() {
    // The reward hangs on this callback alone; hiding the ad reports just the dismissal.
    if (IAdManagerHooks* manager = ManagerHooks()) manager->OnRewardedVideoReceivedReward();
}

void ApplovinMaxAdEventListener::OnRevenuePaid(const AdInfo& info) {
    if (const auto& analytics = StandardModule::EventSinks::Current().analytics) {
        analytics->LogEvent("ad_impression", {{"ad_platform", std::string("AppLovin")},
                                              {"ad_source", info.networkName},
                                              {"ad_unit_name", info.adUnitIdentifier},
                                              {"ad_format", std::string(ToString(info.adFormat))},
                                              {"value", info.revenue},
                                              {"currency", std::string("USD")}});
    }
    // Analytics above receives the full double, while the stored sums are kept in single
    // precision.
    const auto revenue = static_cast<float>(info.revenue);
    ZoltPrefs::SetFloat(kTotalAdRevenueKey, ZoltPrefs::GetFloat(kTotalAdRevenueKey, 0) + revenue);
    // Two sums grow together: the first is what has not been forwarded and returns to 0, the
    // second is the lifetime value and is not reduced here. A stored 0.49 plus a payment of 0.02
    // gives 0.51, which passes the 0.5 threshold in the check below.
    ZoltPrefs::SetFloat(kTotalLtvKey, ZoltPrefs::GetFloat(kTotalLtvKey, 0) + revenue);
    CheckRevenueMilestones();
}

void ApplovinMaxAdEventListener::CheckRevenueMilestones() {
    if (!sdkInitialized_) return;
    const std::optional<AdNetworkManagerValues> values =
        ManagerValues ? ManagerValues() : std::nullopt;
    // While forwarding is off or no manager exists, the unsent sum stays stored and keeps growing,
    // so a later check with it on sends the whole amount at once.
    if (!values || !values->sendAdRevenueEventToKochava) return;
    const auto& attribution = StandardModule::EventSinks::Current().attribution;
    const float unsent = ZoltPrefs::GetFloat(kTotalAdRevenueKey, 0);
    if (unsent > 0) {
        try {
            if (!attribution) throw std::runtime_error("no attribution service");
            attribution->SendCustomEvent(
                "Start Trial", nlohmann::json{{"price", unsent}, {"currency", "USD"}}.dump());
        } catch (const std::exception& e) {
            Log(std::string("could not forward the ad revenue to attribution: ") + e.what());
        }
        ZoltPrefs::SetFloat(kTotalAdRevenueKey, 0);
    }
    const float ltv = ZoltPrefs::GetFloat(kTotalLtvKey, 0);
    for (const LtvThreshold& threshold : kLtvThresholds) {
        // The value must be above a threshold, not equal to it, and each event goes out once. One
        // pass can send several: a first check at 1.2 sends "50ltvsent" and "100ltvsent" and
        // leaves the others for later.
        if (ltv <= threshold.ltv || ZoltPrefs::GetBool(threshold.event, false)) continue;
        if (attribution)
            attribution->SendCustomEvent(threshold.event, nlohmann::json{{"ltv", ltv}}.dump());
        ZoltPrefs::SetBool(threshold.event, true);
        Log(std::string("sent ") + threshold.event);
    }
}

}  // namespace Zolt::ApplovinMax
