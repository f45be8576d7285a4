#pragma once
// How the game reaches the device's vibrator: a timing pattern (milliseconds
// alternating pause and pulse, starting with a pause) with an amplitude per
// step (0..255, 0 for pauses). The desktop output rumbles a connected game
// controller through the engine's host; a phone port installs its vibrator
// with Install. Without an output installed the desktop one is used.

#include <memory>
#include <string>
#include <vector>

namespace platform {

class HapticOutput {
public:
    virtual ~HapticOutput() = default;
    /// The system's description, e.g. "Android OS 13 / API-33 (...)"; empty when it has none.
    virtual std::string OperatingSystem() const = 0;
    /// Plays once, without repeating. Empty amplitudes: a plain timing pattern.
    virtual void Vibrate(const std::vector<long>& timings, const std::vector<int>& amplitudes) = 0;
    virtual void Cancel() = 0;

    /// The installed output (the desktop one unless a port installed another).
    static HapticOutput& Current();
    /// Replaces the output; null goes back to the desktop one.
    static void Install(std::unique_ptr<HapticOutput> output);
};

/// Desktop: the engine host's rumble (a connected game controller), else nothing.
class ControllerHapticOutput final : public HapticOutput {
public:
    std::string OperatingSystem() const override { return {}; }
    void Vibrate(const std::vector<long>& timings, const std::vector<int>& amplitudes) override;
    void Cancel() override;
};

}  // namespace platform
