/*
 * Checks that the game's UTC time is the fetched network time plus a static day offset, and the
 * device clock when networked time is switched off. The fixture supplies the fetch and the fake
 * device clock.
 */
#include <gtest/gtest.h>

#include "framework/ZoltGameManager.h"
#include "services/NetworkInfoFixture.h"

using namespace std::chrono;
using StandardModule::ZoltGameManager;

namespace {

class ZoltGameManagerClockTest : public servicestest::NetworkInfoTest {
protected:
    // The offset is static, so a value left here would shift the time in later tests.
    ~ZoltGameManagerClockTest() override { ZoltGameManager::advancingDays = 0; }
};

const platform::DateTime Noon = platform::DateTimeAt(year{2026} / May / 4) + hours{12};

}  // namespace

TEST_F(ZoltGameManagerClockTest, ReadsTheNetworkClockPlusTheDayOffset) {
    EXPECT_EQ(ZoltGameManager::GetUtcNow(), platform::DateTimeMinValue) << "no network time yet";
    EXPECT_EQ(ZoltGameManager::GetUtcNowTicks(), 0);
    FetchSucceeds(Noon);
    // The device clock reads 2026-03-14; only its progress since the fetch counts.
    EXPECT_EQ(ZoltGameManager::GetUtcNow(), Noon);
    ZoltGameManager::advancingDays = 2;
    EXPECT_EQ(ZoltGameManager::GetUtcNow(), Noon + days{2});
    // 2026-05-06 12:00 UTC.
    EXPECT_EQ(ZoltGameManager::GetUtcNowUnixTimestamp(), 1778068800);
    // Ticks are 100 ns steps since 0001-01-01: (1778068800 + 62135596800) seconds times
    // 10,000,000.
    EXPECT_EQ(ZoltGameManager::GetUtcNowTicks(), 639136656000000000);
}

TEST_F(ZoltGameManagerClockTest, WithoutNetworkedTimeItIsTheDeviceClock) {
    info->networkedTime = false;
    EXPECT_EQ(ZoltGameManager::GetUtcNow(), clock->utc);
    EXPECT_EQ(ZoltGameManager::GetUtcNowUnixTimestamp(), 1773446400);  // 2026-03-14
}
