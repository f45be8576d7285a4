#pragma once
// The "rate us" prompt: the player picks a rating with the stars and submits
// it; a rating good enough goes on to the platform's own rating prompt the
// first time and to the store page after that, and marks the game as rated
// (the review rules then stop asking). A lower rating only closes the prompt.

#include <functional>

#include "engine/scene/Component.h"

class ReviewAppScreen : public engine::Component {
public:
    engine::Handle<engine::Node> btnSubmitReview;
    float minRatingToSubmitReview = 4.5f;
    float currentRating = 0;

    /// The platform's in-app rating prompt and its store page; where the platform has
    /// neither, a log line says so.
    static inline std::function<void()> showRatePopup;
    static inline std::function<void()> openStorePage;

    void Reflect(engine::FieldVisitor& v) override;

    void OnCloseButtonPressed();
    void OnSubmitButtonPressed();
    void NavigateToStore();

    static constexpr float kStoreDelay = 0.2f;
    static constexpr const char* kShownNativeRateKey = "ShownNativeRate";
    static constexpr const char* kAppRatedKey = "AppRated";

protected:
    void Start() override;
};
