// The line-by-line test of what two placements in a row can complete: it must hold for
// every line the two really complete (else the search would drop a solvable hand), and
// the search that uses it must keep giving the reference answer.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "../../bench/support/SearchCompare.h"
#include "QuietLog.h"
#include "supply/search/BitBoard.h"
#include "supply/search/BitPiece.h"
#include "supply/search/FastFittableSearch.h"
#include "supply/search/LineCovers.h"
#include "supply/search/ReferenceFittableSearch.h"

namespace BlockModules::Scripts {
namespace {

struct Geometry {
    int size, boxSize;
};
constexpr Geometry kGeometries[] = {{6, 3}, {8, 4}, {9, 3}, {12, 3}, {12, 4}};

std::vector<Matrix> Pieces() {
    return {Matrix{{1}},
            Matrix{{1, 1}},
            Matrix{{1}, {1}, {1}},
            Matrix{{1, 1, 1, 1}},
            Matrix{{1, 0}, {1, 1}},
            Matrix{{1, 1, 1}, {0, 1, 0}},
            Matrix{{1, 0, 0}, {1, 1, 1}},
            Matrix{{0, 1}, {1, 1}, {1, 0}},
            Matrix{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
            Matrix{{1, 1}, {1, 1}}};
}

Matrix RandomBoard(std::mt19937& random, int size, int percentFilled) {
    Matrix m(size, size);
    for (int r = 0; r < size; ++r)
        for (int c = 0; c < size; ++c) m(r, c) = static_cast<int>(random() % 100) < percentFilled;
    return m;
}

/// The completed rows, columns and boxes as line indices.
std::vector<int> LinesOf(const FullLines& full, const BitGeometry& g) {
    std::vector<int> out;
    for (int r = 0; r < g.rows; ++r)
        if (full.Row(r)) out.push_back(r);
    for (int c = 0; c < g.cols; ++c)
        if (full.Column(c)) out.push_back(kColumnLines + c);
    for (int band = 0; band < g.bandCount; ++band)
        for (int b = 0; b < g.boxesPerBand; ++b)
            if (full.Box(g, band, b)) out.push_back(kBoxLines + band * g.boxesPerBand + b);
    return out;
}

/// Fills one random row, column or box of `board`.
void FillALine(std::mt19937& random, const BitGeometry& g, BitBoard& board) {
    switch (random() % 3) {
        case 0:
            board.rows[random() % static_cast<unsigned>(g.rows)] = g.fullRow;
            break;
        case 1: {
            const auto column = static_cast<std::uint16_t>(1u << random() % g.cols);
            for (int r = 0; r < g.rows; ++r) board.rows[static_cast<std::size_t>(r)] |= column;
            break;
        }
        default: {
            const int band = static_cast<int>(random() % static_cast<unsigned>(g.bandCount));
            const auto box = g.boxColumns[random() % static_cast<unsigned>(g.boxesPerBand)];
            for (int r = band * g.boxSize; r < (band + 1) * g.boxSize; ++r)
                board.rows[static_cast<std::size_t>(r)] |= box;
        }
    }
}

// Every third board keeps a full line: it goes with the first placement, so the second
// may lie in it and must refill the cells it took from the lines crossing it.
TEST(LineCoversTest, EveryLineTwoPlacementsCompleteIsSaidToBeCompletable) {
    const std::vector<Matrix> shapes = Pieces();
    std::mt19937 random(12);
    int completed = 0, completedAfterFull = 0, ruledOut = 0, ruledOutByRefill = 0, boards = 0;
    for (const Geometry geometry : kGeometries) {
        SCOPED_TRACE(std::to_string(geometry.size) + "/" + std::to_string(geometry.boxSize));
        const BitGeometry g(geometry.size, geometry.size, geometry.boxSize);
        for (int trial = 0; trial < 180; ++trial) {
            BitBoard start;
            ASSERT_TRUE(BitBoard::FromMatrix(RandomBoard(random, geometry.size, 62), start));
            start.ClearFull(g);
            if (trial % 3 == 0) FillALine(random, g, start);
            const StartLines lines = StartLines::Of(start, g);
            ASSERT_TRUE(lines.usable);
            ASSERT_EQ(lines.full != 0, trial % 3 == 0);
            ++boards;
            const BitPiece x(shapes[random() % shapes.size()]);
            const BitPiece y(shapes[random() % shapes.size()]);
            LineCovers first, second;
            first.Build(lines, start, x, g);
            second.Build(lines, StartLines::Emptied(start, g, first.Alone() | lines.full), y, g);
            auto said = [&](int line) {
                return (lines.full >> line & 1u) != 0 ||
                       LineCovers::Complete(first, second, line,
                                            lines.refill[static_cast<std::size_t>(line)]);
            };
            for (std::uint64_t rest = lines.present & ~lines.full; rest != 0; rest &= rest - 1) {
                const int line = __builtin_ctzll(rest);
                if (said(line)) continue;
                ++ruledOut;
                ruledOutByRefill += LineCovers::Complete(
                    first, second, line, lines.empty[static_cast<std::size_t>(line)]);
            }
            Placements firstCorners;
            FitPositions(start, x, g, firstCorners);
            firstCorners.ForEach([&](int row, int column) {
                BitBoard afterFirst = start;
                afterFirst.Place(x, row, column);
                const FullLines byFirst = afterFirst.FindFull(g);
                for (const int line : LinesOf(byFirst, g)) {
                    EXPECT_TRUE(said(line)) << "line " << line << " completed by the first";
                    ++completed;
                }
                afterFirst.Empty(g, byFirst);
                Placements secondCorners;
                FitPositions(afterFirst, y, g, secondCorners);
                secondCorners.ForEach([&](int r, int c) {
                    BitBoard afterSecond = afterFirst;
                    afterSecond.Place(y, r, c);
                    for (const int line : LinesOf(afterSecond.FindFull(g), g)) {
                        EXPECT_TRUE(said(line))
                            << "line " << line << " completed by the second at row " << r
                            << ", column " << c << " after the first at row " << row << ", column "
                            << column;
                        ++completed;
                        completedAfterFull += lines.full != 0;
                    }
                    return false;
                });
                return false;
            });
        }
    }
    EXPECT_EQ(boards, 900);
    EXPECT_GT(completed, 2000);  // real completions, after clears too, were checked
    EXPECT_GT(completedAfterFull, 500);
    EXPECT_GT(ruledOut, 5000);  // and the test tells many lines apart
    // Lines crossing a full one: filling their start-empty cells would not be enough.
    EXPECT_GT(ruledOutByRefill, 100);
}

// A large piece that fits nowhere and two small ones that fit, on dense boards: whether
// the two can make room for it is what the line-by-line test bounds.
TEST(LineCoversTest, SearchKeepsTheReferenceAnswerWhenALargePieceWaitsForRoom) {
    searchtest::QuietLog quiet;
    const std::vector<Matrix> shapes = Pieces();
    const Matrix waiting[] = {Matrix(3, 3, 1), Matrix{{1, 1, 1}, {1, 1, 1}}, Matrix(1, 5, 1)};
    std::mt19937 random(5);
    FastFittableSearch fast;
    ReferenceFittableSearch reference;
    int found[2] = {}, refused[2] = {};
    for (const Geometry geometry : kGeometries) {
        SCOPED_TRACE(std::to_string(geometry.size) + "/" + std::to_string(geometry.boxSize));
        const BitGeometry g(geometry.size, geometry.size, geometry.boxSize);
        for (int trial = 0; trial < 40; ++trial) {
            const Matrix& big = waiting[random() % std::size(waiting)];
            // Every other board keeps a full line, which the first placement clears.
            const bool keepFull = trial % 2 == 1;
            Matrix board;
            BitBoard bits;
            do {
                board = RandomBoard(random, geometry.size, 50);
                ASSERT_TRUE(BitBoard::FromMatrix(board, bits));
                bits.ClearFull(g);
                if (keepFull) FillALine(random, g, bits);
            } while (FitsAnywhere(bits, BitPiece(big), g));
            for (int r = 0; r < geometry.size; ++r)
                for (int c = 0; c < geometry.size; ++c)
                    board(r, c) = bits.rows[static_cast<std::size_t>(r)] >> c & 1u;
            const std::vector<SearchCandidate> candidates{{0, big, 0},
                                                          {1, shapes[random() % shapes.size()], 0},
                                                          {2, shapes[random() % shapes.size()], 0}};
            const HandResult expected = reference.FindHand(board, candidates, geometry.boxSize);
            EXPECT_EQ(Corpus::DescribeDifference(
                          expected, fast.FindHand(board, candidates, geometry.boxSize)),
                      "")
                << "trial " << trial;
            (expected.found ? found : refused)[keepFull] += 1;
        }
    }
    // Both answers occur, with and without a full line, so the bound is met where it
    // must let a hand through.
    for (const bool keepFull : {false, true}) {
        EXPECT_GT(found[keepFull], 8) << keepFull;
        EXPECT_GT(refused[keepFull], 8) << keepFull;
    }
}

}  // namespace
}  // namespace BlockModules::Scripts
