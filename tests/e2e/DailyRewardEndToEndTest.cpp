// The daily reward in the real program: a player who collected ladder day 3
// yesterday launches it, sees the popup with day 4 due in a screenshot and the
// scene dump, and finds day 4's gems added to the stored balance.
#include <gtest/gtest.h>

#include <string>

#include "TessivoProgram.h"
#include "engine/prefs/PreferenceStore.h"
#include "support/TempDir.h"

namespace {

using nlohmann::json;

/// The shipped gems of ladder day `day` (the last entry pays every later day).
int ShippedReward(int day) {
    // The expected gems are read from the shipped settings rather than written here, so a change
    // to the ladder does not break these tests.
    const json settings = json::parse(
        e2e::ReadFile(std::filesystem::path(TESSIVO_CONTENT_DIR) / "data" / "AppSettings.json"));
    const json& ladder = settings["dailyRewardsSettings"]["allDayRewards"];
    // Days count from 1 and entries from 0. With seven entries, day 4 reads index 3 and day 9 is
    // held to index 6. The day must be at least 1, because 0 would wrap round to a huge index and
    // at() would throw.
    return ladder.at(std::min<std::size_t>(static_cast<std::size_t>(day), ladder.size()) - 1);
}

// Each test owns a temporary directory in which the program runs as a separate process.
// Preferences in its data folder carry state in before the launch and results out after it.
class DailyRewardEndToEndTest : public ::testing::Test {
protected:
    void SeedCollected(int day, int balance) {
        // Today's noon is noted before anything is written, so the test can tell later whether the
        // date changed in between.
        seededToday = e2e::LocalNoon(0);
        engine::PreferenceStore store(dir.Path() / "data" / "prefs.sqlite");
        store.SetInt("currentSessionCount", 6);
        store.SetInt("lastRewardDay", day);
        store.SetString("lastRewardCollectionDate", e2e::StoredLocalDateTime(e2e::LocalNoon(-1)));
        store.SetInt("currentBalance", balance);
        // The values must be on disk before the program starts, since it opens the file itself.
        ASSERT_TRUE(store.Flush());
    }
    testsupport::TempDir dir;
    std::time_t seededToday = 0;
};

TEST_F(DailyRewardEndToEndTest, CollectedOnDayThreeYesterdayTheLaunchShowsAndPaysDayFour) {
    std::filesystem::create_directories(dir.Path() / "data");
    SeedCollected(3, 100);
    const e2e::RunResult run =
        e2e::RunTessivo({"--headless", "--seed", "1", "--data-dir", "data", "--script",
                         e2e::Script("daily_reward.script").string(), "--dump-scene", "out.json"},
                        dir.Path());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // After midnight the seeded collection would be two days old instead of one, and the
    // expectations below would no longer apply.
    if (e2e::LocalNoon(0) != seededToday) GTEST_SKIP() << "midnight passed during the run";
    EXPECT_EQ(e2e::PngSize(dir.Path() / "daily_reward.png"), std::make_pair(540, 960));

    const json dump = json::parse(e2e::ReadFile(dir.Path() / "out.json"));
    const json* popup = e2e::FindNode(dump, "/Canvas/DailyRewardScreen");
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ((*popup)["activeInHierarchy"], true);
    EXPECT_EQ(e2e::ComponentAt(dump, "/Services/DailyRewardManager",
                               "DailyRewardManager")["currentRewardDay"],
              4);
    // The seven panels show a window of the ladder that starts at day 2 here, so panel n carries
    // day n + 1 and the due day 4 sits in panel Day3.
    const std::string days = "/Canvas/DailyRewardScreen/Window/Days/";
    EXPECT_EQ(e2e::ComponentAt(dump, days + "Day1/DayText", "Text")["text"], "Day 2");
    EXPECT_EQ(e2e::ComponentAt(dump, days + "Day3/DayText", "Text")["text"], "Day 4");
    EXPECT_EQ(e2e::ComponentAt(dump, days + "Day3", "DailyRewardPanel")["rewardAmount"],
              ShippedReward(4));
    EXPECT_EQ(e2e::ComponentAt(dump, days + "Day7/DayText", "Text")["text"], "Day 8");
    EXPECT_EQ(e2e::ComponentAt(dump, "/Canvas/CurrencyBalanceButton/Value", "Text")["text"],
              std::to_string(100 + ShippedReward(4)));

    // The store is opened again after the program has ended, which shows that the reward was saved
    // and not just displayed.
    engine::PreferenceStore store(dir.Path() / "data" / "prefs.sqlite");
    EXPECT_EQ(store.GetInt("currentBalance"), 100 + ShippedReward(4));
    EXPECT_EQ(store.GetInt("lastRewardDay"), 4);
    EXPECT_EQ(store.GetInt("currentSessionCount"), 7);
    const std::string collected = store.GetString("lastRewardCollectionDate");
    EXPECT_EQ(collected.front(), '-') << collected;
    // The stored times are negative numbers kept as text, so they are compared as integers;
    // comparing the text would put the larger magnitude, which is the smaller number, last.
    EXPECT_GT(std::stoll(collected), std::stoll(e2e::StoredLocalDateTime(e2e::LocalNoon(-1))))
        << "the collection is stored with today's time";
}

// Nothing is seeded, so the window starts at day 1 and the reward is added to a starting balance
// of 240.
TEST_F(DailyRewardEndToEndTest, AFreshInstallIsOfferedDayOneOverTheHomeScreen) {
    const e2e::RunResult run =
        e2e::RunTessivo({"--headless", "--seed", "1", "--data-dir", "data", "--script",
                         e2e::Script("daily_reward.script").string(), "--dump-scene", "out.json"},
                        dir.Path());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const json dump = json::parse(e2e::ReadFile(dir.Path() / "out.json"));
    EXPECT_EQ(e2e::ComponentAt(dump, "/Canvas/DailyRewardScreen/Window/Days/Day1/DayText",
                               "Text")["text"],
              "Day 1");
    engine::PreferenceStore store(dir.Path() / "data" / "prefs.sqlite");
    EXPECT_EQ(store.GetInt("currentBalance"), 240 + ShippedReward(1));
    EXPECT_EQ(store.GetInt("lastRewardDay"), 1);
}

}  // namespace
