/*
 * Loads, shows and tracks ads from an ad server that answers with VAST documents. The public calls
 * are thin: they work on a shared State, which keeps one Slot per format and ad unit. A load runs
 * from Load to FetchAd on the worker, then comes back through the poster to Finished, Deliver and
 * Loaded. Showing hands the creative to the presenter, whose callbacks send the tracking requests
 * and inform the game. State has no lock, so public calls, presenter callbacks and posted calls
 * must share one thread, and loads are dropped until initialisation has finished.
 */
#include "platform/DesktopMediationSdk.h"

#include <fmt/format.h>

#include <optional>
#include <utility>
#include <vector>

#include "engine/assets/ImageSizeReader.h"
#include "engine/core/Log.h"
#include "platform/NetworkAccess.h"
#include "platform/VastDocument.h"

namespace platform {
namespace {

constexpr const char* kPrefix = "[DesktopAds] ";

// An ad ready to show: the image bytes are already here and the tracking addresses are already
// resolved, so showing it needs no further fetch.
struct LoadedAd {
    AdInfo info;
    AdCreative creative;
    std::vector<std::string> impressionUrls;
    std::vector<std::string> clickTrackingUrls;
};

// When ad is set the load succeeded and error keeps its defaults; otherwise error says why it
// failed.
struct LoadOutcome {
    std::optional<LoadedAd> ad;
    AdErrorInfo error;
};

// What is remembered for one format and ad unit. It comes into being on first use, so extras and a
// background can be set before the banner is created.
struct Slot {
    std::map<std::string, std::string> extras;
    // Set from the moment a job is pushed until Finished; it keeps a second Load from starting
    // alongside the first.
    bool loading = false;
    // A full-screen show takes the ad out, while a banner keeps it so that it can be drawn again.
    // A failed reload leaves the earlier ad in place.
    std::optional<LoadedAd> ad;
    // Banners only.
    bool created = false, shown = false, hidden = false, impressionSent = false, clickSent = false;
    BannerPosition position = BannerPosition::BottomCenter;
    engine::Color background = engine::Color::Clear();
};

AdErrorInfo Failure(AdErrorCode code, std::string message, std::string details = {}) {
    AdErrorInfo error;
    error.code = code;
    error.message = std::move(message);
    // The details fill two fields, so they are copied here first and moved on the next line; the
    // other order would leave this one empty.
    error.mediatedNetworkErrorMessage = details;
    error.adLoadFailureInfo = std::move(details);
    return error;
}

const char* FormatPath(AdFormat format) {
    switch (format) {
        case AdFormat::Banner:
            return "banner";
        case AdFormat::Interstitial:
            return "interstitial";
        case AdFormat::Rewarded:
            return "rewarded";
        case AdFormat::MRec:
            return "mrec";
    }
    // Reached only by a value outside the enumerators; the switch has no default, so a compiler
    // can warn when a new format is not handled.
    return "banner";
}

// Keeps the order and drops addresses that cannot be resolved. A bad tracking link therefore costs
// one count and not the ad.
std::vector<std::string> Resolved(const std::string& base, const std::vector<std::string>& urls) {
    std::vector<std::string> out;
    for (const std::string& url : urls) {
        std::string resolved = VastDocument::ResolveUrl(base, url);
        if (!resolved.empty()) out.push_back(std::move(resolved));
    }
    return out;
}

/// On the worker: the document, then its image.
LoadOutcome FetchAd(const DesktopAdServerSettings& settings, const std::string& url,
                    AdFormat format, const std::string& unit) {
    const HttpResponse answer = DesktopAdServer::Get(settings, url, VastDocument::kMaxBytes + 1);
    if (!answer.ok) {
        return {std::nullopt,
                Failure(DesktopAdServer::TimedOut(answer) ? AdErrorCode::NetworkTimeout
                                                          : AdErrorCode::NetworkError,
                        "the ad request got no answer", answer.error)};
    }
    // 204 is the server's plain "nothing to show" and counts as no fill, as does a VAST document
    // without an ad; other statuses except 200 are load failures.
    if (answer.status == 204)
        return {std::nullopt, Failure(AdErrorCode::NoFill, "No Fill", "HTTP 204")};
    if (answer.status != 200) {
        return {std::nullopt, Failure(AdErrorCode::AdLoadFailed, "the ad server failed",
                                      "HTTP " + std::to_string(answer.status))};
    }
    const VastResult vast = VastDocument::Parse(answer.body);
    if (vast.kind == VastResult::Kind::NoFill)
        return {std::nullopt,
                Failure(AdErrorCode::NoFill, "No Fill", "the VAST document has no ad")};
    if (vast.kind == VastResult::Kind::Malformed)
        return {std::nullopt, Failure(AdErrorCode::AdLoadFailed, "the ad is unusable", vast.error)};
    // The two failing kinds have returned, so this relies on Parse filling ad for the kind that
    // remains.
    const VastAd& ad = *vast.ad;
    const std::string imageUrl = VastDocument::ResolveUrl(url, ad.creative.resourceUrl);
    if (imageUrl.empty()) {
        return {std::nullopt,
                Failure(AdErrorCode::AdLoadFailed, "the ad is unusable",
                        "the creative's address is not http: " + ad.creative.resourceUrl)};
    }
    // One byte more than allowed is requested so that an oversized image shows itself: with a
    // limit of 1000, a body of 1001 bytes is refused, where a cut at 1000 would pass as complete.
    const HttpResponse image = DesktopAdServer::Get(settings, imageUrl, settings.imageMaxBytes + 1);
    if (!image.ok || image.status != 200 || image.body.empty() ||
        image.body.size() > settings.imageMaxBytes) {
        const std::string why =
            !image.ok ? image.error
            : image.body.size() > settings.imageMaxBytes
                ? "larger than " + std::to_string(settings.imageMaxBytes) + " bytes"
                : "HTTP " + std::to_string(image.status);
        return {std::nullopt, Failure(DesktopAdServer::TimedOut(image) ? AdErrorCode::NetworkTimeout
                                                                       : AdErrorCode::AdLoadFailed,
                                      "the creative could not be fetched", imageUrl + ": " + why)};
    }
    LoadedAd loaded;
    loaded.creative.imageBytes = image.body;
    loaded.creative.mimeType = ad.creative.mimeType;
    loaded.creative.width = ad.creative.width;
    loaded.creative.height = ad.creative.height;
    // Only a PNG is checked against its own bytes. Other types go on with the type and size that
    // the document declares.
    if (ad.creative.mimeType == "image/png") {
        const engine::ImageSize size = engine::ImageSizeReader::FromPng(image.body, imageUrl);
        if (size.width == 0) {
            return {std::nullopt, Failure(AdErrorCode::AdLoadFailed, "the creative is not an image",
                                          imageUrl + " is not a PNG")};
        }
        // Both sides are replaced even if only one is missing, so the proportions stay those of
        // the image: a declared 320x0 with a 640x100 PNG becomes 640x100, not 320x100.
        if (loaded.creative.width == 0 || loaded.creative.height == 0) {
            loaded.creative.width = size.width;
            loaded.creative.height = size.height;
        }
    }
    // Unlike the image address, an unusable click address does not fail the load; the creative
    // just carries the resolved result.
    const std::string through = VastDocument::ResolveUrl(url, ad.creative.clickThroughUrl);
    loaded.creative.clickThroughUrl = through;
    loaded.impressionUrls = Resolved(url, ad.impressionUrls);
    loaded.clickTrackingUrls = Resolved(url, ad.creative.clickTrackingUrls);
    loaded.info.adUnitIdentifier = unit;
    loaded.info.adFormat = format;
    loaded.info.networkName = ad.adSystem.empty() ? "Unknown" : ad.adSystem;
    loaded.info.creativeIdentifier = ad.creative.id;
    // Revenue is passed on only when it is in dollars or names no currency. An amount in another
    // currency is reported as 0, since nothing here converts it.
    loaded.info.revenue =
        ad.currency.empty() || ad.currency == "USD" ? ad.ImpressionRevenue() : 0.0;
    return {std::move(loaded), {}};
}

}  // namespace

// Everything the SDK remembers, held by a shared pointer so that posted calls and presenter
// callbacks can keep weak pointers to it. They lock the pointer first and do nothing once the SDK
// is gone. The worker thread only carries the weak pointer along and never locks it.
struct DesktopMediationSdk::State : std::enable_shared_from_this<State> {
    DesktopAdServerSettings settings;
    PostToMain post;
    // Borrowed: it points at the worker_ member of the SDK object that owns this state.
    AdRequestWorker* worker = nullptr;
    IAdPresenter* presenter = nullptr;
    MediationCallbacks callbacks;
    bool initialized = false, initializing = false, tablet = false, muted = false;
    // One flag for interstitial and rewarded ads together, as only one of them may cover the
    // screen at a time.
    bool fullScreenShowing = false;
    std::map<std::pair<AdFormat, std::string>, Slot> slots;

