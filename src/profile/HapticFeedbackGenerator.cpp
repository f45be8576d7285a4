/*
 * Turns a feedback kind into a list of pauses and pulses and hands it to the platform's output.
 * Haptic drives the path: it initialises the state when needed, builds the pattern, then trims or
 * drops it according to the system level. That level is parsed once and kept in a single static
 * State until a release resets it.
 */
#include "profile/HapticFeedbackGenerator.h"

#include <charconv>

#include "platform/HapticOutput.h"

namespace {

struct Pulse {
    long ms;
    int amplitude;
};
constexpr Pulse kLight{20, 40};
constexpr Pulse kMedium{40, 120};
constexpr Pulse kHeavy{80, 255};
constexpr long kGap = 20;

/// A pattern that starts at once and leaves `kGap` between its pulses.
HapticPattern Of(std::initializer_list<Pulse> pulses) {
    HapticPattern p;
    // The first pause is 0, later ones are kGap. Success gives timings 0, 20, 20, 80 and
    // amplitudes 0, 40, 0, 255; both lists grow by two per pulse, so they stay equally long.
    long pause = 0;
    for (const Pulse& pulse : pulses) {
        p.timings.insert(p.timings.end(), {pause, pulse.ms});
        p.amplitudes.insert(p.amplitudes.end(), {0, pulse.amplitude});
        pause = kGap;
    }
    return p;
}

struct State {
    bool initialised = false;
    // Stays -1 until a level is read, and also when the system description holds none.
    int apiLevel = -1;
};
State& Generator() {
    static State state;
    return state;
}

}  // namespace

HapticPattern HapticFeedbackGenerator::PatternOf(FeedbackType kind) {
    switch (kind) {
        case FeedbackType::LightImpact:
        case FeedbackType::Selection:
            return Of({kLight});
        case FeedbackType::MediumImpact:
            return Of({kMedium});
        case FeedbackType::HeavyImpact:
            return Of({kHeavy});
        case FeedbackType::Success:
            return Of({kLight, kHeavy});
        case FeedbackType::Warning:
            return Of({kHeavy, kMedium});
        case FeedbackType::Failure:
            return Of({kMedium, kMedium, kHeavy, kLight});
    }
    // Reached only by a value outside the enum; the pattern is then empty.
    return {};
}

int HapticFeedbackGenerator::ParseApiLevel(std::string_view os) {
    const auto dash = os.find('-');
    if (dash == std::string_view::npos || os.size() < dash + 4) return -1;
    const std::string_view digits = os.substr(dash + 1, 3);
    int level = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), level);
    // "API-33 (...)": the third character is a blank, which ends the number.
    if (error != std::errc{} || end == digits.data()) return -1;
    return level;
}

void HapticFeedbackGenerator::InitHapticFeedbackGenerator() {
    State& s = Generator();
    if (s.initialised) return;
    s.apiLevel = ParseApiLevel(platform::HapticOutput::Current().OperatingSystem());
    // Set even when parsing gave -1, so a description without a level is not parsed again on each
    // pulse.
    s.initialised = true;
}

void HapticFeedbackGenerator::ReleaseHapticFeedbackGenerator() {
    State& s = Generator();
    // Without earlier use there is nothing to cancel, so the output is left alone. The reset below
    // makes the next Haptic read the level again.
    if (s.initialised) platform::HapticOutput::Current().Cancel();
    s = State{};
}

bool HapticFeedbackGenerator::IsInitialised() {
    return Generator().initialised;
}

int HapticFeedbackGenerator::ApiLevel() {
    return Generator().apiLevel;
}

void HapticFeedbackGenerator::Haptic(FeedbackType kind, bool fallbackToVibration) {
    InitHapticFeedbackGenerator();
    HapticPattern pattern = PatternOf(kind);
    const int level = ApiLevel();
    // Older systems take only the timings; a system without a level takes amplitudes.
    if (level >= 0 && level < kAmplitudeApiLevel) {
        // At level 25 the fallback sends timings only, and without it nothing is sent; level 26
        // and level -1 skip this block and send both lists.
        if (!fallbackToVibration) return;
        pattern.amplitudes.clear();
    }
    platform::HapticOutput::Current().Vibrate(pattern.timings, pattern.amplitudes);
}
