/*
 * Checks that the game clock gives network time plus a shared day offset, and the device clock
 * when networked time is off. The inherited fixture supplies the fetch result and the device
 * clock.
 */
#include <gtest/gtest.h>

#include "framework/ZoltGameManagerClock.h"
#include "services/NetworkInfoFixture.h"

using namespace std::chrono;
using StandardModule::ZoltGameManagerClock;

namespace {

class ZoltGameManagerClockTest : public servicestest::NetworkInfoTest {
protected:
    // The offset is static and outlives a test; resetting it in the destructor also covers a test
    // that stops early.
    ~ZoltGameManagerClockTest() override { ZoltGameManagerClock::advancingDays = 0; }
};

const platform::DateTime Noon = platform::DateTimeAt(year{2026} / May / 4) + hours{12};

}  // namespace

TEST_F(ZoltGameManagerClockTest, ReadsTheNetworkClockPlusTheDayOffset) {
    EXPECT_EQ(ZoltGameManagerClock::GetUtcNow(), platform::DateTimeMinValue)
        << "no network time yet";
    EXPECT_EQ(ZoltGameManagerClock::GetUtcNowTicks(), 0);
    FetchSucceeds(Noon);
    // The device clock reads 2026-03-14; only its progress since the fetch counts.
    EXPECT_EQ(ZoltGameManagerClock::GetUtcNow(), Noon);
    ZoltGameManagerClock::advancingDays = 2;
    EXPECT_EQ(ZoltGameManagerClock::GetUtcNow(), Noon + days{2});
    // 2026-05-06 12:00 UTC.
    EXPECT_EQ(ZoltGameManagerClock::GetUtcNowUnixTimestamp(), 1778068800);
    // Ticks are 100 ns counted from year 1: 1778068800 * 10,000,000 + 621355968000000000, the
    // ticks at the Unix epoch.
    EXPECT_EQ(ZoltGameManagerClock::GetUtcNowTicks(), 639136656000000000);
}

TEST_F(ZoltGameManagerClockTest, WithoutNetworkedTimeItIsTheDeviceClock) {
    info->networkedTime = false;
    EXPECT_EQ(ZoltGameManagerClock::GetUtcNow(), clock->utc);
    EXPECT_EQ(ZoltGameManagerClock::GetUtcNowUnixTimestamp(), 1773446400);  // 2026-03-14
}
