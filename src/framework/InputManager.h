#pragma once
// The input gate: while closed, the event dispatcher is disabled and no
// control receives touches. Every button handler passes it (canInput with
// 0.25 s) before acting, so a second press within a quarter second is ignored.

#include "engine/input/EventSystem.h"
#include "framework/Singleton.h"

class InputManager : public StandardModule::Singleton<InputManager> {
public:
    static inline bool isTouchAvailable = true;
    engine::Handle<engine::EventSystem> eventSystem;

    void Reflect(engine::FieldVisitor& v) override { v.Field("eventSystem", eventSystem); }

    /// Whether input is open; when it is and `disableOnAvailable` is set, also
    /// closes it and reopens it after `delay` seconds, as DisableTouchForDelay.
    bool canInput(float delay, bool disableOnAvailable);
    void DisableTouch();
    void EnableTouch();
    /// Closes input, cancels a pending reopening and reopens after `delay`
    /// seconds. The last call wins.
    void DisableTouchForDelay(float delay);

protected:
    void Awake() override;

private:
    // Real time: a paused game (time scale 0) must not keep input closed for ever.
    engine::Routine EnableTouchAfterDelay(float delay);
    engine::RoutineHandle reopening_;
};
