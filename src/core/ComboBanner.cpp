/*
 * Shows a streak banner at a height the floating labels leave free, and takes it down again.
 * OnMove chooses between Show and Hide; Show sets the texts, activates the node, picks a height
 * and starts the pop on the node and the fades on the canvas group. The last fade deactivates the
 * node, and Showing reads that active state. Heights are compared as vertical spans in the
 * parent's space, so a label counts only if it already has a path when OnMove runs.
 */
#include "core/ComboBanner.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <string>

#include "core/ScoreAnimator.h"
#include "engine/tween/Tweens.h"
#include "localization/orvane/LocalizationExtentions.h"

namespace {

using Orvane::Localization::LocalizationExtentions;

/// How far the pop swells past full size.
constexpr float kPopScale = 1.12f;
constexpr float kStartScale = 0.6f;

/// The big word grows with the streak.
struct Tier {
    int from;
    const char* tag;
    const char* builtIn;
};
// Highest threshold first, because TierOf takes the first match: a streak of 5 fails 6 and gets
// the entry for 4. The lowest entry must stay last, as it is also the fallback.
constexpr Tier kTiers[] = {{6, "txtComboUnstoppable", "Unstoppable!"},
                           {4, "txtComboAmazing", "Amazing!"},
                           {0, "txtComboGreat", "Great!"}};

const Tier& TierOf(int streak) {
    for (const Tier& tier : kTiers)
        if (streak >= tier.from) return tier;
    return kTiers[std::size(kTiers) - 1];
}

struct Span {
    float lo, hi;
    // Spans that only touch do not cross, so a banner exactly at a label's margin counts as free.
    bool Crosses(Span o) const { return lo < o.hi && o.lo < hi; }
};

/// The vertical extent of `r` (in the space of `from`) in the space of `to`.
Span SpanIn(const engine::Node* from, const engine::Node* to, const engine::Rect& r) {
    if (from == to || !from || !to) return {r.yMin(), r.yMax()};
    const float a =
        to->transform.InverseTransformPoint(from->transform.TransformPoint({0, r.yMin()})).y;
    const float b =
        to->transform.InverseTransformPoint(from->transform.TransformPoint({0, r.yMax()})).y;
    // A flipped axis between the two spaces swaps the ends, so they are sorted again.
    return {std::min(a, b), std::max(a, b)};
}

}  // namespace

void ComboBanner::Reflect(engine::FieldVisitor& v) {
    v.Field("txtTitle", txtTitle);
    v.Field("txtTitleShadow", txtTitleShadow);
    v.Field("txtCount", txtCount);
    v.Field("group", group);
    v.Field("floatingLabels", floatingLabels);
    v.Field("places", places);
    v.Field("margin", margin);
    v.Field("minStreak", minStreak);
    v.Field("popTime", popTime);
    v.Field("holdTime", holdTime);
    v.Field("fadeTime", fadeTime);
}

void ComboBanner::Awake() {
    if (!group) group = GetComponent<engine::CanvasGroup>();
}

std::string_view ComboBanner::TitleTag(int streak) {
    return TierOf(streak).tag;
}

bool ComboBanner::Showing() const {
    return GetNode()->ActiveInHierarchy();
}

void ComboBanner::OnMove(int streak) {
    // A streak of 0 never shows the banner, even with minStreak set to 0.
    if (streak >= std::max(minStreak, 1))
        Show(streak);
    else
        Hide();
}

void ComboBanner::Hide() {
    engine::Node* node = GetNode();
    engine::Tweens::Kill(node);
    if (engine::CanvasGroup* g = group.Get()) {
        engine::Tweens::Kill(g);
        g->alpha = 0;
    }
    node->SetActive(false);
}

