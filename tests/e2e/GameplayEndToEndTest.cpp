// Whole games in the real program: a first move on a fresh board, a line
// completed from a saved game, three clearing moves in a row that raise the
// streak banner clear of the floating labels, read back from the scene dump,
// and a move saved however the program is ended right after it.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "TessivoProgram.h"
#include "engine/prefs/PreferenceStore.h"
#include "support/TempDir.h"

namespace {

using nlohmann::json;

/// The Block component of the board cell at (row, column).
const json* Cell(const json& dump, int row, int column) {
    const json* cells = e2e::FindNode(dump, "/Canvas/GamePanel/Board/Cells");
    if (!cells) return nullptr;
    for (const auto& node : (*cells)["children"]) {
        const json* block = e2e::FindComponent(node, "Block");
        if (block && (*block)["RowId"] == row && (*block)["ColumnId"] == column) return block;
    }
    return nullptr;
}

int FilledCells(const json& dump) {
    int filled = 0;
    for (int r = 0; r < 9; ++r)
        for (int c = 0; c < 9; ++c)
            if (const json* cell = Cell(dump, r, c); cell && (*cell)["isFilled"] == true) ++filled;
    return filled;
}

class GameplayEndToEndTest : public ::testing::Test {
protected:
    e2e::RunResult Play(const std::string& script) {
        e2e::SeedNoDailyRewardDue(dir.Path() / "data");
        return e2e::RunTessivo(
            {"--headless", "--mode", "Mode_9X9", "--seed", "7", "--data-dir", "data", "--script",
             e2e::Script(script).string(), "--dump-scene", "out.json", "--screenshot", "out.png"},
            dir.Path());
    }
    json Dump() const { return json::parse(e2e::ReadFile(dir.Path() / "out.json")); }
    /// A saved 9x9 game as the program itself writes it (a cell record starts with "is it
    /// free"): the cells `filled` says are pink, with `shapes` in the tray.
    void SeedGame(const std::function<bool(int, int)>& filled,
                  const std::vector<std::string>& shapes) {
        engine::PreferenceStore store(dir.Path() / "data" / "prefs.sqlite");
        json grid = json::array();
        for (int r = 0; r < 9; ++r) {
            std::string row;
            for (int c = 0; c < 9; ++c)
                row += std::string(c ? "," : "") + (filled(r, c) ? "False-Pink" : "True-GridA");
            grid.push_back(row);
        }
        json tray = json::array();
        for (const std::string& name : shapes)
            tray.push_back({{"isAdvanceShape", false}, {"shapeName", name}, {"shapeRotation", 0}});
        store.SetString(
            "gameProgress_Mode_9X9",
            json{{"gridData", grid}, {"currentShapesInfo", tray}, {"score", 0}, {"blocks", 8}}
                .dump());
        ASSERT_TRUE(store.Flush());
    }
    /// The stored game holds the single cell that seed 7 deals first, dropped on the centre,
    /// and its score; the stored best score is `best`.
    void ExpectFirstMoveSaved(int best) const {
        engine::PreferenceStore store(dir.Path() / "data" / "prefs.sqlite");
        const json saved = json::parse(store.GetString("gameProgress_Mode_9X9", "null"));
        ASSERT_TRUE(saved.is_object()) << "no saved game";
        EXPECT_EQ(saved["score"], 10);
        std::string row = saved["gridData"][4].get<std::string>();
        for (int c = 0; c < 4; ++c) row.erase(0, row.find(',') + 1);
        EXPECT_EQ(row.substr(0, 6), "False-") << "the centre cell holds the piece";
        EXPECT_EQ(store.GetInt("bestScore_Mode_9X9"), best);
    }

