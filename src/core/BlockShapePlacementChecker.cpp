/*
 * Tests whether a shape still has a place on the board, in two ways. CheckShapeCanbePlaced turns
 * the shape's template cells into offsets and asks the board's model, touching no scene object.
 * CheckShapeCanbePlacedByProbe makes a copy of the shape, keeps it in shapeClone and activeBlocks
 * while it runs, and moves it over the free cells. SetScreen has to come first: until then both
 * log once and answer false.
 */
#include "core/BlockShapePlacementChecker.h"

#include <utility>

#include "core/Block.h"
#include "core/BlockShape.h"
#include "core/GamePlay.h"
#include "engine/core/Log.h"
#include "engine/scene/Find.h"
#include "engine/ui/Image.h"

namespace {
constexpr int kRotations[] = {0, 90, 180, 270};
constexpr const char* kName = "BlockShapePlacementChecker";
}  // namespace

void BlockShapePlacementChecker::SetScreen(GameScreen& screen, GamePlay& board) {
    ScreenPart::SetScreen(screen);
    board_ = &board;
}

// std::exchange returns the flag's old value, so only the first failure is logged; the flag is
// mutable because the tests are const.
bool BlockShapePlacementChecker::FindCollaborators() const {
    if (Board() && Session()) return true;
    if (!std::exchange(missingLogged_, true))
        engine::Log::Errorf("[{}] '{}' was handed no {}", kName, GetNode()->name,
                            Session() ? "board" : "game screen");
    return false;
}

// Reads the session unchecked, so callers run FindCollaborators first.
bool BlockShapePlacementChecker::AllowRotation() const {
    return Session()->currentModeSettings.allowRotation;
}

bool BlockShapePlacementChecker::FitsAnywhere(
    const std::vector<std::pair<int, int>>& offsets) const {
    return Board()->Model().FitsAnywhere(offsets);
}

bool BlockShapePlacementChecker::CheckShapeCanbePlaced(const BlockShape& shape) const {
    if (!FindCollaborators()) return false;
    const auto cells = shape.ActiveTemplateCells();
    // Without rotation only the way the shape is turned now counts; otherwise its current rotation
    // is irrelevant.
    if (!AllowRotation())
        return FitsAnywhere(BlockShape::OffsetsFor(cells, shape.RotationDegrees()));
    for (int rotation : kRotations) {
        if (FitsAnywhere(BlockShape::OffsetsFor(cells, rotation))) return true;
    }
    return false;
}

Block* BlockShapePlacementChecker::GetHittingBlock(const engine::Node* cell) const {
    return BlockShape::GetHittingBlock(cell);
}

bool BlockShapePlacementChecker::CheckCanPlaceShapeAtPosition(engine::Vector2 position) {
    engine::Node* copy = shapeClone.Get();
    if (!copy || activeBlocks.empty()) return false;
    // Put the copy so its first active cell's centre is on `position`.
    copy->transform.SetPosition(copy->transform.Position() +
                                (position - activeBlocks.front()->transform.Position()));
    std::vector<Block*> found;
    for (auto& cell : activeBlocks) {
        Block* hit = GetHittingBlock(cell.Get());
        // A null hit means no free cell lies under this one. A repeated hit means two cells of the
        // shape landed on the same board cell, which is no placement either.
        if (!hit || std::find(found.begin(), found.end(), hit) != found.end()) return false;
        found.push_back(hit);
    }
    return true;
}

bool BlockShapePlacementChecker::ProbeEveryFreeCell() {
    for (const auto& row : Board()->allRows) {
        for (const auto& handle : row) {
            const Block* cell = handle.Get();
            if (cell && cell->isAvailable &&
                CheckCanPlaceShapeAtPosition(cell->GetTransform().Position()))
                return true;
        }
    }
    return false;
}

bool BlockShapePlacementChecker::CheckShapeCanbePlacedByProbe(const BlockShape& shape) {
    if (!FindCollaborators()) return false;
    BlockShape* copy = engine::Instantiate(&shape, shape.GetNode()->Parent(), true);
    // A shape waiting in the tray may be scaled down; at full scale the copy's cells are spaced
    // like the board's.
    copy->GetTransform().SetLocalScale(1.0f);
    copy->PrepareBlockShape();
    shapeClone = copy->GetNode();
    activeBlocks = copy->activeBlocks;
    for (auto& cell : activeBlocks) {
        if (engine::Image* image = BlockShape::CellImage(cell.Get())) image->SetEnabled(false);
    }
    bool fits = false;
    if (!AllowRotation()) {
        fits = ProbeEveryFreeCell();
    } else {
        for (int rotation : kRotations) {
            copy->GetTransform().SetLocalRotation(static_cast<float>(rotation));
            // Prepared again after each turn, and the cell list taken again with it, so the probe
            // starts from the cells of this rotation.
            copy->PrepareBlockShape();
            activeBlocks = copy->activeBlocks;
            if ((fits = ProbeEveryFreeCell())) break;
        }
    }
    // Destroyed at once so the copy is gone when the answer is returned; the handles to it are
    // dropped with it.
    engine::DestroyImmediate(copy->GetNode());
    shapeClone.Reset();
    activeBlocks.clear();
    return fits;
}
