/*
 * Drives one piece of the tray, from layout through dragging to the drop. PrepareBlockShape picks
 * the sprite and LayOutCells places the cells, then records activeBlocks and their offsets from
 * the first one. While dragged, the piece follows the pointer and CheckCanPlaceShape previews the
 * move the board model reports; on release Drop either places the shape and destroys its node, or
 * turns it or sends it back. Preview and drop both find the move through MoveHere. The offsets
 * depend on the shape's rotation, so a turn must be followed by another LayOutCells.
 */
#include "core/BlockShape.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/Block.h"
#include "core/BlockShapesController.h"
#include "core/BoardGenerator.h"
#include "core/ClearEffects.h"
#include "core/GamePlay.h"
#include "core/ShapeContainer.h"
#include "engine/core/Log.h"
#include "engine/input/HitArea.h"
#include "engine/scene/Find.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "framework/InputManager.h"
#include "profile/ThemeManager.h"
#include "profile/UIFeedback.h"

namespace {

/// Board cells are found by point probes on their own layer.
constexpr unsigned kBoardLayerMask = 1u << 1;

}  // namespace

void BlockShape::Reflect(engine::FieldVisitor& v) {
    v.Field("rowSize", rowSize);
    v.Field("columnSize", columnSize);
    v.Field("shouldDrag", shouldDrag);
    v.Field("thisTransform", thisTransform);
    v.Field("spriteTag", spriteTag);
    v.Field("isAdvanceShape", isAdvanceShape);
    v.Field("blockId", blockId);
    v.Field("blockName", blockName);
    v.Field("dragOffset", dragOffset);
    v.Field("isHighlighting", isHighlighting);
}

engine::Image* BlockShape::CellImage(const engine::Node* cell) {
    if (!cell) return nullptr;
    if (const engine::Node* face = cell->Find("Face")) return face->GetComponent<engine::Image>();
    return cell->GetComponent<engine::Image>();
}

int BlockShape::RotationDegrees() const {
    const int r = static_cast<int>(std::lround(GetTransform().LocalRotation()));
    // C++ keeps the sign in a remainder, so -90 stays -90 and becomes 270 after adding 360; the
    // outer remainder brings 360 back to 0.
    return ((r % 360) + 360) % 360;
}

int BlockShape::ActiveBlockCount() const {
    int n = 0;
    for (auto& child : GetNode()->Children()) n += child->ActiveSelf() ? 1 : 0;
    return n;
}

// The children form a row-by-row grid in which inactive ones are holes, so a child's index is its
// position: with columnSize 3, child 5 is row 1, column 2. columnSize must not be zero.
std::vector<std::pair<int, int>> BlockShape::ActiveTemplateCells() const {
    std::vector<std::pair<int, int>> cells;
    const auto& children = GetNode()->Children();
    for (std::size_t i = 0; i < children.size(); ++i) {
        if (children[i]->ActiveSelf())
            cells.emplace_back(static_cast<int>(i) / columnSize, static_cast<int>(i) % columnSize);
    }
    return cells;
}

// Each offset is a (column, row) pair counted from the first active cell, which itself gets (0,
// 0). Rows grow downward. A cell one column to the right, dc 1 and dr 0, becomes (0, -1) at 90
// degrees, which is one row up, (-1, 0) at 180 and (0, 1) at 270. `rotation` must be a quarter
// turn in the range RotationDegrees gives; other angles count as unturned.
std::vector<BlockShape::Offset> BlockShape::OffsetsFor(
    const std::vector<std::pair<int, int>>& activeCells, int rotation) {
    std::vector<Offset> offsets;
    if (activeCells.empty()) return offsets;
    const auto [r0, c0] = activeCells.front();
    for (const auto& [r, c] : activeCells) {
        const int dc = c - c0, dr = r - r0;
        switch (rotation) {
            case 90:
                offsets.emplace_back(dr, -dc);
                break;
            case 180:
                offsets.emplace_back(-dc, -dr);
                break;
            case 270:
                offsets.emplace_back(-dr, dc);
                break;
            default:
                offsets.emplace_back(dc, dr);
                break;
        }
    }
    return offsets;
}

