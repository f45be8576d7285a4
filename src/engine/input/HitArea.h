#pragma once
// A rectangular hit area on a node: what pointer events and point probes
// find. The rectangle is the node's own rectangle, or `size` centred on the
// pivot plus `offset` when a size is set. Only enabled hit areas on active
// nodes count, and none under a CanvasGroup that blocks no raycasts.

#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {

class HitArea : public Component {
public:
    /// Bit index of the area's layer; probes select layers with a mask.
    int layer = 0;
    Vector2 size{0, 0};
    Vector2 offset{0, 0};

    void Reflect(FieldVisitor& v) override {
        v.Field("layer", layer);
        v.Field("size", size);
        v.Field("offset", offset);
    }

    /// The area's rectangle in its node's local space.
    Rect LocalRect() const;
    bool ContainsWorldPoint(Vector2 world) const;
    /// Whether a probe may find it now (enabled, active, not blocked).
    bool IsProbeable() const;

    /// The topmost probeable area whose rectangle contains the world point,
    /// among layers in `layerMask`; null when none.
    static HitArea* Probe(Vector2 worldPoint, unsigned layerMask = ~0u);
    /// Every probeable area containing the point, topmost first.
    static std::vector<HitArea*> ProbeAll(Vector2 worldPoint, unsigned layerMask = ~0u);

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
