#include "core/GamePlayUI.h"

#include "analytics/PlayerStat.h"
#include "analytics/StatConsts.h"
#include "core/BlockShapesController.h"
#include "core/BoardGenerator.h"
#include "core/GamePlay.h"
#include "core/GameProgressTracker.h"
#include "core/ScoreManager.h"
#include "core/TimeModeProgresssBar.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "profile/ProfileManager.h"
#include "supply/BlockSettingsController.h"

void GamePlayUI::Reflect(engine::FieldVisitor& v) {
    v.Field("gamePlay", gamePlay);
    v.Field("scoreManager", scoreManager);
    v.Field("timeModeProgresssBar", timeModeProgresssBar);
    v.Field("inGameMessageBG", inGameMessageBG);
    v.Field("currentGameMode", currentGameMode);
    v.Field("totalLinesCompleted", totalLinesCompleted);
    v.Field("rescueDone", rescueDone);
    v.Field("currentGameOverReason", currentGameOverReason);
    v.Field("tryingToRescueGame", tryingToRescueGame);
    v.Field("hasPreviosSessionProgress", hasPreviosSessionProgress);
}

const GamePlaySettings& GamePlayUI::Settings() const {
    static const GamePlaySettings defaults;
    const BlockSettingsController* supply = BlockSettingsController::Instance();
    return supply && supply->gamePlaySettings ? *supply->gamePlaySettings : defaults;
}

GameModeSettings GamePlayUI::GetCurrentModeSettings() const {
    const GamePlaySettings& s = Settings();
    switch (currentGameMode) {
        case GameMode::Mode_6X6:
            return s.mode_6X6;
        case GameMode::Mode_8X8:
            return s.mode_8X8;
        case GameMode::Mode_12X12:
            return s.mode_12X12;
        default:
            return s.mode_9X9;
    }
}

int GamePlayUI::BoardSideOf(BoardSize size) {
    switch (size) {
        case BoardSize::BoardSize_6X6:
            return 6;
        case BoardSize::BoardSize_8X8:
            return 8;
        case BoardSize::BoardSize_9X9:
            return 9;
        case BoardSize::BoardSize_12X12:
            return 12;
    }
    return 9;
}

int GamePlayUI::BoxSideOf(int subGridSizeCode) {
    switch (subGridSizeCode) {
        case 0:
            return 3;
        case 1:
            return 4;
        default:
            return 9;
    }
}

int GamePlayUI::GetRemainingTimer() const {
    if (!currentModeSettings.addTimeLimits) return 0;
    const TimeModeProgresssBar* bar = timeModeProgresssBar.Get();
    return bar ? bar->GetRemainingTimer() : 0;
}

void GamePlayUI::StartGamePlay(GameMode gameMode) {
    currentGameMode = gameMode;
    currentModeSettings = GetCurrentModeSettings();
    GameProgressTracker* tracker = GameProgressTracker::Instance();
    hasPreviosSessionProgress = tracker && tracker->HasGameProgress(gameMode);
    if (hasPreviosSessionProgress) {
        progressData = tracker->GetGameProgress(gameMode);
        // A stored value that is not a readable record was discarded: start afresh.
        hasPreviosSessionProgress = progressData.has_value();
    }
    GamePlay* board = gamePlay.Get();
    if (!board->GetNode()->ActiveSelf()) board->GetNode()->SetActive(true);
    if (BlockSettingsController* supply = BlockSettingsController::Instance()) supply->Init(false);
    const ProgressData* saved = progressData ? &*progressData : nullptr;
    board->boardGenerator->GenerateBoard(saved);
    board->blockShapeController->PrepareShapeContainer(saved);
    if (TimeModeProgresssBar* bar = timeModeProgresssBar.Get()) {
        if (currentModeSettings.addTimeLimits) {
            bar->GetNode()->SetActive(true);
            bar->SetTimer(saved ? static_cast<float>(saved->remainingTimer)
                                : timeModeInitialTimer());
            bar->StartTimer();
        } else if (bar->GetNode()->ActiveSelf()) {
            bar->GetNode()->SetActive(false);
        }
    }
    if (saved) {
        totalLinesCompleted = saved->totalLinesCompleted;
        rescueDone = saved->rescueDone;
    }
    OnGameStartedEvent.Raise(gameMode);
    SendViewEvent(gameMode);
}

void GamePlayUI::SendViewEvent(GameMode mode) const {
    StandardModule::PlayerStat stat;
    stat.counter = StandardModule::StatConsts::COUNTER_GAME_START;
    stat.type = hasPreviosSessionProgress ? "continued_game" : "new_game";
    stat.game_mode = ToString(mode);
    stat.boss_info = engine::FormatN0(ProfileManager::GetBestScore(mode));
    stat.SendEvent(StandardModule::StatConsts::EVENT_VIEW);
}

void GamePlayUI::OnShapePlaced() {
    OnShapePlacedEvent.Raise();
}

bool GamePlayUI::CanRescueGame() const {
    return !rescueDone && currentModeSettings.allowRescueGame;
}

void GamePlayUI::TryRescueGame(GameOverReason reason) {
    currentGameOverReason = reason;
    if (tryingToRescueGame) return;
    tryingToRescueGame = true;
    engine::Log::Infof("[GamePlayUI] end of game requested: {}", ToString(reason));
}

void GamePlayUI::PauseGame() {
    OnGamePausedEvent.Raise(currentGameMode, true);
}

void GamePlayUI::ResumeGame() {
    OnGamePausedEvent.Raise(currentGameMode, false);
}

void GamePlayUI::RestartGame() {
    if (GameProgressTracker* tracker = GameProgressTracker::Instance())
        tracker->ClearProgressData();
    ResetGame();
    StartGamePlay(currentGameMode);
}

void GamePlayUI::ResetGame() {
    progressData.reset();
    totalLinesCompleted = 0;
    tryingToRescueGame = false;
    rescueDone = false;
    if (GamePlay* board = gamePlay.Get()) board->ResetGame();
    if (ScoreManager* score = scoreManager.Get()) score->ResetGame();
}
