#pragma once
// What the application needs from its host: window/input events, drawing,
// screenshots and sound. The SDL backend is the real one; the null backend
// has no window and no sound and is driven by tests.

#include <filesystem>

#include "engine/audio/AudioOutput.h"
#include "engine/haptics/RumbleOutput.h"

namespace engine {

/// Host events of one frame other than input (input goes to Input::Push).
struct HostEvents {
    bool quit = false;
    bool pauseChanged = false;
    bool paused = false;
    bool focusChanged = false;
    bool focused = true;
};

class Backend {
public:
    virtual ~Backend() = default;
    /// Pushes input events to Input and reports host events. Called once per frame.
    virtual void PollEvents(HostEvents& out) = 0;
    /// Draws the loaded scenes, called once per frame, last; false when the
    /// frame was not drawn (nothing on screen changed, or there is no screen).
    virtual bool Render() = 0;
    /// Writes the last rendered frame as PNG; false when there is nothing to write.
    virtual bool Screenshot(const std::filesystem::path& file) = 0;
    virtual AudioOutput& Audio() = 0;
    virtual RumbleOutput& Rumble() = 0;
    /// True when labels are shaped (Devanagari conjuncts, Arabic joining, vowel
    /// signs placed) by the text renderer, so text must reach it as written.
    virtual bool ShapesComplexScripts() const { return false; }
    /// Waits for the next frame on hosts with a real clock (frame pacing).
    virtual void WaitUntil(double /*seconds*/) {}
};

}  // namespace engine
