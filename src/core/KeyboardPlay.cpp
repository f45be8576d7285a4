/*
 * Plays the pieces with keys and gamepad buttons. Picking takes a tray piece into the hand (held_,
 * pickedSlot), and ghostRow and ghostColumn name the board cell under that piece's first cell.
 * Steps, turns and picks change this cell and end in ShowGhost, which moves the real piece there
 * and has it check its placement. Dropping or putting back empties the hand first and then acts on
 * the piece. LateUpdate watches for the pointer taking over or the game no longer being playable.
 */
#include "core/KeyboardPlay.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/Block.h"
#include "core/BlockShape.h"
#include "core/BlockShapesController.h"
#include "core/GameEvents.h"
#include "core/GamePlay.h"
#include "core/GameScreen.h"
#include "core/ShapeContainer.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/NavCommand.h"
#include "engine/scene/Node.h"
#include "profile/UIFeedback.h"

namespace {

/// The smallest and largest column and row steps of a piece's cells from its first cell.
struct Extent {
    int minColumn = 0, maxColumn = 0, minRow = 0, maxRow = 0;
};

// The result starts from zero, so the first cell counts: the minimums are never above 0 and the
// maximums never below it. Offsets (0,0), (-1,1), (0,1) give columns -1 to 0 and rows 0 to 1.
Extent ExtentOf(const std::vector<BlockShape::Offset>& offsets) {
    Extent e;
    for (const auto& [column, row] : offsets) {
        e.minColumn = std::min(e.minColumn, column);
        e.maxColumn = std::max(e.maxColumn, column);
        e.minRow = std::min(e.minRow, row);
        e.maxRow = std::max(e.maxRow, row);
    }
    return e;
}

}  // namespace

void KeyboardPlay::Reflect(engine::FieldVisitor& v) {
    v.Field("gamePlay", gamePlay);
    v.Field("pauseButton", pauseButton);
    v.Field("pickedSlot", pickedSlot);
    v.Field("ghostRow", ghostRow);
    v.Field("ghostColumn", ghostColumn);
}

void KeyboardPlay::OnEnable() {
    if (!gamePlay)
        engine::Log::Errorf("[KeyboardPlay] '{}' has no board: keys do not play", GetNode()->name);
    // A pause, for whatever reason, takes the piece out of the player's hand.
    paused_ = GameEvents::OnGamePausedEvent.Subscribe([this](GameMode, bool paused) {
        if (paused) PutBack();
    });
}

void KeyboardPlay::OnDisable() {
    paused_.Reset();
    PutBack();
}

GamePlay* KeyboardPlay::Board() {
    return gamePlay.Get();
}

GameSession* KeyboardPlay::Session() {
    GamePlay* board = Board();
    return board ? board->Session() : nullptr;
}

BlockShapesController* KeyboardPlay::Tray() {
    GamePlay* board = Board();
    return board ? board->blockShapeController.Get() : nullptr;
}

// held_ may still point to a piece that is no longer in the hand; a cleared shouldDrag or a
// pending destroy tells. Use this instead of held_ wherever the piece is acted on.
BlockShape* KeyboardPlay::Held() const {
    BlockShape* shape = held_.Get();
    return shape && shape->shouldDrag && !shape->IsPendingDestroy() ? shape : nullptr;
}

// Pick relies on the check for rows here, since it reads the front row to centre the piece.
bool KeyboardPlay::Playing() {
    GamePlay* board = Board();
    const GameScreen* screen = board ? board->Screen() : nullptr;
    const GameSession* session = Session();
    return screen && screen->IsActiveAndEnabled() && session && !session->IsEnding() &&
           !board->allRows.empty() && Tray();
}

BlockShape* KeyboardPlay::ShapeIn(int slot) {
    BlockShapesController* tray = Tray();
    // The digit keys ask for slots 0 to 2 whatever the tray's size, so a missing slot is an
    // ordinary case.
    if (!tray || slot < 0 || slot >= static_cast<int>(tray->allShapeContainers.size()))
        return nullptr;
    ShapeContainer* container = tray->allShapeContainers[static_cast<std::size_t>(slot)].Get();
    BlockShape* shape = container ? container->blockShape.Get() : nullptr;
    // A shape dealt this frame is laid out when it starts.
    return shape && !shape->IsPendingDestroy() && !shape->activeBlocks.empty() ? shape : nullptr;
}

int KeyboardPlay::SlotIndexOf(const ShapeContainer* slot) {
    BlockShapesController* tray = Tray();
    if (!tray || !slot) return -1;
    const auto& slots = tray->allShapeContainers;
    for (std::size_t i = 0; i < slots.size(); ++i)
        if (slots[i].Get() == slot) return static_cast<int>(i);
    return -1;
}

bool KeyboardPlay::CanPick(int slot) {
    return Playing() && ShapeIn(slot) != nullptr;
}

