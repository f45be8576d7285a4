#pragma once
// The lesson's tray: deals the lesson's shapes in their content order into the game's tray
// slots, refills after each drop, and fades the shapes that cannot serve the current step.
// The hand hint is shown a second after the first step begins.

#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/schedule/Routine.h"
#include "framework/UniqueComponent.h"
#include "tutorial/GamePlayUI.h"

class ShapeContainer;

namespace Orvane::Tutorial {

class BlockShape;
class BlockShapePlacementChecker;

class BlockShapesController : public UniqueComponent<BlockShapesController> {
public:
    std::vector<engine::Handle<ShapeContainer>> allShapeContainers;
    /// The lesson's shape templates, dealt in this order.
    std::vector<engine::Handle<BlockShape>> tutorialBlockShapes_1;
    engine::Handle<BlockShapePlacementChecker> blockShapePlacementChecker;
    std::vector<engine::Handle<BlockShape>> blockShapesPool;
    std::vector<engine::Handle<BlockShape>> upcomingBlockShapes;
    engine::Vector2 shapeInactiveScale{0.5f, 0.5f};
    int totalShapesPlaced = 0;
    int currentTutorialStep = 1;

    static constexpr float kDragTipDelay = 1.0f;

    void Reflect(engine::FieldVisitor& v) override;

    void PrepareShapeContainer(int tutorialStep);
    void PrepareShapePool();
    void ShowDragTip();
    void PrepareUpcomingShapes();
    void FillAllShapeContainers();
    void FillShapeInContainer(ShapeContainer& slot);
    void FillLastShapeContainer();
    /// A copy of the next template in the queue (refilled from the pool when empty).
    BlockShape* GetBlockShape();
    void UpdateShapeContainers();
    void ReorderShapeContainer();
    bool IsAllShapeContainerEmpty() const;
    void GamePlayUI_OnShapePlacedEvent();
    /// Full opacity for shapes that fit somewhere on the open cells, half for the others.
    void CheckAllShapesCanbePlaced();

protected:
    /// Follows the lesson's drops while enabled.
    void OnEnable() override {
        placed_ =
            GamePlayUI::OnShapePlacedEvent.Subscribe([this] { GamePlayUI_OnShapePlacedEvent(); });
    }
    void OnDisable() override { placed_.Reset(); }

private:
    /// Moves the hand from the first slot to the board's centre, over and over, while shown.
    engine::Routine AnimateDragTip();
    engine::Event<>::Subscription placed_;
};

}  // namespace Orvane::Tutorial
