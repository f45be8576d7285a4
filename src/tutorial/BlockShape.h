#pragma once
// A shape of the lesson's tray: the game's shape (layout, press, drag, preview, return to
// the slot, its settings and its report from the board's screen) on the lesson's board. Its
// cells go where the board's open hit areas lie under them, so only the cells a step leaves
// open take a piece; the first drag hides the hand.

#include "core/BlockShape.h"

namespace Orvane::Tutorial {

class BlockShape : public ::BlockShape {
public:
    void OnBeginDrag(engine::PointerEventData& e) override;

protected:
    ::GamePlay* Board() override;
    /// Each active cell's target is the open board cell under its centre; none, or one
    /// taken twice, refuses the drop.
    std::optional<BoardModel::Move> MoveHere(Block*& anchor, std::vector<Offset>& offsets) override;
    void OnDropAccepted(const BoardModel::Move& move) override;
    const std::vector<engine::Handle<ShapeContainer>>* Slots() override;
};

}  // namespace Orvane::Tutorial
