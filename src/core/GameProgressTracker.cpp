/*
 * Writes the running game to the preference store as JSON and reads it back. currentProgressData
 * acts as a switch: a game start or KeepProgress fills it, ClearProgressData and SaveOnLeaving
 * empty it, and SaveProgress does nothing while it is empty. Placements schedule a delayed save,
 * which runs at once if the program is paused, loses focus or quits. On the way back
 * GetGameProgress parses the text and checks it against the running board, and SetAside moves a
 * refused record to a second key.
 */
#include "core/GameProgressTracker.h"

#include "core/Block.h"
#include "core/BlockShapesController.h"
#include "core/GamePlay.h"
#include "core/GamePlayUI.h"
#include "core/ScoreManager.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "profile/ProfileManager.h"

namespace {
constexpr const char* kName = "GameProgressTracker";
}

GamePlayUI* GameProgressTracker::Ui() const {
    return ui_.Find(*this, kName, "GamePlayUI");
}

GamePlay* GameProgressTracker::Board() const {
    return board_.Find(*this, kName, "GamePlay");
}

void GameProgressTracker::OnEnable() {
    started_ = GamePlayUI::OnGameStartedEvent.Subscribe(
        [this](GameMode m) { GamePlayUI_OnGameStartedEvent(m); });
    placed_ = GamePlayUI::OnShapePlacedEvent.Subscribe([this] { GamePlayUI_OnShapePlacedEvent(); });
    over_ = GamePlayUI::OnGameOverEvent.Subscribe(
        [this](GameMode m) { GamePlayUI_OnGameOverEvent(m); });
}

void GameProgressTracker::OnDisable() {
    // The handlers capture this, so the subscriptions must not outlive the enabled object.
    started_.Reset();
    placed_.Reset();
    over_.Reset();
}

bool GameProgressTracker::HasGameProgress(GameMode mode) const {
    // Tells only that a text is stored. It may still be refused, so callers also check the result
    // of GetGameProgress.
    return engine::PlayerPrefs::HasKey(KeyOf(mode));
}

std::optional<ProgressData> GameProgressTracker::GetGameProgress(GameMode mode) const {
    if (!HasGameProgress(mode)) return std::nullopt;
    const std::string text = engine::PlayerPrefs::GetString(KeyOf(mode));
    std::string error;
    auto data = ProgressData::FromJson(text, &error);
    if (!data) {
        SetAside(mode, text, error);
        return std::nullopt;
    }
    const GamePlayUI* ui = Ui();
    const GamePlay* board = Board();
    // Board size and tray belong to the mode being played, so a record of another mode is returned
    // parsed but without the fit check.
    if (ui && ui->currentGameMode == mode) {
        const BlockShapesController* tray = board ? board->blockShapeController.Get() : nullptr;
        // With no tray to count, the largest allowed number of slots is used, so a record is not
        // refused just because the tray is missing.
        const int slots =
            tray ? static_cast<int>(tray->allShapeContainers.size()) : ProgressData::kMaxTraySlots;
        if (!data->FitsBoard(ui->GetBoardSize(), slots, &error)) {
            SetAside(mode, text, error);
            return std::nullopt;
        }
    }
    return data;
}

void GameProgressTracker::SetAside(GameMode mode, const std::string& text,
                                   const std::string& why) const {
    engine::Log::Errorf(
        "[GameProgressTracker] the saved game of {} ({}) is refused: {}; starting a new game, "
        "the stored text is kept under {}",
        ToString(mode), KeyOf(mode), why, RefusedKeyOf(mode));
    // The copy is made before the original is deleted, and one flush covers both. A text refused
    // earlier for the same mode is overwritten.
    engine::PlayerPrefs::SetString(RefusedKeyOf(mode), text);
    DeleteProgress(mode);
    engine::PlayerPrefs::Save();
}

void GameProgressTracker::DeleteProgress(GameMode mode) const {
    engine::PlayerPrefs::DeleteKey(KeyOf(mode));
}

void GameProgressTracker::ClearProgressData() {
    if (GamePlayUI* ui = Ui()) DeleteProgress(ui->currentGameMode);
    // A save that is still scheduled then finds no record and returns without writing the deleted
    // game again.
    currentProgressData.reset();
}

void GameProgressTracker::GamePlayUI_OnGameStartedEvent(GameMode) {
    // Only opens the record; its contents are replaced at each save. Nothing is stored yet, so a
    // new game without a placement leaves no saved game.
    currentProgressData = ProgressData{};
}

bool GameProgressTracker::ModeSavesProgress() const {
    const GamePlayUI* ui = Ui();
    return ui && ui->currentModeSettings.saveProgress;
}

void GameProgressTracker::GamePlayUI_OnShapePlacedEvent() {
    // The save takes the state at the time it runs, not at the placement. If a second piece lands
    // 0.5 seconds after the first, the first write already holds both.
    if (ModeSavesProgress()) Invoke("SaveProgress", 1.0f, [this] { SaveProgress(); });
}

void GameProgressTracker::SavePendingProgress() {
    // The pending calls stay: they write the same game again if the process lives on.
    if (IsInvoking("SaveProgress")) SaveProgress();
}

