#pragma once
// The game-over panel: the reason, the score, the best score (a new best
// shown with its own badge), the gem reward for the cleared lines, and
// replay or home.

#include "core/GameScreen.h"
#include "engine/core/Event.h"
#include "engine/schedule/Routine.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "framework/UniqueComponent.h"
#include "model/GameTypes.h"

class GameOver : public engine::Component, public ScreenPart {
public:
    /// Raised by the home button once the panel is hidden; the screen that launches games
    /// takes the player home.
    static inline engine::Event<> OnHomeRequestedEvent;
    /// Raised when the reward is paid, with the node the gems fly from.
    static inline engine::Event<const engine::Node*> OnRewardPaidEvent;

    engine::Handle<engine::Node> txtGameOveTitle;
    engine::Handle<engine::Text> txtScore;
    engine::Handle<engine::Text> txtBestScore;
    engine::Handle<engine::Node> rewardPanel;
    engine::Handle<engine::Text> txtReward;
    engine::Handle<engine::Node> gemImage;
    engine::Handle<engine::Node> rewardAnimation;
    engine::Handle<engine::Node> highScoreParticle;
    int rewardAmount = 0;
    int totalLinesCompleted = 0;
    int gameOverId = 0;
    engine::Handle<engine::CanvasGroup> currencyBalanceButton;
    /// The mode of the game shown; replay starts it again.
    GameMode gameMode = GameMode::Mode_9X9;
    /// Whether the shown score is a new best: it beat the best the game began with.
    bool newBest = false;

    void Reflect(engine::FieldVisitor& v) override {
        v.Field("txtGameOveTitle", txtGameOveTitle);
        v.Field("txtScore", txtScore);
        v.Field("txtBestScore", txtBestScore);
        v.Field("rewardPanel", rewardPanel);
        v.Field("txtReward", txtReward);
        v.Field("gemImage", gemImage);
        v.Field("rewardAnimation", rewardAnimation);
        v.Field("highScoreParticle", highScoreParticle);
        v.Field("rewardAmount", rewardAmount);
        v.Field("totalLinesCompleted", totalLinesCompleted);
        v.Field("gameOverId", gameOverId);
        v.Field("currencyBalanceButton", currencyBalanceButton);
    }

    void SetGameData(GameOverReason reason, int score, int _totalLinesCompleted, GameMode mode);
    /// The gems the game earns: fixed, or per cleared line rounded down.
    int RewardFor(int linesCompleted) const;
    void ProgressGameReward();
    void ShowRewardAnimation();
    void CheckForReview();
    void OnContinueButtonPressed();
    void OnHomeButtonPressed();
    void OnReplayButtonPressed();
    engine::Routine RestartGame();

protected:
    void OnEnable() override;
    void OnDisable() override;
};
