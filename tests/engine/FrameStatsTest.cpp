// Frame costs grouped by the phases a script marks, with nearest-rank
// percentiles, and the script's phase marks themselves.

#include <gtest/gtest.h>

#include <string>

#include "engine/app/FrameStats.h"
#include "engine/input/InputScript.h"

namespace {

TEST(FrameStatsTest, EachPhaseGetsItsOwnPercentilesAndTheRunAllOfThem) {
    engine::FrameStats stats;
    // Every fourth frame counts as drawn, which makes 25 of these 100.
    for (int i = 1; i <= 100; ++i) stats.Add(i, i % 4 == 0);  // "start": 1..100 ms
    stats.SetPhase("drag");
    for (int i = 0; i < 3; ++i) stats.Add(0.5, true);
    stats.Add(9.0, true);
    stats.SetPhase("start");  // back to a phase seen before: its frames join it
    stats.Add(200, false);

    const auto summaries = stats.Summaries();
    ASSERT_EQ(summaries.size(), 3u);
    // The phase holds 101 costs, 1 to 100 and 200. Half of 101 rounds up to rank 51, so p50 is 51;
    // 99% is 99.99, which rounds up to rank 100, so p99 is 100 and only the maximum shows the 200.
    EXPECT_EQ(summaries[0].Line(),
              "phase=start frames=101 cpu_ms_p50=51.000 cpu_ms_p99=100.000 cpu_ms_max=200.000 "
              "drawn=25");
    // Of the four costs 0.5, 0.5, 0.5 and 9, p50 takes rank 2 and p99 takes rank 4.
    EXPECT_EQ(summaries[1].Line(),
              "phase=drag frames=4 cpu_ms_p50=0.500 cpu_ms_p99=9.000 cpu_ms_max=9.000 drawn=4");
    // The total comes after the phases, which keep the order in which they were first seen.
    EXPECT_EQ(summaries[2].phase, "all");
    EXPECT_EQ(summaries[2].frames, 105u);
    EXPECT_EQ(summaries[2].drawn, 29u);
    EXPECT_EQ(summaries[2].max, 200);
}

TEST(FrameStatsTest, ARunWithoutFramesSaysSoInsteadOfInventingTimes) {
    const auto summaries = engine::FrameStats{}.Summaries();
    ASSERT_EQ(summaries.size(), 1u);
    EXPECT_EQ(summaries[0].Line(),
              "phase=all frames=0 cpu_ms_p50=0.000 cpu_ms_p99=0.000 cpu_ms_max=0.000 drawn=0");
}

TEST(InputScriptPhaseTest, APhaseHoldsFromItsTimeUntilTheNextMark) {
    std::string error;
    // The marks are out of time order here; the lookup goes by time, not by line.
    const auto script = engine::InputScript::Parse(
        "at 2 phase drag\nat 0.5 phase idle\nat 3 tap 10 10\nat 4 phase clear\n", error);
    ASSERT_TRUE(script) << error;
    struct Case {
        // A mark counts from its exact time, so 1.99 is still idle and 2.0 is drag; before the
        // first mark the phase is empty.
        double at;
        const char* phase;
    } cases[] = {{0.0, ""},     {0.5, "idle"},  {1.99, "idle"}, {2.0, "drag"},
                 {3.5, "drag"}, {4.0, "clear"}, {100, "clear"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at);
        EXPECT_EQ(script->PhaseAt(c.at), c.phase);
    }
}

TEST(InputScriptPhaseTest, APhaseWithoutANameIsRefusedWithItsLine) {
    std::string error;
    EXPECT_FALSE(engine::InputScript::Parse("at 1 tap 5 5\nat 2 phase\n", error));
    EXPECT_EQ(error, "line 2: phase needs a name: at 2 phase");
}

}  // namespace
