#include "profile/ProfileComponents.h"

#include "engine/reflect/ComponentRegistry.h"
#include "profile/CurrencyDisplay.h"
#include "profile/CurrencyManager.h"
#include "profile/DailyRewardManager.h"
#include "profile/DailyRewardPanel.h"
#include "profile/DailyRewards.h"
#include "profile/SessionManager.h"

void RegisterProfileComponents() {
    auto& r = engine::ComponentRegistry::Get();
    r.Register<CurrencyManager>("CurrencyManager");
    r.Register<CurrencyDisplay>("CurrencyDisplay");
    r.Register<SessionManager>("SessionManager");
    r.Register<DailyRewardManager>("DailyRewardManager");
    r.Register<DailyRewardPanel>("DailyRewardPanel");
    r.Register<DailyRewards>("DailyRewards")
        .Handler("OnCloseButton", &DailyRewards::OnCloseButton)
        .Handler("OnContinueButton", &DailyRewards::OnContinueButton);
}
