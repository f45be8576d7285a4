#pragma once
// The data-settings popup: tells the player what the game's ads and
// analytics use, leads to the privacy options and closes so that the next
// queued popup can come up. It is one of the ordered popups of the shell
// (UIController::ShowConsentDialogue) and stays up on the back key.

#include "engine/scene/Component.h"

class ConsentSetting : public engine::Component {
public:
    /// The privacy options. This platform has no consent form of its own, so
    /// the options are the privacy policy page of the app settings.
    void OnPrivacyOptionsButtonPressed();
    /// Hides the popup; the next queued popup follows.
    void OnCloseButtonPressed();
};
