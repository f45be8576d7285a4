// The daily reward ladder in the real main scene, on the stepped clock and an
// injected calendar: which day is due after each kind of absence, the popup's
// panels, the automatic collect and what it stores, the return from the
// background, a clock set back, and a ladder longer than its configuration.
#include <gtest/gtest.h>

#include <climits>

#include "engine/scene/Node.h"
#include "engine/time/Time.h"
#include "profile/CurrencyManager.h"
#include "profile/DailyRewardManager.h"
#include "profile/DailyRewards.h"
#include "profile/LocalDateTime.h"
#include "profile/ProfileFixture.h"
#include "profile/ProfileManager.h"

namespace {

using namespace std::chrono;

// Tests first write the stored values, then launch the scene, then step the clock with RunFor. The
// order matters, because what is due is worked out from those values after the launch. The helpers
// below reach into the running scene, so apart from Collected they need a launch first.
class DailyRewardTest : public testsupport::ProfileTest {
protected:
    /// A player who has played before and collected ladder day `day` `daysAgo` days ago.
    void Collected(int day, int daysAgo) {
        // A count above zero makes this a returning player, so the day offered comes from the
        // stored ladder and not from a first session.
        engine::PlayerPrefs::SetInt("currentSessionCount", 5);
        engine::PlayerPrefs::SetInt("lastRewardDay", day);
        // The extra hour puts the time clearly inside the day meant: 0 gives one hour ago and 1
        // gives 25 hours ago. A negative count stores a future date, so -1 gives 23 hours ahead.
        LocalDateTime::Store("lastRewardCollectionDate", Now() - days{daysAgo} - hours{1});
    }
    // Looked up on each call and never kept, because a relaunch or restart in the middle of a test
    // may replace the manager.
    DailyRewardManager& Manager() { return *DailyRewardManager::Instance(); }
    DailyRewards& Popup() { return *Manager().dailyRewardsPopup.Get(); }
    bool PopupShown() { return Popup().GetNode()->ActiveInHierarchy(); }
    // Steps single frames, at most 120 or two seconds at 60 Hz, and stops on the very frame the
    // popup appears, so times can be measured from there. A failed ASSERT in here leaves only this
    // helper, and the calling test goes on.
    void WaitForPopup() {
        for (int frame = 0; frame < 120 && !PopupShown(); ++frame) Frame();
        ASSERT_TRUE(PopupShown());
    }
    int Balance() { return CurrencyManager::Instance()->GetCurrentGemsBalance(); }
    float ContinueAlpha() {
        return Popup().btnContinue->GetComponent<engine::CanvasGroup>()->alpha;
    }
    /// Gems flying over the canvas now.
    int GemsInFlight() {
        // The gems are siblings of the popup under its parent and not its children, so they are
        // counted there by the start of their name.
        int n = 0;
        for (auto& child : Popup().GetNode()->Parent()->Children())
            n += child->name.starts_with("GemFlight") ? 1 : 0;
        return n;
    }
    // Taken from the loaded settings, so most tests hold whatever amounts are configured.
    int Reward(int day) {
        return ProfileManager::Instance()->GetAppSettings().dailyRewardsSettings.RewardOfDay(day);
    }
    /// "day:alpha:checkmark" for each panel, left to right.
    std::vector<std::string> Panels() {
        std::vector<std::string> out;
        for (auto& handle : Popup().allDayRewards) {
            DailyRewardPanel& p = *handle.Get();
            char alpha[8];
            // Rounded to one decimal so that the alphas can be compared as text.
            std::snprintf(alpha, sizeof alpha, "%.1f", p.panelGroup->alpha);
            out.push_back(std::to_string(p.Day()) + ":" + alpha + ":" +
                          (p.imgCheckmark->GetNode()->ActiveSelf() ? "v" : "-"));
        }
        return out;
    }
};

TEST_F(DailyRewardTest, CollectedOnDayThreeYesterdayShowsDaysTwoToEightWithDayFourDue) {
    Collected(3, 1);
    Launch();
    RunFor(0.6);
    ASSERT_TRUE(PopupShown());
    EXPECT_EQ(Manager().currentRewardDay, 4);
    EXPECT_TRUE(Manager().isDailyRewardAvailable);
    // The row has seven panels and starts two days before the due one, here 4 - 2 = 2. Days
    // already collected are faded to 0.8. The due day shows its checkmark at full strength even
    // before it is paid, and later days have none.
    EXPECT_EQ(Panels(), (std::vector<std::string>{"2:0.8:v", "3:0.8:v", "4:1.0:v", "5:1.0:-",
                                                  "6:1.0:-", "7:1.0:-", "8:1.0:-"}));
    DailyRewardPanel& due = *Popup().allDayRewards[2].Get();
    EXPECT_EQ(due.txtDay->text, "Day 4");
    EXPECT_EQ(due.txtReward->text, std::to_string(Reward(4)));
    EXPECT_EQ(Popup().allDayRewards[6]->rewardAmount, Reward(7)) << "day 8 pays the last amount";
}

TEST_F(DailyRewardTest, TheDueDayIsCollectedOneSecondLaterWhateverThePlayerDoes) {
    Collected(3, 1);
    // Stored explicitly to have a round start. Without a stored balance the player begins with
    // 240, which the other tests count from.
    engine::PlayerPrefs::SetInt("currentBalance", 100);
    Launch();
    RunFor(0.6);
    ASSERT_TRUE(PopupShown());
    EXPECT_FALSE(Popup().btnContinue->interactable);
    EXPECT_FLOAT_EQ(ContinueAlpha(), 0.5f) << "a button that cannot be pressed looks faded";
    // This and the next step bracket the payment: nothing at 1.4 seconds after launch, paid by
    // 1.55. With a delay of one second, the popup must have appeared between 0.4 and 0.55.
    RunFor(0.8);
    EXPECT_EQ(Balance(), 100);
    EXPECT_EQ(GemsInFlight(), 0);
    RunFor(0.15);
    EXPECT_EQ(Balance(), 100 + Reward(4));
    EXPECT_GT(GemsInFlight(), 0) << "the collected gems fly to the balance";
    EXPECT_EQ(engine::PlayerPrefs::GetInt("lastRewardDay"), 4);
    // Zero days means that today's date was stored with the payment, which is what blocks a second
    // reward after the relaunch below.
    EXPECT_EQ(DailyRewardManager::DaysSinceLastCollection(), 0);
    EXPECT_FALSE(Manager().isDailyRewardAvailable);
    EXPECT_FALSE(Popup().btnContinue->interactable);
    // Now 3.65 seconds after launch, which is past three seconds from the latest moment the popup
    // can have appeared.
    RunFor(2.1);
    EXPECT_EQ(GemsInFlight(), 0) << "landed gems are gone";
    EXPECT_TRUE(Popup().btnContinue->interactable) << "continue wakes three seconds after showing";
    EXPECT_FLOAT_EQ(ContinueAlpha(), 1.0f);
    Popup().OnContinueButton();
    EXPECT_FALSE(PopupShown());
    Relaunch();
    RunFor(3);
    EXPECT_FALSE(PopupShown()) << "one reward a day";
    EXPECT_EQ(Balance(), 100 + Reward(4));
}

TEST_F(DailyRewardTest, ContinueFillsAcrossWhileItWaitsAndWakesWhenFull) {
    Collected(3, 1);
    Launch();
    WaitForPopup();
    const double shown = engine::Time::unscaledTime;
    ASSERT_TRUE(Popup().continueWaitFill) << "the popup has no bar on its continue button";
    engine::Image& fill = *Popup().continueWaitFill.Get();
    // Runs to a time counted from the showing and not by a step from the last check, so rounding
    // to whole frames does not add up over the checks.
    const auto at = [&](double seconds) {
        RunFor(shown + seconds - engine::Time::unscaledTime);
        return fill.GetNode()->ActiveInHierarchy();
    };
    // A frame's step of the 60 Hz clock either way.
    constexpr float kStep = 1.0f / 60 / DailyRewards::kContinueDelay + 1e-4f;
    // The fill is the share of the wait that has passed: with three seconds to wait, 1.5 gives one
    // half. The last time, 2.9, is just before the button wakes.
    for (const double t : {0.0, 0.75, 1.5, 2.9}) {
        SCOPED_TRACE(t);
        EXPECT_TRUE(at(t)) << "the bar shows while continue waits";
        EXPECT_NEAR(fill.fillAmount, t / DailyRewards::kContinueDelay, kStep);
        EXPECT_FALSE(Popup().btnContinue->interactable);
    }
    // The extra 0.02 seconds is a little more than one 60 Hz frame, so the frame that wakes the
    // button has run.
    EXPECT_FALSE(at(DailyRewards::kContinueDelay + 0.02)) << "gone once continue wakes";
    EXPECT_TRUE(Popup().btnContinue->interactable);
    Popup().OnContinueButton();
    ASSERT_FALSE(PopupShown());
    RunFor(1);
    SetNow(Now() + days{1});
    StayInBackground(300);  // back the next day: the next reward is offered
    WaitForPopup();
    EXPECT_TRUE(fill.GetNode()->ActiveInHierarchy());
    // The first showing left the bar full, so a small value here means that opening the popup
    // resets it.
    EXPECT_LT(fill.fillAmount, kStep) << "a second showing fills from the start again";
}

TEST_F(DailyRewardTest, ClosingThePopupAtOnceStillCollects) {
    Collected(1, 1);
    Launch();
    RunFor(0.6);
    ASSERT_TRUE(PopupShown());
    // Closed before the second is over, so the payment must not depend on the popup staying
    // active.
    Popup().OnCloseButton();
    EXPECT_FALSE(PopupShown());
    RunFor(1.2);
    EXPECT_EQ(Balance(), 240 + Reward(2));
}

TEST_F(DailyRewardTest, TheDueDayFollowsTheTimeSinceTheLastCollection) {
    struct Case {
        const char* what;
        int lastDay;
        int daysAgo;
        bool shown;
        int due;
        int firstShown;
    };
    // A collection yesterday makes the next day due, and any longer gap starts again at 1. The
    // first panel is two days before the due one but never below 1, so due 3 starts at 1 and due 9
    // at 7. After a collection today nothing is offered, though the current day reads 1.
    const Case cases[] = {
        {"yesterday on day 1", 1, 1, true, 2, 1}, {"yesterday on day 2", 2, 1, true, 3, 1},
        {"yesterday on day 3", 3, 1, true, 4, 2}, {"a day missed", 3, 2, true, 1, 1},
        {"a week away", 6, 7, true, 1, 1},        {"today already", 3, 0, false, 1, 0},
        {"yesterday on day 8", 8, 1, true, 9, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row needs a clean start in this order: stored values wiped, the app restarted, the
        // row's values written and only then the launch that reads them.
        engine::PlayerPrefs::DeleteAll();
        Restart();
        Collected(c.lastDay, c.daysAgo);
        Launch();
        RunFor(0.6);
        ASSERT_EQ(PopupShown(), c.shown);
        EXPECT_EQ(Manager().currentRewardDay, c.due);
        if (!c.shown) continue;
        EXPECT_EQ(Popup().allDayRewards[0]->Day(), c.firstShown);
        RunFor(1.1);
        EXPECT_EQ(Balance(), 240 + Reward(c.due));
        EXPECT_EQ(engine::PlayerPrefs::GetInt("lastRewardDay"), c.due);
    }
}

TEST_F(DailyRewardTest, DayNineOfASevenDayLadderPaysTheDaySevenAmount) {
    Collected(8, 1);
    Launch();
    // Long enough for the popup to appear and the automatic collect a second later to run.
    RunFor(1.7);
    const auto& ladder = ProfileManager::Instance()->GetAppSettings().dailyRewardsSettings;
    ASSERT_EQ(ladder.allDayRewards.size(), 7u);
    EXPECT_EQ(Manager().currentRewardDay, 9);
    // Index 6 is day 7, the last one configured. Later days keep counting up but go on paying this
    // amount.
    EXPECT_EQ(Balance(), 240 + ladder.allDayRewards[6]);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("lastRewardDay"), 9);
}

TEST_F(DailyRewardTest, ALadderDayStoredAtItsLimitIsOfferedAgainInsteadOfWrapping) {
    // One more than INT_MAX does not fit an int, and signed overflow is undefined in C++. The due
    // day therefore stays at the limit.
    Collected(INT_MAX, 1);
    Launch();
    RunFor(1.7);
    const auto& ladder = ProfileManager::Instance()->GetAppSettings().dailyRewardsSettings;
    EXPECT_EQ(Manager().currentRewardDay, INT_MAX);
    // The row usually runs four days past the due one, which would overflow as well, so here it is
    // shifted back to end on the due day.
    EXPECT_EQ(Popup().allDayRewards.back()->Day(), INT_MAX) << "the row ends on the due day";
    EXPECT_EQ(Balance(), 240 + ladder.allDayRewards.back());
    EXPECT_EQ(engine::PlayerPrefs::GetInt("lastRewardDay"), INT_MAX);
}

TEST_F(DailyRewardTest, ADateStoredFarAheadOfATrustedNetworkTimeIsRepairedAndTheLadderGoesOn) {
    struct Case {
        const char* what;
        int daysAhead;
        bool trusted;
        bool repaired;
    };
    // A repair needs both a trusted time and a stored date more than a day ahead of it. "Two days
    // ahead" is really 47 hours, because Collected takes an hour off, and that is still over the
    // limit.
    const Case cases[] = {
        {"ten years ahead, network time trusted", 3650, true, true},
        {"two days ahead, network time trusted", 2, true, true},
        {"ten years ahead, no trusted time", 3650, false, false},
    };
    // The trusted clock is shared by the whole program and its lambda holds a pointer to this
    // fixture. The guard removes it even when an ASSERT leaves the test early, before the fixture
    // is destroyed.
    struct Uninstall {
        ~Uninstall() { Clock::SetTrustedNetworkClock({}); }
    } uninstall;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::PlayerPrefs::DeleteAll();
        // Otherwise the repair message of an earlier row would still be found in the row that
        // expects none.
        logs.Clear();
        Restart();
        if (c.trusted) Clock::SetTrustedNetworkClock([this] { return std::optional{Now()}; });
        Collected(3, -c.daysAhead);
        // Read before the launch, so the untrusted row can show that the date was left exactly as
        // it was.
        const auto stored = LocalDateTime::Load("lastRewardCollectionDate");
        Launch();
        RunFor(2);
        EXPECT_FALSE(PopupShown());
        EXPECT_EQ(logs.Contains("is more than a day after the network time"), c.repaired);
        const auto now = LocalDateTime::Load("lastRewardCollectionDate");
        ASSERT_TRUE(now);
        if (c.repaired) {
            // The repair happens during the two seconds run above, so the stored time lies
            // slightly behind the present one.
            EXPECT_LT(abs(*now - Now()), seconds{5}) << "set to the trusted time";
            EXPECT_EQ(engine::PlayerPrefs::GetInt("lastRewardDay"), 3) << "the ladder is kept";
            // The next day the ladder goes on instead of waiting for the wrong date.
            SetNow(Now() + days{1});
            Relaunch();
            RunFor(0.6);
            EXPECT_TRUE(PopupShown());
            EXPECT_EQ(Manager().currentRewardDay, 4);
        } else {
            EXPECT_EQ(*now, *stored) << "an untrusted clock repairs nothing";
        }
        // Taken out after every row, so that a row without a trusted time really runs without one.
        Clock::SetTrustedNetworkClock({});
    }
}