// Centre of the first column when the whole row is centred on the origin: three columns of 100
// with gaps of 10 are 320 wide, so the first centre is at -(160 - 50) = -110.
float BlockShape::GetStartPointX(float b, float g) const {
    return -((columnSize * b + (columnSize - 1) * g) / 2 - b / 2);
}

float BlockShape::GetStartPointY(float b, float g) const {
    return (rowSize * b + (rowSize - 1) * g) / 2 - b / 2;
}

engine::Node* BlockShape::GetBlockInsideGrid(int childIndex) const {
    return GetNode()->GetChild(childIndex);
}

// Dereferences without a test, so callers first make sure that Settings() or FindCollaborators()
// succeeds.
const GameModeSettings& BlockShape::Mode() {
    return *Settings();
}

const GameModeSettings* BlockShape::Settings() {
    const GamePlay* board = Board();
    const GameSession* session = board ? board->Session() : nullptr;
    if (session) return &session->currentModeSettings;
    // Settings is asked for many times in one drag; the flag keeps the message from repeating.
    // Having no board at all is not logged here.
    if (board && !std::exchange(missingScreenLogged_, true))
        engine::Log::Errorf("[BlockShape] '{}' is on a board that was handed no game screen",
                            GetNode()->name);
    return nullptr;
}

GamePlay* BlockShape::Board() {
    return board_.Find(*this, "BlockShape", "GamePlay");
}

bool BlockShape::FindCollaborators() {
    const bool settings = Settings() != nullptr;
    const bool board = Board() != nullptr;
    return settings && board;
}

void BlockShape::ReportPlaced() {
    if (GameScreen* screen = Board()->Screen()) screen->OnShapePlaced();
}

void BlockShape::OnDropAccepted(const BoardModel::Move& move) {
    OnShapeDroppedEvent.Raise(move);
    if (move.Lines() < ClearEffects::kShakeLines) return;
    if (BoardGenerator* generator = Board()->boardGenerator.Get()) {
        if (engine::Node* container = generator->boardContainer.Get())
            ClearEffects::Shake(*container);
    }
}

const std::vector<engine::Handle<ShapeContainer>>* BlockShape::Slots() {
    GamePlay* board = Board();
    BlockShapesController* tray = board ? board->blockShapeController.Get() : nullptr;
    return tray ? &tray->allShapeContainers : nullptr;
}

void BlockShape::PrepareBlockShape() {
    FindCollaborators();
    thisTransform = GetNode();
    // The sprite has to be known before LayOutCells, which puts it on the cells.
    if (ThemeManager* theme = ThemeManager::Instance())
        thisBlockSprite = theme->GetBlockSpriteWithTag(spriteTag);
    if (Settings()) dragOffset = Mode().shapeDragPositionOffset;
    LayOutCells();
}

void BlockShape::LayOutCells() {
    const float b = Settings() ? Mode().blockSize : 100.0f;
    const float g = Settings() ? Mode().blockSpace : 0.0f;
    const float pitch = b + g + 1;  // one unit wider than the board's pitch
    const float x0 = GetStartPointX(b, g), y0 = GetStartPointY(b, g);
    // Cancels the shape's turn in each cell: at 90 degrees a cell is turned by 270, a full circle
    // together, so its picture stays upright.
    const float upright = 360.0f - static_cast<float>(RotationDegrees());
    activeBlocks.clear();
    for (int i = 0; i < GetNode()->ChildCount(); ++i) {
        engine::Node* cell = GetNode()->GetChild(i);
        const int r = i / columnSize, c = i % columnSize;
        cell->transform.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        cell->transform.SetAnchoredPosition({x0 + c * pitch, y0 - r * pitch});
        cell->transform.SetLocalRotation(upright);
        cell->transform.SetSizeDelta({b, b});
        if (engine::Image* image = CellImage(cell); image && thisBlockSprite)
            image->sprite = thisBlockSprite;
        if (cell->ActiveSelf()) activeBlocks.emplace_back(cell);
    }
    // The shape's own rectangle covers its cells; its hit area is at least a
    // comfortable finger's width in the tray whatever the shape's size.
    const engine::Vector2 box{columnSize * pitch - g - 1, rowSize * pitch - g - 1};
    // The box leaves out the gap after the last column and row: three columns at size 100 and gap
    // 0 have a pitch of 101 and give 303 - 1 = 302.
    GetTransform().SetSizeDelta(box);
    if (engine::HitArea* hit = GetComponent<engine::HitArea>()) {
        const float inactive = Settings() ? std::max(0.1f, Mode().shapeInactiveSize) : 0.5f;
        // Divided by the tray scale because the hit area shrinks with the shape: at 0.5 it needs
        // 660 to measure 330 in the tray. The floor of 0.1 above keeps the divisor from reaching
        // zero.
        const float minimum = 330.0f / inactive;
        hit->size = {std::max(box.x, minimum), std::max(box.y, minimum)};
    }
    // Reads the positions and activeBlocks set above, so it cannot run earlier.
    ComputeOffsets();
    SetChildShadow(static_cast<float>(RotationDegrees()));
}