void GameProgressTracker::OnApplicationQuit() {
    SavePendingProgress();
}

void GameProgressTracker::OnApplicationPause(bool paused) {
    if (paused) SavePendingProgress();
}

void GameProgressTracker::OnApplicationFocus(bool focused) {
    if (!focused) SavePendingProgress();
}

void GameProgressTracker::StoreBestScore(int score, GameMode mode) {
    if (ProfileManager::GetBestScore(mode) >= score) return;
    // Set before SaveProgress, whose flush then carries score and snapshot together. In a mode
    // that does not save, the score is set without a flush here.
    ProfileManager::SetBestScore(score, mode);
    const GamePlayUI* ui = Ui();
    if (currentProgressData && ui && ui->currentGameMode == mode && ModeSavesProgress())
        SaveProgress();
}

void GameProgressTracker::GamePlayUI_OnGameOverEvent(GameMode) {
    ClearProgressData();
}

void GameProgressTracker::SaveOnLeaving() {
    const GamePlayUI* ui = Ui();
    const GamePlay* board = Board();
    // True once a piece has been placed: either its save is still pending or a record is already
    // stored. A game opened and left untouched is not written.
    const bool placed = IsInvoking("SaveProgress") || (ui && HasGameProgress(ui->currentGameMode));
    // An empty allRows would be saved as a game without a grid, and a game that is ending must not
    // come back. ModeSavesProgress is true only when Ui() was found, which is why ui can be used
    // unchecked in the last term.
    if (currentProgressData && placed && ModeSavesProgress() && board && !board->allRows.empty() &&
        !ui->IsGameEnding())
        SaveProgress();
    CancelInvoke("SaveProgress");
    currentProgressData.reset();
}

void GameProgressTracker::SaveProgressExplicitly() {
    // Shares its name with the placement save, so IsInvoking and CancelInvoke cover both.
    if (ModeSavesProgress()) Invoke("SaveProgress", 2.0f, [this] { SaveProgress(); });
}

// Needs both Ui() and Board(), which are used unchecked here; SaveProgress tests them first.
ProgressData GameProgressTracker::Snapshot() const {
    GamePlayUI* ui = Ui();
    GamePlay* board = Board();
    ProgressData d;
    // Occupancy and piece tags from the model: a line cleared by the last drop is saved
    // empty even while its cells still animate.
    const BoardModel& model = board->Model();
    for (const auto& row : board->allRows) {
        std::string text;
        for (std::size_t i = 0; i < row.size(); ++i) {
            const Block* cell = row[i].Get();
            // The comma is added before the check for a missing cell, so later cells keep their
            // column: a row whose middle cell is missing gives "True-a,,False-b".
            if (i > 0) text += ',';
            if (!cell) continue;
            const BoardModel::Cell& state = model.At(cell->RowId, cell->ColumnId);
            // "True" marks a free cell: one filled with a piece tagged "red" is written as
            // "False-red". A free or untagged cell gets its default tag, so the part after the
            // dash does not show whether it is filled.
            const bool free = !model.IsFilled(cell->RowId, cell->ColumnId);
            const std::string& tag = free || state.tag.empty() ? cell->defaultSpriteTag : state.tag;
            text += std::string(free ? "True" : "False") + "-" + tag;
        }
        d.gridData.push_back(std::move(text));
    }
    BlockShapesController* tray = board->blockShapeController.Get();
    if (tray) {
        d.currentShapesInfo = tray->GetCurrentShapesInfo();
        d.totalShapesPlaced = tray->GetTotalShapesPlaced();
    }
    if (ui->currentModeSettings.addBombs) d.allBombInfo = board->GetAllBombInfo();
    if (ScoreManager* score = ui->scoreManager.Get()) {
        d.score = score->GetScore();
        d.blocks = score->GetBlocks();
    }
    d.totalLinesCompleted = ui->totalLinesCompleted;
    d.rescueDone = ui->rescueDone;
    d.remainingTimer = ui->GetRemainingTimer();
    return d;
}

void GameProgressTracker::SaveProgress() {
    // A scheduled call can arrive after the record was cleared; it must then leave the store as it
    // is.
    if (!currentProgressData || !Ui() || !Board()) return;
    currentProgressData = Snapshot();
    const GameMode mode = Ui()->currentGameMode;
    engine::PlayerPrefs::SetString(KeyOf(mode), currentProgressData->ToJson());
    // A snapshot may hold a move whose count-up has not stored its best score yet: the two go in
    // the same flush, so a kill never leaves a saved game above the best score.
    if (ProfileManager::GetBestScore(mode) < currentProgressData->score)
        ProfileManager::SetBestScore(currentProgressData->score, mode);
    // The saved game must survive the process being killed right after this write.
    engine::PlayerPrefs::Save();
    // What was handed to the disk, for checking a continued game against it.
    engine::Log::Debugf("[GameProgressTracker] saved {}: {}", KeyOf(mode),
                        engine::PlayerPrefs::GetString(KeyOf(mode)));
}
