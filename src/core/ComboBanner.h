#pragma once
// The banner that celebrates a streak of clearing moves: it pops in across
// the board, holds and fades. It takes the first of its places that the
// move's floating labels do not pass through, and the next move that does
// not keep the streak takes it down at once, so it never covers a label.

#include <string_view>
#include <vector>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

class ScoreAnimator;

class ComboBanner : public engine::Component {
public:
    /// The big word ("Great!"), its dark copy behind it, and the count line.
    engine::Handle<engine::Text> txtTitle;
    engine::Handle<engine::Text> txtTitleShadow;
    engine::Handle<engine::Text> txtCount;
    engine::Handle<engine::CanvasGroup> group;
    /// The labels the banner keeps clear of.
    std::vector<engine::Handle<ScoreAnimator>> floatingLabels;
    /// Anchored heights to try, in order.
    std::vector<float> places;
    /// Room kept between the banner and any label, in reference units.
    float margin = 24;
    /// The shortest streak that earns the banner.
    int minStreak = 3;
    float popTime = 0.25f;
    float holdTime = 0.9f;
    float fadeTime = 0.35f;

    void Reflect(engine::FieldVisitor& v) override;

    /// Called once per move, after the move's floating labels have started:
    /// shows the banner for a streak of `minStreak` or more, else takes it down.
    void OnMove(int streak);
    /// Takes the banner down at once.
    void Hide();
    /// True from the pop until the fade has ended.
    bool Showing() const;
    /// The tag of the big word for a streak: it grows with the streak.
    static std::string_view TitleTag(int streak);

protected:
    void Awake() override;

private:
    void Show(int streak);
    void PlaceClearOfLabels();
};