    testsupport::TempDir dir;
};

TEST_F(GameplayEndToEndTest, FirstMoveFillsTheBoardUnderTheDroppedShapeAndEmptiesItsSlot) {
    const e2e::RunResult run = Play("first_move.script");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const json dump = Dump();
    const json* centre = Cell(dump, 4, 4);
    ASSERT_NE(centre, nullptr);
    EXPECT_EQ((*centre)["isFilled"], true);
    EXPECT_EQ(FilledCells(dump), 1) << "seed 7 deals a single cell first";
    EXPECT_TRUE(
        e2e::ComponentAt(dump, "/Canvas/GamePanel/Tray/Slot0", "ShapeContainer")["blockShape"]
            .is_null());
    EXPECT_FALSE(
        e2e::ComponentAt(dump, "/Canvas/GamePanel/Tray/Slot1", "ShapeContainer")["blockShape"]
            .is_null());
    EXPECT_EQ(e2e::ComponentAt(dump, "/Canvas/GamePanel", "ScoreManager")["Score"], 10);
    EXPECT_EQ(e2e::PngSize(dir.Path() / "out.png"), std::make_pair(540, 960));
}

TEST_F(GameplayEndToEndTest, CompletingASavedRowClearsItAndScoresTheFormula) {
    // Row 4 full but for column 4.
    SeedGame([](int r, int c) { return r == 4 && c != 4; }, {"Single", "Bar2H", "Square2"});
    const e2e::RunResult run = Play("line_clear.script");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const json dump = Dump();
    EXPECT_EQ(FilledCells(dump), 0) << "the whole of row 4 is cleared";
    // 1 cell placed and 1 line of 9: 1*10 + 1*(50 + 0*30 + 9*10).
    EXPECT_EQ(e2e::ComponentAt(dump, "/Canvas/GamePanel", "ScoreManager")["Score"], 150);
    EXPECT_EQ(e2e::ComponentAt(dump, "/Canvas/GamePanel", "GamePlayUI")["totalLinesCompleted"], 1);
    EXPECT_EQ(e2e::PngSize(dir.Path() / "mid_clear.png"), std::make_pair(540, 960));
}

// Quitting 0.2 s after a move: the saved game holds the move. With no earlier best, the best
// score is the game's score; with a higher one, nothing but the quit saves the move this early.
TEST_F(GameplayEndToEndTest, QuittingRightAfterAMoveLeavesItSavedWithItsBestScore) {
    for (const int earlierBest : {0, 1000}) {
        SCOPED_TRACE(earlierBest);
        std::filesystem::remove_all(dir.Path() / "data");
        e2e::SeedNoDailyRewardDue(dir.Path() / "data");
        if (earlierBest > 0) {
            engine::PreferenceStore store(dir.Path() / "data" / "prefs.sqlite");
            store.SetInt("bestScore_Mode_9X9", earlierBest);
            ASSERT_TRUE(store.Flush());
        }
        const e2e::RunResult run =
            e2e::RunTessivo({"--headless", "--mode", "Mode_9X9", "--seed", "7", "--data-dir",
                             "data", "--script", e2e::Script("quit_after_move.script").string()},
                            dir.Path());
        ASSERT_EQ(run.exitCode, 0) << run.output;
        ExpectFirstMoveSaved(std::max(earlierBest, 10));
    }
}

// The host ends the program 0.2 s after a move, before the save that follows a move: by
// SIGTERM or SIGINT, or by SIGKILL after the window lost the focus or the program went to
// the background (where a phone may end it unasked). Each leaves the move saved and the best
// score equal to the game's. The script holds the game clock until the signal arrives; a
// SIGKILL with nothing before it shows that the hold comes before that save.
TEST_F(GameplayEndToEndTest, EndedByTheHostRightAfterAMoveLeavesItSavedWithItsBestScore) {
    struct Case {
        const char* name;
        const char* script;  // after the move; a host event is handled in the frame after its time
        const char* holdsAt;
        int signal;
        int exitCode;
        bool saved;
    } cases[] = {
        {"SIGTERM", "at 1.7 hold 60\n", "1.70", SIGTERM, 128 + SIGTERM, true},
        {"SIGINT", "at 1.7 hold 60\n", "1.70", SIGINT, 128 + SIGINT, true},
        {"focus lost, then SIGKILL", "at 1.7 focus lost\nat 1.75 hold 60\n", "1.75", SIGKILL, -1,
         true},
        {"background, then SIGKILL", "at 1.7 background\nat 1.75 hold 60\n", "1.75", SIGKILL, -1,
         true},
        {"SIGKILL alone", "at 1.7 hold 60\n", "1.70", SIGKILL, -1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(dir.Path() / "data");
        e2e::SeedNoDailyRewardDue(dir.Path() / "data");
        std::ofstream(dir.Path() / "host.script", std::ios::trunc)
            << "at 1.0 drag 190 1590 540 1050 0.5\n"
            << c.script;
        const e2e::RunResult run = e2e::RunTessivoUntilSignalled(
            {"--headless", "--mode", "Mode_9X9", "--seed", "7", "--data-dir", "data", "--script",
             "host.script"},
            dir.Path(), std::string("the script holds at ") + c.holdsAt + " s", c.signal);
        ASSERT_EQ(run.exitCode, c.exitCode) << run.output;
        if (c.saved) {
            ExpectFirstMoveSaved(10);
        } else {
            engine::PreferenceStore store(dir.Path() / "data" / "prefs.sqlite");
            EXPECT_FALSE(store.HasKey("gameProgress_Mode_9X9"));
        }
    }
}

TEST_F(GameplayEndToEndTest, ThreeClearingMovesInARowRaiseTheStreakBannerClearOfTheLabels) {
    // Rows 2, 4 and 6 full but for column 4, and three single cells to fill them.
    SeedGame([](int r, int c) { return (r == 2 || r == 4 || r == 6) && c != 4; },
             {"Single", "Single", "Single"});
    const e2e::RunResult run = Play("streak.script");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const json dump = Dump();
    EXPECT_EQ(FilledCells(dump), 0) << "all three rows cleared";
    EXPECT_EQ(e2e::ComponentAt(dump, "/Canvas/GamePanel", "ScoreManager")["subsequentLines"], 3);
    const json* banner = e2e::FindNode(dump, "/Canvas/GamePanel/ComboBanner");
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ((*banner)["active"], true);
    EXPECT_EQ(e2e::ComponentAt(dump, "/Canvas/GamePanel/ComboBanner", "CanvasGroup")["alpha"], 1);
    EXPECT_EQ(e2e::ComponentAt(dump, "/Canvas/GamePanel/ComboBanner/Title", "Text")["text"],
              "Great!");
    EXPECT_EQ(e2e::ComponentAt(dump, "/Canvas/GamePanel/ComboBanner/Count", "Text")["text"],
              "3 clears in a row");
    const json& b = (*banner)["rect"];
    for (const char* label : {"FloatScore", "FloatStreak"}) {
        SCOPED_TRACE(label);
        const json& r = e2e::FindNode(dump, std::string("/Canvas/GamePanel/") + label)->at("rect");
        const bool apart = r[1].get<double>() + r[3].get<double>() <= b[1].get<double>() ||
                           b[1].get<double>() + b[3].get<double>() <= r[1].get<double>();
        EXPECT_TRUE(apart) << "label " << r << " banner " << b;
    }
    EXPECT_EQ(e2e::PngSize(dir.Path() / "streak_banner.png"), std::make_pair(540, 960));
}

}  // namespace
