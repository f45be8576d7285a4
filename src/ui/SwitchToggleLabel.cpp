#include "ui/SwitchToggleLabel.h"

#include "framework/InputManager.h"
#include "profile/ProfileManager.h"
#include "ui/UIFeedback.h"

void SwitchToggleLabel::OnEnable() {
    changed_ = Changed().Subscribe([this](bool on) { Show(on); });
    Show(IsOn());
}

void SwitchToggleLabel::OnDisable() {
    changed_.Reset();
}

void SwitchToggleLabel::Show(bool on) {
    if (engine::Text* t = label.Get()) t->text = on ? onText : offText;
}

void SwitchToggleLabel::OnPressed() {
    InputManager* gate = InputManager::Instance();
    if (gate && !gate->canInput(0.25f, true)) return;
    if (ProfileManager* profile = ProfileManager::Instance()) Toggle(*profile);
    if (UIFeedback* f = UIFeedback::Instance()) f->PlayButtonPressEffect();
}
