#pragma once
// A floating label over the board: the points of a move, the line bonus or
// the streak. It appears above the finger, pops and drifts up as it fades.
// The labels of one move start stacked (each its own height up) and move
// together, so they never cover each other; a dark copy behind the text keeps
// it readable over bright blocks.

#include <optional>

#include "engine/scene/Component.h"
#include "engine/ui/Text.h"

class ScoreAnimator : public engine::Component {
public:
    engine::Handle<engine::Text> txtAnimatingScore;
    /// The dark copy drawn behind the label; optional.
    engine::Handle<engine::Text> txtShadow;
    /// How far the label drifts up while it fades, in reference units.
    float rise = 140;
    /// How far above the move's point the label starts, in reference units.
    float stackOffset = 0;

    void Reflect(engine::FieldVisitor& v) override {
        v.Field("txtAnimatingScore", txtAnimatingScore);
        v.Field("txtShadow", txtShadow);
        v.Field("rise", rise);
        v.Field("stackOffset", stackOffset);
    }

    /// Shown for every move: the points as a plain integer.
    void Animate(int score);
    /// Only for two lines or more: "x{0} Bonus!".
    void AnimateLine(int lines);
    /// Only for a streak of two or more: "Streak x{0}!".
    void AnimateStreak(int streak);

    /// The trigger of the last animation ("Animate", "AnimateLine", "AnimateStreak").
    const std::string& LastTrigger() const { return lastTrigger_; }
    /// What the running animation covers from its start to its end, pop
    /// included, in the parent's space; none once the label has faded.
    std::optional<engine::Rect> Path() const;

protected:
    void Awake() override;

private:
    void Play(const std::string& text, const std::string& trigger, float delay);
    std::string lastTrigger_;
    engine::Rect path_{};
};
