#include "services/FrameRateController.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>
#include <numeric>

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/reflect/FieldVisitor.h"
#include "engine/time/Time.h"
#include "platform/PowerSaving.h"

namespace StandardModules::Scripts {
namespace {

FrameRateController*& Active() {
    static FrameRateController* active = nullptr;
    return active;
}

float Now() {
    return static_cast<float>(engine::Time::realtimeSinceStartup());
}

}  // namespace

engine::Event<>& FrameRateController::onPowersaveThresholdReached() {
    static engine::Event<> event;
    return event;
}

FrameRateController* FrameRateController::Instance() {
    return Active();
}

void FrameRateController::Reflect(engine::FieldVisitor& v) {
    v.Field("powersaveFpsCap", powersaveFpsCap);
    v.Field("forcePowerSave", forcePowerSave);
    v.Field("inputCatchAll", inputCatchAll);
    v.Field("allowAutoSave", allowAutoSave);
    v.Field("autoSaveThreshold", autoSaveThreshold);
    v.Field("countBeforeActivation", countBeforeActivation);
    v.Field("countResetCooldown", countResetCooldown);
    v.Field("allowSleepMode", allowSleepMode);
    v.Field("secondsUntilSleep", secondsUntilSleep);
    v.Field("sleepFpsCap", sleepFpsCap);
    // The state, for dumps.
    v.Field("_powerSaveEnabled", _powerSaveEnabled);
    v.Field("systemPowerSaving", systemPowerSaving);
    v.Field("timesBelowTargetFramerate", timesBelowTargetFramerate);
}

void FrameRateController::Awake() {
    if (Active() && Active() != this) {
        SetEnabled(false);
        return;
    }
    Active() = this;
    if (sleepFpsCap < 30) {
        engine::Log::Warning(
            "Sleep FPS Cap was set below 30! Google punishes us for going below 30 on Android, "
            "so I'm setting it to 30.");
        sleepFpsCap = 30;
    }
    timeUntilThresholdReset = countResetCooldown;
    _powerSaveEnabled = forcePowerSave;
    lastTrackedAction = Now();
}

void FrameRateController::OnDestroy() {
    if (Active() == this) Active() = nullptr;
}

bool FrameRateController::PlayerActive() const {
    // Keys and controller buttons are this desktop's touches.
    return engine::Input::touchCount() > 0 || engine::Input::AnyKeyOrButtonDown();
}

void FrameRateController::Update() {
    if (Active() != this) return;
    if (inputCatchAll && PlayerActive()) TrackedAction(0);
    systemPowerSaving = platform::PowerSaving::Current().IsPowerSaving();
    frameTimes[static_cast<std::size_t>(frameIndex_)] = engine::Time::unscaledDeltaTime;
    frameIndex_ = (frameIndex_ + 1) % AVERAGE_FRAMES;
    ++frameCounter;
    const float sum = std::accumulate(frameTimes.begin(), frameTimes.end(), 0.0f);
    const int target = GetCurrentFpsTarget();
    if (target != engine::Application::targetFrameRate) {
        engine::Log::Info(fmt::format("[FrameRateController] Setting framerate to {0}.", target));
        engine::Application::targetFrameRate = target;
    }
    if (frameCounter >= AVERAGE_FRAMES) {
        frameCounter = 0;
        Measure(sum);
    }
}

void FrameRateController::Measure(float sum) {
    const float mean = sum / AVERAGE_FRAMES;
    std::rotate(last60frameTimes.begin(), last60frameTimes.begin() + 1, last60frameTimes.end());
    last60frameTimes.back() = mean;
    // Sleeping and forced temporary targets are slow on purpose: they do not count.
    const int cap = PowerSaving() ? powersaveFpsCap : 60;
    if (engine::Application::targetFrameRate < cap) return;
    timeUntilThresholdReset -= sum;
    if (allowAutoSave && 1.0f / mean < static_cast<float>(autoSaveThreshold)) {
        if (++timesBelowTargetFramerate == countBeforeActivation) {
            onPowersaveThresholdReached().Raise();
            _powerSaveEnabled = true;
        }
        timeUntilThresholdReset = countResetCooldown;
    }
    if (timeUntilThresholdReset <= 0) timesBelowTargetFramerate = 0;
}

int FrameRateController::GetCurrentFpsTarget() const {
    if (forceTempPowersave) return tempPowersaveFps;
    if (allowSleepMode && Now() - lastTrackedAction >= static_cast<float>(secondsUntilSleep))
        return sleepFpsCap;
    return PowerSaving() ? powersaveFpsCap : 60;
}

float FrameRateController::CurrentFrameRate() {
    const FrameRateController* c = Active();
    if (!c) return std::numeric_limits<float>::quiet_NaN();
    const auto& m = c->last60frameTimes;
    const auto first = std::find_if(m.begin(), m.end(), [](float f) { return f != 0; });
    const float s = std::accumulate(first, m.end(), 0.0f);
    const auto n = static_cast<float>(std::distance(first, m.end()));
    if (n == 0) return std::numeric_limits<float>::quiet_NaN();
    return n / s;
}

bool FrameRateController::PowerSavingEnabled() {
    return Active() && Active()->PowerSaving();
}

void FrameRateController::TrackedAction(int bonusDelay) {
    if (FrameRateController* c = Active())
        c->lastTrackedAction =
            std::max(c->lastTrackedAction, Now() + static_cast<float>(bonusDelay));
}

void FrameRateController::SetTempPowersave(bool enabled, int frameRate) {
    FrameRateController* c = Active();
    if (!c) {
        engine::Log::Info(
            fmt::format("TempPowerSave set to {0} with frame rate {1}, but no instance found",
                        enabled, frameRate));
        return;
    }
    engine::Log::Info(
        fmt::format("TempPowerSave set to {0} with frame rate {1}", enabled, frameRate));
    c->forceTempPowersave = enabled;
    c->tempPowersaveFps = frameRate;
}

}  // namespace StandardModules::Scripts
