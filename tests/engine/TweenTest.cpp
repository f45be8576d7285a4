/*
 * Runs tweens on a node and its components for a counted number of frames and checks the values
 * they leave behind. The cases cover exact end values, delays, paused time, killing by target,
 * destroyed targets and tweens started from callbacks. Finished or abandoned tweens must also
 * leave the shared manager, whose count should return to zero. The easing curves are tested by
 * themselves, without an engine.
 */
#include <gtest/gtest.h>

#include "engine/scene/Find.h"
#include "engine/time/Time.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "support/EngineFixture.h"

using engine::Tweens::Scale;

namespace {

class TweenTest : public testsupport::EngineTest {
protected:
    TweenTest() { node = engine::Node::Create("Target"); }
    engine::Node* node;
};

TEST_F(TweenTest, EndsExactlyOnTheEndValueAndCallsBackOnce) {
    int completions = 0;
    node->transform.SetLocalScale(1.0f);
    Scale(node, 1.2f, 0.2f).SetEase(engine::Ease::OutBack).OnComplete([&] { ++completions; });
    Frame(6);
    const float mid = node->transform.LocalScale().x;
    EXPECT_GT(mid, 1.0f);
    // OutBack overshoots its target before settling, so half-way the scale may exceed 1.2; the
    // test only asks that it has left 1 and not yet landed.
    EXPECT_NE(mid, 1.2f);
    Frame(6);  // 12 frames = 0.2 s
    // Compared exactly: the tween must finish on the end value itself, not on a rounded
    // interpolation.
    EXPECT_EQ(node->transform.LocalScale(), (engine::Vector2{1.2f, 1.2f}));
    EXPECT_EQ(completions, 1);
    Frame(30);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(engine::TweenManager::Get().Count(), 0);
}

TEST_F(TweenTest, DelayReadsTheStartValueWhenTheTweenStarts) {
    node->transform.SetAnchoredPosition({0, 0});
    engine::Tweens::AnchorPosX(node, 100, 0.1f).SetDelay(0.1f).SetEase(engine::Ease::Linear);
    Frame(3);
    node->transform.SetAnchoredPosition({50, 7});  // moved during the delay
    Frame(3);                                      // delay over at 0.1 s
    Frame(3);                                      // half-way
    // The start value is read when the delay ends, so half-way is 50 + (100 - 50) / 2 = 75;
    // reading it at creation would give 50. One frame moves x by about 8.3, so the tolerance is
    // well below a frame.
    EXPECT_NEAR(node->transform.AnchoredPosition().x, 75.0f, 1.0f);
    // The tween drives x alone, so the y set during the delay survives.
    EXPECT_EQ(node->transform.AnchoredPosition().y, 7.0f);
    Frame(3);
    EXPECT_EQ(node->transform.AnchoredPosition().x, 100.0f);
}

TEST_F(TweenTest, TimeScaleZeroStopsScaledTweensButNotUnscaledOnes) {
    engine::Node* other = engine::Node::Create("Other");
    Scale(node, 2.0f, 0.1f);
    // SetUpdate(true) puts the tween on unscaled time, which keeps running at a time scale of
    // zero.
    Scale(other, 2.0f, 0.1f).SetUpdate(true);
    engine::Time::timeScale = 0;
    RunFor(0.5);
    EXPECT_EQ(node->transform.LocalScale().x, 1.0f);
    EXPECT_EQ(other->transform.LocalScale().x, 2.0f);
}

TEST_F(TweenTest, TweenOnADestroyedTargetEndsQuietly) {
    bool called = false;
    Scale(node, 3.0f, 0.5f).OnComplete([&] { called = true; });
    Frame(2);
    engine::Destroy(node);
    // Runs 1 s, past the tween's 0.5 s, so a completion that was merely late would be seen.
    Frame(60);
    EXPECT_FALSE(called);
    EXPECT_EQ(engine::TweenManager::Get().Count(), 0);
}

TEST_F(TweenTest, KillByTargetEndsOnlyThatTargetsTweensOptionallyCompletingThem) {
    auto* image = node->AddComponent<engine::Image>();
    engine::Node* other = engine::Node::Create("Other");
    int done = 0;
    Scale(node, 2.0f, 1.0f).OnComplete([&] { ++done; });
    engine::Tweens::Fade(image, 0.0f, 1.0f);
    Scale(other, 2.0f, 1.0f);
    Frame(3);
    // Tweens are matched by the exact object they were made for. The fade targets the image
    // component, so killing by node counts 1 although both sit on the same node. Passing true
    // jumps to the end value and runs the callback.
    EXPECT_EQ(engine::Tweens::Kill(node, true), 1);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(node->transform.LocalScale().x, 2.0f);
    EXPECT_EQ(engine::Tweens::Kill(image), 1);
    // Killed without completing, the fade must leave alpha where it stopped.
    const float alpha = image->color.a;
    Frame(60);
    EXPECT_EQ(image->color.a, alpha);
    EXPECT_EQ(other->transform.LocalScale().x, 2.0f);
}

TEST_F(TweenTest, PropertyTweensReachTheirTargets) {
    auto* image = node->AddComponent<engine::Image>();
    auto* group = node->AddComponent<engine::CanvasGroup>();
    engine::Tweens::Rotate(node, -90, 0.2f);
    engine::Tweens::Fill(image, 0.25f, 0.2f);
    engine::Tweens::ColorTo(image, {1, 0, 0, 0.5f}, 0.2f);
    engine::Tweens::Fade(group, 0.0f, 0.2f);
    engine::Tweens::Move(node, {3, 4}, 0.2f);
    RunFor(0.25);
    EXPECT_EQ(node->transform.LocalRotation(), -90.0f);
    EXPECT_EQ(image->fillAmount, 0.25f);
    EXPECT_EQ(image->color, (engine::Color{1, 0, 0, 0.5f}));
    EXPECT_EQ(group->alpha, 0.0f);
    // The world position is compared with a tolerance, while the values tweened directly must
    // match exactly.
    EXPECT_NEAR(node->transform.Position().x, 3.0f, 1e-5);
    EXPECT_NEAR(node->transform.Position().y, 4.0f, 1e-5);
}

TEST_F(TweenTest, CompletionCallbackMayStartTheNextTween) {
    Scale(node, 1.2f, 0.1f).OnComplete([&] { Scale(node, 1.0f, 0.1f); });
    RunFor(0.1);
    // The follow-up tween is created in the frame that completes the first, and must not yet have
    // moved the scale away from 1.2.
    EXPECT_EQ(node->transform.LocalScale().x, 1.2f);
    RunFor(0.1);
    EXPECT_EQ(node->transform.LocalScale().x, 1.0f);
}

TEST(EaseTest, CurvesStartAtZeroAndEndAtOne) {
    // Relies on the enumerators being contiguous from 0 with InOutBounce last; a curve added after
    // it needs a new bound.
    for (int e = 0; e <= static_cast<int>(engine::Ease::InOutBounce); ++e) {
        SCOPED_TRACE(e);
        EXPECT_EQ(engine::Evaluate(static_cast<engine::Ease>(e), 0.0f), 0.0f);
        EXPECT_EQ(engine::Evaluate(static_cast<engine::Ease>(e), 1.0f), 1.0f);
    }
    EXPECT_FLOAT_EQ(engine::Evaluate(engine::Ease::Linear, 0.25f), 0.25f);
    // OutQuad is 1 - (1 - t)², so 0.5 gives 1 - 0.25 = 0.75.
    EXPECT_FLOAT_EQ(engine::Evaluate(engine::Ease::OutQuad, 0.5f), 0.75f);
}

}  // namespace