TEST_F(DailyRewardTest, AClockSetBackWithdrawsTheOfferAndRestartsTheLadder) {
    Collected(4, -1);  // "collected tomorrow"
    Launch();
    RunFor(2);
    EXPECT_FALSE(PopupShown());
    EXPECT_FALSE(Manager().isDailyRewardAvailable);
    EXPECT_EQ(Manager().currentRewardDay, 0);
    // The ladder day is forgotten, not just ignored, which is why the offer below is day 1 and not
    // day 5.
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("lastRewardDay"));
    EXPECT_EQ(Balance(), 240);
    // Once the stored date is yesterday, the ladder starts again at day 1.
    SetNow(Now() + days{2});
    StayInBackground(10);
    RunFor(0.1);
    ASSERT_TRUE(PopupShown());
    EXPECT_EQ(Manager().currentRewardDay, 1);
}

TEST_F(DailyRewardTest, TheFirstSessionOffersDayOne) {
    Launch();
    RunFor(0.6);
    ASSERT_TRUE(PopupShown());
    EXPECT_EQ(Manager().currentRewardDay, 1);
    // There are no earlier days to show, so the due day takes the first panel and not the third.
    EXPECT_EQ(Panels().front(), "1:1.0:v");
    RunFor(1.1);
    EXPECT_EQ(Balance(), 240 + Reward(1));
}

