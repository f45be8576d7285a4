#pragma once
// Position, size and orientation of a node inside its parent's rectangle, as
// user-interface layouts need: anchors (fractions of the parent rectangle),
// a pivot (fraction of the own rectangle), an anchored position (pivot
// relative to the anchor reference point), a size delta, a local scale and a
// rotation about the view axis (degrees, counter-clockwise). Y points up.
// The world transform is the parent chain of local transforms.

#include <cstdint>

#include "engine/core/Math.h"

namespace engine {

class Node;

class RectTransform {
public:
    explicit RectTransform(Node& owner) : owner_(owner) {}
    RectTransform(const RectTransform&) = delete;
    RectTransform& operator=(const RectTransform&) = delete;

    Vector2 AnchorMin() const { return anchorMin_; }
    Vector2 AnchorMax() const { return anchorMax_; }
    Vector2 Pivot() const { return pivot_; }
    Vector2 AnchoredPosition() const { return anchoredPosition_; }
    Vector2 SizeDelta() const { return sizeDelta_; }
    Vector2 LocalScale() const { return localScale_; }
    /// Degrees about the view axis, counter-clockwise.
    float LocalRotation() const { return localRotation_; }

    void SetAnchorMin(Vector2 v) {
        anchorMin_ = v;
        Touch();
    }
    void SetAnchorMax(Vector2 v) {
        anchorMax_ = v;
        Touch();
    }
    void SetAnchors(Vector2 min, Vector2 max) {
        anchorMin_ = min;
        anchorMax_ = max;
        Touch();
    }
    void SetPivot(Vector2 v) {
        pivot_ = v;
        Touch();
    }
    void SetAnchoredPosition(Vector2 v) {
        anchoredPosition_ = v;
        Touch();
    }
    void SetSizeDelta(Vector2 v) {
        sizeDelta_ = v;
        Touch();
    }
    void SetLocalScale(Vector2 v) {
        localScale_ = v;
        Touch();
    }
    void SetLocalScale(float s) { SetLocalScale({s, s}); }
    void SetLocalRotation(float degrees) {
        localRotation_ = degrees;
        Touch();
    }

    /// The own rectangle in local space (relative to the pivot).
    Rect GetRect() const;
    Vector2 Size() const { return GetRect().size(); }
    /// Sets the rectangle's size keeping the anchors (sizeDelta absorbs the difference).
    void SetSize(Vector2 size);

    /// Position of the pivot in the parent's space.
    Vector2 LocalPosition() const;
    void SetLocalPosition(Vector2 p);
    /// Position of the pivot in world space.
    Vector2 Position() const;
    void SetPosition(Vector2 world);
    /// Lays the rectangle over the world-space box with opposite corners `a` and `b`:
    /// anchors and pivot at the centre, the size and position that cover it (for a node
    /// of unit scale under an unrotated parent). Touches nothing when it already lies there.
    void CoverWorldBox(Vector2 a, Vector2 b);
    /// Sum of the rotations up the parent chain, degrees.
    float Rotation() const;
    /// Product of the scales up the parent chain.
    Vector2 LossyScale() const;

    Matrix2D LocalMatrix() const;
    const Matrix2D& LocalToWorldMatrix() const;
    Matrix2D WorldToLocalMatrix() const { return LocalToWorldMatrix().Inverse(); }
    Vector2 TransformPoint(Vector2 local) const {
        return LocalToWorldMatrix().MultiplyPoint(local);
    }
    Vector2 InverseTransformPoint(Vector2 world) const {
        return WorldToLocalMatrix().MultiplyPoint(world);
    }
    /// True when the world point lies inside the own rectangle.
    bool ContainsWorldPoint(Vector2 world) const {
        return GetRect().Contains(InverseTransformPoint(world));
    }

    Node& GetNode() const { return owner_; }

    /// Copies every layout value (used by Instantiate).
    void CopyFrom(const RectTransform& o);

    /// Bumped by every change to any transform or to the hierarchy; world
    /// matrices are cached against it.
    static void Touch() { ++version_; }

private:
    Rect ParentRect() const;

    Node& owner_;
    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 anchoredPosition_{};
    Vector2 sizeDelta_{100, 100};
    Vector2 localScale_{1, 1};
    float localRotation_ = 0;

    mutable Matrix2D cachedWorld_{};
    mutable std::uint64_t cachedVersion_ = 0;
    static inline std::uint64_t version_ = 1;
};

}  // namespace engine
