// The freeze watchdog in the real program: a main thread stopped on purpose
// (the script's hold, real time while the game clock stands still) for longer
// than the watchdog's threshold (3500 ms, the offline default) is recorded with
// its length and counted for this version; two such freezes exclude the device
// from ads at the next start. Lengths are checked only from below, since a
// sleep never ends early, and only the freezes made on purpose are counted.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <string>

#include "TessivoProgram.h"
#include "engine/prefs/PreferenceStore.h"
#include "support/TempDir.h"

namespace {

class WatchdogEndToEndTest : public ::testing::Test {
protected:
    WatchdogEndToEndTest() { e2e::SeedNoDailyRewardDue(dir.Path() / "data"); }

    e2e::RunResult Run(const std::string& script) {
        std::ofstream(dir.Path() / "run.script", std::ios::trunc) << script;
        return e2e::RunTessivo({"--headless", "--data-dir", "data", "--script", "run.script"},
                               dir.Path());
    }
    /// Lengths in milliseconds of the freezes the program logged.
    static std::vector<int> FreezeLengths(const std::string& output) {
        static const std::regex line("the main thread was frozen for ([0-9]+) ms");
        std::vector<int> lengths;
        for (auto it = std::sregex_iterator(output.begin(), output.end(), line);
             it != std::sregex_iterator(); ++it)
            lengths.push_back(std::stoi((*it)[1]));
        return lengths;
    }
    /// The freeze counts kept per version.
    std::map<std::string, int> Counts() const {
        engine::PreferenceStore store(dir.Path() / "data" / "prefs.sqlite");
        std::map<std::string, int> counts;
        for (const auto& [key, value] : store.All())
            if (key.starts_with("ANRCount-") && std::holds_alternative<std::int32_t>(value))
                counts[key] = std::get<std::int32_t>(value);
        return counts;
    }

    testsupport::TempDir dir;
};

TEST_F(WatchdogEndToEndTest, TwoFreezesOfOneVersionAreRecordedAndExcludeTheDeviceNextTime) {
    const e2e::RunResult first = Run("at 0.5 hold 5\nat 1.0 hold 5\nat 1.5 quit\n");
    ASSERT_EQ(first.exitCode, 0) << first.output;
    int madeOnPurpose = 0;
    for (int length : FreezeLengths(first.output)) madeOnPurpose += length >= 5000 ? 1 : 0;
    EXPECT_EQ(madeOnPurpose, 2) << first.output;
    EXPECT_NE(first.output.find("the main thread has not answered for"), std::string::npos)
        << "the watcher saw the freeze while it lasted\n"
        << first.output;
    EXPECT_NE(first.output.find("excluded? false"), std::string::npos) << first.output;
    const std::map<std::string, int> counts = Counts();
    ASSERT_EQ(counts.size(), 1u) << "one version ran";
    EXPECT_GE(counts.begin()->second, 2);

    const e2e::RunResult second = Run("at 1.0 quit\n");
    ASSERT_EQ(second.exitCode, 0) << second.output;
    EXPECT_NE(second.output.find("Detected ANR flag, excluding device for this version."),
              std::string::npos)
        << second.output;
    EXPECT_NE(second.output.find("this device is excluded from ads"), std::string::npos)
        << second.output;
}

}  // namespace
