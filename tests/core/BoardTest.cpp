/*
 * Checks how a mode's settings become a board on screen, and how a saved game is turned back into
 * one. A board test that needs special input, be it mode settings or a progress text stored under
 * the mode's key, writes it before starting the mode, because the start reads both. Going home
 * between two starts closes the running game, so that the next start builds its board anew. The
 * last test needs no game and checks the progress text by itself.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core/BoardGenerator.h"
#include "core/GameProgressTracker.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "model/ProgressData.h"
#include "profile/ThemeManager.h"
#include "support/GameFixture.h"

namespace {

// Both maps read the cells of the running game, so a mode must have been started; with no board
// Side() is 0 and they come back empty.
class BoardTest : public testsupport::GameTest {
protected:
    /// '1' for cells with the first background tag, '2' for the second, one row a line.
    std::string Shading() {
        std::string s;
        for (int r = 0; r < Side(); ++r) {
            for (int c = 0; c < Side(); ++c)
                s += Cell(r, c).defaultSpriteTag == "GridA" ? '1' : '2';
            s += '\n';
        }
        return s;
    }
    // Ids from 10 on become letters so that each cell keeps one character: 9 gives '9', 10 gives
    // 'a' and 15, the last box of the 12x12 board, gives 'f'.
    std::string BoxIds() {
        std::string s;
        for (int r = 0; r < Side(); ++r) {
            for (int c = 0; c < Side(); ++c)
                s += static_cast<char>(Cell(r, c).GridId < 10 ? '0' + Cell(r, c).GridId
                                                              : 'a' + Cell(r, c).GridId - 10);
            s += '\n';
        }
        return s;
    }
};

TEST_F(BoardTest, BoxesAndCheckerboardFollowTheModesBoardAndBoxSize) {
    struct Case {
        const char* name;
        GameMode mode;
        // The code stored in subGridSize, not a side length: in these cases 0 gives 3x3 boxes, 1
        // gives 4x4 and 2 makes the whole 9x9 board one box.
        int boxCode;
        int boxes;
        const char* ids;
        // The shading alternates by the box's row plus column and not by its id. On the 8x8 board
        // box 2 lies in box row 1, column 0, so the sum is odd and it shows '2' like box 1, while
        // box 3 has the sum 2 and shows '1'.
        const char* shading;
    } cases[] = {
        {"9x9 with 3x3 boxes", GameMode::Mode_9X9, 0, 9,
         "000111222\n000111222\n000111222\n333444555\n333444555\n333444555\n666777888\n666777888\n6"
         "66777888\n",
         "111222111\n111222111\n111222111\n222111222\n222111222\n222111222\n111222111\n111222111\n1"
         "11222111\n"},
        {"8x8 with 4x4 boxes", GameMode::Mode_8X8, 1, 4,
         "00001111\n00001111\n00001111\n00001111\n22223333\n22223333\n22223333\n22223333\n",
         "11112222\n11112222\n11112222\n11112222\n22221111\n22221111\n22221111\n22221111\n"},
        {"12x12 with 3x3 boxes", GameMode::Mode_12X12, 0, 16,
         "000111222333\n000111222333\n000111222333\n444555666777\n444555666777\n444555666777\n"
         "888999aaabbb\n888999aaabbb\n888999aaabbb\ncccdddeeefff\ncccdddeeefff\ncccdddeeefff\n",
         "111222111222\n111222111222\n111222111222\n222111222111\n222111222111\n222111222111\n"
         "111222111222\n111222111222\n111222111222\n222111222111\n222111222111\n222111222111\n"},
        {"9x9 as one box", GameMode::Mode_9X9, 2, 1,
         "000000000\n000000000\n000000000\n000000000\n000000000\n000000000\n000000000\n000000000\n0"
         "00000000\n",
         "111111111\n111111111\n111111111\n111111111\n111111111\n111111111\n111111111\n111111111\n1"
         "11111111\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EditMode(c.mode, [&](GameModeSettings& m) { m.subGridSize = c.boxCode; });
        Start(c.mode);
        EXPECT_EQ(static_cast<int>(Board().allGrids.size()), c.boxes);
        EXPECT_EQ(BoxIds(), c.ids);
        EXPECT_EQ(Shading(), c.shading);
        EXPECT_EQ(Cell(0, 0).assignedSpriteTag, Cell(0, 0).defaultSpriteTag);
        ModeLauncher::Instance()->GoHome();
        Frame();
    }
}

TEST_F(BoardTest, CellsAreLaidOutWithGapsAndWiderGapsBetweenBoxes) {
    Start(GameMode::Mode_9X9);  // b = 100, g = 4, S = 8
    BoardGenerator& gen = *Board().boardGenerator;
    // 9 cells of 100, 8 gaps of 4 and 2 extra gaps of 8 between the boxes make 900 + 32 + 16 =
    // 948. The first centre lies half a cell inside the edge, at -474 + 50 = -424; y runs upwards,
    // so the top row starts at +424.
    EXPECT_FLOAT_EQ(gen.GetGridSizeWithoutBorder(100, 9), 948);
    EXPECT_FLOAT_EQ(gen.GetStartPointX(100, 9), -424);
    EXPECT_FLOAT_EQ(gen.GetStartPointY(100, 9), 424);
    // A cell's hit area reaches to the middle of the gaps around it, so the areas meet.
    struct Case {
        // Centres are 104 apart inside a box and 112 across a box border: column 2 is at -424 +
        // 208 = -216, column 3 at -216 + 112 = -104. A side facing a plain gap or the board's edge
        // adds 2 to the area and a side facing a box border adds 6, so column 2 is 100 + 2 + 6 =
        // 108 wide. Cell 3,6 has borders above and to its left and is 108 both ways.
        int r, c;
        engine::Vector2 centre, area;
    } cases[] = {{0, 0, {-424, 424}, {104, 104}}, {0, 2, {-216, 424}, {108, 104}},
                 {0, 3, {-104, 424}, {108, 104}}, {4, 4, {0, 0}, {104, 104}},
                 {8, 8, {424, -424}, {104, 104}}, {3, 6, {216, 104}, {108, 108}}};
    for (const auto& k : cases) {
        SCOPED_TRACE(testing::Message() << k.r << "," << k.c);
        EXPECT_EQ(Cell(k.r, k.c).GetTransform().AnchoredPosition(), k.centre);
        EXPECT_EQ(Cell(k.r, k.c).GetTransform().Size(), (engine::Vector2{100, 100}));
        EXPECT_EQ(Cell(k.r, k.c).thisCollider->size, k.area);
    }
    EXPECT_EQ(Board().boardGenerator->boardContainer->transform.Size(),
              (engine::Vector2{948, 948}));
    // 11 % 9 is 2, and row 1, column 2 has the running index 1 * 9 + 2 = 11; names count from 1,
    // hence block-12.
    EXPECT_EQ(Cell(1, 11 % 9).GetNode()->name, "block-12");
}

TEST_F(BoardTest, SavedCellRecordsRestoreTheBoardInAnyLetterCase) {
    ProgressData saved;
    const std::string freeRow =
        "True-GridA,True-GridA,True-GridA,True-GridB,True-GridB,"
        "True-GridB,True-GridA,True-GridA,True-GridA";
    saved.gridData.assign(9, freeRow);
    // A record starts with whether the cell is free, so the three spellings of false at columns 1,
    // 2 and 4 give .##.#.... and tRuE leaves column 3 empty.
    saved.gridData[0] =
        "True-GridA,False-Red,FALSE-Blue,tRuE-Green,false-Pink-extra,True-GridB,True-GridB,"
        "True-GridB,True-GridB";
    saved.currentShapesInfo = {{false, "Single", 0}, {}, {}};
    engine::PlayerPrefs::SetString(GameProgressTracker::KeyOf(GameMode::Mode_9X9), saved.ToJson());
    Start(GameMode::Mode_9X9);
    EXPECT_TRUE(Ui().Session().hasPreviosSessionProgress);
    EXPECT_EQ(BoardText().substr(0, 20), ".##.#....\n.........\n");
    EXPECT_EQ(Cell(0, 1).assignedSpriteTag, "Red");
    EXPECT_EQ(Cell(0, 2).assignedSpriteTag, "Blue");
    EXPECT_EQ(Cell(0, 4).assignedSpriteTag, "Pink")
        << "only the text up to a second \"-\" is the tag";
    EXPECT_EQ(Cell(0, 1).blockImage->sprite,
              ThemeManager::Instance()->GetBlockSpriteWithTag("Red"));
    ASSERT_NE(SlotShape(0), nullptr);
    EXPECT_EQ(SlotShape(0)->GetNode()->name, "Single");
    EXPECT_EQ(SlotShape(1), nullptr);
}

// Content without a usable cell template: no board is built and no game starts, so nothing
// ends the saved game (an empty board fits no shape) and it stays stored as it was.
TEST_F(BoardTest, AMissingOrWrongCellTemplateBuildsNoBoardAndKeepsTheSavedGame) {
    Start(GameMode::Mode_9X9);  // the board exists once a game has opened it
    BoardGenerator& gen = *Board().boardGenerator;
    // The generator outlives a single game, so the shipped template is kept here and put back
    // after each case; otherwise the last start would fail as well.
    const engine::Handle<engine::Node> shipped = gen.blockTemplate;
    ModeLauncher::Instance()->GoHome();
    Frame();
    engine::Node* notACell = engine::Node::Create("NotACell");
    ProgressData saved;
    saved.gridData.assign(9,
                          "True-GridA,True-GridA,True-GridA,True-GridB,True-GridB,True-GridB,"
                          "True-GridA,True-GridA,False-Red");
    saved.currentShapesInfo = {{false, "Single", 0}, {}, {}};
    saved.score = 40;
    const std::string key = GameProgressTracker::KeyOf(GameMode::Mode_9X9);
    struct Case {
        engine::Node* cellTemplate;
        const char* says;
    } cases[] = {
        {nullptr, "the cell template (blockTemplate) is missing; no board is built"},
        {notACell,
         "the cell template (blockTemplate) \"NotACell\" has no Block component; no board is "
         "built"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.says);
        logs.Clear();
        engine::PlayerPrefs::SetString(key, saved.ToJson());
        gen.blockTemplate = c.cellTemplate;
        Start(GameMode::Mode_9X9);
        // The long run of frames gives a delayed end of the game time to show itself, which would
        // disturb the stored text compared below.
        Frame(180);
        EXPECT_TRUE(logs.Contains(engine::LogLevel::Error, c.says));
        EXPECT_EQ(Side(), 0);
        EXPECT_TRUE(SlotShape(0) == nullptr && SlotShape(1) == nullptr && SlotShape(2) == nullptr);
        EXPECT_EQ(engine::PlayerPrefs::GetString(key), saved.ToJson());
        gen.blockTemplate = shipped;
        ModeLauncher::Instance()->GoHome();
        Frame();
    }
    // The same run builds the board again once the template is back.
    Start(GameMode::Mode_9X9);
    EXPECT_EQ(Side(), 9);
    // The saved rows have just their last cell filled, so eight dots and a # show that the saved
    // game was restored and not a new one begun.
    EXPECT_EQ(BoardText().substr(0, 10), "........#\n");
}

TEST(ProgressDataTest, WritesTheKeysInOrderAndReadsMissingKeysAsDefaults) {
    ProgressData d;
    d.gridData = {"True-GridA,False-Pink", "False-GridB,True-GridB"};
    d.currentShapesInfo = {{true, "P0", 270}, {false, "", 0}};
    d.allBombInfo = {{1, 0, 3}};
    d.score = 5;
    d.blocks = 6;
    d.totalLinesCompleted = 7;
    d.rescueDone = true;
    d.remainingTimer = 42;
    d.totalShapesPlaced = 9;
    const std::string json = d.ToJson();
    // ordered_json keeps the keys as they stand in the text; the plain json type would sort them
    // and hide a wrong order.
    const auto keys = [](const nlohmann::ordered_json& j) {
        std::vector<std::string> names;
        for (auto it = j.begin(); it != j.end(); ++it) names.push_back(it.key());
        return names;
    };
    const auto written = nlohmann::ordered_json::parse(json);
    EXPECT_EQ(keys(written),
              (std::vector<std::string>{"gridData", "currentShapesInfo", "allBombInfo", "score",
                                        "blocks", "totalLinesCompleted", "rescueDone",
                                        "remainingTimer", "totalShapesPlaced"}));
    EXPECT_EQ(keys(written["currentShapesInfo"][0]),
              (std::vector<std::string>{"isAdvanceShape", "shapeName", "shapeRotation"}));
    EXPECT_EQ(keys(written["allBombInfo"][0]),
              (std::vector<std::string>{"rowId", "columnId", "remainCounter"}));
    EXPECT_TRUE(written["rescueDone"].is_boolean());
    EXPECT_TRUE(written["remainingTimer"].is_number_integer());

    auto back = ProgressData::FromJson(json);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->ToJson(), json) << "what is read writes the same text again";
    EXPECT_EQ(back->currentShapesInfo[0].shapeName, "P0");
    EXPECT_EQ(back->currentShapesInfo[0].shapeRotation, 270);
    EXPECT_EQ(back->allBombInfo[0].remainCounter, 3);
    EXPECT_TRUE(back->rescueDone);
    EXPECT_EQ(back->remainingTimer, 42);

    // The empty shape object tests missing keys one level down: it must still count as one entry,
    // equal to a default ShapeInfo.
    auto partial = ProgressData::FromJson(R"({"score": 40, "currentShapesInfo": [{}]})");
    ASSERT_TRUE(partial);
    EXPECT_EQ(partial->ToJson(), [] {
        ProgressData expected;
        expected.score = 40;
        expected.currentShapesInfo = {ShapeInfo{}};
        return expected.ToJson();
    }()) << "every absent key reads as 0, false or empty";
    EXPECT_FALSE(ProgressData::FromJson("not json"));
    // A key of the wrong type refuses the whole text, unlike a missing one, which takes its
    // default.
    EXPECT_FALSE(ProgressData::FromJson(R"({"score": "many"})"));
}

}  // namespace
