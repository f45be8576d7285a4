/*
 * Draws a frame around a world rectangle from eight child images and animates it. Awake makes the
 * children once; after that Show does a frame's work: it advances the slide and the squeeze by
 * unscaled time, then Layout cuts the resulting rectangle into eight pieces and Put places them.
 * Both animations advance only inside Show, so it has to be called every frame while the ring is
 * up. The piece order is shared by the names, the corner suffixes, Awake's indices and Layout's
 * table.
 */
#include "engine/ui/FocusRing.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/assets/Resources.h"
#include "engine/scene/Node.h"
#include "engine/time/Time.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Image.h"

namespace engine {
namespace {

// Pieces in child order: corners top-left, top-right, bottom-left, bottom-right, then the
// top, bottom, left and right edges.
constexpr std::array<const char*, 8> kPieceNames{"CornerTL", "CornerTR",   "CornerBL", "CornerBR",
                                                 "EdgeTop",  "EdgeBottom", "EdgeLeft", "EdgeRight"};
constexpr std::array<const char*, 4> kCornerSuffix{"tl", "tr", "bl", "br"};
// How far the band moves in at the deepest point of a press, in bands.
constexpr float kPulseDepth = 0.45f;

Rect Lerp(const Rect& a, const Rect& b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.width + (b.width - a.width) * t,
            a.height + (b.height - a.height) * t};
}

Rect Grown(const Rect& r, float by) {
    return {r.x - by, r.y - by, r.width + 2 * by, r.height + 2 * by};
}

/// Places a piece over the world rectangle `r`, or hides it when `r` is empty.
void Put(Node& piece, const Rect& r, float worldPerUnit) {
    // Where two corners meet, the edge between them has a length of zero, give or take rounding,
    // so a piece thinner than a hundredth of a unit is hidden.
    const bool shown = r.width > 0.01f * worldPerUnit && r.height > 0.01f * worldPerUnit;
    piece.SetActive(shown);
    if (!shown) return;
    piece.transform.SetSizeDelta(r.size() / worldPerUnit);
    piece.transform.SetPosition(r.center());
}

}  // namespace

void FocusRing::Awake() {
    for (const char* name : kPieceNames) {
        Node* piece = Node::Create(name, GetNode());
        piece->transform.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        piece->AddComponent<Image>();
        piece->SetActive(false);
        pieces_.emplace_back(piece);
    }
    // The edge sprites stay the same; corner sprites wait for Layout, which works out the radius.
    const std::string folder = spriteFolder + "/";
    if (Image* top = Piece(4)) top->sprite = Resources::LoadSprite(folder + "edge_h.svg");
    if (Image* bottom = Piece(5)) bottom->sprite = Resources::LoadSprite(folder + "edge_h.svg");
    if (Image* left = Piece(6)) left->sprite = Resources::LoadSprite(folder + "edge_v.svg");
    if (Image* right = Piece(7)) right->sprite = Resources::LoadSprite(folder + "edge_v.svg");
}

Image* FocusRing::Piece(int index) const {
    if (index < 0 || index >= static_cast<int>(pieces_.size())) return nullptr;
    Node* piece = pieces_[static_cast<std::size_t>(index)].Get();
    return piece ? piece->GetComponent<Image>() : nullptr;
}

// Half the shorter side gives round ends: with the default fields a control 120 high gets 60 + 6 +
// 18 = 84, while a 400 by 600 panel gets 29 + 24 = 53.
float FocusRing::CornerRadiusFor(Vector2 size) const {
    const float side = std::min(size.x, size.y);
    const float control = side <= roundBelow ? side / 2 : std::min(cardRadius, side / 2);
    return control + gap + band;
}

void FocusRing::Show(Node* target, const Rect& worldRect) {
    const float dt = Time::unscaledDeltaTime;
    if (!shown_) {
        from_ = drawn_ = worldRect;
        slide_ = 1;
    } else if (target != target_.Get()) {
        // Starting from the rectangle last drawn avoids a jump when the target changes in
        // mid-slide.
        from_ = drawn_;
        slide_ = 0;
    }
    shown_ = true;
    target_ = target;
    if (slideSeconds > 0)
        slide_ = std::min(1.0f, slide_ + dt / slideSeconds);
    else
        slide_ = 1;
    // The end point is this frame's rectangle, so a moving target is followed during the slide and
    // after it.
    drawn_ = Lerp(from_, worldRect, Evaluate(Ease::OutCubic, slide_));
    float inset = 0;
    if (pulse_ < 1) {
        pulse_ = pulseSeconds > 0 ? std::min(1.0f, pulse_ + dt / pulseSeconds) : 1;
        // Half a sine wave: no inset at either end and 0.45 * 18 = 8.1 units halfway, with the
        // default band.
        inset = kPulseDepth * band * std::sin(pulse_ * 3.14159265f);
    }
    Layout(drawn_, inset);
}

void FocusRing::Hide() {
    shown_ = false;
    target_.Reset();
    for (auto& piece : pieces_)
        if (piece) piece->SetActive(false);
}

void FocusRing::Pulse() {
    pulse_ = 0;
}

void FocusRing::Layout(const Rect& around, float inset) {
    // World units per reference unit; the lower limit keeps the divisions by k valid when the node
    // is scaled to zero.
    const float k = std::max(1e-6f, std::fabs(GetTransform().LossyScale().x));
    const Color color = tint ? tint->color : Color::White();
    const float w = band * k;
    const Rect outer = Grown(around, (gap + band - inset) * k);
    // The corner never passes half the ring's side: round ends meet in the middle.
    const float wanted = CornerRadiusFor(around.size() / k) - inset;
    const float radius = std::min({wanted * k, outer.width / 2, outer.height / 2});
    // Picks the listed radius closest to the wanted one, the earlier on a tie: 53 picks 52. With
    // an empty list the wanted radius itself, rounded, goes into the file name.
    float nearest = cornerRadii.empty() ? wanted : cornerRadii.front();
    for (float r : cornerRadii)
        if (std::fabs(r - wanted) < std::fabs(nearest - wanted)) nearest = r;
    const std::string corner =
        spriteFolder + "/corner_" + std::to_string(static_cast<int>(std::lround(nearest))) + "_";
    const float left = outer.xMin(), right = outer.xMax(), bottom = outer.yMin(),
                top = outer.yMax();
    const std::array<Rect, 8> at{{
        {left, top - radius, radius, radius},
        {right - radius, top - radius, radius, radius},
        {left, bottom, radius, radius},
        {right - radius, bottom, radius, radius},
        {left + radius, top - w, outer.width - 2 * radius, w},
        {left + radius, bottom, outer.width - 2 * radius, w},
        {left, bottom + radius, w, outer.height - 2 * radius},
        {right - w, bottom + radius, w, outer.height - 2 * radius},
    }};
    for (int i = 0; i < 8; ++i) {
        Node* piece = pieces_[static_cast<std::size_t>(i)].Get();
        if (!piece) continue;
        Put(*piece, at[static_cast<std::size_t>(i)], k);
        Image* image = piece->GetComponent<Image>();
        if (!image) continue;
        image->color = color;
        if (i < 4) {
            const std::string path = corner + kCornerSuffix[static_cast<std::size_t>(i)] + ".svg";
            // Layout runs on each Show, so a sprite is loaded only when its path changes.
            if (image->sprite.Path() != path) image->sprite = Resources::LoadSprite(path);
        }
    }
}

}  // namespace engine
