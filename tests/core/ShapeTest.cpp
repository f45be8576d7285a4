/*
 * Plays pieces on a running game to pin how a shape turns, previews, drops, flies back and is
 * replaced in the tray, along with the placement checker, the game events and a restart. The
 * fixture opens a 9x9 game before a test body runs; a test then usually sets the tray, moves a
 * shape by hover, drop or pointer events, and reads the cells, the tray and the session. The
 * tray's delays are bracketed by short runs that end just before and just after the moment.
 */
#include <gtest/gtest.h>

#include "core/BlockShapePlacementChecker.h"
#include "engine/core/Random.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "support/GameFixture.h"

using Offsets = std::vector<BlockShape::Offset>;

namespace {

class ShapeTest : public testsupport::GameTest {
protected:
    // The game is started here, so a test that needs another mode goes home first and then starts
    // that one.
    ShapeTest() : GameTest(0.01) { Start(GameMode::Mode_9X9); }
};

// An offset is {column, row} from the anchor, with rows growing downwards. A quarter turn
// counter-clockwise takes {x, y} to {y, -x}: in L1 the cell {1, 0} goes to {0, -1}, above the
// anchor, and {0, 1} goes to {1, 0}. The lists are compared in order, so the anchor has to stay
// first.
TEST_F(ShapeTest, OffsetsFollowTheRotationCounterClockwise) {
    struct Case {
        const char* shape;
        float rotation;
        Offsets offsets;
    } cases[] = {
        {"Bar3H", 0, {{0, 0}, {1, 0}, {2, 0}}},
        {"Bar3H", 90, {{0, 0}, {0, -1}, {0, -2}}},  // covers the anchor and the two cells above
        {"Bar3H", 180, {{0, 0}, {-1, 0}, {-2, 0}}},
        {"Bar3H", 270, {{0, 0}, {0, 1}, {0, 2}}},
        {"L1", 0, {{0, 0}, {1, 0}, {2, 0}, {0, 1}}},  // XXX / X..
        {"L1", 90, {{0, 0}, {0, -1}, {0, -2}, {1, 0}}},
        {"L1", 180, {{0, 0}, {-1, 0}, {-2, 0}, {0, -1}}},
        {"L1", 270, {{0, 0}, {0, 1}, {0, 2}, {-1, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.shape << " at " << c.rotation);
        SetTray({c.shape}, c.rotation);
        BlockShape* shape = SlotShape(0);
        ASSERT_NE(shape, nullptr);
        EXPECT_EQ(shape->activeBlocksOffset, c.offsets) << "from the laid-out cells";
        EXPECT_EQ(
            BlockShape::OffsetsFor(shape->ActiveTemplateCells(), static_cast<int>(c.rotation)),
            c.offsets);
    }
}

TEST_F(ShapeTest, AHoverOverFreeCellsPreviewsThemAndAFailedHoverPreviewsNothing) {
    SetTray({"Bar3H"});
    BlockShape& bar = *SlotShape(0);
    ASSERT_TRUE(Hover(bar, 2, 3));
    for (int c = 3; c < 6; ++c) {
        SCOPED_TRACE(c);
        EXPECT_TRUE(Cell(2, c).isFilled) << "previewed cells count as filled";
        EXPECT_TRUE(Cell(2, c).isAvailable);
        EXPECT_TRUE(Cell(2, c).blockImage->Enabled());
        // A faint copy of the held piece, in its own colour.
        EXPECT_EQ(Cell(2, c).blockImage->sprite, bar.thisBlockSprite);
        EXPECT_LT(Cell(2, c).blockImage->color.a, 0.6f);
    }
    EXPECT_TRUE(bar.isHighlighting);
    EXPECT_EQ(bar.highlightingBlocks.size(), 3u);

    Fill({{5, 7}});
    // From column 6 the bar needs columns 6, 7 and 8, and 7 has just been filled. A failed hover
    // must also take the earlier preview down, or its cells would go on counting as filled.
    EXPECT_FALSE(Hover(bar, 5, 6)) << "one cell occupied";
    EXPECT_FALSE(Hover(bar, 5, 7)) << "reaches past the board's edge";
    for (int c = 3; c < 6; ++c) EXPECT_FALSE(Cell(2, c).isFilled) << "the old preview ended";
    EXPECT_FALSE(bar.isHighlighting);
    EXPECT_TRUE(bar.highlightingBlocks.empty());
}

TEST_F(ShapeTest, ADropOnFreeCellsFillsThemAndEmptiesTheSlot) {
    // Slots 1 and 2 stay occupied, so this drop does not empty the tray and bring a new hand into
    // slot 0.
    SetTray({"Square2", "Single", "Single"});
    Drop(*SlotShape(0), 7, 7);
    EXPECT_EQ(BoardText(),
              ".........\n.........\n.........\n.........\n.........\n.........\n.........\n......."
              "##\n.......##\n");
    EXPECT_EQ(Cell(7, 7).assignedSpriteTag, "Yellow");
    EXPECT_FALSE(Cell(7, 7).thisCollider->Enabled());
    EXPECT_EQ(SlotShape(0), nullptr);
    // The four-cell square counts once: this is a count of shapes placed, not of cells filled.
    EXPECT_EQ(Score().GetBlocks(), 1);
}

// A drop over a gap between cells goes to the nearest cell (HoverDropTest); one off the board
// goes nowhere.
TEST_F(ShapeTest, ADropOutsideTheBoardChangesNoCellAndTheShapeFliesBack) {
    SetTray({"Square2"});
    BlockShape& shape = *SlotShape(0);
    const engine::Vector2 c00 = Cell(0, 0).GetTransform().Position();
    const engine::Vector2 c10 = Cell(1, 0).GetTransform().Position();
    const engine::Vector2 aboveTheBoard = c00 + (c00 - c10);  // a row above the top row
    for (engine::Vector2 where :
         {aboveTheBoard, engine::Vector2{0, 8.5f}, engine::Vector2{-6, 0}}) {
        SCOPED_TRACE(testing::Message() << where.x << "," << where.y);
        // The steps of a drop are made one by one here, because Drop takes a cell and these
        // positions belong to none.
        PutAt(shape, where);
        shape.CheckCanPlaceShape();
        Release(shape);
        EXPECT_EQ(BoardText().find('#'), std::string::npos);
        EXPECT_EQ(SlotShape(0), &shape);
    }
    RunFor(0.3);
    EXPECT_EQ(shape.GetTransform().AnchoredPosition(), (engine::Vector2{0, 0}));
    EXPECT_FLOAT_EQ(shape.GetTransform().LocalScale().x,
                    Ui().Session().currentModeSettings.shapeInactiveSize);
}

TEST_F(ShapeTest, TrayIsRefilledATenthAfterTheLastShapeAndTestedHalfASecondLater) {
    // Only 3x3 squares can be dealt, and none fits between the filled columns.
    SetTray({"Single"});
    auto* supply = BlockSettingsController::Instance();
    supply->currentBlockSettings.standardBlockShapesInfo = {Entry("Square3")};
    // The reset comes after the new list is set, so that the next hand is drawn from Square3 and
    // not from shapes queued earlier.
    supply->ResetUpcomingShapes();
    // Columns 1, 4 and 7 leave free strips one or two cells wide, and the open row 0 is a single
    // row high, so a 3x3 square has no room. The gap in row 0 also keeps each column short of a
    // complete line.
    for (int c : {1, 4, 7}) FillColumn(c, {0});
    Drop(*SlotShape(0), 8, 0);
    ASSERT_TRUE(Tray().IsAllShapeContainerEmpty());
    RunFor(0.09);
    EXPECT_TRUE(Tray().IsAllShapeContainerEmpty());
    RunFor(0.02);
    EXPECT_FALSE(Tray().IsAllShapeContainerEmpty()) << "a new hand at 0.1 s";
    EXPECT_EQ(SlotShape(0)->GetNode()->name, "Square3");
    // This run ends 0.58 s after the drop and the next at 0.61 s, so the test for room has to fall
    // between the two.
    RunFor(0.47);
    EXPECT_FALSE(Ui().Session().tryingToRescueGame) << "not tested before 0.6 s";
    RunFor(0.03);
    EXPECT_TRUE(Ui().Session().tryingToRescueGame)
        << "no shape fits: the end of the game is requested";
    EXPECT_EQ(Ui().Session().currentGameOverReason, GameOverReason::GRID_FILLED);
    EXPECT_FLOAT_EQ(SlotShape(0)->GetComponent<engine::CanvasGroup>()->alpha, 0.5f)
        << "shapes that fit nowhere are dimmed";
}

TEST_F(ShapeTest, AlwaysKeepFilledClosesUpAndRefillsTheLastSlot) {
    ModeLauncher::Instance()->GoHome();
    Start(GameMode::Mode_12X12);  // keeps the tray filled
    ASSERT_TRUE(Ui().Session().currentModeSettings.alwaysKeepFilled);
    SetTray({"Single", "", "Bar2H"});
    BlockShape* moving = SlotShape(2);
    Drop(*SlotShape(0), 5, 5);
    // Bar2H is still in the tray, so in this mode the refill does not wait for the tray to be
    // empty.
    RunFor(0.11);
    EXPECT_EQ(SlotShape(0), moving) << "slot 2's shape moved to slot 0";
    EXPECT_EQ(moving->GetNode()->Parent(), Tray().allShapeContainers[0]->GetNode());
    EXPECT_EQ(SlotShape(1), nullptr);
    EXPECT_NE(SlotShape(2), nullptr) << "the last slot was refilled";
}

TEST_F(ShapeTest, PlacementCheckerTriesTheOtherTurnsOnlyWhenRotationIsAllowed) {
    // Every free cell is in column 0: a horizontal bar fits only when turned.
    for (int c = 1; c < 9; ++c) FillColumn(c);
    SetTray({"Bar3H"});
    BlockShapePlacementChecker& checker = *Tray().blockShapePlacementChecker;
    EXPECT_FALSE(checker.CheckShapeCanbePlaced(*SlotShape(0)));
    EXPECT_FALSE(checker.CheckShapeCanbePlacedByProbe(*SlotShape(0)));
    // The flag changes while the same shape stays in the tray, so both checks must read it at the
    // call and not reuse an earlier answer.
    Ui().Session().currentModeSettings.allowRotation = true;
    EXPECT_TRUE(checker.CheckShapeCanbePlaced(*SlotShape(0)));
    EXPECT_TRUE(checker.CheckShapeCanbePlacedByProbe(*SlotShape(0)));
}

TEST_F(ShapeTest, PlacementCheckerAgreesWithTheProbeOfAHiddenCopy) {
    engine::Random::InitState(99);
    const char* shapes[] = {"Single", "Bar5V", "Square3", "CornerLarge2", "T1", "Plus", "Z0"};
    BlockShapePlacementChecker& checker = *Tray().blockShapePlacementChecker;
    for (int board = 0; board < 12; ++board) {
        ModeLauncher::Instance()->GoHome();
        Start(board % 3 == 0 ? GameMode::Mode_12X12 : GameMode::Mode_9X9);
        // The chance that a cell is filled grows from 0.45 on board 0 to 0.89 on board 11, so the
        // two checks are compared on looser and on crowded boards.
        for (int r = 0; r < Side(); ++r)
            for (int c = 0; c < Side(); ++c)
                if (engine::Random::value() < 0.45f + 0.04f * board)
                    Board().OccupyCell(r, c, "Blue");
        for (const char* name : shapes) {
            for (float rotation : {0.0f, 270.0f}) {
                SCOPED_TRACE(testing::Message()
                             << "board " << board << " " << name << " " << rotation);
                SetTray({name}, rotation);
                EXPECT_EQ(checker.CheckShapeCanbePlaced(*SlotShape(0)),
                          checker.CheckShapeCanbePlacedByProbe(*SlotShape(0)));
            }
        }
    }
}

TEST_F(ShapeTest, ATapTurnsAShapeAQuarterClockwiseWhereRotationIsAllowed) {
    Ui().Session().currentModeSettings.allowRotation = true;
    SetTray({"Bar3H"});
    BlockShape& bar = *SlotShape(0);
    engine::PointerEventData e;
    e.pointerCurrentRaycast = bar.GetNode();
    // Down and up 0.1 s apart make a tap. Angles count counter-clockwise, so a clockwise quarter
    // from 0 gives 270.
    bar.OnPointerDown(e);
    RunFor(0.1);
    bar.OnPointerUp(e);
    RunFor(0.3);
    EXPECT_EQ(bar.RotationDegrees(), 270);
    EXPECT_EQ(bar.activeBlocksOffset, (Offsets{{0, 0}, {0, 1}, {0, 2}}))
        << "offsets follow the new turn";

    bar.OnPointerDown(e);
    RunFor(0.4);  // a long press that fails only returns it
    bar.OnPointerUp(e);
    RunFor(0.3);
    EXPECT_EQ(bar.RotationDegrees(), 270);
}

TEST_F(ShapeTest, GameEventsReachSubscribersInSubscriptionOrder) {
    // Declared before the subscriptions, whose callbacks hold it by reference, so it outlives
    // their handles.
    std::vector<std::string> order;
    auto a = GamePlayUI::OnShapePlacedEvent.Subscribe([&] { order.push_back("a"); });
    auto b = GamePlayUI::OnShapePlacedEvent.Subscribe([&] { order.push_back("b"); });
    auto paused = GamePlayUI::OnGamePausedEvent.Subscribe(
        [&](GameMode m, bool p) { order.push_back(ToString(m) + (p ? " paused" : " resumed")); });
    Ui().OnShapePlaced();
    Ui().PauseGame();
    Ui().ResumeGame();
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "Mode_9X9 paused", "Mode_9X9 resumed"}));
}

TEST_F(ShapeTest, RestartAndResetClearThePerGameCounters) {
    SetTray({"Single"});
    // Row 0 lacks just the cell at column 0, so the Single completes one line and gives the
    // restart a counter to clear.
    FillRow(0, {0});
    Drop(*SlotShape(0), 0, 0);
    Ui().Session().rescueDone = true;
    Ui().TryRescueGame(GameOverReason::TIME_OVER);
    EXPECT_EQ(Ui().Session().totalLinesCompleted, 1);
    Ui().RestartGame();
    Frame();
    EXPECT_EQ(Ui().Session().totalLinesCompleted, 0);
    EXPECT_FALSE(Ui().Session().rescueDone);
    EXPECT_FALSE(Ui().Session().tryingToRescueGame);
    EXPECT_EQ(Score().GetScore(), 0);
    EXPECT_EQ(BoardText().find('#'), std::string::npos) << "a fresh board";
    EXPECT_FALSE(Tray().IsAllShapeContainerEmpty()) << "a fresh hand";
    EXPECT_TRUE(Ui().CanRescueGame());
}

}  // namespace
