/*
 * Records each child's left-to-right layout once in Awake, then lays the row out from that record
 * whenever the language is set or changes, or the row is enabled.
 */
#include "ui/RightToLeftRow.h"

#include <algorithm>
#include <array>

#include "engine/scene/Node.h"

namespace {

using Orvane::Localization::LocalizationManager;

}  // namespace

// The match is exact and upper case: "AR" is found, "ar" is not.
bool RightToLeftRow::IsRightToLeftLanguage(std::string_view languageCode) {
    constexpr std::array<std::string_view, 4> kCodes{"AR", "HE", "FA", "UR"};
    return std::find(kCodes.begin(), kCodes.end(), languageCode) != kCodes.end();
}

// Runs before OnEnable first mirrors the row, so the scene's own layout is kept. Children added
// later are not recorded and stay put.
void RightToLeftRow::Awake() {
    const auto keep = [this](engine::Node* child) {
        const engine::RectTransform& r = child->transform;
        leftToRight_.push_back(
            {child, r.AnchorMin(), r.AnchorMax(), r.Pivot(), r.AnchoredPosition()});
    };
    if (rowChildren.empty()) {
        for (const auto& child : GetNode()->Children()) keep(child.get());
    }
    for (const auto& child : rowChildren)
        if (engine::Node* n = child.Get()) keep(n);
}

void RightToLeftRow::OnEnable() {
    // A language chosen at start-up (stored or given) is applied without a change event.
    initialized_ = LocalizationManager::OnLocalizationInitializedEvent.Subscribe(
        [this](const LocalizationManager::LanguagePtr&, bool) { Apply(); });
    changed_ = LocalizationManager::OnLanguageChangedEvent.Subscribe(
        [this](const LocalizationManager::LanguagePtr&) { Apply(); });
    Apply();
}

void RightToLeftRow::OnDisable() {
    initialized_.Reset();
    changed_.Reset();
}

void RightToLeftRow::Apply() {
    LocalizationManager* manager = LocalizationManager::ExistingInstance();
    const auto language = manager ? manager->currentLanaguage : nullptr;
    // No manager or no language yet means left to right.
    Mirror(language && IsRightToLeftLanguage(language->languageCode));
}

void RightToLeftRow::Mirror(bool mirrored) {
    mirrored_ = mirrored;
    // Works from the record and not from the current values, so mirroring twice does not flip
    // back.
    for (const Layout& l : leftToRight_) {
        engine::Node* child = l.child.Get();
        if (!child) continue;
        engine::RectTransform& r = child->transform;
        if (!mirrored) {
            r.SetAnchors(l.anchorMin, l.anchorMax);
            r.SetPivot(l.pivot);
            r.SetAnchoredPosition(l.position);
            continue;
        }
        // Min and max trade places to keep min at or below max: anchors 0 to 0.3 become 0.7 to 1,
        // pivot 0 becomes 1 and position 20 becomes -20. The y values stay.
        r.SetAnchors({1 - l.anchorMax.x, l.anchorMin.y}, {1 - l.anchorMin.x, l.anchorMax.y});
        r.SetPivot({1 - l.pivot.x, l.pivot.y});
        r.SetAnchoredPosition({-l.position.x, l.position.y});
    }
}
