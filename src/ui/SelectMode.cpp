/*
 * Turns the panel's button presses into one of two outcomes: close the panel, or close it and load
 * a game. The mode buttons differ only in the GameMode they hand to StartMode. Each path asks
 * ShellInput::PassPress first, so a refused press changes nothing.
 */
#include "ui/SelectMode.h"

#include "core/UIExtentions.h"
#include "framework/InputManager.h"
#include "profile/ShellInput.h"
#include "ui/UIController.h"

void SelectMode::OnCloseButtonPressed() {
    if (!ShellInput::PassPress()) return;
    // An accepted close also blocks touch for kGateDelay; starting a mode does not do this here.
    if (InputManager* gate = InputManager::Instance())
        gate->DisableTouchForDelay(ShellInput::kGateDelay);
    UIExtentions::Deactivate(GetNode());
}

void SelectMode::StartMode(GameMode mode) {
    if (!ShellInput::PassPress()) return;
    UIExtentions::Deactivate(GetNode());
    if (UIController* ui = UIController::ExistingInstance()) ui->LoadGamePlay(mode);
}

void SelectMode::OnClassicModeButtonPressed() {
    StartMode(GameMode::Mode_6X6);
}
void SelectMode::OnTimeModeButtonPressed() {
    StartMode(GameMode::Mode_8X8);
}
void SelectMode::OnBlastModeButtonPressed() {
    StartMode(GameMode::Mode_9X9);
}
void SelectMode::OnAdvanceModeButtonPressed() {
    StartMode(GameMode::Mode_12X12);
}
