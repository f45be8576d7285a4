/*
 * Runs the reference search and the fast search on the same boards and requires equal results,
 * then checks the reference's answer against hand-worked ones. Candidates come from a plain list
 * of shapes or from BuildCandidates, which adds rotations and duplicates. A result names three
 * candidates by their position in that list and holds the solved placing orders; Solutions turns
 * these back into pieces with coordinates, so it needs the same candidate list the search was
 * given.
 */
#include <gtest/gtest.h>

#include "BoardPicture.h"
#include "QuietLog.h"
#include "supply/search/FastFittableSearch.h"
#include "supply/search/ReferenceFittableSearch.h"
#include "supply/search/Utils.h"

namespace BlockModules::Scripts {
namespace {

using searchtest::Filled;
using searchtest::Picture;

using searchtest::kBar2;
using searchtest::kBar3;
using searchtest::kSingle;

// Makes one candidate per shape, in list order, so a position in a result's selection is also the
// index into `shapes`.
std::vector<SearchCandidate> Unrotated(const std::vector<Matrix>& shapes) {
    std::vector<SearchCandidate> out;
    for (std::size_t i = 0; i < shapes.size(); ++i)
        out.push_back({static_cast<int>(i), shapes[i], 0});
    return out;
}

SoluctionCoordinates Solution(std::vector<Matrix> pieces, std::vector<std::array<int, 2>> at) {
    SoluctionCoordinates s;
    s.pieces = std::move(pieces);
    s.coordinates = std::move(at);
    return s;
}

class HandSearchTest : public ::testing::Test {
protected:
    /// Both searches must give this answer; the reference defines it.
    HandResult Search(const Matrix& board, const std::vector<SearchCandidate>& candidates,
                      int boxSize) {
        HandResult expected = reference.FindHand(board, candidates, boxSize);
        // A mismatch fails the test without stopping it, so the caller's checks on the reference
        // answer still run.
        EXPECT_EQ(fast.FindHand(board, candidates, boxSize), expected);
        return expected;
    }

