#pragma once
// Alpha and input switches for a whole subtree.

#include "engine/scene/Component.h"

namespace engine {

class CanvasGroup : public Component {
public:
    float alpha = 1.0f;
    /// Controls under the group react to input.
    bool interactable = true;
    /// Hit areas under the group can be found by probes.
    bool blocksRaycasts = true;

    void Reflect(FieldVisitor& v) override {
        v.Field("alpha", alpha);
        v.Field("interactable", interactable);
        v.Field("blocksRaycasts", blocksRaycasts);
    }

    /// Product of the group alphas from the node up to the root.
    static float AlphaOf(const Node* node);
    static bool BlocksRaycasts(const Node* node);
    static bool Interactable(const Node* node);
};

}  // namespace engine
