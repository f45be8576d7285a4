/*
 * Connects the game to its ads in both directions. Awake gives the base manager a desktop network
 * factory and the unit ids, and installs AdEndOfGameServices, through which the end of a game
 * reaches the screen stack and this manager. Ads to be drawn come back through ScenePresenter,
 * which passes them to the current AdScreen. For rewarded ads, ShowRewardedVideo keeps two
 * callbacks, the reward event sets a flag, and the dismissal picks which callback runs.
 */
#include "ui/GameAdManager.h"

#include "ads/DesktopAdNetwork.h"
#include "engine/core/Log.h"
#include "startup/ZoltGameManagerBase.h"
#include "ui/AdScreen.h"
#include "ui/UIController.h"

namespace Assets::Scripts::Ads {

void GameAdManager::Reflect(engine::FieldVisitor& v) {
    ZoltGameAdManagerBase::Reflect(v);
    v.Field("interstitialAdUnitId", interstitialAdUnitId);
    v.Field("bannerAdUnitId", bannerAdUnitId);
}

namespace {

/// The scene's presenter as the desktop SDK sees it: found when an ad comes, so the SDK may
/// outlive scene changes.
class ScenePresenter final : public platform::IAdPresenter {
public:
    void ShowFullScreenAd(const platform::AdCreative& creative, bool rewarded,
                          platform::FullScreenAdCallbacks callbacks) override {
        // Without a screen the failure goes back through the callback, so the SDK is not left
        // waiting for an ad that never shows.
        if (AdScreen* screen = AdScreen::Current()) {
            screen->ShowFullScreenAd(creative, rewarded, std::move(callbacks));
        } else if (callbacks.onFailedToShow) {
            callbacks.onFailedToShow("no ad screen in this scene");
        }
    }
    void ShowBanner(const std::string& adUnitId, const platform::AdCreative& creative,
                    platform::BannerPosition position, engine::Color background,
                    platform::BannerCallbacks callbacks) override {
        if (AdScreen* screen = AdScreen::Current())
            screen->ShowBanner(adUnitId, creative, position, background, std::move(callbacks));
    }
    void SetBannerHidden(const std::string& adUnitId, bool hidden) override {
        if (AdScreen* screen = AdScreen::Current()) screen->SetBannerHidden(adUnitId, hidden);
    }
    void DestroyBanner(const std::string& adUnitId) override {
        if (AdScreen* screen = AdScreen::Current()) screen->DestroyBanner(adUnitId);
    }
};

Zolt::ApplovinMax::AdNetworkServices DesktopNetwork(StandardModule::ZoltGameAdManagerBase& ads) {
    // Static because the mediation gets only its address: the object has to exist for as long as
    // an ad may come.
    static ScenePresenter presenter;
    Zolt::ApplovinMax::DesktopAdNetwork network = Zolt::ApplovinMax::DesktopAdNetwork::Create();
    network.mediation->SetPresenter(&presenter);
    return network.Services(&ads);
}

}  // namespace

void GameAdManager::Awake() {
    ZoltGameAdManagerBase::Awake();
    // A factory set before Awake is kept.
    if (!NetworkFactory) NetworkFactory = DesktopNetwork;
    EndOfGameServices::Set(std::make_unique<AdEndOfGameServices>());
    if (!interstitialAdUnitId.empty()) _interstitialDict[kApplovinNetwork] = {interstitialAdUnitId};
    if (!bannerAdUnitId.empty()) _bannerDict[kApplovinNetwork] = {bannerAdUnitId};
    // This game ships no rewarded unit.
    _rewardedDict = {};
}

void GameAdManager::OnDestroy() {
    // Taken out before the base is torn down, the reverse of the order in Awake.
    EndOfGameServices::Set(nullptr);
    ZoltGameAdManagerBase::OnDestroy();
}

bool GameAdManager::ShowRewardedVideo(std::function<void()> success,
                                      std::function<void()> failure) {
    if (!IsRewardedLoaded()) return false;
    // Reset and stored before the show call, so a reward left from an earlier ad does not count
    // and an early dismissal finds its callbacks.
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
    // A copy, taken before the members are cleared: the callback may call ShowRewardedVideo again,
    // and the callbacks stored by that call must not be wiped afterwards.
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
    // Without a manager the answer is 0; with one, -1 goes along as the fallback value.
    return manager ? manager->GetExperimentValue("interstitialTiming", -1) : 0;
}

}  // namespace Assets::Scripts::Ads
