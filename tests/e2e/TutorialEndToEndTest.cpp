// The first-time lesson in the real program: a fresh data folder's first game runs the
// lesson's three steps with scripted drags, the popup's button starts the chosen game, and
// the next start of the program goes straight to the game.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TessivoProgram.h"
#include "support/TempDir.h"

namespace {

using nlohmann::json;

// Node path of the lesson's root; paths below it, such as the board's cells and the popup, are
// built by appending to it.
constexpr const char* kLesson = "/Canvas/TutorialPanel";

class TutorialEndToEndTest : public ::testing::Test {
protected:
    // Each call passes the same data folder, the same seed and the same temp directory, so a later
    // call in one test starts from what an earlier one stored.
    e2e::RunResult Run(const std::string& script) {
        return e2e::RunTessivo({"--headless", "--data-dir", "data", "--seed", "3", "--script",
                                e2e::Script(script).string()},
                               dir.Path());
    }
    json Dump(const std::string& file) { return json::parse(e2e::ReadFile(dir.Path() / file)); }
    // A path that is not in the dump counts as inactive, just like a node that is present but
    // switched off.
    static bool Active(const json& dump, const std::string& path) {
        const json* node = e2e::FindNode(dump, path);
        return node && node->value("active", false);
    }
    /// The lesson board as text: '#' filled, '.' free, top row first.
    static std::string LessonBoard(const json& dump) {
        // Each of the nine rows takes ten characters, nine cells and a line break, so cell (r, c)
        // sits at r * 10 + c: row 4, column 4 is character 44.
        std::string rows(9 * 10, '.');
        for (int r = 0; r < 9; ++r) rows[static_cast<std::size_t>(r * 10 + 9)] = '\n';
        const json* cells = e2e::FindNode(dump, std::string(kLesson) + "/Board/Cells");
        // Without a cells node the result is empty, which equals none of the expected boards.
        if (!cells) return "";
        for (const auto& node : (*cells)["children"]) {
            const json* block = e2e::FindComponent(node, "Block");
            // A child that has no Block, or whose Block is not filled, leaves its place as '.'.
            if (!block || !(*block)["isFilled"].get<bool>()) continue;
            const int r = (*block)["RowId"], c = (*block)["ColumnId"];
            rows[static_cast<std::size_t>(r * 10 + c)] = '#';
        }
        return rows;
    }
    // Counts the child nodes of the game board whether or not they are filled; a missing board
    // gives 0.
    static int GameCells(const json& dump) {
        const json* cells = e2e::FindNode(dump, "/Canvas/GamePanel/Board/Cells");
        return cells ? static_cast<int>((*cells)["children"].size()) : 0;
    }
    testsupport::TempDir dir;
};

TEST_F(TutorialEndToEndTest, AFreshInstallPlaysTheLessonThenTheChosenGameAndLaterStartsNoLesson) {
    const e2e::RunResult first = Run("tutorial_first_game.script");
    ASSERT_EQ(first.exitCode, 0) << first.output;
    struct Step {
        const char* dump;
        int step;
        const char* board;
    };
    // Step 1 shows column 4 filled except at row 4, step 2 shows row 4 filled except at column 4,
    // and step 3 shows two rows of three cells in the top left corner.
    const Step steps[] = {
        {"tut_step1.json", 1,
         "....#....\n....#....\n....#....\n....#....\n.........\n"
         "....#....\n....#....\n....#....\n....#....\n"},
        {"tut_step2.json", 2,
         ".........\n.........\n.........\n.........\n####.####\n"
         ".........\n.........\n.........\n.........\n"},
        {"tut_step3.json", 3,
         "###......\n###......\n.........\n.........\n.........\n"
         ".........\n.........\n.........\n.........\n"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.dump);
        const json dump = Dump(s.dump);
        EXPECT_TRUE(Active(dump, kLesson));
        EXPECT_FALSE(Active(dump, "/Canvas/GamePanel"));
        // A missing field reads as 0, which matches no step because the steps count from 1.
        EXPECT_EQ(
            e2e::ComponentAt(dump, kLesson, "Orvane.Tutorial.GamePlayUI").value("tutorialStep", 0),
            s.step);
        EXPECT_EQ(LessonBoard(dump), s.board);
    }
    const json done = Dump("tut_done.json");
    EXPECT_TRUE(Active(done, std::string(kLesson) + "/CompletePopup"));
    EXPECT_FALSE(Active(done, std::string(kLesson) + "/Board"));
    const json game = Dump("tut_game.json");
    EXPECT_FALSE(Active(game, kLesson));
    EXPECT_TRUE(Active(game, "/Canvas/GamePanel"));
    EXPECT_EQ(
        e2e::ComponentAt(game, "/Canvas/GamePanel", "GamePlayUI").value("currentGameMode", ""),
        "Mode_6X6");
    // A 6 by 6 board has 36 cell nodes.
    EXPECT_EQ(GameCells(game), 36);
    for (const char* shot :
         {"tut_step1.png", "tut_step2.png", "tut_step3.png", "tut_done.png", "tut_game.png"})
        EXPECT_TRUE(e2e::PngSize(dir.Path() / shot)) << shot;

    // This run has to follow the first, because it relies on the data folder that run left behind.
    const e2e::RunResult second = Run("tutorial_second_start.script");
    ASSERT_EQ(second.exitCode, 0) << second.output;
    const json again = Dump("second_game.json");
    EXPECT_FALSE(Active(again, kLesson));
    EXPECT_TRUE(Active(again, "/Canvas/GamePanel"));
    EXPECT_EQ(GameCells(again), 36);
}

}  // namespace
