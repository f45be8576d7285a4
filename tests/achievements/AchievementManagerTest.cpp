// The achievement manager against a game service that records what it is told: progress in
// whole percent rounded down, one report per change with a second between reports, the
// completion event and the quest reward once, a failed report answered by one more pass, the
// states a load brings back, and the desktop service keeping progress across a restart.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "achievements/AchievementManager.h"
#include "achievements/QuestRewards.h"
#include "achievements/SocialSigninMessage.h"
#include "analytics/PlayerStat.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/reflect/ComponentRegistry.h"
#include "framework/MainThreadDispatcher.h"
#include "platform/GameService.h"
#include "platform/LocalGameService.h"
#include "support/EngineFixture.h"

namespace {

using namespace StandardModules::Social_Platform_Plugin::Scripts;
using Strings = std::vector<std::string>;

/// A service whose reports are recorded with the engine time they were made at; the next
/// `failures` reports fail.
class RecordingService final : public platform::GameService {
public:
    bool IsAuthenticated() const override { return signedIn; }
    // Answers within the call and leaves `signedIn` as it was, so a test that starts signed out
    // stays signed out even after a successful answer.
    void Authenticate(SignedIn done) const override { done(signInSucceeds); }
    void LoadAchievements(Loaded done) const override { done(states); }
    void ReportProgress(const std::string& id, double percent, Reported done) const override {
        // The percent is cut to a whole number and the time rounded to the nearest second, so a
        // report made a few frames after the start still reads "a=99@0" and one at 1.02 s reads
        // "@1".
        reports.push_back(id + "=" + std::to_string(static_cast<int>(percent)) + "@" +
                          std::to_string(static_cast<int>(engine::Time::time + 0.5)));
        // The counter drops only while it is above zero. With `failures` at 1 the first report
        // finds 1 <= 0 false, leaves 0 behind and answers false; the next finds 0 and succeeds.
        // The answer arrives before ReportProgress returns.
        done(failures <= 0 || failures-- <= 0);
    }
    void ShowAchievementsUI() const override { ++shown; }

    bool signedIn = true;
    bool signInSucceeds = true;
    std::vector<AchievementState> states;
    // The interface's methods are const, so what they record has to be mutable.
    mutable Strings reports;
    mutable int failures = 0;
    mutable int shown = 0;
};

// Has no behaviour of its own; it is the component that AchievementManager::Bind and Unbind are
// given.
class Host : public engine::Component {};

// The manager, the dispatcher queues, the current service and the analytics hook are all static
// and outlive a test. The constructor therefore sets each to a known state and the destructor
// takes it back, so that no test sees what another left.
class AchievementManagerTest : public testsupport::EngineTest {
protected:
    AchievementManagerTest() {
        engine::ComponentRegistry::Get().Register<MainThreadDispatcher>("MainThreadDispatcher");
        engine::ComponentRegistry::Get().Register<Host>("Host");
        MainThreadDispatcher::ClearQueues();
        MainThreadDispatcher::Instance();
        service = std::make_shared<RecordingService>();
        platform::GameServices::Set(service);
        AchievementManager::Reset();
        Bind();
        // rfind with position 0 is a prefix test: only names that start with "Achievement" are
        // counted. The hook captures `this`, which is why the destructor has to clear it.
        StandardModule::PlayerStat::OnSent = [this](const std::string& name, const std::string&) {
            if (name.rfind("Achievement", 0) == 0) ++achievementEvents;
        };
        granted_ = QuestRewards::OnRewardGrantedEvent.Subscribe(
            [this](const ZoltAchievement& a) { grants.push_back(a.androidId); });
        Frame();
    }
    ~AchievementManagerTest() override {
        // The destructor body runs before the members and the base fixture are destroyed, so the
        // manager lets go of the host and of `achievements` while both still exist.
        AchievementManager::Unbind(host);
        AchievementManager::Reset();
        platform::GameServices::Set(nullptr);
        StandardModule::PlayerStat::OnSent = nullptr;
        MainThreadDispatcher::ClearQueues();
    }

    void Bind() {
        host = engine::Node::Create("Host")->AddComponent<Host>();
        // The manager gets the address of the list, not a copy: tests add achievements after
        // binding, and the next check sees them.
        AchievementManager::Bind(host, &achievements);
    }
    /// An achievement that counts `count` towards `denominator`.
    void Add(const std::string& id, int* count, int denominator) {
        // The counter is captured by pointer and read anew at each progress query, so a test moves
        // progress by changing its own int, which must outlive the passes. The plain id goes in as
        // the Android one, the one seen in reports and grants.
        achievements.emplace_back(
            id + " name", "ios." + id, id, [count] { return *count; }, denominator);
    }

