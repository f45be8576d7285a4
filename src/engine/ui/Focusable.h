#pragma once
// What a screen played with keys or a controller is made of: controls that
// take the focus and are pressed by Enter or A (IFocusable; Button is one),
// and a panel's own reader of keys, asked before the focus moves (IKeyHandler:
// a game board reads the arrows itself while a piece is held).

#include "engine/core/Math.h"
#include "engine/input/InputEvent.h"

namespace engine {

class Node;

class IFocusable {
public:
    virtual ~IFocusable() = default;
    /// Whether it can take the focus now: shown and interactable.
    virtual bool CanFocus() const = 0;
    /// The world-space rectangle the focus ring goes round.
    virtual Rect FocusRect() const = 0;
    /// What Enter, Space or A does to it.
    virtual void OnSubmit() = 0;
};

class IKeyHandler {
public:
    virtual ~IKeyHandler() = default;
    /// A key or button went down (or an arrow repeated) while the handler's panel is the
    /// topmost; true when it used the event, which then goes no further.
    virtual bool OnKeyDown(const InputEvent& event) = 0;
    /// True while the handler shows itself where the keys act (the focus ring then hides).
    virtual bool ShowsKeyFocus() const { return false; }
};

/// The axis-aligned world rectangle around `local`, a rectangle in the node's own space.
Rect WorldBounds(const Node& node, const Rect& local);

}  // namespace engine
