#pragma once
// Decides once per local calendar day whether a daily reward is due and
// which day of the reward ladder it is: the ladder grows by one day per
// consecutive day of play and restarts at day 1 after a missed day. It asks
// at every counted session and at every return from the background, and
// shows the daily reward popup when a reward is due.

#include <optional>

#include "engine/core/Event.h"
#include "framework/UniqueComponent.h"
#include "profile/DailyRewards.h"
#include "profile/SessionInfo.h"

class DailyRewardManager : public UniqueComponent<DailyRewardManager> {
public:
    /// Raised when the popup is due, before it shows itself: a screen stack that shows the
    /// interrupting popups one at a time sets the flag and shows it in its turn.
    static inline engine::Event<bool&> OnPopupDueEvent;

    static constexpr const char* kLastRewardDay = "lastRewardDay";
    static constexpr const char* kLastRewardCollectionDate = "lastRewardCollectionDate";

    bool hasInitialised = false;
    bool isDailyRewardAvailable = false;
    /// The ladder day that is due (0 while an offer is withdrawn).
    int currentRewardDay = 1;
    /// The popup this manager shows.
    engine::Handle<DailyRewards> dailyRewardsPopup;

    void Reflect(engine::FieldVisitor& v) override {
        v.Field("isDailyRewardAvailable", isDailyRewardAvailable);
        v.Field("currentRewardDay", currentRewardDay);
        v.Field("dailyRewardsPopup", dailyRewardsPopup);
    }

    /// Records today's collection of `currentRewardDay`; the offer is then used up.
    void SaveCollectRewardInfo();
    /// The popup has been asked for and its reward not yet collected.
    bool IsOfferPending() const { return offerPending_; }

    /// Whole local calendar days from the last collection to now; empty when none is stored.
    static std::optional<int> DaysSinceLastCollection();

protected:
    void Start() override { hasInitialised = true; }
    void OnEnable() override;
    void OnDisable() override;
    void OnApplicationPause(bool paused) override;

private:
    void OnSessionUpdated(const SessionInfo& info);
    void CheckDate();
    /// Sets a last-collection date more than a day after the trusted network time back to
    /// that time (logged); true when it did.
    bool RepairDateAheadOfTrustedTime();
    void Offer(int day);
    void ShowDailyRewardsPopup();

    engine::Event<SessionInfo>::Subscription session_;
    bool offerPending_ = false;
};
