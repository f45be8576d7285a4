/*
 * Shows a floating text at the pointer and animates its scale, drift and fade. The three public
 * calls only choose text, trigger and delay; Play places the node, records the area the motion
 * covers and restarts the tweens. The label's enabled flag doubles as the sign that an animation
 * is running, which Path relies on.
 */
#include "core/ScoreAnimator.h"

#include "engine/input/Input.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "localization/CompositeFormat.h"
#include "localization/orvane/LocalizationExtentions.h"

namespace {

constexpr float kShadowAlpha = 0.75f;
/// How far the pop swells past full size.
constexpr float kPopScale = 1.12f;

std::string Tagged(std::string_view tag, std::string_view builtIn, int value) {
    return Localization::CompositeFormat(
        Orvane::Localization::LocalizationExtentions::TextOrBuiltIn(tag, builtIn),
        {std::to_string(value)});
}

}  // namespace

void ScoreAnimator::Awake() {
    if (!txtAnimatingScore) txtAnimatingScore = GetComponent<engine::Text>();
    if (engine::Text* t = txtAnimatingScore.Get()) t->SetEnabled(false);
    if (engine::Text* t = txtShadow.Get()) t->SetEnabled(false);
}

void ScoreAnimator::Animate(int score) {
    Play(std::to_string(score), "Animate", 0.0f);
}

void ScoreAnimator::AnimateLine(int lines) {
    // The delays of 0, 0.12 and 0.24 seconds make the labels of one move pop one after another.
    if (lines >= 2) Play(Tagged("txtLineBonus", "x{0} Bonus!", lines), "AnimateLine", 0.12f);
}

void ScoreAnimator::AnimateStreak(int streak) {
    if (streak >= 2) Play(Tagged("txtStreak", "Streak x{0}!", streak), "AnimateStreak", 0.24f);
}

std::optional<engine::Rect> ScoreAnimator::Path() const {
    const engine::Text* label = txtAnimatingScore.Get();
    if (!label || !label->Enabled()) return std::nullopt;
    return path_;
}

void ScoreAnimator::Play(const std::string& text, const std::string& trigger, float delay) {
    engine::Text* label = txtAnimatingScore.Get();
    if (!label) return;
    lastTrigger_ = trigger;
    engine::Node* node = GetNode();
    // Above the finger: the pointer's world position raised by one world unit.
    node->transform.SetPosition(engine::Camera::ScreenToWorldPoint(engine::Input::mousePosition()) +
                                engine::Vector2{0, 1});
    const engine::Vector2 start =
        node->transform.AnchoredPosition() + engine::Vector2{0, stackOffset};
    node->transform.SetAnchoredPosition(start);
    const engine::Vector2 size = node->transform.Size() * kPopScale;
    // Read after the offset has been applied, so the area starts at the stacked position. A 200x50
    // node with a centred pivot swells to 224x56; the area begins 112 left of and 28 below the
    // pivot, and with a rise of 140 it is 196 high.
    const engine::Vector2 pivot = node->transform.LocalPosition();
    const engine::Vector2 below{node->transform.Pivot().x * size.x,
                                node->transform.Pivot().y * size.y};
    path_ = {pivot.x - below.x, pivot.y - below.y, size.x, size.y + rise};
    engine::Tweens::Kill(node);
    node->transform.SetLocalScale(0.2f);
    engine::Tweens::Scale(node, 1.0f, 0.25f).SetDelay(delay).SetEase(engine::Ease::OutBack);
    // The labels of a move drift together, whatever their delays, so their gaps hold.
    engine::Tweens::AnchorPos(node, start + engine::Vector2{0, rise}, 0.9f)
        .SetEase(engine::Ease::OutCubic);
    for (engine::Text* t : {label, txtShadow.Get()}) {
        if (!t) continue;
        const float alpha = t == label ? 1.0f : kShadowAlpha;
        t->text = text;
        t->SetEnabled(true);
        t->color.a = alpha;
        // A fade left from the previous move would switch the label off in the middle of this one.
        engine::Tweens::Kill(t);
        // The handle is resolved again when the fade ends, since the label may be gone by then.
        engine::Handle<engine::Text> handle(t);
        engine::Tweens::Fade(t, 0.0f, 0.4f).SetDelay(delay + 0.6f).OnComplete([handle] {
            if (engine::Text* done = handle.Get()) done->SetEnabled(false);
        });
    }
}
