/*
 * Keeps a registry of the enabled hit areas and searches it for those that contain a world point.
 * OnEnable and OnDisable maintain the registry, and both probes filter it by layer, rectangle and
 * IsProbeable, then rank the hits by drawing order.
 */
#include "engine/input/HitArea.h"

#include <algorithm>

#include "engine/scene/HierarchyOrder.h"
#include "engine/scene/Node.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {
namespace {

// Enabled hit areas on active nodes; entries of destroyed areas read null.
std::vector<Handle<HitArea>>& Registry() {
    static std::vector<Handle<HitArea>> areas;
    return areas;
}

}  // namespace

Rect HitArea::LocalRect() const {
    // One positive side is enough to replace the node's own rectangle. Size (100, 40) with offset
    // (10, 0) gives x -40, y -20, width 100 and height 40.
    if (size.x > 0 || size.y > 0)
        return {offset.x - size.x / 2, offset.y - size.y / 2, size.x, size.y};
    Rect r = GetTransform().GetRect();
    r.x += offset.x;
    r.y += offset.y;
    return r;
}

bool HitArea::ContainsWorldPoint(Vector2 world) const {
    return LocalRect().Contains(GetTransform().InverseTransformPoint(world));
}

bool HitArea::IsProbeable() const {
    return IsActiveAndEnabled() && !IsPendingDestroy() && !GetNode()->IsPendingDestroy() &&
           CanvasGroup::BlocksRaycasts(GetNode());
}

void HitArea::OnEnable() {
    Registry().push_back(Handle<HitArea>(this));
}

void HitArea::OnDisable() {
    auto& r = Registry();
    // Entries of destroyed areas are swept out on the same pass.
    std::erase_if(r, [this](const Handle<HitArea>& h) { return !h || h.Get() == this; });
}

std::vector<HitArea*> HitArea::ProbeAll(Vector2 worldPoint, unsigned layerMask) {
    std::vector<HitArea*> hits;
    for (auto& h : Registry()) {
        HitArea* a = h.Get();
        // The range check comes before the shift, which is undefined for a negative count or one
        // of 32 and more. A mask of 5 selects layers 0 and 2.
        if (!a || a->layer < 0 || a->layer > 31 || !(layerMask & (1u << a->layer))) continue;
        if (!a->ContainsWorldPoint(worldPoint) || !a->IsProbeable()) continue;
        hits.push_back(a);
    }
    std::sort(hits.begin(), hits.end(),
              [](HitArea* x, HitArea* y) { return DrawnAfter(x->GetNode(), y->GetNode()); });
    return hits;
}

HitArea* HitArea::Probe(Vector2 worldPoint, unsigned layerMask) {
    HitArea* best = nullptr;
    for (auto& h : Registry()) {
        HitArea* a = h.Get();
        if (!a || a->layer < 0 || a->layer > 31 || !(layerMask & (1u << a->layer))) continue;
        if (!a->ContainsWorldPoint(worldPoint) || !a->IsProbeable()) continue;
        if (!best || DrawnAfter(a->GetNode(), best->GetNode())) best = a;
    }
    return best;
}

}  // namespace engine
