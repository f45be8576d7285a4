/*
 * Translates keys and controller buttons into navigation commands through two constant tables.
 * Both are read in two directions: from an event's input to its command, and from a command to the
 * inputs that mean it. The code keeps no state.
 */
#include "engine/input/NavCommand.h"

#include <array>
#include <utility>

#include "engine/input/Input.h"

namespace engine {
namespace {

// Several keys may share a command, as Enter and Space do, but a key needs a single row: the event
// lookup stops at its first match.
constexpr std::array<std::pair<Key, NavCommand>, 7> kKeys{{
    {Key::Up, NavCommand::Up},
    {Key::Down, NavCommand::Down},
    {Key::Left, NavCommand::Left},
    {Key::Right, NavCommand::Right},
    {Key::Enter, NavCommand::Submit},
    {Key::Space, NavCommand::Submit},
    {Key::Back, NavCommand::Cancel},
}};

constexpr std::array<std::pair<PadButton, NavCommand>, 6> kButtons{{
    {PadButton::DpadUp, NavCommand::Up},
    {PadButton::DpadDown, NavCommand::Down},
    {PadButton::DpadLeft, NavCommand::Left},
    {PadButton::DpadRight, NavCommand::Right},
    {PadButton::A, NavCommand::Submit},
    {PadButton::B, NavCommand::Cancel},
}};

}  // namespace

NavCommand NavCommandOf(const InputEvent& event) {
    if (event.type == InputEvent::Type::KeyDown) {
        for (const auto& [key, command] : kKeys)
            if (key == event.key) return command;
    } else if (event.type == InputEvent::Type::ButtonDown) {
        for (const auto& [button, command] : kButtons)
            if (button == event.button) return command;
    }
    return NavCommand::None;
}

// Tries each input with this meaning, so Space still counts when Enter is up. None has no row and
// gives false.
bool NavCommandDown(NavCommand command) {
    for (const auto& [key, meaning] : kKeys)
        if (meaning == command && Input::GetKeyDown(key)) return true;
    for (const auto& [button, meaning] : kButtons)
        if (meaning == command && Input::GetButtonDown(button)) return true;
    return false;
}

// Submit, Cancel and None reach the default and give no movement.
Vector2 NavDirection(NavCommand command) {
    switch (command) {
        case NavCommand::Up:
            return {0, 1};
        case NavCommand::Down:
            return {0, -1};
        case NavCommand::Left:
            return {-1, 0};
        case NavCommand::Right:
            return {1, 0};
        default:
            return {0, 0};
    }
}

}  // namespace engine