    // Creates an empty slot when there is none. References into a std::map survive later
    // insertions, so they end only when DestroyBanner erases that entry.
    Slot& SlotOf(AdFormat format, const std::string& unit) { return slots[{format, unit}]; }

    // Sends each address as its own job and never reports back to the game; a failure is only
    // logged. The jobs keep the what pointer and not its text, so callers must pass a string
    // literal.
    void Fire(const std::vector<std::string>& urls, const char* what) {
        if (!DesktopAdServer::MayRequest(settings)) return;
        for (const std::string& url : urls) {
            worker->Push([settings = settings, url, what] {
                const HttpResponse r = DesktopAdServer::Get(settings, url, 1024);
                if (!r.ok || r.status >= 400)
                    engine::Log::Warning(
                        fmt::format("{}{} tracking {} failed: {}", kPrefix, what, url,
                                    r.ok ? "HTTP " + std::to_string(r.status) : r.error));
            });
        }
    }

    // Runs the checks first and only then marks the slot as loading. A call before initialisation
    // or during a running load returns without any callback, while a refused network or a missing
    // address is reported as a load failure.
    void Load(AdFormat format, const std::string& unit) {
        if (!initialized) {
            engine::Log::Warning(std::string(kPrefix) + "load of " + unit +
                                 " before initialisation");
            return;
        }
        Slot& slot = SlotOf(format, unit);
        if (slot.loading) return;
        if (!DesktopAdServer::MayRequest(settings)) {
            Deliver(format, unit,
                    {std::nullopt, Failure(AdErrorCode::NoNetwork, NetworkAccess::kRefusal)});
            return;
        }
        if (settings.adRequestUrl.empty()) {
            Deliver(
                format, unit,
                {std::nullopt, Failure(AdErrorCode::AdLoadFailed, "no ad server address is set")});
            return;
        }
        // Set after the refusals above, because they bypass Finished, the only place that clears
        // it; set earlier, a refusal would block all later loads of this unit.
        slot.loading = true;
        std::vector<std::pair<std::string, std::string>> query(slot.extras.begin(),
                                                               slot.extras.end());
        const std::string url = DesktopAdServer::WithQuery(
            DesktopAdServer::Expand(settings.adRequestUrl,
                                    {{"format", FormatPath(format)}, {"unit", unit}}),
            query);
        std::weak_ptr<State> weak = weak_from_this();
        // The job takes copies of the settings and the poster, so fetching needs nothing from
        // State. The weak pointer is locked only in the posted call, back on the thread that owns
        // the slots.
        worker->Push([weak, settings = settings, post = post, url, format, unit] {
            LoadOutcome outcome = FetchAd(settings, url, format, unit);
            post([weak, format, unit, outcome = std::move(outcome)]() mutable {
                if (auto self = weak.lock()) self->Finished(format, unit, std::move(outcome));
            });
        });
    }

