#pragma once
// The pause panel: while it is shown the game is paused; hiding it for any
// reason (resume, close, the back key) resumes play.

#include "core/Collaborator.h"
#include "engine/scene/Component.h"

class GamePlayUI;

class PauseGame : public engine::Component {
public:
    void OnResumeButtonPressed();
    void OnRestartButtonPressed();
    void OnHomeButtonPressed();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    GamePlayUI* Game();
    Collaborator<GamePlayUI> game_;
};
