/*
 * Consults the input gate before playing any feedback, and lets the press through when no gate
 * exists.
 */
#include "profile/ShellInput.h"

#include "framework/InputManager.h"
#include "profile/UIFeedback.h"

bool ShellInput::PassPress() {
    InputManager* gate = InputManager::Instance();
    if (gate && !gate->canInput(kGateDelay, true)) return false;
    if (UIFeedback* f = UIFeedback::Instance()) f->PlayButtonPressEffect();
    return true;
}
