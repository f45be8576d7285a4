/*
 * Advances the static frame times from successive clock readings, with Reset setting the baseline
 * for the first delta.
 */
#include "engine/time/Time.h"

#include <algorithm>

#include "engine/time/Clock.h"

namespace engine {

double Time::realtimeSinceStartup() {
    return clock_ ? clock_->Now() : 0.0;
}

void Time::Reset(Clock* clock) {
    clock_ = clock;
    deltaTime = unscaledDeltaTime = 0;
    time = unscaledTime = 0;
    timeScale = 1;
    frameCount = 0;
    lastNow_ = clock ? clock->Now() : 0.0;
}

void Time::BeginFrame(double now) {
    const double raw = std::max(0.0, now - lastNow_);
    lastNow_ = now;
    unscaledDeltaTime = static_cast<float>(raw);
    unscaledTime += raw;
    // Only scaled time is clamped: a 1 s stall with a 1/3 s limit and timeScale 0.5 adds 1/6 s to
    // time but 1 s to unscaledTime.
    const double scaled =
        std::min(raw, static_cast<double>(maximumDeltaTime)) * std::max(0.0f, timeScale);
    deltaTime = static_cast<float>(scaled);
    time += scaled;
    ++frameCount;
}

}  // namespace engine
