/*
 * Drives the popup through its node's activation: Show activates it, and OnEnable then lays out
 * the row, raises the balance widget and starts the wait for the continue button. Closing
 * deactivates the node and fades the widget out. Both depend on the ladder day that
 * DailyRewardManager set before showing the popup, day 1 without a manager.
 */
#include "profile/DailyRewards.h"

#include "engine/scene/Node.h"
#include "engine/tween/Tweens.h"
#include "framework/InputManager.h"
#include "profile/BalanceButtonFade.h"
#include "profile/DailyRewardManager.h"
#include "profile/ProfileManager.h"
#include "profile/UIFeedback.h"

#include <algorithm>
#include <limits>

namespace {

constexpr float kWaitingAlpha = 0.5f;

}  // namespace

void DailyRewards::Show() {
    engine::Node* node = GetNode();
    // Raised before activation, since OnEnable lifts the balance widget in its turn and the popup
    // could otherwise cover it.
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
    // A due day at the top of the int range still ends the row on it, never past it.
    const int panels = static_cast<int>(allDayRewards.size());
    // With seven panels, due day 5 shows days 3 to 9. Due day 2147483647 starts at 2147483641, so
    // first + i cannot overflow.
    const int first =
        std::min(FirstDayShown(due), std::numeric_limits<int>::max() - std::max(panels - 1, 0));
    for (int i = 0; i < panels; ++i) {
        if (DailyRewardPanel* panel = allDayRewards[static_cast<std::size_t>(i)].Get()) {
            // Set ahead of SetReward, which starts the due panel's collection.
            panel->flightTarget = gemBalanceIcon;
            panel->SetReward(first + i, due, ladder.RewardOfDay(first + i));
        }
    }
    Invoke("EnableContinue", kContinueDelay, [this] { SetContinueEnabled(true); });
}

void DailyRewards::SetContinueEnabled(bool enabled) {
    if (engine::Image* fill = continueWaitFill.Get()) {
        // Stops an earlier fill from writing over the reset bar.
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
    // A press the gate refuses leaves the popup open; without a gate every press closes it.
    if (gate && !gate->canInput(0.25f, true)) return;
    if (UIFeedback* feedback = UIFeedback::Instance()) feedback->PlayButtonPressEffect();
    GetNode()->SetActive(false);
    FadeBalance(0.0f, BalanceButtonFade::kHideDelay);
}

void DailyRewards::FadeBalance(float alpha, float delay) {
    BalanceButtonFade::FadeTo(currencyBalanceButton.Get(), alpha, delay);
}
