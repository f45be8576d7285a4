/*
 * Combines group settings from a node up to its root, counting the node's own groups and skipping
 * disabled ones.
 */
#include "engine/ui/CanvasGroup.h"

namespace engine {

float CanvasGroup::AlphaOf(const Node* node) {
    float a = 1.0f;
    for (const Node* n = node; n; n = n->Parent()) {
        for (auto* g : n->GetComponents<CanvasGroup>()) {
            // Nested groups multiply: 0.5 inside 0.5 gives 0.25.
            if (g->Enabled()) a *= g->alpha;
        }
    }
    return a;
}

bool CanvasGroup::BlocksRaycasts(const Node* node) {
    for (const Node* n = node; n; n = n->Parent()) {
        for (auto* g : n->GetComponents<CanvasGroup>()) {
            // One enabled ancestor that refuses settles it; a group further down cannot override
            // that.
            if (g->Enabled() && !g->blocksRaycasts) return false;
        }
    }
    return true;
}

bool CanvasGroup::Interactable(const Node* node) {
    for (const Node* n = node; n; n = n->Parent()) {
        for (auto* g : n->GetComponents<CanvasGroup>()) {
            if (g->Enabled() && !g->interactable) return false;
        }
    }
    return true;
}

}  // namespace engine
