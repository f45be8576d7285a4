#pragma once
// Frame time as the game reads it. The values are set by the application at
// the start of every frame from its injected clock; game and engine logic
// read time only from here, never from the system clock.

#include <cstdint>

namespace engine {

class Clock;

struct Time {
    /// Scaled seconds of the last frame (unscaled delta clamped to maximumDeltaTime, times
    /// timeScale).
    static inline float deltaTime = 0;
    static inline float unscaledDeltaTime = 0;
    /// Scaled seconds since start-up.
    static inline double time = 0;
    static inline double unscaledTime = 0;
    static inline float timeScale = 1;
    /// Longest frame that scaled time will count, so a stall does not jump the game.
    static inline float maximumDeltaTime = 1.0f / 3.0f;
    /// Frames begun since start-up; the first frame is 1.
    static inline std::int64_t frameCount = 0;

    /// Seconds since start-up, read from the clock now (not frozen per frame).
    static double realtimeSinceStartup();

    /// Used by the application only.
    static void Reset(Clock* clock);
    static void BeginFrame(double now);

private:
    static inline Clock* clock_ = nullptr;
    static inline double lastNow_ = 0;
};

}  // namespace engine
