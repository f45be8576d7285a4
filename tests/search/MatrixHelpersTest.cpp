/*
 * Checks the small helpers around the hand search: turning and copying matrices, reading rows and
 * columns, and printing boards and solutions as text. Expected matrices are written out by hand,
 * and only then are multi-turn calls compared with repeated single turns, so the quarter turn is
 * the base the other rotation checks rest on.
 */
#include <gtest/gtest.h>

#include "supply/search/DebugTools.h"
#include "supply/search/SoluctionCoordinates.h"
#include "supply/search/Utils.h"

namespace BlockModules::Scripts {
namespace {

const Matrix kBar{{1, 1, 1}};
// No turn maps the L onto itself, so a wrong number of turns shows up in the comparisons below.
const Matrix kL{{1, 0}, {1, 0}, {1, 1}};

TEST(UtilsRotationTest, QuarterTurnIsClockwise) {
    EXPECT_EQ(Utils::RotateMatrixBy90(kBar), (Matrix{{1}, {1}, {1}}));
    // The L's foot points right; after a clockwise turn the shape lies on its back.
    EXPECT_EQ(Utils::RotateMatrixBy90(kL), (Matrix{{1, 1, 1}, {1, 0, 0}}));
    // Distinct numbers pin every cell: the value at (r, c) moves to (c, rows - 1 - r), so the 4 at
    // (1, 0) lands at (0, 0).
    const Matrix numbered{{1, 2, 3}, {4, 5, 6}};
    EXPECT_EQ(Utils::RotateMatrixBy90(numbered), (Matrix{{4, 1}, {5, 2}, {6, 3}}));
}

TEST(UtilsRotationTest, RotateTurnsDegreesOverNinetyTimes) {
    const Matrix threeTurns =
        Utils::RotateMatrixBy90(Utils::RotateMatrixBy90(Utils::RotateMatrixBy90(kL)));
    EXPECT_EQ(Utils::Rotate(kL, 270), threeTurns);
    EXPECT_EQ(Utils::Rotate(kL, 180), Utils::RotateMatrixBy90(Utils::RotateMatrixBy90(kL)));
    EXPECT_EQ(Utils::Rotate(kL, 90), Utils::RotateMatrixBy90(kL));
    EXPECT_EQ(Utils::Rotate(kL, 0), kL);
    EXPECT_EQ(Utils::Rotate(kL, 45), kL);  // below a quarter turn: no turn
    EXPECT_EQ(Utils::Rotate(kL, 360), kL);
}

// The shape must equal its own quarter turn. A 2x3 rectangle fails because it becomes 3x2, while
// the S keeps its 3x3 size and fails only on its cells.
TEST(UtilsRotationTest, SymmetryUnderAQuarterTurn) {
    const struct {
        const char* name;
        Matrix shape;
        bool symmetric;
    } cases[] = {
        {"square 2x2", Matrix{{1, 1}, {1, 1}}, true},
        {"plus", Matrix{{0, 1, 0}, {1, 1, 1}, {0, 1, 0}}, true},
        {"bar of three", kBar, false},
        {"rectangle, symmetric under a half turn only", Matrix{{1, 1, 1}, {1, 1, 1}}, false},
        {"S in a square box", Matrix{{0, 1, 1}, {1, 1, 0}, {0, 0, 0}}, false},
        {"single", Matrix{{1}}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Utils::CheckRotationalSymmetric(c.shape), c.symmetric);
    }
}

TEST(UtilsRowsTest, RowsAndColumnsReadInOrder) {
    const Matrix m{{1, 2, 3}, {4, 5, 6}};
    EXPECT_EQ(Utils::GetRow(m, 1), (std::vector<int>{4, 5, 6}));
    EXPECT_EQ(Utils::GetColumn(m, 2), (std::vector<int>{3, 6}));
    Matrix copy = Utils::copyMat(m);
    copy(0, 0) = 9;
    EXPECT_EQ(m(0, 0), 1);  // a copy, not a view
}

TEST(DebugToolsTest, GridStringMarksOnesOnly) {
    // The 2 prints as 0, like an empty cell, and each row ends with a newline.
    EXPECT_EQ(DebugTools::GridString(Matrix{{1, 0, 2}, {0, 1, 1}}), "X00\n0XX\n");
    EXPECT_EQ(DebugTools::GridString(Matrix{}), "");
}

TEST(SoluctionCoordinatesTest, TextListsFirstPlacedPieceFirst) {
    SoluctionCoordinates s;
    // As the solver appends them: the last placed piece first.
    s.pieces = {Matrix{{1}}, Matrix{{1, 1}, {0, 1}}};
    // Entry i belongs to pieces[i], so the text walks both lists backwards and starts with the
    // two-row piece at 0,2.
    s.coordinates = {{4, 5}, {0, 2}};
    EXPECT_EQ(s.ToString(),
              "Piece:\n1 1\n0 1\nCoord (x,y): 0,2\n\n"
              "Piece:\n1\nCoord (x,y): 4,5\n\n");
}

// Two empty lists and lists of different lengths give different messages; here one piece has no
// coordinate.
TEST(SoluctionCoordinatesTest, TextOfEmptyAndMismatchedLists) {
    EXPECT_EQ(SoluctionCoordinates{}.ToString(), "pieces and solutions both have 0 length");
    SoluctionCoordinates mismatched;
    mismatched.pieces = {Matrix{{1}}};
    EXPECT_EQ(mismatched.ToString(), "no solution");
}

}  // namespace
}  // namespace BlockModules::Scripts