void BlockShape::ComputeOffsets() {
    // From the laid-out positions, as cells are placed: difference over the
    // cell size, rounded half to even, then turned by the shape's rotation.
    activeBlocksOffset.clear();
    if (activeBlocks.empty()) return;
    const float b = Settings() ? Mode().blockSize : 100.0f;
    const engine::Vector2 first = activeBlocks.front()->transform.AnchoredPosition();
    std::vector<std::pair<int, int>> cells;
    for (auto& handle : activeBlocks) {
        const engine::Vector2 p = handle->transform.AnchoredPosition();
        // Dividing by the cell size rather than the pitch leaves a small excess for the rounding
        // to remove: two columns apart at size 100 and gap 0 is 202, so 2.02 becomes 2. Over the
        // whole shape that excess must stay under half a cell.
        const int dc = engine::Mathf::RoundToInt((p.x - first.x) / b);
        const int dr = engine::Mathf::RoundToInt(-(p.y - first.y) / b);
        cells.emplace_back(dr, dc);
    }
    activeBlocksOffset = OffsetsFor(cells, RotationDegrees());
}

void BlockShape::SetChildShadow(float rotation) {
    // The shadow sits below-right on screen; undo the shape's turn in the cell's frame.
    const float rad = -rotation * 3.14159265f / 180.0f;
    const engine::Vector2 screenOffset{4, -4};
    const engine::Vector2 local{screenOffset.x * std::cos(rad) - screenOffset.y * std::sin(rad),
                                screenOffset.x * std::sin(rad) + screenOffset.y * std::cos(rad)};
    for (auto& child : GetNode()->Children()) {
        if (engine::Node* shadow = child->Find("Shadow"))
            shadow->transform.SetAnchoredPosition(local);
    }
}

namespace {
constexpr float kTargetCellAlpha = 0.45f;
constexpr float kClearingCellScale = 1.08f;
}  // namespace

void BlockShape::FollowPointer(const engine::PointerEventData& e) {
    HoldAt(e.WorldPosition() + engine::Vector2{0, dragOffset});
}

void BlockShape::HoldAt(engine::Vector2 world) {
    // A pick-up or return tween still running would pull the piece away from the pointer.
    engine::Tweens::Kill(GetNode());
    GetTransform().SetPosition(world);
    GetTransform().SetLocalScale(1.0f);
}

void BlockShape::OnPointerDown(engine::PointerEventData& e) {
    if (e.pointerCurrentRaycast.Get() != GetNode() || !FindCollaborators()) return;
    shouldDrag = true;
    movedSincePress = false;
    if (!Mode().allowRotation) {
        if (UIFeedback* f = UIFeedback::Instance()) f->PlayBlockShapePickEffect();
        engine::Tweens::Kill(GetNode());
        engine::Tweens::Scale(GetNode(), 1.0f, 0.05f);
        engine::Tweens::Move(GetNode(), e.WorldPosition() + engine::Vector2{0, dragOffset}, 0.05f);
    } else {
        // Tray size until the press turns into a drag: a tap turns the piece where it lies.
        pointerDownTime = static_cast<float>(engine::Time::time);
    }
}

