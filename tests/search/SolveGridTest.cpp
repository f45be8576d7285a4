/*
 * Checks the step-by-step board operations one at a time: listing the placing orders, testing and
 * writing a piece, and clearing full rows, columns and boxes. The clearing tests are tables of
 * before and after pictures sent through one helper. Clearing works on the board in place, and
 * what is full is decided for all lines and boxes before any cell is emptied.
 */
#include <gtest/gtest.h>

#include "BoardPicture.h"
#include "supply/search/DebugTools.h"
#include "supply/search/SolveGrid.h"

namespace BlockModules::Scripts {
namespace {

using searchtest::Filled;
using searchtest::Picture;

TEST(SolveGridTest, OrdersOfThreePieces) {
    const Matrix a{{1}}, b{{1, 1}}, c{{1, 1, 1}};
    // The orders come sorted by piece position, giving the numbers 0 for abc up to 5 for cba. The
    // hand search tests rely on the same numbering, where 2 is bac and 5 is cba.
    const std::vector<std::vector<Matrix>> expected{{a, b, c}, {a, c, b}, {b, a, c},
                                                    {b, c, a}, {c, a, b}, {c, b, a}};
    EXPECT_EQ(SolveGrid::GetPermutations({a, b, c}), expected);
    EXPECT_EQ(SolveGrid::GetPermutations({a}), (std::vector<std::vector<Matrix>>{{a}}));
}

TEST(SolveGridTest, PlacingChecksOnlyTheShapesCells) {
    const Matrix board = Picture({"X..", "...", "..."});
    const Matrix hook{{0, 1}, {1, 1}};
    // Only cells holding 1 in the shape need a free cell below them, which lets pieces interlock.
    EXPECT_TRUE(SolveGrid::CanPlacePiece(board, hook, 0, 0));  // its empty corner covers X
    EXPECT_FALSE(SolveGrid::CanPlacePiece(board, Matrix{{1, 1}}, 0, 0));
    EXPECT_FALSE(SolveGrid::CanPlacePiece(board, hook, 2, 0));  // leaves the board
    Matrix placed = board;
    // The hook's empty corner must not be written either: the X at the top left stays, and the
    // three hook cells join it to make a 2x2 block.
    SolveGrid::PlacePiece(placed, hook, 0, 0);
    EXPECT_EQ(placed, Picture({"XX.", "XX.", "..."}));
}

// One board before and after clearing. A boxSize of 0 means that only rows and columns clear.
struct ClearCase {
    const char* name;
    int boxSize;
    Matrix before;
    Matrix after;
};

void Expect(const ClearCase& c) {
    SCOPED_TRACE(c.name);
    // Clearing changes its argument, so it works on a copy and the table entry stays as written.
    Matrix board = c.before;
    SolveGrid::ClearFilledRowsAndColumns(board, c.boxSize);
    // Compared as text, so a failure prints both boards as pictures.
    EXPECT_EQ(DebugTools::GridString(board), DebugTools::GridString(c.after));
}

TEST(ClearFilledRowsAndColumnsTest, SmallBoards) {
    // In the first case row 1 and column 0 are full and share a cell. Both clear, while the lone
    // cells at row 2, column 4 and row 8, column 7 lie on neither and stay.
    const ClearCase cases[] = {
        {"a row and a column crossing", 3,
         Picture({"X........", "XXXXXXXXX", "X...X....", "X........", "X........", "X........",
                  "X........", "X........", "X......X."}),
         Picture({".........", ".........", "....X....", ".........", ".........", ".........",
                  ".........", ".........", ".......X."})},
        {"a box only", 3,
         Picture({"...XXX...", "...XXX...", "...XXXX..", ".........", ".........", ".........",
                  ".........", ".........", "........."}),
         Picture({".........", ".........", "......X..", ".........", ".........", ".........",
                  ".........", ".........", "........."})},
        {"a box off the 3-grid is no box", 3,
         Picture({".XXX.....", ".XXX.....", ".XXX.....", ".........", ".........", ".........",
                  ".........", ".........", "........."}),
         Picture({".XXX.....", ".XXX.....", ".XXX.....", ".........", ".........", ".........",
                  ".........", ".........", "........."})},
        // Found on the unchanged board: clearing the row first would break the box.
        {"a row and a box sharing cells", 3,
         Picture({"XXX......", "XXX......", "XXXXXXXXX", ".........", ".........", ".........",
                  ".........", ".........", "........."}),
         Filled(9, 0)},
        {"8x8 with 4x4 boxes", 4,
         Picture({"....XXXX", "....XXXX", "....XXXX", "....XXXX", "XXX.....", "XXX.....",
                  "XXX.....", "XXX....."}),
         Picture({"........", "........", "........", "........", "XXX.....", "XXX.....",
                  "XXX.....", "XXX....."})},
        {"9x9 as one box: only a full board clears as a box", 9,
         Picture({"XXX......", "XXX......", "XXX......", ".........", ".........", ".........",
                  ".........", ".........", "........."}),
         Picture({"XXX......", "XXX......", "XXX......", ".........", ".........", ".........",
                  ".........", ".........", "........."})},
        {"9x9 full board", 9, Filled(9, 1), Filled(9, 0)},
        {"no boxes", 0, Picture({"XX.", "XX.", "..."}), Picture({"XX.", "XX.", "..."})},
    };
    for (const auto& c : cases) Expect(c);
}

// The same start board is cleared with two box sizes, so only the box grid can make the results
// differ; no row or column in it is full.
TEST(ClearFilledRowsAndColumnsTest, TwelveByTwelve) {
    // The 3x3 blocks start at row 0, column 0 and row 3, column 9, both multiples of 3. The 4x4
    // block starts at row 4, column 4, which fits the grid of 4 but not that of 3.
    const std::vector<std::string> boxes{"XXX.........", "XXX.........", "XXX.........",
                                         ".........XXX", "....XXXX.XXX", "....XXXX.XXX",
                                         "....XXXX....", "....XXXX....", "............",
                                         "............", "............", "............"};
    const ClearCase cases[] = {
        // Sixteen 3x3 boxes: the two aligned ones clear, the 4x4 block is no 3x3 box.
        {"3x3 boxes", 3, Picture(boxes),
         Picture({"............", "............", "............", "............", "....XXXX....",
                  "....XXXX....", "....XXXX....", "....XXXX....", "............", "............",
                  "............", "............"})},
        // Nine 4x4 boxes: the 4x4 block clears, the 3x3 blocks are no 4x4 boxes.
        {"4x4 boxes", 4, Picture(boxes),
         Picture({"XXX.........", "XXX.........", "XXX.........", ".........XXX", ".........XXX",
                  ".........XXX", "............", "............", "............", "............",
                  "............", "............"})},
    };
    for (const auto& c : cases) Expect(c);
}

}  // namespace
}  // namespace BlockModules::Scripts
