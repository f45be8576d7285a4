/*
 * Lends the one gem balance widget to the panel being shown. OnEnable lays it over the spot and
 * raises it a moment later; OnDisable puts it back. The static home_ and holder_ are shared by
 * every BalanceSpot, so the saved layout outlives a hand-over from panel to panel.
 */
#include "ui/BalanceSpot.h"

#include "engine/scene/Node.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"

namespace {

constexpr const char* kBringToFront = "BringBalanceToFront";

}  // namespace

void BalanceSpot::Reflect(engine::FieldVisitor& v) {
    v.Field("balanceButton", balanceButton);
    v.Field("spot", spot);
}

void BalanceSpot::OnEnable() {
    engine::Node* balance = balanceButton.Get();
    if (!balance || !spot) return;
    Place(*balance);
    Invoke(kBringToFront, 0.0f, [this] { BringToFront(); });
}

void BalanceSpot::OnDisable() {
    CancelInvoke(kBringToFront);
    engine::Node* balance = balanceButton.Get();
    if (!balance || holder_.Get() != this) return;
    holder_.Reset();
    // The widget leaves with the panel: fading out on its way home would show it crossing
    // the screen.
    if (auto* group = balance->GetComponent<engine::CanvasGroup>()) {
        // A fade still running would write alpha again after it is set to 0.
        engine::Tweens::Kill(group);
        group->alpha = 0.0f;
    }
    engine::RectTransform& t = balance->transform;
    t.SetAnchors(home_.anchorMin, home_.anchorMax);
    t.SetPivot(home_.pivot);
    t.SetSizeDelta(home_.size);
    t.SetAnchoredPosition(home_.position);
}

void BalanceSpot::Place(engine::Node& balance) {
    engine::RectTransform& t = balance.transform;
    // Only the first holder saves the layout: when panel B takes the widget from A, it already
    // lies on A's spot, and saving that would lose the real home.
    if (!holder_)
        home_ = {t.AnchorMin(), t.AnchorMax(), t.Pivot(), t.AnchoredPosition(), t.SizeDelta()};
    holder_ = this;
    const engine::Rect area = spot->transform.GetRect();
    t.CoverWorldBox(spot->transform.TransformPoint({area.xMin(), area.yMin()}),
                    spot->transform.TransformPoint({area.xMax(), area.yMax()}));
}

void BalanceSpot::BringToFront() {
    if (engine::Node* balance = balanceButton.Get(); balance && holder_.Get() == this)
        balance->SetAsLastSibling();
}
