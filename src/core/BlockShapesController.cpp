/*
 * Keeps the tray supplied and decides when the game has no move left. While enabled, it reacts to
 * each placement by counting it in the session, adding a bomb if one is due, and scheduling
 * UpdateShapeContainers, which refills or closes up the slots and then schedules the game-over
 * test. A game starts through PrepareShapeContainer, which either deals a new hand or rebuilds the
 * saved one. SetScreen must run before that, because settings and counts come from the session.
 */
#include "core/BlockShapesController.h"

#include "core/Block.h"
#include "core/BlockShape.h"
#include "core/BlockShapePlacementChecker.h"
#include "core/GameEvents.h"
#include "core/GamePlay.h"
#include "core/ScoreManager.h"
#include "core/ShapeContainer.h"
#include "core/ShapeSupply.h"
#include "engine/scene/Find.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"

namespace {
constexpr const char* kGameOverTest = "CheckAllShapesCanbePlaced";
constexpr const char* kName = "BlockShapesController";
}  // namespace

void BlockShapesController::SetScreen(GameScreen& screen, GamePlay& board) {
    ScreenPart::SetScreen(screen);
    board_ = &board;
    // The checker is handed the same screen and board here, so it must already be assigned when
    // this runs.
    if (BlockShapePlacementChecker* checker = blockShapePlacementChecker.Get())
        checker->SetScreen(screen, board);
}

ShapeSupply* BlockShapesController::Supply() {
    return supply_.Find(*this, kName, "BlockSettingsController");
}

void BlockShapesController::Reflect(engine::FieldVisitor& v) {
    v.Field("allShapeContainers", allShapeContainers);
    v.Field("blockShapePlacementChecker", blockShapePlacementChecker);
    v.Field("shapeInactiveScale", shapeInactiveScale);
    v.Field("hasInitialized", hasInitialized);
    v.Field("shapeThresholdInitialized", shapeThresholdInitialized);
    // The count lives in the session, so the field is visited only while there is one.
    if (GameSession* session = Session()) v.Field("totalShapesPlaced", session->totalShapesPlaced);
}

void BlockShapesController::OnEnable() {
    placed_ = GameEvents::OnShapePlacedEvent.Subscribe([this] { GamePlayUI_OnShapePlacedEvent(); });
}

void BlockShapesController::OnDisable() {
    // Dropping the subscription ends it, so a disabled tray neither counts placements nor refills.
    placed_.Reset();
}

void BlockShapesController::OnApplicationFocus(bool focused) {
    if (focused) ScheduleGameOverTest(0.5f);
}

void BlockShapesController::OnApplicationPause(bool paused) {
    if (!paused) ScheduleGameOverTest(0.5f);
}

void BlockShapesController::ScheduleGameOverTest(float delay) {
    Invoke(kGameOverTest, delay, [this] { CheckAllShapesCanbePlaced(); });
}

// Null progress means a new game: the upcoming shapes are reset before the first hand is dealt.
// With progress, the pool is restored for the saved score before the saved shapes go back into
// their slots.
void BlockShapesController::PrepareShapeContainer(const ProgressData* progressData) {
    ShapeSupply* supply = Supply();
    const GameSession* session = Session();
    if (!session) return;
    const float inactive = session->currentModeSettings.shapeInactiveSize;
    // Set before the supply is checked, because FillShapeInContainer falls back on this scale when
    // there is no supply.
    shapeInactiveScale = {inactive, inactive};
    if (!supply) return;
    if (!progressData) {
        supply->ResetUpcomingShapes();
        supply->FillAllShapeContainers();
        return;
    }
    // The placements were restored with the rest of the session.
    supply->RestoreShapePool(progressData->score);
    FillAllShapeContainers(progressData->currentShapesInfo);
}

void BlockShapesController::FillAllShapeContainers(
    const std::vector<ShapeInfo>& currentShapesInfo) {
    ShapeSupply* supply = Supply();
    if (!supply) return;
    // Record i belongs to slot i; records or slots beyond the shorter list are left alone.
    for (std::size_t i = 0; i < currentShapesInfo.size() && i < allShapeContainers.size(); ++i) {
        const ShapeInfo& saved = currentShapesInfo[i];
        const auto catalogue = saved.isAdvanceShape ? supply->GetAdvancedBlockShapesInfo()
                                                    : supply->GetStandardBlockShapesInfo();
        // Stays null when no catalogue entry has the saved name, and the slot is then left empty.
        // If several entries share the name, the last one wins.
        const BlockShapeInfo* match = nullptr;
        for (const BlockShapeInfo& entry : catalogue) {
            if (entry.blockShape && entry.blockShape->GetNode()->name == saved.shapeName)
                match = &entry;
        }
        if (ShapeContainer* slot = allShapeContainers[i].Get())
            FillShapeInContainer(*slot, match, saved.shapeRotation);
    }
    // A record written between a hand's last drop and its refill has an empty tray: the hand
    // that was due is dealt, rather than ending at once a game that has room.
    if (IsAllShapeContainerEmpty()) supply->FillAllShapeContainers();
    // Passing true makes a tray that is still empty count as having no move, as no refill is
    // pending here.
    CheckAllShapesCanbePlaced(true);
}

