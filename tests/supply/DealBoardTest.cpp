// What the supply deals from: the board as the model holds it, and the 9x9 record.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "supply/search/FastFittableSearch.h"
#include "support/GameFixture.h"

namespace {

/// Keeps the board of every search and answers as the shipped search does.
class RecordingSearch : public BlockModules::Scripts::IFittableSearch {
public:
    // Keeps a reference, so the vector must outlive every call of the search, which the supply
    // owns once SetSearch() has taken it.
    explicit RecordingSearch(std::vector<BlockModules::Scripts::Matrix>& boards)
        : boards_(boards) {}
    BlockModules::Scripts::HandResult FindHand(
        const BlockModules::Scripts::Matrix& board,
        const std::vector<BlockModules::Scripts::SearchCandidate>& candidates,
        int boxSize) override {
        // The board is copied before the search runs, so later moves cannot change what was
        // recorded.
        boards_.push_back(board);
        return fast_.FindHand(board, candidates, boxSize);
    }

private:
    std::vector<BlockModules::Scripts::Matrix>& boards_;
    BlockModules::Scripts::FastFittableSearch fast_;
};

class DealBoardTest : public testsupport::GameTest {
protected:
    // Steps of 0.01 s are fine enough to stop between the deal at 0.1 s and the end of the
    // clearing animation.
    DealBoardTest() : GameTest(0.01) {}
};

TEST_F(DealBoardTest, TheDealRightAfterAClearingDropSearchesTheClearedBoard) {
    Start(GameMode::Mode_9X9);
    std::vector<BlockModules::Scripts::Matrix> boards;
    // Installed after Start(), so the opening deal is not recorded and the count below covers the
    // deal after the drop.
    BlockSettingsController::Instance()->Search().SetSearch(
        std::make_unique<RecordingSearch>(boards));
    // Row 8 is full except for column 0, so a Single dropped at (8, 0) completes it. The block at
    // (0, 0) lies outside that row and must survive the clear.
    FillRow(8, {0});
    Fill({{0, 0}});
    SetTray({"Single"});  // the tray's last shape: a full deal follows at 0.1 s
    Drop(*SlotShape(0), 8, 0);
    RunFor(0.15);  // the view of row 8 is still being emptied cell by cell
    ASSERT_EQ(boards.size(), 1u);
    const auto& board = boards.front();
    // The recorded board must show row 8 empty although its view is not: the deal reads the model
    // and not the cells on screen.
    for (int c = 0; c < 9; ++c) EXPECT_EQ(board(8, c), 0) << "column " << c;
    EXPECT_EQ(board(0, 0), 1);
    int occupied = 0;
    // An occupied cell counts as 1, so the sum is the number of blocks. A total of 1 leaves room
    // for the one at (0, 0) and nothing else.
    for (int v : board.Cells()) occupied += v;
    EXPECT_EQ(occupied, 1);
    EXPECT_FALSE(Tray().IsAllShapeContainerEmpty());
}

// Pairs a running mode with the side length its board must have.
struct ModeCase {
    GameMode mode;
    int side;
};

class SupplyRecordTest : public testsupport::GameTest,
                         public ::testing::WithParamInterface<ModeCase> {
protected:
    SupplyRecordTest() : GameTest(0.01) {}
};

TEST_P(SupplyRecordTest, TheSupplyDealsByTheNineByNineRecordInEveryMode) {
    const ModeCase c = GetParam();
    // Mark the 9x9 record and make every other record differ from it.
    for (GameMode m : {GameMode::Mode_6X6, GameMode::Mode_8X8, GameMode::Mode_12X12}) {
        // All records are edited before Start(), so the game begins with the marked values. Each
        // field differs from the 9x9 record, and a value read from the wrong record shows up.
        EditMode(m, [](GameModeSettings& s) {
            s.shapeInactiveSize = 0.61f;
            s.spawnRotation = true;
            s.spawnDuplicates = true;
            s.allowRotation = true;
        });
    }
    EditMode(GameMode::Mode_9X9, [](GameModeSettings& s) {
        s.shapeInactiveSize = 0.37f;
        s.spawnRotation = false;
        s.spawnDuplicates = false;
        s.allowRotation = false;
    });
    Start(c.mode);
    const BlockSettingsController& supply = *BlockSettingsController::Instance();
    EXPECT_EQ(Side(), c.side) << "the board is the running mode's";
    EXPECT_EQ(supply.currentModeSettings.boardSize, BoardSize::BoardSize_9X9);
    // 0.37 can come from the 9x9 record alone; 0.61 would mean that the supply had read the
    // running mode's record.
    EXPECT_FLOAT_EQ(supply.shapeInactiveScale.x, 0.37f);
    EXPECT_FALSE(supply.currentModeSettings.spawnRotation);
    EXPECT_FALSE(supply.currentModeSettings.spawnDuplicates);
    // The session keeps its own mode settings: true is expected for 6x6, 8x8 and 12x12, and false
    // for 9x9.
    EXPECT_EQ(Ui().Session().currentModeSettings.allowRotation, c.mode != GameMode::Mode_9X9)
        << "tap rotation still follows the running mode";
    for (const auto& slot : Tray().allShapeContainers) {
        // Stops the test at an empty slot, since the next line follows the handle.
        ASSERT_TRUE(slot->blockShape);
        EXPECT_EQ(slot->blockShape->RotationDegrees(), 0) << "no turned shapes from the 9x9 record";
    }
}

// The mode's text becomes the suffix of the test name, so it has to be unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Modes, SupplyRecordTest,
                         ::testing::Values(ModeCase{GameMode::Mode_6X6, 6},
                                           ModeCase{GameMode::Mode_8X8, 8},
                                           ModeCase{GameMode::Mode_9X9, 9},
                                           ModeCase{GameMode::Mode_12X12, 12}),
                         [](const auto& param_info) { return ToString(param_info.param.mode); });

}  // namespace
