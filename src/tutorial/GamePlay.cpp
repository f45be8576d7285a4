/*
 * Keeps the first lesson board to wake as the instance, and takes the box side from the lesson
 * screen, or from its own field without one.
 */
#include "tutorial/GamePlay.h"

#include "tutorial/GamePlayUI.h"

namespace Orvane::Tutorial {

void GamePlay::Awake() {
    if (!instance_) instance_ = this;
}

int GamePlay::BoxSideOfScreen() {
    const GamePlayUI* ui = GamePlayUI::Instance();
    return ui ? ui->GetSubGridSize() : subGridSize;
}

}  // namespace Orvane::Tutorial
