#pragma once
// This game's ad manager: one interstitial unit and one banner unit under the mediation
// network's name, no rewarded unit, and the rewarded callbacks a caller hands it. It also
// answers what the end of a game asks of the ads (EndOfGameServices), together with the
// review prompt of the screen stack.

#include <functional>
#include <string>

#include "ads/ZoltGameAdManager.h"
#include "core/EndOfGameServices.h"

namespace Assets::Scripts::Ads {

class GameAdManager : public StandardModule::ZoltGameAdManager<GameAdManager> {
public:
    /// Settings of the content: the units (16 hex digits each).
    std::string interstitialAdUnitId;
    std::string bannerAdUnitId;

    std::function<void()> rewardedAdSuccess, rewardedAdFail;
    bool shouldReward = false;

    void Reflect(engine::FieldVisitor& v) override;

    /// False when no rewarded ad is loaded; else shows it and calls one of the two later.
    bool ShowRewardedVideo(std::function<void()> success, std::function<void()> failure);
    void RemovedRewardedVideoCallbacks();

    void OnRewardedVideoReceivedReward() override;
    void OnRewardedVideoDismissed() override;

protected:
    void Awake() override;
    void OnDestroy() override;
};

/// What the end of a game, the replay and the pause panel's restart ask of the ads.
class AdEndOfGameServices : public EndOfGameServices {
public:
    bool CheckForReviewAppPopupOnGameOver(int gameOverId) override;
    void ShowLoadedInterstitials(int gameState) override;
    int InterstitialTiming() const override;
};

}  // namespace Assets::Scripts::Ads
