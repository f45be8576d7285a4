#pragma once
// Polled input state of the current frame (keys and controller buttons that
// went down this frame, the pointer's last position, whether keys or the
// pointer were used last) and the queue of this frame's events.

#include <vector>

#include "engine/input/InputEvent.h"

namespace engine {

class Input {
public:
    /// Queues an event for the next frame's input phase (any thread is not
    /// allowed: backends and scripts call this on the main thread).
    static void Push(const InputEvent& e);
    static bool GetKeyDown(Key key);
    static bool GetKeyUp(Key key);
    static bool GetKey(Key key);
    static bool GetButtonDown(PadButton button);
    static bool GetButtonUp(PadButton button);
    static bool GetButton(PadButton button);
    /// True once a key or a controller button went down after the last pointer press (the
    /// player plays without the pointer); false again at the next press.
    static bool KeysInUse();
    /// Last known pointer position, screen pixels.
    static Vector2 mousePosition();
    static int touchCount();
    /// A key or controller button went down this frame or is held.
    static bool AnyKeyOrButtonDown();

    /// Application only: moves the queued events into this frame and updates key state.
    static std::vector<InputEvent> BeginFrame();
    static void Reset();
};

}  // namespace engine
