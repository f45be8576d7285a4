/*
 * Points the base class's probe at the lesson's board and settings. It needs both the board and
 * the UI, and without the UI rotation counts as not allowed.
 */
#include "tutorial/BlockShapePlacementChecker.h"

#include "tutorial/GamePlay.h"
#include "tutorial/GamePlayUI.h"

namespace Orvane::Tutorial {

::GamePlay* BlockShapePlacementChecker::Board() const {
    return GamePlay::Instance();
}

bool BlockShapePlacementChecker::FindCollaborators() const {
    return GamePlay::Instance() && GamePlayUI::Instance();
}

bool BlockShapePlacementChecker::AllowRotation() const {
    const GamePlayUI* ui = GamePlayUI::Instance();
    return ui && ui->currentModeSettings.allowRotation;
}

}  // namespace Orvane::Tutorial
