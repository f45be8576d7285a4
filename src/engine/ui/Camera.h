#pragma once
// Mapping between screen pixels and world units. The canvas is laid out in
// reference units (1080 x 1920 by default) and scaled to fit the screen with
// letterboxing; one world unit is `pixelsPerUnit` reference units, centred on
// the screen, y up. Every canvas shares this mapping.

#include "engine/core/Math.h"

namespace engine {

struct Camera {
    static inline Vector2 referenceResolution{1080, 1920};
    static inline float pixelsPerUnit = 100.0f;

    /// Screen pixels per reference unit (the letterbox scale).
    static float CanvasScale();
    /// Top-left of the letterboxed canvas on screen, pixels.
    static Vector2 CanvasOffset();

    static Vector2 ScreenToCanvasPoint(Vector2 screen);
    static Vector2 CanvasToScreenPoint(Vector2 canvas);
    static Vector2 ScreenToWorldPoint(Vector2 screen) {
        return ScreenToCanvasPoint(screen) / pixelsPerUnit;
    }
    static Vector2 WorldToScreenPoint(Vector2 world) {
        return CanvasToScreenPoint(world * pixelsPerUnit);
    }
    /// Reference units measured from the canvas's top-left corner, y down (the
    /// coordinates of scripted input) to screen pixels, and back.
    static Vector2 ReferenceToScreenPoint(Vector2 reference);
    static Vector2 ScreenToReferencePoint(Vector2 screen);
};

}  // namespace engine