void BlockShape::OnBeginDrag(engine::PointerEventData& e) {
    if (!shouldDrag) return;
    // The pointer has travelled past the drag threshold: this press is a drag, not a tap.
    movedSincePress = true;
    FollowPointer(e);
}

void BlockShape::OnDrag(engine::PointerEventData& e) {
    if (!shouldDrag) return;
    FollowPointer(e);
    // Runs after the move, because the probe uses the cells' current positions.
    CheckCanPlaceShape();
}

void BlockShape::OnPointerUp(engine::PointerEventData&) {
    if (!shouldDrag) return;  // a press that never started here
    Drop();
}

void BlockShape::Drop() {
    if (!FindCollaborators()) return;
    shouldDrag = false;
    if (TryPlacingShape()) {
        if (UIFeedback* f = UIFeedback::Instance()) f->PlayBlockShapePlaceEffect();
        // Reported while the shape is still in its slot; the slot is emptied before the node is
        // destroyed, and nothing here touches the shape after that.
        ReportPlaced();
        DetachFromSlot();
        engine::Destroy(GetNode());
        return;
    }
    if (Mode().allowRotation) {
        CheckForShapeRotation();
    } else {
        if (UIFeedback* f = UIFeedback::Instance()) f->PlayBlockShapeResetEffect();
        ResetShape();
    }
}

void BlockShape::DetachFromSlot() {
    if (const auto* slots = Slots()) {
        for (const auto& slot : *slots) {
            if (slot && slot->blockShape.Get() == this) slot->blockShape.Reset();
        }
    }
    GetNode()->SetParent(nullptr, true);
}

// An occupied board cell has its hit area switched off by Block, so a probe above it finds no
// cell.
Block* BlockShape::GetHittingBlock(const engine::Node* cell) {
    engine::HitArea* hit = engine::HitArea::Probe(cell->transform.Position(), kBoardLayerMask);
    return hit ? hit->GetComponent<Block>() : nullptr;
}

// Only the first active cell is probed on the board; the model judges the others through the
// offsets. `anchor` may be set even when no move comes back, so use it only together with a move.
std::optional<BoardModel::Move> BlockShape::MoveHere(Block*& anchor, std::vector<Offset>& offsets) {
    anchor = nullptr;
    GamePlay* board = Board();
    if (!board || activeBlocks.empty() || !activeBlocks.front()) return std::nullopt;
    anchor = GetHittingBlock(activeBlocks.front().Get());
    if (!anchor) return std::nullopt;
    offsets = activeBlocksOffset;
    return board->Model().Evaluate(offsets, anchor->RowId, anchor->ColumnId);
}

void BlockShape::EndAllPreviews() {
    StopHighlight();
    if (GamePlay* board = Board()) board->StopHighlight();
}

bool BlockShape::CheckCanPlaceShape() {
    if (!FindCollaborators()) return false;
    Block* anchor = nullptr;
    std::vector<Offset> offsets;
    const std::optional<BoardModel::Move> move = MoveHere(anchor, offsets);
    if (!move) {
        EndAllPreviews();
        StopHighlightShape();
        return false;
    }
    GamePlay* board = Board();
    std::vector<Block*> targets;
    for (auto [r, c] : move->cells) targets.push_back(board->allRows[r][c].Get());
    // What no longer applies is taken down first, so that ending an old line cannot undo
    // the new preview on cells the two share. The lines are what the model says the drop
    // would clear, the shape's own cells included, from the first update on.
    StopHighlight(targets);
    board->StopHighlight(move->rows, move->columns, move->grids);
    // The cells it would fill show a faint copy of the held piece, in its own colour.
    for (Block* cell : targets) cell->Highlight(thisBlockSprite, kTargetCellAlpha);
    board->HighlightAllRows(move->rows);
    board->HighlightAllColmns(move->columns);
    board->HighlightAllGrids(move->grids);
    // StopHighlight above emptied this list, kept cells included, so the targets are added again
    // without duplicates.
    for (Block* cell : targets) highlightingBlocks.emplace_back(cell);
    board->highlightingRows = move->rows;
    board->highlightingColumns = move->columns;
    board->highlightingGrids = move->grids;
    HighlightShape();
    return true;
}

