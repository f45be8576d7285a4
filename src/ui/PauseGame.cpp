/*
 * Ties the game's pause to the panel's own visibility: enabling it pauses, disabling it resumes,
 * so resume only hides the panel, while going home is handed to UIController.
 */
#include "ui/PauseGame.h"

#include "core/EndOfGameServices.h"
#include "core/GamePlayUI.h"
#include "core/UIExtentions.h"
#include "engine/scene/Node.h"
#include "profile/ShellInput.h"
#include "ui/UIController.h"

GamePlayUI* PauseGame::Game() {
    return game_.Find(*this, "PauseGame", "GamePlayUI");
}

void PauseGame::OnEnable() {
    if (GamePlayUI* game = Game()) game->PauseGame();
}

void PauseGame::OnDisable() {
    if (GamePlayUI* game = game_.Peek()) game->ResumeGame();
}

void PauseGame::OnResumeButtonPressed() {
    if (ShellInput::PassPress()) UIExtentions::Deactivate(GetNode());
}

void PauseGame::OnRestartButtonPressed() {
    if (!ShellInput::PassPress()) return;
    EndOfGameServices::Get().ShowLoadedInterstitials(0);
    if (GamePlayUI* game = Game()) game->RestartGame();
    // Hidden after the restart, so the ResumeGame that OnDisable calls reaches the restarted game.
    UIExtentions::Deactivate(GetNode());
}

void PauseGame::OnHomeButtonPressed() {
    if (!ShellInput::PassPress()) return;
    if (UIController* ui = UIController::ExistingInstance()) ui->OpenHomeScreenFromPauseGame();
}
