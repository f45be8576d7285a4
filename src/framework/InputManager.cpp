/*
 * Gates touch input by switching a static flag and the event system together; a timed closing
 * leaves one coroutine to reopen both.
 */
#include "framework/InputManager.h"

#include "engine/scene/Find.h"

void InputManager::Awake() {
    isTouchAvailable = true;
    if (!eventSystem) eventSystem = engine::FindObjectOfType<engine::EventSystem>(true);
}

bool InputManager::canInput(float delay, bool disableOnAvailable) {
    if (!isTouchAvailable) return false;
    if (disableOnAvailable) DisableTouchForDelay(delay);
    return true;
}

void InputManager::DisableTouch() {
    isTouchAvailable = false;
    if (engine::EventSystem* es = eventSystem.Get()) es->SetEnabled(false);
}

void InputManager::EnableTouch() {
    isTouchAvailable = true;
    if (engine::EventSystem* es = eventSystem.Get()) es->SetEnabled(true);
}

void InputManager::DisableTouchForDelay(float delay) {
    DisableTouch();
    // Without this, the earlier timer would reopen input too soon: closing for 1 s at 0 s and
    // again at 0.5 s must reopen at 1.5 s.
    StopCoroutine(reopening_);
    reopening_ = StartCoroutine(EnableTouchAfterDelay(delay));
}

engine::Routine InputManager::EnableTouchAfterDelay(float delay) {
    co_await engine::WaitForSecondsRealtime{delay};
    EnableTouch();
}
