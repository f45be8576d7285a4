// The freeze detector on the engine's stepped clock: which frame lengths are
// freezes, how they are counted per version in the preference store, and the
// watcher's one report of a freeze still going on.
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "engine/prefs/PlayerPrefs.h"
#include "engine/time/Time.h"
#include "platform/ANRDetector.h"
#include "support/EngineFixture.h"

namespace {

using platform::ANRDetector;

// Runs ANRDetector on engine time, so a freeze of seconds costs the test none. Skipping the clock
// and stepping one frame makes a long frame; the Beat after it measures the gap and counts a
// freeze in the preferences under the detector's version, while Check looks at a gap that is still
// open. The tests use detectors of their own, except the last, which goes through the process-wide
// one.
class ANRDetectorTest : public testsupport::EngineTest {
protected:
    ANRDetectorTest() { Frame(); }
    // Clears the process-wide detector even when an ASSERT has ended the test early, so that it
    // does not reach the next test.
    ~ANRDetectorTest() override { ANRDetector::Shutdown(); }

    static double EngineMs() { return engine::Time::realtimeSinceStartup() * 1000.0; }

    /// One frame that lasts `seconds`, then a beat, as the manager beats once a frame.
    void LongFrame(ANRDetector& detector, double seconds) {
        Clock().Skip(seconds);
        Frame();
        detector.Beat();
    }
};

TEST_F(ANRDetectorTest, AFrameAtOrPastTheThresholdIsOneFreezeOfThisVersion) {
    struct Case {
        int thresholdMs;
        std::vector<double> frames;  ///< seconds, each skipped before one frame
        int freezes;
    };
    // The frame's own 1/60 s adds to the skipped time: 3.4 s becomes about 3417 ms, still under
    // 3500, while 1.0 s becomes about 1017 ms and counts.
    const Case cases[] = {
        {1000, {}, 0},         {1000, {0.5, 0.9}, 0},
        {1000, {1.0}, 1},      {1000, {3.0, 0.2, 2.0}, 2},
        {3500, {3.0, 3.4}, 0}, {3500, {3.6, 10.0, 4.0}, 3},
    };
    int run = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "threshold " << c.thresholdMs << ", case " << run);
        // Each case has its own version, because the stored count would otherwise carry over from
        // the case before.
        const std::string version = "1.0." + std::to_string(run++);
        ANRDetector detector(version, c.thresholdMs, true, EngineMs);
        for (int i = 0; i < 120; ++i) {  // ordinary frames are never freezes
            Frame();
            detector.Beat();
        }
        for (double seconds : c.frames) LongFrame(detector, seconds);
        EXPECT_EQ(detector.RecordedFreezes(), c.freezes);
        // The default of -1 comes back when the key was never written, so a run without freezes
        // must not store a zero.
        EXPECT_EQ(engine::PlayerPrefs::GetInt("ANRCount-" + version, -1),
                  c.freezes == 0 ? -1 : c.freezes);
    }
}

TEST_F(ANRDetectorTest, TheCountGrowsAcrossRunsOfOneVersionAndStartsAgainForAnother) {
    {
        ANRDetector detector("2.0", 1000, true, EngineMs);
        LongFrame(detector, 2);
    }
    Restart();
    Frame();
    {
        ANRDetector detector("2.0", 1000, true, EngineMs);
        LongFrame(detector, 5);
        // 5000 ms skipped plus one frame of 16.67 ms gives 5016.67, which the log line below
        // rounds to 5017.
        EXPECT_NEAR(detector.LastFreezeMs(), 5000 + 1000.0 / 60, 1);
    }
    ANRDetector update("2.1", 1000, true, EngineMs);
    LongFrame(update, 2);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("ANRCount-2.0"), 2);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("ANRCount-2.1"), 1);
    EXPECT_TRUE(logs.Contains("the main thread was frozen for 5017 ms; freezes of version 2.0: 2"));
}

TEST_F(ANRDetectorTest, ACountStoredAtItsLimitStaysThere) {
    engine::PlayerPrefs::SetInt("ANRCount-4.0", INT_MAX);
    ANRDetector detector("4.0", 1000, true, EngineMs);
    LongFrame(detector, 2);
    // One more freeze on top of INT_MAX would overflow, so the count has to stop there.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("ANRCount-4.0"), INT_MAX);
}

TEST_F(ANRDetectorTest, NewSettingsMoveTheThresholdAndANonsenseOneIsRefused) {
    ANRDetector detector("3.0", 3500, true, EngineMs);
    LongFrame(detector, 2);
    detector.UpdateConfig(1000, false);
    LongFrame(detector, 2);
    // Only the threshold is refused: the flag in the same call is still taken, as CloseApp() shows
    // below.
    detector.UpdateConfig(0, true);
    EXPECT_EQ(detector.ThresholdMs(), 1000);
    EXPECT_TRUE(detector.CloseApp());
    EXPECT_TRUE(logs.Contains("threshold 0 ms is not a length; keeping 1000 ms"));
    LongFrame(detector, 1.5);
    // The first 2 s frame fell under the threshold of 3500 ms; the second one and the 1.5 s frame
    // passed 1000 ms.
    EXPECT_EQ(detector.RecordedFreezes(), 2);
}

TEST_F(ANRDetectorTest, TheWatcherReportsAFreezeOnceWhileItLastsAndAgainForTheNextOne) {
    ANRDetector detector("4.0", 1000, true, EngineMs);
    std::vector<bool> reports;
    const auto check = [&] { reports.push_back(detector.Check()); };
    check();  // just beaten
    Clock().Skip(0.9);
    Frame();
    check();  // not yet
    Clock().Skip(0.2);
    Frame();
    check();  // past the threshold: reported
    Clock().Skip(5);
    Frame();
    check();          // the same freeze: not again
    detector.Beat();  // it ends
    check();
    Clock().Skip(1.5);
    Frame();
    check();  // a new one
    EXPECT_EQ(reports, (std::vector<bool>{false, false, true, false, false, true}));
    // Only a Beat records a freeze. The second one was reported by Check but has not ended, so the
    // count stays at 1.
    EXPECT_EQ(detector.RecordedFreezes(), 1);
}

TEST_F(ANRDetectorTest, TheProcessDetectorFollowsTheEngineClockAndBeatsOnlyOnceStarted) {
    ANRDetector::Heartbeat();  // nothing to beat yet
    ANRDetector::updateConfig(1000, true);
    EXPECT_TRUE(logs.Contains("updateConfig before configureAndStart; ignored"));
    ANRDetector::configureAndStart("5.0", 3500, true);
    // A second start keeps the running detector and its version but takes over the new threshold.
    // The 1.2 s freeze below counts only because of that, and it counts for 5.0.
    ANRDetector::configureAndStart("5.1", 1000, false);
    ASSERT_NE(ANRDetector::Running(), nullptr);
    EXPECT_EQ(ANRDetector::Running()->Version(), "5.0");
    EXPECT_EQ(ANRDetector::Running()->ThresholdMs(), 1000);
    Clock().Skip(1.2);
    Frame();
    ANRDetector::Heartbeat();
    EXPECT_EQ(engine::PlayerPrefs::GetInt("ANRCount-5.0"), 1);
    ANRDetector::Shutdown();
    EXPECT_EQ(ANRDetector::Running(), nullptr);
}

}  // namespace
