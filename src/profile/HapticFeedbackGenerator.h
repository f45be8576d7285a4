#pragma once
// Haptic pulses by kind, sent to the platform's vibrator as a timing pattern
// (with amplitudes where the system takes them). Every pattern is made of
// three base pulses: light 20 ms at 40, medium 40 ms at 120, heavy 80 ms at
// 255. The vibration switch is the caller's (UIFeedback) to check.

#include <string_view>
#include <vector>

#include "engine/reflect/EnumNames.h"

enum class FeedbackType {
    LightImpact = 0,
    MediumImpact = 1,
    HeavyImpact = 2,
    Selection = 3,
    Success = 4,
    Warning = 5,
    Failure = 6
};

struct HapticPattern {
    /// Milliseconds, alternating pause and pulse, starting with a pause.
    std::vector<long> timings;
    /// 0..255 per step, 0 for pauses.
    std::vector<int> amplitudes;
};

class HapticFeedbackGenerator {
public:
    /// Waveforms with amplitudes exist from this system level on.
    static constexpr int kAmplitudeApiLevel = 26;

    static void Haptic(FeedbackType kind, bool fallbackToVibration = true);
    /// Reads the system level once; Haptic initialises on first use when nobody did.
    static void InitHapticFeedbackGenerator();
    static void ReleaseHapticFeedbackGenerator();
    static bool HapticsSupported() { return true; }

    static HapticPattern PatternOf(FeedbackType kind);
    /// The three characters after the first "-" of a system description ("API-33" -> 33);
    /// -1 when there are none or they are not a number.
    static int ParseApiLevel(std::string_view operatingSystem);
    /// -1 on systems without a level (the desktop): amplitudes are always sent there.
    static int ApiLevel();
    static bool IsInitialised();
};

ENGINE_ENUM_NAMES(FeedbackType, {FeedbackType::LightImpact, "LightImpact"},
                  {FeedbackType::MediumImpact, "MediumImpact"},
                  {FeedbackType::HeavyImpact, "HeavyImpact"},
                  {FeedbackType::Selection, "Selection"}, {FeedbackType::Success, "Success"},
                  {FeedbackType::Warning, "Warning"}, {FeedbackType::Failure, "Failure"});
