// The stored local date-time text: exact values, round trips over the whole
// range of years, values marked UTC or unmarked, and texts that are refused.
#include <gtest/gtest.h>

#include "engine/prefs/PlayerPrefs.h"
#include "profile/LocalDateTime.h"
#include "support/EngineFixture.h"

namespace {

using namespace std::chrono;
using UtcTime = LocalDateTime::UtcTime;
using Ticks = StandardModule::ZoltGameManagerClock::Ticks;

// Checks the text in which a local date-time is stored, first through ToText and Parse alone, then
// through Store and Load on the player preferences. At builds the UTC instants that the results
// are compared with. The local offset source is shared static state, so the test that replaces it
// puts it back before it ends.
UtcTime At(year_month_day date, seconds time = seconds{0}) {
    return UtcTime{sys_days{date}} + time;
}

TEST(LocalDateTimeTest, TheTextIsTheUtcTickCountWithTheLocalMarkAndSoNegative) {
    // 2025-01-01 00:00:00 UTC is 638712864000000000 ticks; with the top bit it reads negative.
    EXPECT_EQ(LocalDateTime::ToText(At(year{2025} / 1 / 1)), "-8584659172854775808");
    EXPECT_EQ(LocalDateTime::Parse("-8584659172854775808"), At(year{2025} / 1 / 1));
}

TEST(LocalDateTimeTest, InstantsRoundTripFromYearOneToYear9999) {
    const UtcTime cases[] = {
        At(year{1} / 1 / 1),
        At(year{1970} / 1 / 1),
        At(year{2024} / 12 / 31, hours{23} + minutes{59} + seconds{59}),
        At(year{2024} / 2 / 29, hours{12}) + Ticks{1234567},
        At(year{9999} / 12 / 31, hours{23} + minutes{59} + seconds{59}) + Ticks{9999999},
        // A local time early on 0001-01-01 east of UTC is a UTC instant before year 1.
        At(year{1} / 1 / 1) - hours{3},
    };
    for (const UtcTime& instant : cases) {
        SCOPED_TRACE(instant.time_since_epoch().count());
        // The last case has a negative tick count, -108000000000, and its text must still begin
        // with a minus and parse back to the same instant.
        const std::string text = LocalDateTime::ToText(instant);
        EXPECT_EQ(text.front(), '-');
        EXPECT_EQ(LocalDateTime::Parse(text), instant);
    }
}

TEST(LocalDateTimeTest, ValuesMarkedUtcReadAsUtcAndUnmarkedOnesAsLocalWallTime) {
    using StandardModule::ZoltGameManagerClock;
    ZoltGameManagerClock::SetLocalOffsetSource([](UtcTime) { return hours{2}; });
    const std::int64_t ticks = 638712864000000000;  // 2025-01-01 00:00:00
    // The tick count is below 2^62, so the OR adds the UTC mark and leaves the count itself as it
    // was.
    EXPECT_EQ(LocalDateTime::Parse(std::to_string(ticks | (std::int64_t{1} << 62))),
              At(year{2025} / 1 / 1));
    // With local time two hours ahead, an unmarked 00:00 on 1 January is 22:00 UTC on 31 December.
    EXPECT_EQ(LocalDateTime::Parse(std::to_string(ticks)), At(year{2024} / 12 / 31, hours{22}));
    ZoltGameManagerClock::SetLocalOffsetSource({});
}

TEST(LocalDateTimeTest, TextsThatAreNotStoredDateTimesAreRefused) {
    // The twenty-digit number does not fit in 64 bits. The last text does fit, but without its top
    // bit it is 3155380703999999999 ticks, two days past the end of year 9999.
    for (const char* text : {"", "-", "+5", " -8584659172854775808", "-8584659172854775808 ",
                             "12/31/2024 10:00:00", "1.5", "99999999999999999999", "0x10",
                             // Local mark with ticks past year 9999.
                             "-6067991332854775809"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(LocalDateTime::Parse(text).has_value());
    }
}

class LocalDateTimePrefsTest : public testsupport::EngineTest {};

TEST_F(LocalDateTimePrefsTest, AStoredValueThatDoesNotParseIsLoggedWithItsKeyAndReadsAbsent) {
    engine::PlayerPrefs::SetString("lastPauseTime", "yesterday");
    EXPECT_FALSE(LocalDateTime::Load("lastPauseTime").has_value());
    EXPECT_TRUE(logs.Contains(engine::LogLevel::Error, "\"lastPauseTime\" holds \"yesterday\""));
    // This key is absent until Store writes it below; a missing value and an unreadable one give
    // the same empty result.
    EXPECT_FALSE(LocalDateTime::Load("firstOpenDate").has_value());
    const UtcTime instant = At(year{2025} / 6 / 1, hours{8});
    LocalDateTime::Store("firstOpenDate", instant);
    EXPECT_EQ(LocalDateTime::Load("firstOpenDate"), instant);
}

}  // namespace
