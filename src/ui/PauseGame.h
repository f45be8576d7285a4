#pragma once
// The pause panel: while it is shown the game is paused; hiding it for any
// reason (resume, close, the back key) resumes play.

#include "engine/scene/Component.h"

class PauseGame : public engine::Component {
public:
    void OnResumeButtonPressed();
    void OnRestartButtonPressed();
    void OnHomeButtonPressed();

protected:
    void OnEnable() override;
    void OnDisable() override;
};
