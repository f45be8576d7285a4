#pragma once
// No window, no sound: for unit tests. The screen is the reference
// resolution at scale 1 unless a test sets another size.

#include "engine/app/Backend.h"

namespace engine {

class NullBackend final : public Backend {
public:
    NullBackend();
    void PollEvents(HostEvents& out) override;
    bool Render() override {
        ++framesRendered;
        return false;
    }
    bool Screenshot(const std::filesystem::path&) override { return false; }
    AudioOutput& Audio() override { return audio; }
    RumbleOutput& Rumble() override { return rumble; }
    bool ShapesComplexScripts() const override { return shapesComplexScripts; }

    /// Host events to report at the next poll (tests set them).
    HostEvents next;
    NullAudioOutput audio;
    NullRumbleOutput rumble;
    int framesRendered = 0;
    /// What the backend tells about text shaping (tests choose; it draws nothing).
    bool shapesComplexScripts = true;
};

}  // namespace engine
