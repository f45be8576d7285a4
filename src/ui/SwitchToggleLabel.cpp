/*
 * Runs the shared behaviour of a labelled switch, while subclasses supply the event, the state and
 * the toggle. A press changes only the profile; the label follows when the event from Changed
 * fires.
 */
#include "ui/SwitchToggleLabel.h"

#include "framework/InputManager.h"
#include "localization/orvane/LocalizedText.h"
#include "profile/ProfileManager.h"
#include "profile/UIFeedback.h"

void SwitchToggleLabel::OnEnable() {
    changed_ = Changed().Subscribe([this](bool on) { Show(on); });
    // The event reports only later changes, so the current state is read once here.
    Show(IsOn());
}

void SwitchToggleLabel::OnDisable() {
    changed_.Reset();
}

void SwitchToggleLabel::Show(bool on) {
    engine::Text* t = label.Get();
    if (!t) return;
    // The plain text is set first, so a label without a LocalizedText still shows the state.
    t->text = on ? onText : offText;
    if (auto* localized = t->GetComponent<Orvane::Localization::LocalizedText>())
        localized->SetTxtTag(on ? onTag : offTag);
}

void SwitchToggleLabel::OnPressed() {
    InputManager* gate = InputManager::Instance();
    if (gate && !gate->canInput(0.25f, true)) return;
    if (ProfileManager* profile = ProfileManager::Instance()) Toggle(*profile);
    if (UIFeedback* f = UIFeedback::Instance()) f->PlayButtonPressEffect();
}
