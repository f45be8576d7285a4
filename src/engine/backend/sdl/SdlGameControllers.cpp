/*
 * Translates SDL's controller events into the engine's button events, and plays scripted presses
 * by setting buttons on a virtual pad that SDL then reports like a plugged-in one. Handle receives
 * the events of a poll: device events open and close handles in open_, while button and left-stick
 * events end in Input::Push. QueuePress fills waiting_, and AfterPoll moves one press at a time
 * from there through holding_ and releasing_. AfterPoll reads the button state SDL has already
 * reported, so it has to run after the events of the same poll were handled; otherwise the virtual
 * pad is not yet in open_ and the step waits for the next call.
 */
#include "engine/backend/sdl/SdlGameControllers.h"

#include <array>
#include <cstdlib>
#include <utility>

#include <SDL.h>

#include "engine/core/Log.h"
#include "engine/input/Input.h"

namespace engine::sdl {
namespace {

// Read in both directions: ButtonOf goes from SDL to the engine, SdlButtonOf back again. A button
// without a row here gives no engine event and cannot be queued as a scripted press.
constexpr std::array<std::pair<SDL_GameControllerButton, PadButton>, 15> kButtons{{
    {SDL_CONTROLLER_BUTTON_A, PadButton::A},
    {SDL_CONTROLLER_BUTTON_B, PadButton::B},
    {SDL_CONTROLLER_BUTTON_X, PadButton::X},
    {SDL_CONTROLLER_BUTTON_Y, PadButton::Y},
    {SDL_CONTROLLER_BUTTON_BACK, PadButton::Back},
    {SDL_CONTROLLER_BUTTON_GUIDE, PadButton::Guide},
    {SDL_CONTROLLER_BUTTON_START, PadButton::Start},
    {SDL_CONTROLLER_BUTTON_LEFTSTICK, PadButton::LeftStick},
    {SDL_CONTROLLER_BUTTON_RIGHTSTICK, PadButton::RightStick},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, PadButton::LeftShoulder},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, PadButton::RightShoulder},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, PadButton::DpadUp},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, PadButton::DpadDown},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, PadButton::DpadLeft},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, PadButton::DpadRight},
}};

PadButton ButtonOf(Uint8 button) {
    for (const auto& [sdl, pad] : kButtons)
        if (sdl == button) return pad;
    return PadButton::None;
}

SDL_GameControllerButton SdlButtonOf(PadButton button) {
    for (const auto& [sdl, pad] : kButtons)
        if (pad == button) return sdl;
    return SDL_CONTROLLER_BUTTON_INVALID;
}

void Push(InputEvent::Type type, PadButton button) {
    InputEvent event;
    event.type = type;
    event.button = button;
    Input::Push(event);
}

// A stick pushed past half way presses a d-pad direction; it lets go below a quarter, so a
// stick resting near the line does not flicker.
constexpr int kStickPress = 16384;
constexpr int kStickRelease = 8192;

}  // namespace

SdlGameControllers::SdlGameControllers(bool headless) {
    // Without a window nothing has the focus, and SDL would drop every pad event.
    if (headless) SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    // Kept because SDL counts subsystem starts: the destructor may quit the subsystem just when
    // this start succeeded. Without it Open and AttachVirtualPad do nothing.
    ready_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!ready_) Log::Infof("[SDL] no game controller support ({}); no pad input", SDL_GetError());
    // Pads plugged in before the start are announced as added at the first poll.
}

SdlGameControllers::~SdlGameControllers() {
    // Handles are closed while the subsystem still runs; quitting it comes last.
    for (auto& [instance, controller] : open_) SDL_GameControllerClose(controller);
    open_.clear();
    if (virtualPad_) {
        SDL_JoystickClose(virtualPad_);
        // Device indexes shift as pads come and go, so the virtual pad is looked up by its
        // instance id instead of the index it was attached at.
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
            if (SDL_JoystickGetDeviceInstanceID(i) == virtualInstance_)
                SDL_JoystickDetachVirtual(i);
    }
    if (ready_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool SdlGameControllers::Handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED:
            // For an added device SDL puts a device index in `which`; for a removed one, the
            // instance id. Open and Close therefore take different kinds of number.
            Open(e.cdevice.which);
            return true;
        case SDL_CONTROLLERDEVICEREMOVED:
            Close(e.cdevice.which);
            return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            // Buttons missing from the table, such as paddles, push nothing, but the event still
            // counts as handled.
            if (const PadButton button = ButtonOf(e.cbutton.button); button != PadButton::None)
                Push(e.type == SDL_CONTROLLERBUTTONDOWN ? InputEvent::Type::ButtonDown
                                                        : InputEvent::Type::ButtonUp,
                     button);
            return true;
        case SDL_CONTROLLERAXISMOTION:
            Stick(e.caxis.which, e.caxis.axis, e.caxis.value);
            return true;
        default:
            return false;
    }
}

void SdlGameControllers::Open(int deviceIndex) {
    if (!ready_ || !SDL_IsGameController(deviceIndex)) return;
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller) {
        Log::Warningf("[SDL] game controller {} could not be opened: {}", deviceIndex,
                      SDL_GetError());
        return;
    }
    // The instance id stays with the pad for as long as it is plugged in, unlike the device index,
    // so it is the key for open_ and sticks_.
    const SDL_JoystickID instance =
        SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    if (open_.contains(instance)) {  // announced twice: keep one handle
        // SDL counts the opens of a controller, so this gives back the extra one and the handle
        // already in open_ stays valid.
        SDL_GameControllerClose(controller);
        return;
    }
    open_[instance] = controller;
    const char* name = SDL_GameControllerName(controller);
    Log::Infof("[SDL] game controller \"{}\" connected", name ? name : "?");
}

