/*
 * Routes vibration to the installed output or the built-in controller one, and turns a timing
 * pattern into the engine's rumble steps. The engine's host is looked up on each call, so no
 * pointer to it outlives a call, and without a running application the controller output does
 * nothing.
 */
#include "platform/HapticOutput.h"

#include <algorithm>

#include "engine/app/Application.h"

namespace platform {
namespace {

std::unique_ptr<HapticOutput>& Installed() {
    static std::unique_ptr<HapticOutput> output;
    return output;
}

engine::RumbleOutput* HostRumble() {
    if (!engine::Application::HasCurrent()) return nullptr;
    return &engine::Application::Current().GetBackend().Rumble();
}

}  // namespace

HapticOutput& HapticOutput::Current() {
    // Lives outside the replaceable slot, so Install(nullptr) merely uncovers it again and
    // references to it stay valid.
    static ControllerHapticOutput desktop;
    if (auto& output = Installed()) return *output;
    return desktop;
}

void HapticOutput::Install(std::unique_ptr<HapticOutput> output) {
    Installed() = std::move(output);
}

void ControllerHapticOutput::Vibrate(const std::vector<long>& timings,
                                     const std::vector<int>& amplitudes) {
    engine::RumbleOutput* rumble = HostRumble();
    if (!rumble || !rumble->HasDevice()) return;
    std::vector<engine::RumbleStep> steps;
    steps.reserve(timings.size());
    for (std::size_t i = 0; i < timings.size(); ++i) {
        // Without amplitudes every odd step is a pulse at full strength.
        const int amplitude = i < amplitudes.size() ? amplitudes[i] : (i % 2 == 1 ? 255 : 0);
        // Timings {0, 200} without amplitudes give 0 ms at 0.0 and 200 ms at 1.0. A step is held
        // to 0..10000 ms, so 15000 plays as 10000; an amplitude of 300 counts as 255.
        steps.push_back({static_cast<int>(std::clamp(timings[i], 0L, 10000L)),
                         static_cast<float>(std::clamp(amplitude, 0, 255)) / 255.0f});
    }
    rumble->Play(steps);
}

void ControllerHapticOutput::Cancel() {
    if (engine::RumbleOutput* rumble = HostRumble()) rumble->Play({});
}

}  // namespace platform