    void Finished(AdFormat format, const std::string& unit, LoadOutcome outcome) {
        // If the banner was destroyed during the fetch, this makes a fresh slot whose created flag
        // is false, and the check below drops the answer.
        Slot& slot = SlotOf(format, unit);
        slot.loading = false;
        if (format == AdFormat::Banner && !slot.created) return;  // destroyed meanwhile
        Deliver(format, unit, std::move(outcome));
    }

    /// Posted even when known at once, so a caller never sees its callback re-entrantly.
    void Deliver(AdFormat format, const std::string& unit, LoadOutcome outcome) {
        std::weak_ptr<State> weak = weak_from_this();
        // The lambda is mutable because the loaded ad, with its image bytes, is moved out of it
        // and not copied.
        auto deliver = [weak, format, unit, outcome = std::move(outcome)]() mutable {
            auto self = weak.lock();
            if (!self) return;
            if (outcome.ad) {
                self->Loaded(format, unit, std::move(*outcome.ad));
            } else {
                engine::Log::Info(fmt::format("{}{} {} did not load: {} : {} : {}", kPrefix,
                                              FormatPath(format), unit,
                                              ToString(outcome.error.code), outcome.error.message,
                                              outcome.error.adLoadFailureInfo));
                const auto& c = self->callbacks;
                const auto& failed = format == AdFormat::Banner         ? c.onBannerLoadFailed
                                     : format == AdFormat::Interstitial ? c.onInterstitialLoadFailed
                                                                        : c.onRewardedLoadFailed;
                if (failed) failed(unit, outcome.error);
            }
        };
        // Only Finished passes an ad, and it already runs from a posted call, so a success can be
        // delivered directly. Failures may come straight from Load and are posted.
        if (outcome.ad)
            deliver();
        else
            post(std::move(deliver));
    }