bool KeyboardPlay::Pick(int slot) {
    if (!CanPick(slot)) return false;
    BlockShape* shape = ShapeIn(slot);
    // Picking the held piece again succeeds and leaves its position alone.
    if (shape == Held()) return true;
    // Read before held_ changes, as it decides below whether the ghost cell is kept.
    const bool switching = Held() != nullptr;
    if (BlockShape* previous = Held()) {
        previous->shouldDrag = false;
        previous->ResetShape();
    }
    held_ = shape;
    pickedSlot = slot;
    shape->shouldDrag = true;
    // Not a tap: a drop that the board refuses only sends it back, even where a tap turns it.
    shape->movedSincePress = true;
    if (UIFeedback* feedback = UIFeedback::Instance()) feedback->PlayBlockShapePickEffect();
    // A swap keeps the ghost cell, and KeepOnBoard fits the new piece around it. A first pick is
    // centred: on 9 columns a piece with offsets -1 to 1 gets (9 - 3) / 2 + 1 = 4 and covers
    // columns 3 to 5. An odd remainder rounds down.
    if (!switching || ghostRow < 0) {
        const Extent e = ExtentOf(shape->activeBlocksOffset);
        const auto& rows = Board()->allRows;
        const int side = static_cast<int>(rows.size());
        const int columns = static_cast<int>(rows.front().size());
        ghostColumn = (columns - (e.maxColumn - e.minColumn + 1)) / 2 - e.minColumn;
        ghostRow = (side - (e.maxRow - e.minRow + 1)) / 2 - e.minRow;
    }
    ShowGhost();
    return true;
}

bool KeyboardPlay::PickNext(int step) {
    BlockShapesController* tray = Tray();
    if (!Playing() || !tray) return false;
    const int slots = static_cast<int>(tray->allShapeContainers.size());
    if (slots == 0) return false;
    // With an empty hand the search starts just outside the tray, so the first step lands on slot
    // 0 going forward or on the last slot going back.
    int from = Held() ? pickedSlot : (step > 0 ? -1 : slots);
    for (int i = 0; i < slots; ++i) {
        // The second modulo keeps the index positive: with 3 slots, going back from 0 gives (-1 +
        // 3) % 3 = 2. Empty slots are passed over, and the last try is the starting slot, so a
        // lone held piece stays picked.
        from = ((from + step) % slots + slots) % slots;
        if (CanPick(from)) return Pick(from);
    }
    return false;
}

void KeyboardPlay::KeepOnBoard() {
    BlockShape* shape = Held();
    GamePlay* board = Board();
    if (!shape || !board || board->allRows.empty()) return;
    const Extent e = ExtentOf(shape->activeBlocksOffset);
    const int rows = static_cast<int>(board->allRows.size());
    const int columns = static_cast<int>(board->allRows.front().size());
    // On 9 columns, offsets -1 to 1 allow ghost columns 1 to 7. The inner max keeps the upper
    // bound from falling below the lower one for a piece larger than the board, which std::clamp
    // does not allow.
    ghostColumn =
        std::clamp(ghostColumn, -e.minColumn, std::max(-e.minColumn, columns - 1 - e.maxColumn));
    ghostRow = std::clamp(ghostRow, -e.minRow, std::max(-e.minRow, rows - 1 - e.maxRow));
}

void KeyboardPlay::ShowGhost() {
    BlockShape* shape = Held();
    GamePlay* board = Board();
    if (!shape || !board || shape->activeBlocks.empty() || !shape->activeBlocks.front()) return;
    // Must run before the lookup below, which uses the ghost cell as an index; after a swap or a
    // turn it may lie outside the piece's range.
    KeepOnBoard();
    const auto& row = board->allRows[static_cast<std::size_t>(ghostRow)];
    const Block* cell = row[static_cast<std::size_t>(ghostColumn)].Get();
    if (!cell) return;
    const engine::Node* cellNode = cell->GetNode();
    const engine::Vector2 target =
        engine::WorldBounds(*cellNode, cellNode->transform.GetRect()).center();
    // Where the first cell lies depends on the size: take the piece up to full size first.
    engine::RectTransform& t = shape->GetTransform();
    shape->HoldAt(t.Position());
    // Measured after the first HoldAt, then the whole piece shifts by the difference: a first cell
    // at (260, 540) and a target of (300, 500) move it by (40, -40).
    const engine::Vector2 first = shape->activeBlocks.front()->transform.Position();
    shape->HoldAt(t.Position() + (target - first));
    shape->CheckCanPlaceShape();
}

bool KeyboardPlay::Step(int columns, int rows) {
    BlockShape* shape = Held();
    GamePlay* board = Board();
    if (!shape || !board) return false;
    const Extent e = ExtentOf(shape->activeBlocksOffset);
    const int sideRows = static_cast<int>(board->allRows.size());
    const int sideColumns = static_cast<int>(board->allRows.front().size());
    const int column = ghostColumn + columns, row = ghostRow + rows;
    // Tested before anything is stored, so a refused step changes nothing. With offsets 0 to 2 on
    // 9 columns, a step right from column 6 is refused because 7 + 2 reaches 9.
    if (column + e.minColumn < 0 || column + e.maxColumn >= sideColumns || row + e.minRow < 0 ||
        row + e.maxRow >= sideRows)
        return false;
    ghostColumn = column;
    ghostRow = row;
    ShowGhost();
    return true;
}