void ComboBanner::Show(int streak) {
    const Tier& tier = TierOf(streak);
    const std::string title = LocalizationExtentions::TextOrBuiltIn(tier.tag, tier.builtIn);
    for (engine::Text* t : {txtTitle.Get(), txtTitleShadow.Get()})
        if (t) t->text = title;
    if (engine::Text* t = txtCount.Get())
        t->text = LocalizationExtentions::FormatWith(
            LocalizationExtentions::TextOrBuiltIn("txtComboInARow", "{0} clears in a row"),
            std::to_string(streak), std::string());

    engine::Node* node = GetNode();
    node->SetActive(true);
    PlaceClearOfLabels();
    engine::Tweens::Kill(node);
    node->transform.SetLocalScale(kStartScale);
    engine::Tweens::Scale(node, 1.0f, popTime).SetEase(engine::Ease::OutBack);
    engine::CanvasGroup* g = group.Get();
    // Without a group there is no fade-out to switch the node off, so the banner stays until Hide.
    if (!g) return;
    // Drops the delayed fade-out of an earlier banner, whose completion would otherwise switch
    // this one off midway.
    engine::Tweens::Kill(g);
    g->alpha = 0;
    engine::Tweens::Fade(g, 1.0f, popTime * 0.5f);
    engine::Handle<engine::Node> self(node);
    // The delay counts from now and so spans both pop and hold: with the default times the fade
    // starts at 1.15 s and the node goes off at 1.5 s.
    engine::Tweens::Fade(g, 0.0f, fadeTime).SetDelay(popTime + holdTime).OnComplete([self] {
        if (engine::Node* n = self.Get()) n->SetActive(false);
    });
}

void ComboBanner::PlaceClearOfLabels() {
    engine::RectTransform& t = GetNode()->transform;
    const engine::Node* space = GetNode()->Parent();
    std::vector<Span> taken;
    for (const auto& handle : floatingLabels) {
        const ScoreAnimator* label = handle.Get();
        const std::optional<engine::Rect> path = label ? label->Path() : std::nullopt;
        if (!path) continue;
        const Span s = SpanIn(label->GetNode()->Parent(), space, *path);
        taken.push_back({s.lo - margin, s.hi + margin});
    }
    // The banner's extent around its pivot at its largest, and where an anchored height puts it.
    const float height = t.Size().y * kPopScale;
    const float below = t.Pivot().y * height;
    const float above = height - below;
    // The label spans are in the parent's space while places holds anchored heights; this offset
    // converts between them and stays the same as the banner moves.
    const float toLocal = t.LocalPosition().y - t.AnchoredPosition().y;
    auto spanAt = [&](float y) { return Span{y + toLocal - below, y + toLocal + above}; };
    auto isFree = [&](float y) {
        return std::none_of(taken.begin(), taken.end(),
                            [&](Span s) { return s.Crosses(spanAt(y)); });
    };
    auto place = [&](float y) { t.SetAnchoredPosition({t.AnchoredPosition().x, y}); };

    const float preferred = places.empty() ? t.AnchoredPosition().y : places.front();
    for (float y : places) {
        if (isFree(y)) return place(y);
    }
    if (taken.empty()) return place(preferred);
    // Every place is crossed: right beside the labels, on a side that stays on screen.
    float lo = std::numeric_limits<float>::max(), hi = std::numeric_limits<float>::lowest();
    for (Span s : taken) {
        lo = std::min(lo, s.lo);
        hi = std::max(hi, s.hi);
    }
    const Span room =
        space ? Span{space->transform.GetRect().yMin(), space->transform.GetRect().yMax()}
              : Span{lo - height, hi + height};
    float best = preferred;
    float bestCost = std::numeric_limits<float>::max();
    // One candidate rests the banner on top of the highest span, the other hangs it below the
    // lowest. With hi at 50, toLocal 0 and 56 below the pivot, the first is y = 106.
    for (float y : {hi + below - toLocal, lo - above - toLocal}) {
        const Span s = spanAt(y);
        const bool fits = s.lo >= room.lo && s.hi <= room.hi;
        // The penalty far outweighs ordinary distances, so a side that leaves the room is taken
        // only when both do; otherwise the one nearer to the preferred height wins.
        const float cost = std::abs(y - preferred) + (fits ? 0.0f : 1e6f);
        if (cost < bestCost) {
            bestCost = cost;
            best = y;
        }
    }
    place(best);
}
