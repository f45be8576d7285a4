/*
 * Fills the language list once the manager has a language, and sends button presses and the close
 * action through one shared gate check before they take effect.
 */
#include "localization/orvane/LangaugeSelection.h"

#include "engine/scene/Node.h"
#include "framework/InputManager.h"
#include "localization/LanguageListBuilder.h"

namespace Orvane::Localization {

void LanguageButton::SetLanaguage(LocalizationManager::LanguagePtr language, bool active) {
    currentButtonLanaguage = std::move(language);
    // A null language leaves the old name in the label, yet the mark below is still updated.
    if (engine::Text* t = txtLangaugeName.Get(); t && currentButtonLanaguage)
        t->text = currentButtonLanaguage->langaugeDisplayName;
    Mark(active);
}

void LanguageButton::OnPressed() {
    if (LangaugeSelection::PassPress()) Choose();
}

bool LangaugeSelection::PassPress() {
    InputManager* gate = InputManager::Instance();
    // Without an input manager the press goes through. A shut gate returns before the feedback, so
    // a refused press gives none.
    if (gate && !gate->canInput(0.25f, true)) return false;
    if (buttonFeedback) buttonFeedback();
    return true;
}

void LangaugeSelection::Start() {
    ::Localization::WhenInitialized<LocalizationManager>(initialized_, [this] {
        ::Localization::BuildLanguageListOf<LocalizationManager, LanguageButton>(
            languageButtonTemplate.Get(), languageListContent.Get());
    });
}

void LangaugeSelection::Close() {
    if (PassPress()) GetNode()->SetActive(false);
}

}  // namespace Orvane::Localization
