#pragma once
// The data-settings popup: tells the player what the game's ads and
// analytics use, leads to the privacy options and closes so that the next
// queued popup can come up. It is one of the ordered popups of the shell
// (UIController::ShowConsentDialogue) and stays up on the back key. The
// start-up shows it as the consent form over the loading screen.

#include "engine/scene/Component.h"

class ConsentSetting : public engine::Component {
public:
    /// The privacy options. This platform has no consent form of its own, so
    /// the options are the privacy policy page of the app settings.
    void OnPrivacyOptionsButtonPressed();
    /// Hides the popup; the next queued popup follows.
    void OnCloseButtonPressed();
    /// The player's answer to the consent question: handed to the consent service, which
    /// stores it, then the popup hides. On the loading screen (the consent form of the
    /// start-up) there is no shell yet, so no input gate or click sound either.
    void OnAcceptButtonPressed() { Answer(true); }
    void OnDeclineButtonPressed() { Answer(false); }

private:
    void Answer(bool accepted);
};
