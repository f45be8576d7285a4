/*
 * Checks how a cold start is told from a warm one: the boot time, worked out as local time minus
 * time since boot, is compared with the one saved in a marker file. Each test moves a fake clock
 * and asks again, so the order of calls matters: a cold answer also writes the marker the next
 * call reads.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/DiskSpace.h"
#include "services/DeviceInfo.h"
#include "services/NetworkFakes.h"
#include "support/EngineFixture.h"

using StandardModules::DeviceInfo::DeviceInfo;

namespace {

class ColdStartTest : public testsupport::EngineTest {
protected:
    ColdStartTest() { platform::DeviceClock::SetCurrent(clock); }
    ~ColdStartTest() override {
        // Clock and disk probe are global, so both are put back for the tests that follow.
        platform::DeviceClock::SetCurrent(nullptr);
        platform::DiskSpace::SetProbe({});
    }
    // Returns the whole marker text, or an empty string if the file cannot be opened.
    std::string Marker() const {
        std::ifstream in(DeviceInfo::MarkerPath());
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::shared_ptr<servicestest::FakeDeviceClock> clock =
        std::make_shared<servicestest::FakeDeviceClock>();
};

}  // namespace

TEST_F(ColdStartTest, FirstStartAfterABootIsColdAndLaterOnesAreWarm) {
    EXPECT_EQ(DeviceInfo::MarkerPath(),
              engine::Application::temporaryCachePath() / "Tessivo_Orvane_coldBootTime");
    // 2026-03-14 00:00 UTC, local zone +1 h, booted an hour ago: boot at 00:00 local.
    EXPECT_TRUE(DeviceInfo::IsColdStart());
    EXPECT_EQ(Marker(), "03/14/2026 00:00:00");
    // The program restarts ten minutes later in the same boot.
    clock->utc += std::chrono::minutes{10};
    // The computed boot time moves back 1.2 s, so the comparison must allow a small difference.
    clock->sinceBootMs += 10 * 60 * 1000 + 1200;  // up-time and wall clock drift by 1.2 s
    EXPECT_FALSE(DeviceInfo::IsColdStart());
}

TEST_F(ColdStartTest, ARebootMakesTheNextStartCold) {
    EXPECT_TRUE(DeviceInfo::IsColdStart());
    clock->utc += std::chrono::hours{5};
    // It is now 06:00 local and the device has been up for 60 s, which gives a boot at 05:59.
    clock->sinceBootMs = 60'000;
    EXPECT_TRUE(DeviceInfo::IsColdStart());
    EXPECT_EQ(Marker(), "03/14/2026 05:59:00");
    EXPECT_FALSE(DeviceInfo::IsColdStart());
}

TEST_F(ColdStartTest, AnUnreadableMarkerIsLoggedAndReplaced) {
    std::filesystem::create_directories(DeviceInfo::MarkerPath().parent_path());
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // next call reads it.
    std::ofstream(DeviceInfo::MarkerPath()) << "yesterday";
    EXPECT_TRUE(DeviceInfo::IsColdStart());
    EXPECT_TRUE(logs.Contains("Failed reading datetime yesterday - "));
    EXPECT_EQ(Marker(), "03/14/2026 00:00:00");
}

TEST_F(ColdStartTest, AFullDiskSkipsTheMarker) {
    platform::DiskSpace::SetProbe([](const std::filesystem::path&) { return 0.0; });
    EXPECT_TRUE(DeviceInfo::IsColdStart());
    EXPECT_TRUE(logs.Contains(engine::LogLevel::Error,
                              "[ERROR] Save to DeviceInfo cold boot file failed : Not enough disk "
                              "space"));
    EXPECT_FALSE(std::filesystem::exists(DeviceInfo::MarkerPath()));
}
