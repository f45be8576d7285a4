// A saved game is read back from the preference store, where a damaged disk or
// an edited file may have left anything: any bytes must either be refused
// (a new game starts) or restore into a real board that agrees with the record.
// The first byte picks the mode; the rest is the stored record.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "FuzzApplication.h"
#include "core/Block.h"
#include "core/GamePlay.h"
#include "core/GamePlayUI.h"
#include "core/GameProgressTracker.h"
#include "core/ScoreManager.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/SceneManager.h"
#include "model/ProgressData.h"
#include "ui/GameComponents.h"
#include "ui/ModeLauncher.h"

namespace {

// One application with the main scene for the whole run, in a folder of its own.
fuzzsupport::FuzzSandbox& Box() {
    static fuzzsupport::FuzzSandbox box("progressfuzz", {}, [](fuzzsupport::FuzzSandbox& made) {
        RegisterGameComponents();
        if (!engine::SceneManager::LoadScene("Main")) std::abort();
        made.app->Step();
    });
    return box;
}

int OccupiedCells(const GamePlay& board) {
    int n = 0;
    for (const auto& row : board.allRows)
        for (const auto& cell : row)
            if (cell.Get() && !cell.Get()->isAvailable) ++n;
    return n;
}

int BombCells(const GamePlay& board) {
    int n = 0;
    for (const auto& row : board.allRows)
        for (const auto& cell : row)
            if (cell.Get() && cell.Get()->isBomb) ++n;
    return n;
}

bool OccupiedRecord(std::string_view cell) {
    return cell.size() >= 5 && (cell[0] == 'F' || cell[0] == 'f');
}

int OccupiedInRecord(const ProgressData& d) {
    int n = 0;
    for (const std::string& row : d.gridData)
        for (std::string_view cell : ProgressData::CellsOf(row)) n += OccupiedRecord(cell) ? 1 : 0;
    return n;
}

// Every bomb of an accepted record stands on a cell its own grid fills.
bool BombsOnFilledCells(const ProgressData& d) {
    for (const BombInfo& bomb : d.allBombInfo) {
        if (bomb.rowId >= static_cast<int>(d.gridData.size())) return false;
        const auto cells = ProgressData::CellsOf(d.gridData[bomb.rowId]);
        if (bomb.columnId >= static_cast<int>(cells.size()) ||
            !OccupiedRecord(cells[bomb.columnId]))
            return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    fuzzsupport::FuzzSandbox& box = Box();
    static constexpr GameMode kModes[] = {GameMode::Mode_6X6, GameMode::Mode_8X8,
                                          GameMode::Mode_9X9, GameMode::Mode_12X12};
    const GameMode mode = kModes[data[0] % 4];
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    engine::PlayerPrefs::DeleteAll();
    engine::PlayerPrefs::SetInt("tutorialShown", 1);  // the game starts, not the lesson
    engine::PlayerPrefs::SetString(GameProgressTracker::KeyOf(mode), text);

    ModeLauncher::Instance()->StartMode(mode);
    box.app->Step();
    const GamePlayUI& ui = *GamePlayUI::Instance();
    const GamePlay& board = *GamePlay::Instance();
    if (ui.progressData) {
        // Accepted: the board shows exactly the record's pieces and its counters.
        const ProgressData& d = *ui.progressData;
        if (!d.gridData.empty() && OccupiedCells(board) != OccupiedInRecord(d)) std::abort();
        if (ScoreManager::Instance()->GetScore() != d.score) std::abort();
        if (!BombsOnFilledCells(d)) std::abort();
        if (!d.gridData.empty() && BombCells(board) != static_cast<int>(d.allBombInfo.size()))
            std::abort();
    } else if (engine::PlayerPrefs::HasKey(GameProgressTracker::KeyOf(mode))) {
        std::abort();  // a refused record must not stay in place to be refused again
    } else if (OccupiedCells(board) != 0) {
        std::abort();  // a refused record starts a new, empty game
    }
    ModeLauncher::Instance()->GoHome();
    box.app->Step();
    return 0;
}
