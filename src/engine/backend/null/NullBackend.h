#pragma once
// No window, no sound: for unit tests. The screen is the reference
// resolution at scale 1 unless a test sets another size.

#include <vector>

#include "engine/app/Backend.h"

namespace engine {

class NullBackend final : public Backend {
public:
    NullBackend();
    void PollEvents(HostEvents& out) override;
    bool Render() override {
        ++framesRendered;
        return drawsFrames;
    }
    bool Screenshot(const std::filesystem::path&) override { return false; }
    AudioOutput& Audio() override { return audio; }
    RumbleOutput& Rumble() override { return rumble; }
    bool ShapesComplexScripts() const override { return shapesComplexScripts; }
    void WaitUntil(double seconds) override { waits.push_back(seconds); }

    /// Host events to report at the next poll (tests set them).
    HostEvents next;
    NullAudioOutput audio;
    NullRumbleOutput rumble;
    int framesRendered = 0;
    /// What Render() reports: whether the frame drew anything (tests choose).
    bool drawsFrames = false;
    /// The clock times the loop asked to wait until, in order.
    std::vector<double> waits;
    /// What the backend tells about text shaping (tests choose; it draws nothing).
    bool shapesComplexScripts = true;
};

}  // namespace engine
