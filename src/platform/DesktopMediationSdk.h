#pragma once
// The desktop form of the mediation SDK: an ad is an IAB VAST document from the
// ad server (DesktopAdServerSettings) whose static image creative is fetched and
// handed to the presenter to draw; its impression addresses are requested when it
// is shown and its click-tracking addresses at its first click (each once per ad).
// An empty document or HTTP 204 is no fill; an HTTP error, a malformed document, a
// missing image and a time-out are load failures. Requests run on a worker thread;
// every callback comes on the main thread through the poster. Nothing is requested
// before initialisation, and nothing at all while network use is off.

#include <map>
#include <memory>
#include <string>

#include "platform/AdPresenter.h"
#include "platform/AdRequestWorker.h"
#include "platform/DesktopAdServer.h"
#include "platform/MediationSdk.h"

namespace platform {

class DesktopMediationSdk final : public IMediationSdk {
public:
    DesktopMediationSdk(DesktopAdServerSettings settings, PostToMain postToMain);
    ~DesktopMediationSdk() override;

    /// Not owned; null until the scene gives one (ads then fail to show).
    void SetPresenter(IAdPresenter* presenter);
    /// Whether this device counts as a tablet (a phone unless told).
    void SetTablet(bool tablet);
    /// Requests waiting or running (tests wait for 0).
    std::size_t PendingRequests() const { return worker_.Pending(); }

    void SetSdkKey(const std::string& sdkKey) override;
    void SetVerboseLogging(bool enabled) override;
    void SetHasUserConsent(bool granted) override;
    void SetCreativeDebuggerEnabled(bool enabled) override;
    void InitializeSdk(std::function<void()> onInitialized) override;
    bool IsInitialized() const override;
    void SetMuted(bool muted) override;
    bool IsTablet() const override;
    void SetCallbacks(MediationCallbacks callbacks) override;

    void CreateBanner(const std::string& adUnitId, BannerPosition position) override;
    void SetBannerBackgroundColor(const std::string& adUnitId, engine::Color color) override;
    void SetBannerLocalExtraParameter(const std::string& adUnitId, const std::string& key,
                                      const std::string& value) override;
    void ShowBanner(const std::string& adUnitId) override;
    void HideBanner(const std::string& adUnitId) override;
    void DestroyBanner(const std::string& adUnitId) override;

    void SetInterstitialLocalExtraParameter(const std::string& adUnitId, const std::string& key,
                                            const std::string& value) override;
    void LoadInterstitial(const std::string& adUnitId) override;
    bool IsInterstitialReady(const std::string& adUnitId) const override;
    void ShowInterstitial(const std::string& adUnitId) override;

    void LoadRewardedAd(const std::string& adUnitId) override;
    bool IsRewardedAdReady(const std::string& adUnitId) const override;
    void ShowRewardedAd(const std::string& adUnitId) override;

    struct State;

private:
    std::shared_ptr<State> state_;
    AdRequestWorker worker_;
};

}  // namespace platform
