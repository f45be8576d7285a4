#pragma once
// The controller of the game screen: starts a game of a mode, owns the running game's
// session (its settings, counters and flags) and hands it, with itself, to the board, the
// tray, the score keeper, the clock, the saving and the end-of-game panels; relays the four
// game events; runs the end of a game; offers pause, resume, restart and reset; and holds
// the game's time while the game is away or covered.

#include <optional>

#include "core/Collaborator.h"
#include "core/GameEvents.h"
#include "core/GameOverReview.h"
#include "core/GamePlaySettings.h"
#include "core/GameScreen.h"
#include "engine/schedule/Routine.h"
#include "framework/UniqueComponent.h"
#include "model/GameSession.h"
#include "model/ProgressData.h"

class GamePlay;
class GameProgressTracker;
class ScoreManager;
class TimeModeProgresssBar;
class InGameMessage;

class GamePlayUI : public UniqueComponent<GamePlayUI, GameScreen> {
public:
    engine::Handle<GamePlay> gamePlay;
    engine::Handle<ScoreManager> scoreManager;
    /// The saved game being continued, as it was read.
    std::optional<ProgressData> progressData;
    engine::Handle<TimeModeProgresssBar> timeModeProgresssBar;
    engine::Handle<InGameMessage> inGameMessage;
    engine::Handle<engine::Node> inGameMessageBG;
    /// The panels the end of a game opens (the screen stack holds them later).
    engine::Handle<engine::Node> rescueGameScreen;
    engine::Handle<engine::Node> gameOverScreen;
    engine::Handle<engine::Node> pauseGameScreen;

    static constexpr auto& OnGameStartedEvent = GameEvents::OnGameStartedEvent;
    static constexpr auto& OnShapePlacedEvent = GameEvents::OnShapePlacedEvent;
    static constexpr auto& OnGameOverEvent = GameEvents::OnGameOverEvent;
    static constexpr auto& OnGamePausedEvent = GameEvents::OnGamePausedEvent;

    /// Why the game's time stands still.
    enum HoldReason : unsigned {
        kInBackground = 1u,
        kWithoutFocus = 2u,
        kCovered = 4u,
        kShowingAd = 8u
    };

    void Reflect(engine::FieldVisitor& v) override;

    GameSession& Session() override { return session_; }
    using GameScreen::Session;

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
        return static_cast<float>(session_.currentModeSettings.timeSettings.initialTime);
    }
    float timeModeAddSecondsOnLineBreak() const {
        return static_cast<float>(session_.currentModeSettings.timeSettings.addSecondsOnLineBreak);
    }
    int blastModeCounter() const {
        return session_.currentModeSettings.blastSettings.blastModeCounter;
    }
    int addBombAfterMoves() const {
        return session_.currentModeSettings.blastSettings.addBombAfterMoves;
    }
    /// The rules of a game started now: the settings' points and reward.
    GameRules Rules() const;

    /// The mode record of the running mode (Tutorial and 9x9 share the 9x9 record).
    GameModeSettings GetCurrentModeSettings() const {
        return ModeSettingsOf(session_.currentGameMode);
    }
    GameModeSettings ModeSettingsOf(GameMode mode) const;
    int GetBoardSize() const { return session_.BoardSide(); }
    int GetSubGridSize() const { return session_.BoxSide(); }
    /// Whole seconds left on the countdown; 0 without a time limit.
    int GetRemainingTimer() const { return session_.GetRemainingTimer(); }

    void StartGamePlay(GameMode gameMode) override;
    void OnShapePlaced() override;
    bool CanRescueGame() const { return session_.CanRescueGame(); }
    /// Decides the reason once, the strongest of what holds now (a bomb that went off before a
    /// clock at zero before a full board), and starts the end-of-game sequence unless one runs.
    void TryRescueGame(GameOverReason reason) override;
    /// Banner, review or interstitial, then rescue or game over.
    engine::Routine TryRescueGameEnumerator(GameOverReason reason);
    engine::Routine CheckForReview(int gameOverId);
    void OnRescueSuccessful() override;
    void OnRescueCancelled() override { OnGameOver(); }
    void OnGameOver();
    /// An end-of-game sequence runs or the game is over: no piece goes on the board.
    bool IsGameEnding() const { return session_.IsEnding(); }
    /// Whether the profile asks for the review prompt at this game-over count.
    static bool IsReviewSession(int gameOverId) {
        return GameOverReview::IsReviewSession(gameOverId);
    }
    static constexpr const char* kGameOverIdKey = GameOverReview::kGameOverIdKey;
    /// The pause button: opens the pause panel, except in the last seconds of a countdown.
    void OnPauseButtonPressed();
    static constexpr int kNoPauseSeconds = 5;
    void PauseGame() override;
    void ResumeGame() override;
    void RestartGame();
    void ResetGame() override;
    /// Another panel is shown above the game (or no longer): the game's time stands still
    /// while one is.
    void SetCovered(bool covered) { GameTime()->SetHeld(kCovered, covered); }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override { Tracker(); }
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;

private:
    GameProgressTracker* Tracker();
    /// Hands the session and this screen to every component of the game.
    void HandOut();
    const GamePlaySettings& Settings() const;
    void SendViewEvent(GameMode mode) const;
    /// The saved game of the session's mode, restored into the session; null to start afresh.
    bool RestoreSavedGame();

    GameSession session_;
    Collaborator<GameProgressTracker> tracker_;
};
