#include "localization/LanguageSelection.h"

#include "engine/scene/Find.h"
#include "engine/scene/Node.h"
#include "localization/HindiCorrector.h"
#include "localization/LanguageListBuilder.h"

namespace Localization {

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
    if (engine::Text* t = txtLangaugeName.Get(); t && currentButtonLanaguage) {
        const std::string& name = currentButtonLanaguage->langaugeDisplayName;
        const bool hindi = currentButtonLanaguage->languageCode == "HI";
        t->text = hindi && HindiCorrector::RendererNeedsIt() ? HindiCorrector::Correct(name) : name;
        if (!currentButtonLanaguage->fontAsset.empty()) t->font = currentButtonLanaguage->fontAsset;
    }
    Mark(active);
}

void LanguageButton::Mark(bool active) {
    isActiveLangauge = active;
    if (engine::Image* mark = imgSelected.Get()) mark->SetEnabled(active);
}

void LanguageButton::OnPressed() {
    if (isActiveLangauge) return;
    if (LocalizationManager* manager = LocalizationManager::ExistingInstance())
        manager->SetLocalizedLanguage(currentButtonLanaguage);
}

void LanguageSelection::Start() {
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

void LanguageSelection::Build() {
    LocalizationManager* manager = LocalizationManager::ExistingInstance();
    if (!manager || !manager->currentLanaguage) return;
    BuildLanguageList<LanguageButton>(languageButtonTemplate.Get(), languageListContent.Get(),
                                      manager->allLocalizedLanaguages,
                                      manager->currentLanaguage->languageCode);
}

void LanguageSelection::Close() {
    GetNode()->SetActive(false);
}

}  // namespace Localization
