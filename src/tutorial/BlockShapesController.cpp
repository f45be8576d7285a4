/*
 * Keeps the lesson's tray supplied from a queue of shape templates. PrepareShapeContainer loads
 * the pool, appends it to the queue and fills the empty slots from the front. After a placement,
 * delayed calls first refill or close up the tray, then dim the shapes that no longer fit. During
 * step 1 a hand also loops from the first slot to the middle of the board until it is hidden.
 */
#include "tutorial/BlockShapesController.h"

#include "core/Block.h"
#include "core/ShapeContainer.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "tutorial/BlockShape.h"
#include "tutorial/BlockShapePlacementChecker.h"
#include "tutorial/GamePlay.h"
#include "tutorial/GamePlayUI.h"

namespace Orvane::Tutorial {

namespace {
constexpr float kHandTravel = 1.0f;
constexpr float kHandRest = 0.6f;
}  // namespace

void BlockShapesController::Reflect(engine::FieldVisitor& v) {
    v.Field("allShapeContainers", allShapeContainers);
    v.Field("tutorialBlockShapes_1", tutorialBlockShapes_1);
    v.Field("blockShapePlacementChecker", blockShapePlacementChecker);
    v.Field("shapeInactiveScale", shapeInactiveScale);
    v.Field("totalShapesPlaced", totalShapesPlaced);
    v.Field("currentTutorialStep", currentTutorialStep);
}

// The step and scale are set first because the calls below read them: the step picks the pool and
// the rotation, the scale goes to each shape that slides in. The queue must be filled before the
// slots.
void BlockShapesController::PrepareShapeContainer(int tutorialStep) {
    currentTutorialStep = tutorialStep;
    const GamePlayUI* ui = GamePlayUI::Instance();
    const float inactive = ui ? ui->Session().currentModeSettings.shapeInactiveSize : 0.5f;
    shapeInactiveScale = {inactive, inactive};
    PrepareShapePool();
    PrepareUpcomingShapes();
    FillAllShapeContainers();
}

void BlockShapesController::PrepareShapePool() {
    // Later steps keep the pool already loaded and show no hand.
    if (currentTutorialStep != 1) return;
    blockShapesPool = tutorialBlockShapes_1;
    Invoke("ShowDragTip", kDragTipDelay, [this] { ShowDragTip(); });
}

void BlockShapesController::ShowDragTip() {
    GamePlayUI* ui = GamePlayUI::Instance();
    engine::Node* hand = ui ? ui->shapeDragHandImage.Get() : nullptr;
    if (!hand) return;
    hand->SetActive(true);
    hand->SetAsLastSibling();
    StartCoroutine(AnimateDragTip());
}

engine::Routine BlockShapesController::AnimateDragTip() {
    GamePlayUI* ui = GamePlayUI::Instance();
    // Held as a handle and tested on every round, since the node can go away or be hidden while
    // the coroutine waits. Beginning a drag hides it, which ends the loop.
    engine::Handle<engine::Node> hand(ui ? ui->shapeDragHandImage.Get() : nullptr);
    const GamePlay* board = GamePlay::Instance();
    const ShapeContainer* first =
        allShapeContainers.empty() ? nullptr : allShapeContainers[0].Get();
    if (!board || !first || board->allRows.empty()) co_return;
    // One index serves as both row and column, so this is the centre of a square board.
    const int middle = board->GetMiddleLinesFromGrid(1).front();
    const Block* centre = board->allRows[middle][middle].Get();
    if (!centre) co_return;
    const engine::Vector2 from = first->GetTransform().Position();
    const engine::Vector2 to = centre->GetTransform().Position();
    while (hand && hand->ActiveInHierarchy()) {
        hand->transform.SetPosition(from);
        engine::Tweens::Move(hand.Get(), to, kHandTravel).SetEase(engine::Ease::InOutQuad);
        // One round lasts 1.0 + 0.6 = 1.6 seconds: the hand travels, rests on the target, then
        // jumps back to the slot.
        co_await engine::WaitForSeconds{kHandTravel + kHandRest};
    }
}

// Appends rather than replaces, so templates left in the queue are used before the new ones.
void BlockShapesController::PrepareUpcomingShapes() {
    upcomingBlockShapes.insert(upcomingBlockShapes.end(), blockShapesPool.begin(),
                               blockShapesPool.end());
}

void BlockShapesController::FillAllShapeContainers() {
    for (const auto& slot : allShapeContainers) {
        if (ShapeContainer* s = slot.Get()) FillShapeInContainer(*s);
    }
}

BlockShape* BlockShapesController::GetBlockShape() {
    // An exhausted queue starts the pool over, so the shapes repeat. Dead handles at the front are
    // then dropped; if nothing remains, the caller gets null and leaves its slot empty.
    if (upcomingBlockShapes.empty()) PrepareUpcomingShapes();
    while (!upcomingBlockShapes.empty() && !upcomingBlockShapes.front())
        upcomingBlockShapes.erase(upcomingBlockShapes.begin());
    if (upcomingBlockShapes.empty()) return nullptr;
    const BlockShape& shapeTemplate = *upcomingBlockShapes.front();
    // Step 1 keeps the rotation set on the template; from step 2 on shapes come in unrotated.
    const float rotation =
        currentTutorialStep > 1 ? 0.0f : shapeTemplate.GetTransform().LocalRotation();
    auto* shape =
        static_cast<BlockShape*>(ShapeContainer::InstantiateShape(shapeTemplate, rotation));
    upcomingBlockShapes.erase(upcomingBlockShapes.begin());
    return shape;
}

void BlockShapesController::FillShapeInContainer(ShapeContainer& slot) {
    // Tested before GetBlockShape, so an occupied slot uses up no template from the queue.
    if (!slot.IsEmpty()) return;
    if (BlockShape* shape = GetBlockShape())
        slot.SlideIn(*shape, shapeInactiveScale, 2500, 0.3f, 0.5f);
}

// Fills the last slot only, and only when it is empty, so it relies on CloseUp having moved any
// gap there.
void BlockShapesController::FillLastShapeContainer() {
    if (allShapeContainers.empty()) return;
    ShapeContainer* slot = allShapeContainers.back().Get();
    if (!slot || !slot->IsEmpty()) return;
    if (BlockShape* shape = GetBlockShape())
        slot->SlideIn(*shape, shapeInactiveScale, 300, 0.1f, 0.3f);
}

void BlockShapesController::GamePlayUI_OnShapePlacedEvent() {
    Invoke("UpdateShapeContainers", 0.1f, [this] { UpdateShapeContainers(); });
    ++totalShapesPlaced;
}

void BlockShapesController::UpdateShapeContainers() {
    const GamePlayUI* ui = GamePlayUI::Instance();
    // With shapes still in the tray and alwaysKeepFilled off, nothing is added until the last one
    // is placed.
    if (IsAllShapeContainerEmpty())
        FillAllShapeContainers();
    else if (ui && ui->Session().currentModeSettings.alwaysKeepFilled)
        ReorderShapeContainer();
    // Runs 0.5 seconds after the refill, about 0.6 after the placement event.
    Invoke("CheckAllShapesCanbePlaced", 0.5f, [this] { CheckAllShapesCanbePlaced(); });
}

void BlockShapesController::ReorderShapeContainer() {
    ShapeContainer::CloseUp(allShapeContainers);
    FillLastShapeContainer();
}

// A null slot counts as empty, and so does a tray without slots.
bool BlockShapesController::IsAllShapeContainerEmpty() const {
    for (const auto& slot : allShapeContainers) {
        if (slot && !slot->IsEmpty()) return false;
    }
    return true;
}

void BlockShapesController::CheckAllShapesCanbePlaced() {
    BlockShapePlacementChecker* checker = blockShapePlacementChecker.Get();
    for (const auto& handle : allShapeContainers) {
        ShapeContainer* slot = handle.Get();
        ::BlockShape* shape = slot ? slot->blockShape.Get() : nullptr;
        if (!shape) continue;
        // Without a checker every shape is dimmed. Alpha is written both ways, so a shape dimmed
        // earlier brightens again once it fits.
        const bool fits = checker && checker->CheckShapeCanbePlaced(*shape);
        if (auto* group = shape->GetComponent<engine::CanvasGroup>())
            group->alpha = fits ? 1.0f : 0.5f;
    }
}

}  // namespace Orvane::Tutorial
