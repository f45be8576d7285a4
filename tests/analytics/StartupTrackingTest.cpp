// The launch report on the stepped clock: sent once, when every milestone is
// reached, with the time in the background left out and counted; a failed
// fetch reports -1 and 0; a start that never completes consent sends none.
#include <gtest/gtest.h>

#include "analytics/EventSinks.h"
#include "analytics/PlayerStat.h"
#include "analytics/StartupTracking.h"
#include "support/EngineFixture.h"

namespace {

using namespace StandardModule;

// The tests walk the static milestones of StartupTracking through a launch on a stepped clock and
// then call Tick, which sends the report once the milestones are reached. The report travels as a
// PlayerStat record to the analytics sink, where only event names are kept; its fields are read
// back through LastReport. The fixture sets the sinks and hooks first and begins the start-up
// last, so each test enters with a new run under way. Start then plays the remaining milestones in
// order, with consent left out on request.
class RecordingAnalytics final : public AnalyticsServiceSink {
public:
    void LogEvent(const std::string& name, const StatParams&) override { names.push_back(name); }
    std::vector<std::string> names;
};

class StartupTrackingTest : public testsupport::EngineTest {
protected:
    StartupTrackingTest() {
        analytics = std::make_shared<RecordingAnalytics>();
        EventSinks::Current() = {analytics, nullptr, nullptr};
        // Without a successful configuration PlayerStat gives the analytics service nothing, and
        // the names would stay empty whatever the tracking did.
        PlayerStat::RemoteConfigSucceeded = [] { return true; };
        // Fixed surroundings make the report predictable: error code 8 arrives in grantBalance,
        // network type 1 in moves, and a start that is not cold reads "hot_launch".
        StartupTracking::ReportEnvironment = [] {
            StartupTracking::Environment env;
            env.networkErrorCode = 8;
            env.coldStart = false;
            env.ipv4 = true;
            env.networkUtc = "01/04/2027 10:00:00";
            env.networkType = 1;
            return env;
        };
        StartupTracking::BeginStartup();
    }
    ~StartupTrackingTest() override {
        EventSinks::Current() = {};
        PlayerStat::RemoteConfigSucceeded = nullptr;
        StartupTracking::ReportEnvironment = nullptr;
    }
    /// The stages of a start in order, `run` seconds of each.
    void Start(bool fetchSucceeds, bool consent, double run = 0.5) {
        StartupTracking::FirebaseStart();
        RunFor(run);
        StartupTracking::FirebaseComplete(fetchSucceeds);
        // Leaving this out keeps one milestone unreached while all later ones still happen.
        if (consent) StartupTracking::UMPConsentComplete();
        StartupTracking::KochavaStart();
        RunFor(run);
        StartupTracking::KochavaComplete();
        StartupTracking::EndStartup(false);
    }
    // An absent text makes value() throw, so a missing field fails the test instead of passing as
    // zero.
    double Seconds(const std::optional<std::string>& text) { return std::stod(text.value()); }

    std::shared_ptr<RecordingAnalytics> analytics;
};

TEST_F(StartupTrackingTest, TheReportLeavesOutTheBackgroundAndIsSentOnce) {
    RunFor(1.0);
    // The ten seconds between losing and regaining focus are the ones the report must leave out;
    // the runs of 1, 0.5 and 0.5 seconds around them count.
    StartupTracking::OnFocusChanged(false);
    RunFor(10.0);
    StartupTracking::OnFocusChanged(true);
    Start(true, true);
    // The clock is read before the ticks, as near as possible to the moment of the report; the
    // 0.02 tolerance covers the steps of the frames.
    const double wall = engine::Time::realtimeSinceStartup();
    for (int i = 0; i < 3; ++i) StartupTracking::Tick();
    ASSERT_EQ(analytics->names, (std::vector<std::string>{"login"}));
    const auto& report = StartupTracking::LastReport();
    ASSERT_TRUE(report);
    EXPECT_NEAR(Seconds(report->type), wall - 10.0, 0.02);
    EXPECT_EQ(report->score, 1) << "one time in the background";
    EXPECT_NEAR(Seconds(report->game_mode), 0.5, 0.02);
    EXPECT_NEAR(report->price, 0.5, 0.02);
    EXPECT_EQ(report->end_state, "1");
    EXPECT_EQ(report->counter, "hot_launch");
    EXPECT_EQ(report->type_2, "IPv6:False,IPv4:True");
    EXPECT_EQ(report->game_mode_2, "01/04/2027 10:00:00");
    EXPECT_EQ(report->grantBalance, 8);
    EXPECT_EQ(report->moves, 1);
    EXPECT_EQ(report->currentLevel, 0);
    EXPECT_EQ(report->boss_info, "false_NOT_DETERMINED_1_0_False");
    // A direct call is held to the same limit as Tick, so the number of events stays at one.
    StartupTracking::SendEvent(false);
    EXPECT_EQ(analytics->names.size(), 1u) << "at most once per run";
}

TEST_F(StartupTrackingTest, AFailedFetchReportsMinusOneAndZero) {
    // A failed fetch still counts as a finished milestone, so the report goes out, with "-1" in
    // place of the fetch's seconds and "0" in place of "1".
    Start(false, true);
    StartupTracking::Tick();
    const auto& report = StartupTracking::LastReport();
    ASSERT_TRUE(report);
    EXPECT_EQ(report->game_mode, "-1");
    EXPECT_EQ(report->end_state, "0");
}

TEST_F(StartupTrackingTest, AStartThatNeverCompletesConsentSendsNoReport) {
    Start(true, false);
    for (int i = 0; i < 5; ++i) StartupTracking::Tick();
    EXPECT_FALSE(StartupTracking::EventSent());
    EXPECT_TRUE(analytics->names.empty());
}

TEST_F(StartupTrackingTest, FocusLostAfterTheReportIsNotCounted) {
    Start(true, true);
    // This tick sends the report and closes the count of background visits. The time keeps adding
    // up: the second spent away afterwards appears in the total while the count stays 0.
    StartupTracking::Tick();
    StartupTracking::OnFocusChanged(false);
    RunFor(1.0);
    StartupTracking::OnFocusChanged(true);
    EXPECT_EQ(StartupTracking::BackgroundCount(), 0);
    EXPECT_NEAR(StartupTracking::TotalTimeBackgrounded(), 1.0, 0.02);
}

}  // namespace
