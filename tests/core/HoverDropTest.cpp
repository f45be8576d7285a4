/*
 * Drives shapes over a 9x9 board with simulated drags and checks what the player sees and what the
 * board holds afterwards. The parameterised test plays a list of hovers, then a drop, and compares
 * the board with a picture of the expected rows. The highlight tests stop in mid-drag to look at
 * the preview, or let a piece go between two cells. Further tests send pointer events straight to
 * a shape, to tell a tap from a drag and to use a shape with no game around it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/scene/Find.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "support/GameFixture.h"
#include "support/LogCapture.h"

namespace {

using Cells = std::vector<std::pair<int, int>>;

/// A board whose occupied cells all lie on lines the final drop completes, a shape, where
/// it hovers first, and how many drag updates it gets at the final place before release.
struct HoverCase {
    const char* name;
    Cells filled;
    const char* shape;
    // Places visited in order before the drop; a place listed twice gets two drag updates there.
    std::vector<std::pair<int, int>> earlierHovers;
    std::pair<int, int> drop;
    // Rows, columns and boxes each count as one, so a drop that completes one of each expects 3.
    int lines;
    /// Rows left occupied after the clears; unlisted rows are empty.
    std::vector<std::pair<int, const char*>> remaining;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name in place
// of its raw bytes.
void PrintTo(const HoverCase& c, std::ostream* os) {
    *os << c.name;
}

Cells RowExcept(int r, std::vector<int> except) {
    Cells cells;
    for (int c = 0; c < 9; ++c)
        if (std::find(except.begin(), except.end(), c) == except.end()) cells.emplace_back(r, c);
    return cells;
}
Cells ColumnExcept(int c, std::vector<int> except) {
    Cells cells;
    for (int r = 0; r < 9; ++r)
        if (std::find(except.begin(), except.end(), r) == except.end()) cells.emplace_back(r, c);
    return cells;
}
// top and left are the box's first row and column, and except holds board coordinates, not offsets
// inside the box.
Cells BoxExcept(int top, int left, Cells except) {
    Cells cells;
    for (int r = top; r < top + 3; ++r)
        for (int c = left; c < left + 3; ++c)
            if (std::find(except.begin(), except.end(), std::pair{r, c}) == except.end())
                cells.emplace_back(r, c);
    return cells;
}
// Skips cells that a already has, so the cell where a row and a column cross is listed once.
Cells Join(Cells a, const Cells& b) {
    for (auto cell : b)
        if (std::find(a.begin(), a.end(), cell) == a.end()) a.push_back(cell);
    return a;
}

// Traced for the first case: at (3,4) the corner covers (3,4), (4,3) and (4,4), which fills row 4.
// Dropped at (4,3) it covers (4,3), (5,2) and (5,3), which fills column 3, while row 4 still lacks
// (4,4). Only the column is cleared, so row 4 keeps a two-cell gap and (5,2) is left over. In the
// last case the hover at (4,3) fails because that cell is occupied.
const HoverCase kCases[] = {
    // The corner first completes row 4, then moves down-left where it completes column 3
    // instead: ending row 4's highlight must not undo the preview on (4,3).
    {"RowThenCrossingColumn",
     Join(RowExcept(4, {3, 4}), ColumnExcept(3, {4, 5})),
     "CornerSmall3",
     {{3, 4}, {3, 4}},
     {4, 3},
     1,
     {{4, "###..####"}, {5, "..#......"}}},
    // The same with the centre box first and column 3 through it.
    {"BoxThenCrossingColumn",
     Join(BoxExcept(3, 3, {{3, 3}, {3, 4}, {4, 4}}), ColumnExcept(3, {2, 3})),
     "CornerSmall2",
     {{3, 3}, {3, 3}},
     {2, 2},
     1,
     {{2, "..#......"}, {3, ".....#..."}, {4, ".....#..."}, {5, "....##..."}}},
    // A row, a column and a box at once, after a failed hover and one elsewhere.
    {"RowColumnAndBoxAfterHoversElsewhere",
     Join(Join(RowExcept(4, {4, 5}), ColumnExcept(4, {4, 5})),
          BoxExcept(3, 3, {{4, 4}, {4, 5}, {5, 4}})),
     "CornerSmall1",
     {{4, 3}, {4, 3}, {1, 1}},
     {4, 4},
     3,
     {}},
};

// Builds nine lines of nine characters, each ended by a newline, in the form BoardText is compared
// with. Each listed string must be nine characters long, or the index arithmetic in the test below
// goes wrong.
std::string ExpectedBoard(const std::vector<std::pair<int, const char*>>& rows) {
    std::string text;
    for (int r = 0; r < 9; ++r) {
        std::string row(9, '.');
        for (const auto& [i, cells] : rows)
            if (i == r) row = cells;
        text += row + "\n";
    }
    return text;
}

class HoverDropTest : public testsupport::GameTest,
                      public ::testing::WithParamInterface<std::tuple<HoverCase, int>> {
protected:
    HoverDropTest() : GameTest(0.01) { Start(GameMode::Mode_9X9); }
};

TEST_P(HoverDropTest, EveryLineTheDropCompletesIsClearedWhateverTheHoversBefore) {
    const auto& [c, updates] = GetParam();
    Fill(c.filled);
    SetTray({c.shape});
    BlockShape& shape = *SlotShape(0);
    // The result is ignored on purpose, as some of these hovers are meant to fail.
    for (auto [r, col] : c.earlierHovers) Hover(shape, r, col);
    // The number of updates varies because a highlight begun by an earlier hover may be ended on a
    // later update than the one that moved the shape.
    for (int i = 0; i < updates; ++i) Hover(shape, c.drop.first, c.drop.second);
    Release(shape);
    // Read before any time passes: the lines are counted on release, not when their animations
    // end.
    EXPECT_EQ(Ui().Session().totalLinesCompleted, c.lines);
    RunFor(1.0);  // every clear animation has ended
    const std::string expected = ExpectedBoard(c.remaining);
    EXPECT_EQ(BoardText(), expected);
    for (int r = 0; r < 9; ++r)
        for (int col = 0; col < 9; ++col) {
            // A row takes ten characters with its newline, so cell (4,3) is at index 43.
            const bool occupied = expected[static_cast<std::size_t>(r * 10 + col)] == '#';
            EXPECT_EQ(Cell(r, col).isFilled, occupied) << r << "," << col;
            // The image is checked apart from the flag, so a cleared cell that is still drawn, or
            // an occupied one that is not, fails too.
            EXPECT_EQ(Cell(r, col).blockImage->Enabled(), occupied) << r << "," << col;
        }
}

// Three cases with 1, 2 and 3 updates at the drop place give nine tests.
INSTANTIATE_TEST_SUITE_P(Sequences, HoverDropTest,
                         ::testing::Combine(::testing::ValuesIn(kCases),
                                            ::testing::Values(1, 2, 3)),
                         [](const auto& param_info) {
                             // Gives names such as RowThenCrossingColumn_2Updates; they must be
                             // unique and free of spaces, so case names have to be too.
                             return std::string(std::get<0>(param_info.param).name) + "_" +
                                    std::to_string(std::get<1>(param_info.param)) + "Updates";
                         });

class HoverHighlightTest : public testsupport::GameTest {
protected:
    HoverHighlightTest() : GameTest(0.01) { Start(GameMode::Mode_9X9); }
};

TEST_F(HoverHighlightTest, TheLinesAShapeWouldCompleteShowFromTheFirstUpdateThere) {
    // Leaves columns 0 and 1 open, exactly the two cells the bar covers at (4,0).
    FillRow(4, {0, 1});
    SetTray({"Bar2H"});
    BlockShape& bar = *SlotShape(0);
    ASSERT_TRUE(Hover(bar, 4, 0));
    EXPECT_EQ(Board().cachedHighlightingRows, std::vector<int>{4});
    // Cell (4,5) was filled beforehand, so this shows the highlight reaches beyond the shape.
    EXPECT_EQ(Cell(4, 5).blockImage->sprite, Board().blockHighlightSprite);
    EXPECT_EQ(Cell(4, 0).blockImage->sprite, Board().blockHighlightSprite)
        << "the shape's own cells are part of the highlighted row";
}

TEST_F(HoverHighlightTest, MovingBetweenCrossingLinesKeepsThePreviewUnderTheShape) {
    Fill(Join(RowExcept(4, {3, 4}), ColumnExcept(3, {4, 5})));
    SetTray({"CornerSmall3"});
    BlockShape& corner = *SlotShape(0);
    ASSERT_TRUE(Hover(corner, 3, 4));  // completes row 4
    ASSERT_TRUE(Hover(corner, 4, 3));  // completes column 3 instead
    ASSERT_TRUE(Hover(corner, 4, 3));
    EXPECT_EQ(Board().cachedHighlightingColumns, std::vector<int>{3});
    EXPECT_TRUE(Board().cachedHighlightingRows.empty());
    // The cells under the shape now. During a preview they count as filled and are drawn, although
    // nothing has been dropped.
    for (auto [r, c] : Cells{{4, 3}, {5, 2}, {5, 3}}) {
        EXPECT_TRUE(Cell(r, c).isFilled) << r << "," << c;
        EXPECT_TRUE(Cell(r, c).blockImage->Enabled()) << r << "," << c;
    }
    // Covered by the first hover only. (4,3) is missing here because both places share it.
    for (auto [r, c] : Cells{{3, 4}, {4, 4}}) {
        EXPECT_FALSE(Cell(r, c).isFilled) << r << "," << c << " was left";
        EXPECT_FALSE(Cell(r, c).blockImage->Enabled()) << r << "," << c;
    }
}

TEST_F(HoverHighlightTest, APieceLetGoOverAGapGoesToTheNearestCell) {
    struct Case {
        const char* name;
        std::pair<int, int> a, b;  ///< the two cells the piece's first cell lies between
        float towardB;             ///< how far from a's centre toward b's, 0.5 is the middle
        std::pair<int, int> placed;
    };
    const Case cases[] = {
        {"the gap in a row, nearer the left", {2, 1}, {2, 2}, 0.45f, {2, 1}},
        {"the gap in a row, nearer the right", {2, 1}, {2, 2}, 0.55f, {2, 2}},
        {"the wider gap between boxes", {5, 2}, {5, 3}, 0.53f, {5, 3}},
        {"the gap in a column", {6, 7}, {7, 7}, 0.47f, {6, 7}},
        {"the corner of four cells", {3, 3}, {4, 4}, 0.52f, {4, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Empties the board, so that a piece from the case before can neither block this one nor
        // be counted below.
        Ui().RestartGame();
        Frame();
        SetTray({"Single"});
        BlockShape& single = *SlotShape(0);
        const engine::Vector2 from = Cell(c.a.first, c.a.second).GetTransform().Position();
        const engine::Vector2 to = Cell(c.b.first, c.b.second).GetTransform().Position();
        // Interpolates between the two centres: 0.45 stays nearer a, 0.55 is nearer b. For the
        // diagonal pair, 0.52 is past the middle on both axes.
        PutAt(single, from + (to - from) * c.towardB);
        EXPECT_TRUE(single.CheckCanPlaceShape()) << "the preview shows over the gap";
        Release(single);
        EXPECT_FALSE(Cell(c.placed.first, c.placed.second).isAvailable);
        // The first and the last '#' are the same character, so no second cell was taken.
        EXPECT_EQ(BoardText().find('#'), BoardText().rfind('#')) << "one cell taken";
    }
}

/// The rotating variant: a tap turns the shape, a drag that misses the board only returns it.
class RotationTapTest : public testsupport::GameTest {
protected:
    RotationTapTest() : GameTest(1.0 / 60.0) {
        // Has to come before Start, so that the game begins with rotation allowed.
        EditMode(GameMode::Mode_9X9, [](GameModeSettings& m) { m.allowRotation = true; });
        Start(GameMode::Mode_9X9);
    }
    // Returns the event so that the drag and the release go on with the same pointer data as the
    // press.
    engine::PointerEventData Press(BlockShape& shape) {
        engine::PointerEventData e;
        e.pointerCurrentRaycast = shape.GetNode();
        shape.OnPointerDown(e);
        return e;
    }
    int Turn(BlockShape& shape) { return shape.RotationDegrees(); }
};

TEST_F(RotationTapTest, OnlyAShortPressThatStaysInPlaceTurnsTheShapeOnce) {
    struct Gesture {
        const char* name;
        bool drags;        // the pointer travels past the drag threshold
        double heldFor;    // seconds from press to release
        int expectedTurn;  // degrees, counter-clockwise
    };
    const Gesture gestures[] = {
        {"a quick drag that misses the board", true, 0.1, 0},
        {"a short tap", false, 0.1, 270},
        {"a press held longer than a tap", false, 0.4, 0},
    };
    // Each gesture gets a newly set piece, so the turn made by the tap does not carry over to the
    // long press.
    for (const Gesture& g : gestures) {
        SCOPED_TRACE(g.name);
        SetTray({"Bar3H"});
        BlockShape& bar = *SlotShape(0);
        engine::PointerEventData e = Press(bar);
        if (g.drags) {
            e.position = {20, 20};  // far from the shape, above the board
            e.dragging = true;
            bar.OnBeginDrag(e);
            bar.OnDrag(e);
        }
        RunFor(g.heldFor);
        bar.OnPointerUp(e);
        // Gives the shape time to finish turning or returning before it is measured.
        RunFor(0.6);
        EXPECT_EQ(Turn(bar), g.expectedTurn);
        // Offsets are column first, then row: the flat bar runs along x, and at 270 degrees it
        // runs down the board from its first cell.
        const std::vector<BlockShape::Offset> offsets =
            g.expectedTurn == 0 ? std::vector<BlockShape::Offset>{{0, 0}, {1, 0}, {2, 0}}
                                : std::vector<BlockShape::Offset>{{0, 0}, {0, 1}, {0, 2}};
        EXPECT_EQ(bar.activeBlocksOffset, offsets) << "offsets follow the turn";
    }
}

}  // namespace

namespace {

/// A shape outside any game screen: no board, no controller.
class LoneShapeTest : public testsupport::EngineTest {
protected:
    // Registered by hand, as the shape template can only be built once its component types are
    // known.
    LoneShapeTest() { RegisterGameComponents(); }
};

TEST_F(LoneShapeTest, AShapeWithoutAGameScreenSaysWhatIsMissingOnceAndIgnoresInput) {
    // Set up before the shape exists, so a message logged at any point of its life is counted.
    testsupport::LogCapture capture;
    engine::Node* tmpl = engine::Resources::LoadTemplate("templates/shapes/Bar2H.json");
    ASSERT_NE(tmpl, nullptr);
    BlockShape* shape = engine::Instantiate(tmpl->GetComponent<BlockShape>());
    shape->GetNode()->SetActive(true);
    Frame(2);
    engine::PointerEventData e;
    e.pointerCurrentRaycast = shape->GetNode();
    shape->OnPointerDown(e);
    EXPECT_FALSE(shape->CheckCanPlaceShape());
    EXPECT_FALSE(shape->TryPlacingShape());
    shape->OnPointerUp(e);
    // Two frames, a press, two placement queries and a release still leave one message, so it is
    // not repeated per call.
    EXPECT_EQ(capture.Count("finds no GamePlay in the scene"), 1);
}

}  // namespace
