#pragma once
// The ad-mediation SDK, by kind: initialise with a key, banners, interstitials and
// rewarded ads per ad unit, readiness, local extra parameters, and callbacks per ad
// format. A phone build wraps the vendor's SDK; the desktop form (DesktopMediationSdk)
// asks an ad server for VAST documents. Callbacks may come on any thread; the
// desktop form delivers them on the main thread.

#include <functional>
#include <string>

#include "engine/core/Math.h"
#include "platform/AdPresenter.h"

namespace platform {

enum class AdFormat { Banner, Interstitial, Rewarded, MRec };

const char* ToString(AdFormat format);

/// What the SDK tells about one ad.
struct AdInfo {
    std::string adUnitIdentifier;
    AdFormat adFormat = AdFormat::Banner;
    std::string networkName;
    std::string creativeIdentifier;
    std::string placement;
    /// In US dollars; 0 when unknown.
    double revenue = 0;
};

enum class AdErrorCode {
    Unspecified,
    NoFill,
    AdLoadFailed,
    NetworkError,
    NetworkTimeout,
    NoNetwork,
    FullscreenAdAlreadyShowing,
    FullscreenAdNotReady,
    DontKeepActivitiesEnabled,
    InvalidAdUnitId
};

const char* ToString(AdErrorCode code);

struct AdErrorInfo {
    AdErrorCode code = AdErrorCode::Unspecified;
    std::string message;
    /// What the mediated network (or the server) said, for the log.
    std::string mediatedNetworkErrorMessage;
    /// A summary of the waterfall that failed, for the log.
    std::string adLoadFailureInfo;
};

/// The SDK's callbacks, per format. Every member may be empty.
struct MediationCallbacks {
    using Info = std::function<void(const std::string& adUnitId, const AdInfo& info)>;
    using Error = std::function<void(const std::string& adUnitId, const AdErrorInfo& error)>;
    using DisplayError = std::function<void(const std::string& adUnitId, const AdErrorInfo& error,
                                            const AdInfo& info)>;

    Info onBannerLoaded, onBannerClicked, onBannerRevenuePaid;
    Error onBannerLoadFailed;

    Info onInterstitialLoaded, onInterstitialDisplayed, onInterstitialHidden, onInterstitialClicked,
        onInterstitialRevenuePaid;
    Error onInterstitialLoadFailed;
    DisplayError onInterstitialDisplayFailed;

    Info onRewardedLoaded, onRewardedDisplayed, onRewardedHidden, onRewardedClicked,
        onRewardedRevenuePaid, onRewardedReceivedReward;
    Error onRewardedLoadFailed;
    DisplayError onRewardedDisplayFailed;

    Info onMRecRevenuePaid;
};

class IMediationSdk {
public:
    virtual ~IMediationSdk() = default;

    virtual void SetSdkKey(const std::string& sdkKey) = 0;
    virtual void SetVerboseLogging(bool enabled) = 0;
    virtual void SetHasUserConsent(bool granted) = 0;
    virtual void SetCreativeDebuggerEnabled(bool enabled) = 0;
    /// Starts initialisation; `onInitialized` is called once when it is done. Before it,
    /// the SDK makes no network request.
    virtual void InitializeSdk(std::function<void()> onInitialized) = 0;
    virtual bool IsInitialized() const = 0;
    virtual void SetMuted(bool muted) = 0;
    virtual bool IsTablet() const = 0;

    /// Replaces every callback (an empty set removes them).
    virtual void SetCallbacks(MediationCallbacks callbacks) = 0;

    virtual void CreateBanner(const std::string& adUnitId, BannerPosition position) = 0;
    virtual void SetBannerBackgroundColor(const std::string& adUnitId, engine::Color color) = 0;
    virtual void SetBannerLocalExtraParameter(const std::string& adUnitId, const std::string& key,
                                              const std::string& value) = 0;
    virtual void ShowBanner(const std::string& adUnitId) = 0;
    virtual void HideBanner(const std::string& adUnitId) = 0;
    virtual void DestroyBanner(const std::string& adUnitId) = 0;

    virtual void SetInterstitialLocalExtraParameter(const std::string& adUnitId,
                                                    const std::string& key,
                                                    const std::string& value) = 0;
    virtual void LoadInterstitial(const std::string& adUnitId) = 0;
    virtual bool IsInterstitialReady(const std::string& adUnitId) const = 0;
    virtual void ShowInterstitial(const std::string& adUnitId) = 0;

    virtual void LoadRewardedAd(const std::string& adUnitId) = 0;
    virtual bool IsRewardedAdReady(const std::string& adUnitId) const = 0;
    virtual void ShowRewardedAd(const std::string& adUnitId) = 0;
};

}  // namespace platform
