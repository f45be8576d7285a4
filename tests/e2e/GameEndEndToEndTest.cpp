// The end of a game in the real program: a saved game that cannot go on ends
// with the banner, the rescue offer and the game-over panel; the ended game
// takes no more pieces and is gone from the data folder, so the next start
// of the mode (also after a restart) deals a fresh board.
#include <gtest/gtest.h>

#include <string>

#include "TessivoProgram.h"
#include "engine/prefs/PreferenceStore.h"
#include "support/TempDir.h"

namespace {

using nlohmann::json;

constexpr const char* kKey = "gameProgress_Mode_9X9";

int FilledCells(const json& dump) {
    const json* cells = e2e::FindNode(dump, "/Canvas/GamePanel/Board/Cells");
    int filled = 0;
    if (!cells) return -1;
    for (const auto& node : (*cells)["children"]) {
        const json* block = e2e::FindComponent(node, "Block");
        if (block && (*block)["isFilled"] == true) ++filled;
    }
    return filled;
}

bool Active(const json& dump, const std::string& path) {
    const json* node = e2e::FindNode(dump, path);
    return node && node->value("active", true);
}

class GameEndEndToEndTest : public ::testing::Test {
protected:
    /// Every cell filled but the four corners: the tray's 2x2 square fits nowhere.
    void SeedStuckGame() {
        engine::PreferenceStore store(dir.Path() / "data" / "prefs.sqlite");
        json grid = json::array();
        for (int r = 0; r < 9; ++r) {
            std::string row;
            for (int c = 0; c < 9; ++c) {
                const bool corner = (r == 0 || r == 8) && (c == 0 || c == 8);
                row += std::string(c ? "," : "") + (corner ? "True-GridA" : "False-Pink");
            }
            grid.push_back(row);
        }
        json shapes = json::array();
        for (int i = 0; i < 3; ++i)
            shapes.push_back(
                {{"isAdvanceShape", false}, {"shapeName", "Square2"}, {"shapeRotation", 0}});
        store.SetString(
            kKey,
            json{{"gridData", grid}, {"currentShapesInfo", shapes}, {"score", 420}, {"blocks", 77}}
                .dump());
        ASSERT_TRUE(store.Flush());
    }
    e2e::RunResult Play(const std::string& script) {
        e2e::SeedNoDailyRewardDue(dir.Path() / "data");
        return e2e::RunTessivo(
            {"--headless", "--mode", "Mode_9X9", "--seed", "7", "--data-dir", "data", "--script",
             e2e::Script(script).string(), "--dump-scene", "out.json", "--screenshot", "out.png"},
            dir.Path());
    }
    json Dump() const { return json::parse(e2e::ReadFile(dir.Path() / "out.json")); }
    bool Saved() {
        engine::PreferenceStore store(dir.Path() / "data" / "prefs.sqlite");
        return store.HasKey(kKey);
    }

    testsupport::TempDir dir;
};

TEST_F(GameEndEndToEndTest, AStuckGameEndsAtTheGameOverPanelAndTheNextStartIsFresh) {
    SeedStuckGame();
    const e2e::RunResult run = Play("game_end.script");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const json dump = Dump();
    EXPECT_TRUE(Active(dump, "/Canvas/GameOverScreen"));
    EXPECT_FALSE(Active(dump, "/Canvas/RescueGameScreen"));
    EXPECT_EQ(FilledCells(dump), 77) << "the drag after the end placed nothing";
    EXPECT_EQ(e2e::ComponentAt(dump, "/Canvas/GamePanel", "ScoreManager")["Score"], 420);
    EXPECT_FALSE(Saved()) << "an ended game is not kept";
    for (const char* shot : {"end_banner.png", "end_rescue.png", "end_gameover.png"})
        EXPECT_EQ(e2e::PngSize(dir.Path() / shot), std::make_pair(540, 960)) << shot;

    // A restart with the same data folder: a fresh game of the mode.
    const e2e::RunResult again = Play("first_move.script");
    ASSERT_EQ(again.exitCode, 0) << again.output;
    const json fresh = Dump();
    EXPECT_EQ(FilledCells(fresh), 1) << "only the first move of a new game";
    EXPECT_FALSE(Active(fresh, "/Canvas/GameOverScreen"));
}

TEST_F(GameEndEndToEndTest, ReplayFromTheGameOverPanelStartsAFreshGame) {
    SeedStuckGame();
    const e2e::RunResult run = Play("replay.script");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const json dump = Dump();
    EXPECT_FALSE(Active(dump, "/Canvas/GameOverScreen"));
    EXPECT_EQ(FilledCells(dump), 0);
    EXPECT_EQ(e2e::ComponentAt(dump, "/Canvas/GamePanel", "ScoreManager")["Score"], 0);
    EXPECT_EQ(e2e::ComponentAt(dump, "/Canvas/GamePanel", "GamePlayUI")["tryingToRescueGame"],
              false);
}

/// A saved game of a mode that ends by itself soon after the start, and the script that plays it.
struct EndCase {
    const char* mode;
    int side;
    const char* script;
    const char* reason;
    enum Kind { Stuck, Timed, Bomb } kind;
};

std::string ModeName(const testing::TestParamInfo<EndCase>& info) {
    return info.param.mode;
}

json Tray(const char* shape) {
    json shapes = json::array();
    for (int i = 0; i < 3; ++i)
        shapes.push_back({{"isAdvanceShape", false}, {"shapeName", shape}, {"shapeRotation", 0}});
    return shapes;
}

/// Stuck: every cell filled but the corners, a tray of 2x2 squares. Timed: an empty board with
/// one second left. Bomb: an empty board but a bomb at 1 in the top-left corner.
json EndingRecord(const EndCase& c) {
    json grid = json::array();
    for (int r = 0; r < c.side; ++r) {
        std::string row;
        for (int col = 0; col < c.side; ++col) {
            const bool corner = (r == 0 || r == c.side - 1) && (col == 0 || col == c.side - 1);
            const bool filled =
                c.kind == EndCase::Stuck ? !corner : c.kind == EndCase::Bomb && r + col == 0;
            row += std::string(col ? "," : "") + (filled ? "False-Pink" : "True-GridA");
        }
        grid.push_back(row);
    }
    json record{{"gridData", grid},
                {"currentShapesInfo", Tray(c.kind == EndCase::Stuck ? "Square2" : "Single")},
                {"score", 420},
                {"blocks", 77},
                {"totalShapesPlaced", 12}};
    if (c.kind == EndCase::Timed) record["remainingTimer"] = 1;
    if (c.kind == EndCase::Bomb)
        record["allBombInfo"] = {{{"rowId", 0}, {"columnId", 0}, {"remainCounter", 1}}};
    return record;
}

class EveryModeEndsTest : public ::testing::TestWithParam<EndCase> {
protected:
    std::string Key() const { return std::string("gameProgress_") + GetParam().mode; }
    e2e::RunResult Play(const std::string& script) {
        e2e::SeedNoDailyRewardDue(dir.Path() / "data");
        return e2e::RunTessivo({"--headless", "--mode", GetParam().mode, "--seed", "7",
                                "--data-dir", "data", "--script", e2e::Script(script).string(),
                                "--dump-scene", "out.json", "--screenshot", "out.png"},
                               dir.Path());
    }
    json Read(const char* file) const { return json::parse(e2e::ReadFile(dir.Path() / file)); }
    bool Saved() {
        engine::PreferenceStore store(dir.Path() / "data" / "prefs.sqlite");
        return store.HasKey(Key());
    }

