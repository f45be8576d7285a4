#pragma once
// Raw input as the backends (SDL, scripted input) deliver it, in screen pixels
// with the origin at the top-left and y pointing down.

#include "engine/core/Math.h"

namespace engine {

enum class Key { None, Back, Enter, Space, Left, Right, Up, Down };

struct InputEvent {
    enum class Type { PointerDown, PointerMove, PointerUp, KeyDown, KeyUp };
    Type type = Type::PointerMove;
    int pointerId = 0;
    Vector2 position{};
    Key key = Key::None;
};

}  // namespace engine
