#pragma once
// The tray: its slots, putting saved shapes back, refilling when empty or
// closing up, counting placements, and the game-over test after every move.

#include <vector>

#include "core/Collaborator.h"
#include "core/GameScreen.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "framework/UniqueComponent.h"
#include "model/ProgressData.h"

class BlockShape;
class GamePlay;
class BlockShapePlacementChecker;
class ShapeContainer;
class ShapeSupply;
struct BlockShapeInfo;

class BlockShapesController : public UniqueComponent<BlockShapesController>, public ScreenPart {
public:
    /// Raised when the first bomb of a game is placed, so the player learns what it means.
    static inline engine::Event<> OnFirstBombEvent;

    std::vector<engine::Handle<ShapeContainer>> allShapeContainers;
    engine::Handle<BlockShapePlacementChecker> blockShapePlacementChecker;
    std::vector<engine::Handle<BlockShape>> blockShapesPool;
    std::vector<engine::Handle<BlockShape>> upcomingBlockShapes;
    engine::Vector2 shapeInactiveScale{0.5f, 0.5f};
    bool hasInitialized = false;
    int shapeThresholdInitialized = 0;

    void Reflect(engine::FieldVisitor& v) override;

    /// Takes the screen that runs the game and the board the tray's shapes go on.
    void SetScreen(GameScreen& screen, GamePlay& board);

    void PrepareShapeContainer(const ProgressData* progressData);
    void FillAllShapeContainers(const std::vector<ShapeInfo>& currentShapesInfo);
    void FillShapeInContainer(ShapeContainer& slot, const BlockShapeInfo* info, float rotation);
    BlockShape* GetBlockShape(const BlockShapeInfo& info, float rotation);
    void GamePlayUI_OnShapePlacedEvent();
    void UpdateShapeContainers();
    bool IsAllShapeContainerEmpty() const;
    void ReorderShapeContainer();
    void CheckAllShapesCanbePlaced() { CheckAllShapesCanbePlaced(false); }
    void CheckAllShapesCanbePlaced(bool fromProgress);
    /// True when at least one shape fits (or, not from progress, when the tray is empty).
    bool CheckBlockShapeCanPlaced(bool fromProgress);
    std::vector<ShapeInfo> GetCurrentShapesInfo() const;
    /// Placements in this game, kept by the game's session.
    int GetTotalShapesPlaced() const { return Session() ? Session()->totalShapesPlaced : 0; }
    void ResetGame();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationPause(bool paused) override;

private:
    void AddBombIfDue();
    void ScheduleGameOverTest(float delay);
    ShapeSupply* Supply();
    engine::Event<>::Subscription placed_;
    engine::Handle<GamePlay> board_;
    Collaborator<ShapeSupply> supply_;
};
