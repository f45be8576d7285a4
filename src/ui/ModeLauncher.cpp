/*
 * Switches between the home and game panels, or leaves that to UIController when one exists:
 * StartMode and GoHome both check for it first and return before touching the panels themselves.
 */
#include "ui/ModeLauncher.h"

#include "core/GameOver.h"
#include "core/GamePlayUI.h"
#include "framework/InputManager.h"
#include "profile/UIFeedback.h"
#include "ui/UIController.h"

void ModeLauncher::Awake() {
    UniqueComponent::Awake();
    // Only the launcher that Instance() finds answers the game-over panel's home button.
    if (IsTheInstance()) home_ = GameOver::OnHomeRequestedEvent.Subscribe([this] { GoHome(); });
}

void ModeLauncher::OnModeButton(int mode) {
    InputManager* gate = InputManager::Instance();
    // Without an InputManager every press passes.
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
    // Looked up after the panel is activated, and reset before starting so that no earlier game
    // carries over.
    GamePlayUI* ui = game_.Find(*this, "ModeLauncher", "GamePlayUI");
    if (!ui) return;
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
    // Peek, unlike Find in StartMode, takes only a GamePlayUI that was already found, so going
    // home does not search for one.
    if (GamePlayUI* ui = game_.Peek()) ui->ResetGame();  // none before the first game
    if (engine::Node* game = gamePanel.Get()) game->SetActive(false);
    if (engine::Node* home = homePanel.Get()) home->SetActive(true);
}
