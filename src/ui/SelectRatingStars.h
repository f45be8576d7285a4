#pragma once
// The star picker of the review prompt: half-star images in order (left
// halves at even indices, right halves at odd ones), each node named
// "img-star-<index>". Pressing or dragging over a half fills every half up
// to it, or, when it is already filled, empties those above it; the rating
// is half a star per half, so ten halves rate 0.5 to 5.0.

#include <string_view>
#include <vector>

#include "engine/assets/Sprite.h"
#include "engine/input/PointerEvents.h"
#include "engine/scene/Component.h"
#include "engine/ui/Image.h"

class ReviewAppScreen;

class SelectRatingStars : public engine::Component,
                          public engine::IPointerDownHandler,
                          public engine::IDragHandler {
public:
    engine::Handle<ReviewAppScreen> reviewAppScreen;
    engine::Sprite emptyLeftStarSprite, emptyRightStarSprite;
    engine::Sprite filledLeftStarSprite, filledRightStarSprite;
    std::vector<engine::Handle<engine::Image>> allStars;

    void Reflect(engine::FieldVisitor& v) override;

    void OnPointerDown(engine::PointerEventData& e) override;
    void OnDrag(engine::PointerEventData& e) override;
    /// The half under the pointer was `index`; out-of-range indices are ignored.
    void SelectStar(int index);
    /// The index a node name "img-star-<n>" carries; -1 for any other name.
    static int StarIndexOf(std::string_view nodeName);

private:
    void Pick(const engine::PointerEventData& e);
};
