#include "ui/GameAdManager.h"

#include "engine/core/Log.h"
#include "startup/ZoltGameManagerBase.h"
#include "ui/UIController.h"

namespace Assets::Scripts::Ads {

void GameAdManager::Reflect(engine::FieldVisitor& v) {
    ZoltGameAdManagerBase::Reflect(v);
    v.Field("interstitialAdUnitId", interstitialAdUnitId);
    v.Field("bannerAdUnitId", bannerAdUnitId);
}

void GameAdManager::Awake() {
    ZoltGameAdManagerBase::Awake();
    EndOfGameServices::Set(std::make_unique<AdEndOfGameServices>());
    if (!interstitialAdUnitId.empty()) _interstitialDict[kApplovinNetwork] = {interstitialAdUnitId};
    if (!bannerAdUnitId.empty()) _bannerDict[kApplovinNetwork] = {bannerAdUnitId};
    // This game ships no rewarded unit.
    _rewardedDict = {};
}

void GameAdManager::OnDestroy() {
    EndOfGameServices::Set(nullptr);
    ZoltGameAdManagerBase::OnDestroy();
}

bool GameAdManager::ShowRewardedVideo(std::function<void()> success,
                                      std::function<void()> failure) {
    if (!IsRewardedLoaded()) return false;
    shouldReward = false;
    rewardedAdSuccess = std::move(success);
    rewardedAdFail = std::move(failure);
    showLoadedRewarded(0, nullptr);
    return true;
}

void GameAdManager::RemovedRewardedVideoCallbacks() {
    rewardedAdSuccess = nullptr;
    rewardedAdFail = nullptr;
}

void GameAdManager::OnRewardedVideoReceivedReward() {
    ZoltGameAdManagerBase::OnRewardedVideoReceivedReward();
    shouldReward = true;
}

void GameAdManager::OnRewardedVideoDismissed() {
    ZoltGameAdManagerBase::OnRewardedVideoDismissed();
    const auto callback = shouldReward ? rewardedAdSuccess : rewardedAdFail;
    RemovedRewardedVideoCallbacks();
    if (callback) callback();
}

bool AdEndOfGameServices::CheckForReviewAppPopupOnGameOver(int gameOverId) {
    UIController* ui = UIController::ExistingInstance();
    return ui && ui->CheckForReviewAppPopupOnGameOver(gameOverId);
}

void AdEndOfGameServices::ShowLoadedInterstitials(int gameState) {
    if (GameAdManager* ads = GameAdManager::ExistingInstance())
        ads->showLoadedInterstitials(gameState);
    else
        engine::Log::Warning("[GameAdManager] no ad manager: no interstitial");
}

int AdEndOfGameServices::InterstitialTiming() const {
    const StandardModule::ZoltGameManagerBase* manager =
        StandardModule::ZoltGameManagerBase::Current();
    return manager ? manager->GetExperimentValue("interstitialTiming", -1) : 0;
}

}  // namespace Assets::Scripts::Ads
