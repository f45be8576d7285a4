/*
 * Turns a drag of a lesson piece into a move by testing each of its active cells against the
 * board. MoveHere gathers one board cell per piece cell and has the board's model evaluate them as
 * offsets from the first; OnDropAccepted plays the line sound for a move that completes lines. The
 * lesson's board and tray are looked up on each call and may be absent.
 */
#include "tutorial/BlockShape.h"

#include <algorithm>

#include "core/Block.h"
#include "profile/AudioController.h"
#include "tutorial/BlockShapesController.h"
#include "tutorial/GamePlay.h"
#include "tutorial/GamePlayUI.h"

namespace Orvane::Tutorial {

void BlockShape::OnBeginDrag(engine::PointerEventData& e) {
    if (shouldDrag) {
        GamePlayUI* ui = GamePlayUI::Instance();
        if (engine::Node* hand = ui ? ui->shapeDragHandImage.Get() : nullptr;
            hand && hand->ActiveSelf())
            hand->SetActive(false);
    }
    ::BlockShape::OnBeginDrag(e);
}

::GamePlay* BlockShape::Board() {
    return GamePlay::Instance();
}

std::optional<BoardModel::Move> BlockShape::MoveHere(Block*& anchor, std::vector<Offset>& offsets) {
    // Cleared before the checks, so a refused drop leaves a null anchor and no offsets.
    anchor = nullptr;
    offsets.clear();
    ::GamePlay* board = Board();
    if (!board || activeBlocks.empty()) return std::nullopt;
    std::vector<Block*> targets;
    for (const auto& cell : activeBlocks) {
        Block* hit = cell ? GetHittingBlock(cell.Get()) : nullptr;
        if (!hit || std::find(targets.begin(), targets.end(), hit) != targets.end())
            return std::nullopt;
        targets.push_back(hit);
    }
    anchor = targets.front();
    // The anchor itself gives (0, 0); a target whose column id is 1 higher and row id 2 higher
    // gives (1, 2).
    for (const Block* target : targets)
        offsets.emplace_back(target->ColumnId - anchor->ColumnId, target->RowId - anchor->RowId);
    return board->Model().Evaluate(offsets, anchor->RowId, anchor->ColumnId);
}

void BlockShape::OnDropAccepted(const BoardModel::Move& move) {
    if (move.Lines() == 0) return;
    if (AudioController* audio = AudioController::Instance())
        audio->PlayLineBreakSound(move.Lines());
}

const std::vector<engine::Handle<ShapeContainer>>* BlockShape::Slots() {
    BlockShapesController* tray = BlockShapesController::Instance();
    return tray ? &tray->allShapeContainers : nullptr;
}

}  // namespace Orvane::Tutorial
