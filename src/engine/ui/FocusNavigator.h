#pragma once
// Keyboard and controller navigation of the panels under `root` (the user
// interface canvas). Keys act on the topmost panel only: the last shown child
// of `root` that holds a focusable control a pointer could press at its
// centre, or a key handler. That panel's key handler (IKeyHandler) reads each
// key first; what it leaves, the navigator takes: an arrow or the d-pad moves
// the focus to the nearest control in that direction on screen, Enter, Space
// or A press the focused control, and Back (Escape or B) presses the panel's
// FocusScope cancel button, when it has one and it is interactable. The
// focus ring shows the focus while keys are in use and hides at the next
// pointer press; the first key after the pointer only shows the ring. Each
// panel remembers its focus while it is hidden.
//
// The event dispatcher hands the frame's key and button presses to the
// first enabled navigator, in order, before any Update runs, and only while
// it is itself enabled (the input gate closes both).

#include <vector>

#include "engine/input/NavCommand.h"
#include "engine/scene/Component.h"
#include "engine/ui/Focusable.h"

namespace engine {

class FocusRing;
class FocusScope;

class FocusNavigator : public Component {
public:
    Handle<Node> root;
    Handle<FocusRing> ring;
    /// Layers whose hit areas decide whether a control can be pressed (as the dispatcher's).
    unsigned raycastMask = 1;
    /// The focused control; read it, do not set it (Focus does).
    Handle<Node> focused;
    /// Whether the ring was shown at the end of the last frame.
    bool ringShown = false;

    void Reflect(FieldVisitor& v) override;

    /// The first enabled navigator, or null.
    static FocusNavigator* current();
    /// One key or button press (KeyDown, ButtonDown, or a repeated arrow).
    void HandleKey(const InputEvent& event);
    /// Gives the focus to `node`, a control of the topmost panel that can take it; false
    /// (nothing changes) for any other node.
    bool Focus(Node* node);
    /// The panel keys act on now; null when there is none.
    Node* ActivePanel() const;

    struct Target {
        Node* node;
        IFocusable* control;
        Rect rect;
    };
    /// The controls of `panel` that can take the focus, in tree order: those a pointer
    /// would press at their centre (a control under a dimmed popup or a covered one is out).
    std::vector<Target> TargetsOf(const Node* panel) const;
    /// Which of `targets` the focus moves to from `from` in `direction` (a unit step, y up):
    /// among those lying that way, the ones in line with `from` (overlapping it across the
    /// direction) first, then the nearest edge to edge, then the nearest across; ties keep
    /// tree order. -1 when none lies that way.
    static int Nearest(const Rect& from, Vector2 direction, const std::vector<Rect>& targets);
    /// The first of `targets` in reading order: the highest top, then the leftmost.
    static int FirstInReadingOrder(const std::vector<Rect>& targets);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Memory {
        Handle<Node> panel;
        Handle<Node> focus;
        /// The player put the focus there (a step, or Focus); else it is the panel's default.
        bool chosen = false;
    };
    /// The focus for `panel`: the one the player put there while it is still a target;
    /// else the panel's default, which follows what the panel offers: its scope's first
    /// preferred target, else the focus it had, else the first in reading order. Null when
    /// the panel has no target.
    Node* Resolve(Node* panel, const std::vector<Target>& targets);
    Memory& MemoryOf(Node* panel);
    void SetFocus(Node* panel, Node* node, bool chosen);
    void Move(Node* panel, NavCommand command, const std::vector<Target>& targets);
    void Cancel(Node* panel);
    /// Runs after every frame's tweens: the ring goes round the focus, or hides.
    void PlaceRing();
    IKeyHandler* KeyHandlerOf(const Node* panel) const;
    static FocusScope* ScopeOf(const Node* panel);

    std::vector<Memory> remembered_;
    /// Where the last step came from and by which command: stepping straight back returns
    /// there, even when another control is as near.
    Handle<Node> cameFrom_;
    Handle<Node> steppedTo_;
    NavCommand steppedBy_ = NavCommand::None;
    int hook_ = 0;
};

}  // namespace engine
