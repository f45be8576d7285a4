#include "core/GameProgressTracker.h"

#include "core/Block.h"
#include "core/BlockShapesController.h"
#include "core/GamePlay.h"
#include "core/GamePlayUI.h"
#include "core/ScoreManager.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"

void GameProgressTracker::OnEnable() {
    started_ = GamePlayUI::OnGameStartedEvent.Subscribe(
        [this](GameMode m) { GamePlayUI_OnGameStartedEvent(m); });
    placed_ = GamePlayUI::OnShapePlacedEvent.Subscribe([this] { GamePlayUI_OnShapePlacedEvent(); });
    over_ = GamePlayUI::OnGameOverEvent.Subscribe(
        [this](GameMode m) { GamePlayUI_OnGameOverEvent(m); });
}

void GameProgressTracker::OnDisable() {
    started_.Reset();
    placed_.Reset();
    over_.Reset();
}

bool GameProgressTracker::HasGameProgress(GameMode mode) const {
    return engine::PlayerPrefs::HasKey(KeyOf(mode));
}

std::optional<ProgressData> GameProgressTracker::GetGameProgress(GameMode mode) const {
    if (!HasGameProgress(mode)) return std::nullopt;
    const std::string text = engine::PlayerPrefs::GetString(KeyOf(mode));
    std::string error;
    auto data = ProgressData::FromJson(text, &error);
    if (!data) {
        engine::Log::Errorf(
            "[GameProgressTracker] the saved game of {} is not readable ({}); starting a new game",
            ToString(mode), error);
        DeleteProgress(mode);
    }
    return data;
}

void GameProgressTracker::DeleteProgress(GameMode mode) const {
    engine::PlayerPrefs::DeleteKey(KeyOf(mode));
}

void GameProgressTracker::ClearProgressData() {
    if (GamePlayUI* ui = GamePlayUI::Instance()) DeleteProgress(ui->currentGameMode);
    currentProgressData.reset();
}

void GameProgressTracker::GamePlayUI_OnGameStartedEvent(GameMode) {
    currentProgressData = ProgressData{};
}

void GameProgressTracker::GamePlayUI_OnShapePlacedEvent() {
    GamePlayUI* ui = GamePlayUI::Instance();
    if (ui && ui->currentModeSettings.saveProgress)
        Invoke("SaveProgress", 1.0f, [this] { SaveProgress(); });
}

void GameProgressTracker::GamePlayUI_OnGameOverEvent(GameMode) {
    ClearProgressData();
}

void GameProgressTracker::SaveProgressExplicitly() {
    GamePlayUI* ui = GamePlayUI::Instance();
    if (ui && ui->currentModeSettings.saveProgress)
        Invoke("SaveProgress", 2.0f, [this] { SaveProgress(); });
}

ProgressData GameProgressTracker::Snapshot() const {
    GamePlayUI* ui = GamePlayUI::Instance();
    GamePlay* board = GamePlay::Instance();
    ProgressData d;
    // Occupancy and piece tags from the model: a line cleared by the last drop is saved
    // empty even while its cells still animate.
    const BoardModel& model = board->Model();
    for (const auto& row : board->allRows) {
        std::string text;
        for (std::size_t i = 0; i < row.size(); ++i) {
            const Block* cell = row[i].Get();
            if (i > 0) text += ',';
            if (!cell) continue;
            const BoardModel::Cell& state = model.At(cell->RowId, cell->ColumnId);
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
    if (!currentProgressData || !GamePlayUI::Instance() || !GamePlay::Instance()) return;
    currentProgressData = Snapshot();
    engine::PlayerPrefs::SetString(KeyOf(GamePlayUI::Instance()->currentGameMode),
                                   currentProgressData->ToJson());
    // The saved game must survive the process being killed right after this write.
    engine::PlayerPrefs::Save();
}
