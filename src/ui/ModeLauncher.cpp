#include "ui/ModeLauncher.h"

#include "core/GamePlayUI.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "framework/InputManager.h"
#include "ui/UIFeedback.h"

void ModeLauncher::OnModeButton(int mode) {
    InputManager* gate = InputManager::Instance();
    if (gate && !gate->canInput(0.25f, true)) return;
    if (UIFeedback* f = UIFeedback::Instance()) f->PlayButtonPressEffect();
    StartMode(static_cast<GameMode>(mode));
}

void ModeLauncher::StartMode(GameMode mode) {
    if (engine::Node* home = homePanel.Get()) home->SetActive(false);
    if (engine::Node* game = gamePanel.Get())
        game->SetActive(true);  // wakes the game screen's controllers
    GamePlayUI* ui = GamePlayUI::Instance();
    if (!ui) {
        engine::Log::Error("[ModeLauncher] the game panel has no GamePlayUI");
        return;
    }
    ui->ResetGame();
    ui->StartGamePlay(mode);
}

bool ModeLauncher::InGame() const {
    return gamePanel && gamePanel->ActiveSelf();
}

void ModeLauncher::GoHome() {
    if (GamePlayUI* ui = GamePlayUI::Instance()) ui->ResetGame();
    if (engine::Node* game = gamePanel.Get()) game->SetActive(false);
    if (engine::Node* home = homePanel.Get()) home->SetActive(true);
}

void ModeLauncher::Update() {
    if (engine::Input::GetKeyDown(engine::Key::Back) && InGame()) GoHome();
}
