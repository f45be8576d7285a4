/*
 * Builds tweens by pairing a getter and a setter for one property and passing them to
 * TweenManager. Values travel as four floats, of which a tween uses the first one, two or four.
 * The lambdas capture raw pointers, which works because the captured object is also the tween's
 * target: the manager checks the target's life record before it calls them. A new factory must
 * keep that pairing. Tweens of the same property do not replace each other; the one added later
 * writes last in each update.
 */
#include "engine/tween/Tweens.h"

#include "engine/scene/Node.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

namespace engine::Tweens {
namespace {

// Wraps a pair of Vector2 accessors, using slots 0 and 1 and leaving the other two at 0.
TweenHandle Vec2(Node* node, std::function<Vector2()> get, std::function<void(Vector2)> set,
                 Vector2 to, float duration) {
    return TweenManager::Get().Add(
        node, 2,
        [get] {
            Vector2 v = get();
            return TweenValue{v.x, v.y, 0, 0};
        },
        [set](const TweenValue& v) {
            set({v[0], v[1]});
        },
        {to.x, to.y, 0, 0}, duration);
}

// Accepts a plain Object, so components such as graphics and canvas groups can be targets as well
// as nodes.
TweenHandle Scalar(const Object* target, std::function<float()> get, std::function<void(float)> set,
                   float to, float duration) {
    return TweenManager::Get().Add(
        target, 1,
        [get] {
            return TweenValue{get(), 0, 0, 0};
        },
        [set](const TweenValue& v) { set(v[0]); }, {to, 0, 0, 0}, duration);
}

}  // namespace

// Both ends are world positions, and the node is placed between them at each step, so movement of
// its parent during the tween does not shift the path.
TweenHandle Move(Node* node, Vector2 world, float duration) {
    return Vec2(
        node, [node] { return node->transform.Position(); },
        [node](Vector2 v) { node->transform.SetPosition(v); }, world, duration);
}

TweenHandle LocalMove(Node* node, Vector2 local, float duration) {
    return Vec2(
        node, [node] { return node->transform.LocalPosition(); },
        [node](Vector2 v) { node->transform.SetLocalPosition(v); }, local, duration);
}

TweenHandle AnchorPos(Node* node, Vector2 anchored, float duration) {
    return Vec2(
        node, [node] { return node->transform.AnchoredPosition(); },
        [node](Vector2 v) { node->transform.SetAnchoredPosition(v); }, anchored, duration);
}

// The setter reads the current y at each write instead of keeping the one from the start. An
// AnchorPosY tween can therefore run at the same time without either undoing the other.
TweenHandle AnchorPosX(Node* node, float x, float duration) {
    return Scalar(
        node, [node] { return node->transform.AnchoredPosition().x; },
        [node](float v) {
            node->transform.SetAnchoredPosition({v, node->transform.AnchoredPosition().y});
        },
        x, duration);
}

TweenHandle AnchorPosY(Node* node, float y, float duration) {
    return Scalar(
        node, [node] { return node->transform.AnchoredPosition().y; },
        [node](float v) {
            node->transform.SetAnchoredPosition({node->transform.AnchoredPosition().x, v});
        },
        y, duration);
}

TweenHandle Scale(Node* node, Vector2 scale, float duration) {
    return Vec2(
        node, [node] { return node->transform.LocalScale(); },
        [node](Vector2 v) { node->transform.SetLocalScale(v); }, scale, duration);
}

// Degrees are interpolated as plain numbers: from 350 to 10 the node turns back through 180, not
// forward by 20. Pass 370 for the short way.
TweenHandle Rotate(Node* node, float degrees, float duration) {
    return Scalar(
        node, [node] { return node->transform.LocalRotation(); },
        [node](float v) { node->transform.SetLocalRotation(v); }, degrees, duration);
}

// Touches only alpha, so the other channels can change meanwhile. ColorTo writes alpha too and
// would compete with it on the same graphic.
TweenHandle Fade(Graphic* graphic, float alpha, float duration) {
    return Scalar(
        graphic, [graphic] { return graphic->color.a; },
        [graphic](float v) { graphic->color.a = v; }, alpha, duration);
}

// The target is the group itself, so ending this tween through Kill takes the group, not its node.
TweenHandle Fade(CanvasGroup* group, float alpha, float duration) {
    return Scalar(
        group, [group] { return group->alpha; }, [group](float v) { group->alpha = v; }, alpha,
        duration);
}

TweenHandle Fill(Image* image, float amount, float duration) {
    return Scalar(
        image, [image] { return image->fillAmount; }, [image](float v) { image->fillAmount = v; },
        amount, duration);
}

TweenHandle ColorTo(Graphic* graphic, Color color, float duration) {
    return TweenManager::Get().Add(
        graphic, 4,
        [graphic] {
            auto c = graphic->color;
            return TweenValue{c.r, c.g, c.b, c.a};
        },
        [graphic](const TweenValue& v) {
            graphic->color = {v[0], v[1], v[2], v[3]};
        },
        {color.r, color.g, color.b, color.a}, duration);
}

// The getter returns the fixed from value. The setter is first called after the first step, so
// from itself is usually not written: 0 to 100 over 1 s with Ease::Linear and 0.1 s frames starts
// with 10.
TweenHandle Value(const Object* owner, float from, float to, float duration,
                  std::function<void(float)> setter) {
    auto h = TweenManager::Get().Add(
        owner, 1,
        [from] {
            return TweenValue{from, 0, 0, 0};
        },
        [setter](const TweenValue& v) { setter(v[0]); }, {to, 0, 0, 0}, duration);
    return h;
}

// Selects by target alone, so tweens of different properties on that object end together.
int Kill(const Object* target, bool complete) {
    return TweenManager::Get().Kill(target, complete);
}

}  // namespace engine::Tweens