    testsupport::TempDir dir;
};

// Each mode's game runs to its end, stays ended whatever the player drags, is gone from the data
// folder, and the next start of the program deals a fresh board; replay does the same at once.
TEST_P(EveryModeEndsTest, TheGameEndsStaysEndedAndTheModeStartsAfreshAfterARestart) {
    const EndCase& c = GetParam();
    {
        engine::PreferenceStore store(dir.Path() / "data" / "prefs.sqlite");
        store.SetString(Key(), EndingRecord(c).dump());
        ASSERT_TRUE(store.Flush());
    }
    const e2e::RunResult run = Play(c.script);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find(std::string("end of game requested: ") + c.reason), std::string::npos)
        << run.output;
    const json ended = Read("ended.json");
    const json last = Read("out.json");
    EXPECT_TRUE(Active(ended, "/Canvas/GameOverScreen"));
    EXPECT_TRUE(Active(last, "/Canvas/GameOverScreen"));
    EXPECT_FALSE(Active(last, "/Canvas/RescueGameScreen"));
    EXPECT_EQ(FilledCells(last), FilledCells(ended)) << "the drag after the end placed nothing";
    EXPECT_EQ(e2e::ComponentAt(last, "/Canvas/GamePanel", "ScoreManager")["Score"],
              e2e::ComponentAt(ended, "/Canvas/GamePanel", "ScoreManager")["Score"]);
    EXPECT_EQ(e2e::ComponentAt(last, "/Canvas/GamePanel", "BlockShapesController"),
              e2e::ComponentAt(ended, "/Canvas/GamePanel", "BlockShapesController"));
    EXPECT_FALSE(Saved()) << "an ended game is not kept";
    for (const char* shot : {"end_banner.png", "end_rescue.png", "end_gameover.png"})
        EXPECT_EQ(e2e::PngSize(dir.Path() / shot), std::make_pair(540, 960)) << shot;

    const e2e::RunResult again = Play("look.script");
    ASSERT_EQ(again.exitCode, 0) << again.output;
    const json fresh = Read("out.json");
    EXPECT_EQ(FilledCells(fresh), 0) << "a fresh board";
    EXPECT_EQ(e2e::ComponentAt(fresh, "/Canvas/GamePanel", "ScoreManager")["Score"], 0);
    EXPECT_FALSE(Active(fresh, "/Canvas/GameOverScreen"));
    EXPECT_EQ(
        e2e::ComponentAt(fresh, "/Canvas/GamePanel", "GamePlayUI")["hasPreviosSessionProgress"],
        false);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, EveryModeEndsTest,
    testing::Values(EndCase{"Mode_6X6", 6, "game_end.script", "GRID_FILLED", EndCase::Stuck},
                    EndCase{"Mode_8X8", 8, "timed_end.script", "TIME_OVER", EndCase::Timed},
                    EndCase{"Mode_9X9", 9, "bomb_end.script", "BOMB_BLAST", EndCase::Bomb},
                    EndCase{"Mode_12X12", 12, "game_end.script", "GRID_FILLED", EndCase::Stuck}),
    ModeName);

}  // namespace
