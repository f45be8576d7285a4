#pragma once
// What a key or a controller button means on a screen played without the
// pointer: a step of the focus in one of four directions, pressing what has
// the focus, or going back. Arrows and the d-pad step; Enter, Space and A
// press; Escape (the back key) and B go back. One table, read by every part
// of the program that navigates.

#include "engine/input/InputEvent.h"

namespace engine {

enum class NavCommand { None, Up, Down, Left, Right, Submit, Cancel };

/// The command of a KeyDown or ButtonDown event; None for any other event or input.
NavCommand NavCommandOf(const InputEvent& event);
/// Whether a key or button meaning `command` went down this frame.
bool NavCommandDown(NavCommand command);
/// The unit step of a direction on screen, y up (as world space); zero for the others.
Vector2 NavDirection(NavCommand command);

}  // namespace engine
