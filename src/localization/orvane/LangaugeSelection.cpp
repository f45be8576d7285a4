#include "localization/orvane/LangaugeSelection.h"

#include "engine/scene/Node.h"
#include "framework/InputManager.h"
#include "localization/LanguageListBuilder.h"

namespace Orvane::Localization {

void LanguageButton::OnEnable() {
    changed_ = LocalizationManager::OnLanguageChangedEvent.Subscribe(
        [this](const LocalizationManager::LanguagePtr& language) {
            Mark(language && currentButtonLanaguage &&
                 language->languageCode == currentButtonLanaguage->languageCode);
        });
}

void LanguageButton::OnDisable() {
    changed_.Reset();
}

void LanguageButton::SetLanaguage(LocalizationManager::LanguagePtr language, bool active) {
    currentButtonLanaguage = std::move(language);
    if (engine::Text* t = txtLangaugeName.Get(); t && currentButtonLanaguage)
        t->text = currentButtonLanaguage->langaugeDisplayName;
    Mark(active);
}

void LanguageButton::Mark(bool active) {
    isActiveLangauge = active;
    if (engine::Image* mark = imgCheckMark.Get()) mark->SetEnabled(active);
}

void LanguageButton::OnPressed() {
    if (!LangaugeSelection::PassPress() || isActiveLangauge) return;
    if (LocalizationManager* manager = LocalizationManager::ExistingInstance())
        manager->SetLocalizedLanguage(currentButtonLanaguage);
}

bool LangaugeSelection::PassPress() {
    InputManager* gate = InputManager::Instance();
    if (gate && !gate->canInput(0.25f, true)) return false;
    if (buttonFeedback) buttonFeedback();
    return true;
}

void LangaugeSelection::Start() {
    LocalizationManager* manager = LocalizationManager::ExistingInstance();
    if (manager && manager->hasInitialized) {
        Build();
        return;
    }
    initialized_ = LocalizationManager::OnLocalizationInitializedEvent.Subscribe(
        [this](const LocalizationManager::LanguagePtr&, bool) {
            initialized_.Reset();
            Build();
        });
}

void LangaugeSelection::Build() {
    LocalizationManager* manager = LocalizationManager::ExistingInstance();
    if (!manager || !manager->currentLanaguage) return;
    ::Localization::BuildLanguageList<LanguageButton>(
        languageButtonTemplate.Get(), languageListContent.Get(), manager->allLocalizedLanaguages,
        manager->currentLanaguage->languageCode);
}

void LangaugeSelection::Close() {
    if (PassPress()) GetNode()->SetActive(false);
}

}  // namespace Orvane::Localization
