/*
 * Works out rectangles, positions and matrices from the stored layout values. Sizes and local
 * positions are computed afresh on each call, and each asks for the parent's rectangle, which
 * depends on its own parent in turn. World matrices are cached against a shared version counter,
 * so code that writes a layout field must call Touch() afterwards. The setters for size and
 * position solve the getters' formulas backwards.
 */
#include "engine/scene/RectTransform.h"

#include "engine/scene/Node.h"

#include <cmath>

namespace engine {

Rect RectTransform::ParentRect() const {
    const Node* parent = owner_.Parent();
    return parent ? parent->transform.GetRect() : Rect{};
}

Rect RectTransform::GetRect() const {
    const Rect pr = ParentRect();
    // With a parent 800 wide, anchors at 0.25 and 0.75 and a size delta of 20, the width is 800 *
    // 0.5 + 20 = 420; a pivot of 0.5 then puts the left edge at -210.
    const Vector2 size{pr.width * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x,
                       pr.height * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y};
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

void RectTransform::SetSize(Vector2 size) {
    const Rect pr = ParentRect();
    sizeDelta_ = {size.x - pr.width * (anchorMax_.x - anchorMin_.x),
                  size.y - pr.height * (anchorMax_.y - anchorMin_.y)};
    Touch();
}

Vector2 RectTransform::LocalPosition() const {
    const Rect pr = ParentRect();
    // The reference point lies between the anchors at the pivot's fraction: anchors 0.25 and 0.75
    // with pivot 0 give 0.25 of the parent's width.
    const Vector2 ref{anchorMin_.x + (anchorMax_.x - anchorMin_.x) * pivot_.x,
                      anchorMin_.y + (anchorMax_.y - anchorMin_.y) * pivot_.y};
    return {pr.x + pr.width * ref.x + anchoredPosition_.x,
            pr.y + pr.height * ref.y + anchoredPosition_.y};
}

void RectTransform::SetLocalPosition(Vector2 p) {
    anchoredPosition_ += p - LocalPosition();
    Touch();
}

Vector2 RectTransform::Position() const {
    return LocalToWorldMatrix().MultiplyPoint({0, 0});
}

void RectTransform::SetPosition(Vector2 world) {
    const Node* parent = owner_.Parent();
    SetLocalPosition(parent ? parent->transform.InverseTransformPoint(world) : world);
}

void RectTransform::CoverWorldBox(Vector2 a, Vector2 b) {
    const Node* parent = owner_.Parent();
    const Vector2 p = parent ? parent->transform.InverseTransformPoint(a) : a;
    const Vector2 q = parent ? parent->transform.InverseTransformPoint(b) : b;
    // Middle anchors make the parent's centre the reference point, hence the subtraction. The
    // order of the corners is irrelevant: x values of 10 and -30 give midpoint -10 and size 40.
    const Vector2 position = (p + q) * 0.5f - ParentRect().center();
    const Vector2 size{std::abs(q.x - p.x), std::abs(q.y - p.y)};
    const Vector2 middle{0.5f, 0.5f};
    const auto near = [](Vector2 u, Vector2 v) {
        return std::abs(u.x - v.x) < 1e-3f && std::abs(u.y - v.y) < 1e-3f;
    };
    // Returning before Touch() matters because the counter is shared: one bump makes the cached
    // world matrix of every transform stale.
    if (anchorMin_ == middle && anchorMax_ == middle && pivot_ == middle &&
        near(anchoredPosition_, position) && near(sizeDelta_, size))
        return;
    anchorMin_ = anchorMax_ = pivot_ = middle;
    anchoredPosition_ = position;
    sizeDelta_ = size;
    Touch();
}

float RectTransform::Rotation() const {
    float r = localRotation_;
    for (const Node* p = owner_.Parent(); p; p = p->Parent()) r += p->transform.localRotation_;
    return r;
}

Vector2 RectTransform::LossyScale() const {
    Vector2 s = localScale_;
    for (const Node* p = owner_.Parent(); p; p = p->Parent())
        s = Vector2::Scale(s, p->transform.localScale_);
    return s;
}

Matrix2D RectTransform::LocalMatrix() const {
    return Matrix2D::TRS(LocalPosition(), localRotation_, localScale_);
}

const Matrix2D& RectTransform::LocalToWorldMatrix() const {
    // The counter starts at 1 and the cached version at 0, so the first call computes. The parent
    // refreshes its own cache through the same call.
    if (cachedVersion_ != version_) {
        const Node* parent = owner_.Parent();
        cachedWorld_ =
            parent ? parent->transform.LocalToWorldMatrix() * LocalMatrix() : LocalMatrix();
        cachedVersion_ = version_;
    }
    return cachedWorld_;
}

void RectTransform::CopyFrom(const RectTransform& o) {
    anchorMin_ = o.anchorMin_;
    anchorMax_ = o.anchorMax_;
    pivot_ = o.pivot_;
    anchoredPosition_ = o.anchoredPosition_;
    sizeDelta_ = o.sizeDelta_;
    localScale_ = o.localScale_;
    localRotation_ = o.localRotation_;
    Touch();
}

}  // namespace engine