TEST_F(DailyRewardTest, APlayerWhoNeverCollectedIsOfferedDayOne) {
    // A returning player without a ladder day or a date: the missing record must lead to day 1,
    // not to no offer.
    engine::PlayerPrefs::SetInt("currentSessionCount", 3);
    Launch();
    RunFor(0.6);
    ASSERT_TRUE(PopupShown());
    EXPECT_EQ(Manager().currentRewardDay, 1);
}

TEST_F(DailyRewardTest, SwitchedOffDailyRewardsOfferNothingAtASession) {
    Collected(2, 1);
    Launch();
    // The settings exist only after the launch, so the switch is thrown here, before the clock has
    // run and the offer has been made.
    ProfileManager::Instance()->appSettings->useDailyRewards = false;
    RunFor(2);
    EXPECT_FALSE(PopupShown());
    EXPECT_EQ(Balance(), 240);
}

TEST_F(DailyRewardTest, AReturnFromTheBackgroundOnANewDayOffersAndPaysOnce) {
    Launch();
    RunFor(3);  // the first session collects day 1
    Popup().OnCloseButton();
    ASSERT_EQ(Balance(), 240 + Reward(1));
    RunFor(1);
    // Back the next day after more than two minutes: the return and its session both check.
    App().SetPaused(true);
    SetNow(Now() + days{1});
    StayInBackground(300);
    RunFor(0.1);
    ASSERT_TRUE(PopupShown()) << "the return itself checks the date";
    EXPECT_EQ(Manager().currentRewardDay, 2);
    // Closed before the return's session is counted: that session must not offer day 2 again.
    RunFor(0.2);
    Popup().OnCloseButton();
    // Long enough for the collect that was still pending at the close and for the session counted
    // after the return.
    RunFor(3);
    EXPECT_FALSE(PopupShown());
    EXPECT_EQ(Balance(), 240 + Reward(1) + Reward(2)) << "day 2 is paid once";
    EXPECT_EQ(engine::PlayerPrefs::GetInt("lastRewardDay"), 2);
    // Two sessions show that the return was counted as one, so the single payment held although
    // the date was checked twice.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("currentSessionCount"), 2);
}

}  // namespace
