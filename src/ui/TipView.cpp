/*
 * Places the tip bubble and its text, and hides it through one named delayed call, which showing
 * and hiding both cancel before doing anything else.
 */
#include "ui/TipView.h"

#include "core/UIExtentions.h"
#include "engine/scene/Node.h"

namespace {

constexpr const char* kHideTip = "HideTip";

}  // namespace

void TipView::Reflect(engine::FieldVisitor& v) {
    v.Field("tipBubble", tipBubble);
    v.Field("tipText", tipText);
}

void TipView::ShowTipAtPosition(engine::Vector2 tipPosition, engine::Vector2 anchor,
                                const std::string& text, std::optional<float> duration) {
    // A new tip replaces the old countdown: otherwise a 6-second tip replaced after 5 seconds
    // would take its successor down one second later.
    CancelInvoke(kHideTip);
    if (engine::Node* bubble = tipBubble.Get()) {
        bubble->transform.SetAnchors(anchor, anchor);
        bubble->transform.SetPivot(anchor);
        bubble->transform.SetAnchoredPosition(tipPosition);
    }
    if (engine::Text* label = tipText.Get()) label->text = text;
    if (duration) Invoke(kHideTip, *duration, [this] { HideTip(); });
}

void TipView::HideTip() {
    CancelInvoke(kHideTip);
    if (GetNode()->ActiveSelf()) UIExtentions::Deactivate(GetNode());
}
