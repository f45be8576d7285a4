#pragma once
// The book-keeping of quest rewards: each completed achievement earns its reward once for the
// life of the install. The grant is stored before it is announced, so a crash between the two
// loses a toast rather than paying twice. Listeners (the achievement toast, the game's gem
// payout) hear of each grant through OnRewardGrantedEvent. A grant made while nobody listens
// (a check at start-up, before the main scene is there) is held for this run and announced
// by AnnounceHeld once the listeners are.

#include <string>
#include <vector>

#include "achievements/ZoltAchievement.h"
#include "engine/core/Event.h"

namespace StandardModules::Social_Platform_Plugin::Scripts {

class QuestRewards {
public:
    static constexpr const char* kGrantedKeyPrefix = "questRewardGranted_";

    static inline engine::Event<const ZoltAchievement&> OnRewardGrantedEvent;

    /// Grants the reward of `achievement` unless it was granted before; true when granted now.
    static bool Grant(const ZoltAchievement& achievement);
    static bool IsGranted(const std::string& achievementId);
    /// Announces the grants held back for want of a listener, in the order they were made.
    static void AnnounceHeld();
    static std::size_t HeldCount() { return held_.size(); }

private:
    static inline std::vector<ZoltAchievement> held_;
};

}  // namespace StandardModules::Social_Platform_Plugin::Scripts
