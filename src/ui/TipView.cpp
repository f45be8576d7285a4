/*
 * Shows one reusable bubble for plain and tagged tips. Both show calls place it first, then either
 * fill the label and start the hide timer or, for a tag without a loaded language, hide the bubble
 * and leave waiting_ set until the language event finishes the job. The component must be enabled
 * before a show call, since OnEnable subscribes to that event and OnDisable drops a waiting tip.
 */
#include "ui/TipView.h"

#include "core/UIExtentions.h"
#include "engine/scene/Node.h"
#include "localization/orvane/LocalizedText.h"

namespace {

constexpr const char* kHideTip = "HideTip";
using Orvane::Localization::LocalizationManager;
using Orvane::Localization::LocalizedText;

}  // namespace

void TipView::Reflect(engine::FieldVisitor& v) {
    v.Field("tipBubble", tipBubble);
    v.Field("tipText", tipText);
}

void TipView::OnEnable() {
    initialized_ = LocalizationManager::OnLocalizationInitializedEvent.Subscribe(
        [this](const LocalizationManager::LanguagePtr&, bool) {
            if (waiting_) ShowWaitingTip();
        });
}

void TipView::OnDisable() {
    initialized_.Reset();
    waiting_ = false;
}

void TipView::Place(engine::Vector2 tipPosition, engine::Vector2 anchor) {
    // The previous tip's timer would otherwise hide this one early.
    CancelInvoke(kHideTip);
    if (engine::Node* bubble = tipBubble.Get()) {
        bubble->transform.SetAnchors(anchor, anchor);
        // With the pivot equal to the anchor, (0.5, 0) and position (0, 6) put the bubble's bottom
        // centre 6 units above the panel's.
        bubble->transform.SetPivot(anchor);
        bubble->transform.SetAnchoredPosition(tipPosition);
        bubble->SetActive(true);
    }
}

void TipView::StartHideTimer(std::optional<float> duration) {
    if (duration) Invoke(kHideTip, *duration, [this] { HideTip(); });
}

void TipView::ShowTipAtPosition(engine::Vector2 tipPosition, engine::Vector2 anchor,
                                const std::string& text, std::optional<float> duration) {
    Place(tipPosition, anchor);
    waiting_ = false;
    if (engine::Text* label = tipText.Get()) {
        // A plain text is not a tag's: a change of language must not replace it.
        if (auto* localized = label->GetComponent<LocalizedText>()) localized->SetEnabled(false);
        label->text = text;
    }
    StartHideTimer(duration);
}

void TipView::ShowTipWithTagAtPosition(engine::Vector2 tipPosition, engine::Vector2 anchor,
                                       const std::string& tag, std::optional<float> duration) {
    Place(tipPosition, anchor);
    engine::Text* label = tipText.Get();
    if (auto* localized = label ? label->GetComponent<LocalizedText>() : nullptr)
        localized->SetTxtTag(tag);
    const LocalizationManager* manager = LocalizationManager::ExistingInstance();
    if (manager && !manager->hasLanguageChanged) {
        waiting_ = true;
        // Kept unstarted, so time spent waiting does not shorten the tip.
        waitingDuration_ = duration;
        if (engine::Node* bubble = tipBubble.Get()) bubble->SetActive(false);
        return;
    }
    waiting_ = false;
    // With no language manager at all no language will come: the tag is all there is.
    if (label) label->text = manager ? manager->GetTextWithTag(tag).value_or("") : tag;
    StartHideTimer(duration);
}

void TipView::ShowWaitingTip() {
    waiting_ = false;
    if (engine::Text* label = tipText.Get()) {
        if (auto* localized = label->GetComponent<LocalizedText>()) localized->Localize();
    }
    if (engine::Node* bubble = tipBubble.Get()) bubble->SetActive(true);
    StartHideTimer(waitingDuration_);
}

void TipView::HideTip() {
    CancelInvoke(kHideTip);
    waiting_ = false;
    // Hides the whole panel, not just the bubble; the check makes a repeated call harmless.
    if (GetNode()->ActiveSelf()) UIExtentions::Deactivate(GetNode());
}
