// Achievements in the real program: a scripted drop that completes one shows its toast over
// the game (scene dump and screenshot), and after a restart the achievements screen lists it
// as done, its progress kept in the data folder by the desktop's game service.
#include <gtest/gtest.h>

#include <string>

#include "TessivoProgram.h"
#include "engine/prefs/PreferenceStore.h"
#include "support/TempDir.h"

namespace {

using nlohmann::json;

// These tests seed a preference store in a fresh data folder, run the program headless on a
// script, and then check three things: the scene dumps the script left, the program's log, and the
// keys in the store. Seeding has to finish before the run, because the program reads the same
// store file. Runs within one test share the folder, which is how a restart sees what the earlier
// run saved. In the dumps a node that is not found counts as inactive, while one without an
// "active" field counts as active.
bool Active(const json& dump, const std::string& path) {
    const json* node = e2e::FindNode(dump, path);
    return node && node->value("active", true);
}

// When the component has no text, the result names the path, so a failed comparison shows which
// node was empty.
std::string Label(const json& dump, const std::string& path) {
    const json& text = e2e::ComponentAt(dump, path, "Text");
    return text.value("text", std::string("<no text at ") + path + ">");
}

class AchievementsEndToEndTest : public ::testing::Test {
protected:
    /// Row 4 full but for its middle cell, one more cell in a corner (so the drop does not
    /// empty the board), and single cells in the tray.
    void SeedAlmostALine() {
        // Local to this function, so the store is closed before the program opens the same file.
        engine::PreferenceStore store(dir.Path() / "data" / "prefs.sqlite");
        json grid = json::array();
        for (int r = 0; r < 9; ++r) {
            std::string row;
            for (int c = 0; c < 9; ++c) {
                // Row 4 gives eight cells and the corner (0,0) a ninth, which is the "blocks"
                // count of 9 saved below.
                const bool filled = (r == 4 && c != 4) || (r == 0 && c == 0);
                // A row is one comma-joined string of nine cells; row 0 begins
                // "False-Pink,True-GridA".
                row += std::string(c ? "," : "") + (filled ? "False-Pink" : "True-GridA");
            }
            grid.push_back(row);
        }
        json shapes = json::array();
        // All three pieces are the same single cell, so whichever one the script drops can fill
        // the gap at row 4, column 4.
        for (int i = 0; i < 3; ++i)
            shapes.push_back(
                {{"isAdvanceShape", false}, {"shapeName", "Single"}, {"shapeRotation", 0}});
        // The key carries the mode's name, so the run has to pass the same mode to pick this game
        // up.
        store.SetString(
            "gameProgress_Mode_9X9",
            json{{"gridData", grid}, {"currentShapesInfo", shapes}, {"score", 0}, {"blocks", 9}}
                .dump());
        ASSERT_TRUE(store.Flush());
    }
    e2e::RunResult Run(std::vector<std::string> args, const std::string& script) {
        // "data" is relative to the run's folder and is the same folder the tests seed and read
        // through dir.
        args.insert(args.end(), {"--headless", "--seed", "7", "--data-dir", "data", "--lang", "EN",
                                 "--script", e2e::Script(script).string()});
        return e2e::RunTessivo(args, dir.Path());
    }
    json Read(const std::string& name) const {
        return json::parse(e2e::ReadFile(dir.Path() / name));
    }

