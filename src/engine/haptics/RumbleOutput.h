#pragma once
// Where haptic pulses go on a host: a sequence of steps, each a duration and a
// strength (0 = a pause). A host with a rumbling device (a game controller)
// plays them; one without plays nothing. The null output only records what was
// asked (tests read the record).

#include <cstddef>
#include <vector>

namespace engine {

struct RumbleStep {
    int milliseconds = 0;
    /// 0..1; 0 is a pause.
    float strength = 0;
    bool operator==(const RumbleStep&) const = default;
};

class RumbleOutput {
public:
    virtual ~RumbleOutput() = default;
    /// A device that can rumble is connected now.
    virtual bool HasDevice() = 0;
    /// Starts the steps at once, replacing a pattern still playing.
    virtual void Play(const std::vector<RumbleStep>& steps) = 0;
};

class NullRumbleOutput final : public RumbleOutput {
public:
    std::vector<std::vector<RumbleStep>> played;
    static constexpr std::size_t kKept = 1024;

    bool HasDevice() override { return true; }
    void Play(const std::vector<RumbleStep>& steps) override {
        if (played.size() >= kKept) played.erase(played.begin(), played.begin() + kKept / 2);
        played.push_back(steps);
    }
};

}  // namespace engine
