#pragma once
// Keeps the score and the moves of the running game, computes the points of
// every placement, counts the shown score up, keeps the best score and
// sends the two one-time score milestones.

#include "core/Collaborator.h"
#include "core/GameScreen.h"
#include "engine/core/Event.h"
#include "engine/schedule/Routine.h"
#include "engine/ui/Text.h"
#include "framework/UniqueComponent.h"
#include "model/BoardModel.h"
#include "model/GameTypes.h"

class BlockShapesController;
class ComboBanner;
class ScoreAnimator;
class ShapeSupply;

class ScoreManager : public UniqueComponent<ScoreManager>, public ScreenPart {
public:
    engine::Handle<engine::Text> txtScore;
    engine::Handle<engine::Text> txtBestScore;
    engine::Handle<BlockShapesController> blockShapeController;
    // The score and the moves are the session's (`score`, `blocks`); these are the points
    // settings copied when a game starts.
    int blockScore = 0;
    int blockBreakScore = 0;
    int singleLineBreakScore = 0;
    int multiLineScoreMultiplier = 0;
    int subsequentLineBreakBonus = 0;
    int subsequentLineMultiplier = 0;
    int subsequentLines = 0;
    float scoreIterationWait = 0.02f;
    engine::Handle<ScoreAnimator> scoreAnimator;
    engine::Handle<ScoreAnimator> lineAnimator;
    engine::Handle<ScoreAnimator> streakAnimator;
    engine::Handle<ComboBanner> comboBanner;

    static constexpr const char* kMilestone1000 = "tutorial_complete_1000pts";
    static constexpr const char* kMilestone2000 = "tutorial_complete_2000pts";

    void Reflect(engine::FieldVisitor& v) override;

    void GamePlayUI_OnGameStartedEvent(GameMode currentGameMode);
    /// Subscriber of BlockShape::OnShapeDroppedEvent: the points of the drop.
    void BlockShape_OnShapeDroppedEvent(const BoardModel::Move& move);
    /// Points of one drop (or of a rescue): L lines cleared, c cells in the shape.
    void AddScore(int linesCleared, int clearedBlocks);
    /// The points formula alone.
    static int Gain(int linesCleared, int clearedBlocks, int boardSide, int blockScore,
                    int blockBreakScore, int singleLineBreakScore, int multiLineScoreMultiplier);
    void CheckScoreThreshold();
    engine::Routine SetScore(int lastScore, int currentScore);
    int GetScore() const { return Session() ? Session()->score : 0; }
    int GetBlocks() const { return Session() ? Session()->blocks : 0; }
    void ResetGame();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    /// The shape supply, found once; null (logged once) when missing.
    ShapeSupply* Supply();
    void SendMilestones();
    void Pulse();
    engine::Event<GameMode>::Subscription started_;
    engine::Event<const BoardModel::Move&>::Subscription dropped_;
    Collaborator<ShapeSupply> supply_;
};
