/*
 * Subtracts held spans from scaled frame time: Now freezes when the first reason holds, and
 * releasing the last one adds the span to heldFor_.
 */
#include "engine/time/TimeLine.h"

#include "engine/time/Time.h"

namespace engine {

double TimeLine::Now() const {
    return (IsHeld() ? heldSince_ : Time::time) - heldFor_;
}

void TimeLine::Hold(unsigned reason) {
    if (reason == 0) return;
    if (!IsHeld()) heldSince_ = Time::time;
    reasons_ |= reason;
}

void TimeLine::Release(unsigned reason) {
    if (!IsHeldFor(reason)) return;
    reasons_ &= ~reason;
    if (!IsHeld()) heldFor_ += Time::time - heldSince_;
}

}  // namespace engine
