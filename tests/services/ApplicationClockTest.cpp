/*
 * Checks that the application clock follows fetched network time plus a day offset, or the device
 * clock when networked time is off. The fixture supplies the fake clock and the fetch.
 */
#include <gtest/gtest.h>

#include "framework/ApplicationClock.h"
#include "services/NetworkInfoFixture.h"

using namespace std::chrono;
using StandardModule::ApplicationClock;

namespace {

class ApplicationClockTest : public servicestest::NetworkInfoTest {
protected:
    // The offset is static and outlives the test, so it is reset here to keep later tests on the
    // true day.
    ~ApplicationClockTest() override { ApplicationClock::advancingDays = 0; }
};

const platform::DateTime Noon = platform::DateTimeAt(year{2026} / May / 4) + hours{12};

}  // namespace

TEST_F(ApplicationClockTest, ReadsTheNetworkClockPlusTheDayOffset) {
    EXPECT_EQ(ApplicationClock::GetUtcNow(), platform::DateTimeMinValue) << "no network time yet";
    EXPECT_EQ(ApplicationClock::GetUtcNowTicks(), 0);
    FetchSucceeds(Noon);
    // The device clock reads 2026-03-14; only its progress since the fetch counts.
    EXPECT_EQ(ApplicationClock::GetUtcNow(), Noon);
    // The offset is applied on reading, so it takes effect without another fetch.
    ApplicationClock::advancingDays = 2;
    EXPECT_EQ(ApplicationClock::GetUtcNow(), Noon + days{2});
    // 2026-05-06 12:00 UTC.
    EXPECT_EQ(ApplicationClock::GetUtcNowUnixTimestamp(), 1778068800);
    EXPECT_EQ(ApplicationClock::GetUtcNowTicks(), 639136656000000000);
}

TEST_F(ApplicationClockTest, WithoutNetworkedTimeItIsTheDeviceClock) {
    // No fetch has succeeded here, yet the time is valid at once.
    info->networkedTime = false;
    EXPECT_EQ(ApplicationClock::GetUtcNow(), clock->utc);
    EXPECT_EQ(ApplicationClock::GetUtcNowUnixTimestamp(), 1773446400);  // 2026-03-14
}
