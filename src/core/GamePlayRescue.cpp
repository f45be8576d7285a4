// The board repairs of a rescue: what the player gets for continuing a game
// that just ended.

#include "core/Block.h"
#include "core/BlockShapesController.h"
#include "core/GamePlay.h"
#include "core/ScoreManager.h"
#include "profile/AudioController.h"

namespace {
constexpr int kRescueLines = 3;
constexpr float kRescueSeconds = 15.0f;
constexpr int kCriticalBombCounter = 4;
}  // namespace

// For 3 lines on a side of 9, first is 4 - 1 = 3, giving 3, 4, 5; on a side of 8 the correction
// gives 2, 3, 4. Numbers off the board are dropped, so a side of 2 yields just 0 and 1.
std::vector<int> GamePlay::GetMiddleLinesFromGrid(int noOfLines, int side) {
    std::vector<int> ids;
    if (noOfLines < 1 || side < 1) return ids;
    const int m = side / 2;
    const int h = noOfLines / 2;
    int first = m - h;
    // An odd count on an even board sits one line higher, so it stays centred.
    if (side % 2 == 0 && noOfLines % 2 == 1) first -= 1;
    for (int i = 0; i < noOfLines; ++i) {
        const int id = first + i;
        if (id >= 0 && id < side) ids.push_back(id);
    }
    return ids;
}

void GamePlay::PerfromRescueAction(GameOverReason reason) {
    GameSession* game = Game();
    BlockShapesController* tray = blockShapeController.Get();
    // What the reason names is repaired, and with it whatever else would end the game again at
    // the next moment: paid gems must buy a game that goes on.
    if (reason == GameOverReason::BOMB_BLAST || model_.AnyBombWentOff()) RemoveCriticalBombs();
    const bool timed = game && game->IsTimed();
    if (timed && (reason == GameOverReason::TIME_OVER || game->IsTimeUp()))
        game->AddTime(kRescueSeconds);
    if (reason == GameOverReason::GRID_FILLED || !tray || !tray->CheckBlockShapeCanPlaced(false))
        ClearBoardLinesForRescue();
}

void GamePlay::RemoveCriticalBombs() {
    for (auto [r, c] : model_.Bombs()) {
        // A counter of 4 is removed and one of 5 stays.
        if (model_.BombCounter(r, c).value_or(0) > kCriticalBombCounter) continue;
        model_.ClearCells({{r, c}});
        if (Block* cell = CellAt(r, c)) cell->ClearBombExplicitly();
    }
}

void GamePlay::ClearBoardLinesForRescue() {
    const std::vector<int> ids = GetMiddleLinesFromGrid(kRescueLines);
    ClearRows(ids);
    ClearColumns(ids);
    // Three rows and three columns count as 6 lines, although they cross in nine cells. ClearRows
    // and ClearColumns have also added them to the game's line total.
    const int lines = 2 * static_cast<int>(ids.size());
    if (ScoreManager* score = ScoreManager::Instance()) score->AddScore(lines, 0);
    if (lines > 0) {
        if (AudioController* audio = AudioController::Instance()) audio->PlayLineBreakSound(lines);
    }
}
