// Stored counters at the ends of the int32 range: every sum saturates, a counter
// at its limit stays there, and the stored value is the one returned.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PrefCounter.h"
#include "support/EngineFixture.h"

namespace {

class PrefCounterTest : public testsupport::EngineTest {};

// Each row is checked in a single call to Add, which takes a 32-bit count and a 64-bit delta, so
// nothing here depends on stored preferences.
TEST(PrefCounterAdd, SumsSaturateAtTheInt32Limits) {
    struct Case {
        std::int32_t current;
        std::int64_t delta;
        std::int32_t expected;
    };
    // INT_MAX plus INT64_MAX and INT_MIN plus INT64_MIN overflow even a 64-bit sum, so adding
    // first and clamping afterwards cannot give these results. INT_MAX plus INT64_MIN does fit in
    // 64 bits and must still land on INT_MIN.
    const Case cases[] = {
        {0, 1, 1},
        {41, -1, 40},
        {INT_MAX, 1, INT_MAX},
        {INT_MAX - 1, 1, INT_MAX},
        {INT_MAX, INT_MAX, INT_MAX},
        {INT_MIN, -1, INT_MIN},
        {INT_MIN, 1, INT_MIN + 1},
        {INT_MAX, INT64_MAX, INT_MAX},
        {INT_MIN, INT64_MIN, INT_MIN},
        {INT_MAX, INT64_MIN, INT_MIN},
        {-5, INT64_MAX, INT_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.current) + " + " + std::to_string(c.delta));
        EXPECT_EQ(engine::PrefCounter::Add(c.current, c.delta), c.expected);
    }
}

TEST_F(PrefCounterTest, IncreaseStoresTheSaturatedCountAndStartsFromTheDefault) {
    EXPECT_EQ(engine::PrefCounter::Increase("fresh"), 1);
    EXPECT_EQ(engine::PrefCounter::Increase("fresh"), 2);
    // The key has no stored value yet, so the count starts from the third argument: 9 + 1 = 10.
    EXPECT_EQ(engine::PrefCounter::Increase("fromDefault", 1, 9), 10);
    engine::PlayerPrefs::SetInt("full", INT_MAX);
    EXPECT_EQ(engine::PrefCounter::Increase("full"), INT_MAX);
    // Reading the key back shows that the limit was stored as well as returned.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("full"), INT_MAX);
    engine::PlayerPrefs::SetInt("empty", INT_MIN);
    EXPECT_EQ(engine::PrefCounter::Increase("empty", -1), INT_MIN);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("empty"), INT_MIN);
}

}  // namespace