    // Shared with GameServices, so a test can change the answers and read the records while the
    // manager uses the service.
    std::shared_ptr<RecordingService> service;
    std::vector<ZoltAchievement> achievements;
    Host* host = nullptr;
    int achievementEvents = 0;
    Strings grants;

private:
    // Holds the subscription for as long as the fixture lives; its callback writes to `grants`.
    engine::Event<const ZoltAchievement&>::Subscription granted_;
};

TEST(ZoltAchievementTest, ProgressIsWholePercentRoundedDownAndAZeroDenominatorIsReported) {
    // 199 of 200 is 99.5 % and must read 99, so that nothing looks complete before its last step.
    // 5 of 4 gives 125, as there is no cap at 100, and 3 of 0 gives 0 instead of a division.
    struct Case {
        int numerator, denominator, percent;
    } cases[] = {{0, 10, 0}, {199, 200, 99},    {200, 200, 100}, {1, 3, 33},
                 {2, 3, 66}, {9999, 10000, 99}, {5, 4, 125},     {3, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.numerator) + "/" + std::to_string(c.denominator));
        // A new capture for each case, so the check below sees the messages of that case alone.
        testsupport::LogCapture logs;
        ZoltAchievement a(
            "Thing", "ios.thing", "thing", [&] { return c.numerator; }, c.denominator);
        EXPECT_EQ(a.GetProgress(), c.percent);
        EXPECT_EQ(logs.Contains("Why is the denominator for Thing 0?"), c.denominator == 0);
    }
    ZoltAchievement a(
        "Thing", "ios.thing", "thing", [] { return 1; }, 4);
    EXPECT_EQ(a.ToString(), "Thing with ID (thing) has progress 25%");
    EXPECT_EQ(a.ID(), "thing");
    EXPECT_EQ(a.TrackingName(), "ios.thing");
}

TEST_F(AchievementManagerTest, WithNoAchievementsACheckStartsAndEndsWithoutReports) {
    // A pass without reports has nothing to wait for: the check ends where it began.
    AchievementManager::CheckAchievementUnlock();
    EXPECT_FALSE(AchievementManager::isCheckingAchievements);
    EXPECT_FALSE(AchievementManager::shouldCheckAgain);
    Frame(2);
    EXPECT_TRUE(service->reports.empty());
}

TEST_F(AchievementManagerTest, NothingIsCheckedWhileThePlayerIsNotSignedIn) {
    // 5 of 5 is complete, so a pass that did run would leave both a report and a grant.
    int count = 5;
    Add("a", &count, 5);
    service->signedIn = false;
    AchievementManager::CheckAchievementUnlock();
    RunFor(3);
    EXPECT_FALSE(AchievementManager::isCheckingAchievements);
    EXPECT_TRUE(service->reports.empty());
    EXPECT_TRUE(grants.empty());
}

TEST_F(AchievementManagerTest, NinetyNinePointFiveReports99AndTheFullCountCompletesOnce) {
    int count = 199;
    Add("a", &count, 200);
    AchievementManager::CheckAchievementUnlock();
    RunFor(2);
    EXPECT_EQ(service->reports, (Strings{"a=99@0"}));
    EXPECT_EQ(AchievementManager::GetCachedProgress(achievements[0]), 99);
    EXPECT_EQ(achievementEvents, 0);
    EXPECT_TRUE(grants.empty());

    count = 200;
    // The first round reports 100 and completes the achievement; the other two find 100 already
    // cached and must add no report, event or grant.
    for (int i = 0; i < 3; ++i) {
        AchievementManager::CheckAchievementUnlock();
        RunFor(2);
    }
    ASSERT_EQ(service->reports.size(), 2u);
    // Only the first six characters are compared, which leaves out the second at which the report
    // was made.
    EXPECT_EQ(service->reports[1].substr(0, 6), "a=100@");
    EXPECT_EQ(achievementEvents, 1);
    EXPECT_EQ(grants, (Strings{"a"}));
    EXPECT_TRUE(QuestRewards::IsGranted("a"));
}

