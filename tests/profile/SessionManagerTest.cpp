// Session counting on the stepped clock and calendar: the launch session half a
// second after start, the two-minute background rule, the return right after
// launch, day keys across a new year, and the durations of the session record.
#include <gtest/gtest.h>

#include <climits>

#include "profile/LocalDateTime.h"
#include "profile/ProfileFixture.h"
#include "profile/SessionManager.h"

namespace {

using namespace std::chrono;

// Drives the session manager through launches, pauses and returns, and compares the sessions it
// announces with the counters and dates it leaves in the player preferences. The constructor
// subscribes before a test launches anything, so the launch session is recorded too. Tests move
// time in two ways: RunFor runs frames, while StayInBackground shifts only the calendar, so a
// session due after a return shows up once frames run again.
class SessionManagerTest : public testsupport::ProfileTest {
protected:
    SessionManagerTest() {
        session = SessionManager::OnSessionUpdatedEvent.Subscribe(
            [this](const SessionInfo& info) { sessions.push_back(info); });
    }

    std::vector<SessionInfo> sessions;
    // Declared after the vector so that it is destroyed first, since its callback writes to that
    // vector.
    engine::Event<SessionInfo>::Subscription session;
};

TEST_F(SessionManagerTest, TheLaunchCountsSessionOneHalfASecondAfterStart) {
    Launch();
    EXPECT_TRUE(engine::PlayerPrefs::HasKey("firstOpenDate"));
    // The two runs stop on either side of the half second, at about 0.45 and 0.55, which leaves
    // room for the length of a frame.
    RunFor(0.45);
    EXPECT_TRUE(sessions.empty());
    RunFor(0.1);
    ASSERT_EQ(sessions.size(), 1u);
    EXPECT_EQ(sessions[0].currentSessionCount, 1);
    EXPECT_EQ(sessions[0].currentSessionOfDay, 1);
    EXPECT_EQ(sessions[0].durationSinceLastAccessed, SessionInfo::Ticks{0}) << "never accessed";
    EXPECT_EQ(SessionManager::Instance()->getCurrentSessionInfo().currentSessionCount, 1);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("currentSessionCount"), 1);
}

TEST_F(SessionManagerTest, OnlyAStayOfTwoMinutesOrMoreInTheBackgroundCountsASession) {
    struct Case {
        double seconds;
        bool counts;
    };
    // A tick is 100 nanoseconds, so 119.9999999 seconds is 1199999999 ticks, one short of the
    // limit, and 120 is the first value that counts.
    for (const Case c :
         {Case{119, false}, Case{119.9999999, false}, Case{120, true}, Case{600, true}}) {
        SCOPED_TRACE(c.seconds);
        sessions.clear();
        // Without this wipe the counter would carry over between cases, and the launch and return
        // of the 120 second case would count as 3 and 4, not 1 and 2.
        engine::PlayerPrefs::DeleteAll();
        Restart();
        Launch();
        RunFor(1);
        StayInBackground(c.seconds);
        // Right after the return the pause time is still there, even for a stay that counts; it is
        // removed only while the following frames run.
        EXPECT_TRUE(engine::PlayerPrefs::HasKey("lastPauseTime"));
        RunFor(1);
        ASSERT_EQ(sessions.size(), c.counts ? 2u : 1u);
        EXPECT_EQ(engine::PlayerPrefs::HasKey("lastPauseTime"), !c.counts)
            << "a counted session removes the pause time";
        if (c.counts) {
            EXPECT_EQ(sessions[1].currentSessionCount, 2);
        }
    }
}

TEST_F(SessionManagerTest, TheReturnRightAfterLaunchNeverCounts) {
    Launch();
    RunFor(1);
    // The calendar follows the stepped clock, so ten minutes pass here, but no pause was ever
    // sent. That is the difference from the next test, where a pause comes first and the return
    // counts.
    EngineTest::Clock().Skip(600);
    App().SetPaused(false);
    RunFor(1);
    EXPECT_EQ(sessions.size(), 1u);
    EXPECT_TRUE(SessionManager::Instance()->isFreshLauched);
}

TEST_F(SessionManagerTest, AReturnWithoutAStoredPauseTimeCounts) {
    Launch();
    RunFor(1);
    App().SetPaused(true);
    engine::PlayerPrefs::DeleteKey("lastPauseTime");
    App().SetPaused(false);
    RunFor(1);
    EXPECT_EQ(sessions.size(), 2u);
}

