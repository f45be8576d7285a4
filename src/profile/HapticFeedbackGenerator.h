#pragma once
// Haptic pulses by kind. Phones play them on the vibrator; a desktop has no
// vibrator, so here a pulse is only counted (tests and diagnostics read it).

#include <vector>

enum class FeedbackType {
    LightImpact = 0,
    MediumImpact = 1,
    HeavyImpact = 2,
    Selection = 3,
    Success = 4,
    Warning = 5,
    Failure = 6
};

class HapticFeedbackGenerator {
public:
    static void Haptic(FeedbackType kind, bool fallbackToVibration = true);
    static bool HapticsSupported() { return true; }
    /// Pulses requested since start-up, in order.
    static const std::vector<FeedbackType>& Requested();
    static void ClearRequested();
};
