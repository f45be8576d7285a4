#include "profile/DailyRewardManager.h"

#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PrefCounter.h"
#include "engine/scene/Node.h"
#include "profile/DailyRewards.h"
#include "profile/LocalDateTime.h"
#include "profile/ProfileManager.h"
#include "profile/SessionManager.h"
#include "services/NetworkTimeBounds.h"

namespace {

using StandardModule::ZoltGameManagerClock;

}  // namespace

void DailyRewardManager::OnEnable() {
    session_ = SessionManager::OnSessionUpdatedEvent.Subscribe(
        [this](const SessionInfo& info) { OnSessionUpdated(info); });
}

void DailyRewardManager::OnDisable() {
    session_.Reset();
}

void DailyRewardManager::OnApplicationPause(bool paused) {
    if (!paused && hasInitialised) CheckDate();
}

void DailyRewardManager::OnSessionUpdated(const SessionInfo& info) {
    ProfileManager* profile = ProfileManager::Instance();
    if (profile && !profile->GetAppSettings().useDailyRewards) return;
    if (info.currentSessionCount == 1)
        Offer(1);
    else
        CheckDate();
}

std::optional<int> DailyRewardManager::DaysSinceLastCollection() {
    const auto last = LocalDateTime::Load(kLastRewardCollectionDate);
    if (!last) return std::nullopt;
    const std::chrono::sys_days today{
        ZoltGameManagerClock::LocalDate(ZoltGameManagerClock::GetUtcNow())};
    const std::chrono::sys_days then{ZoltGameManagerClock::LocalDate(*last)};
    return static_cast<int>((today - then).count());
}

bool DailyRewardManager::RepairDateAheadOfTrustedTime() {
    const auto trusted = ZoltGameManagerClock::TrustedNetworkNow();
    if (!trusted) return false;
    const auto last = LocalDateTime::Load(kLastRewardCollectionDate);
    if (!last || *last <= *trusted + std::chrono::days{1}) return false;
    // Collected while the device clock ran ahead: the date would hold every reward back until
    // the clock catches up. The trusted time takes its place; the ladder goes on from there.
    engine::Log::Warning(
        "[DailyRewardManager] the last reward's date " +
        StandardModule::Utils::NetworkTimeBounds::Format(*last) +
        " is more than a day after the network time " +
        StandardModule::Utils::NetworkTimeBounds::Format(*trusted) +
        ": the device clock was wrong when it was stored; it is set to the network time");
    LocalDateTime::Store(kLastRewardCollectionDate, *trusted);
    return true;
}

void DailyRewardManager::CheckDate() {
    RepairDateAheadOfTrustedTime();
    // Never collected (the first offer was not shown, or rewards were switched on later):
    // the ladder starts, rather than waiting for a date that will never be stored.
    const int days = DaysSinceLastCollection().value_or(2);
    if (days < 0) {
        // The clock went back: withdraw the offer and restart the ladder.
        engine::PlayerPrefs::DeleteKey(kLastRewardDay);
        isDailyRewardAvailable = false;
        currentRewardDay = 0;
        return;
    }
    if (days == 0) return;
    if (days == 1) {
        Offer(engine::PrefCounter::Add(engine::PlayerPrefs::GetInt(kLastRewardDay, 0), 1));
        return;
    }
    engine::PlayerPrefs::DeleteKey(kLastRewardDay);
    Offer(1);
}

void DailyRewardManager::Offer(int day) {
    // A second check before the collect (a return from the background is followed by its
    // session) must not pay the same day twice.
    if (offerPending_) return;
    currentRewardDay = day;
    isDailyRewardAvailable = true;
    offerPending_ = true;
    ShowDailyRewardsPopup();
}

void DailyRewardManager::ShowDailyRewardsPopup() {
    // In the shell the popup waits its turn behind the other interrupting popups.
    bool queued = false;
    OnPopupDueEvent.Raise(queued);
    if (queued) return;
    DailyRewards* popup = dailyRewardsPopup.Get();
    if (!popup) {
        engine::Log::Error("[DailyRewardManager] no daily reward popup in the scene");
        offerPending_ = false;
        return;
    }
    popup->Show();
}

void DailyRewardManager::SaveCollectRewardInfo() {
    engine::PlayerPrefs::SetInt(kLastRewardDay, currentRewardDay);
    LocalDateTime::Store(kLastRewardCollectionDate, ZoltGameManagerClock::GetUtcNow());
    isDailyRewardAvailable = false;
    offerPending_ = false;
}
