/*
 * Takes a submitted rating, closes the prompt and, after kStoreDelay, decides in NavigateToStore
 * whether to go on to the platform's rating prompt or store page. PlayerPrefs remembers which of
 * the two is due and that the game was rated.
 */
#include "ui/ReviewAppScreen.h"

#include "analytics/PlayerStat.h"
#include "core/UIExtentions.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/Node.h"
#include "profile/ProfileManager.h"
#include "profile/ShellInput.h"

namespace {

void SendRatingStat(const char* type) {
    StandardModule::PlayerStat stat;
    stat.counter = "rate_me";
    stat.type = type;
    stat.boss_info = engine::FormatN0(ProfileManager::GetBestScore(GameMode::Mode_9X9));
    stat.SendEvent("Rating");
}

void Run(const std::function<void()>& action, const char* missing) {
    if (action)
        action();
    else
        engine::Log::Info(std::string("[ReviewAppScreen] ") + missing);
}

}  // namespace

void ReviewAppScreen::Reflect(engine::FieldVisitor& v) {
    v.Field("btnSubmitReview", btnSubmitReview);
    v.Field("minRatingToSubmitReview", minRatingToSubmitReview);
    v.Field("currentRating", currentRating);
}

void ReviewAppScreen::Start() {
    if (ProfileManager* profile = ProfileManager::Instance())
        minRatingToSubmitReview = profile->GetAppSettings().minRatingToNavigateToStore;
    SendRatingStat("view");
}

void ReviewAppScreen::OnCloseButtonPressed() {
    if (ShellInput::PassPress()) UIExtentions::Deactivate(GetNode());
}

void ReviewAppScreen::OnSubmitButtonPressed() {
    if (!ShellInput::PassPress()) return;
    Invoke("NavigateToStore", kStoreDelay, [this] { NavigateToStore(); });
    UIExtentions::Deactivate(GetNode());
    // Sent for every accepted submit, whatever the rating, as the threshold is checked later.
    SendRatingStat("submit");
}

void ReviewAppScreen::NavigateToStore() {
    // With the default threshold of 4.5, a rating of 4 stops here and 5 goes on.
    if (currentRating < minRatingToSubmitReview) return;
    // The stored flag is 0 only until the first good rating, so later ones take the other branch,
    // even after a restart.
    if (engine::PlayerPrefs::GetInt(kShownNativeRateKey, 0) == 0) {
        engine::PlayerPrefs::SetInt(kShownNativeRateKey, 1);
        Run(showRatePopup, "this platform has no in-app rating prompt");
    } else {
        Run(openStorePage, "this platform has no store page to open");
    }
    engine::PlayerPrefs::SetInt(kAppRatedKey, 1);
}
