#include "tutorial/GamePlay.h"

#include "tutorial/GamePlayUI.h"

namespace Orvane::Tutorial {

void GamePlay::Awake() {
    if (!instance_) instance_ = this;
}

bool GamePlay::AcceptsPieces() {
    // A step's drop has done its work: the cells it cleared take nothing until the next step
    // has been laid out.
    const GamePlayUI* ui = GamePlayUI::Instance();
    return !ui || !ui->IsStepChanging();
}

}  // namespace Orvane::Tutorial