TEST_F(AchievementManagerTest, ReportsComeASecondApartNearestToCompletionFirstAndSkipsNoChange) {
    // The counts give 10, 90, 0 and 7 * 100 / 5 = 140 percent.
    int far = 1, near = 9, none = 0, past = 7;
    Add("far", &far, 10);
    Add("near", &near, 10);
    Add("none", &none, 10);
    Add("past", &past, 5);
    // The order follows what the service last heard: "near" was at 80 %, "far" at nothing.
    AchievementManager::SetCachedProgress(achievements[1], 80);
    AchievementManager::SetCachedProgress(achievements[3], 140);
    AchievementManager::CheckAchievementUnlock();
    RunFor(4);
    // "past" sorts last: its cached progress is beyond 100; its count gives 140 again, so it
    // is not reported; "none" has nothing to report and costs no wait.
    EXPECT_EQ(service->reports, (Strings{"near=90@0", "far=10@1"}));
    EXPECT_FALSE(AchievementManager::isCheckingAchievements);
}

TEST_F(AchievementManagerTest, ACheckAskedForDuringAPassRunsOneMorePass) {
    int a = 1, b = 1;
    Add("a", &a, 10);
    Add("b", &b, 10);
    AchievementManager::CheckAchievementUnlock();
    // Half a second lands in the wait between a's report at 0 and b's at 1. The first pass is
    // already done with "a", so its new count can only be reported by a further pass.
    RunFor(0.5);
    a = 2;
    AchievementManager::CheckAchievementUnlock();
    // Both requests set the same flag, so they lead to one further pass, not two. In it "a" goes
    // from 10 to 20, while "b" is still at 10 and stays quiet.
    AchievementManager::CheckAchievementUnlock();
    EXPECT_TRUE(AchievementManager::shouldCheckAgain);
    RunFor(5);
    EXPECT_EQ(service->reports, (Strings{"a=10@0", "b=10@1", "a=20@2"}));
    EXPECT_FALSE(AchievementManager::isCheckingAchievements);
}

TEST_F(AchievementManagerTest, AFailedReportCausesOneMoreFullPass) {
    int a = 3, b = 4;
    Add("a", &a, 10);
    Add("b", &b, 10);
    // Only a's first report is refused. Its 30 is not taken as delivered, so it still counts as a
    // change in the next pass.
    service->failures = 1;
    AchievementManager::CheckAchievementUnlock();
    RunFor(6);
    // Nothing was cached, so the first pass goes in list order; a's report failed, so a
    // second pass follows, b (now cached at 40) first and quiet, then a again.
    EXPECT_EQ(service->reports, (Strings{"a=30@0", "b=40@1", "a=30@2"}));
    EXPECT_FALSE(AchievementManager::isCheckingAchievements);
}

TEST_F(AchievementManagerTest, ATrackingDelegateReplacesTheDefaultEvent) {
    int count = 3;
    Add("a", &count, 3);
    Strings tracked;
    AchievementManager::AchievementTrackingDelegate = [&](const ZoltAchievement& a) {
        tracked.push_back(a.androidId);
    };
    AchievementManager::CheckAchievementUnlock();
    RunFor(2);
    EXPECT_EQ(tracked, (Strings{"a"}));
    EXPECT_EQ(achievementEvents, 0);
    // The delegate stands in for the analytics event alone; the quest reward is granted as before.
    EXPECT_EQ(grants, (Strings{"a"}));
}

TEST_F(AchievementManagerTest, ALoadGrantsWhatTheServiceHoldsCompleteAndNamesUnknownIds) {
    int a = 0, b = 0;
    Add("a", &a, 4);
    Add("b", &b, 4);
    // "a" is complete at the service though its count is 0 of 4, so the grant can only come from
    // the load. "gone" matches no entry of the list and is just logged.
    service->states = {{"a", 100}, {"b", 50}, {"gone", 100}};
    AchievementManager::LoadAchievementStatus();
    RunFor(2);
    EXPECT_EQ(grants, (Strings{"a"}));
    EXPECT_EQ(AchievementManager::GetCachedProgress(achievements[1]), 50);
    EXPECT_TRUE(logs.Contains("Achievement with ID gone from LoadAchievements is not present"));
    // The counts read 0, below what the service holds: nothing goes back down.
    EXPECT_TRUE(service->reports.empty());
}

TEST_F(AchievementManagerTest, SignInIsAttemptedOncePerRunAndLoadsOnSuccess) {
    service->states = {{"a", 100}};
    int a = 0;
    Add("a", &a, 1);
    AchievementManager::SignIn();
    AchievementManager::SignIn();
    EXPECT_TRUE(AchievementManager::AuthAttempted());
    RunFor(1);
    // The count is 0 of 1, so this grant shows that the sign-in was followed by a load.
    EXPECT_EQ(grants, (Strings{"a"}));
}

