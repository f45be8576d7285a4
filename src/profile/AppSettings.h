#pragma once
// The application's configuration record, shipped with the built-in content
// (data/AppSettings.json): review prompt rules, store and support links, the
// vibration switch of the build, gem amounts and the daily reward ladder.
// Code reads it through ProfileManager::GetAppSettings and never writes it.

#include <string>
#include <vector>

#include "engine/reflect/FieldVisitor.h"

struct DailyRewardSettings {
    /// Gems for day 1, day 2, ...; the last entry also pays every later day.
    std::vector<int> allDayRewards;

    void Reflect(engine::FieldVisitor& v) { v.Field("allDayRewards", allDayRewards); }
    /// The gems of ladder day `day` (from 1); 0 when the ladder is empty.
    int RewardOfDay(int day) const;
};

struct AppSettings {
    static constexpr const char* kResourcePath = "data/AppSettings.json";

    int currentAndroidStore = 0;
    std::string privacyPolicyURL;
    bool useNativeConsentDialog = false;
    bool enableSupportURL = true;
    std::string supportURL;
    /// The recipient and the subject's title of the feedback e-mail.
    std::string supportEmail;
    std::string gameDisplayTitle = "Tessivo";
    std::string appleID;
    bool showReviewPopupOnLaunch = true;
    std::string reviewPopupAppLaunchCount;
    bool showReviewPopupOnGameOver = true;
    std::string reviewPopupGameOverCount;
    float minRatingToNavigateToStore = 4.5f;
    bool showAppleStoreReviewPopupOniOS = true;
    bool neverShowReviewPopupIfRated = true;
    std::string amazonReviewURL;
    std::string samsungReviewURL;
    bool enableVibrations = true;
    int defaultGemsAmount = 240;
    int watchVideoRewardAmount = 35;
    int rescueGameGemsAmount = 35;
    bool useDailyRewards = true;
    DailyRewardSettings dailyRewardsSettings;

    void Reflect(engine::FieldVisitor& v) {
        v.Field("currentAndroidStore", currentAndroidStore);
        v.Field("privacyPolicyURL", privacyPolicyURL);
        v.Field("useNativeConsentDialog", useNativeConsentDialog);
        v.Field("enableSupportURL", enableSupportURL);
        v.Field("supportURL", supportURL);
        v.Field("supportEmail", supportEmail);
        v.Field("gameDisplayTitle", gameDisplayTitle);
        v.Field("appleID", appleID);
        v.Field("showReviewPopupOnLaunch", showReviewPopupOnLaunch);
        v.Field("reviewPopupAppLaunchCount", reviewPopupAppLaunchCount);
        v.Field("showReviewPopupOnGameOver", showReviewPopupOnGameOver);
        v.Field("reviewPopupGameOverCount", reviewPopupGameOverCount);
        v.Field("minRatingToNavigateToStore", minRatingToNavigateToStore);
        v.Field("showAppleStoreReviewPopupOniOS", showAppleStoreReviewPopupOniOS);
        v.Field("neverShowReviewPopupIfRated", neverShowReviewPopupIfRated);
        v.Field("amazonReviewURL", amazonReviewURL);
        v.Field("samsungReviewURL", samsungReviewURL);
        v.Field("enableVibrations", enableVibrations);
        v.Field("defaultGemsAmount", defaultGemsAmount);
        v.Field("watchVideoRewardAmount", watchVideoRewardAmount);
        v.Field("rescueGameGemsAmount", rescueGameGemsAmount);
        v.Field("useDailyRewards", useDailyRewards);
        v.Field("dailyRewardsSettings", dailyRewardsSettings);
    }
};

/// Session numbers from a list such as "3,10". A part that is not a plain integer is
/// logged with `what` (the field's name) and left out.
std::vector<int> ParseSessionList(std::string_view text, std::string_view what);