    testsupport::TempDir dir;
};

TEST_F(AchievementsEndToEndTest, ACompletedAchievementShowsItsToastAndIsListedDoneAfterARestart) {
    e2e::SeedNoDailyRewardDue(dir.Path() / "data");
    SeedAlmostALine();
    // This run must come before the Read calls below, since its script produces toast.json and
    // toast.png.
    const e2e::RunResult game = Run({"--mode", "Mode_9X9"}, "achievement_toast.script");
    ASSERT_EQ(game.exitCode, 0) << game.output;
    EXPECT_NE(game.output.find("Toasting Achievement unlocked: Clean Cut"), std::string::npos)
        << game.output;
    const json toast = Read("toast.json");
    EXPECT_TRUE(Active(toast, "/ToastCanvas/AchievementToast/Card"));
    EXPECT_EQ(Label(toast, "/ToastCanvas/AchievementToast/Card/Text"),
              "Achievement unlocked: Clean Cut");
    EXPECT_TRUE(Active(toast, "/Canvas/GamePanel")) << "the toast shows over the game";
    const auto shot = e2e::PngSize(dir.Path() / "toast.png");
    // Fatal, because the size is dereferenced on the next line.
    ASSERT_TRUE(shot.has_value());
    EXPECT_GT(shot->first, 0);

    // No mode is given this time, but the data folder is the one the first run left behind.
    const e2e::RunResult home = Run({}, "achievements_screen.script");
    ASSERT_EQ(home.exitCode, 0) << home.output;
    const json list = Read("achievements.json");
    const std::string rows = "/Canvas/AchievementsScreen/Window/Content/";
    ASSERT_TRUE(Active(list, "/Canvas/AchievementsScreen")) << home.output;
    EXPECT_EQ(Label(list, rows + "ach_first_line/Name"), "Clean Cut");
    EXPECT_TRUE(Active(list, rows + "ach_first_line/Done"));
    // A finished row swaps its progress bar for the done mark; the unfinished ach_first_box row
    // below is the contrast, with no mark and a percentage.
    EXPECT_FALSE(Active(list, rows + "ach_first_line/Bar"));
    EXPECT_FALSE(Active(list, rows + "ach_first_box/Done"));
    EXPECT_EQ(Label(list, rows + "ach_first_box/Percent"), "0%");
    EXPECT_EQ(Label(list, "/Canvas/AchievementsScreen/Window/Summary"), "1 of 15 unlocked");
    // The desktop service kept the progress it was told, and the reward was paid once.
    engine::PreferenceStore store(dir.Path() / "data" / "prefs.sqlite");
    // The default of 0 makes a missing key fail here just as a wrong value would.
    EXPECT_FLOAT_EQ(store.GetFloat("achievementProgress_ach_first_line", 0), 100);
    EXPECT_EQ(store.GetInt("questRewardGranted_ach_first_line", 0), 1);
    // HasKey tells an absent key from a stored 0, which GetInt with a default could not.
    EXPECT_FALSE(store.HasKey("questRewardGranted_ach_first_box"));
    EXPECT_EQ(home.output.find("Toasting Achievement unlocked: Clean Cut"), std::string::npos)
        << "a reward already granted is not toasted again";
}

TEST_F(AchievementsEndToEndTest,
       AnAchievementGrantedDuringTheStartUpIsToastedAndPaidInTheMainScene) {
    e2e::SeedNoDailyRewardDue(dir.Path() / "data");
    {
        // The inner block closes this store before the program starts on the same file.
        engine::PreferenceStore store(dir.Path() / "data" / "prefs.sqlite");
        // Lines are already counted but no reward key is stored, so the achievement falls due
        // without a move being played.
        store.SetInt("statLinesCleared", 3);
        store.SetInt("currentBalance", 100);
        ASSERT_TRUE(store.Flush());
    }
    const e2e::RunResult run = Run({}, "achievement_at_start.script");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const json dump = Read("start.json");
    EXPECT_TRUE(Active(dump, "/ToastCanvas/AchievementToast/Card")) << run.output;
    EXPECT_EQ(Label(dump, "/ToastCanvas/AchievementToast/Card/Text"),
              "Achievement unlocked: Clean Cut");
    engine::PreferenceStore store(dir.Path() / "data" / "prefs.sqlite");
    EXPECT_EQ(store.GetInt("questRewardGranted_ach_first_line", 0), 1);
    // The seeded 100 plus one reward of 10; a second payment of the same reward would make it 120.
    EXPECT_EQ(store.GetInt("currentBalance", 0), 110);
}

}  // namespace
