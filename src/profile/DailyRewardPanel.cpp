/*
 * Fills one day panel and, for the due day, schedules its payment. SetReward compares the day with
 * the due day: earlier days are ticked and dimmed, the due day is ticked at full opacity, later
 * days carry no tick. Only the due day arms Collect, which starts the gem flight, credits the gems
 * and has DailyRewardManager record the collection.
 */
#include "profile/DailyRewardPanel.h"

#include "engine/scene/Node.h"
#include "localization/orvane/LocalizedTextFormatted.h"
#include "profile/CurrencyManager.h"
#include "profile/DailyRewardManager.h"
#include "profile/GemFlight.h"
#include "profile/ThemeManagerExtentions.h"

namespace {

constexpr float kCollectDelay = 1.0f;
constexpr float kCollectedAlpha = 0.8f;
constexpr const char* kCheckmarkColorTag = "DCCheckmark";
constexpr const char* kCollectBorderColorTag = "DCCollectBorder";

std::string FormatDay(std::string text, int day) {
    const std::string number = std::to_string(day);
    // The search resumes where the number was put in; digits never form the placeholder, so the
    // loop ends.
    for (auto at = text.find("{0}"); at != std::string::npos; at = text.find("{0}", at))
        text.replace(at, 3, number);
    return text;
}

void Tint(engine::Image* image, std::string_view tag) {
    if (!image) return;
    // ShowCollected switches this node off for a day not yet reached, so it must be switched on
    // again here.
    image->GetNode()->SetActive(true);
    ThemeManagerExtentions::SetColorWithThemeId(*image, tag);
}

}  // namespace

void DailyRewardPanel::SetReward(int day, int dueDay, int reward) {
    day_ = day;
    rewardAmount = reward;
    if (engine::Text* t = txtDay.Get()) {
        t->text = FormatDay(dayFormat, day);
        // A translated label takes the day number into its own wording.
        using Orvane::Localization::LocalizedTextFormatted;
        if (auto* localized = t->GetNode()->GetComponent<LocalizedTextFormatted>())
            localized->SetValues(std::to_string(day));
    }
    if (engine::Text* t = txtReward.Get()) t->text = std::to_string(reward);
    // A panel may be set again during the delay; dropping the earlier call keeps it from paying
    // twice.
    CancelInvoke("Collect");
    if (day > dueDay) {
        ShowCollected(false, 1.0f);
        return;
    }
    ShowCollected(true, day < dueDay ? kCollectedAlpha : 1.0f);
    if (day == dueDay) Invoke("Collect", kCollectDelay, [this] { Collect(); });
}

void DailyRewardPanel::ShowCollected(bool collected, float alpha) {
    if (collected) {
        Tint(imgCheckmark.Get(), kCheckmarkColorTag);
        Tint(imgCollectedBorder.Get(), kCollectBorderColorTag);
    } else {
        if (engine::Image* i = imgCheckmark.Get()) i->GetNode()->SetActive(false);
        if (engine::Image* i = imgCollectedBorder.Get()) i->GetNode()->SetActive(false);
    }
    if (engine::CanvasGroup* g = panelGroup.Get()) g->alpha = alpha;
}

void DailyRewardPanel::Collect() {
    GemFlight::Play(GemsRewardPlacement.Get(), flightTarget.Get());
    if (CurrencyManager* currency = CurrencyManager::Instance()) currency->AddGems(rewardAmount);
    // The manager stores its own currentRewardDay, not this panel's day, and clears the pending
    // offer.
    if (DailyRewardManager* manager = DailyRewardManager::Instance())
        manager->SaveCollectRewardInfo();
}
