/*
 * Runs a game on the screen from start to end. StartGamePlay copies the mode's settings, looks for
 * a saved game, builds board, tray and clock from it and raises the start event; placements and
 * pauses are then relayed as events. TryRescueGame starts a timed coroutine that ends in the
 * rescue panel or in OnGameOver, and OnRescueSuccessful returns to play. The flag
 * tryingToRescueGame marks the game as ending across all of these. ResetGame has to run between
 * two games, as RestartGame does, because StartGamePlay does not clear what the previous game
 * left.
 */
#include "core/GamePlayUI.h"

#include "analytics/PlayerStat.h"
#include "analytics/StatConsts.h"
#include "core/BlockShapesController.h"
#include "core/BoardGenerator.h"
#include "core/EndOfGameServices.h"
#include "core/GameOver.h"
#include "core/GamePlay.h"
#include "core/GameProgressTracker.h"
#include "core/InGameMessage.h"
#include "core/ModeStat.h"
#include "core/ScoreManager.h"
#include "core/ShapeSupply.h"
#include "core/TimeModeProgresssBar.h"
#include "core/UIExtentions.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "framework/InputManager.h"
#include "profile/ProfileManager.h"
#include "profile/UIFeedback.h"

// progressData and currentModeSettings are not visited: both belong to the running game and are
// filled by StartGamePlay.
void GamePlayUI::Reflect(engine::FieldVisitor& v) {
    v.Field("gamePlay", gamePlay);
    v.Field("scoreManager", scoreManager);
    v.Field("timeModeProgresssBar", timeModeProgresssBar);
    v.Field("inGameMessage", inGameMessage);
    v.Field("inGameMessageBG", inGameMessageBG);
    v.Field("rescueGameScreen", rescueGameScreen);
    v.Field("gameOverScreen", gameOverScreen);
    v.Field("pauseGameScreen", pauseGameScreen);
    v.Field("currentGameMode", currentGameMode);
    v.Field("totalLinesCompleted", totalLinesCompleted);
    v.Field("rescueDone", rescueDone);
    v.Field("currentGameOverReason", currentGameOverReason);
    v.Field("tryingToRescueGame", tryingToRescueGame);
    v.Field("hasPreviosSessionProgress", hasPreviosSessionProgress);
}

// The callers accept a null result and go on without saved games.
GameProgressTracker* GamePlayUI::Tracker() {
    return tracker_.Find(*this, "GamePlayUI", "GameProgressTracker");
}

const GamePlaySettings& GamePlayUI::Settings() const {
    // Used while there is no ShapeSupply or it has nothing loaded. It is static because the method
    // returns a reference, which must outlive the call.
    static const GamePlaySettings defaults;
    const ShapeSupply* supply = ShapeSupply::Instance();
    const GamePlaySettings* loaded = supply ? supply->LoadedSettings() : nullptr;
    return loaded ? *loaded : defaults;
}

// Returns a copy, so the running game keeps the settings it started with.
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
    // Reached only by a value outside the four enumerators, such as a number cast to BoardSize.
    // Without this return, running off the end would be undefined behaviour.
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
    // A mode without a limit and a clock that has run out both give 0, so a caller that must tell
    // them apart checks addTimeLimits itself, as OnPauseButtonPressed does.
    if (!currentModeSettings.addTimeLimits) return 0;
    const TimeModeProgresssBar* bar = timeModeProgresssBar.Get();
    return bar ? bar->GetRemainingTimer() : 0;
}

void GamePlayUI::StartGamePlay(GameMode gameMode) {
    // Mode and settings are set before anything else. GetCurrentModeSettings switches on
    // currentGameMode, and the tracker's GetGameProgress checks a saved record against the board
    // size of these settings.
    currentGameMode = gameMode;
    currentModeSettings = GetCurrentModeSettings();
    GameProgressTracker* tracker = Tracker();
    // Kept for the whole game: the view event at the start and the completion event at the end
    // both use it to report a continued or a new game.
    hasPreviosSessionProgress = tracker && tracker->HasGameProgress(gameMode);
    if (hasPreviosSessionProgress) {
        progressData = tracker->GetGameProgress(gameMode);
        // A stored value that is not a readable record was discarded: start afresh.
        hasPreviosSessionProgress = progressData.has_value();
    }
    GamePlay* board = gamePlay.Get();
    if (!board->GetNode()->ActiveSelf()) board->GetNode()->SetActive(true);
    if (ShapeSupply* supply = ShapeSupply::Instance()) supply->Init(false);
    // Null means a new game to the steps below. Otherwise it points into progressData, which must
    // not be reset or reassigned before this method ends.
    const ProgressData* saved = progressData ? &*progressData : nullptr;
    // Without a board no game starts, and nothing ends one: a saved game stays stored.
    if (!board->boardGenerator->GenerateBoard(saved)) return;
    board->blockShapeController->PrepareShapeContainer(saved);
    if (TimeModeProgresssBar* bar = timeModeProgresssBar.Get()) {
        if (currentModeSettings.addTimeLimits) {
            bar->GetNode()->SetActive(true);
            // The time is set before the clock starts. A game saved with 37 seconds left resumes
            // at 37; a new one gets initialTime, 60 by default.
            bar->SetTimer(saved ? static_cast<float>(saved->remainingTimer)
                                : timeModeInitialTimer());
            bar->StartTimer();
        } else if (bar->GetNode()->ActiveSelf()) {
            bar->GetNode()->SetActive(false);
        }
    }
    // Restored before the start event, so its listeners see the continued counts. A rescue already
    // used stays used after the program is reopened. A new game relies on ResetGame having zeroed
    // both.
    if (saved) {
        totalLinesCompleted = saved->totalLinesCompleted;
        rescueDone = saved->rescueDone;
    }
    // The tracker answers this by opening an empty record; until then its SaveProgress does
    // nothing.
    OnGameStartedEvent.Raise(gameMode);
    SendViewEvent(gameMode);
}