TEST_F(SessionManagerTest, SessionsEitherSideOfNewYearUseTheDayKeysOfTheirLocalDays) {
    // 23:58 local on 31 December is 22:58 UTC: the day is the local one.
    SetNow(LocalTime(year{2024} / 12 / 31, hours{23} + minutes{58}));
    Launch();
    RunFor(1);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("currentSessionOfDay_2024_366"), 1);
    StayInBackground(30);
    StayInBackground(150);  // back at 00:01 local on 1 January
    RunFor(1);
    ASSERT_EQ(sessions.size(), 2u);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("currentSessionOfDay_2024_366"), 1);
    // 00:01 local is still 23:01 UTC on 31 December, so a key taken from the UTC day would have
    // raised the 2024_366 counter to 2 instead.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("currentSessionOfDay_2025_1"), 1);
    EXPECT_EQ(sessions[1].currentSessionCount, 2);
    EXPECT_EQ(sessions[1].currentSessionOfDay, 1);
    StayInBackground(200);
    RunFor(1);
    ASSERT_EQ(sessions.size(), 3u);
    EXPECT_EQ(sessions[2].currentSessionOfDay, 2);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("currentSessionOfDay_2025_1"), 2);
}

TEST_F(SessionManagerTest, DayKeysCountTheDayOfTheYearWithoutLeadingZeros) {
    struct Case {
        year_month_day date;
        const char* key;
    };
    for (const Case& c : {Case{year{2024} / 12 / 31, "currentSessionOfDay_2024_366"},
                          Case{year{2025} / 12 / 31, "currentSessionOfDay_2025_365"},
                          Case{year{2025} / 1 / 1, "currentSessionOfDay_2025_1"},
                          Case{year{2025} / 2 / 9, "currentSessionOfDay_2025_40"},
                          Case{year{2024} / 3 / 1, "currentSessionOfDay_2024_61"}}) {
        SCOPED_TRACE(c.key);
        // Local time is an hour ahead, so 00:30 local is 23:30 UTC on the day before; both ends of
        // the local day must still give one key. For 1 March 2024 that is 31 + 29 + 1 = 61.
        EXPECT_EQ(SessionManager::SessionOfDayKey(LocalTime(c.date, minutes{30})), c.key);
        EXPECT_EQ(SessionManager::SessionOfDayKey(LocalTime(c.date, hours{23} + minutes{30})),
                  c.key);
    }
}

TEST_F(SessionManagerTest, ASessionRecordsTheTimeSinceLastUseAndSinceTheFirstLaunch) {
    Launch();
    RunFor(1);
    App().Shutdown();
    // The program comes back a day later.
    const UtcTime quitAt = *LocalDateTime::Load("lastAccessedDate");
    Restart();
    SetNow(quitAt + hours{24});
    Launch();
    RunFor(1);
    ASSERT_EQ(sessions.size(), 2u);
    EXPECT_EQ(sessions[1].currentSessionCount, 2);
    // The session is counted half a second after the second launch, which gives 86400 + 0.5. The
    // first launch was a second before the quit, hence 86401.5 on the next line.
    EXPECT_NEAR(duration<double>(sessions[1].durationSinceLastAccessed).count(), 86400.5, 0.1);
    EXPECT_NEAR(duration<double>(sessions[1].durationSinceFirstTimeAccessed).count(), 86401.5, 0.1);
}

}  // namespace

TEST_F(SessionManagerTest, CountsStoredAtTheirLimitStayThereInsteadOfWrapping) {
    engine::PlayerPrefs::SetInt("currentSessionCount", INT_MAX);
    // Both counters are filled before Launch because the launch session raises them, and one more
    // than INT_MAX would overflow an int.
    engine::PlayerPrefs::SetInt(SessionManager::SessionOfDayKey(Now()), INT_MAX);
    Launch();
    RunFor(1);
    ASSERT_EQ(sessions.size(), 1u);
    EXPECT_EQ(sessions[0].currentSessionCount, INT_MAX);
    EXPECT_EQ(sessions[0].currentSessionOfDay, INT_MAX);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("currentSessionCount"), INT_MAX);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(SessionManager::SessionOfDayKey(Now())), INT_MAX);
}
