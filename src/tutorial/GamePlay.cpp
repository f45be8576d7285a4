#include "tutorial/GamePlay.h"

#include "tutorial/BlockShapesController.h"
#include "tutorial/GamePlayUI.h"

namespace Orvane::Tutorial {

void GamePlay::Awake() {
    if (!instance_) instance_ = this;
}

const std::vector<engine::Handle<ShapeContainer>>* GamePlay::TraySlots() {
    BlockShapesController* tray = BlockShapesController::Instance();
    return tray ? &tray->allShapeContainers : nullptr;
}

bool GamePlay::AcceptsPieces() {
    // A step's drop has done its work: the cells it cleared take nothing until the next step
    // has been laid out.
    const GamePlayUI* ui = GamePlayUI::Instance();
    return !ui || !ui->IsStepChanging();
}

}  // namespace Orvane::Tutorial
