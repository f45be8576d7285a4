#include "ui/ModeLauncher.h"

#include "core/GamePlayUI.h"
#include "engine/core/Log.h"
#include "framework/InputManager.h"
#include "profile/UIFeedback.h"
#include "ui/UIController.h"

void ModeLauncher::OnModeButton(int mode) {
    InputManager* gate = InputManager::Instance();
    if (gate && !gate->canInput(0.25f, true)) return;
    if (UIFeedback* f = UIFeedback::Instance()) f->PlayButtonPressEffect();
    StartMode(static_cast<GameMode>(mode));
}

void ModeLauncher::StartMode(GameMode mode) {
    if (UIController* shell = UIController::ExistingInstance()) {
        shell->LoadGamePlay(mode);
        return;
    }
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
    if (UIController* shell = UIController::ExistingInstance()) {
        shell->ShowHomeScreenNow();
        return;
    }
    if (GamePlayUI* ui = GamePlayUI::Instance()) ui->ResetGame();
    if (engine::Node* game = gamePanel.Get()) game->SetActive(false);
    if (engine::Node* home = homePanel.Get()) home->SetActive(true);
}
