#pragma once
// Chooses the engine's target frame rate: 60 normally, lower while power
// saving (switched on from the start, after many slow measurements, or while
// the desktop's power service says it saves power) or while the player has
// been idle, back at once on input; and measures the achieved frame rate,
// which analytics records carry. One instance is active; later ones disable
// themselves.

#include <array>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace StandardModules::Scripts {

class FrameRateController : public engine::Component {
public:
    static constexpr int AVERAGE_FRAMES = 60;

    // Scene values.
    int powersaveFpsCap = 30;
    bool forcePowerSave = false;
    bool inputCatchAll = true;
    bool allowAutoSave = false;
    int autoSaveThreshold = 50;
    int countBeforeActivation = 15;
    float countResetCooldown = 25;
    bool allowSleepMode = false;
    int secondsUntilSleep = 5;
    int sleepFpsCap = 30;

    // Run-time state.
    std::array<float, AVERAGE_FRAMES> frameTimes{};
    std::array<float, AVERAGE_FRAMES> last60frameTimes{};
    int frameCounter = 0;
    int timesBelowTargetFramerate = 0;
    float timeUntilThresholdReset = 0;
    bool forceTempPowersave = false;
    int tempPowersaveFps = 15;
    float lastTrackedAction = 0;
    bool _powerSaveEnabled = false;
    /// The desktop's power service says it saves power (checked once a frame).
    bool systemPowerSaving = false;

    static engine::Event<>& onPowersaveThresholdReached();

    static FrameRateController* Instance();
    /// Frames per second over up to the last 3,600 frames; not a number before the first
    /// measurement or without a controller.
    static float CurrentFrameRate();
    static bool PowerSavingEnabled();
    /// Player activity now, or `bonusDelay` seconds later if that is later.
    static void TrackedAction(int bonusDelay);
    static void SetTempPowersave(bool enabled, int frameRate);

    int GetCurrentFpsTarget() const;
    bool PowerSaving() const { return _powerSaveEnabled || systemPowerSaving; }

    void Reflect(engine::FieldVisitor& v) override;

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    bool PlayerActive() const;
    void Measure(float sum);
    int frameIndex_ = 0;
};

}  // namespace StandardModules::Scripts
