/*
 * Drives one set of banner, interstitial and rewarded ad units through the mediation SDK, with a
 * header bid asked for ahead of some loads. Configure supplies the collaborators, Init records the
 * units and starts the SDK, and the SDK's completion callback then requests the first ads through
 * the ad manager and the banner path. Operations check their collaborators, the SDK state and the
 * ad unit before acting, and log or return quietly when a check fails. Callbacks handed to the
 * SDKs hold weak pointers, so a late reply does not keep the controller alive.
 */
#include "ads/ApplovinMaxController.h"

#include <fmt/format.h>

#include "ads/ApplovinMaxAdEventListener.h"
#include "analytics/PlayerStat.h"
#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/scene/Find.h"
#include "engine/scene/Node.h"
#include "framework/FirebaseLog.h"

namespace Zolt::ApplovinMax {
namespace {

constexpr const char* kNotInitialized = "Applovin is not initialized yet.";
constexpr const char* kNoBannerUnit = "No banner ad unit to Init banner";
constexpr const char* kNoRewardedUnit = "No rewarded ad unit to Init rewarded";

// Holds the owning pointer to the controller together with the application generation it belongs
// to.
struct InstanceSlot {
    std::shared_ptr<ApplovinMaxController> controller;
    std::uint64_t generation = 0;
};

// Every access to the instance goes through here, so the generation check cannot be bypassed. If
// the slot holds generation 3 and the application reports 4, the slot records 4 and drops its
// controller; a bid reply still pending for the old one then finds its weak pointer expired,
// unless something else shares ownership.
InstanceSlot& Slot() {
    static InstanceSlot slot;
    // Each engine::Application (tests make many) starts without a controller.
    if (slot.generation != engine::Application::Generation()) {
        slot.generation = engine::Application::Generation();
        slot.controller.reset();
    }
    return slot;
}

// Three decimals per channel, so (1, 0.5, 0, 1) is logged as RGBA(1.000, 0.500, 0.000, 1.000).
std::string ColorText(engine::Color c) {
    return fmt::format("RGBA({:.3f}, {:.3f}, {:.3f}, {:.3f})", c.r, c.g, c.b, c.a);
}

}  // namespace

const char* ToString(AdStatus status) {
    switch (status) {
        case AdStatus::NotRequested:
            return "NotRequested";
        case AdStatus::NoFill:
            return "NoFill";
        case AdStatus::Requested:
            return "Requested";
    }
    // Reached only by a value outside the enumerators, for instance one cast from an integer.
    return "?";
}

// The controller is placed in the slot before Listener() runs, so a nested call to Instance()
// during listener creation gets this controller instead of building a second one. It must be owned
// by a shared_ptr, because weak_from_this() yields an empty pointer otherwise and the SDK
// callbacks would do nothing.
ApplovinMaxController* ApplovinMaxController::Instance() {
    InstanceSlot& slot = Slot();
    if (!slot.controller) {
        slot.controller.reset(new ApplovinMaxController());
        slot.controller->Listener();
    }
    return slot.controller.get();
}

ApplovinMaxController* ApplovinMaxController::ExistingInstance() {
    return Slot().controller.get();
}

// Tries the cached handle first, then a listener already in the scene, and creates one only as the
// last resort. When the handle yields null the search runs again, so the result should be fetched
// anew rather than stored by callers.
ApplovinMaxAdEventListener* ApplovinMaxController::Listener() const {
    if (ApplovinMaxAdEventListener* existing = listener_.Get()) return existing;
    if (auto* found = engine::FindObjectOfType<ApplovinMaxAdEventListener>()) {
        listener_ = found;
        return found;
    }
    engine::Node* node = engine::Node::Create("ApplovinMaxAdEventListener");
    node->tag = "ApplovinMaxAdEventListener";
    // Only a node created here is marked to survive scene loads; a listener found in the scene is
    // cached as it stands.
    engine::DontDestroyOnLoad(node);
    listener_ = node->AddComponent<ApplovinMaxAdEventListener>();
    return listener_.Get();
}

// Leaves the ad units, statuses and the record of an earlier Init untouched, so configuring again
// does not allow a second Init on the same controller.
void ApplovinMaxController::Configure(AdNetworkServices services, ApplovinMaxSettings settings) {
    services_ = std::move(services);
    settings_ = std::move(settings);
}

// Names only the first gap, in the order mediation, header bidding, ad manager: with the first and
// last both null, the log mentions just the mediation SDK. The operation name goes into the
// message to show which call was refused.
bool ApplovinMaxController::HasCollaborators(const char* operation) const {
    const char* missing = !services_.mediation       ? "the mediation SDK"
                          : !services_.headerBidding ? "the header-bidding SDK"
                          : !services_.adManager     ? "the ad manager"
                                                     : nullptr;
    if (!missing) return true;
    engine::Log::Error(fmt::format(
        "ApplovinMaxController.{}: {} is missing; configure the controller before using it",
        operation, missing));
    return false;
}

// Tolerates a null mediation pointer, which lets the static queries run before Configure.
bool ApplovinMaxController::IsSdkInitialized() const {
    return services_.mediation && services_.mediation->IsInitialized();
}

void ApplovinMaxController::Init(const std::string& bannerUnit, const std::string& interstitialUnit,
                                 const std::string& rewardedUnit, platform::BannerPosition position,
                                 engine::Color backgroundColor, std::function<void()> completion) {
    if (!HasCollaborators("Init")) return;
    // The flag covers the time between this call and the end of the SDK's start-up; the SDK query
    // covers a start made elsewhere. A refused call keeps the earlier units and discards its
    // completion without running it.
    if (initCalled_ || IsSdkInitialized()) {
        engine::Log::Error(
            "Applovin already initiazlied, returning! But check why its been called twice");
        return;
    }
    initCalled_ = true;
    engine::Log::Info(fmt::format(
        "Initing ApplovinMaxController with bannerAdUnitID: {0}, interstitialAdUnitID: {1}, "
        "rewardedAdUnitID: {2}, bannerPosition: {3}, bannerBGColor: {4}",
        bannerUnit, interstitialUnit, rewardedUnit, platform::ToString(position),
        ColorText(backgroundColor)));
    // Units, position, colour and completion are stored before InitializeSdk, since the completion
    // callback reads them and must find them set however soon it runs.
    onAdSDKInitialized = std::move(completion);
    bannerAdUnitID = bannerUnit;
    interstitialAdUnitID = interstitialUnit;
    rewardedAdUnitID = rewardedUnit;
    bannerPosition = position;
    bannerBGColor = backgroundColor;
    platform::IMediationSdk& sdk = *services_.mediation;
    sdk.SetSdkKey(settings_.sdkKey);
    sdk.SetVerboseLogging(false);
    sdk.SetHasUserConsent(true);
    std::weak_ptr<ApplovinMaxController> weak = weak_from_this();
    sdk.InitializeSdk([weak] {
        if (auto self = weak.lock()) self->OnSdkInitializedEvent();
    });
    sdk.SetCreativeDebuggerEnabled(false);
}

// The order matters: the listener is told first so that it can take the SDK's callbacks before any
// ad is requested, then the caller's completion runs, and only then do loads start. Relies on Init
// having checked the collaborators.
void ApplovinMaxController::OnSdkInitializedEvent() {
    engine::Log::Info("Applovin sdk initialized");
    services_.mediation->SetMuted(true);
    if (ApplovinMaxAdEventListener* listener = Listener()) listener->OnSdkInitialized();
    if (onAdSDKInitialized) onAdSDKInitialized();
    IAdManagerHooks& manager = *services_.adManager;
    if (bannerAdUnitID.empty())
        engine::Log::Info(kNoBannerUnit);
    else if (manager.CanShowAds())
        RequestBannerAd();
    // Banners and interstitials wait for CanShowAds(), while rewarded videos need only a unit.
    // With CanShowAds() false and all three units set, only the rewarded load starts here.
    if (!interstitialAdUnitID.empty() && manager.CanShowAds()) manager.loadAvailableInterstitials();
    if (!rewardedAdUnitID.empty())
        manager.loadAvailableRewardedVideos();
    else
        engine::Log::Info(kNoRewardedUnit);
}

// Uses ExistingInstance() so that a mere query never creates a controller or a listener. The
// initialisation test comes before the readiness call because it also rules out a null mediation
// pointer.
bool ApplovinMaxController::IsInterstitialLoaded() {
    const ApplovinMaxController* self = ExistingInstance();
    return self && self->IsSdkInitialized() && !self->interstitialAdUnitID.empty() &&
           self->services_.mediation->IsInterstitialReady(self->interstitialAdUnitID);
}

bool ApplovinMaxController::IsRewardedLoaded() {
    const ApplovinMaxController* self = ExistingInstance();
    return self && self->IsSdkInitialized() && !self->rewardedAdUnitID.empty() &&
           self->services_.mediation->IsRewardedAdReady(self->rewardedAdUnitID);
}

// Asks for a bid first; the banner itself is created only when the bid callback arrives, whether
// it succeeded or failed. When ads are removed it returns without a log and leaves bannerStatus
// unchanged.
void ApplovinMaxController::RequestBannerAd() {
    if (!HasCollaborators("RequestBannerAd")) return;
    if (services_.adManager->AreAdsRemoved()) return;
    if (!IsSdkInitialized()) {
        engine::Log::Info(kNotInitialized);
        return;
    }
    if (bannerAdUnitID.empty()) {
        bannerStatus = AdStatus::NoFill;
        return;
    }
    // Discards the previous bid request before its pointer is overwritten below.
    if (bannerAdRequest) bannerAdRequest->Destroy();
    // The slot and the size must agree: a tablet uses the tablet slot at 728 by 90, anything else
    // the standard slot at 320 by 50.
    const bool tablet = services_.mediation->IsTablet();
    const std::string& slot =
        tablet ? settings_.amazonTabletBannerSlotId : settings_.amazonBannerSlotId;
    std::weak_ptr<ApplovinMaxController> weak = weak_from_this();
    platform::BidCallbacks callbacks;
    callbacks.onSuccess = [weak](const std::string& response) {
        auto self = weak.lock();
        if (!self) return;
        // The bid response is attached to the ad unit before the banner is created, so that it is
        // in place when the SDK starts on that banner.
        self->services_.mediation->SetBannerLocalExtraParameter(self->bannerAdUnitID,
                                                                kAmazonResponseKey, response);
        self->CreateAndShowBanner();
    };
    // A failed bid does not cost the banner: the error is passed on under its own key and creation
    // goes ahead.
    callbacks.onFailure = [weak](const std::string& error) {
        auto self = weak.lock();
        if (!self) return;
        engine::Log::Info("On Amazon banner load error for Applovin : " + error);
        self->services_.mediation->SetBannerLocalExtraParameter(self->bannerAdUnitID,
                                                                kAmazonErrorKey, error);
        self->CreateAndShowBanner();
    };
    bannerAdRequest = services_.headerBidding->RequestBannerBid(slot, tablet ? 728 : 320,
                                                                tablet ? 90 : 50, callbacks);
    // Means that a bid was asked for, not that a banner has loaded or is visible.
    bannerStatus = AdStatus::Requested;
    engine::Log::Info("Ads - Sent banner request");
}

void ApplovinMaxController::CreateAndShowBanner() {
    platform::IMediationSdk& sdk = *services_.mediation;
    sdk.CreateBanner(bannerAdUnitID, bannerPosition);
    sdk.SetBannerBackgroundColor(bannerAdUnitID, bannerBGColor);
    sdk.ShowBanner(bannerAdUnitID);
}

// Unlike RequestBannerAd, an empty unit is only logged here and does not set bannerStatus to
// NoFill.
bool ApplovinMaxController::CanTouchBanner(const char* operation) const {
    if (!HasCollaborators(operation)) return false;
    if (!IsSdkInitialized()) {
        engine::Log::Info(kNotInitialized);
        return false;
    }
    if (bannerAdUnitID.empty()) {
        engine::Log::Info(kNoBannerUnit);
        return false;
    }
    return true;
}

void ApplovinMaxController::HideBanner(bool hide) {
    if (!CanTouchBanner("HideBanner")) return;
    if (hide)
        services_.mediation->HideBanner(bannerAdUnitID);
    else
        services_.mediation->ShowBanner(bannerAdUnitID);
}

// bannerStatus keeps its last value, as it tracks requests rather than what is on screen.
void ApplovinMaxController::DestroyBannerAd() {
    if (!CanTouchBanner("DestroyBannerAd")) return;
    services_.mediation->DestroyBanner(bannerAdUnitID);
}

// An interstitial that is already ready ends the call with the status unchanged, so repeated calls
// do not stack loads on top of a finished one.
void ApplovinMaxController::LoadInterstitial() {
    if (!HasCollaborators("LoadInterstitial")) return;
    if (!IsSdkInitialized()) {
        standardmodules::ZoltFirebase::FirebaseLog::Error(
            "Applovin is not initialized yet. Interstitial");
        return;
    }
    if (interstitialAdUnitID.empty()) {
        interstitialStatus = AdStatus::NoFill;
        engine::Log::Info("No interstitial ad unit to Init interstitial");
        return;
    }
    if (services_.mediation->IsInterstitialReady(interstitialAdUnitID)) {
        engine::Log::Info("interstitial already loaded");
        return;
    }
    // The flag is cleared only after the checks above pass, so a call made too early does not use
    // up the bid. For example, a call before the SDK starts leaves it true, the next valid call
    // goes through the bid, and later ones load directly.
    if (isFirstLoadInterstitial) {
        isFirstLoadInterstitial = false;
        RequestInterstitialBidThenLoad();
    } else {
        services_.mediation->LoadInterstitial(interstitialAdUnitID);
    }
    interstitialStatus = AdStatus::Requested;
    engine::Log::Info("Ads - Requested interstitial");
}

// Loading is left to the callbacks because the bid result has to be attached to the ad unit first.
// Both outcomes end in LoadInterstitial on the SDK, so a missing bid delays the load but does not
// cancel it.
void ApplovinMaxController::RequestInterstitialBidThenLoad() {
    std::weak_ptr<ApplovinMaxController> weak = weak_from_this();
    platform::BidCallbacks callbacks;
    callbacks.onSuccess = [weak](const std::string& response) {
        auto self = weak.lock();
        if (!self) return;
        engine::Log::Info("On Amazon intersitial onSuccess for Applovin : " + response);
        platform::IMediationSdk& sdk = *self->services_.mediation;
        sdk.SetInterstitialLocalExtraParameter(self->interstitialAdUnitID, kAmazonResponseKey,
                                               response);
        sdk.LoadInterstitial(self->interstitialAdUnitID);
    };
    callbacks.onFailure = [weak](const std::string& error) {
        auto self = weak.lock();
        if (!self) return;
        engine::Log::Info("On Amazon intersitial load error for Applovin : " + error);
        platform::IMediationSdk& sdk = *self->services_.mediation;
        sdk.SetInterstitialLocalExtraParameter(self->interstitialAdUnitID, kAmazonErrorKey, error);
        sdk.LoadInterstitial(self->interstitialAdUnitID);
    };
    if (interstitialAdRequest) interstitialAdRequest->Destroy();
    interstitialAdRequest = services_.headerBidding->RequestInterstitialBid(
        settings_.amazonInterstitialSlotId, callbacks);
}

void ApplovinMaxController::ShowInterstitialAd() {
    engine::Log::Info("Starting ShowInterstitialAd..");
    if (!HasCollaborators("ShowInterstitialAd")) return;
    if (!IsSdkInitialized() || interstitialAdUnitID.empty() ||
        !services_.mediation->IsInterstitialReady(interstitialAdUnitID)) {
        engine::Log::Info("Interstitial ad not loaded");
        return;
    }
    services_.mediation->ShowInterstitial(interstitialAdUnitID);
}

// Goes straight to the mediation SDK without a header bid, and without first asking whether an ad
// is already loaded.
void ApplovinMaxController::LoadRewardedAd() {
    if (!HasCollaborators("LoadRewardedAd")) return;
    if (!IsSdkInitialized()) {
        engine::Log::Error("Applovin is not initialized yet. Rewarded");
        return;
    }
    if (rewardedAdUnitID.empty()) {
        engine::Log::Error(kNoRewardedUnit);
        return;
    }
    isFirstLoadRewarded = false;
    services_.mediation->LoadRewardedAd(rewardedAdUnitID);
}

void ApplovinMaxController::ShowRewardedAd(const StandardModule::PlayerStat* source) {
    if (!HasCollaborators("ShowRewardedAd")) return;
    if (!IsSdkInitialized() || rewardedAdUnitID.empty() ||
        !services_.mediation->IsRewardedAdReady(rewardedAdUnitID)) {
        engine::Log::Info("rewarded ad not loaded");
        return;
    }
    // Set after the readiness check and before showing: a refused call leaves the earlier source
    // in place, and the listener already has the new one when display callbacks arrive.
    if (ApplovinMaxAdEventListener* listener = Listener()) listener->SetAdSource(source);
    services_.mediation->ShowRewardedAd(rewardedAdUnitID);
}

// Reads the cached handle rather than calling Listener(), which would create the very object whose
// absence is being reported.
void ApplovinMaxController::OnApplicationFocusChanged(bool /*focused*/) {
    if (!services_.mediation)
        engine::Log::Error("ApplovinMaxController: the mediation SDK is missing");
    if (!listener_.Get())
        engine::Log::Error("ApplovinMaxController: the ad event listener is missing");
}

}  // namespace Zolt::ApplovinMax