bool BlockShape::TryPlacingShape() {
    if (!FindCollaborators()) return false;
    Block* anchor = nullptr;
    std::vector<Offset> offsets;
    if (!MoveHere(anchor, offsets)) {
        EndAllPreviews();
        return false;
    }
    // The preview has done its work; the model decides the move.
    EndAllPreviews();
    // The preview had marked the target cells as filled; ending it first gives their flags back
    // before the board places the piece. Drop treats a refusal here like a miss.
    const std::optional<BoardModel::Move> move =
        Board()->PlaceShape(offsets, anchor->RowId, anchor->ColumnId, thisBlockSprite, spriteTag);
    if (!move) return false;
    OnDropAccepted(*move);
    return true;
}

void BlockShape::HighlightShape() {
    // Dragging calls this on each update over a valid spot; the flag keeps the swell from starting
    // over.
    if (isHighlighting) return;
    // The held piece keeps its colour, so the player still sees which piece it is; it
    // swells a little to say the drop would clear.
    for (auto& cell : activeBlocks) {
        if (cell) engine::Tweens::Scale(cell.Get(), kClearingCellScale, 0.12f);
    }
    isHighlighting = true;
}

void BlockShape::StopHighlightShape() {
    if (!isHighlighting) return;
    for (auto& cell : activeBlocks) {
        if (!cell) continue;
        engine::Tweens::Scale(cell.Get(), 1.0f, 0.2f);
        if (engine::Image* image = CellImage(cell.Get())) image->sprite = thisBlockSprite;
    }
    isHighlighting = false;
}

void BlockShape::StopHighlight() {
    StopHighlight({});
}

// Cells in `excludingList` keep their picture, yet the whole list is forgotten, so a caller that
// excludes cells must add them again, as CheckCanPlaceShape does.
void BlockShape::StopHighlight(const std::vector<Block*>& excludingList) {
    for (auto& handle : highlightingBlocks) {
        Block* cell = handle.Get();
        if (cell &&
            std::find(excludingList.begin(), excludingList.end(), cell) == excludingList.end())
            cell->Reset();
    }
    highlightingBlocks.clear();
}

void BlockShape::CheckForShapeRotation() {
    // A tap is a short press that stayed in place; a quick drag that misses the board
    // only goes back.
    if (!movedSincePress && engine::Time::time - pointerDownTime < 0.3)
        ResetShapeWithAddRotation();
    else
        ResetShape();
}

void BlockShape::ResetShapeWithAddRotation() {
    // Touch is off for as long as the turn lasts: a drag would kill the tween and leave the piece
    // between two quarter turns.
    if (InputManager* gate = InputManager::Instance()) gate->DisableTouchForDelay(0.2f);
    engine::Handle<BlockShape> self(this);
    const float target = GetTransform().LocalRotation() - 90.0f;  // always a quarter turn clockwise
    engine::Tweens::Rotate(GetNode(), target, 0.2f).OnComplete([self] {
        if (BlockShape* shape = self.Get()) {
            // Has to wait for the end of the turn, since RotationDegrees reads the node's current
            // angle.
            shape->LayOutCells();  // cells upright again, offsets for the new turn
            shape->ResetShape();
        }
    });
}

void BlockShape::ResetShape() {
    if (!FindCollaborators()) return;
    EndAllPreviews();
    StopHighlightShape();
    const float inactive = Mode().shapeInactiveSize;
    // The shape is still attached to its slot, so zero brings it back to its anchor point there.
    engine::Tweens::AnchorPos(GetNode(), {0, 0}, 0.25f);
    engine::Tweens::Scale(GetNode(), inactive, 0.25f);
}