TEST_F(AchievementManagerTest, TheButtonShowsTheListOrAfterAFailedSignInTheDialog) {
    AchievementManager::OnAchievementButtonPressed();
    EXPECT_EQ(service->shown, 1);
    EXPECT_TRUE(logs.Contains("User authenticated, showing achievements"));

    service->signedIn = false;
    service->signInSucceeds = false;
    AchievementManager::OnAchievementButtonPressed();
    Frame();
    EXPECT_TRUE(
        logs.Contains("User failed to authenticate via button press, showing error dialog"));
    EXPECT_TRUE(AchievementManager::failedAuthThisSession);
    // With a failure remembered for the session, the press goes straight to the dialog, with no
    // new sign-in and no frame needed.
    AchievementManager::OnAchievementButtonPressed();
    EXPECT_TRUE(logs.Contains("We already failed auth this session, showing error dialog"));
    EXPECT_EQ(service->shown, 1);

    // Reset forgets the failed attempt. `signedIn` is still false, so the next press has to go
    // through a sign-in, which now succeeds.
    AchievementManager::Reset();
    service->signInSucceeds = true;
    AchievementManager::OnAchievementButtonPressed();
    Frame();
    EXPECT_TRUE(logs.Contains("User successfully authenticated via button press"));
    EXPECT_EQ(service->shown, 2);
}

TEST_F(AchievementManagerTest, TheRewardIsGrantedOnceEvenAcrossARestart) {
    int count = 1;
    Add("a", &count, 1);
    AchievementManager::CheckAchievementUnlock();
    RunFor(2);
    ASSERT_EQ(grants, (Strings{"a"}));
    engine::PlayerPrefs::Save();

    // Unbind needs the old host, so it comes before Restart and before Bind, which puts a new one
    // into `host`. The rest repeats the constructor's order: empty queues, dispatcher, binding.
    AchievementManager::Unbind(host);
    AchievementManager::Reset();
    Restart();
    MainThreadDispatcher::ClearQueues();
    MainThreadDispatcher::Instance();
    Bind();
    Frame();
    AchievementManager::CheckAchievementUnlock();
    RunFor(2);
    // `grants` belongs to the test and keeps the first run's entry, so a second grant would make
    // it two.
    EXPECT_EQ(grants, (Strings{"a"}));
    EXPECT_TRUE(QuestRewards::IsGranted("a"));
}

TEST_F(AchievementManagerTest, TheDesktopServiceKeepsTheHighestProgressAcrossARestart) {
    platform::GameServices::Set(std::make_shared<platform::LocalGameService>());
    int count = 3;
    // One counter drives both: 3 of 4 is 75 percent, 3 of 12 is 25.
    Add("a", &count, 4);
    Add("b", &count, 12);
    AchievementManager::CheckAchievementUnlock();
    RunFor(3);
    EXPECT_EQ(platform::LocalGameService::StoredProgress("a"), 75);
    EXPECT_EQ(platform::LocalGameService::StoredProgress("b"), 25);

    AchievementManager::Unbind(host);
    AchievementManager::Reset();
    Restart();
    MainThreadDispatcher::ClearQueues();
    MainThreadDispatcher::Instance();
    Bind();
    count = 0;  // a count that fell back does not take the service's progress down
    Frame();
    AchievementManager::SignIn();
    RunFor(2);
    // Both counts now give 0, so 75 and 25 can only have come from the service through the load
    // after sign-in.
    EXPECT_EQ(AchievementManager::GetCachedProgress(achievements[0]), 75);
    EXPECT_EQ(AchievementManager::GetCachedProgress(achievements[1]), 25);
    EXPECT_EQ(platform::LocalGameService::StoredProgress("a"), 75);
}

TEST(LocalGameServiceTest, RefusesIdsThatWouldBreakItsKeysAndValuesThatAreNotNumbers) {
    testsupport::LogCapture logs;
    platform::LocalGameService service;
    // The first three pair a bad id with a valid percent, the last a valid id with a value that is
    // no number, so each case has a single reason to be refused.
    struct Case {
        std::string id;
        double percent;
    } cases[] = {{"", 10}, {"two\nlines", 10}, {std::string(65, 'x'), 10}, {"nan", std::nan("")}};
    for (const Case& c : cases) {
        // Starts as true, so the check passes only if the callback was called with false before
        // ReportProgress returned.
        bool answer = true;
        service.ReportProgress(c.id, c.percent, [&](bool success) { answer = success; });
        EXPECT_FALSE(answer) << c.id;
    }
    EXPECT_EQ(logs.Count("[LocalGameService] refused a progress report"), 4);
}

}  // namespace
