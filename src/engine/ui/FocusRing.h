#pragma once
// The ring that shows where the keyboard's focus is: a band of the theme's
// colour between two dark edges (visible on light and dark controls alike),
// with round ends around buttons no taller than `roundBelow` and rounded
// corners around larger panels. It is drawn from eight pieces made as its
// children: four corners (`spriteFolder`/corner_<radius>_<tl|tr|bl|br>.svg,
// one of the `cornerRadii` it has, nearest to the corner wanted) and four
// stretched edges (edge_h.svg, edge_v.svg), so the band keeps its width at
// any size. It slides to a new control, and squeezes briefly when the control
// is pressed. Put it on a canvas drawn above the panels'.

#include <string>
#include <vector>

#include "engine/ui/Graphic.h"

namespace engine {

class Image;

class FocusRing : public Component {
public:
    /// The ring takes this graphic's colour (a theme may paint it); white without one.
    Handle<Graphic> tint;
    std::string spriteFolder = "sprites/ui/focus";
    /// The outer corner radii the folder has sprites for, reference units.
    std::vector<float> cornerRadii{52, 68, 84, 100};
    /// Reference units between the control's edge and the ring's inner edge.
    float gap = 6;
    /// Width of the whole band: dark edge, colour, dark edge.
    float band = 18;
    /// Corner radius of controls larger than `roundBelow` on both sides.
    float cardRadius = 29;
    float roundBelow = 200;
    float slideSeconds = 0.12f;
    float pulseSeconds = 0.18f;

    void Reflect(FieldVisitor& v) override {
        v.Field("tint", tint);
        v.Field("spriteFolder", spriteFolder);
        v.Field("cornerRadii", cornerRadii);
        v.Field("gap", gap);
        v.Field("band", band);
        v.Field("cardRadius", cardRadius);
        v.Field("roundBelow", roundBelow);
        v.Field("slideSeconds", slideSeconds);
        v.Field("pulseSeconds", pulseSeconds);
    }

    /// Goes round `worldRect`, the rectangle of `target`: at once when the ring was hidden,
    /// sliding from where it is when the target changed, following it when it moves.
    void Show(Node* target, const Rect& worldRect);
    void Hide();
    bool Shown() const { return shown_; }
    /// A short squeeze, when the focused control is pressed.
    void Pulse();
    /// The rectangle the ring goes round this frame (world space); empty while hidden.
    Rect Around() const { return shown_ ? drawn_ : Rect{}; }
    /// The outer corner radius for a control of `size` (reference units).
    float CornerRadiusFor(Vector2 size) const;

protected:
    void Awake() override;

private:
    void Layout(const Rect& around, float inset);
    Image* Piece(int index) const;

    std::vector<Handle<Node>> pieces_;
    Handle<Node> target_;
    bool shown_ = false;
    Rect from_{}, drawn_{};
    float slide_ = 1, pulse_ = 1;
};

}  // namespace engine
