#pragma once
// Takes the mediation SDK's callbacks once it has initialised: forwards them to the
// ad manager, retries failed loads after a back-off on the engine clock, and turns
// impressions, clicks and revenue into analytics and the one-shot lifetime-value
// events. Banner loads and revenue may arrive off the main thread and are handed
// to it; the other callbacks act where they arrive. Lives across scene loads.

#include <optional>
#include <set>
#include <string>

#include "engine/scene/Component.h"
#include "platform/MediationSdk.h"

namespace StandardModule {
class PlayerStat;
}

namespace Zolt::ApplovinMax {

/// What the back-off and the revenue milestones read from the application manager.
struct AdNetworkManagerValues {
    int adRefreshLogic = 0;
    int MaxAdRefetchDelay = 4;
    bool sendAdRevenueEventToKochava = true;
};

class ApplovinMaxAdEventListener : public engine::Component {
public:
    static constexpr const char* kLogPrefix = "ApplovinAdEventListener : ";
    static constexpr const char* kBannerImpressionsKey = "applovinMaxBannerImpressions";
    static constexpr const char* kBannerRevenueKey = "applovinMaxBannerRevenue";
    static constexpr const char* kTotalAdRevenueKey = "applovinTotalAdRevenue";
    static constexpr const char* kTotalLtvKey = "applovinTotalLTV";
    static constexpr const char* SENT_LTV_EVENT = "ltvsent";
    static constexpr int kBannerLoadsPerView = 10;

    /// The manager's values; none when no application manager runs. Reads the running
    /// manager unless a test replaces it.
    static std::function<std::optional<AdNetworkManagerValues>()> ManagerValues;

    int consecutiveInterstitialFails = 0;
    int consecutiveRewardedFails = 0;
    std::string game_mode, game_mode_2, counter;
    float price = 0;
    std::set<std::string> clickedInterstitials;

    /// Seconds before the next load after `failures` consecutive failures (this one counted).
    static float GetRetryDelay(int failures);
    static float GetRetryDelay(int failures, const std::optional<AdNetworkManagerValues>& values);

    /// The source of the next ad's analytics (null clears it).
    void SetAdSource(const StandardModule::PlayerStat* source);
    void ClearAdSource();

    /// The SDK finished initialising: take its callbacks, settle revenue milestones.
    void OnSdkInitialized();
    /// Sends "Start Trial" for the revenue not yet forwarded, and each lifetime-value
    /// event whose threshold the total has passed and that was never sent.
    void CheckRevenueMilestones();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void RegisterCallbacks();
    platform::MediationCallbacks Callbacks();
    static void Log(const std::string& message);
    static std::string ErrorDetails(const std::string& unit, const platform::AdErrorInfo& error);

    void OnBannerLoaded(const platform::AdInfo& info);
    void OnBannerClicked(const platform::AdInfo& info);
    void OnInterstitialLoaded();
    void OnInterstitialLoadFailed(const std::string& unit, const platform::AdErrorInfo& error);
    void OnInterstitialDisplayFailed(const std::string& unit, const platform::AdErrorInfo& error);
    void OnInterstitialDisplayed(const platform::AdInfo& info);
    void OnInterstitialHidden();
    void OnFullScreenClicked(const platform::AdInfo& info, const char* type);
    void OnRewardedLoaded();
    void OnRewardedLoadFailed(const std::string& unit, const platform::AdErrorInfo& error);
    void OnRewardedDisplayFailed(const std::string& unit, const platform::AdErrorInfo& error);
    void OnRewardedDisplayed(const platform::AdInfo& info);
    void OnRewardedHidden();
    void OnRewardedReward();
    void OnRevenuePaid(const platform::AdInfo& info);
    void SendAdView(const char* adType, const std::string& revenue, const std::string& network);
    void FillSource(StandardModule::PlayerStat& stat) const;

    bool sdkInitialized_ = false;
    bool callbacksRegistered_ = false;
};

}  // namespace Zolt::ApplovinMax
