/*
 * Lays a panel out anew once, in Awake, if the safe area starts below the canvas's top edge.
 */
#include "ui/CanvasSafeAreaHandler.h"

#include "engine/scene/Node.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Screen.h"

void CanvasSafeAreaHandler::Reflect(engine::FieldVisitor& v) {
    v.Field("offsetMin", offsetMin);
    v.Field("offsetMax", offsetMax);
}

bool CanvasSafeAreaHandler::HasTopInset() {
    // Reference y grows downwards from the canvas top, so an inset hidden entirely by a letterbox
    // bar does not count.
    return engine::Camera::ScreenToReferencePoint({0, engine::Screen::safeArea.yMin()}).y > 0;
}

void CanvasSafeAreaHandler::Awake() {
    if (!HasTopInset()) return;
    engine::RectTransform& t = GetTransform();
    const engine::Vector2 size = offsetMax - offsetMin;
    const engine::Vector2 pivot = t.Pivot();
    t.SetSizeDelta(size);
    // The anchored position places the pivot, not the corner: offsetMin.x = 10, width 100 and
    // pivot 0.5 give 60.
    t.SetAnchoredPosition({offsetMin.x + size.x * pivot.x, offsetMin.y + size.y * pivot.y});
}
