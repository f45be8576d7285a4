// Which network times are believed: from the build date (or the settings' own start) for
// twenty years, and nothing outside.
#include <gtest/gtest.h>

#include <chrono>

#include "services/NetworkTimeBounds.h"

namespace {

using namespace std::chrono;
using StandardModule::Utils::NetworkTimeBounds;

TEST(NetworkTimeBounds, TheSpanRunsFromTheBuildDateForTwentyYears) {
    const StandardModules::DeviceInfo::NetworkSettings shipped;
    const auto build = NetworkTimeBounds::BuildDate();
    const year_month_day day{floor<days>(build)};
    // Asserted, not merely expected, because every row below is computed from the build date.
    ASSERT_GE(day.year(), year{2026}) << "a build date from the build, not a placeholder";
    // The span is counted in calendar years, so leap days belong to it: from 2026-05-04 to
    // 2046-05-04 it is 20 * 365 + 5 = 7305 days. Only the length is taken from the calendar, and
    // it is added to the build time itself.
    const auto twentyYears = sys_days{day + years{20}} - sys_days{day};
    struct Case {
        const char* what;
        platform::DateTime time;
        bool believed;
    };
    // The span is half open: its first second is believed, and the moment exactly twenty years on
    // is already outside.
    const Case cases[] = {
        {"the build date", build, true},
        {"a second before it", build - seconds{1}, false},
        {"a year later", build + days{365}, true},
        {"the last second of the span", build + twentyYears - seconds{1}, true},
        {"twenty years on", build + twentyYears, false},
        {"2099", platform::DateTimeAt(year{2099} / 1 / 1), false},
        {"the year 1900", platform::DateTimeAt(year{1900} / 1 / 1), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Check returns an empty text for a believed time and the reason otherwise, so a failing
        // row prints that reason.
        EXPECT_EQ(NetworkTimeBounds::Check(c.time, shipped).empty(), c.believed)
            << NetworkTimeBounds::Check(c.time, shipped);
    }
}

TEST(NetworkTimeBounds, SettingsMoveTheStartAndWildOnesStayInRange) {
    StandardModules::DeviceInfo::NetworkSettings s;
    s.timeNotBeforeUnix = 1'577'836'800;  // 2020-01-01
    EXPECT_EQ(NetworkTimeBounds::NotBefore(s), platform::DateTimeAt(year{2020} / 1 / 1));
    // Only the start was set, so the twenty years come from the default of timeTrustYears: 2020 +
    // 20 = 2040.
    EXPECT_EQ(NetworkTimeBounds::NotAfter(s), platform::DateTimeAt(year{2040} / 1 / 1));
    // A date before the build date is believed here, which shows that the configured start
    // replaces the build date and does not merely narrow the span.
    EXPECT_EQ(NetworkTimeBounds::Check(platform::DateTimeAt(year{2023} / 8 / 15), s), "");
    EXPECT_EQ(NetworkTimeBounds::Check(platform::DateTimeAt(year{2019} / 12 / 31), s),
              "the time 2019-12-31 00:00:00 lies outside the believable span from "
              "2020-01-01 00:00:00 to 2040-01-01 00:00:00");
    s.timeNotBeforeUnix = 951'782'400;  // 2000-02-29: twenty years on is a 29 February too
    EXPECT_EQ(NetworkTimeBounds::NotAfter(s), platform::DateTimeAt(year{2020} / 2 / 29));
    s.timeNotBeforeUnix = 1'078'012'800;  // 2004-02-29: 2005 has none
    s.timeTrustYears = 1;
    // Adding one year to 2004-02-29 gives a date that does not exist. The end falls back to the
    // last day of February and does not run on into March.
    EXPECT_EQ(NetworkTimeBounds::NotAfter(s), platform::DateTimeAt(year{2005} / 2 / 28));
    // Adding years to INT64_MAX seconds does not fit the type, so the bounds have to be limited
    // before any sum. The test asks only that an ordinary 2030 date is refused, not which bounds
    // come out.
    s.timeNotBeforeUnix = INT64_MAX;
    s.timeTrustYears = INT32_MAX;
    EXPECT_FALSE(NetworkTimeBounds::Check(platform::DateTimeAt(year{2030} / 1 / 1), s).empty());
}

}  // namespace