void GamePlayUI::SendViewEvent(GameMode mode) const {
    ModeStat(StandardModule::StatConsts::COUNTER_GAME_START,
             hasPreviosSessionProgress ? "continued_game" : "new_game", mode)
        .SendEvent(StandardModule::StatConsts::EVENT_VIEW);
}

void GamePlayUI::OnShapePlaced() {
    // The bombs count before the placement is announced: one dropped in reply to it is first
    // counted at the next placement.
    if (GamePlay* board = gamePlay.Get()) board->CountDownBombs();
    // The tracker listens here and, in modes that save, schedules a write one second later.
    OnShapePlacedEvent.Raise();
}

bool GamePlayUI::CanRescueGame() const {
    return !rescueDone && currentModeSettings.allowRescueGame;
}

void GamePlayUI::TryRescueGame(GameOverReason reason) {
    // Stored even when a sequence is already running. The banner keeps the first reason, while the
    // rescue action and the game-over panel get the latest one.
    currentGameOverReason = reason;
    if (tryingToRescueGame) return;
    // Set before the coroutine starts, so a second request cannot start another. It stays true
    // after OnGameOver as well, until a rescue succeeds or ResetGame clears it.
    tryingToRescueGame = true;
    engine::Log::Infof("[GamePlayUI] end of game requested: {}", ToString(reason));
    StartCoroutine(TryRescueGameEnumerator(reason));
}

bool GamePlayUI::IsReviewSession(int gameOverId) {
    const ProfileManager* profile = ProfileManager::Instance();
    // Without a profile no game-over count asks for a review, and the sequence takes the
    // interstitial branch.
    if (!profile) return false;
    const std::vector<int>& ids = profile->gameOverReviewSessions;
    return std::find(ids.begin(), ids.end(), gameOverId) != ids.end();
}

// ResetGame stops this coroutine at either wait. If that happens during the first, the game-over
// count is not raised and no interstitial or review is requested.
engine::Routine GamePlayUI::TryRescueGameEnumerator(GameOverReason reason) {
    if (engine::Node* bg = inGameMessageBG.Get()) bg->SetActive(true);
    if (InGameMessage* banner = inGameMessage.Get()) banner->ShowMessage(reason);
    co_await engine::WaitForSeconds{1.5f};
    // A missing key reads as 0, so the first end of a game is number 1. The count rises before the
    // rescue is offered, so a game that is rescued and ends again counts twice.
    const int gameOverId = engine::PlayerPrefs::GetInt(kGameOverIdKey, 0) + 1;
    engine::PlayerPrefs::SetInt(kGameOverIdKey, gameOverId);
    EndOfGameServices& services = EndOfGameServices::Get();
    if (IsReviewSession(gameOverId)) {
        // Touch is blocked for the same two seconds that CheckForReview waits; change the two
        // together.
        if (InputManager* gate = InputManager::Instance()) gate->DisableTouchForDelay(2.0f);
        // Started as a separate coroutine, so this one goes on: the rescue or game-over panel
        // opens after 0.25 seconds and the review check follows later.
        StartCoroutine(CheckForReview(gameOverId));
    } else if (services.InterstitialTiming() == 0) {
        services.ShowLoadedInterstitials(0);
    }
    // The game is over unless rescued: a restart of the program must not bring it back.
    if (GameProgressTracker* tracker = Tracker()) tracker->ClearProgressData();
    co_await engine::WaitForSeconds{0.25f};
    // Opened on top of the game panel, and on the screen stack so the back key reaches it.
    if (CanRescueGame() && rescueGameScreen)
        UIExtentions::Activate(rescueGameScreen.Get(), true);
    else
        OnGameOver();
    if (engine::Node* bg = inGameMessageBG.Get()) bg->SetActive(false);
}

engine::Routine GamePlayUI::CheckForReview(int gameOverId) {
    co_await engine::WaitForSeconds{2.0f};
    EndOfGameServices& services = EndOfGameServices::Get();
    // The order of the condition matters: the review popup is asked for first, and a true answer
    // rules out the interstitial.
    if (!services.CheckForReviewAppPopupOnGameOver(gameOverId) &&
        services.InterstitialTiming() == 0)
        services.ShowLoadedInterstitials(0);
}

