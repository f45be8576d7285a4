/*
 * Ties the meta-game component classes to the text names that content uses for them, through one
 * call that fills the engine's component registry. DailyRewards is the one entry that also binds
 * named handlers, so its two buttons can reach member functions by name.
 */
#include "profile/ProfileComponents.h"

#include "engine/reflect/ComponentRegistry.h"
#include "profile/BackgroundMusic.h"
#include "profile/CurrencyDisplay.h"
#include "profile/CurrencyManager.h"
#include "profile/DailyRewardManager.h"
#include "profile/DailyRewardPanel.h"
#include "profile/DailyRewards.h"
#include "profile/ImageColorTag.h"
#include "profile/ImageSpriteTag.h"
#include "profile/SessionManager.h"
#include "profile/TextColorTag.h"

void RegisterProfileComponents() {
    auto& r = engine::ComponentRegistry::Get();
    r.Register<CurrencyManager>("CurrencyManager");
    r.Register<CurrencyDisplay>("CurrencyDisplay");
    r.Register<SessionManager>("SessionManager");
    r.Register<DailyRewardManager>("DailyRewardManager");
    r.Register<DailyRewardPanel>("DailyRewardPanel");
    r.Register<BackgroundMusic>("BackgroundMusic");
    r.Register<ImageColorTag>("ImageColorTag");
    r.Register<ImageSpriteTag>("ImageSpriteTag");
    r.Register<TextColorTag>("TextColorTag");
    // These handler texts are what a button is matched by, so renaming a member function alone
    // leaves them unchanged.
    r.Register<DailyRewards>("DailyRewards")
        .Handler("OnCloseButton", &DailyRewards::OnCloseButton)
        .Handler("OnContinueButton", &DailyRewards::OnContinueButton);
}
