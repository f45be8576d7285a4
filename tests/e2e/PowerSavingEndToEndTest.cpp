// The frame rate follows the desktop's power-saver profile in the real
// program: a dbus-daemon on a private bus, with the test's own power-profiles
// service on it, stands in for the system bus. In power saving the program
// targets 30 frames a second; otherwise, and without any service on the bus,
// it targets 60 and plays on.
#include <gtest/gtest.h>

#include <string>

#include "PrivateBus.h"
#include "TessivoProgram.h"
#include "support/TempDir.h"

namespace {

class PowerSavingEndToEndTest : public ::testing::Test {
protected:
    PowerSavingEndToEndTest() : bus(dir.Path() / "bus") {
        e2e::SeedNoDailyRewardDue(dir.Path() / "data");
    }
    e2e::RunResult Run() {
        return e2e::RunTessivo(
            {"--headless", "--data-dir", "data", "--frames", "120", "--dump-scene", "out.json"},
            dir.Path(), {"DBUS_SYSTEM_BUS_ADDRESS=" + bus.Address()});
    }
    nlohmann::json Controller() const {
        const auto dump = nlohmann::json::parse(e2e::ReadFile(dir.Path() / "out.json"));
        return e2e::ComponentAt(dump, "/FrameRateController", "FrameRateController");
    }

    testsupport::TempDir dir;
    e2e::PrivateBus bus;
};

TEST_F(PowerSavingEndToEndTest, ThePowerSaverProfileLowersTheTargetAndAnotherDoesNot) {
    ASSERT_EQ(bus.Problem(), "");
    struct Case {
        const char* profile;
        bool saving;
    };
    for (const Case& c :
         {Case{"power-saver", true}, Case{"balanced", false}, Case{"performance", false}}) {
        SCOPED_TRACE(c.profile);
        e2e::PowerProfilesService service(bus, c.profile);
        ASSERT_EQ(service.Problem(), "");
        const e2e::RunResult run = Run();
        ASSERT_EQ(run.exitCode, 0) << run.output;
        EXPECT_GE(service.Reads(), 1) << "the program asked the service";
        EXPECT_EQ(Controller().value("systemPowerSaving", !c.saving), c.saving) << run.output;
        EXPECT_EQ(
            run.output.find("[FrameRateController] Setting framerate to 30.") != std::string::npos,
            c.saving)
            << run.output;
        EXPECT_EQ(run.output.find("no power-profiles service"), std::string::npos) << run.output;
    }
}

TEST_F(PowerSavingEndToEndTest, WithoutAServiceOnTheBusTheGameRunsAtFullRate) {
    ASSERT_EQ(bus.Problem(), "");
    const e2e::RunResult run = Run();
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("no power-profiles service on the system bus"), std::string::npos)
        << run.output;
    EXPECT_EQ(Controller().value("systemPowerSaving", true), false) << run.output;
}

}  // namespace