void GamePlayUI::OnRescueSuccessful() {
    if (GamePlay* board = gamePlay.Get()) board->PerfromRescueAction(currentGameOverReason);
    rescueDone = true;
    // The board takes pieces again and a later end can start a new sequence. As rescueDone is now
    // true, that one goes straight to OnGameOver.
    tryingToRescueGame = false;
    if (GameProgressTracker* tracker = Tracker()) {
        // The end sequence emptied the tracker's record, and SaveProgress does nothing without
        // one, so it is reopened before the save is requested. The write comes two seconds later
        // and therefore includes the tray update below.
        tracker->KeepProgress();
        tracker->SaveProgressExplicitly();
    }
    if (GamePlay* board = gamePlay.Get()) {
        if (BlockShapesController* tray = board->blockShapeController.Get())
            tray->UpdateShapeContainers();
    }
}

void GamePlayUI::OnGameOver() {
    OnGameOverEvent.Raise(currentGameMode);
    ScoreManager* scoreBoard = scoreManager.Get();
    const int score = scoreBoard ? scoreBoard->GetScore() : 0;
    GameOver* panel = gameOverScreen ? gameOverScreen->GetComponent<GameOver>() : nullptr;
    // With a panel the score is handed over and not stored here. Without one this method stores
    // it, and only if it is strictly higher than the best so far.
    if (panel) {
        panel->SetGameData(currentGameOverReason, score, totalLinesCompleted, currentGameMode);
    } else if (score > ProfileManager::GetBestScore(currentGameMode)) {
        ProfileManager::SetBestScore(score, currentGameMode);
    }
    StandardModule::PlayerStat stat;
    stat.counter = "game_completion";
    stat.type = hasPreviosSessionProgress ? "continued_game" : "new_game";
    stat.game_mode = ToString(currentGameMode);
    // Read after the branch above, so a best score just stored there is the one reported.
    stat.boss_info = engine::FormatN0(ProfileManager::GetBestScore(currentGameMode));
    stat.moves = scoreBoard ? scoreBoard->GetBlocks() : 0;
    stat.score = score;
    stat.SendEvent("Level Complete");
    UIExtentions::Activate(gameOverScreen.Get(), true);
}

void GamePlayUI::OnPauseButtonPressed() {
    InputManager* gate = InputManager::Instance();
    if (gate && !gate->canInput(0.25f, true)) return;
    // The effect plays even when the countdown check below then refuses the pause: with 4 seconds
    // left the panel stays closed, with 5 it opens.
    if (UIFeedback* feedback = UIFeedback::Instance()) feedback->PlayButtonPressEffect();
    // A pause in the last seconds would let the player think over the final move for free.
    if (currentModeSettings.addTimeLimits && GetRemainingTimer() < kNoPauseSeconds) return;
    UIExtentions::Activate(pauseGameScreen.Get(), true);
}

// Only announces the pause. The second event value tells listeners a pause (true) from a resume
// (false).
void GamePlayUI::PauseGame() {
    OnGamePausedEvent.Raise(currentGameMode, true);
}

void GamePlayUI::ResumeGame() {
    OnGamePausedEvent.Raise(currentGameMode, false);
}

void GamePlayUI::RestartGame() {
    // Must come before ResetGame, which calls SaveOnLeaving. With the tracker's record already
    // emptied, that call writes nothing and the abandoned game does not return as a continued one.
    if (GameProgressTracker* tracker = Tracker()) tracker->ClearProgressData();
    ResetGame();
    StartGamePlay(currentGameMode);
}

void GamePlayUI::OnDisable() {
    // Leaving the game screen closes what the end of its game opened.
    for (engine::Node* panel : {rescueGameScreen.Get(), gameOverScreen.Get()}) {
        if (panel && panel->ActiveSelf()) UIExtentions::Deactivate(panel);
    }
}

// The order matters: SaveOnLeaving reads the board, the score, the counters, the clock and the
// ending flag, all of which are cleared further down. currentGameMode is left alone, so
// RestartGame can pass it on.
void GamePlayUI::ResetGame() {
    // Before anything of the game goes: the tracker keeps it as it stands.
    if (GameProgressTracker* tracker = Tracker()) tracker->SaveOnLeaving();
    // A sequence of the game that is going away must not end the next one.
    StopAllCoroutines();
    // The game-over panel stays: its replay button resets from there.
    if (engine::Node* bg = inGameMessageBG.Get(); bg && bg->ActiveSelf()) bg->SetActive(false);
    if (engine::Node* rescue = rescueGameScreen.Get(); rescue && rescue->ActiveSelf())
        UIExtentions::Deactivate(rescue);
    // StartGamePlay assigns this only when a stored record exists, so a leftover would be loaded
    // into the next new game.
    progressData.reset();
    totalLinesCompleted = 0;
    tryingToRescueGame = false;
    rescueDone = false;
    // The clock of the game that goes must not tick into the next, timed or not.
    if (TimeModeProgresssBar* bar = timeModeProgresssBar.Get()) bar->StopTimer();
    if (GamePlay* board = gamePlay.Get()) board->ResetGame();
    if (ScoreManager* score = scoreManager.Get()) score->ResetGame();
}
