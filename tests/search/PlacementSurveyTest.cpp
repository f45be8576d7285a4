// The survey that decides every piece set by placing: each of its answers must be the
// step-by-step solver's, on crowded boards where clears decide, and with a full line
// left on the start board.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "BoardPicture.h"
#include "QuietLog.h"
#include "supply/search/BitBoard.h"
#include "supply/search/BitPiece.h"
#include "supply/search/HandSolver.h"
#include "supply/search/PlacementSurvey.h"
#include "supply/search/SolveGrid.h"

namespace BlockModules::Scripts {
namespace {

struct Geometry {
    int size, boxSize;
};
constexpr Geometry kGeometries[] = {{6, 3}, {8, 4}, {9, 3}, {12, 3}, {12, 4}};

std::vector<Matrix> Shapes() {
    return {Matrix{{1}},
            Matrix{{1, 1}},
            Matrix{{1}, {1}, {1}},
            Matrix{{1, 1, 1, 1, 1}},
            Matrix{{1, 0}, {1, 1}},
            Matrix{{1, 1, 1}, {0, 1, 0}},
            Matrix{{1, 0, 0}, {1, 1, 1}},
            Matrix{{0, 1}, {1, 1}, {1, 0}},
            Matrix{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
            Matrix{{1, 1}, {1, 1}},
            Matrix(3, 3, 1),
            Matrix{{1, 1, 1}, {1, 1, 1}}};
}

Matrix RandomBoard(std::mt19937& random, int size, int percentFilled) {
    Matrix m(size, size);
    for (int r = 0; r < size; ++r)
        for (int c = 0; c < size; ++c) m(r, c) = static_cast<int>(random() % 100) < percentFilled;
    return m;
}

struct Tally {
    int solvable = 0, unsolvable = 0, needingAClear = 0;
};

/// Builds the survey for `pieces` on `board` and checks every set of three (repeats
/// allowed) against the step-by-step solver.
void CheckEverySet(const Matrix& board, const std::vector<BitPiece>& pieces, int boxSize,
                   Tally& tally) {
    const BitGeometry g(board.Rows(), board.Cols(), boxSize);
    BitBoard start;
    ASSERT_TRUE(BitBoard::FromMatrix(board, start));
    HandSolver solver;
    solver.Reset(g, start);
    std::vector<StartFit> fits;
    for (const BitPiece& piece : pieces) fits.push_back(solver.Prepare(piece));
    PlacementSurvey survey;
    ASSERT_TRUE(survey.Take(g, start, !start.FindFull(g).Any(), fits, 1u << 24));
    const int n = static_cast<int>(pieces.size());
    for (int a = 0; a < n; ++a)
        for (int b = a; b < n; ++b)
            for (int c = b; c < n; ++c) {
                const std::vector<Matrix> shapes{pieces[static_cast<std::size_t>(a)].Shape(),
                                                 pieces[static_cast<std::size_t>(b)].Shape(),
                                                 pieces[static_cast<std::size_t>(c)].Shape()};
                const bool expected = SolveGrid::CanSolveGrid(board, shapes, nullptr, boxSize) > 0;
                ASSERT_EQ(survey.Solvable(a, b, c), expected)
                    << "pieces " << a << ", " << b << ", " << c;
                // The answer does not depend on the order the set is asked in.
                ASSERT_EQ(survey.Solvable(c, a, b), expected);
                ASSERT_EQ(survey.Solvable(b, c, a), expected);
                (expected ? tally.solvable : tally.unsolvable) += 1;
                const bool allFit = fits[static_cast<std::size_t>(a)].fits &&
                                    fits[static_cast<std::size_t>(b)].fits &&
                                    fits[static_cast<std::size_t>(c)].fits;
                tally.needingAClear += expected && !allFit;
            }
}

std::vector<BitPiece> RandomPieces(std::mt19937& random, const std::vector<Matrix>& shapes,
                                   int count) {
    std::vector<std::size_t> order(shapes.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::shuffle(order.begin(), order.end(), random);
    std::vector<BitPiece> pieces;
    for (int i = 0; i < count; ++i) pieces.emplace_back(shapes[order[static_cast<std::size_t>(i)]]);
    return pieces;
}

TEST(PlacementSurveyTest, DecidesEverySetAsTheStepByStepSolverDoes) {
    searchtest::QuietLog quiet;
    const std::vector<Matrix> shapes = Shapes();
    std::mt19937 random(31);
    Tally tally;
    for (const Geometry geometry : kGeometries) {
        for (const int percent : {55, 68, 80}) {
            SCOPED_TRACE(std::to_string(geometry.size) + "/" + std::to_string(geometry.boxSize) +
                         " at " + std::to_string(percent) + "%");
            for (int trial = 0; trial < 6; ++trial) {
                SCOPED_TRACE("trial " + std::to_string(trial));
                const Matrix board = RandomBoard(random, geometry.size, percent);
                CheckEverySet(board, RandomPieces(random, shapes, 7), geometry.boxSize, tally);
                if (HasFatalFailure()) return;
            }
        }
    }
    // Both answers occur, and many solvable sets hold a piece that only a clear lets in.
    EXPECT_GT(tally.solvable, 300);
    EXPECT_GT(tally.unsolvable, 300);
    EXPECT_GT(tally.needingAClear, 30);
}

TEST(PlacementSurveyTest, AFullLineOnTheStartBoardClearsWithTheFirstPlacement) {
    searchtest::QuietLog quiet;
    const std::vector<Matrix> shapes = Shapes();
    std::mt19937 random(8);
    Tally tally;
    for (const Geometry geometry : kGeometries) {
        SCOPED_TRACE(std::to_string(geometry.size) + "/" + std::to_string(geometry.boxSize));
        for (int trial = 0; trial < 4; ++trial) {
            Matrix board = RandomBoard(random, geometry.size, 75);
            const int full = static_cast<int>(random() % static_cast<unsigned>(geometry.size));
            for (int c = 0; c < geometry.size; ++c) board(full, c) = 1;
            CheckEverySet(board, RandomPieces(random, shapes, 6), geometry.boxSize, tally);
            if (HasFatalFailure()) return;
        }
    }
    EXPECT_GT(tally.needingAClear, 10);
}

TEST(PlacementSurveyTest, GivesUpPastItsBudget) {
    const BitGeometry g(8, 8, 4);
    BitBoard start;
    ASSERT_TRUE(BitBoard::FromMatrix(Matrix(8, 8), start));
    HandSolver solver;
    solver.Reset(g, start);
    const BitPiece single(Matrix{{1}}), bar(Matrix{{1, 1}});
    const std::vector<StartFit> fits{solver.Prepare(single), solver.Prepare(bar)};
    PlacementSurvey survey;
    // An empty board: every first placement has dozens of second ones, and a few
    // board steps are not enough to learn every set.
    EXPECT_FALSE(survey.Take(g, start, true, fits, 8));
    ASSERT_TRUE(survey.Take(g, start, true, fits, 1u << 20));
    EXPECT_TRUE(survey.Solvable(0, 0, 0));
    EXPECT_TRUE(survey.Solvable(0, 1, 1));
}

// A set can be dealt only if the candidates hold its pieces as often as it does.
TEST(PlacementSurveyTest, ASetIsOnlyAsGoodAsTheCopiesOfItsPieces) {
    // The filled cell lies in every place of the square, and no two singles can clear
    // a line through it: only singles can make a set.
    const Matrix board = searchtest::Picture({"....", ".X..", "....", "...."});
    const BitGeometry g(4, 4, 2);
    BitBoard start;
    ASSERT_TRUE(BitBoard::FromMatrix(board, start));
    HandSolver solver;
    solver.Reset(g, start);
    const BitPiece single(Matrix{{1}}), square(Matrix(3, 3, 1));
    const std::vector<StartFit> fits{solver.Prepare(single), solver.Prepare(square)};
    PlacementSurvey survey;
    ASSERT_TRUE(survey.Take(g, start, true, fits, 1u << 20));
    EXPECT_TRUE(survey.Solvable(0, 0, 0));
    EXPECT_FALSE(survey.Solvable(0, 0, 1));
    struct Case {
        int a, b;
        std::vector<int> copies;
        bool any;
    };
    const Case cases[] = {
        {0, 0, {3, 1}, true},   // three singles
        {0, 0, {2, 1}, false},  // the third would have to be a single too
        {0, 0, {1, 1}, false},  // not even the pair
        {0, 1, {3, 1}, false},  // nothing goes with the square
        {1, 1, {3, 3}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.a) + "," + std::to_string(c.b) + " with " +
                     std::to_string(c.copies[0]) + " singles");
        EXPECT_EQ(survey.AnyWith(c.a, c.b, c.copies), c.any);
    }
}

}  // namespace
}  // namespace BlockModules::Scripts
