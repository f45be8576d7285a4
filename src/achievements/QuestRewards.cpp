/*
 * Records each grant in PlayerPrefs under a prefix plus the achievement's id, then raises the
 * event at once or keeps the achievement in held_ until AnnounceHeld finds a subscriber.
 */
#include "achievements/QuestRewards.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"

namespace StandardModules::Social_Platform_Plugin::Scripts {

bool QuestRewards::IsGranted(const std::string& achievementId) {
    return engine::PlayerPrefs::GetInt(kGrantedKeyPrefix + achievementId, 0) == 1;
}

bool QuestRewards::Grant(const ZoltAchievement& achievement) {
    // With an empty id, all such achievements would share the bare prefix as their key, and the
    // first grant would block the others.
    if (achievement.androidId.empty()) {
        engine::Log::Error("[QuestRewards] an achievement without an id has no reward: " +
                           achievement.CanonicalName);
        return false;
    }
    if (IsGranted(achievement.androidId)) return false;
    engine::PlayerPrefs::SetInt(kGrantedKeyPrefix + achievement.androidId, 1);
    engine::PlayerPrefs::Save();
    engine::Log::Info("[QuestRewards] granted the reward of " + achievement.androidId);
    if (OnRewardGrantedEvent.SubscriberCount() == 0)
        held_.push_back(achievement);
    else
        OnRewardGrantedEvent.Raise(achievement);
    return true;
}

void QuestRewards::AnnounceHeld() {
    if (OnRewardGrantedEvent.SubscriberCount() == 0) return;
    // held_ is emptied before raising, so a listener that grants again cannot disturb this loop.
    const std::vector<ZoltAchievement> held = std::exchange(held_, {});
    for (const ZoltAchievement& achievement : held) OnRewardGrantedEvent.Raise(achievement);
}

}  // namespace StandardModules::Social_Platform_Plugin::Scripts
