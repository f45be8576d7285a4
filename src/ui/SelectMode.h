#pragma once
// The mode-selection panel: one button per mode and a close button. A game
// started from here closes the panel, so it never waits under the game or
// the home screen with its name left on the screen stack.

#include "engine/scene/Component.h"
#include "model/GameTypes.h"

class SelectMode : public engine::Component {
public:
    void OnCloseButtonPressed();
    void OnClassicModeButtonPressed();
    void OnTimeModeButtonPressed();
    void OnBlastModeButtonPressed();
    void OnAdvanceModeButtonPressed();

private:
    void StartMode(GameMode mode);
};
