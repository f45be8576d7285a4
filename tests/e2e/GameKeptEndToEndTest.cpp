// What the real program keeps of a game when it is closed: a timed game closed long after its
// last placement comes back with the clock it was closed with, whichever way it was closed,
// and a game closed while it ends does not come back at all.
#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <string>

#include "TessivoProgram.h"
#include "engine/prefs/PreferenceStore.h"
#include "support/TempDir.h"

namespace {

using nlohmann::json;

class GameKeptEndToEndTest : public ::testing::Test {
protected:
    /// Runs `mode` with `script`, signalled with `signal` once it holds (0: not at all).
    e2e::RunResult Run(const char* mode, const std::string& script, int signal = 0) {
        std::ofstream(dir.Path() / "run.script", std::ios::trunc) << script;
        const std::vector<std::string> args{"--headless", "--mode",       mode,      "--seed",
                                            "7",          "--data-dir",   "data",    "--script",
                                            "run.script", "--dump-scene", "out.json"};
        if (signal == 0) return e2e::RunTessivo(args, dir.Path());
        return e2e::RunTessivoUntilSignalled(args, dir.Path(), "the script holds at", signal);
    }
    std::optional<json> Record(const char* mode) {
        engine::PreferenceStore store(dir.Path() / "data" / "prefs.sqlite");
        const std::string key = std::string("gameProgress_") + mode;
        if (!store.HasKey(key)) return std::nullopt;
        return json::parse(store.GetString(key));
    }
    json Dump() const { return json::parse(e2e::ReadFile(dir.Path() / "out.json")); }

    testsupport::TempDir dir;
};

TEST_F(GameKeptEndToEndTest, ATimedGameClosedLongAfterItsLastMoveKeepsItsClockToTheSecond) {
    // The 8x8 mode plays against a 60 s clock. The move is let go at 1.5 s, the program is
    // closed at 13.5 s: 47 whole seconds are left, and its last timed save (at 2.5 s) had 58.
    const char* kMove = "at 1.0 drag 190 1590 540 1050 0.5\n";
    struct Way {
        const char* name;
        const char* script;
        int signal;
        int exitCode;
    } ways[] = {
        {"quit", "at 13.5 quit\n", 0, 0},
        {"SIGTERM", "at 13.5 hold 60\n", SIGTERM, 128 + SIGTERM},
        {"background, then SIGKILL", "at 13.5 background\nat 13.6 hold 60\n", SIGKILL, -1},
        {"focus lost, then SIGKILL", "at 13.5 focus lost\nat 13.6 hold 60\n", SIGKILL, -1},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        std::filesystem::remove_all(dir.Path() / "data");
        e2e::SeedNoDailyRewardDue(dir.Path() / "data");
        const e2e::RunResult run = Run("Mode_8X8", std::string(kMove) + way.script, way.signal);
        ASSERT_EQ(run.exitCode, way.exitCode) << run.output;
        const std::optional<json> record = Record("Mode_8X8");
        ASSERT_TRUE(record) << run.output;
        EXPECT_EQ((*record)["totalShapesPlaced"], 1) << "the move was made";
        EXPECT_EQ((*record)["remainingTimer"], 47);

        // The next start continues the game with that clock.
        const e2e::RunResult again = Run("Mode_8X8", "at 0.5 quit\n");
        ASSERT_EQ(again.exitCode, 0) << again.output;
        const json dump = Dump();
        EXPECT_EQ(e2e::ComponentAt(dump, "/Canvas/GamePanel/TimerBar", "TimeModeProgresssBar")
                      .value("remainingTime", -1.0),
                  47.0);
        EXPECT_EQ(e2e::ComponentAt(dump, "/Canvas/GamePanel/TimerBar/Seconds", "Text")
                      .value("text", std::string()),
                  "47");
    }
}

TEST_F(GameKeptEndToEndTest, AGameClosedWhileItEndsIsNotContinuedNextTime) {
    // A bomb at 1 on an empty 9x9 board: the first move sets it off (its check 0.3 s after
    // the release at 1.5 s) and the banner then runs 1.5 s before the saved game would go.
    // The program is closed during the banner, by quit and by a signal after the background.
    json grid = json::array();
    for (int r = 0; r < 9; ++r) {
        std::string row;
        for (int c = 0; c < 9; ++c)
            row += std::string(c ? "," : "") + (r == 8 && c == 8 ? "False-GridA" : "True-GridA");
        grid.push_back(row);
    }
    json tray = json::array();
    for (int i = 0; i < 3; ++i)
        tray.push_back({{"isAdvanceShape", false}, {"shapeName", "Single"}, {"shapeRotation", 0}});
    const json seeded{{"gridData", grid},
                      {"currentShapesInfo", tray},
                      {"allBombInfo", {{{"rowId", 8}, {"columnId", 8}, {"remainCounter", 1}}}},
                      {"score", 420},
                      {"blocks", 7},
                      {"totalShapesPlaced", 7}};
    struct Way {
        const char* name;
        const char* script;
        int signal;
    } ways[] = {
        {"quit during the banner", "at 2.3 quit\n", 0},
        {"quit between the move and its blast", "at 1.6 quit\n", 0},
        {"background during the banner, then SIGKILL", "at 2.3 background\nat 2.4 hold 60\n",
         SIGKILL},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        std::filesystem::remove_all(dir.Path() / "data");
        e2e::SeedNoDailyRewardDue(dir.Path() / "data");
        {
            engine::PreferenceStore store(dir.Path() / "data" / "prefs.sqlite");
            store.SetString("gameProgress_Mode_9X9", seeded.dump());
            ASSERT_TRUE(store.Flush());
        }
        const e2e::RunResult run =
            Run("Mode_9X9", std::string("at 1.0 drag 190 1590 540 1050 0.5\n") + way.script,
                way.signal);
        EXPECT_FALSE(Record("Mode_9X9")) << "the ended game is gone:\n" << run.output;

        const e2e::RunResult again = Run("Mode_9X9", "at 0.5 quit\n");
        ASSERT_EQ(again.exitCode, 0) << again.output;
        EXPECT_EQ(e2e::ComponentAt(Dump(), "/Canvas/GamePanel",
                                   "GamePlayUI")["hasPreviosSessionProgress"],
                  false)
            << "a fresh game, not the ended one with its rescue offer again";
        EXPECT_EQ(e2e::ComponentAt(Dump(), "/Canvas/GamePanel", "ScoreManager")["Score"], 0);
    }
}

}  // namespace
