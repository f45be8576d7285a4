// Cases aimed at the fast search's own machinery (bit boards, the piece library, the
// memo, the fallback), each checked against the reference.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include "../../bench/support/SearchCompare.h"
#include "BoardPicture.h"
#include "QuietLog.h"

#include "supply/search/BitBoard.h"
#include "supply/search/BitPiece.h"
#include "supply/search/DistinctAfter.h"
#include "supply/search/FastFittableSearch.h"
#include "supply/search/ReferenceFittableSearch.h"

namespace BlockModules::Scripts {
namespace {

using searchtest::Filled;
using searchtest::Picture;

using searchtest::kBar2;
using searchtest::kBar3;
using searchtest::kCorner;
using searchtest::kSingle;

struct Case {
    const char* name;
    Matrix board;
    std::vector<SearchCandidate> candidates;
    int boxSize;
};

std::vector<SearchCandidate> Candidates(std::initializer_list<std::pair<Matrix, int>> shapes) {
    std::vector<SearchCandidate> out;
    int index = 0;
    for (const auto& [shape, rotation] : shapes) out.push_back({index++, shape, rotation});
    return out;
}

void ExpectSameAsReference(FastFittableSearch& fast, const Case& c) {
    SCOPED_TRACE(c.name);
    ReferenceFittableSearch reference;
    const HandResult expected = reference.FindHand(c.board, c.candidates, c.boxSize);
    const HandResult actual = fast.FindHand(c.board, c.candidates, c.boxSize);
    EXPECT_EQ(Corpus::DescribeDifference(expected, actual), "");
}

TEST(FastFittableSearchTest, AgreesWithTheReferenceOnUnusualInput) {
    searchtest::QuietLog quiet;
    Matrix valueTwo = Picture({"XX.", "X.X", ".XX"});
    valueTwo(0, 2) = 2;  // placeable for the reference's test, yet counts as filled
    Matrix oddPiece{{1, 2}};
    const Case cases[] = {
        {"full row on the start board clears after the first placement",
         Picture({"XXXX", "X.X.", ".X.X", "XX.."}),
         Candidates({{kBar3, 0}, {kBar3, 0}, {kSingle, 0}}), 4},
        {"a full start board", Filled(6, 1), Candidates({{kSingle, 0}, {kSingle, 0}, {kSingle, 0}}),
         3},
        {"rotations of the same entry", Picture({"..X.", "....", "X...", "...."}),
         Candidates({{kCorner, 90}, {kCorner, 450}, {kCorner, 270}, {kCorner, -90}}), 2},
        {"a board of 5 x 7", Matrix(5, 7),
         Candidates({{Matrix(1, 7, 1), 0}, {Matrix(5, 1, 1), 0}, {kBar3, 90}}), 3},
        {"no boxes", Picture({"XXX.", "XXX.", "XXX.", "...."}),
         Candidates({{kBar2, 90}, {kBar2, 0}, {kSingle, 0}}), 0},
        {"a cell holding 2 goes to the reference", valueTwo,
         Candidates({{kBar3, 0}, {kSingle, 0}, {kSingle, 0}}), 3},
        {"a piece cell holding 2 goes to the reference", Filled(4, 0),
         Candidates({{kSingle, 0}, {oddPiece, 0}, {kSingle, 0}}), 2},
        {"a board wider than bit rows goes to the reference", Matrix(3, 17),
         Candidates({{kBar3, 0}, {kBar3, 90}, {kSingle, 0}}), 3},
        {"a 16 x 16 board fits bit rows", Matrix(16, 16, 0),
         Candidates({{Matrix(1, 16, 1), 0}, {Matrix(16, 1, 1), 0}, {kSingle, 0}}), 4},
        {"an empty piece", Filled(3, 0), Candidates({{Matrix(), 0}, {kSingle, 0}, {kSingle, 0}}),
         3},
    };
    FastFittableSearch fast;
    for (const Case& c : cases) ExpectSameAsReference(fast, c);
}

// The pruning for a piece that fits nowhere yet: it goes in only after the other two
// complete a line together, which their widths and cell counts may or may not allow.
TEST(FastFittableSearchTest, APieceThatFitsNowhereWaitsForALineTheOthersCanComplete) {
    searchtest::QuietLog quiet;
    const Matrix kSquare2{{1, 1}, {1, 1}};
    // No 2 x 2 gap anywhere. Row 5 lacks cells 0-1 and 4-5: a bar on each side fills it,
    // and once it clears, the square fits at rows 4-5, columns 1-2.
    const Matrix split = Picture({"X.X.X.", ".X.X.X", "X.X.X.", "XX.X.X", "X..XX.", "..XX.."});
    // Row 5 lacks 0-1, 3 and 5: three runs, which no two bars can fill.
    const Matrix spread = Picture({"X.X.X.", ".X.X.X", "X.X.X.", "XX.X.X", "X..XX.", "..X.X."});
    // Column 0 lacks rows 4-5: once it is filled and cleared, the square fits at rows 2-3.
    const Matrix column = Picture({"XX.X.X", "X.X.X.", "X..X.X", "X.X.X.", ".X.X.X", "..X.X."});
    // Only a single fits, in the top-left box's one gap: the box clears and the square
    // and the bar share the room it leaves.
    const Matrix box = Picture({"XXX.X.", "X.XX.X", "XXX.X.", "X.XX.X", ".XX.XX", "XX.XX."});
    // Column 5 is full: any first placement clears it, and the vertical bar stands there.
    const Matrix fullColumn = Picture({"XXX.XX", "X.XX.X", "XXX.XX", "X.XX.X", ".XX.XX", "XX.XXX"});
    const Case cases[] = {
        {"a single clears a box for two pieces that fit nowhere", box,
         Candidates({{kSquare2, 0}, {kBar3, 0}, {kSingle, 0}}), 3},
        {"two squares cannot share the cleared box", box,
         Candidates({{kSquare2, 0}, {kSquare2, 0}, {kSingle, 0}}), 3},
        {"a full column makes room after the first placement", fullColumn,
         Candidates({{kBar3, 90}, {kSingle, 0}, {kSingle, 0}}), 3},
        {"two bars complete a split row", split,
         Candidates({{kSquare2, 0}, {kBar2, 0}, {kBar2, 0}}), 3},
        {"gaps in three runs", spread, Candidates({{kSquare2, 0}, {kBar2, 0}, {kBar2, 0}}), 3},
        {"a vertical bar completes a column", column,
         Candidates({{kSquare2, 0}, {kBar2, 90}, {kSingle, 0}}), 3},
        {"two singles complete the column", column,
         Candidates({{kSquare2, 0}, {kSingle, 0}, {kSingle, 0}}), 3},
        {"one single cannot", column, Candidates({{kSquare2, 0}, {kSingle, 0}, {kSquare2, 0}}), 3},
    };
    FastFittableSearch fast;
    for (const Case& c : cases) ExpectSameAsReference(fast, c);
    // The cases must mean what their names say.
    ReferenceFittableSearch reference;
    const bool expected[] = {true, false, true, true, false, true, true, false};
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(reference.FindHand(cases[i].board, cases[i].candidates, 3).found, expected[i])
            << cases[i].name;
}

// A piece that fits nowhere yet goes in on one of the boards the two placements before
// it leave once something clears; the search lists those boards for each pair and
// looks for the piece on them, so each board below has lines that two pieces could
// complete one by one (so the cruder bounds let the set through) and a hand that does,
// or does not, really get room.
TEST(FastFittableSearchTest, APieceThatFitsNowhereNeedsRoomOnABoardThePairLeaves) {
    searchtest::QuietLog quiet;
    const Matrix square{{1, 1}, {1, 1}};
    const Matrix tall2{{1}, {1}}, tall3{{1}, {1}, {1}};
    const Matrix corner{{1, 0}, {1, 1}}, mirrored{{0, 1}, {1, 1}};
    struct PairCase {
        Case c;
        bool found;
    };
    const PairCase cases[] = {
        {{"two corners that fit leave no square gap",
          Picture({".XXXXX", "X..X.X", ".XX.X.", "..XXXX", "XXX.XX", "X.XXX."}),
          Candidates({{corner, 0}, {square, 0}, {corner, 0}}), 3},
         false},
        {{"two bars that fit clear room for the square",
          Picture({"XX.X..", ".XX.XX", ".XXXXX", ".XXX.X", "XXX..X", "...X.X"}),
          Candidates({{tall2, 0}, {tall3, 0}, {square, 0}}), 3},
         true},
        {{"the one piece that fits clears, and the next leaves no room for the last",
          Picture({"X.XXX.", "X..XXX", "XXX.XX", ".X.XXX", "XXXX.X", "...XXX"}),
          Candidates({{kBar2, 0}, {square, 0}, {mirrored, 0}}), 3},
         false},
        {{"the one piece that fits clears, and the next makes room for the last",
          Picture({"XX..X.", "XXX.XX", "XXXX.X", "X.XXXX", "XXXX.X", ".X.XX."}),
          Candidates({{tall2, 0}, {square, 0}, {tall3, 0}}), 3},
         true},
    };
    FastFittableSearch fast;
    ReferenceFittableSearch reference;
    for (const PairCase& pc : cases) {
        ExpectSameAsReference(fast, pc.c);
        // The case must mean what its name says.
        EXPECT_EQ(reference.FindHand(pc.c.board, pc.c.candidates, pc.c.boxSize).found, pc.found)
            << pc.c.name;
    }
}

TEST(FastFittableSearchTest, LibraryTrustsNoSlotWhoseShapeChanged) {
    searchtest::QuietLog quiet;
    FastFittableSearch fast;
    const Matrix board = Picture({"X.X.", "....", "X..X", ".X.."});
    // The same catalogue indices and rotations name other shapes from one call to the next,
    // as when a different catalogue is dealt; negative and huge indices bypass the slots.
    const std::vector<std::vector<SearchCandidate>> calls{
        {{0, kSingle, 0}, {1, kBar2, 0}, {2, kBar3, 90}},
        {{0, kBar3, 0}, {1, kCorner, 0}, {2, kSingle, 90}},
        {{-1, kBar3, 90}, {1 << 20, kCorner, 180}, {2, kBar2, 90}},
    };
    for (std::size_t i = 0; i < calls.size(); ++i) {
        SCOPED_TRACE(i);
        ExpectSameAsReference(fast, {"call", board, calls[i], 2});
    }
}

TEST(FastFittableSearchTest, OneInstanceServesBoardsOfEverySize) {
    searchtest::QuietLog quiet;
    FastFittableSearch fast;
    const auto candidates = Candidates({{kBar3, 0}, {kCorner, 0}, {kBar3, 90}, {kSingle, 0}});
    const struct {
        int size, boxSize;
    } sizes[] = {{12, 4}, {3, 3}, {9, 3}, {6, 3}, {12, 3}, {8, 4}, {9, 9}};
    for (auto [size, boxSize] : sizes) {
        SCOPED_TRACE(size);
        Matrix board(size, size);
        for (int r = 0; r < size; ++r)
            for (int c = 0; c < size; ++c) board(r, c) = (r * 7 + c * 3) % 5 < 3;
        ExpectSameAsReference(fast, {"board", board, candidates, boxSize});
    }
}

// The walk's third pick after position j: each piece at its first position after j, in
// position order, as a plain scan finds them.
TEST(DistinctAfterTest, ListsEachPieceAtItsFirstPositionAfterEveryPosition) {
    auto scan = [](const std::vector<int>& pieces, int j) {
        std::vector<std::uint16_t> out;
        std::vector<int> seen;
        for (int k = j + 1; k < static_cast<int>(pieces.size()); ++k) {
            const int piece = pieces[static_cast<std::size_t>(k)];
            if (std::find(seen.begin(), seen.end(), piece) != seen.end()) continue;
            seen.push_back(piece);
            out.push_back(static_cast<std::uint16_t>(k));
        }
        return out;
    };
    std::mt19937 random(3);
    std::vector<std::vector<int>> lists{{0}, {4, 4, 4}, {0, 1, 2, 3}, {2, 1, 2, 0, 1, 2, 2, 0}};
    for (const int distinct : {1, 3, 20, 90}) {
        std::vector<int> pieces(400);
        for (int& piece : pieces)
            piece = static_cast<int>(random() % static_cast<unsigned>(distinct));
        lists.push_back(pieces);
    }
    DistinctAfter table;
    for (const std::vector<int>& pieces : lists) {
        table.Build(pieces);  // one table, rebuilt: nothing may be left from the last list
        for (int j = 0; j < static_cast<int>(pieces.size()); ++j) {
            const auto after = table.After(j);
            ASSERT_EQ(std::vector<std::uint16_t>(after.begin(), after.end()), scan(pieces, j))
                << pieces.size() << " positions, after " << j;
        }
    }
}

// The placement that looks only at what the piece touches must empty exactly what the
// whole-board clear empties, on every board a clear can leave behind; and no corner
// whose placement clears may be missing from the corners said to be able to.
TEST(BitBoardTest, PlaceAndClearMatchesPlacingThenClearingTheWholeBoard) {
    const Matrix square3(3, 3, 1), bar5(1, 5, 1), column4(4, 1, 1);
    const Matrix tee{{1, 1, 1}, {0, 1, 0}}, ell{{1, 0}, {1, 0}, {1, 1}};
    const std::vector<BitPiece> pieces{BitPiece(kSingle), BitPiece(kBar2), BitPiece(kCorner),
                                       BitPiece(square3), BitPiece(bar5),  BitPiece(column4),
                                       BitPiece(tee),     BitPiece(ell)};
    const struct {
        int rows, cols, boxSize;
    } geometries[] = {{6, 6, 3},   {8, 8, 4}, {9, 9, 3},   {12, 12, 3},
                      {12, 12, 4}, {5, 7, 3}, {16, 16, 4}, {9, 9, 0}};
    std::mt19937 random(7);
    int cleared = 0, passedOver = 0;
    for (auto [rows, cols, boxSize] : geometries) {
        SCOPED_TRACE(std::to_string(rows) + "x" + std::to_string(cols) + "/" +
                     std::to_string(boxSize));
        const BitGeometry g(rows, cols, boxSize);
        for (int trial = 0; trial < 400; ++trial) {
            // Dense random fills, cleared once, so that nothing is full and many lines are close.
            Matrix m(rows, cols);
            for (int r = 0; r < rows; ++r)
                for (int c = 0; c < cols; ++c) m(r, c) = random() % 100 < 80;
            BitBoard board;
            ASSERT_TRUE(BitBoard::FromMatrix(m, board));
            board.ClearFull(g);
            const BitPiece& piece = pieces[random() % pieces.size()];
            Placements corners;
            FitPositions(board, piece, g, corners);
            std::vector<Corner> all;
            corners.ForEach([&](int row, int column) {
                all.push_back({row, column});
                return false;
            });
            if (all.empty()) continue;
            // Every corner that clears must be among those said to be able to.
            Placements clearing;
            ClearingCorners(board, piece, g, clearing);
            for (const Corner corner : all) {
                BitBoard placed = board;
                const bool clears = placed.PlaceAndClear(piece, corner.row, corner.column, g);
                const bool listed =
                    clearing.rows[static_cast<std::size_t>(corner.row)] >> corner.column & 1u;
                EXPECT_TRUE(listed || !clears)
                    << "clearing corner row " << corner.row << ", column " << corner.column;
                passedOver += !listed;
            }
            const Corner at = all[random() % all.size()];
            BitBoard whole = board, touched = board;
            whole.Place(piece, at.row, at.column);
            const bool wholeCleared = whole.ClearFull(g);
            EXPECT_EQ(touched.PlaceAndClear(piece, at.row, at.column, g), wholeCleared);
            EXPECT_EQ(touched.rows, whole.rows)
                << "piece at row " << at.row << ", column " << at.column;
            cleared += wholeCleared;
        }
    }
    EXPECT_GT(cleared, 200);      // the fills are dense enough to exercise the clearing itself
    EXPECT_GT(passedOver, 1000);  // and the corners that cannot clear are told apart
}

}  // namespace
}  // namespace BlockModules::Scripts
