/*
 * Keeps a label in step with the sound setting while the component is enabled. Show runs once on
 * enable and again on each status event; OnPressed flips the setting but leaves the label to the
 * event.
 */
#include "ui/SoundToggleLabel.h"

#include "framework/InputManager.h"
#include "localization/orvane/LocalizedText.h"
#include "profile/ProfileManager.h"
#include "ui/UIFeedback.h"

void SoundToggleLabel::OnEnable() {
    changed_ = ProfileManager::OnSoundStatusChangedEvent.Subscribe([this](bool on) { Show(on); });
    Show(ProfileManager::IsSoundEnabled());
}

void SoundToggleLabel::OnDisable() {
    // Dropping the subscription stops events from reaching a disabled component through the
    // captured this.
    changed_.Reset();
}

void SoundToggleLabel::Show(bool on) {
    engine::Text* t = label.Get();
    if (!t) return;
    t->text = on ? onText : offText;
    if (auto* localized = t->GetComponent<Orvane::Localization::LocalizedText>())
        localized->SetTxtTag(on ? onTag : offTag);
}

void SoundToggleLabel::OnPressed() {
    InputManager* gate = InputManager::Instance();
    if (gate && !gate->canInput(0.25f, true)) return;
    if (ProfileManager* profile = ProfileManager::Instance()) profile->ToggleSoundStatus();
    if (UIFeedback* f = UIFeedback::Instance()) f->PlayButtonPressEffect();
}