bool KeyboardPlay::Drop() {
    BlockShape* shape = Held();
    if (!shape) return false;
    // The hand is emptied first, so a pause event raised during the drop finds nothing to put
    // back. The result is true even if the board refuses the piece.
    Forget();
    shape->Drop();
    return true;
}

bool KeyboardPlay::Turn() {
    BlockShape* shape = Held();
    const GameSession* session = Session();
    if (!shape || !session || !session->currentModeSettings.allowRotation) return false;
    // The piece turns about the middle of its cells, as far as whole cells allow.
    const Extent before = ExtentOf(shape->activeBlocksOffset);
    // Taken before PrepareBlockShape replaces the offsets. A bar with column offsets 0 to 2 at
    // column 4, row 4 has its middle at (5, 4); upright with row offsets 0 to 2 it moves to column
    // 5, row 3. Half cells round up, and ShowGhost pushes the piece back in at an edge.
    const float middleColumn = ghostColumn + (before.minColumn + before.maxColumn) / 2.0f;
    const float middleRow = ghostRow + (before.minRow + before.maxRow) / 2.0f;
    engine::RectTransform& t = shape->GetTransform();
    t.SetLocalRotation(t.LocalRotation() - 90.0f);  // clockwise, as a tap turns it
    shape->PrepareBlockShape();                     // cells upright, offsets for the new turn
    const Extent after = ExtentOf(shape->activeBlocksOffset);
    ghostColumn = static_cast<int>(
        std::floor(middleColumn - (after.minColumn + after.maxColumn) / 2.0f + 0.5f));
    ghostRow =
        static_cast<int>(std::floor(middleRow - (after.minRow + after.maxRow) / 2.0f + 0.5f));
    ShowGhost();
    return true;
}

void KeyboardPlay::PutBack() {
    // Read before Forget clears the handle. An empty hand is normal here, as pausing and disabling
    // call this regardless.
    BlockShape* shape = Held();
    Forget();
    if (!shape) return;
    shape->shouldDrag = false;
    if (UIFeedback* feedback = UIFeedback::Instance()) feedback->PlayBlockShapeResetEffect();
    shape->ResetShape();
}

void KeyboardPlay::Forget() {
    held_.Reset();
    pickedSlot = -1;
}

bool KeyboardPlay::Pause() {
    engine::Button* button = pauseButton.Get();
    // Going through the button keeps its own conditions: when it cannot take the focus, the key
    // does nothing.
    if (!button || !button->CanFocus()) return false;
    button->OnSubmit();
    return true;
}

void KeyboardPlay::LateUpdate() {
    // The raw handle is tested first, because Held() is also null for a piece that has left the
    // hand and whose slot must still be forgotten.
    if (!held_) return;
    if (!Held()) return Forget();  // dropped or taken by the pointer
    // The pointer used elsewhere, or the game ending: the piece goes back to the tray.
    const bool pointerTook = !engine::Input::KeysInUse() && engine::Input::touchCount() == 0;
    // While a finger is down the piece stays in the hand; it goes back in the first frame without
    // a touch.
    if (pointerTook || !Playing()) PutBack();
}

bool KeyboardPlay::OnKeyDown(const engine::InputEvent& event) {
    using engine::Key;
    using engine::PadButton;
    const bool key = event.type == engine::InputEvent::Type::KeyDown;
    const bool pad = event.type == engine::InputEvent::Type::ButtonDown;
    // A key held down picks, pauses or turns once, while steps further below do repeat. These keys
    // count as handled even when the action fails, such as a digit for an empty slot.
    if (!event.repeat) {
        for (const auto& [digit, slot] :
             {std::pair{Key::Digit1, 0}, {Key::Digit2, 1}, {Key::Digit3, 2}})
            if (key && event.key == digit) {
                Pick(slot);
                return true;
            }
        if (pad &&
            (event.button == PadButton::LeftShoulder || event.button == PadButton::RightShoulder)) {
            PickNext(event.button == PadButton::RightShoulder ? 1 : -1);
            return true;
        }
        if ((key && event.key == Key::P) || (pad && event.button == PadButton::Start)) {
            Pause();
            return true;
        }
        if ((key && event.key == Key::R) || (pad && event.button == PadButton::Y)) {
            Turn();
            return true;
        }
    }
    if (!Held()) return false;  // the focus moves over the tray and the pause button
    const engine::NavCommand command = engine::NavCommandOf(event);
    const engine::Vector2 direction = engine::NavDirection(command);
    // Rows count from the top, so the vertical direction is negated: a y of 1 steps to the row
    // above.
    if (direction.x != 0 || direction.y != 0) {
        // A step off the board does nothing; the piece stays where it was.
        Step(static_cast<int>(direction.x), -static_cast<int>(direction.y));
        return true;
    }
    // Repeats of submit and cancel are swallowed without acting, so a submit key still held from
    // before cannot drop the piece.
    if (event.repeat) return command != engine::NavCommand::None;
    if (command == engine::NavCommand::Submit) return Drop();
    if (command == engine::NavCommand::Cancel) {
        PutBack();
        return true;
    }
    return false;
}
