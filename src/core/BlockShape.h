#pragma once
// One shape in the tray: its cell layout, its cell offsets on the board for
// its rotation, the pointer handlers, the hover preview and the drop.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/Collaborator.h"
#include "engine/assets/Sprite.h"
#include "engine/core/Event.h"
#include "engine/input/PointerEvents.h"
#include "engine/scene/Component.h"
#include "model/BoardModel.h"

class Block;
class GamePlay;
struct GameModeSettings;
class ShapeContainer;
namespace engine {
class Image;
}

class BlockShape : public engine::Component,
                   public engine::IPointerDownHandler,
                   public engine::IBeginDragHandler,
                   public engine::IDragHandler,
                   public engine::IPointerUpHandler {
public:
    /// (column, row) steps on the board from the cell under the first active cell; rows count down.
    using Offset = std::pair<int, int>;

    int rowSize = 1;
    int columnSize = 1;
    std::vector<engine::Handle<Block>> highlightingBlocks;
    bool shouldDrag = false;
    engine::Handle<engine::Node> thisTransform;
    std::string spriteTag;
    bool isAdvanceShape = false;
    engine::Sprite thisBlockSprite;
    int blockId = 0;
    std::string blockName;
    float pointerDownTime = 0;
    std::vector<engine::Handle<engine::Node>> activeBlocks;
    std::vector<Offset> activeBlocksOffset;
    float dragOffset = 1.0f;
    bool isHighlighting = false;
    /// The pointer of the current press moved past the drag threshold.
    bool movedSincePress = false;

    /// Raised by every drop the board accepted, with what the move did, before the shape
    /// reports the placement (OnShapePlacedEvent): the score, the line-break sound and the
    /// countdown's bonus react to it.
    static inline engine::Event<const BoardModel::Move&> OnShapeDroppedEvent;

    void Reflect(engine::FieldVisitor& v) override;

    void PrepareBlockShape();
    void OnPointerDown(engine::PointerEventData& e) override;
    void OnBeginDrag(engine::PointerEventData& e) override;
    void OnDrag(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData& e) override;
    /// Holds the shape at full size with its centre at `world`, as a drag's update does
    /// (the keyboard's steps use it too); the preview is CheckCanPlaceShape's.
    void HoldAt(engine::Vector2 world);
    /// Ends a hold (shouldDrag) where the shape is, as a release does: placed when the board
    /// takes it, else turned (a tap in a mode with rotation) or returned with the reset
    /// feedback.
    void Drop();
    bool CheckCanPlaceShape();
    bool TryPlacingShape();
    /// The free board cell under the centre of one of this shape's cells, or null.
    static Block* GetHittingBlock(const engine::Node* cell);
    void HighlightShape();
    void StopHighlightShape();
    void StopHighlight();
    void StopHighlight(const std::vector<Block*>& excludingList);
    void CheckForShapeRotation();
    void ResetShapeWithAddRotation();
    void ResetShape();
    void SetSpriteTag(const std::string& tag) { spriteTag = tag; }
    int ActiveBlockCount() const;
    /// Turns the cells' drop shadows so they fall the same way on screen at any rotation.
    void SetChildShadow(float rotation);

    float GetStartPointX(float blockSize, float blockSpace) const;
    float GetStartPointY(float blockSize, float blockSpace) const;
    engine::Node* GetBlockInsideGrid(int childIndex) const;

    /// The shape's rotation as 0, 90, 180 or 270 (counter-clockwise).
    int RotationDegrees() const;
    /// Offsets of the active cells of a rows x columns template, for a rotation.
    static std::vector<Offset> OffsetsFor(const std::vector<std::pair<int, int>>& activeCells,
                                          int rotation);
    /// (row, column) of each active cell of the template, in child order.
    std::vector<std::pair<int, int>> ActiveTemplateCells() const;
    /// The piece image of a cell of a shape.
    static engine::Image* CellImage(const engine::Node* cell);

protected:
    void Start() override { PrepareBlockShape(); }
    // What a shape on another screen does differently: where its board is, which cells a
    // drop takes and what follows an accepted drop.
    /// The running game's mode settings, from the board's screen; null when there is none.
    const GameModeSettings* Settings();
    virtual GamePlay* Board();
    /// What the model says a drop here would do, with the board cell under the first cell
    /// and the offsets the drop uses from it.
    virtual std::optional<BoardModel::Move> MoveHere(Block*& anchor, std::vector<Offset>& offsets);
    /// The accepted drop's reactions: the move event, and the shake of a large clear.
    virtual void OnDropAccepted(const BoardModel::Move& move);
    /// Tells the board's screen that the shape was placed.
    void ReportPlaced();
    /// The tray's slots, to forget this shape in; null when there is no tray.
    virtual const std::vector<engine::Handle<ShapeContainer>>* Slots();
    /// The settings and the board; false (logged once) when missing.
    bool FindCollaborators();
    const GameModeSettings& Mode();

private:
    void EndAllPreviews();
    void FollowPointer(const engine::PointerEventData& e);
    void ComputeOffsets();
    void LayOutCells();
    void DetachFromSlot();

    Collaborator<GamePlay> board_;
    bool missingScreenLogged_ = false;
};