    void Loaded(AdFormat format, const std::string& unit, LoadedAd ad) {
        Slot& slot = SlotOf(format, unit);
        // Copied before the ad is moved into the slot, because the callbacks below still need it.
        const AdInfo info = ad.info;
        slot.ad = std::move(ad);
        const auto& c = callbacks;
        if (format == AdFormat::Banner) {
            // A new ad earns its own impression and click, even in a banner that has already
            // counted them for the previous one.
            slot.impressionSent = slot.clickSent = false;
            if (c.onBannerLoaded) c.onBannerLoaded(unit, info);
            // ShowBanner may have come before the ad did; the shown flag remembers it, and the
            // banner is drawn now.
            if (slot.shown && !slot.hidden) PresentBanner(unit);
        } else if (format == AdFormat::Interstitial) {
            if (c.onInterstitialLoaded) c.onInterstitialLoaded(unit, info);
        } else if (c.onRewardedLoaded) {
            c.onRewardedLoaded(unit, info);
        }
    }

    // Draws the slot's ad, or does nothing while the ad or the presenter is missing. It may run
    // several times for the same ad: the creative is drawn again, but impression and revenue go
    // out once.
    void PresentBanner(const std::string& unit) {
        Slot& slot = SlotOf(AdFormat::Banner, unit);
        if (!slot.ad || !presenter) return;
        std::weak_ptr<State> weak = weak_from_this();
        BannerCallbacks banner;
        banner.onClicked = [weak, unit] {
            auto self = weak.lock();
            if (!self) return;
            // Looked up again at the time of the click, since the banner may have been reloaded or
            // destroyed since it was drawn. The click then counts for the ad now in the slot, or
            // for none.
            Slot& s = self->SlotOf(AdFormat::Banner, unit);
            if (!s.ad) return;
            // The click is tracked once per ad, but the game hears of every click.
            if (!s.clickSent) self->Fire(s.ad->clickTrackingUrls, "click");
            s.clickSent = true;
            if (self->callbacks.onBannerClicked) self->callbacks.onBannerClicked(unit, s.ad->info);
        };
        presenter->ShowBanner(unit, slot.ad->creative, slot.position, slot.background, banner);
        if (slot.impressionSent) return;
        slot.impressionSent = true;
        Fire(slot.ad->impressionUrls, "impression");
        if (callbacks.onBannerRevenuePaid) callbacks.onBannerRevenuePaid(unit, slot.ad->info);
    }

