#pragma once
// Raw input as the backends (SDL, scripted input) deliver it, in screen pixels
// with the origin at the top-left and y pointing down.

#include "engine/core/Math.h"

namespace engine {

/// The keys the program reads. Back is Escape (and a phone's back key); the digits are the
/// main row's and the keypad's.
enum class Key { None, Back, Enter, Space, Left, Right, Up, Down, Digit1, Digit2, Digit3, R, P };

/// A game controller's buttons, by their place on a standard pad (A is the bottom face
/// button, B the right one), whatever the pad prints on them.
enum class PadButton {
    None,
    A,
    B,
    X,
    Y,
    Back,
    Guide,
    Start,
    LeftStick,
    RightStick,
    LeftShoulder,
    RightShoulder,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight
};

struct InputEvent {
    enum class Type { PointerDown, PointerMove, PointerUp, KeyDown, KeyUp, ButtonDown, ButtonUp };
    Type type = Type::PointerMove;
    int pointerId = 0;
    Vector2 position{};
    Key key = Key::None;
    PadButton button = PadButton::None;
    /// A key held down long enough for the system to repeat it (KeyDown only).
    bool repeat = false;
};

}  // namespace engine
