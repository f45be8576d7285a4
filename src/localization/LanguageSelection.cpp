/*
 * Fills the list from the localization manager's languages, waiting for the manager if needed, and
 * gives each button its label, font and mark. SetLanaguage runs once per copy while the list is
 * built; later mark changes arrive through the base class's event subscription.
 */
#include "localization/LanguageSelection.h"

#include "engine/scene/Find.h"
#include "engine/scene/Node.h"
#include "localization/HindiCorrector.h"
#include "localization/LanguageListBuilder.h"

namespace Localization {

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

void LanguageSelection::Start() {
    // The callback captures this, so initialized_ must hold the wait: resetting it in OnDisable
    // keeps a disabled list from being built.
    WhenInitialized<LocalizationManager>(initialized_, [this] {
        BuildLanguageListOf<LocalizationManager, LanguageButton>(languageButtonTemplate.Get(),
                                                                 languageListContent.Get());
    });
}

void LanguageSelection::Close() {
    GetNode()->SetActive(false);
}

}  // namespace Localization
