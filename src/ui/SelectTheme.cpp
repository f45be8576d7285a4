/*
 * Builds the list of theme buttons whenever the screen is enabled and fades the gem balance in and
 * out with it. Open and OnCloseButton only switch the node's active state; OnEnable and OnDisable
 * do the rest. CreateButtons reads the theme settings, records default unlocks, and gives each new
 * ThemeButton its theme and state.
 */
#include "ui/SelectTheme.h"

#include "engine/assets/RecordLoader.h"
#include "engine/scene/Find.h"
#include "engine/tween/Tweens.h"
#include "framework/InputManager.h"
#include "persistence/ZoltPrefs.h"
#include "profile/BalanceButtonFade.h"
#include "profile/ThemeManager.h"
#include "profile/UIFeedback.h"
#include "ui/ThemeButton.h"

void SelectTheme::Reflect(engine::FieldVisitor& v) {
    v.Field("themeButtonTemplate", themeButtonTemplate);
    v.Field("content", content);
    v.Field("currencyBalanceButton", currencyBalanceButton);
    v.Field("gemBalanceIcon", gemBalanceIcon);
    v.Field("buttonSpacing", buttonSpacing);
}

void SelectTheme::OnEnable() {
    BalanceButtonFade::FadeTo(currencyBalanceButton.Get(), 1.0f, 0.0f);
    CreateButtons();
}

void SelectTheme::OnDisable() {
    // Hiding waits for kHideDelay, whereas showing on enable starts at once.
    BalanceButtonFade::FadeTo(currencyBalanceButton.Get(), 0.0f, BalanceButtonFade::kHideDelay);
}

void SelectTheme::CreateButtons() {
    engine::Node* parent = content.Get();
    const engine::Node* prototype = themeButtonTemplate.Get();
    if (!parent || !prototype) {
        engine::Log::Error("[SelectTheme] content or themeButtonTemplate is not set");
        return;
    }
    // Old buttons go before the settings are loaded, so a failed load leaves the list empty. The
    // template has to live outside content, or it would be destroyed here too.
    for (const auto& child : parent->Children()) engine::Destroy(child.get());
    auto settings = engine::LoadRecord<UIThemeSettings>(ThemeManager::kSettingsPath);
    if (!settings) return;
    ThemeManager* theme = ThemeManager::Instance();
    // Without a ThemeManager the name is empty, so no named theme is marked as current.
    const std::string current = theme ? theme->GetCurrentThemeName() : std::string();
    int index = 0;
    for (const ThemeConfig& config : settings->allThemeConfigs) {
        if (!config.IsListed()) continue;
        // The unlock key is written before IsThemeUnlocked is asked below, so a default theme
        // shows as unlocked the first time it is listed.
        if (config.defaultStatus == 1)
            ZoltPrefs::SetInt(ThemeManager::UnlockKey(config.themeName), 1);
        engine::Node* node = engine::Instantiate(prototype, parent);
        node->SetActive(true);
        // The index advances only for listed themes, so skipped ones leave no gap. At a spacing of
        // 250 the third button sits at -500.
        node->transform.SetAnchoredPosition({0, -buttonSpacing * static_cast<float>(index++)});
        if (auto* button = node->GetComponent<ThemeButton>()) {
            button->gemBalanceIcon = gemBalanceIcon;
            button->SetTheme(config, ThemeManager::IsThemeUnlocked(config.themeName),
                             config.themeName == current);
        }
    }
}

std::vector<ThemeButton*> SelectTheme::Buttons() const {
    std::vector<ThemeButton*> out;
    if (engine::Node* parent = content.Get()) {
        for (const auto& child : parent->Children()) {
            // Destroyed buttons can still be among the children for a while after a rebuild;
            // skipping them keeps stale pointers out of the result.
            if (child->IsPendingDestroy()) continue;
            if (auto* b = child->GetComponent<ThemeButton>()) out.push_back(b);
        }
    }
    return out;
}

namespace {
/// The input gate, then the button feedback; false when the gate is closed.
bool Pressed() {
    InputManager* gate = InputManager::Instance();
    // A missing InputManager lets the press through; only an existing gate can refuse it.
    if (gate && !gate->canInput(0.25f, true)) return false;
    if (UIFeedback* feedback = UIFeedback::Instance()) feedback->PlayButtonPressEffect();
    return true;
}
}  // namespace

void SelectTheme::Open() {
    if (Pressed()) GetNode()->SetActive(true);
}

void SelectTheme::OnCloseButton() {
    if (Pressed()) GetNode()->SetActive(false);
}
