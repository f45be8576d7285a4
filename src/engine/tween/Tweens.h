#pragma once
// Ready-made tweens of node and graphic properties. Each returns a handle for
// delay, easing, completion and time mode, e.g.
//   Tweens::Scale(node, 1.2f, 0.2f).SetEase(Ease::OutQuad).OnComplete([..]{ ... });

#include "engine/core/Math.h"
#include "engine/tween/TweenManager.h"

namespace engine {

class Node;
class Graphic;
class Image;
class CanvasGroup;

namespace Tweens {

/// World position.
TweenHandle Move(Node* node, Vector2 world, float duration);
/// Position in the parent's space.
TweenHandle LocalMove(Node* node, Vector2 local, float duration);
TweenHandle AnchorPos(Node* node, Vector2 anchored, float duration);
TweenHandle AnchorPosX(Node* node, float x, float duration);
TweenHandle AnchorPosY(Node* node, float y, float duration);
TweenHandle Scale(Node* node, Vector2 scale, float duration);
inline TweenHandle Scale(Node* node, float scale, float duration) {
    return Scale(node, {scale, scale}, duration);
}
/// Local rotation about the view axis, degrees, interpolated without wrapping.
TweenHandle Rotate(Node* node, float degrees, float duration);
TweenHandle Fade(Graphic* graphic, float alpha, float duration);
TweenHandle Fade(CanvasGroup* group, float alpha, float duration);
TweenHandle Fill(Image* image, float amount, float duration);
TweenHandle ColorTo(Graphic* graphic, Color color, float duration);
/// A plain value from `from` to `to`, written through `setter` while `owner` lives.
TweenHandle Value(const Object* owner, float from, float to, float duration,
                  std::function<void(float)> setter);

/// Ends every tween of the target; with `complete`, jumps them to their end values first.
int Kill(const Object* target, bool complete = false);

}  // namespace Tweens
}  // namespace engine
