/*
 * Turns a press or drag over half-star images into a rating. Both pointer handlers go through
 * Pick, which reads the index from the name of the node that was hit, and SelectStar then repaints
 * the row and writes the rating to the review screen. No fill level is stored: the current state
 * is read back from the sprites themselves.
 */
#include "ui/SelectRatingStars.h"

#include <charconv>

#include "engine/scene/Node.h"
#include "ui/ReviewAppScreen.h"

namespace {

constexpr std::string_view kStarName = "img-star";
constexpr std::string_view kStarPrefix = "img-star-";

// Filled or empty is judged by the word "empty" in the sprite's path, so renaming those assets
// changes how presses behave. A star without a sprite counts as filled.
bool ShowsEmpty(const engine::Image& star) {
    return star.sprite && star.sprite.Path().find("empty") != std::string::npos;
}

}  // namespace

void SelectRatingStars::Reflect(engine::FieldVisitor& v) {
    v.Field("reviewAppScreen", reviewAppScreen);
    v.Field("emptyLeftStarSprite", emptyLeftStarSprite);
    v.Field("emptyRightStarSprite", emptyRightStarSprite);
    v.Field("filledLeftStarSprite", filledLeftStarSprite);
    v.Field("filledRightStarSprite", filledRightStarSprite);
    v.Field("allStars", allStars);
}

int SelectRatingStars::StarIndexOf(std::string_view name) {
    const std::size_t at = name.find(kStarPrefix);
    if (at == std::string_view::npos) return -1;
    const std::string_view digits = name.substr(at + kStarPrefix.size());
    int index = -1;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
    // The whole rest of the name must be a number: "img-star-7" gives 7, while "img-star-7b",
    // "img-star-" and "img-star--3" all give -1.
    if (error != std::errc() || end != digits.data() + digits.size() || index < 0) return -1;
    return index;
}

void SelectRatingStars::OnPointerDown(engine::PointerEventData& e) {
    Pick(e);
}

void SelectRatingStars::OnDrag(engine::PointerEventData& e) {
    Pick(e);
}

void SelectRatingStars::Pick(const engine::PointerEventData& e) {
    const engine::Node* hit = e.pointerCurrentRaycast.Get();
    if (!hit || hit->name.find(kStarName) == std::string::npos) return;
    if (const int index = StarIndexOf(hit->name); index >= 0) SelectStar(index);
}

void SelectRatingStars::SelectStar(int index) {
    const int count = static_cast<int>(allStars.size());
    if (index < 0 || index >= count) return;
    engine::Image* picked = allStars[static_cast<std::size_t>(index)].Get();
    if (!picked) return;
    if (ShowsEmpty(*picked)) {
        for (int i = 0; i <= index; ++i) {
            if (engine::Image* star = allStars[static_cast<std::size_t>(i)].Get())
                star->sprite = i % 2 == 0 ? filledLeftStarSprite : filledRightStarSprite;
        }
    } else {
        // The picked half stays filled, so the rating cannot drop below 0.5. Dragging on within a
        // half that was just filled lands here and changes nothing more.
        for (int i = count - 1; i > index; --i) {
            if (engine::Image* star = allStars[static_cast<std::size_t>(i)].Get())
                star->sprite = i % 2 == 0 ? emptyLeftStarSprite : emptyRightStarSprite;
        }
    }
    // Index 6 is the seventh half and gives 7 * 0.5 = 3.5.
    if (ReviewAppScreen* review = reviewAppScreen.Get())
        review->currentRating = static_cast<float>(index + 1) * 0.5f;
}