    // Declared first, so the log level is raised before the searches are built and restored after
    // they are gone.
    searchtest::QuietLog quiet;
    ReferenceFittableSearch reference;
    FastFittableSearch fast;
};

TEST_F(HandSearchTest, EmptyBoardTakesTheFirstSelectionInEveryOrder) {
    const auto candidates = Unrotated({kSingle, kBar2, kBar3, kSingle});
    const HandResult r = Search(Filled(9, 0), candidates, 3);
    ASSERT_TRUE(r.found);
    EXPECT_EQ(r.selection, (std::array<int, 3>{0, 1, 2}));
    ASSERT_EQ(r.orderCount, 6);
    const auto solutions = r.Solutions(candidates);
    ASSERT_EQ(solutions.size(), 6u);
    // abc: each piece at the first free corner of row 0; the last placed comes first.
    EXPECT_EQ(solutions[0], Solution({kBar3, kBar2, kSingle}, {{3, 0}, {1, 0}, {0, 0}}));
    // An order holds its number and the positions in placing order, the reverse of the list
    // Solutions gives. Coordinates are (x, y): the single takes x 0, the bar of two x 1 and 2, the
    // bar of three starts at x 3.
    EXPECT_EQ(r.orders[0], (OrderSolution{0, {{{0, 0}, {1, 0}, {3, 0}}}}));
    // cba
    EXPECT_EQ(solutions[5], Solution({kSingle, kBar2, kBar3}, {{5, 0}, {3, 0}, {0, 0}}));
    // The bar of three goes first and covers x 0 to 2, the bar of two 3 and 4, and the single
    // lands on 5.
    EXPECT_EQ(r.orders[5], (OrderSolution{5, {{{0, 0}, {3, 0}, {5, 0}}}}));
}

TEST_F(HandSearchTest, ClearsBetweenPlacementsMakeRoom) {
    // No row is free for the bar until a single completes row 0 (and column 2).
    const Matrix board = Picture({"XX.", "X.X", ".XX"});
    const auto candidates = Unrotated({kBar3, kSingle, kSingle});
    const HandResult r = Search(board, candidates, 3);
    ASSERT_TRUE(r.found);
    EXPECT_EQ(r.selection, (std::array<int, 3>{0, 1, 2}));
    // Orders starting with the bar fail; the four starting with a single succeed.
    ASSERT_EQ(r.orderCount, 4);
    // Only solved orders are stored, so an index here is not the order number: orders 0 and 1
    // start with the bar and are left out.
    EXPECT_EQ(r.orders[0].order, 2);  // bac
    EXPECT_EQ(r.orders[3].order, 5);  // cba
    const auto solutions = r.Solutions(candidates);
    ASSERT_EQ(solutions.size(), 4u);
    // The single at (2, 0) empties row 0 and column 2, the bar then fills row 0 and clears it
    // again, and the last single finds (0, 0) free.
    EXPECT_EQ(solutions[0], Solution({kSingle, kBar3, kSingle}, {{0, 0}, {0, 0}, {2, 0}}));
    // Single, single, bar: the second single must free row 0 again (first tried (0,0),
    // (0,1), (0,2) leave no free row).
    EXPECT_EQ(solutions[1], Solution({kBar3, kSingle, kSingle}, {{0, 0}, {1, 1}, {2, 0}}));
}

TEST_F(HandSearchTest, LaterSelectionWhenAPieceNeverFits) {
    // A bar longer than the board never fits: every selection holding it fails.
    const Matrix bar10(1, 10, 1);
    // Selections are tried in ascending order of position: {0, 1, 2} and {0, 1, 3} both hold the
    // long bar at 1, so {0, 2, 3} is the first that can work.
    const HandResult r = Search(Filled(9, 0), Unrotated({kSingle, bar10, kSingle, kSingle}), 3);
    ASSERT_TRUE(r.found);
    EXPECT_EQ(r.selection, (std::array<int, 3>{0, 2, 3}));
}

TEST_F(HandSearchTest, FewerThanThreeCandidatesFindNothing) {
    for (std::size_t n = 0; n < 3; ++n) {
        SCOPED_TRACE(n);
        const auto candidates = Unrotated(std::vector<Matrix>(n, kSingle));
        EXPECT_FALSE(Search(Filled(9, 0), candidates, 3).found);
    }
}

// Full lines on the start board do not clear by themselves; a piece has to be placed first, and no
// cell is free for one.
TEST_F(HandSearchTest, FullBoardFindsNothing) {
    EXPECT_EQ(Search(Filled(6, 1), Unrotated({kSingle, kSingle, kSingle}), 3), HandResult{});
}

std::vector<int> Rotations(const std::vector<SearchCandidate>& candidates) {
    std::vector<int> out;
    for (const auto& c : candidates) out.push_back(c.rotation);
    return out;
}

TEST(BuildCandidatesTest, RotationsPerShape) {
    const Matrix square{{1, 1}, {1, 1}};
    const Matrix plus{{0, 1, 0}, {1, 1, 1}, {0, 1, 0}};
    EXPECT_EQ(Rotations(BuildCandidates({square}, true, false)), (std::vector<int>{0}));
    EXPECT_EQ(Rotations(BuildCandidates({plus}, true, false)), (std::vector<int>{0}));
    // The bar looks the same after a half turn but still gets all four rotations; only a shape
    // unchanged by a quarter turn is cut down to one.
    EXPECT_EQ(Rotations(BuildCandidates({kBar3}, true, false)),
              (std::vector<int>{0, 270, 180, 90}));
    EXPECT_EQ(Rotations(BuildCandidates({kBar3}, false, false)), (std::vector<int>{0}));
    // Duplicates put four copies of each rotation next to each other: 4 x 4 for the bar and 4 for
    // the square make 20 candidates.
    EXPECT_EQ(Rotations(BuildCandidates({kBar3, square}, true, true)),
              (std::vector<int>{0,   0,   0,  0,  270, 270, 270, 270, 180, 180,
                                180, 180, 90, 90, 90,  90,  0,   0,   0,   0}));
}

TEST(BuildCandidatesTest, CandidatesKeepTheUnrotatedShapeAndItsEntry) {
    const auto candidates = BuildCandidates({kSingle, kBar3}, true, false);
    // One candidate for the single and four for the bar. The turn is kept only as a number in
    // `rotation`, so code that needs the turned shape must apply it to basicMat.
    ASSERT_EQ(candidates.size(), 5u);
    for (std::size_t i = 1; i < candidates.size(); ++i) {
        EXPECT_EQ(candidates[i].catalogueIndex, 1);
        EXPECT_EQ(candidates[i].basicMat, kBar3);
    }
}

TEST_F(HandSearchTest, DuplicatesLetAHandHoldOneShapeThreeTimes) {
    // Without rotations the list is four bars followed by four singles, so the first selection {0,
    // 1, 2} is three copies of the bar.
    const auto candidates = BuildCandidates({kBar3, kSingle}, false, true);
    const HandResult r = Search(Filled(9, 0), candidates, 3);
    ASSERT_TRUE(r.found);
    EXPECT_EQ(r.selection, (std::array<int, 3>{0, 1, 2}));
    for (int p : r.selection) {
        EXPECT_EQ(candidates[static_cast<std::size_t>(p)].basicMat, kBar3);
        EXPECT_EQ(candidates[static_cast<std::size_t>(p)].rotation, 0);
    }
    EXPECT_EQ(r.orderCount, 6);  // equal pieces: every order is the same, and solved
    const auto solutions = r.Solutions(candidates);
    ASSERT_EQ(solutions.size(), 6u);
    for (const auto& s : solutions) EXPECT_EQ(s, solutions[0]);
}

}  // namespace
}  // namespace BlockModules::Scripts
