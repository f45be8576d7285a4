#pragma once
// The keyboard keys the engine knows, as SDL names them: which key an SDL key
// event is, and a key press queued as SDL's own events so that a scripted
// key takes the way of a real one.

#include <SDL_keyboard.h>

#include "engine/input/InputEvent.h"

namespace engine::sdl {

/// The engine key of an SDL key; Key::None for keys the program does not read. Letters go
/// by the layout's letter, the others by their place on the keyboard.
Key KeyOf(const SDL_Keysym& keysym);
/// Whether holding the key down should repeat it (the arrows, which step through a screen).
bool RepeatsWhenHeld(Key key);
/// Queues `count` presses (down, then up) of the key as SDL key events; false when SDL
/// refused one.
bool QueueKeyPresses(Key key, int count);

}  // namespace engine::sdl