// Ids that were never opened are ignored. Otherwise the name is read before the handle is closed,
// and each direction the pad's stick still held gets its ButtonUp.
void SdlGameControllers::Close(std::int32_t instance) {
    auto it = open_.find(instance);
    if (it == open_.end()) return;
    const char* name = SDL_GameControllerName(it->second);
    Log::Infof("[SDL] game controller \"{}\" disconnected", name ? name : "?");
    SDL_GameControllerClose(it->second);
    open_.erase(it);
    // A direction the stick held must not stay held for ever.
    for (auto held = sticks_.begin(); held != sticks_.end();) {
        if (held->first.first != instance) {
            ++held;
            continue;
        }
        Push(InputEvent::Type::ButtonUp, held->second);
        held = sticks_.erase(held);
    }
}

// Each axis holds at most one direction, kept in sticks_. For the x axis, 20000 presses DpadRight,
// 10000 keeps it held since it is not below 8192, and 8000 lets it go. A jump from 20000 to -20000
// releases right and presses left within one call; a jump to -10000 just releases right, as 10000
// is not past 16384.
void SdlGameControllers::Stick(std::int32_t instance, int axis, int value) {
    if (axis != SDL_CONTROLLER_AXIS_LEFTX && axis != SDL_CONTROLLER_AXIS_LEFTY) return;
    const auto key = std::make_pair(instance, axis);
    const bool horizontal = axis == SDL_CONTROLLER_AXIS_LEFTX;
    // SDL's y axis points down.
    const PadButton toward = horizontal ? (value < 0 ? PadButton::DpadLeft : PadButton::DpadRight)
                                        : (value < 0 ? PadButton::DpadUp : PadButton::DpadDown);
    auto held = sticks_.find(key);
    if (held != sticks_.end() && (std::abs(value) < kStickRelease || held->second != toward)) {
        Push(InputEvent::Type::ButtonUp, held->second);
        sticks_.erase(held);
        // Marks the axis as free, so the check below can press the opposite direction in the same
        // call, and no erased iterator is compared.
        held = sticks_.end();
    }
    if (held == sticks_.end() && std::abs(value) > kStickPress) {
        Push(InputEvent::Type::ButtonDown, toward);
        sticks_[key] = toward;
    }
}

// Can be called again at no cost: once the pad exists it returns true at once. The pad is opened
// as a joystick here, because setting its buttons needs that handle; its controller handle comes
// later, through Handle and Open, when SDL announces it.
bool SdlGameControllers::AttachVirtualPad() {
    if (virtualPad_) return true;
    if (!ready_) return false;
    const int index = SDL_JoystickAttachVirtual(
        SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
    if (index < 0) {
        Log::Warningf("[SDL] no virtual game controller for scripted presses: {}", SDL_GetError());
        return false;
    }
    virtualPad_ = SDL_JoystickOpen(index);
    if (!virtualPad_) {
        // A pad that cannot be opened is unplugged again, so that SDL does not go on listing it.
        SDL_JoystickDetachVirtual(index);
        return false;
    }
    virtualInstance_ = SDL_JoystickInstanceID(virtualPad_);
    return true;
}

SDL_GameController* SdlGameControllers::VirtualController() const {
    auto it = open_.find(virtualInstance_);
    return it == open_.end() ? nullptr : it->second;
}

// The press is merely queued here, and the virtual pad is attached on first use. A count of zero
// or less queues nothing and still returns true if the pad is there.
bool SdlGameControllers::QueuePress(PadButton button, int count) {
    if (SdlButtonOf(button) == SDL_CONTROLLER_BUTTON_INVALID || !AttachVirtualPad()) return false;
    for (int i = 0; i < count; ++i) waiting_.push_back(button);
    return true;
}

// Two queued presses of A run like this: the first call sets A down, the second finds A reported
// down and sets it up, the third finds it reported up and sets A down for the second press.
// holding_ and releasing_ are not set at the same time.
void SdlGameControllers::AfterPoll() {
    SDL_GameController* controller = VirtualController();
    if (!controller) return;  // SDL has not announced the pad yet
    // One change of the pad's state per poll: SDL compares what it finds with what it saw.
    if (holding_) {
        const SDL_GameControllerButton button = SdlButtonOf(*holding_);
        // Until SDL has reported the button down it stays down; letting go earlier would leave no
        // change for the next poll to find, and the press would be lost.
        if (SDL_GameControllerGetButton(controller, button)) {
            SDL_JoystickSetVirtualButton(virtualPad_, button, 0);
            releasing_ = holding_;
            holding_.reset();
        }
        return;
    }
    if (releasing_) {
        // The next press waits for the reported release, or two presses of the same button would
        // run together into one.
        if (SDL_GameControllerGetButton(controller, SdlButtonOf(*releasing_))) return;
        releasing_.reset();
    }
    if (waiting_.empty()) return;
    holding_ = waiting_.front();
    waiting_.pop_front();
    SDL_JoystickSetVirtualButton(virtualPad_, SdlButtonOf(*holding_), 1);
}

}  // namespace engine::sdl
