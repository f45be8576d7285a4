#pragma once
// The puzzle played with keys or a game controller. A piece is picked from
// the tray (1, 2 or 3; the shoulder buttons step through the pieces; Enter or
// A on a focused tray slot); its ghost then steps cell by cell over the board
// (arrows, d-pad) with the same preview and line highlight as a drag; Enter or
// A drops it there, R or Y turns it in a mode that turns pieces, Escape or B
// puts it back, and P or Start presses the pause button. The piece is held,
// previewed and dropped through its own code (BlockShape::HoldAt,
// CheckCanPlaceShape, Drop), so the board's rules, the feedback and what
// follows a move are the drag's. It hears keys only while the game panel is
// the topmost (FocusNavigator); the pointer used, the game paused or ending,
// it puts the piece back.

#include "core/BlockShape.h"
#include "engine/core/Event.h"
#include "engine/ui/Button.h"
#include "engine/ui/Focusable.h"
#include "model/GameTypes.h"

class BlockShapesController;
class GamePlay;
class GameSession;
class ShapeContainer;

class KeyboardPlay : public engine::Component, public engine::IKeyHandler {
public:
    /// The game screen's board, through which the running game's session is reached.
    engine::Handle<GamePlay> gamePlay;
    engine::Handle<engine::Button> pauseButton;
    /// The slot of the piece held (-1: none), and the board cell under its first cell.
    int pickedSlot = -1;
    int ghostRow = -1;
    int ghostColumn = -1;

    void Reflect(engine::FieldVisitor& v) override;

    bool OnKeyDown(const engine::InputEvent& event) override;
    bool ShowsKeyFocus() const override { return Held() != nullptr; }

    /// Whether the piece in `slot` can be picked now: a game runs and the slot holds one.
    bool CanPick(int slot);
    /// Picks the piece in `slot`, putting back one held from another; its ghost starts
    /// where the last one was, else with the piece centred on the board. False when it
    /// cannot be picked.
    bool Pick(int slot);
    /// Picks the next piece in the tray (`step` 1) or the one before (-1), round the tray.
    bool PickNext(int step);
    /// Moves the ghost by whole cells (rows count down); false when that takes a cell of
    /// the piece off the board.
    bool Step(int columns, int rows);
    /// Drops the held piece where its ghost is: placed when the board takes it, else back
    /// to its slot as a refused drag goes.
    bool Drop();
    /// A clockwise quarter turn of the held piece, in a mode that turns pieces.
    bool Turn();
    /// Puts the held piece back into its slot.
    void PutBack();
    /// Presses the pause button, whose own handler decides.
    bool Pause();
    /// The slot of a tray slot component; -1 when it is none of the tray's.
    int SlotIndexOf(const ShapeContainer* slot);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    BlockShape* Held() const;
    BlockShape* ShapeIn(int slot);
    bool Playing();
    /// Holds the held piece over the ghost's cell and previews the drop there.
    void ShowGhost();
    /// The ghost's cell clamped so that every cell of the held piece is on the board.
    void KeepOnBoard();
    void Forget();

    GamePlay* Board();
    /// The running game's session, as the board was handed it; null before.
    GameSession* Session();
    BlockShapesController* Tray();

    engine::Handle<BlockShape> held_;
    engine::Event<GameMode, bool>::Subscription paused_;
};
