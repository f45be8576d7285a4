#include "engine/ui/Canvas.h"

#include "engine/ui/Camera.h"

namespace engine {

void Canvas::Fit() {
    if (GetNode()->Parent()) return;  // a nested canvas is laid out by its parent
    RectTransform& t = GetTransform();
    t.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    t.SetPivot({0.5f, 0.5f});
    t.SetSizeDelta(Camera::referenceResolution);
    t.SetAnchoredPosition({0, 0});
    t.SetLocalRotation(0);
    t.SetLocalScale(1.0f / Camera::pixelsPerUnit);
}

}  // namespace engine
