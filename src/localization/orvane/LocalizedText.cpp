/*
 * Keeps a label in step with the language through one path, Localize and then Show, whether
 * enabling, a language event or a new tag sets it off. The subscriptions last only while the
 * component is enabled.
 */
#include "localization/orvane/LocalizedText.h"

namespace Orvane::Localization {

void LocalizedText::Awake() {
    if (!thisText) thisText = GetComponent<engine::Text>();
    if (txtTag.empty()) SetEnabled(false);
}

void LocalizedText::OnEnable() {
    initialized_ = LocalizationManager::OnLocalizationInitializedEvent.Subscribe(
        [this](const LocalizationManager::LanguagePtr&, bool supported) {
            if (supported) Localize();
        });
    changed_ = LocalizationManager::OnLanguageChangedEvent.Subscribe(
        [this](const LocalizationManager::LanguagePtr&) { Localize(); });
    // Catches up with a language applied before this component subscribed, whose events it has
    // missed.
    Localize();
}

void LocalizedText::OnDisable() {
    initialized_.Reset();
    changed_.Reset();
}

void LocalizedText::SetTxtTag(std::string tag) {
    txtTag = std::move(tag);
    // Awake switches a component without a tag off, so a tag that arrives later has to switch it
    // on again.
    if (!txtTag.empty() && !Enabled()) SetEnabled(true);
    if (IsActiveAndEnabled()) Localize();
}

void LocalizedText::Localize() {
    LocalizationManager* manager = LocalizationManager::ExistingInstance();
    engine::Text* label = thisText.Get();
    if (!manager || !manager->hasLanguageChanged || !label) return;
    Show(*manager, *label);
}

void LocalizedText::Show(LocalizationManager& manager, engine::Text& label) {
    label.text = manager.GetTextWithTag(txtTag).value_or(std::string());
}

}  // namespace Orvane::Localization
