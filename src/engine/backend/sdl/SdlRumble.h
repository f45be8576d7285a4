#pragma once
// Haptic pulses on the first connected game controller that can rumble,
// through SDL's game controller API. A controller plugged in later is found
// at the next pattern; without one every pattern is dropped silently. Steps
// are advanced by Pump, which the backend calls once per frame.

#include <cstdint>
#include <vector>

#include "engine/haptics/RumbleOutput.h"

struct _SDL_GameController;

namespace engine::sdl {

class SdlRumble final : public RumbleOutput {
public:
    SdlRumble();
    ~SdlRumble() override;
    SdlRumble(const SdlRumble&) = delete;
    SdlRumble& operator=(const SdlRumble&) = delete;

    bool HasDevice() override;
    void Play(const std::vector<RumbleStep>& steps) override;
    /// Starts the steps that are due at `nowMs` (the backend's millisecond clock).
    void Pump(std::uint64_t nowMs);

private:
    bool Open();
    void Close();
    void StartStep(std::uint64_t nowMs);

    bool ready_ = false;
    _SDL_GameController* controller_ = nullptr;
    std::vector<RumbleStep> steps_;
    std::size_t next_ = 0;
    std::uint64_t nextAtMs_ = 0;
};

}  // namespace engine::sdl
