/*
 * Shows and hides panels and reports the change by panel name through two events. Opening puts the
 * panel in front and fades it in if it has a CanvasGroup, while hiding takes effect at once. Null
 * nodes are ignored.
 */
#include "core/UIExtentions.h"

#include "engine/scene/Find.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"

void UIExtentions::Activate(engine::Node* panel, bool addToStack) {
    if (!panel) return;
    panel->SetActive(true);
    panel->SetAsLastSibling();
    if (auto* group = panel->GetComponent<engine::CanvasGroup>()) {
        engine::Tweens::Kill(group);
        group->alpha = 0.0f;
        engine::Tweens::Fade(group, 1.0f, kOpenDuration);
    }
    if (addToStack) OnPushedEvent.Raise(panel->name);
}

void UIExtentions::Deactivate(engine::Node* panel) {
    if (!panel) return;
    if (auto* group = panel->GetComponent<engine::CanvasGroup>()) engine::Tweens::Kill(group);
    panel->SetActive(false);
    OnHiddenEvent.Raise(panel->name);
}

void UIExtentions::ClearAllChild(engine::Node* node) {
    if (!node) return;
    // Walks backwards so that the remaining indices stay valid even if a child leaves the list
    // when destroyed.
    for (int i = node->ChildCount() - 1; i >= 0; --i) engine::Destroy(node->GetChild(i));
}
