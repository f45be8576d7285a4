#pragma once
// Launches a game from the home panel's mode buttons and brings the player
// home again; with the shell's UIController in the scene it hands both to
// it, so the screen stack stays in step.

#include "core/Collaborator.h"
#include "engine/core/Event.h"
#include "framework/UniqueComponent.h"
#include "model/GameTypes.h"

class GamePlayUI;

class ModeLauncher : public UniqueComponent<ModeLauncher> {
public:
    engine::Handle<engine::Node> homePanel;
    engine::Handle<engine::Node> gamePanel;

    void Reflect(engine::FieldVisitor& v) override {
        v.Field("homePanel", homePanel);
        v.Field("gamePanel", gamePanel);
    }

    /// Button handler; the argument is the GameMode value.
    void OnModeButton(int mode);
    void StartMode(GameMode mode);
    void GoHome();
    bool InGame() const;

protected:
    void Awake() override;

private:
    engine::Event<>::Subscription home_;
    Collaborator<GamePlayUI> game_;
};
