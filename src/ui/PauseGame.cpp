#include "ui/PauseGame.h"

#include "core/GamePlayUI.h"
#include "engine/scene/Node.h"
#include "ui/ShellInput.h"
#include "ui/UIController.h"
#include "ui/UIExtentions.h"

void PauseGame::OnEnable() {
    if (GamePlayUI* game = GamePlayUI::Instance()) game->PauseGame();
}

void PauseGame::OnDisable() {
    if (GamePlayUI* game = GamePlayUI::Instance()) game->ResumeGame();
}

void PauseGame::OnResumeButtonPressed() {
    if (ShellInput::PassPress()) UIExtentions::Deactivate(GetNode());
}

void PauseGame::OnRestartButtonPressed() {
    if (!ShellInput::PassPress()) return;
    if (GamePlayUI* game = GamePlayUI::Instance()) game->RestartGame();
    UIExtentions::Deactivate(GetNode());
}

void PauseGame::OnHomeButtonPressed() {
    if (!ShellInput::PassPress()) return;
    if (UIController* ui = UIController::ExistingInstance()) ui->OpenHomeScreenFromPauseGame();
}