BlockShape* BlockShapesController::GetBlockShape(const BlockShapeInfo& info, float rotation) {
    BlockShape* shape = ShapeContainer::InstantiateShape(*info.blockShape, rotation);
    shape->SetChildShadow(rotation);
    return shape;
}

void BlockShapesController::FillShapeInContainer(ShapeContainer& slot, const BlockShapeInfo* info,
                                                 float rotation) {
    // An occupied slot keeps its shape; a missing entry or shape leaves the slot as it is.
    if (!slot.IsEmpty() || !info || !info->blockShape) return;
    const ShapeSupply* supply = Supply();
    slot.SlideIn(*GetBlockShape(*info, rotation),
                 supply ? supply->InactiveShapeScale() : shapeInactiveScale, 1500, 0.3f, 0.5f);
}

// The count goes up before AddBombIfDue asks the session, so this placement is included in the
// answer. The slots are updated 0.1 seconds later, not inside the event.
void BlockShapesController::GamePlayUI_OnShapePlacedEvent() {
    Invoke("UpdateShapeContainers", 0.1f, [this] { UpdateShapeContainers(); });
    if (GameSession* session = Session()) ++session->totalShapesPlaced;
    AddBombIfDue();
}

void BlockShapesController::AddBombIfDue() {
    const GameSession* session = Session();
    if (!session || !session->BombDue()) return;
    if (GamePlay* board = board_.Get()) {
        // On a full board there is no cell to pick and no bomb is placed.
        if (Block* cell = board->GetRandomEmptyBlock())
            board->PlaceBomb(*cell, session->currentModeSettings.blastSettings.blastModeCounter);
    }
    // The first bomb of a game says what its counter means.
    if (session->FirstBombDue()) OnFirstBombEvent.Raise();
}

// An empty tray gets a whole new hand. A partly used one is topped up only when the mode keeps it
// filled: with three slots and one shape dropped, other modes leave two shapes until both are
// gone.
void BlockShapesController::UpdateShapeContainers() {
    if (IsAllShapeContainerEmpty()) {
        if (ShapeSupply* supply = Supply()) supply->FillAllShapeContainers();
    } else if (Session() && Session()->currentModeSettings.alwaysKeepFilled) {
        ReorderShapeContainer();
    }
    // Scheduled after the refill, so the test judges the shapes the player now has.
    ScheduleGameOverTest(0.5f);
}

// A slot whose handle is null counts as empty, and so does a tray without slots.
bool BlockShapesController::IsAllShapeContainerEmpty() const {
    for (const auto& slot : allShapeContainers) {
        if (slot && !slot->IsEmpty()) return false;
    }
    return true;
}

void BlockShapesController::ReorderShapeContainer() {
    // The remaining shapes are closed up first, because the supply then fills the last slot.
    ShapeContainer::CloseUp(allShapeContainers);
    if (ShapeSupply* supply = Supply()) supply->FillLastShapeContainer();
}

// Finding no move does not end the game here: the screen is asked for a rescue, with the full grid
// as the reason.
void BlockShapesController::CheckAllShapesCanbePlaced(bool fromProgress) {
    if (!CheckBlockShapeCanPlaced(fromProgress)) {
        if (GameScreen* screen = Screen()) screen->TryRescueGame(GameOverReason::GRID_FILLED);
    }
}

// Besides answering, this sets how each shape looks. If only the second of three fits, their
// alphas become 0.5, 1 and 0.5 and the result is true. Without a checker no shape counts as
// fitting.
bool BlockShapesController::CheckBlockShapeCanPlaced(bool fromProgress) {
    BlockShapePlacementChecker* checker = blockShapePlacementChecker.Get();
    bool anyShape = false, anyFits = false;
    for (const auto& handle : allShapeContainers) {
        ShapeContainer* slot = handle.Get();
        if (!slot || slot->IsEmpty()) continue;
        anyShape = true;
        BlockShape* shape = slot->blockShape.Get();
        const bool fits = checker && checker->CheckShapeCanbePlaced(*shape);
        anyFits = anyFits || fits;
        // Every shape is tested and dimmed, even after one that fits.
        if (auto* group = shape->GetComponent<engine::CanvasGroup>())
            group->alpha = fits ? 1.0f : 0.5f;
    }
    // During play an empty tray is only waiting for its refill, so it is not a lost game.
    return anyFits || (!anyShape && !fromProgress);
}

// Writes one entry per slot, a default one for an empty slot, so positions still match when
// FillAllShapeContainers reads the list back. The node's name is what the catalogue is searched
// for then.
std::vector<ShapeInfo> BlockShapesController::GetCurrentShapesInfo() const {
    std::vector<ShapeInfo> infos;
    for (const auto& handle : allShapeContainers) {
        const ShapeContainer* slot = handle.Get();
        const BlockShape* shape = slot ? slot->blockShape.Get() : nullptr;
        if (!shape) {
            infos.push_back({});
            continue;
        }
        infos.push_back({shape->isAdvanceShape, shape->GetNode()->name,
                         static_cast<float>(shape->RotationDegrees())});
    }
    return infos;
}

void BlockShapesController::ResetGame() {
    blockShapesPool.clear();
    upcomingBlockShapes.clear();
    for (auto& slot : allShapeContainers) {
        if (slot) slot->Reset();
    }
    hasInitialized = false;
    // Drops updates and game-over tests still waiting, so none of them runs on the cleared tray.
    CancelInvoke();
}
