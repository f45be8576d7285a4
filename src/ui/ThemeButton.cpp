#include "ui/ThemeButton.h"

#include "framework/InputManager.h"
#include "persistence/ZoltPrefs.h"
#include "profile/CurrencyManager.h"
#include "profile/GemFlight.h"
#include "profile/ThemeManager.h"
#include "profile/UIFeedback.h"

void ThemeButton::Reflect(engine::FieldVisitor& v) {
    v.Field("txtThemeName", txtThemeName);
    v.Field("imgDemo", imgDemo);
    v.Field("activeState", activeState);
    v.Field("selectButton", selectButton);
    v.Field("unlockButton", unlockButton);
    v.Field("txtUnlockCost", txtUnlockCost);
    v.Field("priceIcon", priceIcon);
    v.Field("gemBalanceIcon", gemBalanceIcon);
}

void ThemeButton::OnEnable() {
    changed_ = ThemeManager::OnThemeChangedEvent.Subscribe([this](const std::string& name) {
        if (!unlocked_) return;
        active_ = name == config_.themeName;
        ShowState();
    });
}

void ThemeButton::OnDisable() {
    changed_.Reset();
}

void ThemeButton::SetTheme(const ThemeConfig& config, bool unlocked, bool active) {
    config_ = config;
    unlocked_ = unlocked;
    active_ = active;
    if (engine::Text* t = txtThemeName.Get()) t->text = config.themeName;
    if (engine::Image* i = imgDemo.Get()) i->sprite = config.demoSprite;
    if (engine::Text* t = txtUnlockCost.Get()) t->text = std::to_string(config.unlockCost);
    ShowState();
}

void ThemeButton::ShowState() {
    if (engine::Node* n = activeState.Get()) n->SetActive(active_);
    if (engine::Node* n = selectButton.Get()) n->SetActive(unlocked_ && !active_);
    if (engine::Node* n = unlockButton.Get()) n->SetActive(!unlocked_);
}

void ThemeButton::OnButtonPressed() {
    InputManager* gate = InputManager::Instance();
    if (gate && !gate->canInput(0.25f, true)) return;
    if (UIFeedback* feedback = UIFeedback::Instance()) feedback->PlayButtonPressEffect();
    if (ZoltPrefs::HasKey(ThemeManager::UnlockKey(config_.themeName))) {
        if (ThemeManager* theme = ThemeManager::Instance()) theme->SetTheme(config_);
        return;
    }
    TryUnlock();
}

void ThemeButton::TryUnlock() {
    CurrencyManager* gems = CurrencyManager::Instance();
    if (!gems || !gems->DeductGems(config_.unlockCost)) return;
    GemFlight::Play(priceIcon.Get(), gemBalanceIcon.Get());
    ZoltPrefs::SetInt(ThemeManager::UnlockKey(config_.themeName), 1);
    Invoke("ShowUnlocked", kUnlockShowDelay, [this] {
        unlocked_ = true;
        ShowState();
    });
}
