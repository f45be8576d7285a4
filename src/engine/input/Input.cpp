/*
 * Keeps one process-wide input state that the getters read and BeginFrame advances. Push only
 * queues; BeginFrame clears the last frame's down and up sets, replays the queue into the state
 * and returns the same events to its caller. What the getters report therefore stays the same
 * until the next BeginFrame or Reset, however many events are pushed meanwhile.
 */
#include "engine/input/Input.h"

#include <set>

namespace engine {
namespace {

struct State {
    std::vector<InputEvent> queue;
    std::set<Key> held, down, up;
    std::set<PadButton> buttonsHeld, buttonsDown, buttonsUp;
    bool keysInUse = false;
    std::set<int> pointers;
    Vector2 pointer{};
};

State& S() {
    static State s;
    return s;
}

}  // namespace

void Input::Push(const InputEvent& e) {
    S().queue.push_back(e);
}
bool Input::GetKeyDown(Key key) {
    return S().down.contains(key);
}
bool Input::GetKeyUp(Key key) {
    return S().up.contains(key);
}
bool Input::GetKey(Key key) {
    return S().held.contains(key);
}
bool Input::GetButtonDown(PadButton button) {
    return S().buttonsDown.contains(button);
}
bool Input::GetButtonUp(PadButton button) {
    return S().buttonsUp.contains(button);
}
bool Input::GetButton(PadButton button) {
    return S().buttonsHeld.contains(button);
}
bool Input::KeysInUse() {
    return S().keysInUse;
}
Vector2 Input::mousePosition() {
    return S().pointer;
}
bool Input::AnyKeyOrButtonDown() {
    const State& s = S();
    // A key pressed and released within one frame is in down but no longer in held, so both are
    // tested.
    return !s.down.empty() || !s.held.empty() || !s.buttonsDown.empty() || !s.buttonsHeld.empty();
}
int Input::touchCount() {
    return static_cast<int>(S().pointers.size());
}

std::vector<InputEvent> Input::BeginFrame() {
    State& s = S();
    s.down.clear();
    s.up.clear();
    s.buttonsDown.clear();
    s.buttonsUp.clear();
    // Events pushed after this point, while the frame's own are being handled, wait for the next
    // call.
    std::vector<InputEvent> events = std::move(s.queue);
    s.queue.clear();
    for (const auto& e : events) {
        switch (e.type) {
            case InputEvent::Type::KeyDown:
                // A repeated KeyDown of a key already held is not a new press.
                if (!s.held.contains(e.key)) s.down.insert(e.key);
                s.held.insert(e.key);
                s.keysInUse = true;
                break;
            case InputEvent::Type::KeyUp:
                s.held.erase(e.key);
                s.up.insert(e.key);
                break;
            case InputEvent::Type::ButtonDown:
                if (!s.buttonsHeld.contains(e.button)) s.buttonsDown.insert(e.button);
                s.buttonsHeld.insert(e.button);
                s.keysInUse = true;
                break;
            case InputEvent::Type::ButtonUp:
                s.buttonsHeld.erase(e.button);
                s.buttonsUp.insert(e.button);
                break;
            case InputEvent::Type::PointerDown:
                s.pointers.insert(e.pointerId);
                s.pointer = e.position;
                // Only a press hands control back to the pointer; mere movement leaves keysInUse
                // as it is.
                s.keysInUse = false;
                break;
            case InputEvent::Type::PointerMove:
                s.pointer = e.position;
                break;
            case InputEvent::Type::PointerUp:
                s.pointers.erase(e.pointerId);
                s.pointer = e.position;
                break;
        }
    }
    return events;
}

void Input::Reset() {
    // Queued events not yet delivered are dropped too.
    S() = State{};
}

}  // namespace engine
