#include "profile/DailyRewards.h"

#include "engine/scene/Node.h"
#include "engine/tween/Tweens.h"
#include "framework/InputManager.h"
#include "profile/BalanceButtonFade.h"
#include "profile/DailyRewardManager.h"
#include "profile/ProfileManager.h"
#include "profile/UIFeedback.h"

namespace {

constexpr float kWaitingAlpha = 0.5f;

}  // namespace

void DailyRewards::Show() {
    engine::Node* node = GetNode();
    node->SetAsLastSibling();
    node->SetActive(true);
}

void DailyRewards::OnEnable() {
    SetContinueEnabled(false);
    FadeBalance(1.0f, 0.0f);
    DailyRewardManager* manager = DailyRewardManager::Instance();
    ProfileManager* profile = ProfileManager::Instance();
    const int due = manager ? manager->currentRewardDay : 1;
    const DailyRewardSettings& ladder =
        profile ? profile->GetAppSettings().dailyRewardsSettings : DailyRewardSettings{};
    int day = FirstDayShown(due);
    for (auto& handle : allDayRewards) {
        if (DailyRewardPanel* panel = handle.Get()) {
            panel->flightTarget = gemBalanceIcon;
            panel->SetReward(day, due, ladder.RewardOfDay(day));
        }
        ++day;
    }
    Invoke("EnableContinue", kContinueDelay, [this] { SetContinueEnabled(true); });
}

void DailyRewards::SetContinueEnabled(bool enabled) {
    if (engine::Image* fill = continueWaitFill.Get()) {
        engine::Tweens::Kill(fill);
        fill->fillAmount = 0.0f;
        fill->GetNode()->SetActive(!enabled);
        if (!enabled)
            engine::Tweens::Fill(fill, 1.0f, kContinueDelay).SetEase(engine::Ease::Linear);
    }
    engine::Button* button = btnContinue.Get();
    if (!button) return;
    button->interactable = enabled;
    // A button that cannot be pressed yet looks faded.
    if (auto* group = button->GetComponent<engine::CanvasGroup>())
        group->alpha = enabled ? 1.0f : kWaitingAlpha;
}

void DailyRewards::Close() {
    InputManager* gate = InputManager::Instance();
    if (gate && !gate->canInput(0.25f, true)) return;
    if (UIFeedback* feedback = UIFeedback::Instance()) feedback->PlayButtonPressEffect();
    GetNode()->SetActive(false);
    FadeBalance(0.0f, BalanceButtonFade::kHideDelay);
}

void DailyRewards::FadeBalance(float alpha, float delay) {
    BalanceButtonFade::FadeTo(currencyBalanceButton.Get(), alpha, delay);
}
