#pragma once
// The controller of the game screen: starts a game of a mode, holds the
// mode's settings, relays the four game events, keeps the per-game counters
// and offers pause, resume, restart and reset.

#include <optional>

#include "core/Collaborator.h"
#include "core/GamePlaySettings.h"
#include "model/ProgressData.h"
#include "engine/core/Event.h"
#include "engine/schedule/Routine.h"
#include "framework/UniqueComponent.h"
#include "model/GameTypes.h"

class GamePlay;
class GameProgressTracker;
class ScoreManager;
class TimeModeProgresssBar;
class InGameMessage;

class GamePlayUI : public UniqueComponent<GamePlayUI> {
public:
    engine::Handle<GamePlay> gamePlay;
    engine::Handle<ScoreManager> scoreManager;
    std::optional<ProgressData> progressData;
    engine::Handle<TimeModeProgresssBar> timeModeProgresssBar;
    engine::Handle<InGameMessage> inGameMessage;
    engine::Handle<engine::Node> inGameMessageBG;
    GameModeSettings currentModeSettings;
    GameMode currentGameMode = GameMode::Mode_9X9;
    int totalLinesCompleted = 0;
    bool rescueDone = false;
    GameOverReason currentGameOverReason = GameOverReason::GRID_FILLED;
    bool tryingToRescueGame = false;
    bool hasPreviosSessionProgress = false;
    /// The panels the end of a game opens (the screen stack holds them later).
    engine::Handle<engine::Node> rescueGameScreen;
    engine::Handle<engine::Node> gameOverScreen;
    engine::Handle<engine::Node> pauseGameScreen;

    static inline engine::Event<GameMode> OnGameStartedEvent;
    static inline engine::Event<> OnShapePlacedEvent;
    static inline engine::Event<GameMode> OnGameOverEvent;
    static inline engine::Event<GameMode, bool> OnGamePausedEvent;

    void Reflect(engine::FieldVisitor& v) override;

    // Settings, read from the loaded gameplay settings on every access.
    int blockScore() const { return Settings().blockScore; }
    int blockBreakScore() const { return Settings().blockBreakScore; }
    int singleLineBreakScore() const { return Settings().singleLineBreakScore; }
    int multiLineScoreMultiplier() const { return Settings().multiLineScoreMultiplier; }
    int subsequentLineBreakBonus() const { return Settings().subsequentLineBreakBonus; }
    int subsequentLineMultiplier() const { return Settings().subsequentLineMultiplier; }
    bool rewardOnGameOver() const { return Settings().rewardOnGameOver; }
    bool giveFixedReward() const { return Settings().giveFixedReward; }
    int fixedRewardAmount() const { return Settings().fixedRewardAmount; }
    float rewardPerLine() const { return Settings().rewardPerLineCompleted; }
    bool useProbabilityThresholds() const { return Settings().useProbabilityThresholds; }
    float timeModeInitialTimer() const {
        return static_cast<float>(currentModeSettings.timeSettings.initialTime);
    }
    float timeModeAddSecondsOnLineBreak() const {
        return static_cast<float>(currentModeSettings.timeSettings.addSecondsOnLineBreak);
    }
    int blastModeCounter() const { return currentModeSettings.blastSettings.blastModeCounter; }
    int addBombAfterMoves() const { return currentModeSettings.blastSettings.addBombAfterMoves; }

    /// The mode record for currentGameMode (Tutorial and 9x9 share the 9x9 record).
    GameModeSettings GetCurrentModeSettings() const;
    static int BoardSideOf(BoardSize size);
    static int BoxSideOf(int subGridSizeCode);
    int GetBoardSize() const { return BoardSideOf(currentModeSettings.boardSize); }
    int GetSubGridSize() const { return BoxSideOf(currentModeSettings.subGridSize); }
    /// Whole seconds left on the countdown; 0 without a time limit.
    int GetRemainingTimer() const;

    void StartGamePlay(GameMode gameMode);
    void OnShapePlaced();
    bool CanRescueGame() const;
    /// Records the reason; starts the end-of-game sequence unless one is running.
    void TryRescueGame(GameOverReason reason);
    /// Banner, review or interstitial, the saved game deleted, then rescue or game over.
    engine::Routine TryRescueGameEnumerator(GameOverReason reason);
    engine::Routine CheckForReview(int gameOverId);
    void OnRescueSuccessful();
    void OnRescueCancelled() { OnGameOver(); }
    void OnGameOver();
    /// An end-of-game sequence runs or the game is over: no piece goes on the board.
    bool IsGameEnding() const { return tryingToRescueGame; }
    /// Whether the profile asks for the review prompt at this game-over count.
    static bool IsReviewSession(int gameOverId);
    static constexpr const char* kGameOverIdKey = "gameOverId";
    /// The pause button: opens the pause panel, except in the last seconds of a countdown.
    void OnPauseButtonPressed();
    static constexpr int kNoPauseSeconds = 5;
    void PauseGame();
    void ResumeGame();
    void RestartGame();
    void ResetGame();

protected:
    void OnDisable() override;
    void Start() override { Tracker(); }

private:
    GameProgressTracker* Tracker();
    Collaborator<GameProgressTracker> tracker_;
    const GamePlaySettings& Settings() const;
    void SendViewEvent(GameMode mode) const;
};
