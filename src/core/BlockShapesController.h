#pragma once
// The tray: its slots, putting saved shapes back, refilling when empty or
// closing up, counting placements, and the game-over test after every move.

#include <vector>

#include "core/Collaborator.h"
#include "model/ProgressData.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "framework/UniqueComponent.h"

class BlockShape;
class GamePlay;
class GamePlayUI;
class BlockShapePlacementChecker;
class ShapeContainer;
class ShapeSupply;
struct BlockShapeInfo;

class BlockShapesController : public UniqueComponent<BlockShapesController> {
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
    int totalShapesPlaced = 0;

    void Reflect(engine::FieldVisitor& v) override;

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
    int GetTotalShapesPlaced() const { return totalShapesPlaced; }
    void ResetGame();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationPause(bool paused) override;

private:
    void AddBombIfDue();
    void ScheduleGameOverTest(float delay);
    GamePlayUI* Ui();
    ShapeSupply* Supply();
    engine::Event<>::Subscription placed_;
    Collaborator<GamePlayUI> ui_;
    Collaborator<GamePlay> board_;
    Collaborator<ShapeSupply> supply_;
};
