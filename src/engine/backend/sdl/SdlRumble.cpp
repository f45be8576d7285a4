/*
 * Turns a rumble pattern into timed SDL rumble calls. Play copies the steps over any pattern still
 * running and starts the first at once; Pump then starts a later step when the time of the one
 * before it has run out. Play and HasDevice go through Open, which replaces a pad that was
 * unplugged, while Pump keeps to the controller already held.
 */
#include "engine/backend/sdl/SdlRumble.h"

#include <algorithm>
#include <cmath>

#include <SDL.h>

#include "engine/core/Log.h"

namespace engine::sdl {

SdlRumble::SdlRumble() {
    ready_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!ready_) Log::Infof("[SDL] no game controller support ({}); no haptics", SDL_GetError());
}

SdlRumble::~SdlRumble() {
    Close();
    if (ready_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void SdlRumble::Close() {
    if (controller_) SDL_GameControllerClose(controller_);
    controller_ = nullptr;
}

bool SdlRumble::Open() {
    if (!ready_) return false;
    if (controller_ && SDL_GameControllerGetAttached(controller_)) return true;
    Close();
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (!SDL_IsGameController(i)) continue;
        SDL_GameController* c = SDL_GameControllerOpen(i);
        if (!c) continue;
        if (SDL_GameControllerHasRumble(c)) {
            controller_ = c;
            Log::Infof("[SDL] haptics on controller \"{}\"", SDL_GameControllerName(c));
            return true;
        }
        SDL_GameControllerClose(c);
    }
    return false;
}

bool SdlRumble::HasDevice() {
    return Open();
}

void SdlRumble::Play(const std::vector<RumbleStep>& steps) {
    if (!Open()) return;
    steps_ = steps;
    next_ = 0;
    if (steps_.empty()) {
        SDL_GameControllerRumble(controller_, 0, 0, 0);  // stops what is playing
        return;
    }
    StartStep(SDL_GetTicks64());
}

void SdlRumble::StartStep(std::uint64_t nowMs) {
    const RumbleStep& step = steps_[next_++];
    const auto duration = static_cast<Uint32>(std::max(step.milliseconds, 0));
    // Strength is clamped to 0..1 and spread over SDL's 16-bit range: 0.5 gives 32767.5, rounded
    // to 32768.
    const auto level =
        static_cast<Uint16>(std::lround(std::clamp(step.strength, 0.0f, 1.0f) * 0xFFFF));
    // Both motors at one level: pads differ in which motor they have.
    if (duration > 0) SDL_GameControllerRumble(controller_, level, level, duration);
    // Counted from the time passed in, so a late Pump delays the remaining steps and does not
    // shorten them. A step of zero length is due at once, and the loop in Pump moves past it in
    // the same call.
    nextAtMs_ = nowMs + duration;
}

void SdlRumble::Pump(std::uint64_t nowMs) {
    while (controller_ && next_ < steps_.size() && nowMs >= nextAtMs_) StartStep(nowMs);
}

}  // namespace engine::sdl