    // Shows the unit's loaded ad and uses it up. The four callbacks given to the presenter share
    // ownership of the ad, because the slot no longer holds it, and keep only a weak pointer to
    // State.
    void ShowFullScreen(AdFormat format, const std::string& unit) {
        const bool rewarded = format == AdFormat::Rewarded;
        const auto& failed =
            rewarded ? callbacks.onRewardedDisplayFailed : callbacks.onInterstitialDisplayFailed;
        Slot& slot = SlotOf(format, unit);
        // Used when no ad is loaded, so that the failure callback still learns the unit and the
        // format.
        AdInfo info;
        info.adUnitIdentifier = unit;
        info.adFormat = format;
        // The first reason that applies is reported. A unit that was never loaded gets an empty
        // slot above and ends at "no ad is loaded".
        const char* problem = !initialized        ? "the SDK is not initialised"
                              : !slot.ad          ? "no ad is loaded"
                              : fullScreenShowing ? "another full-screen ad is showing"
                              : !presenter        ? "nothing can draw the ad"
                                                  : nullptr;
        if (problem) {
            const AdErrorCode code = fullScreenShowing ? AdErrorCode::FullscreenAdAlreadyShowing
                                                       : AdErrorCode::FullscreenAdNotReady;
            if (failed) failed(unit, Failure(code, problem), slot.ad ? slot.ad->info : info);
            return;
        }
        auto ad = std::make_shared<LoadedAd>(std::move(*slot.ad));
        // A moved-from optional still counts as filled, so without the reset the unit would stay
        // "ready" with an empty ad. Once it is cleared, the next ad can load while this one is on
        // screen.
        slot.ad.reset();
        // Set before the presenter is called, so that a failure reported from inside that call
        // still leaves it cleared.
        fullScreenShowing = true;
        std::weak_ptr<State> weak = weak_from_this();
        // Held by pointer so that every copy of the callbacks sees the same flag.
        auto shownOnce = std::make_shared<bool>(false);
        auto clickedOnce = std::make_shared<bool>(false);
        FullScreenAdCallbacks show;
        show.onShown = [weak, ad, shownOnce, rewarded] {
            auto self = weak.lock();
            if (!self || *shownOnce) return;
            *shownOnce = true;
            // Impression, display and revenue hang on the presenter's report and not on the
            // request to show, so an ad that fails to appear is not counted.
            self->Fire(ad->impressionUrls, "impression");
            const auto& c = self->callbacks;
            const auto& displayed = rewarded ? c.onRewardedDisplayed : c.onInterstitialDisplayed;
            const auto& paid = rewarded ? c.onRewardedRevenuePaid : c.onInterstitialRevenuePaid;
            if (displayed) displayed(ad->info.adUnitIdentifier, ad->info);
            if (paid) paid(ad->info.adUnitIdentifier, ad->info);
        };
        show.onClicked = [weak, ad, clickedOnce, rewarded] {
            auto self = weak.lock();
            if (!self) return;
            // Repeated clicks all reach the game, but the tracking addresses are called for the
            // first one only.
            if (!*clickedOnce) self->Fire(ad->clickTrackingUrls, "click");
            *clickedOnce = true;
            const auto& c = self->callbacks;
            const auto& clicked = rewarded ? c.onRewardedClicked : c.onInterstitialClicked;
            if (clicked) clicked(ad->info.adUnitIdentifier, ad->info);
        };
        show.onClosed = [weak, ad, rewarded](bool rewardEarned) {
            auto self = weak.lock();
            if (!self) return;
            // Cleared before the game is told, so that its hidden callback can show another
            // full-screen ad at once.
            self->fullScreenShowing = false;
            const auto& c = self->callbacks;
            // The reward comes before the hidden callback, so a game that resumes on hidden has
            // already granted it. For an interstitial, rewardEarned is ignored.
            if (rewarded && rewardEarned && c.onRewardedReceivedReward)
                c.onRewardedReceivedReward(ad->info.adUnitIdentifier, ad->info);
            const auto& hidden = rewarded ? c.onRewardedHidden : c.onInterstitialHidden;
            if (hidden) hidden(ad->info.adUnitIdentifier, ad->info);
        };
        // The ad has already left its slot, so after this failure the unit needs a new load before
        // it can be shown.
        show.onFailedToShow = [weak, ad, rewarded](const std::string& reason) {
            auto self = weak.lock();
            if (!self) return;
            self->fullScreenShowing = false;
            const auto& c = self->callbacks;
            const auto& failedShow =
                rewarded ? c.onRewardedDisplayFailed : c.onInterstitialDisplayFailed;
            if (failedShow)
                failedShow(ad->info.adUnitIdentifier,
                           Failure(AdErrorCode::Unspecified, "the ad could not be shown", reason),
                           ad->info);
        };
        presenter->ShowFullScreenAd(ad->creative, rewarded, std::move(show));
    }
};

DesktopMediationSdk::DesktopMediationSdk(DesktopAdServerSettings settings, PostToMain postToMain)
    : state_(std::make_shared<State>()) {
    // The state must be filled here, before the first public call: Load and InitializeSdk use post
    // and worker without checking them.
    state_->settings = std::move(settings);
    state_->post = std::move(postToMain);
    state_->worker = &worker_;
}

DesktopMediationSdk::~DesktopMediationSdk() {
    // Posted answers find the state gone; the worker's destructor waits for its request.
    state_.reset();
}

// The pointer is borrowed. With null, banners are not drawn and full-screen shows fail with
// "nothing can draw the ad".
void DesktopMediationSdk::SetPresenter(IAdPresenter* presenter) {
    state_->presenter = presenter;
}
void DesktopMediationSdk::SetTablet(bool tablet) {
    state_->tablet = tablet;
}
void DesktopMediationSdk::SetSdkKey(const std::string&) {}
void DesktopMediationSdk::SetVerboseLogging(bool) {}
void DesktopMediationSdk::SetHasUserConsent(bool) {}
void DesktopMediationSdk::SetCreativeDebuggerEnabled(bool) {}

void DesktopMediationSdk::InitializeSdk(std::function<void()> onInitialized) {
    // A repeated call is ignored, and its onInitialized is not run.
    if (state_->initialized || state_->initializing) return;
    state_->initializing = true;
    std::weak_ptr<State> weak = state_;
    // Initialising needs no server: it ends in a later frame, as a device's SDK does.
    state_->post([weak, onInitialized = std::move(onInitialized)] {
        auto self = weak.lock();
        if (!self) return;
        self->initializing = false;
        // Set before the callback, so that the game can start its first loads from inside it.
        self->initialized = true;
        if (onInitialized) onInitialized();
    });
}

bool DesktopMediationSdk::IsInitialized() const {
    return state_->initialized;
}
void DesktopMediationSdk::SetMuted(bool muted) {
    state_->muted = muted;
}
bool DesktopMediationSdk::IsTablet() const {
    return state_->tablet;
}
void DesktopMediationSdk::SetCallbacks(MediationCallbacks callbacks) {
    state_->callbacks = std::move(callbacks);
}

// Starts the load but draws nothing until ShowBanner has been called. Calling it again for the
// same unit stores the new position and requests another ad.
void DesktopMediationSdk::CreateBanner(const std::string& adUnitId, BannerPosition position) {
    Slot& slot = state_->SlotOf(AdFormat::Banner, adUnitId);
    // Must precede Load, because Finished throws away the answer for a banner that is not marked
    // as created.
    slot.created = true;
    slot.position = position;
    state_->Load(AdFormat::Banner, adUnitId);
}

void DesktopMediationSdk::SetBannerBackgroundColor(const std::string& adUnitId,
                                                   engine::Color color) {
    // Only stored; PresentBanner passes it on the next time it draws the banner.
    state_->SlotOf(AdFormat::Banner, adUnitId).background = color;
}

void DesktopMediationSdk::SetBannerLocalExtraParameter(const std::string& adUnitId,
                                                       const std::string& key,
                                                       const std::string& value) {
    Slot& slot = state_->SlotOf(AdFormat::Banner, adUnitId);
    // The response key and the error key exclude each other, so that a request never carries both.
    // Load copies the extras into its address, so they must be set before CreateBanner to reach
    // that request.
    slot.extras.erase(key == "amazon_ad_response" ? "amazon_ad_error" : "amazon_ad_response");
    slot.extras[key] = value;
}

void DesktopMediationSdk::ShowBanner(const std::string& adUnitId) {
    Slot& slot = state_->SlotOf(AdFormat::Banner, adUnitId);
    if (!slot.created) return;
    slot.shown = true;
    const bool wasHidden = slot.hidden;
    slot.hidden = false;
    // Unhiding is enough only if the current ad has already been drawn. If a new ad arrived while
    // the banner was hidden, Loaded reset impressionSent, and PresentBanner must draw it and count
    // it.
    if (wasHidden && state_->presenter && slot.impressionSent)
        state_->presenter->SetBannerHidden(adUnitId, false);
    else
        state_->PresentBanner(adUnitId);
}

void DesktopMediationSdk::HideBanner(const std::string& adUnitId) {
    Slot& slot = state_->SlotOf(AdFormat::Banner, adUnitId);
    if (!slot.created || slot.hidden) return;
    // Recorded even without an ad or a presenter, so that an ad arriving later is not drawn until
    // ShowBanner is called.
    slot.hidden = true;
    if (state_->presenter) state_->presenter->SetBannerHidden(adUnitId, true);
}

void DesktopMediationSdk::DestroyBanner(const std::string& adUnitId) {
    const auto key = std::make_pair(AdFormat::Banner, adUnitId);
    if (!state_->slots.contains(key)) return;
    // Drops the ad, the extras and the flags together, so a banner created again under this unit
    // starts afresh and needs its extras set anew.
    state_->slots.erase(key);
    if (state_->presenter) state_->presenter->DestroyBanner(adUnitId);
}

void DesktopMediationSdk::SetInterstitialLocalExtraParameter(const std::string& adUnitId,
                                                             const std::string& key,
                                                             const std::string& value) {
    Slot& slot = state_->SlotOf(AdFormat::Interstitial, adUnitId);
    // As with banners, one of the two keys replaces the other. The slot outlives a show, so the
    // extras go into every later load until they are replaced.
    slot.extras.erase(key == "amazon_ad_response" ? "amazon_ad_error" : "amazon_ad_response");
    slot.extras[key] = value;
}

void DesktopMediationSdk::LoadInterstitial(const std::string& adUnitId) {
    state_->Load(AdFormat::Interstitial, adUnitId);
}

bool DesktopMediationSdk::IsInterstitialReady(const std::string& adUnitId) const {
    // Uses find and not SlotOf, so that asking about an unknown unit does not create a slot for
    // it.
    const auto it = state_->slots.find({AdFormat::Interstitial, adUnitId});
    return it != state_->slots.end() && it->second.ad.has_value();
}

void DesktopMediationSdk::ShowInterstitial(const std::string& adUnitId) {
    state_->ShowFullScreen(AdFormat::Interstitial, adUnitId);
}

void DesktopMediationSdk::LoadRewardedAd(const std::string& adUnitId) {
    state_->Load(AdFormat::Rewarded, adUnitId);
}

bool DesktopMediationSdk::IsRewardedAdReady(const std::string& adUnitId) const {
    const auto it = state_->slots.find({AdFormat::Rewarded, adUnitId});
    return it != state_->slots.end() && it->second.ad.has_value();
}

void DesktopMediationSdk::ShowRewardedAd(const std::string& adUnitId) {
    // Which callbacks are used and whether a reward can be granted both follow from the format
    // passed here.
    state_->ShowFullScreen(AdFormat::Rewarded, adUnitId);
}

}  // namespace platform
