#pragma once
// Game controllers through SDL's game controller API: every pad SDL knows a
// mapping for is opened when it is plugged in (or found at start) and closed
// when it goes; its buttons, and its left stick pushed past half way, become
// the engine's button events. A scripted press goes through a virtual pad
// that SDL plugs in like a real one, so it takes the same way as a real
// press: SDL's hot-plug, mapping and button events.

#include <cstdint>
#include <deque>
#include <map>
#include <optional>

#include "engine/input/InputEvent.h"

union SDL_Event;
struct _SDL_GameController;
struct _SDL_Joystick;

namespace engine::sdl {

class SdlGameControllers {
public:
    /// With `headless`, pads are read while no window has the focus (there is none to have).
    explicit SdlGameControllers(bool headless);
    ~SdlGameControllers();
    SdlGameControllers(const SdlGameControllers&) = delete;
    SdlGameControllers& operator=(const SdlGameControllers&) = delete;

    /// Handles the controller events among the host's events; false for any other.
    bool Handle(const SDL_Event& event);
    /// Presses `button` `count` times on the virtual pad, one press every two polls (SDL
    /// reports a pad's state as it finds it at a poll). False when SDL has no virtual pads.
    bool QueuePress(PadButton button, int count);
    /// After the host's events of a frame: moves the virtual pad's scripted presses on.
    void AfterPoll();
    /// Pads open now.
    int OpenCount() const { return static_cast<int>(open_.size()); }

private:
    void Open(int deviceIndex);
    void Close(std::int32_t instance);
    void Stick(std::int32_t instance, int axis, int value);
    bool AttachVirtualPad();
    /// The virtual pad's controller once SDL has reported it plugged in; null before.
    _SDL_GameController* VirtualController() const;

    bool ready_ = false;
    std::map<std::int32_t, _SDL_GameController*> open_;
    /// Per pad and stick axis, the d-pad direction the stick holds down, if any.
    std::map<std::pair<std::int32_t, int>, PadButton> sticks_;
    _SDL_Joystick* virtualPad_ = nullptr;
    std::int32_t virtualInstance_ = -1;
    std::deque<PadButton> waiting_;
    /// The scripted press held down on the virtual pad, until SDL has reported it.
    std::optional<PadButton> holding_;
    /// The press let go last, until SDL has reported it let go.
    std::optional<PadButton> releasing_;
};

}  // namespace engine::sdl
