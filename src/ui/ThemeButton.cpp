/*
 * Shows one theme as active, selectable or locked, and handles selecting and buying it. SetTheme
 * fills in the card, and ShowState derives the visible nodes from unlocked_ and active_. A press
 * either applies the theme through ThemeManager or goes to TryUnlock. While enabled, the card
 * listens for theme changes to update its active state.
 */
#include "ui/ThemeButton.h"

#include <cctype>

#include "framework/InputManager.h"
#include "localization/orvane/LocalizationManager.h"
#include "persistence/ZoltPrefs.h"
#include "profile/CurrencyManager.h"
#include "profile/GemFlight.h"
#include "profile/ThemeManager.h"
#include "profile/UIFeedback.h"

std::string ThemeButton::NameTag(const std::string& themeName) {
    // Built from the name: the tags themselves are in the language files.
    std::string tag = std::string("txt") + "Theme" + themeName;
    // The prefix "txtTheme" is 8 characters long, so tag[8] is the first letter of the name:
    // "dark" gives "txtThemeDark". An empty name leaves just the prefix and is skipped. The cast
    // matters because toupper is undefined for negative char values.
    if (tag.size() > 8)
        tag[8] = static_cast<char>(std::toupper(static_cast<unsigned char>(tag[8])));
    return tag;
}

std::string ThemeButton::DisplayName(const std::string& themeName) {
    using Orvane::Localization::LocalizationManager;
    if (LocalizationManager* l = LocalizationManager::ExistingInstance()) {
        if (auto text = l->GetTextWithTag(NameTag(themeName)); text && !text->empty()) return *text;
    }
    // Without a translation the content's name still reads as a name.
    std::string name = themeName;
    if (!name.empty())
        name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    return name;
}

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
        // A locked card keeps showing its price whatever theme becomes current.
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
    if (engine::Text* t = txtThemeName.Get()) t->text = DisplayName(config.themeName);
    if (engine::Image* i = imgDemo.Get()) i->sprite = config.demoSprite;
    if (engine::Text* t = txtUnlockCost.Get()) t->text = std::to_string(config.unlockCost);
    ShowState();
}

// Exactly one of the three nodes is shown as long as an active theme is also unlocked; callers of
// SetTheme must keep to that.
void ThemeButton::ShowState() {
    if (engine::Node* n = activeState.Get()) n->SetActive(active_);
    if (engine::Node* n = selectButton.Get()) n->SetActive(unlocked_ && !active_);
    if (engine::Node* n = unlockButton.Get()) n->SetActive(!unlocked_);
}

void ThemeButton::OnButtonPressed() {
    InputManager* gate = InputManager::Instance();
    if (gate && !gate->canInput(0.25f, true)) return;
    if (UIFeedback* feedback = UIFeedback::Instance()) feedback->PlayButtonPressEffect();
    // The stored key decides here, not unlocked_, which lags behind a purchase by
    // kUnlockShowDelay. A second press in that time therefore cannot charge the gems again.
    if (ZoltPrefs::HasKey(ThemeManager::UnlockKey(config_.themeName))) {
        if (ThemeManager* theme = ThemeManager::Instance()) theme->SetTheme(config_);
        return;
    }
    TryUnlock();
}

void ThemeButton::TryUnlock() {
    CurrencyManager* gems = CurrencyManager::Instance();
    // When the deduction is refused, nothing is stored and the card stays locked.
    if (!gems || !gems->DeductGems(config_.unlockCost)) return;
    GemFlight::Play(priceIcon.Get(), gemBalanceIcon.Get());
    // The unlock is stored at once, so it does not depend on the delayed callback running. Only
    // the card's look waits 1.2 seconds, while the gems fly.
    ZoltPrefs::SetInt(ThemeManager::UnlockKey(config_.themeName), 1);
    Invoke("ShowUnlocked", kUnlockShowDelay, [this] {
        unlocked_ = true;
        ShowState();
    });
}
